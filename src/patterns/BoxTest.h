#pragma once
// Intensive box test: nested frames of one-pixel vertical lines.
#include "toolkit/Canvas.h"
