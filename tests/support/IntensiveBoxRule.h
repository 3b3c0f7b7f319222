#pragma once
// The tests' independent statement of the finished intensive box picture,
// per pixel rather than per line.
#include "support/PixelCompare.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <algorithm>

namespace TestSupport {

// Which frame shows at (x, y) in the finished picture of a w x h window: the
// innermost frame that covers the pixel. Frame k covers columns 4k .. w - 4k
// and rows 4k - 2 .. h - 4k + 1, and the last frame is h div 8.
inline int visibleFrame(int x, int y, int w, int h)
{
    return std::min({x / 4, (w - x) / 4, (y + 2) / 4, (h + 1 - y) / 4, h / 8});
}

// The colour at (x, y) of the finished picture: even frames in `first`, odd
// ones in `second`.
inline QRgb frameColour(int x, int y, QSize size, QRgb first, QRgb second)
{
    return visibleFrame(x, y, size.width(), size.height()) % 2 == 0 ? first : second;
}

// The finished picture of a window of `size`.
inline QImage expectedFrames(QSize size, QRgb first, QRgb second)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, frameColour(x, y, size, first, second));
    return image;
}

// Compares `image` with the finished picture. Returns the first pixel that
// differs, or an empty string.
inline QString compareWithFrames(const QImage &image, QRgb first, QRgb second)
{
    return firstPixelNot(image, [&](int x, int y) { return frameColour(x, y, image.size(), first, second); });
}

} // namespace TestSupport
