#pragma once
// Intensive box test: nested frames four pixels wide in two alternating
// colours, drawn as one-pixel vertical lines, frames from the outside in and
// columns from left to right.
#include "toolkit/Canvas.h"

#include <QSize>
#include <cstdint>
#include <functional>

namespace IntensiveBox {

// The colour of frames 0, 2, 4, ...: white for the black test (0), otherwise
// the test colour itself.
TColor firstColor(TColor testColor);
// The colour of frames 1, 3, 5, ...: always black.
TColor secondColor(TColor testColor);
// The pen colour after a frame, worked out from the pen colour read back from
// the canvas. The black test checks for black first, the coloured tests for
// their own colour first; a pen holding neither colour of the pair is kept.
TColor nextPenColor(TColor testColor, TColor pen);

struct SweepCount {
    int frames = 0;
    std::int64_t lines = 0;
};

// Draws every frame on `canvas` with its current pen, which the caller has
// set to the first colour of the pair. `clientSize` is asked afresh for each
// bound it supplies: the height for every loop test and every line, the width
// before every column. Returns how many frames and lines were drawn.
SweepCount drawFrames(TCanvas &canvas, TColor testColor, const std::function<QSize()> &clientSize);

} // namespace IntensiveBox
