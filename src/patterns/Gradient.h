#pragma once
// Gradient ramps: bands of one-pixel lines, one band per colour level.
//
// Direction codes: 2 vertical lines rising from the left, 3 horizontal lines
// rising from the top, 4 vertical lines falling from the left, 5 horizontal
// lines falling from the top. "Rising" means band k has the colour byte
// k mod 256, "falling" 255 - (k mod 256).
#include "toolkit/Canvas.h"

#include <cstdint>

struct GradientArea {
    std::int32_t drawWidth = 0;
    std::int32_t drawHeight = 0;
};

// The ramp's extents for a client area of clientWidth x clientHeight: the
// extent along the ramp loses (extent div 256) pixels, the extent across it is
// the whole client size. Any other direction code leaves both at the client size.
GradientArea calcGradientArea(std::int32_t clientWidth, std::int32_t clientHeight, std::uint8_t direction);

// Colour of the lines of band `band`. The colour byte comes from the low 8
// bits of the band number, so band 256 repeats band 0. lowColor picks the
// scheme unless it is clBlack, in which case highColor does; both are compared
// as exact values.
TColor gradientLineColor(TColor lowColor, TColor highColor, std::uint8_t direction, std::int32_t band);

// Draws the ramp on `canvas`, one line at a time in drawing order: bands of
// s + 1 lines, s being the extent along the ramp div 256. The bound on the
// line position is width (direction 4) or height (3 and 5), the window's outer
// size, except for direction 2, which stops at drawWidth. The bound is tested
// only before a band starts, so the last band may run past it; lines off the
// canvas paint nothing. Leaves the pen at solid style and the last line's colour.
void drawGradient(TCanvas &canvas, TColor lowColor, TColor highColor, std::uint8_t direction,
                  std::int32_t drawWidth, std::int32_t drawHeight, std::int32_t width, std::int32_t height);
