#pragma once
// What the clients of the Wayland backends (sway's WaylandClient, KWin's
// KWinClient, GNOME Shell's GnomeClient) share: the program runs on Qt's
// Wayland platform with its protocol log on, and the log (ProtocolTrace)
// tells what only the program knows. Tests that look at the program's side
// of the protocol take this class, so they run on every Wayland backend
// (Session::wayland()).
//
// Pointer input goes through a device of the test's own in the compositor
// (CompositorPointer) that each client names (pointer()). A move to device
// pixel (x, y) puts the pointer at the logical position (x + 1/4, y + 1/4)
// / scale: a quarter of a device pixel in from the pixel's top-left corner,
// nearer to (x, y) than to the next pixel for a program that rounds
// positions to pixels, and inside the pixel for one that takes the pixel a
// point falls in. The pixel's centre would be a tie for rounding.
//
// The pointer: a compositor's screen reads leave out or cannot trust the
// pointer's image, so whether the pointer is hidden is read from the
// program's requests: a wl_pointer.set_cursor without a surface hides it,
// whatever the cursor theme. The same log orders those requests against
// the program's commits, which is what the box test asks about.
#include "harness/DisplayClient.h"
#include "harness/TopLevel.h"
#include "harness/wayland/CompositorPointer.h"
#include "harness/wayland/ProtocolTrace.h"

#include <QPoint>
#include <QPointF>
#include <QRect>

namespace Harness {

class WaylandProgramClient : public DisplayClient {
public:
    // A call the device refused fails the test (inputFailed).
    void move(int x, int y) override;
    void press(int button = 1) override;
    void release(int button = 1) override;
    void pressApart(int button = 1) override;

    // From the program's last wl_pointer.set_cursor: no surface, no pointer.
    bool pointerHidden() override;

    // The program's protocol log, read from its output.
    void watchProgram(const AppProcess &program) override;

    // Moves the pointer by the least step the program is told of (a nudge)
    // and returns once the program has taken that motion in, and with it
    // every event sent before; false if it did not in time. The nudge is
    // stamped later than every event before it, and the log shows when the
    // program has dispatched that stamp (or one as late, where the
    // compositor stamps events itself). Taken in is not yet handled: the
    // toolkit takes events in between handlers, but also inside a paint
    // that waits for the compositor to hand back a buffer, and handles them
    // only once the handler running has returned. Wayland lets a test see
    // the handling only in its effects.
    bool waitUntilTakenIn(int timeoutMs = kDefaultTimeoutMs);

    // The program's protocol log; empty unless it runs on Qt's Wayland platform.
    ProtocolTrace &trace() { return trace_; }

protected:
    // The device that the pointer calls drive.
    virtual CompositorPointer &pointer() = 0;
    // Device pixels per unit of the pointer's logical coordinates, as of now.
    virtual double pointerScale() = 0;
    // The logical point a nudge goes towards: the screen's centre.
    virtual QPointF nudgeCentre();
    // The logical position a move to device pixel (x, y) goes to.
    QPointF logical(int x, int y);
    void check(bool ok); // a refused call fails the test (inputFailed)

    // The logical position at `scale` that a move to device pixel (x, y)
    // goes to: a quarter of a device pixel in from the pixel's top-left
    // corner, across and down (see above).
    static QPointF insidePixel(int x, int y, double scale);
    // The device position of logical position `p` at `scale`, rounded as
    // compositors round the edges of what they draw.
    static QPoint devicePoint(QPoint p, double scale);
    // A window's logical rectangle in device pixels at `scale`: both edges
    // rounded, so that windows side by side stay side by side.
    static QRect deviceRect(const QRect &logical, double scale);
    // The window `id` titled `title` whose logical rectangle at `scale` is `logical`.
    static TopLevel topLevel(unsigned long id, const QRect &logical, double scale, const QString &title);

    ProtocolTrace trace_;
};

} // namespace Harness
