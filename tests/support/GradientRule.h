#pragma once
// The gradient tests' independent expectation of a ramp's colours.
#include "toolkit/Color.h"

#include <QRgb>

namespace TestSupport {

// Colour of level v of the ramp from `low` (level 0) to `high` (level 255):
// every channel in which the two differ carries v, the others keep their
// common value.
inline QRgb gradientLevelRgb(QRgb low, QRgb high, int v)
{
    auto channel = [v](int a, int b) { return a == b ? a : v; };
    return qRgb(channel(qRed(low), qRed(high)), channel(qGreen(low), qGreen(high)), channel(qBlue(low), qBlue(high)));
}

// The same for two TColor values.
inline QRgb gradientLevelColour(TColor low, TColor high, int v)
{
    return gradientLevelRgb(colorToRgb(low), colorToRgb(high), v);
}

} // namespace TestSupport
