#pragma once
// A pointer device of the test's own in a compositor, as the clients of the
// Wayland backends drive it: VirtualPointer in sway, FakePointer in KWin,
// ShellPointer in GNOME Shell. Positions are in the compositor's logical
// coordinates, buttons are numbered as on X11 (1 left, 2 middle, 3 right),
// and every call returns once the compositor has taken the event.
//
// A nudge is the least motion a client is told of, stamped later than every
// event before it: a marker in the stream of events a client takes in
// (WaylandProgramClient::waitUntilTakenIn). It goes from where the pointer
// was put towards a centre, so it stays on the screen, and the next nudge
// goes back to that very point.
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>

namespace Harness {

class CompositorPointer {
public:
    CompositorPointer() = default;
    virtual ~CompositorPointer() = default;
    CompositorPointer(const CompositorPointer &) = delete;
    CompositorPointer &operator=(const CompositorPointer &) = delete;

    // Each returns false if the compositor did not take the event (see
    // errorString()).
    virtual bool move(QPointF p) = 0;
    virtual bool press(int button) = 0;
    // A press stamped at least `gapMs` after the press before it.
    virtual bool pressAfter(unsigned gapMs, int button) = 0;
    virtual bool release(int button) = 0;
    QPointF position() const { return position_; } // where the pointer was last put

    // Nudges the pointer towards `centre`, or back. Returns the motion's
    // stamp in milliseconds, as clients see it, or where the compositor
    // stamps events itself (stampedByCompositor()) the earliest stamp the
    // motion can carry; 0 if the compositor did not take it.
    virtual uint32_t nudge(QPointF centre) = 0;
    // True where the compositor stamps the device's events with its own
    // clock as it handles them, so the stamp of a motion is not known
    // before.
    virtual bool stampedByCompositor() const { return false; }

    // What the device is, for messages: "virtual pointer".
    virtual QString name() const = 0;
    virtual QString errorString() const = 0;

protected:
    // Where a nudge by `step` logical pixels across goes: from the position
    // towards `centre`, or back to where the last nudge started.
    QPointF nudgeTarget(QPointF centre, double step);
    // The pointer was put somewhere new: the next nudge starts from there.
    void forgetNudge() { nudgedFrom_.reset(); }
    // The Linux input event code of X11's button `button` (BTN_LEFT, ...),
    // for the devices that send those.
    static unsigned eventCode(int button);

    QPointF position_;

private:
    std::optional<QPointF> nudgedFrom_;
};

} // namespace Harness
