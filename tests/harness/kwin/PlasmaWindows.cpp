#include "harness/kwin/PlasmaWindows.h"

#include <QStringList>

#include <algorithm>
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

// What this client makes on its connection: the window management and a
// window object for each window KWin announces.
struct PlasmaWindows::Objects {
    struct Entry {
        Objects *owner = nullptr;
        org_kde_plasma_window *handle = nullptr;
        Window window;
        bool described = false; // KWin has sent its initial state
    };

    org_kde_plasma_window_management *management = nullptr;
    // Entries are held by pointer: the window listeners keep their address.
    std::vector<std::unique_ptr<Entry>> entries;
    QStringList stacking; // uuids, bottom to top

    ~Objects();
    void add(const char *uuid);
    void remove(Entry *entry);

    static const org_kde_plasma_window_management_listener managementListener;
    static const org_kde_plasma_window_listener windowListener;
};

// The listeners start empty: the interface is bound at version
// kWindowManagementVersion, so the events of later versions (each release of
// KDE's protocols may add some) are never sent and stay unset.
const org_kde_plasma_window_listener PlasmaWindows::Objects::windowListener = [] {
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

const org_kde_plasma_window_management_listener PlasmaWindows::Objects::managementListener = [] {
    org_kde_plasma_window_management_listener l{};
    l.show_desktop_changed = [](void *, org_kde_plasma_window_management *, uint32_t) {};
    l.window = [](void *, org_kde_plasma_window_management *, uint32_t) {}; // announced again with its uuid
    l.stacking_order_changed = [](void *, org_kde_plasma_window_management *, wl_array *) {};
    l.stacking_order_uuid_changed = [](void *data, org_kde_plasma_window_management *, const char *uuids) {
        static_cast<Objects *>(data)->stacking =
            QString::fromUtf8(uuids).split(QLatin1Char(kUuidSeparator), Qt::SkipEmptyParts);
    };
    l.window_with_uuid = [](void *data, org_kde_plasma_window_management *, uint32_t, const char *uuid) {
        static_cast<Objects *>(data)->add(uuid);
    };
    return l;
}();

void PlasmaWindows::Objects::add(const char *uuid)
{
    auto entry = std::make_unique<Entry>();
    entry->owner = this;
    entry->window.uuid = QString::fromUtf8(uuid);
    entry->handle = org_kde_plasma_window_management_get_window_by_uuid(management, uuid);
    org_kde_plasma_window_add_listener(entry->handle, &windowListener, entry.get());
    entries.push_back(std::move(entry));
}

void PlasmaWindows::Objects::remove(Entry *entry)
{
    const auto gone = std::find_if(entries.begin(), entries.end(), [entry](const auto &e) { return e.get() == entry; });
    if (gone == entries.end())
        return;
    org_kde_plasma_window_destroy((*gone)->handle);
    entries.erase(gone);
}

PlasmaWindows::Objects::~Objects()
{
    for (auto &entry : entries)
        org_kde_plasma_window_destroy(entry->handle);
    if (management)
        org_kde_plasma_window_management_destroy(management);
}

PlasmaWindows::PlasmaWindows() = default;

PlasmaWindows::~PlasmaWindows() = default;

bool PlasmaWindows::open(const QString &socket)
{
    close();
    objects_ = std::make_unique<Objects>();
    Objects *o = objects_.get();
    const WaylandConnection::Global management{
        &org_kde_plasma_window_management_interface, kWindowManagementVersion, kWindowManagementVersion, true,
        [o](uint32_t, void *proxy) {
            o->management = static_cast<org_kde_plasma_window_management *>(proxy);
            org_kde_plasma_window_management_add_listener(o->management, &Objects::managementListener, o);
        },
        {}};
    // The round trips of the opening announce the window management, and it
    // the windows.
    if (wayland_.open(socket, {management}))
        return true;
    close();
    return false;
}

void PlasmaWindows::close()
{
    objects_.reset();
    wayland_.close();
}

// A window just announced is described in the same round trip's answers
// to the request for it, so one more round trip completes any new one.
std::optional<QList<PlasmaWindows::Window>> PlasmaWindows::windows()
{
    if (!wayland_.roundTrip() || !wayland_.roundTrip())
        return std::nullopt;
    const Objects &c = *objects_;
    QList<const Objects::Entry *> described;
    for (const auto &entry : c.entries)
        if (entry->described)
            described.append(entry.get());
    // Stacked windows in their order; any the order does not list yet on
    // top, in the order they came.
    const auto rank = [&](const Objects::Entry *e) {
        const qsizetype at = c.stacking.indexOf(e->window.uuid);
        return at < 0 ? c.stacking.size() : at;
    };
    std::stable_sort(described.begin(), described.end(),
                     [&](const auto *a, const auto *b) { return rank(a) < rank(b); });
    QList<Window> result;
    for (const Objects::Entry *entry : described)
        result.append(entry->window);
    return result;
}

} // namespace Harness
