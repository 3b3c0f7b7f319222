#pragma once
// A pointer of the test's own in KWin, through KWin's fake-input interface
// (org_kde_kwin_fake_input): KWin handles its events like those of a real
// mouse (clients get wl_pointer events). One connection and one device live
// as long as this object, so nothing is lost between calls.
//
// Positions are in the layout's logical coordinates and may have fractions;
// KWin 5.27 keeps them, but tells clients the pointer's motions rounded to
// whole logical pixels. Every call ends with a round trip to KWin, so by
// its return KWin has handled the event; what a client does with it
// happens later.
//
// The interface carries no times: KWin stamps each event with its own
// clock, the wall clock in milliseconds (wrapping at 32 bits), when it
// handles it. So the stamps of two events are at least as far apart as the
// return of the first call is from the start of the second, and a gap
// between stamps is made by waiting (pressAfter).
//
// Nothing here includes the Wayland headers.
#include "harness/wayland/CompositorPointer.h"
#include "harness/wayland/WaylandConnection.h"

#include <QPointF>
#include <QString>

#include <cstdint>

struct org_kde_kwin_fake_input;

namespace Harness {

class FakePointer : public CompositorPointer {
public:
    FakePointer();
    ~FakePointer() override; // removes the device and disconnects
    FakePointer(const FakePointer &) = delete;
    FakePointer &operator=(const FakePointer &) = delete;

    // Connects to KWin at `socket` (an absolute path, or a name in
    // $XDG_RUNTIME_DIR) and asks for the device. Fails if KWin offers no
    // fake input.
    bool open(const QString &socket);
    void close();
    bool isOpen() const { return input_ != nullptr; }
    QString name() const override { return QStringLiteral("fake pointer"); }
    QString errorString() const override { return wayland_.errorString(); }

    // Each returns false if the connection failed (see errorString()).
    bool move(QPointF p) override;
    bool press(int button) override;
    // Waits until that much time has passed since the earlier press returned.
    bool pressAfter(unsigned gapMs, int button) override;
    bool release(int button) override;

    // By one logical pixel across, the least step a client is surely told
    // of. Returns the earliest stamp the motion can carry: KWin stamps it.
    uint32_t nudge(QPointF centre) override;
    bool stampedByCompositor() const override { return true; }

private:
    // A round trip that notes when it returned.
    bool roundTrip();
    bool motion(QPointF p);
    // The wall clock in milliseconds, as KWin stamps events.
    static uint64_t now();

    WaylandConnection wayland_{QStringLiteral("KWin")};
    org_kde_kwin_fake_input *input_ = nullptr; // destroyed before wayland_ closes
    uint64_t lastReturn_ = 0;      // the clock when the last call's round trip returned
    uint64_t lastPressReturn_ = 0; // ... the last press's
};

} // namespace Harness
