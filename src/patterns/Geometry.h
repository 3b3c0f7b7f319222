#pragma once
// Geometry test: outer rectangle with circles or a square grid.
//
// Both figures are drawn for a client area of width x height. Boxes are
// (left, top, right, bottom) with right and bottom exclusive, and every
// division truncates toward zero.
#include "toolkit/Canvas.h"

#include <cstdint>

// Window colour for a pen colour, by exact comparison: black lines go on
// white, red, green or blue lines on black; any other pen colour leaves the
// window colour `current` as it is.
TColor geometryWindowColor(TColor penColor, TColor current);

// Pattern 1. Sets the pen to solid and penColor and the brush to clear (left
// so afterwards), then draws the outer rectangle (0, 0, width, height) and five
// ellipse outlines in this order, with left = (width - height) div 2 and
// corner = height div 2: centre (left, 0, width - left, height), top-left
// (0, 0, corner, corner), bottom-left (0, corner, corner, height), top-right
// (width - corner, 0, width, corner), bottom-right (width - corner, corner,
// width, height).
void drawGeometryCircles(TCanvas &canvas, TColor penColor, std::int32_t width, std::int32_t height);

// Pattern 2. Same pen and brush, the outer rectangle, then with
// cell = width div 8 the vertical lines x = cell * i for i = 1..7 and the
// horizontal lines y = cell * i for i = 1..height div cell; the last one may
// fall on y = height, just outside the canvas. Below a width of 8 there is no
// grid, only the outer rectangle.
void drawGeometryGrid(TCanvas &canvas, TColor penColor, std::int32_t width, std::int32_t height);

// Either figure, for the window's start routine.
using GeometryFigure = void (*)(TCanvas &canvas, TColor penColor, std::int32_t width, std::int32_t height);
