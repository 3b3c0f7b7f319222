#include "harness/wayland/WaylandProgramClient.h"

namespace Harness {

namespace {

// Where the pointer goes inside a device pixel: this far in from its
// top-left corner, across and down.
constexpr double kInsidePixel = 0.25;

} // namespace

bool WaylandProgramClient::pointerHidden()
{
    trace_.update();
    return trace_.cursorHidden().value_or(false);
}

QPointF WaylandProgramClient::insidePixel(int x, int y, double scale)
{
    return QPointF((x + kInsidePixel) / scale, (y + kInsidePixel) / scale);
}

QPoint WaylandProgramClient::devicePoint(QPoint p, double scale)
{
    return QPoint(qRound(p.x() * scale), qRound(p.y() * scale));
}

QRect WaylandProgramClient::deviceRect(const QRect &logical, double scale)
{
    return QRect(devicePoint(logical.topLeft(), scale),
                 devicePoint(logical.topLeft() + QPoint(logical.width(), logical.height()), scale) - QPoint(1, 1));
}

} // namespace Harness
