#pragma once
// Geometry test: outer rectangle with circles or a square grid.
//
// Both figures are drawn for a client area of W x H. Boxes are (left, top,
// right, bottom) with right and bottom exclusive, and every division
// truncates toward zero.
#include "toolkit/Canvas.h"

#include <cstdint>

// Window colour for a pen colour, by exact comparison: black lines go on
// white, red, green or blue lines on black; any other pen colour leaves the
// window colour `current` as it is.
TColor geometryWindowColor(TColor PenColor, TColor current);

// Pattern 1. Sets the pen to solid and PenColor and the brush to clear (left
// so afterwards), then draws the outer rectangle (0, 0, W, H) and five ellipse
// outlines in this order, with L = (W - H) div 2 and R = H div 2:
// centre (L, 0, W - L, H), top-left (0, 0, R, R), bottom-left (0, R, R, H),
// top-right (W - R, 0, W, R), bottom-right (W - R, R, W, H).
void drawGeometryCircles(TCanvas &canvas, TColor PenColor, std::int32_t W, std::int32_t H);

// Pattern 2. Same pen and brush, the outer rectangle, then with C = W div 8
// the vertical lines x = C*i for i = 1..7 and the horizontal lines y = C*i for
// i = 1..H div C; the last one may fall on y = H, just outside the canvas.
// Below a width of 8 there is no grid, only the outer rectangle.
void drawGeometryGrid(TCanvas &canvas, TColor PenColor, std::int32_t W, std::int32_t H);
