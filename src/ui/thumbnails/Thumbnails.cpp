#include "ui/thumbnails/Thumbnails.h"

#include <algorithm>
#include <array>

// Every picture is computed pixel by pixel: a shared two-ring border and a
// content function over the inner 30 x 30 pixels (columns and rows 2 to 31).
// The content functions are plain arithmetic over small tables, so each
// picture is a pure function of its control's name.

namespace {

constexpr int kSize = 34;
constexpr int kFirst = 2; // first content column / row
constexpr int kLast = 31; // last content column / row

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBorderGrey = qRgb(157, 157, 161);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGray = qRgb(128, 128, 128);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kDarkGreen = qRgb(0, 128, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Raised outer ring (white top/left, grey right/bottom) around a sunken inner
// ring (grey top/left, white right/bottom). The order of the tests decides the
// corner pixels, e.g. (33, 0) is grey and (32, 1) white.
bool borderPixel(int x, int y, QRgb &colour)
{
    if (x == 33 || y == 33)
        colour = kBorderGrey;
    else if (x == 0 || y == 0)
        colour = kWhite;
    else if (x == 32 || y == 32)
        colour = kWhite;
    else if (x == 1 || y == 1)
        colour = kBorderGrey;
    else
        return false;
    return true;
}

template <typename Content>
QImage render(Content content)
{
    QImage image(kSize, kSize, QImage::Format_RGB32);
    for (int y = 0; y < kSize; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kSize; ++x) {
            QRgb colour;
            line[x] = borderPixel(x, y, colour) ? colour : content(x, y);
        }
    }
    return image;
}

// ---- named colours ---------------------------------------------------------

struct NamedColour {
    const char *name;
    QRgb rgb;
};

constexpr NamedColour kSolidColours[] = {
    {"Black", kBlack}, {"Gray", kGray}, {"White", kWhite}, {"Red", kRed}, {"Green", kGreen}, {"Blue", kBlue},
};

bool colourByName(const QString &name, QRgb &rgb)
{
    for (const NamedColour &c : kSolidColours) {
        if (name == QLatin1String(c.name)) {
            rgb = c.rgb;
            return true;
        }
    }
    return false;
}

// ---- gradient ramps --------------------------------------------------------

struct Band {
    int level;
    int width;
};

// Sixteen bands over 30 pixels; the two one-pixel bands sit symmetrically so
// the widths read the same from either end.
constexpr Band kBands[16] = {
    {0, 2},   {16, 2},  {32, 2},  {48, 2},  {64, 1},  {80, 2},  {96, 2},  {112, 2},
    {128, 2}, {143, 2}, {159, 2}, {175, 1}, {191, 2}, {207, 2}, {223, 2}, {239, 2},
};

// Ramp level at offset 0..29 from the dark end.
int rampLevel(int offset)
{
    for (const Band &band : kBands) {
        if (offset < band.width)
            return band.level;
        offset -= band.width;
    }
    return kBands[15].level;
}

// Each scheme says per channel (red, green, blue) whether it carries the ramp
// level ('v'), stays off ('0') or stays full ('F').
struct Scheme {
    const char *infix;
    const char *channels;
};

constexpr Scheme kSchemes[] = {
    {"", "vvv"}, {"BR", "v00"}, {"BG", "0v0"}, {"BB", "00v"}, {"RW", "Fvv"}, {"GW", "vFv"}, {"BW", "vvF"},
};

QRgb schemeColour(const char *channels, int level)
{
    auto channel = [level](char c) { return c == 'v' ? level : c == 'F' ? 255 : 0; };
    return qRgb(channel(channels[0]), channel(channels[1]), channel(channels[2]));
}

// Direction digit: 1 across rising, 2 down rising, 3 across falling, 4 down falling.
QImage gradientPicture(const char *channels, int direction)
{
    const bool across = direction == 1 || direction == 3;
    const bool falling = direction == 3 || direction == 4;
    return render([=](int x, int y) {
        int offset = (across ? x : y) - kFirst;
        if (falling)
            offset = (kLast - kFirst) - offset;
        return schemeColour(channels, rampLevel(offset));
    });
}

// ---- boxes, text, geometry -------------------------------------------------

QImage solidPicture(QRgb colour)
{
    return render([=](int, int) { return colour; });
}

// Concentric one-pixel rings, counted inwards from the content edge; even
// rings in the line colour, odd rings in the gap colour.
QImage boxPicture(QRgb line, QRgb gap)
{
    return render([=](int x, int y) {
        const int ring = std::min({x - kFirst, y - kFirst, kLast - x, kLast - y});
        return ring % 2 == 0 ? line : gap;
    });
}

struct Span {
    int from;
    int to;
};

// A serif capital T: for a range of rows, up to three black column spans.
struct TRows {
    int firstRow;
    int lastRow;
    std::array<Span, 3> spans; // unused spans are {0, -1}
};

constexpr TRows kLetterT[] = {
    {3, 4, {{{3, 23}, {0, -1}, {0, -1}}}},
    {5, 6, {{{3, 6}, {11, 14}, {20, 23}}}},
    {7, 9, {{{3, 4}, {11, 14}, {22, 23}}}},
    {10, 21, {{{11, 14}, {0, -1}, {0, -1}}}},
    {22, 23, {{{8, 14}, {0, -1}, {0, -1}}}},
};

bool letterTPixel(int x, int y)
{
    for (const TRows &rows : kLetterT) {
        if (y < rows.firstRow || y > rows.lastRow)
            continue;
        for (const Span &span : rows.spans)
            if (x >= span.from && x <= span.to)
                return true;
    }
    return false;
}

// A square of 7 x 7 cells of 2 x 2 pixels at (17, 17); edge cells at
// positions 0, 1, 3, 5 and 6 along their side are black.
bool dashedSquarePixel(int x, int y)
{
    constexpr int kOrigin = 17;
    if (x < kOrigin || y < kOrigin || x > kOrigin + 13 || y > kOrigin + 13)
        return false;
    const int column = (x - kOrigin) / 2;
    const int row = (y - kOrigin) / 2;
    auto dashed = [](int position) { return position != 2 && position != 4; };
    if (row == 0 || row == 6)
        return dashed(column);
    if (column == 0 || column == 6)
        return dashed(row);
    return false;
}

QImage textPicture()
{
    return render([](int x, int y) { return letterTPixel(x, y) || dashedSquarePixel(x, y) ? kBlack : kWhite; });
}

// The top-left quarter of the two circles, by row; other quarters mirror it.
struct CircleRow {
    int row;
    Span outer;
    Span inner; // {0, -1} where the inner circle does not reach the row
};

constexpr CircleRow kCircleQuarter[] = {
    {2, {14, 16}, {0, -1}},  {3, {11, 13}, {0, -1}}, {4, {9, 10}, {0, -1}}, {5, {8, 8}, {14, 16}},
    {6, {7, 7}, {12, 13}},   {7, {6, 6}, {10, 11}},  {8, {5, 5}, {9, 9}},   {9, {4, 4}, {8, 8}},
    {10, {4, 4}, {7, 7}},    {11, {3, 3}, {7, 7}},   {12, {3, 3}, {6, 6}},  {13, {3, 3}, {6, 6}},
    {14, {2, 2}, {5, 5}},    {15, {2, 2}, {5, 5}},   {16, {2, 2}, {5, 5}},
};

bool circlePixel(int x, int y)
{
    constexpr int kMirror = kSize - 1;
    x = std::min(x, kMirror - x);
    y = std::min(y, kMirror - y);
    for (const CircleRow &r : kCircleQuarter) {
        if (r.row != y)
            continue;
        return (x >= r.outer.from && x <= r.outer.to) || (x >= r.inner.from && x <= r.inner.to);
    }
    return false;
}

bool squareOutline(int x, int y, int low, int high)
{
    const bool withinX = x >= low && x <= high;
    const bool withinY = y >= low && y <= high;
    return ((x == low || x == high) && withinY) || ((y == low || y == high) && withinX);
}

QImage geometryPicture(int pattern, QRgb line)
{
    if (pattern == 1)
        return render([=](int x, int y) { return circlePixel(x, y) ? line : kWhite; });
    return render(
        [=](int x, int y) { return squareOutline(x, y, 5, 28) || squareOutline(x, y, 8, 25) ? line : kWhite; });
}

// ---- the exit door ---------------------------------------------------------

constexpr QRgb kDoorOutline = qRgb(150, 96, 0);
constexpr QRgb kDoorShadow = qRgb(133, 120, 98);
constexpr QRgb kSignRed = qRgb(236, 21, 29);
constexpr QRgb kPlateEdge = qRgb(212, 224, 232);

QRgb mix(QRgb a, QRgb b, int num, int den)
{
    auto lerp = [=](int ca, int cb) { return ca + (cb - ca) * num / den; };
    return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

QRgb darken(QRgb c, int amount)
{
    return qRgb(std::max(0, qRed(c) - amount), std::max(0, qGreen(c) - amount), std::max(0, qBlue(c) - amount));
}

// EXIT in a bold 6-row pixel font, set from column 6 on rows 7 to 12.
constexpr int kSignTop = 7;
constexpr int kSignLeft = 6;
constexpr const char *kSignText[6] = {
    "### ## ## ## ####",
    "##  ## ## ##  ## ",
    "###  ###  ##  ## ",
    "##   ###  ##  ## ",
    "##  ## ## ##  ## ",
    "### ## ## ##  ## ",
};

bool signLetterPixel(int x, int y)
{
    const int row = y - kSignTop;
    const int column = x - kSignLeft;
    if (row < 0 || row >= 6 || column < 0 || column >= 17)
        return false;
    return kSignText[row][column] == '#';
}

// Round knob, 6 x 6 from (5, 17): 'k' body, 'd' shaded rim, 'h' highlight,
// '.' leaves the wood showing.
constexpr int kKnobTop = 17;
constexpr int kKnobLeft = 5;
constexpr const char *kKnob[6] = {
    ".dkkd.", "dhhkkd", "khkkkd", "kkkkkd", "dkkkdd", ".dddd.",
};

QRgb doorPixel(int x, int y)
{
    if (y == 31)
        return x >= 6 && x <= 27 ? kDoorShadow : kWhite;
    const int left = y < 20 ? 4 : 5; // the hinge side steps in at the lower part
    if (y < 3 || y > 30 || x < left || x > 29)
        return kWhite;
    if (y == 3 || y == 30 || x == left || x == 29)
        return kDoorOutline;

    // Wood shading from the light top row 4 to the dark bottom row 29.
    const QRgb wood = mix(qRgb(240, 180, 76), qRgb(208, 132, 34), y - 4, 25);
    if (x >= 27) // the door's thickness seen along its right side
        return x == 28 ? mix(wood, kDoorOutline, 3, 4) : mix(wood, kDoorOutline, 2, 5);

    if (y >= 5 && y <= 13 && x >= 5 && x <= 23) {
        if (signLetterPixel(x, y))
            return kSignRed;
        if (y == 5 || y == 13 || x == 5 || x == 23)
            return kPlateEdge;
        return mix(qRgb(243, 244, 250), qRgb(226, 233, 241), y - 6, 6);
    }

    const int knobRow = y - kKnobTop;
    const int knobColumn = x - kKnobLeft;
    if (knobRow >= 0 && knobRow < 6 && knobColumn >= 0 && knobColumn < 6) {
        switch (kKnob[knobRow][knobColumn]) {
        case 'k':
            return qRgb(150, 88, 24);
        case 'd':
            return qRgb(104, 60, 12);
        case 'h':
            return qRgb(250, 226, 170);
        default:
            break;
        }
    }

    if (x == 11 || x == 17 || x == 23) // faint joints between the planks
        return darken(wood, 14);
    return wood;
}

QImage doorPicture()
{
    return render(doorPixel);
}

// ---- names -----------------------------------------------------------------

struct BoxColours {
    const char *name;
    QRgb line;
    QRgb gap;
};

// The green box is drawn on black, the others on white.
constexpr BoxColours kBoxColours[] = {
    {"Black", kBlack, kWhite}, {"Red", kRed, kWhite}, {"Green", kGreen, kBlack}, {"Blue", kBlue, kWhite}};

struct GeometryColour {
    const char *infix;
    QRgb line;
};

constexpr GeometryColour kGeometryColours[] = {{"", kBlack}, {"R", kRed}, {"G", kDarkGreen}, {"B", kBlue}};

QString gradientName(const Scheme &scheme, int direction)
{
    return QStringLiteral("imgGradient") + QLatin1String(scheme.infix) + QString::number(direction);
}

QString geometryName(const GeometryColour &g, int pattern)
{
    return QStringLiteral("imgGeometry") + QLatin1String(g.infix) + QString::number(pattern);
}

} // namespace

QImage Thumbnails::picture(const QString &controlName)
{
    if (controlName == QLatin1String("imgExit"))
        return doorPicture();
    if (controlName == QLatin1String("imgTextBlack"))
        return textPicture();

    for (const Scheme &scheme : kSchemes)
        for (int direction = 1; direction <= 4; ++direction)
            if (controlName == gradientName(scheme, direction))
                return gradientPicture(scheme.channels, direction);

    QRgb colour;
    if (controlName.startsWith(QLatin1String("imgFull")) && colourByName(controlName.mid(7), colour))
        return solidPicture(colour);

    for (const BoxColours &box : kBoxColours)
        if (controlName == QStringLiteral("imgBox") + QLatin1String(box.name))
            return boxPicture(box.line, box.gap);

    for (int pattern = 1; pattern <= 2; ++pattern)
        for (const GeometryColour &g : kGeometryColours)
            if (controlName == geometryName(g, pattern))
                return geometryPicture(pattern, g.line);

    return QImage();
}

// In launcher order: exit, gradients, full screen, boxes, text, geometry.
QStringList Thumbnails::names()
{
    QStringList list{QStringLiteral("imgExit")};
    for (const Scheme &scheme : kSchemes)
        for (int direction = 1; direction <= 4; ++direction)
            list << gradientName(scheme, direction);
    for (const NamedColour &c : kSolidColours)
        list << QStringLiteral("imgFull") + QLatin1String(c.name);
    for (const BoxColours &box : kBoxColours)
        list << QStringLiteral("imgBox") + QLatin1String(box.name);
    list << QStringLiteral("imgTextBlack");
    for (int pattern = 1; pattern <= 2; ++pattern)
        for (const GeometryColour &g : kGeometryColours)
            list << geometryName(g, pattern);
    return list;
}
