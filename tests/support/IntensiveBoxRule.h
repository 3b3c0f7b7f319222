#pragma once
// The tests' independent statement of the finished intensive box picture,
// per pixel rather than per line.
#include <QImage>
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

// Compares `image` with the finished picture: even frames in `first`, odd
// ones in `second`. Returns the first pixel that differs, or an empty string.
inline QString compareWithFrames(const QImage &image, QRgb first, QRgb second)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected = visibleFrame(x, y, image.width(), image.height()) % 2 == 0 ? first : second;
            if (row[x] != expected)
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(row[x], 8, 16, QLatin1Char('0'))
                    .arg(expected, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

} // namespace TestSupport
