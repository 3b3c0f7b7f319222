/*
 * Counts the different shapes that ink forms in part of an image. The area's most common colour is
 * taken as background, a mask marks the pixels that stand out from it, and a flood fill splits the
 * mask into connected pieces. Each piece becomes a byte string free of its position, so a set of
 * these strings drops repeats.
 */
#include "support/InkShapes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace TestSupport {

namespace {

constexpr int kInkThreshold = 48; // out of 255, in any one channel

QRgb mostCommonColour(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    // Alpha is forced to opaque, so pixels that differ only in alpha count as one colour.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

bool isInk(QRgb pixel, QRgb background)
{
    // The comparison is strict: a channel that differs by 48 is still background, by 49 it is ink.
    return std::abs(qRed(pixel) - qRed(background)) > kInkThreshold ||
           std::abs(qGreen(pixel) - qGreen(background)) > kInkThreshold ||
           std::abs(qBlue(pixel) - qBlue(background)) > kInkThreshold;
}

} // namespace

int distinctInkShapes(const QImage &image, const QRect &requested)
{
    // Clipping keeps the pixel reads inside the image.
    const QRect area = requested & image.rect();
    if (area.isEmpty())
        return 0;
    const QRgb background = mostCommonColour(image, area);
    const int w = area.width(), h = area.height();
    std::vector<char> ink(std::size_t(w) * h), seen(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ink[std::size_t(y) * w + x] = isInk(image.pixel(area.left() + x, area.top() + y), background);

    QSet<QByteArray> shapes;
    std::vector<QPoint> piece, stack;
    for (int start = 0; start < w * h; ++start) {
        if (!ink[start] || seen[start])
            continue;
        piece.clear();
        stack.assign(1, QPoint(start % w, start / w));
        seen[start] = 1;
        while (!stack.empty()) {
            const QPoint p = stack.back();
            stack.pop_back();
            piece.push_back(p);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = p.x() + dx, y = p.y() + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h)
                        continue;
                    const std::size_t i = std::size_t(y) * w + x;
                    if (ink[i] && !seen[i]) {
                        // Marked when pushed, not when popped, so no pixel enters the stack twice.
                        seen[i] = 1;
                        stack.push_back(QPoint(x, y));
                    }
                }
        }
        // The piece's shape: its box's size, then its pixels row by row.
        QRect box;
        for (const QPoint p : piece)
            box |= QRect(p, QSize(1, 1));
        // The size keeps apart pieces with equal bits: a flat and an upright bar of four pixels
        // give 4x1:#### and 1x4:####.
        QByteArray shape = QByteArray::number(box.width()) + 'x' + QByteArray::number(box.height()) + ':';
        QByteArray bits(qsizetype(box.width()) * box.height(), '.');
        for (const QPoint p : piece)
            bits[qsizetype(p.y() - box.top()) * box.width() + (p.x() - box.left())] = '#';
        shapes.insert(shape + bits);
    }
    return int(shapes.size());
}

} // namespace TestSupport
