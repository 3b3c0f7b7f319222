// The exit picture: a closed wooden door seen from the front, with an EXIT
// sign, a knob and a shadow below. Each pixel comes from the front-most layer
// that covers it: shadow, outline, the door's edge, sign, knob, planks.
#include "ui/thumbnails/ThumbnailFamilies.h"

#include <algorithm>
#include <optional>

using namespace ThumbnailPicture;

namespace {

constexpr QRgb kDoorOutline = qRgb(150, 96, 0);
constexpr QRgb kDoorShadow = qRgb(133, 120, 98);
constexpr QRgb kWoodTop = qRgb(240, 180, 76);
constexpr QRgb kWoodBottom = qRgb(208, 132, 34);
constexpr QRgb kSignRed = qRgb(236, 21, 29);
constexpr QRgb kPlateEdge = qRgb(212, 224, 232);
constexpr QRgb kPlateTop = qRgb(243, 244, 250);
constexpr QRgb kPlateBottom = qRgb(226, 233, 241);
constexpr QRgb kKnobBody = qRgb(150, 88, 24);
constexpr QRgb kKnobRim = qRgb(104, 60, 12);
constexpr QRgb kKnobHighlight = qRgb(250, 226, 170);

// The door's outline, all edges included: rows 3 and 30, column 29 on the
// right, and on the left column 4, which steps in to 5 from row 20 down
// where the hinge side is seen at an angle.
constexpr int kDoorTop = 3;
constexpr int kDoorBottom = 30;
constexpr int kDoorRight = 29;
constexpr int kDoorLeftUpper = 4;
constexpr int kDoorLeftLower = 5;
constexpr int kHingeStepRow = 20;
// The shadow under the door.
constexpr int kShadowRow = 31;
constexpr Span kShadowColumns{6, 27};
// The door's thickness, seen along its right side just inside the outline:
// two columns of wood shaded part of the way toward the outline's colour.
struct Shade {
    int num, den;
};
constexpr int kEdgeOuterColumn = 28;
constexpr Shade kEdgeOuterShade{3, 4};
constexpr int kEdgeInnerColumn = 27;
constexpr Shade kEdgeInnerShade{2, 5};
// Faint joints between the planks, and how much darker they are.
constexpr int kPlankJoints[] = {11, 17, 23};
constexpr int kJointShade = 14;

// The sign plate, edges included, and the word on it.
constexpr Span kPlateRows{5, 13};
constexpr Span kPlateColumns{5, 23};
// EXIT in a bold 6-row pixel font, set from column 6 on rows 7 to 12.
constexpr int kSignTop = 7;
constexpr int kSignLeft = 6;
constexpr int kSignRows = 6;
constexpr int kSignColumns = 17;
constexpr const char *kSignText[kSignRows] = {
    "### ## ## ## ####",
    "##  ## ## ##  ## ",
    "###  ###  ##  ## ",
    "##   ###  ##  ## ",
    "##  ## ## ##  ## ",
    "### ## ## ##  ## ",
};

// Round knob, 6 x 6 from (5, 17): 'k' body, 'd' shaded rim, 'h' highlight,
// '.' leaves the wood showing.
constexpr int kKnobTop = 17;
constexpr int kKnobLeft = 5;
constexpr int kKnobSize = 6;
constexpr const char *kKnob[kKnobSize] = {
    ".dkkd.", "dhhkkd", "khkkkd", "kkkkkd", "dkkkdd", ".dddd.",
};

// The colour shade.num / shade.den of the way from a to b, each channel truncated.
QRgb mix(QRgb a, QRgb b, Shade shade)
{
    auto lerp = [=](int ca, int cb) { return ca + (cb - ca) * shade.num / shade.den; };
    return qRgb(lerp(qRed(a), qRed(b)), lerp(qGreen(a), qGreen(b)), lerp(qBlue(a), qBlue(b)));
}

QRgb darken(QRgb c, int amount)
{
    return qRgb(std::max(0, qRed(c) - amount), std::max(0, qGreen(c) - amount), std::max(0, qBlue(c) - amount));
}

int doorLeft(int y)
{
    return y < kHingeStepRow ? kDoorLeftUpper : kDoorLeftLower;
}

bool onDoor(int x, int y)
{
    return y >= kDoorTop && y <= kDoorBottom && x >= doorLeft(y) && x <= kDoorRight;
}

bool onDoorOutline(int x, int y)
{
    return y == kDoorTop || y == kDoorBottom || x == doorLeft(y) || x == kDoorRight;
}

// Wood shading from the light first row inside the outline to the dark last one.
QRgb woodAt(int y)
{
    return mix(kWoodTop, kWoodBottom, {y - (kDoorTop + 1), (kDoorBottom - 1) - (kDoorTop + 1)});
}

std::optional<QRgb> doorEdgePixel(int x, QRgb wood)
{
    if (x == kEdgeOuterColumn)
        return mix(wood, kDoorOutline, kEdgeOuterShade);
    if (x == kEdgeInnerColumn)
        return mix(wood, kDoorOutline, kEdgeInnerShade);
    return std::nullopt;
}

bool signLetterPixel(int x, int y)
{
    const int row = y - kSignTop;
    const int column = x - kSignLeft;
    if (row < 0 || row >= kSignRows || column < 0 || column >= kSignColumns)
        return false;
    return kSignText[row][column] == '#';
}

// Red letters on a pale plate with a one-pixel edge, shaded from its first
// inner row to its last.
std::optional<QRgb> signPixel(int x, int y)
{
    if (!kPlateRows.contains(y) || !kPlateColumns.contains(x))
        return std::nullopt;
    if (signLetterPixel(x, y))
        return kSignRed;
    if (y == kPlateRows.from || y == kPlateRows.to || x == kPlateColumns.from || x == kPlateColumns.to)
        return kPlateEdge;
    return mix(kPlateTop, kPlateBottom, {y - (kPlateRows.from + 1), (kPlateRows.to - 1) - (kPlateRows.from + 1)});
}

std::optional<QRgb> knobPixel(int x, int y)
{
    const int row = y - kKnobTop;
    const int column = x - kKnobLeft;
    if (row < 0 || row >= kKnobSize || column < 0 || column >= kKnobSize)
        return std::nullopt;
    switch (kKnob[row][column]) {
    case 'k':
        return kKnobBody;
    case 'd':
        return kKnobRim;
    case 'h':
        return kKnobHighlight;
    default:
        return std::nullopt;
    }
}

QRgb plankPixel(int x, QRgb wood)
{
    return std::ranges::find(kPlankJoints, x) != std::end(kPlankJoints) ? darken(wood, kJointShade) : wood;
}

QRgb doorPixel(int x, int y)
{
    if (y == kShadowRow)
        return kShadowColumns.contains(x) ? kDoorShadow : kWhite;
    if (!onDoor(x, y))
        return kWhite;
    if (onDoorOutline(x, y))
        return kDoorOutline;
    const QRgb wood = woodAt(y);
    if (const auto edge = doorEdgePixel(x, wood))
        return *edge;
    if (const auto sign = signPixel(x, y))
        return *sign;
    if (const auto knob = knobPixel(x, y))
        return *knob;
    return plankPixel(x, wood);
}

} // namespace

Entries ThumbnailFamilies::exitDoor()
{
    return {{QStringLiteral("imgExit"), [] { return render(doorPixel); }}};
}
