#include "toolkit/Canvas.h"

#include <algorithm>
#include <cmath>
#include <ranges>

namespace {

using i64 = std::int64_t;
using u64 = std::uint64_t;

// Largest x >= 0 with x * x <= n, for 0 <= n < 2^62.
i64 isqrt(i64 n)
{
    i64 x = i64(std::sqrt(double(n)));
    while (x * x > n)
        --x;
    while ((x + 1) * (x + 1) <= n)
        ++x;
    return x;
}

// n * step / m rounded to the nearest integer, halves up, for 0 <= step < m
// and 0 <= n <= m < 2^32 (the lengths of a line between two 32-bit points).
// With n * step = q * m + rest, the quotient is q + (2 * rest + m) / (2 * m):
// n * step < 2^64 fits an unsigned 64-bit product, and 2 * rest + m < 3 * m
// stays far below it, so nothing wraps.
i64 roundedRatio(u64 n, u64 step, u64 m)
{
    const u64 product = n * step;
    return i64(product / m + (2 * (product % m) + m) / (2 * m));
}

// A figure's box with its corners in order: right at or after left, bottom at
// or after top, whichever way round the caller gave them. Right and bottom
// stay exclusive, so a box with no width or no height is empty.
struct Box {
    i64 l, t, r, b;
    bool empty() const { return r - l <= 0 || b - t <= 0; }
};

Box normalised(int left, int top, int right, int bottom)
{
    return Box{std::min<i64>(left, right), std::min<i64>(top, bottom), std::max<i64>(left, right),
               std::max<i64>(top, bottom)};
}

struct Span {
    i64 first = 0;
    i64 last = -1;
    bool empty() const { return last < first; }
};

// Columns covered by row `y` of the filled ellipse in the box (l, t, r, b).
// Works in doubled coordinates measured from the box centre, so that even and
// odd sizes are handled alike: pixel column x has the offset |2x + 1 - (l + r)|
// and pixel row y the offset |2y + 1 - (t + b)|, and the half axes are
// w = r - l and h = b - t. A pixel belongs to the ellipse when its centre lies
// inside it, or when it lies on the centre row(s) or centre column(s) of the
// box; the latter make the outline touch all four sides of the box even where
// the ellipse is only a pixel or two thick.
Span ellipseRowSpan(i64 l, i64 t, i64 r, i64 b, i64 y)
{
    const i64 w = r - l;
    const i64 h = b - t;
    const i64 yd = std::llabs(2 * y + 1 - (t + b));
    const i64 parity = (w - 1) & 1;
    i64 xd;
    if (yd <= 1) {
        xd = w - 1;
    } else if (w <= (i64(1) << 28) && h <= (i64(1) << 28)) {
        // Largest xd with (xd / w)^2 + (yd / h)^2 <= 1, exactly: the integer
        // square root of floor(w^2 - (w yd / h)^2) = w^2 - ceil((w yd / h)^2).
        // With w yd = q h + rest and 2 q rest = a h + c (0 <= rest, c < h),
        // (w yd / h)^2 = q^2 + a + (c h + rest^2) / h^2.
        // Bounds: w and h are at most 2^28 here and yd < h, so q < w; then
        // w yd, q^2, c h, rest^2, h^2 and w^2 are at most 2^56, 2 q rest is
        // below 2^57 and c h + rest^2 + h^2 below 2^58, all well inside a
        // signed 64-bit integer, as is every square isqrt takes of a root of
        // at most 2^28 + 1.
        const i64 q = w * yd / h, rest = w * yd % h;
        const i64 a = 2 * q * rest / h, c = 2 * q * rest % h;
        const i64 h2 = h * h;
        const i64 ceilSquare = q * q + a + (c * h + rest * rest + h2 - 1) / h2;
        xd = isqrt(w * w - ceilSquare);
    } else {
        const long double ratio = static_cast<long double>(yd) / static_cast<long double>(h);
        xd = i64(static_cast<long double>(w) * std::sqrt(std::max<long double>(0, 1 - ratio * ratio)));
    }
    xd = std::min(xd, w - 1);
    if ((xd & 1) != parity)
        --xd;
    xd = std::max(xd, parity);
    return Span{(l + r - 1 - xd) / 2, (l + r - 1 + xd) / 2};
}

} // namespace

void TCanvas::beforeDrawing()
{
    if (faultInjector_)
        faultInjector_();
    if (imageProvider_)
        image_ = imageProvider_();
}

void TCanvas::fillClipped(i64 left, i64 top, i64 right, i64 bottom, QRgb rgb)
{
    if (!image_)
        return;
    left = std::max<i64>(left, 0);
    top = std::max<i64>(top, 0);
    right = std::min<i64>(right, image_->width());
    bottom = std::min<i64>(bottom, image_->height());
    if (left >= right || top >= bottom)
        return;
    const int x0 = int(left), y0 = int(top), x1 = int(right), y1 = int(bottom);
    const qsizetype stride = image_->bytesPerLine();
    uchar *row = image_->bits() + qsizetype(y0) * stride;
    if (x1 - x0 == 1) {
        // A one-pixel column, as most lines of the patterns are: one store a row.
        for (int y = y0; y < y1; ++y, row += stride)
            reinterpret_cast<QRgb *>(row)[x0] = rgb;
    } else {
        for (int y = y0; y < y1; ++y, row += stride) {
            QRgb *p = reinterpret_cast<QRgb *>(row);
            std::fill(p + x0, p + x1, rgb);
        }
    }
    if (presenter_)
        presenter_->presentFill(QRect(x0, y0, x1 - x0, y1 - y0), rgb);
}

void TCanvas::MoveTo(int x, int y)
{
    penX_ = x;
    penY_ = y;
}

void TCanvas::LineTo(int x, int y)
{
    beforeDrawing();
    paintLine(penX_, penY_, x, y, colorToRgb(Pen.Color));
    penX_ = x;
    penY_ = y;
}

// Integer line rule: the points p(t) for t = 0 .. n - 1, n being the longer of
// |dx| and |dy|; along the longer axis one pixel per step, along the shorter
// one the position rounded to the nearest pixel (halves away from the start).
// The end point itself is never painted. Only the steps that land inside the
// image are visited, so far-away coordinates cost nothing.
void TCanvas::paintLine(i64 x0, i64 y0, i64 x1, i64 y1, QRgb rgb)
{
    if (!image_)
        return;
    const i64 dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0)
        return;
    if (dx == 0) {
        if (dy > 0)
            fillClipped(x0, y0, x0 + 1, y1, rgb);
        else
            fillClipped(x0, y1 + 1, x0 + 1, y0 + 1, rgb);
        return;
    }
    if (dy == 0) {
        if (dx > 0)
            fillClipped(x0, y0, x1, y0 + 1, rgb);
        else
            fillClipped(x1 + 1, y0, x0 + 1, y0 + 1, rgb);
        return;
    }

    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    // Work in (major, minor) coordinates.
    const i64 m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const i64 dm = xMajor ? dx : dy, dn = xMajor ? dy : dx;
    const i64 sm = dm > 0 ? 1 : -1, sn = dn > 0 ? 1 : -1;
    const i64 adm = std::llabs(dm), adn = std::llabs(dn);
    const i64 majorLimit = xMajor ? image_->width() : image_->height();
    const i64 minorLimit = xMajor ? image_->height() : image_->width();

    // Minor offsets in 64 bits: adm and adn are at most 2^32 - 1 and steps
    // stay below adm (see roundedRatio), and n0 is a 32-bit coordinate, so the
    // minor coordinate of any step is within 2^33 of zero.
    auto minorAt = [&](i64 step) { return n0 + sn * roundedRatio(u64(adn), u64(step), u64(adm)); };

    // Steps whose major coordinate lies inside the image.
    i64 lo = 0, hi = adm - 1;
    if (sm > 0) {
        lo = std::max(lo, -m0);
        hi = std::min(hi, majorLimit - 1 - m0);
    } else {
        lo = std::max(lo, m0 - (majorLimit - 1));
        hi = std::min(hi, m0);
    }
    if (lo > hi)
        return;
    // The minor coordinate moves monotonically, so along the steps it is first
    // before the image, then inside it, then past it: two partition points
    // narrow the steps to those inside.
    auto before = [&](i64 step) {
        const i64 v = minorAt(step);
        return sn > 0 ? v < 0 : v >= minorLimit;
    };
    auto notPast = [&](i64 step) {
        const i64 v = minorAt(step);
        return sn > 0 ? v < minorLimit : v >= 0;
    };
    const auto steps = std::views::iota(lo, hi + 1);
    lo += i64(std::ranges::partition_point(steps, before) - steps.begin());
    const auto notBefore = std::views::iota(lo, hi + 1);
    hi = lo - 1 + i64(std::ranges::partition_point(notBefore, notPast) - notBefore.begin());
    if (lo > hi)
        return;

    int minX = image_->width(), minY = image_->height(), maxX = -1, maxY = -1;
    for (i64 step = lo; step <= hi; ++step) {
        const i64 m = m0 + sm * step;
        const i64 n = minorAt(step);
        const int px = int(xMajor ? m : n), py = int(xMajor ? n : m);
        reinterpret_cast<QRgb *>(image_->scanLine(py))[px] = rgb;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    if (presenter_)
        presenter_->presentImage(QRect(QPoint(minX, minY), QPoint(maxX, maxY)));
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    beforeDrawing();
    const Box box = normalised(left, top, right, bottom);
    if (box.empty())
        return;
    const i64 l = box.l, t = box.t, r = box.r, b = box.b;
    if (Brush.Style == TBrushStyle::bsSolid)
        fillClipped(l + 1, t + 1, r - 1, b - 1, colorToRgb(Brush.Color));
    const QRgb pen = colorToRgb(Pen.Color);
    fillClipped(l, t, r, t + 1, pen);         // top row
    fillClipped(l, b - 1, r, b, pen);         // bottom row
    fillClipped(l, t + 1, l + 1, b - 1, pen); // left column
    fillClipped(r - 1, t + 1, r, b - 1, pen); // right column
}

// The outline is the set of pixels of the filled ellipse (one column span per
// row, see ellipseRowSpan) that have a 4-neighbour outside it. It is one pixel
// wide, 8-connected, symmetric about both axes of the box, and touches all
// four sides of the box.
void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    beforeDrawing();
    if (!image_)
        return;
    const Box box = normalised(left, top, right, bottom);
    if (box.empty())
        return;
    const i64 l = box.l, t = box.t, r = box.r, b = box.b;
    const i64 width = image_->width();
    const i64 yFirst = std::max<i64>(t, 0), yEnd = std::min<i64>(b, image_->height());
    if (yFirst >= yEnd || r <= 0 || l >= width)
        return;

    const QRgb pen = colorToRgb(Pen.Color);
    const QRgb brush = colorToRgb(Brush.Color);
    const bool fill = Brush.Style == TBrushStyle::bsSolid;
    auto spanOf = [&](i64 y) { return (y < t || y >= b) ? Span{} : ellipseRowSpan(l, t, r, b, y); };
    auto paint = [&](i64 x0, i64 x1, i64 y, QRgb rgb) { // columns x0..x1 inclusive
        x0 = std::max<i64>(x0, 0);
        x1 = std::min<i64>(x1, width - 1);
        if (x0 > x1)
            return;
        QRgb *p = reinterpret_cast<QRgb *>(image_->scanLine(int(y)));
        std::fill(p + x0, p + x1 + 1, rgb);
    };

    Span above = spanOf(yFirst - 1), here = spanOf(yFirst);
    i64 minX = width, maxX = -1;
    for (i64 y = yFirst; y < yEnd; ++y) {
        const Span below = spanOf(y + 1);
        // The narrower neighbour row marks the pixels that are covered above and below.
        Span inner;
        if (!above.empty() && !below.empty())
            inner = (above.last - above.first <= below.last - below.first) ? above : below;
        if (inner.empty()) {
            paint(here.first, here.last, y, pen);
        } else {
            paint(here.first, std::max(here.first, inner.first - 1), y, pen);
            paint(std::min(here.last, inner.last + 1), here.last, y, pen);
            if (fill)
                paint(std::max(here.first + 1, inner.first), std::min(here.last - 1, inner.last), y, brush);
        }
        minX = std::min(minX, std::max<i64>(here.first, 0));
        maxX = std::max(maxX, std::min<i64>(here.last, width - 1));
        above = here;
        here = below;
    }
    if (presenter_ && minX <= maxX)
        presenter_->presentImage(QRect(int(minX), int(yFirst), int(maxX - minX + 1), int(yEnd - yFirst)));
}
