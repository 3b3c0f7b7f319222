#include "harness/kwin/PlasmaWindows.h"
#include "harness/wayland/RoundTrip.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <vector>

#include <wayland-client.h>

#include "plasma-window-management-client-protocol.h"

namespace Harness {

namespace {

// The interface version this client speaks: 13 brought windows known by
// their uuid, which the stacking order lists them by.
constexpr uint32_t kWindowManagementVersion = 13;
// How the stacking order's uuids are separated.
constexpr char kUuidSeparator = ';';

} // namespace

struct PlasmaWindows::Connection {
    struct Entry {
        Connection *owner = nullptr;
        org_kde_plasma_window *handle = nullptr;
        Window window;
        bool described = false; // KWin has sent its initial state
    };

    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    org_kde_plasma_window_management *management = nullptr;
    // Entries are held by pointer: the window listeners keep their address.
    std::vector<std::unique_ptr<Entry>> entries;
    QStringList stacking; // uuids, bottom to top

    ~Connection();
    void add(const char *uuid);
    void remove(Entry *entry);

    static const wl_registry_listener registryListener;
    static const org_kde_plasma_window_management_listener managementListener;
    static const org_kde_plasma_window_listener windowListener;
};

// The listeners start empty: the interface is bound at version
// kWindowManagementVersion, so the events of later versions (each release of
// KDE's protocols may add some) are never sent and stay unset.
const org_kde_plasma_window_listener PlasmaWindows::Connection::windowListener = [] {
    org_kde_plasma_window_listener l{};
    l.title_changed = [](void *data, org_kde_plasma_window *, const char *title) {
        static_cast<Entry *>(data)->window.title = QString::fromUtf8(title);
    };
    l.app_id_changed = [](void *data, org_kde_plasma_window *, const char *appId) {
        static_cast<Entry *>(data)->window.appId = QString::fromUtf8(appId);
    };
    l.state_changed = [](void *, org_kde_plasma_window *, uint32_t) {};
    l.virtual_desktop_changed = [](void *, org_kde_plasma_window *, int32_t) {};
    l.themed_icon_name_changed = [](void *, org_kde_plasma_window *, const char *) {};
    l.unmapped = [](void *data, org_kde_plasma_window *) {
        auto *entry = static_cast<Entry *>(data);
        entry->owner->remove(entry);
    };
    l.initial_state = [](void *data, org_kde_plasma_window *) { static_cast<Entry *>(data)->described = true; };
    l.parent_window = [](void *, org_kde_plasma_window *, org_kde_plasma_window *) {};
    l.geometry = [](void *data, org_kde_plasma_window *, int32_t x, int32_t y, uint32_t width, uint32_t height) {
        static_cast<Entry *>(data)->window.geometry = QRect(x, y, int(width), int(height));
    };
    l.icon_changed = [](void *, org_kde_plasma_window *) {};
    l.pid_changed = [](void *data, org_kde_plasma_window *, uint32_t pid) {
        static_cast<Entry *>(data)->window.pid = pid;
    };
    l.virtual_desktop_entered = [](void *, org_kde_plasma_window *, const char *) {};
    l.virtual_desktop_left = [](void *, org_kde_plasma_window *, const char *) {};
    l.application_menu = [](void *, org_kde_plasma_window *, const char *, const char *) {};
    l.activity_entered = [](void *, org_kde_plasma_window *, const char *) {};
    l.activity_left = [](void *, org_kde_plasma_window *, const char *) {};
    l.resource_name_changed = [](void *, org_kde_plasma_window *, const char *) {};
    return l;
}();

const org_kde_plasma_window_management_listener PlasmaWindows::Connection::managementListener = [] {
    org_kde_plasma_window_management_listener l{};
    l.show_desktop_changed = [](void *, org_kde_plasma_window_management *, uint32_t) {};
    l.window = [](void *, org_kde_plasma_window_management *, uint32_t) {}; // announced again with its uuid
    l.stacking_order_changed = [](void *, org_kde_plasma_window_management *, wl_array *) {};
    l.stacking_order_uuid_changed = [](void *data, org_kde_plasma_window_management *, const char *uuids) {
        static_cast<Connection *>(data)->stacking =
            QString::fromUtf8(uuids).split(QLatin1Char(kUuidSeparator), Qt::SkipEmptyParts);
    };
    l.window_with_uuid = [](void *data, org_kde_plasma_window_management *, uint32_t, const char *uuid) {
        static_cast<Connection *>(data)->add(uuid);
    };
    return l;
}();

const wl_registry_listener PlasmaWindows::Connection::registryListener = {
    .global = [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
        auto *c = static_cast<Connection *>(data);
        if (std::strcmp(interface, org_kde_plasma_window_management_interface.name) == 0 && !c->management &&
            version >= kWindowManagementVersion) {
            c->management = static_cast<org_kde_plasma_window_management *>(
                wl_registry_bind(registry, name, &org_kde_plasma_window_management_interface, kWindowManagementVersion));
            org_kde_plasma_window_management_add_listener(c->management, &managementListener, c);
        }
    },
    .global_remove = [](void *, wl_registry *, uint32_t) {},
};

void PlasmaWindows::Connection::add(const char *uuid)
{
    auto entry = std::make_unique<Entry>();
    entry->owner = this;
    entry->window.uuid = QString::fromUtf8(uuid);
    entry->handle = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
    org_kde_plasma_window_add_listener(entry->handle, &windowListener, entry.get());
    entries.push_back(std::move(entry));
}

void PlasmaWindows::Connection::remove(Entry *entry)
{
    const auto gone = std::find_if(entries.begin(), entries.end(), [entry](const auto &e) { return e.get() == entry; });
    if (gone == entries.end())
        return;
    org_kde_plasma_window_destroy((*gone)->handle);
    entries.erase(gone);
}

PlasmaWindows::Connection::~Connection()
{
    for (auto &entry : entries)
        org_kde_plasma_window_destroy(entry->handle);
    if (management)
        org_kde_plasma_window_management_destroy(management);
    if (registry)
        wl_registry_destroy(registry);
    if (display)
        wl_display_disconnect(display);
}

PlasmaWindows::PlasmaWindows() = default;

PlasmaWindows::~PlasmaWindows() = default;

bool PlasmaWindows::open(const QString &socket)
{
    close();
    error_.clear();
    auto c = std::make_unique<Connection>();
    c->display = wl_display_connect(QFile::encodeName(socket).constData());
    if (!c->display) {
        error_ = QStringLiteral("cannot connect to KWin at %1: %2").arg(socket, qt_error_string(errno));
        return false;
    }
    c->registry = wl_display_get_registry(c->display);
    wl_registry_add_listener(c->registry, &Connection::registryListener, c.get());
    connection_ = std::move(c);
    // The first round trip announces the globals and the window management,
    // which announces the windows; the second their descriptions.
    if (!roundTrip() || !roundTrip()) {
        close();
        return false;
    }
    if (!connection_->management) {
        error_ = QStringLiteral("KWin at %1 offers no window management of version %2 or later")
                     .arg(socket)
                     .arg(kWindowManagementVersion);
        close();
        return false;
    }
    return true;
}

void PlasmaWindows::close()
{
    connection_.reset();
}

bool PlasmaWindows::isOpen() const
{
    return connection_ != nullptr;
}

bool PlasmaWindows::roundTrip()
{
    if (!connection_) {
        error_ = QStringLiteral("not connected to KWin");
        return false;
    }
    if (const auto failure = roundTripFailure(connection_->display, QStringLiteral("KWin"))) {
        error_ = *failure;
        return false;
    }
    return true;
}

// A window just announced is described in the same round trip's answers
// to the request for it, so one more round trip completes any new one.
std::optional<QList<PlasmaWindows::Window>> PlasmaWindows::windows()
{
    if (!roundTrip() || !roundTrip())
        return std::nullopt;
    const Connection &c = *connection_;
    QList<const Connection::Entry *> described;
    for (const auto &entry : c.entries)
        if (entry->described)
            described.append(entry.get());
    // Stacked windows in their order; any the order does not list yet on
    // top, in the order they came.
    const auto rank = [&](const Connection::Entry *e) {
        const qsizetype at = c.stacking.indexOf(e->window.uuid);
        return at < 0 ? c.stacking.size() : at;
    };
    std::stable_sort(described.begin(), described.end(),
                     [&](const auto *a, const auto *b) { return rank(a) < rank(b); });
    QList<Window> result;
    for (const Connection::Entry *entry : described)
        result.append(entry->window);
    return result;
}

} // namespace Harness
