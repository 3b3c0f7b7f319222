#pragma once
// Geometry test: outer rectangle with circles or a square grid.
#include "toolkit/Canvas.h"
