#pragma once
// What the 48 launcher pictures share: 34 x 34 opaque pixels, a two-ring
// border, and a content function that colours the inner 30 x 30 pixels
// (columns and rows 2 to 31) one pixel at a time, so that every picture is a
// pure function of its control's name.
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace ThumbnailPicture {

inline constexpr int kSize = 34;
inline constexpr int kFirst = 2;          // first content column / row
inline constexpr int kLast = 31;          // last content column / row
inline constexpr int kMirror = kSize - 1; // column x mirrors to kMirror - x, row y to kMirror - y

inline constexpr QRgb kWhite = qRgb(255, 255, 255);
inline constexpr QRgb kBorderGrey = qRgb(157, 157, 161);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kGray = qRgb(128, 128, 128);
inline constexpr QRgb kRed = qRgb(255, 0, 0);
inline constexpr QRgb kGreen = qRgb(0, 255, 0);
inline constexpr QRgb kDarkGreen = qRgb(0, 128, 0);
inline constexpr QRgb kBlue = qRgb(0, 0, 255);

// Columns (or rows) `from` to `to`, both included.
struct Span {
    int from;
    int to;
    constexpr bool contains(int x) const { return x >= from && x <= to; }
};
inline constexpr Span kNoSpan{0, -1};

// The border's colour at (x, y) into `colour`; false inside the content area.
bool borderPixel(int x, int y, QRgb &colour);

// The picture: the border, and `content(x, y)` for every content pixel.
template <typename Content>
QImage render(Content content)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const bool contentRow = y >= kFirst && y <= kLast;
        for (int x = 0; x < kSize; ++x) {
            if (contentRow && x >= kFirst && x <= kLast)
                line[x] = content(x, y);
            else
                borderPixel(x, y, line[x]);
        }
    }
    return image;
}

// One launcher picture: the image control's name and how to draw it.
struct Entry {
    QString name;
    std::function<QImage()> picture;
};
using Entries = std::vector<Entry>;

} // namespace ThumbnailPicture
