#pragma once
// Whether text was drawn with real glyphs: a face that lacks them draws every
// character as the same hollow box, so the ink of such a line falls into
// pieces of one shape, while real text falls into pieces of many shapes.
#include <QImage>
#include <QRect>

namespace TestSupport {

// The number of different shapes among the connected pieces of ink in
// `area` of `image`. The background is the area's most common colour; a
// pixel is ink where a channel differs from it by more than a faint edge of
// smoothing would. Pieces touch across corners too; two pieces have the
// same shape when their ink covers the same pixels of equal boxes.
int distinctInkShapes(const QImage &image, const QRect &area);

// At least this many shapes show that a line of ordinary text was drawn with
// its own glyphs: fewer than a handful come from boxes, a frame and an icon.
constexpr int kRealTextShapes = 8;

} // namespace TestSupport
