#include "ui/thumbnails/ThumbnailPicture.h"

namespace {

// The rings, by the column and row they lie on: the outer one on the picture's
// edge, the inner one just inside it.
constexpr int kOuterNear = 0;
constexpr int kInnerNear = 1;
constexpr int kInnerFar = ThumbnailPicture::kSize - 2;
constexpr int kOuterFar = ThumbnailPicture::kSize - 1;

} // namespace

// Raised outer ring (white top/left, grey right/bottom) around a sunken inner
// ring (grey top/left, white right/bottom). The order of the tests decides the
// corner pixels, e.g. (33, 0) is grey and (32, 1) white.
bool ThumbnailPicture::borderPixel(int x, int y, QRgb &colour)
{
    if (x == kOuterFar || y == kOuterFar)
        colour = kBorderGrey;
    else if (x == kOuterNear || y == kOuterNear)
        colour = kWhite;
    else if (x == kInnerFar || y == kInnerFar)
        colour = kWhite;
    else if (x == kInnerNear || y == kInnerNear)
        colour = kBorderGrey;
    else
        return false;
    return true;
}
