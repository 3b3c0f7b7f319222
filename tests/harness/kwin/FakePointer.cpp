#include "harness/kwin/FakePointer.h"
#include "harness/wayland/RoundTrip.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <ctime>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

namespace Harness {

namespace {

// The interface version this client speaks: 3 brought absolute motion.
constexpr uint32_t kFakeInputVersion = 3;
// What the device tells KWin it is for (KWin shows no one).
constexpr const char *kApplication = "Velmora tests";
constexpr const char *kReason = "pointer input of end-to-end tests";

} // namespace

struct FakePointer::Connection {
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    org_kde_kwin_fake_input *input = nullptr;

    ~Connection();

    static const wl_registry_listener registryListener;
};

const wl_registry_listener FakePointer::Connection::registryListener = {
    .global = [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
        auto *c = static_cast<Connection *>(data);
        if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && !c->input &&
            version >= kFakeInputVersion)
            c->input = static_cast<org_kde_kwin_fake_input *>(
                wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, kFakeInputVersion));
    },
    .global_remove = [](void *, wl_registry *, uint32_t) {},
};

FakePointer::Connection::~Connection()
{
    if (input)
        org_kde_kwin_fake_input_destroy(input);
    if (registry)
        wl_registry_destroy(registry);
    if (display) {
        // Let KWin remove the device before the connection goes.
        wl_display_roundtrip(display);
        wl_display_disconnect(display);
    }
}

FakePointer::FakePointer() = default;

FakePointer::~FakePointer() = default;

uint64_t FakePointer::now()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}

bool FakePointer::open(const QString &socket)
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
    if (!roundTrip()) {
        close();
        return false;
    }
    if (!connection_->input) {
        error_ = QStringLiteral("KWin at %1 offers no fake input of version %2 or later").arg(socket).arg(kFakeInputVersion);
        close();
        return false;
    }
    org_kde_kwin_fake_input_authenticate(connection_->input, kApplication, kReason);
    if (!roundTrip()) {
        close();
        return false;
    }
    return true;
}

void FakePointer::close()
{
    connection_.reset();
    nudgedFrom_.reset();
}

bool FakePointer::isOpen() const
{
    return connection_ != nullptr;
}

bool FakePointer::roundTrip()
{
    if (!connection_) {
        error_ = QStringLiteral("not connected to KWin");
        return false;
    }
    if (const auto failure = roundTripFailure(connection_->display, QStringLiteral("KWin"))) {
        error_ = *failure;
        return false;
    }
    lastReturn_ = now();
    return true;
}

bool FakePointer::move(QPointF p)
{
    nudgedFrom_.reset();
    return motion(p);
}

bool FakePointer::motion(QPointF p)
{
    if (!isOpen())
        return roundTrip(); // fails and says why
    org_kde_kwin_fake_input_pointer_motion_absolute(connection_->input, wl_fixed_from_double(p.x()),
                                                    wl_fixed_from_double(p.y()));
    position_ = p;
    return roundTrip();
}

bool FakePointer::press(unsigned button)
{
    if (!isOpen())
        return roundTrip();
    org_kde_kwin_fake_input_button(connection_->input, button, WL_POINTER_BUTTON_STATE_PRESSED);
    const bool ok = roundTrip();
    lastPressReturn_ = lastReturn_;
    return ok;
}

bool FakePointer::pressAfter(unsigned gapMs, unsigned button)
{
    const uint64_t from = lastPressReturn_ + gapMs;
    for (uint64_t t = now(); t < from; t = now())
        QThread::msleep(from - t);
    return press(button);
}

bool FakePointer::release(unsigned button)
{
    if (!isOpen())
        return roundTrip();
    org_kde_kwin_fake_input_button(connection_->input, button, WL_POINTER_BUTTON_STATE_RELEASED);
    return roundTrip();
}

// Every earlier event was stamped by the time its call returned: once the
// clock has passed the last return, a new event is stamped later than all.
uint32_t FakePointer::nudge(QPointF centre)
{
    QPointF to;
    if (nudgedFrom_) {
        to = *nudgedFrom_;
        nudgedFrom_.reset();
    } else {
        nudgedFrom_ = position_;
        to = position_ + QPointF(position_.x() > centre.x() ? -1 : 1, 0);
    }
    uint64_t sent = now();
    while (sent <= lastReturn_) {
        QThread::msleep(1);
        sent = now();
    }
    return motion(to) ? uint32_t(sent) : 0;
}

} // namespace Harness
