#pragma once
// The line metrics a scalable face was designed with, read from its tables,
// and scaled to a pixel size as the layout's original platform scales them.
#include <optional>

class QRawFont;

// A scalable face's em and its Windows ascent and descent, in font units.
struct DesignMetrics {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
};

// The face's design metrics; none if it lacks the tables they come from.
std::optional<DesignMetrics> readDesignMetrics(const QRawFont &face);

// Font units scaled to `pixels` per em, rounded half up.
int scaledUnits(int units, int pixels, int unitsPerEm);

// A line at `pixelSize`: its ascent (top to baseline) and its height, the
// Windows ascent and descent each scaled on its own.
struct LineMetrics {
    int ascent = 0;
    int height = 0;
};
LineMetrics lineMetrics(const DesignMetrics &design, int pixelSize);
