/*
 * Turns differences in colour, size or pixels into short messages, an empty string meaning none.
 * Two images are compared by size first, then pixel by pixel.
 */
#include "support/PixelCompare.h"

namespace TestSupport {

QString rgbHex(QRgb rgb)
{
    return QStringLiteral("%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

QString firstPixelNot(const QImage &image, const std::function<QRgb(int x, int y)> &expected, QRect area)
{
    // A null area selects the whole image; any other is clipped to it, so one lying wholly outside
    // checks nothing and counts as a match.
    const QRect checked = area.isNull() ? image.rect() : area.intersected(image.rect());
    for (int y = checked.top(); y <= checked.bottom(); ++y) {
        for (int x = checked.left(); x <= checked.right(); ++x) {
            const QRgb want = expected(x, y);
            // Alpha counts here: on an RGB32 image the expected colour needs 0xFF as its top byte.
            if (const QRgb got = image.pixel(x, y); got != want)
                return QStringLiteral("pixel (%1, %2) is %3, expected %4").arg(x).arg(y).arg(rgbHex(got), rgbHex(want));
        }
    }
    return {};
}

QString sizeMismatch(QSize actual, QSize expected)
{
    if (actual == expected)
        return {};
    return QStringLiteral("size %1 x %2, expected %3 x %4")
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height());
}

QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (QString wrongSize = sizeMismatch(actual.size(), expected.size()); !wrongSize.isEmpty())
        return wrongSize;
    return firstPixelNot(actual, [&expected](int x, int y) { return expected.pixel(x, y); });
}

} // namespace TestSupport
