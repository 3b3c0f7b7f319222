// The text test in miniature: a serif capital T and a dashed square, black on
// white.
#include "ui/thumbnails/ThumbnailFamilies.h"

#include <array>

using namespace ThumbnailPicture;

namespace {

// The T: for a range of rows, up to three black column spans.
struct TRows {
    int firstRow;
    int lastRow;
    std::array<Span, 3> spans;
};

constexpr TRows kLetterT[] = {
    {3, 4, {{{3, 23}, kNoSpan, kNoSpan}}},   // the bar
    {5, 6, {{{3, 6}, {11, 14}, {20, 23}}}},  // upper serifs and stem
    {7, 9, {{{3, 4}, {11, 14}, {22, 23}}}},  // lower serifs and stem
    {10, 21, {{{11, 14}, kNoSpan, kNoSpan}}}, // the stem
    {22, 23, {{{8, 14}, kNoSpan, kNoSpan}}},  // the foot, left of the stem only
};

bool letterTPixel(int x, int y)
{
    for (const TRows &rows : kLetterT) {
        if (y < rows.firstRow || y > rows.lastRow)
            continue;
        for (const Span &span : rows.spans)
            if (span.contains(x))
                return true;
    }
    return false;
}

// The dashed square: 7 x 7 cells of 2 x 2 pixels from (17, 17); a cell on
// the square's edge is black unless its position along that edge is 2 or 4,
// which leaves a corner piece at each end and one dash in the middle.
constexpr int kSquareOrigin = 17;
constexpr int kCellSize = 2;
constexpr int kLastCell = 6;
constexpr int kSquareExtent = (kLastCell + 1) * kCellSize - 1; // last pixel, from the origin

bool dashedSquarePixel(int x, int y)
{
    if (x < kSquareOrigin || y < kSquareOrigin || x > kSquareOrigin + kSquareExtent ||
        y > kSquareOrigin + kSquareExtent)
        return false;
    const int column = (x - kSquareOrigin) / kCellSize;
    const int row = (y - kSquareOrigin) / kCellSize;
    auto dashed = [](int position) { return position != 2 && position != 4; };
    if (row == 0 || row == kLastCell)
        return dashed(column);
    if (column == 0 || column == kLastCell)
        return dashed(row);
    return false;
}

QImage textPicture()
{
    return render([](int x, int y) { return letterTPixel(x, y) || dashedSquarePixel(x, y) ? kBlack : kWhite; });
}

} // namespace

Entries ThumbnailFamilies::text()
{
    return {{QStringLiteral("imgTextBlack"), textPicture}};
}
