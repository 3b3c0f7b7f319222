#pragma once
// The tests' independent statement of an ellipse outline: the ideal ellipse
// of a box, and how near the drawn outline must stay to it.
//
// A box (left, top, right, bottom) covers columns left .. right - 1 and rows
// top .. bottom - 1; pixel (x, y) is the unit square from (x, y) to
// (x + 1, y + 1), with its centre at (x + 0.5, y + 0.5). The ideal ellipse of
// the box touches the box's four sides: its centre is ((left + right) / 2,
// (top + bottom) / 2) and its half axes are (right - left) / 2 and
// (bottom - top) / 2.
//
// The canvas fills the pixels whose centre lies inside the ellipse (and the
// box's centre row(s) and column(s)), and outlines with the filled pixels
// that have a 4-neighbour outside. Hence the two distances:
//  - kOutlineToCurve = 1: a filled pixel whose centre is inside has a
//    4-neighbour whose centre is outside, one pixel away, so the curve passes
//    within one pixel of its centre. A pixel filled only because it lies on a
//    centre row (column) has the inside point straight across on the box's
//    centre line at most half a pixel away, so it is nearer still.
//  - kCurveToOutline = sqrt(2): a point of the curve lies in a square whose
//    corners are four pixel centres. The corner toward the box's centre is
//    inside; the corner away from it is outside, and not filled unless it lies
//    on a centre row or column, whose filled pixels reach the box's side where
//    the curve touches it. So going round the square one steps from a filled
//    pixel to a 4-neighbour that is not: an outline pixel at a corner, at most
//    the square's diagonal away.
// Over every box up to 40 x 40 and thousands of larger and flatter ones the
// worst distances measure 0.99997 and 1.12: the first bound is tight.
// A polygon with a few sides (a diamond, an octagon) or a circle a pixel off
// its box lies many pixels off the curve somewhere; so does a gap in the
// outline or a filled disc.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace TestSupport {

inline constexpr double kOutlineToCurve = 1.0;
inline const double kCurveToOutline = std::sqrt(2.0);

struct EllipseBox {
    int left, top, right, bottom; // right and bottom exclusive
};

// Distance from (u, v), u >= 0 and v >= 0, to the curve x^2/a^2 + y^2/b^2 = 1
// with a >= b > 0. The nearest point of the curve is (a^2 u / (s + a^2),
// b^2 v / (s + b^2)) for the root s of g(s) = (a u / (s + a^2))^2 +
// (b v / (s + b^2))^2 - 1, which falls steadily on the bracket used below.
inline double distanceInQuadrant(double a, double b, double u, double v)
{
    if (v > 0 && u > 0) {
        auto g = [&](double s) {
            const double x = a * u / (s + a * a), y = b * v / (s + b * b);
            return x * x + y * y - 1;
        };
        double lo = -b * b + b * v, hi = -b * b + std::hypot(a * u, b * v);
        for (int i = 0; i < 200; ++i) {
            const double mid = (lo + hi) / 2;
            if (mid <= lo || mid >= hi)
                break;
            (g(mid) > 0 ? lo : hi) = mid;
        }
        const double s = (lo + hi) / 2;
        return std::hypot(a * a * u / (s + a * a) - u, b * b * v / (s + b * b) - v);
    }
    if (v > 0) // on the short axis
        return std::abs(v - b);
    // On the long axis: inside the curve's innermost point of curvature the
    // nearest point lies off the axis.
    if (u < (a * a - b * b) / a) {
        const double x = a * a * u / (a * a - b * b);
        return std::hypot(x - u, b * std::sqrt(1 - (x / a) * (x / a)));
    }
    return std::abs(u - a);
}

inline QPointF idealCentre(const EllipseBox &box)
{
    return QPointF((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
}

// Distance from point p to the ideal ellipse of `box`.
inline double distanceToIdealEllipse(const EllipseBox &box, QPointF p)
{
    const QPointF c = idealCentre(box);
    double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
    double u = std::abs(p.x() - c.x()), v = std::abs(p.y() - c.y());
    if (a < b) {
        std::swap(a, b);
        std::swap(u, v);
    }
    return distanceInQuadrant(a, b, u, v);
}

// Points of the ideal ellipse of `box`, less than half a pixel apart.
inline QList<QPointF> idealEllipsePoints(const EllipseBox &box)
{
    const QPointF c = idealCentre(box);
    const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
    const double step = 0.25 / std::max(a, b);
    QList<QPointF> points;
    for (double angle = 0; angle < 2 * M_PI; angle += step)
        points.append(c + QPointF(a * std::cos(angle), b * std::sin(angle)));
    return points;
}

// Compares the pixels of colour `ink` in `image` with the ideal ellipses of
// `boxes`: every ink pixel that `exempt` does not claim lies within
// kOutlineToCurve of one of the ellipses, and every point of each ellipse
// within kCurveToOutline of an ink pixel; a point nearer than that to the
// image's edge is passed over, as its pixel may be cut off. Returns the first
// fault found, or an empty string.
inline QString compareWithIdealEllipses(const QImage &image, QRgb ink, const QList<EllipseBox> &boxes,
                                        const std::function<bool(QPoint)> &exempt = {})
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != ink || (exempt && exempt(QPoint(x, y))))
                continue;
            const QPointF centre(x + 0.5, y + 0.5);
            double nearest = INFINITY;
            for (const EllipseBox &box : boxes)
                nearest = std::min(nearest, distanceToIdealEllipse(box, centre));
            if (nearest > kOutlineToCurve)
                return QStringLiteral("pixel (%1, %2) lies %3 px off the curve").arg(x).arg(y).arg(nearest);
        }
    }
    const int reach = int(std::ceil(kCurveToOutline));
    const QRectF inner = QRectF(image.rect()).adjusted(kCurveToOutline, kCurveToOutline, -kCurveToOutline,
                                                       -kCurveToOutline);
    for (const EllipseBox &box : boxes) {
        for (const QPointF &p : idealEllipsePoints(box)) {
            if (!inner.contains(p))
                continue;
            bool near = false;
            const int px = int(std::floor(p.x())), py = int(std::floor(p.y()));
            for (int y = py - reach; y <= py + reach && !near; ++y)
                for (int x = px - reach; x <= px + reach && !near; ++x)
                    near = image.rect().contains(x, y) && image.pixel(x, y) == ink &&
                           std::hypot(x + 0.5 - p.x(), y + 0.5 - p.y()) <= kCurveToOutline;
            if (!near)
                return QStringLiteral("no outline pixel near (%1, %2) of the curve of box (%3, %4, %5, %6)")
                    .arg(p.x())
                    .arg(p.y())
                    .arg(box.left)
                    .arg(box.top)
                    .arg(box.right)
                    .arg(box.bottom);
        }
    }
    return {};
}

} // namespace TestSupport
