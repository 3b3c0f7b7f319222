#include "harness/kwin/FakePointer.h"

#include <QThread>

#include <algorithm>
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
// A nudge's step in logical pixels: KWin tells clients whole ones only.
constexpr double kNudgeStep = 1;

} // namespace

FakePointer::FakePointer() = default;

FakePointer::~FakePointer()
{
    close();
}

uint64_t FakePointer::now()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}

bool FakePointer::open(const QString &socket)
{
    close();
    const WaylandConnection::Global input{
        &org_kde_kwin_fake_input_interface, kFakeInputVersion, kFakeInputVersion, true,
        [this](uint32_t, void *proxy) { input_ = static_cast<org_kde_kwin_fake_input *>(proxy); }, {}};
    if (wayland_.open(socket, {input})) {
        org_kde_kwin_fake_input_authenticate(input_, kApplication, kReason);
        if (roundTrip())
            return true;
    }
    close();
    return false;
}

// The device goes with the connection: the last round trip lets KWin remove
// it before the connection goes.
void FakePointer::close()
{
    if (input_)
        org_kde_kwin_fake_input_destroy(input_);
    input_ = nullptr;
    wayland_.close();
    forgetNudge();
}

bool FakePointer::roundTrip()
{
    if (!wayland_.roundTrip())
        return false;
    lastReturn_ = now();
    return true;
}

bool FakePointer::move(QPointF p)
{
    forgetNudge();
    return motion(p);
}

bool FakePointer::motion(QPointF p)
{
    if (!isOpen())
        return roundTrip(); // fails and says why
    org_kde_kwin_fake_input_pointer_motion_absolute(input_, wl_fixed_from_double(p.x()),
                                                    wl_fixed_from_double(p.y()));
    position_ = p;
    return roundTrip();
}

bool FakePointer::press(int button)
{
    if (!isOpen())
        return roundTrip();
    org_kde_kwin_fake_input_button(input_, eventCode(button), WL_POINTER_BUTTON_STATE_PRESSED);
    const bool ok = roundTrip();
    lastPressReturn_ = lastReturn_;
    return ok;
}

bool FakePointer::pressAfter(unsigned gapMs, int button)
{
    const uint64_t from = lastPressReturn_ + gapMs;
    for (uint64_t t = now(); t < from; t = now())
        QThread::msleep(from - t);
    return press(button);
}

bool FakePointer::release(int button)
{
    if (!isOpen())
        return roundTrip();
    org_kde_kwin_fake_input_button(input_, eventCode(button), WL_POINTER_BUTTON_STATE_RELEASED);
    return roundTrip();
}

// Every earlier event was stamped by the time its call returned: once the
// clock has passed the last return, a new event is stamped later than all.
uint32_t FakePointer::nudge(QPointF centre)
{
    const QPointF to = nudgeTarget(centre, kNudgeStep);
    uint64_t sent = now();
    while (sent <= lastReturn_) {
        QThread::msleep(1);
        sent = now();
    }
    return motion(to) ? uint32_t(sent) : 0;
}

} // namespace Harness
