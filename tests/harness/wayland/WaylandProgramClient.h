#pragma once
// What the clients of the Wayland backends (sway's WaylandClient, KWin's
// KWinClient, GNOME Shell's GnomeClient) share: the program runs on Qt's
// Wayland platform with its protocol log on, and the log (ProtocolTrace)
// tells what only the program knows. Tests that look at the program's side
// of the protocol take this class, so they run on every Wayland backend
// (Session::wayland()).
//
// The pointer: a compositor's screen reads leave out or cannot trust the
// pointer's image, so whether the pointer is hidden is read from the
// program's requests: a wl_pointer.set_cursor without a surface hides it,
// whatever the cursor theme. The same log orders those requests against
// the program's commits, which is what the box test asks about.
#include "harness/DisplayClient.h"
#include "harness/wayland/ProtocolTrace.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

namespace Harness {

class WaylandProgramClient : public DisplayClient {
public:
    // From the program's last wl_pointer.set_cursor: no surface, no pointer.
    bool pointerHidden() override;

    // Moves the pointer by the least step the program is told of and
    // returns once the program has taken that motion in, and with it every
    // event sent before; false if it did not in time. Taken in is not yet
    // handled: the toolkit takes events in between handlers, but also
    // inside a paint that waits for the compositor to hand back a buffer,
    // and handles them only once the handler running has returned. Wayland
    // lets a test see the handling only in its effects.
    virtual bool waitUntilTakenIn(int timeoutMs = kDefaultTimeoutMs) = 0;

    // The program's protocol log; empty unless it runs on Qt's Wayland platform.
    ProtocolTrace &trace() { return trace_; }

protected:
    // The logical position at `scale` that a move to device pixel (x, y)
    // goes to: a quarter of a device pixel in from the pixel's top-left
    // corner, across and down (the clients' headers say why).
    static QPointF insidePixel(int x, int y, double scale);
    // The device position of logical position `p` at `scale`, rounded as
    // compositors round the edges of what they draw.
    static QPoint devicePoint(QPoint p, double scale);
    // A window's logical rectangle in device pixels at `scale`: both edges
    // rounded, so that windows side by side stay side by side.
    static QRect deviceRect(const QRect &logical, double scale);

    ProtocolTrace trace_;
};

} // namespace Harness
