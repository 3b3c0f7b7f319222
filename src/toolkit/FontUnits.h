#pragma once
// Font sizes in points and character heights in pixels, converted at a
// number of dots per inch and rounded half up, as the platform does.
#include "toolkit/DesignMetrics.h"

#include <algorithm>

namespace FontUnits {
inline int pointsToHeight(int points, int dotsPerInch)
{
    return scaledUnits(points, dotsPerInch, 72);
}
inline int heightToPoints(int height, int dotsPerInch)
{
    return scaledUnits(height, 72, std::max(1, dotsPerInch));
}
} // namespace FontUnits
