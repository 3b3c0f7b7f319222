#pragma once
// Pixel-for-pixel comparison for the tests, reported as the first pixel that
// differs, so that a failure names a place to look at.
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>

namespace TestSupport {

// A colour as "rrggbb" in hex; the alpha byte is left out.
QString rgbHex(QRgb rgb);

// The first pixel of `area` (the whole image when `area` is null), row by
// row from the top-left, whose colour is not exactly `expected(x, y)`, as
// "pixel (x, y) is rrggbb, expected rrggbb"; an empty string when all match.
QString firstPixelNot(const QImage &image, const std::function<QRgb(int x, int y)> &expected, QRect area = {});

// "size W x H, expected W x H" when the two sizes differ, otherwise empty.
QString sizeMismatch(QSize actual, QSize expected);

// The same against an image that must be equal pixel for pixel; a size that
// differs is reported as such.
QString firstDifference(const QImage &actual, const QImage &expected);

} // namespace TestSupport
