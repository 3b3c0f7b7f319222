#pragma once
// Gradient ramps: bands of one-pixel lines, one band per colour level.
//
// "Rising" means band k has the colour byte k mod 256, "falling"
// 255 - (k mod 256).
#include "toolkit/Canvas.h"

#include <cstdint>

// The ramp's direction, by the code the launcher's handlers pass (2 to 5).
enum class GradientDirection : std::uint8_t {
    AcrossRising = 2,  // vertical lines, rising from the left
    DownRising = 3,    // horizontal lines, rising from the top
    AcrossFalling = 4, // vertical lines, falling from the left
    DownFalling = 5,   // horizontal lines, falling from the top
};

// Vertical lines, the ramp running across (AcrossRising, AcrossFalling).
constexpr bool isAcross(GradientDirection direction)
{
    return direction == GradientDirection::AcrossRising || direction == GradientDirection::AcrossFalling;
}

// Horizontal lines, the ramp running down (DownRising, DownFalling).
constexpr bool isDown(GradientDirection direction)
{
    return direction == GradientDirection::DownRising || direction == GradientDirection::DownFalling;
}

// The colour byte falls along the ramp (AcrossFalling, DownFalling).
constexpr bool isFalling(GradientDirection direction)
{
    return direction == GradientDirection::AcrossFalling || direction == GradientDirection::DownFalling;
}

struct GradientArea {
    std::int32_t drawWidth = 0;
    std::int32_t drawHeight = 0;
};

// The ramp's extents for a client area of clientWidth x clientHeight: the
// extent along the ramp loses (extent div 256) pixels, the extent across it is
// the whole client size. A value outside the four directions leaves both at
// the client size.
GradientArea calcGradientArea(std::int32_t clientWidth, std::int32_t clientHeight, GradientDirection direction);

// Colour of the lines of band `band`. The colour byte comes from the low 8
// bits of the band number, so band 256 repeats band 0. lowColor picks the
// scheme unless it is clBlack, in which case highColor does; both are compared
// as exact values.
TColor gradientLineColor(TColor lowColor, TColor highColor, GradientDirection direction, std::int32_t band);

// Draws the ramp on `canvas`, one line at a time in drawing order: bands of
// s + 1 lines, s being the extent along the ramp div 256. The bound on the
// line position is width (AcrossFalling) or height (DownRising and
// DownFalling), the window's outer size, except for AcrossRising, which stops
// at drawWidth. The bound is tested
// only before a band starts, so the last band may run past it; lines off the
// canvas paint nothing. Leaves the pen at solid style and the last line's colour.
void drawGradient(TCanvas &canvas, TColor lowColor, TColor highColor, GradientDirection direction,
                  std::int32_t drawWidth, std::int32_t drawHeight, std::int32_t width, std::int32_t height);
