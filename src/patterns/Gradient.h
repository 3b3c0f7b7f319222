#pragma once
// Gradient ramps: bands of one-pixel lines, one band per colour level.
#include "toolkit/Canvas.h"
