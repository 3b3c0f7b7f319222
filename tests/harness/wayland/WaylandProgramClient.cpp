/*
 * Turns device-pixel calls into logical positions for the device and scale that a subclass
 * supplies, and reports refused calls through inputFailed(). waitUntilTakenIn() joins that device
 * to the program's log: it sends a marker motion and waits for its stamp to appear there. The
 * static helpers also convert logical rectangles back to device pixels.
 */
#include "harness/wayland/WaylandProgramClient.h"

#include "harness/AppProcess.h"

namespace Harness {

namespace {

// Where the pointer goes inside a device pixel: this far in from its
// top-left corner, across and down.
constexpr double kInsidePixel = 0.25;

} // namespace

void WaylandProgramClient::move(int x, int y)
{
    check(pointer().move(logical(x, y)));
}

void WaylandProgramClient::press(int button)
{
    check(pointer().press(button));
}

void WaylandProgramClient::release(int button)
{
    check(pointer().release(button));
}

void WaylandProgramClient::pressApart(int button)
{
    // The gap is passed to the device, which decides how to keep it.
    check(pointer().pressAfter(kDoubleClickIntervalMs, button));
}

void WaylandProgramClient::check(bool ok)
{
    if (!ok)
        inputFailed(pointer().name() + QStringLiteral(": ") + pointer().errorString());
}

QPointF WaylandProgramClient::logical(int x, int y)
{
    return insidePixel(x, y, pointerScale());
}

QPointF WaylandProgramClient::nudgeCentre()
{
    const QSize screen = screenSize();
    return logical(screen.width() / 2, screen.height() / 2);
}

bool WaylandProgramClient::pointerHidden()
{
    trace_.update();
    // While the log gives no answer, the pointer counts as shown.
    return trace_.cursorHidden().value_or(false);
}

void WaylandProgramClient::watchProgram(const AppProcess &program)
{
    trace_.open(program.outputPath());
}

bool WaylandProgramClient::waitUntilTakenIn(int timeoutMs)
{
    CompositorPointer &device = pointer();
    const uint32_t marker = device.nudge(nudgeCentre());
    // nudge() returns the marker's stamp, and 0 stands for a refused call.
    check(marker != 0);
    const bool orLater = device.stampedByCompositor();
    const auto takenIn = [&](const auto &) {
        // A compositor that stamps events itself may never send the exact marker, so a motion
        // stamped at or after it counts.
        const auto at = orLater ? trace_.findFrom(ProtocolTrace::Kind::Motion, marker)
                                : trace_.find(ProtocolTrace::Kind::Motion, marker);
        return at.has_value();
    };
    // Without a marker or an open log this returns false at once instead of using up the timeout.
    return marker && trace_.isOpen() && trace_.waitUntil(takenIn, timeoutMs);
}

QPointF WaylandProgramClient::insidePixel(int x, int y, double scale)
{
    // At scale 1.5, pixel 100 gives 100.25 / 1.5, about 66.83, which scales back to 100.25 and so
    // stays in pixel 100.
    return QPointF((x + kInsidePixel) / scale, (y + kInsidePixel) / scale);
}

QPoint WaylandProgramClient::devicePoint(QPoint p, double scale)
{
    return QPoint(qRound(p.x() * scale), qRound(p.y() * scale));
}

QRect WaylandProgramClient::deviceRect(const QRect &logical, double scale)
{
    // QRect's corners are inclusive, hence the one taken off after rounding. At scale 1.5, logical
    // 10 to 15 covers pixels 15 to 22, and a neighbour from 15 starts at 23.
    return QRect(devicePoint(logical.topLeft(), scale),
                 devicePoint(logical.topLeft() + QPoint(logical.width(), logical.height()), scale) - QPoint(1, 1));
}

TopLevel WaylandProgramClient::topLevel(unsigned long id, const QRect &logical, double scale, const QString &title)
{
    TopLevel window;
    window.id = id;
    window.geometry = deviceRect(logical, scale);
    window.title = title;
    return window;
}

} // namespace Harness
