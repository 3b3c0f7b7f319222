// Gradient ramps in miniature: sixteen bands of constant colour across or
// down the content area, in the seven colour schemes of the gradient test.
#include "patterns/Gradient.h"
#include "ui/thumbnails/ThumbnailFamilies.h"

#include <array>

using namespace ThumbnailPicture;

namespace {

struct Band {
    int level;
    int width;
};

// Sixteen bands over 30 pixels; the two one-pixel bands sit symmetrically so
// the widths read the same from either end.
constexpr std::array<Band, 16> kBands = {{
    {0, 2}, {16, 2}, {32, 2}, {48, 2}, {64, 1}, {80, 2}, {96, 2}, {112, 2},
    {128, 2}, {143, 2}, {159, 2}, {175, 1}, {191, 2}, {207, 2}, {223, 2}, {239, 2},
}};

// Ramp level at each offset 0..29 from the dark end, band by band; the
// lightest band reaches the far edge.
constexpr std::array<int, kLast - kFirst + 1> kRampLevels = [] {
    std::array<int, kLast - kFirst + 1> levels{};
    std::size_t offset = 0;
    for (const Band &band : kBands)
        for (int i = 0; i < band.width; ++i)
            levels.at(offset++) = band.level;
    return levels;
}();

// What a scheme does with each of the red, green and blue channels.
enum class Channel { Ramp, Off, Full };

struct Scheme {
    const char *infix; // between "imgGradient" and the direction digit
    std::array<Channel, 3> channels;
};

constexpr Channel R = Channel::Ramp, O = Channel::Off, F = Channel::Full;
constexpr Scheme kSchemes[] = {
    {"", {R, R, R}},   {"BR", {R, O, O}}, {"BG", {O, R, O}}, {"BB", {O, O, R}},
    {"RW", {F, R, R}}, {"GW", {R, F, R}}, {"BW", {R, R, F}},
};

QRgb schemeColour(const Scheme &scheme, int level)
{
    auto channel = [level](Channel c) { return c == Channel::Ramp ? level : c == Channel::Full ? 255 : 0; };
    return qRgb(channel(scheme.channels[0]), channel(scheme.channels[1]), channel(scheme.channels[2]));
}

constexpr GradientDirection kDirections[] = {GradientDirection::AcrossRising, GradientDirection::DownRising,
                                             GradientDirection::AcrossFalling, GradientDirection::DownFalling};

// The digit that ends the control's name: the launcher numbers the four
// directions 1 to 4, one below the codes its handlers pass.
int nameDigit(GradientDirection direction)
{
    return int(direction) - int(GradientDirection::AcrossRising) + 1;
}

QImage gradientPicture(const Scheme &scheme, GradientDirection direction)
{
    const bool across = isAcross(direction);
    const bool falling = isFalling(direction);
    // The colour of each column (or row) along the ramp, worked out once.
    std::array<QRgb, kRampLevels.size()> ramp{};
    for (std::size_t offset = 0; offset < ramp.size(); ++offset)
        ramp[offset] = schemeColour(scheme, kRampLevels[falling ? ramp.size() - 1 - offset : offset]);
    return render([&ramp, across](int x, int y) { return ramp[std::size_t((across ? x : y) - kFirst)]; });
}

} // namespace

Entries ThumbnailFamilies::gradient()
{
    Entries entries;
    for (const Scheme &scheme : kSchemes)
        for (const GradientDirection direction : kDirections)
            entries.push_back({QStringLiteral("imgGradient") + QLatin1String(scheme.infix) +
                                   QString::number(nameDigit(direction)),
                               [&scheme, direction] { return gradientPicture(scheme, direction); }});
    return entries;
}
