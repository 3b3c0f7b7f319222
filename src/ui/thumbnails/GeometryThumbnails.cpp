// The geometry test in miniature: two concentric circles (figure 1) or two
// concentric squares (figure 2) in the line colour on white.
#include "ui/thumbnails/ThumbnailFamilies.h"

#include <algorithm>

using namespace ThumbnailPicture;

namespace {

// The digit that ends the control's name.
enum class GeometryFigure { Circles = 1, Squares = 2 };

// The top-left quarter of the two circles, by row; other quarters mirror it.
struct CircleRow {
    int row;
    Span outer;
    Span inner; // kNoSpan where the inner circle does not reach the row
};

constexpr CircleRow kCircleQuarter[] = {
    {2, {14, 16}, kNoSpan},  {3, {11, 13}, kNoSpan}, {4, {9, 10}, kNoSpan}, {5, {8, 8}, {14, 16}},
    {6, {7, 7}, {12, 13}},   {7, {6, 6}, {10, 11}},  {8, {5, 5}, {9, 9}},   {9, {4, 4}, {8, 8}},
    {10, {4, 4}, {7, 7}},    {11, {3, 3}, {7, 7}},   {12, {3, 3}, {6, 6}},  {13, {3, 3}, {6, 6}},
    {14, {2, 2}, {5, 5}},    {15, {2, 2}, {5, 5}},   {16, {2, 2}, {5, 5}},
};

bool circlePixel(int x, int y)
{
    x = std::min(x, kMirror - x);
    y = std::min(y, kMirror - y);
    for (const CircleRow &r : kCircleQuarter) {
        if (r.row != y)
            continue;
        return r.outer.contains(x) || r.inner.contains(x);
    }
    return false;
}

// The squares' outlines lie on these columns and rows.
constexpr Span kOuterSquare{5, 28};
constexpr Span kInnerSquare{8, 25};

bool onSquareOutline(int x, int y, Span square)
{
    const bool onSide = x == square.from || x == square.to;
    const bool onTopOrBottom = y == square.from || y == square.to;
    return (onSide && square.contains(y)) || (onTopOrBottom && square.contains(x));
}

QImage geometryPicture(GeometryFigure figure, QRgb line)
{
    if (figure == GeometryFigure::Circles)
        return render([=](int x, int y) { return circlePixel(x, y) ? line : kWhite; });
    return render([=](int x, int y) {
        return onSquareOutline(x, y, kOuterSquare) || onSquareOutline(x, y, kInnerSquare) ? line : kWhite;
    });
}

struct GeometryColour {
    const char *infix; // between "imgGeometry" and the figure digit
    QRgb line;
};

constexpr GeometryColour kGeometryColours[] = {{"", kBlack}, {"R", kRed}, {"G", kDarkGreen}, {"B", kBlue}};

} // namespace

Entries ThumbnailFamilies::geometry()
{
    Entries entries;
    for (const GeometryFigure figure : {GeometryFigure::Circles, GeometryFigure::Squares})
        for (const GeometryColour &colour : kGeometryColours)
            entries.push_back({QStringLiteral("imgGeometry") + QLatin1String(colour.infix) +
                                   QString::number(int(figure)),
                               [figure, &colour] { return geometryPicture(figure, colour.line); }});
    return entries;
}
