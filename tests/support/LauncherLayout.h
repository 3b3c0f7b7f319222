#pragma once
// The launcher's layout as the tests state it, written down as figures
// rather than taken from the program's layout code, so that the widget
// tests and the screen tests check the program against one table.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <cstring>
#include <optional>

namespace TestSupport {

// The family of test a thumbnail starts.
enum class Family { Gradient, FullScreen, IntensiveBox, Text, Geometry };

// A thumbnail of the launcher block (pnlControl): its control's name, the
// family its click starts, its top-left corner inside the block and its size.
struct ThumbnailPlace {
    const char *name;
    Family family;
    QPoint at;
    QSize size;
};

// The pictures every thumbnail and the exit picture show, unscaled.
inline constexpr QSize kPictureSize(34, 34);
// imgBoxGreen, one column wider than its picture.
inline constexpr QSize kWideBoxSize(35, 34);

// All 47 thumbnails, row by row and left to right.
inline constexpr std::array<ThumbnailPlace, 47> kThumbnails = {{
    {"imgGradient1", Family::Gradient, {0, 24}, kPictureSize},
    {"imgGradient2", Family::Gradient, {40, 24}, kPictureSize},
    {"imgGradient3", Family::Gradient, {80, 24}, kPictureSize},
    {"imgGradient4", Family::Gradient, {120, 24}, kPictureSize},
    {"imgGradientBR1", Family::Gradient, {176, 24}, kPictureSize},
    {"imgGradientBR2", Family::Gradient, {216, 24}, kPictureSize},
    {"imgGradientBR3", Family::Gradient, {256, 24}, kPictureSize},
    {"imgGradientBR4", Family::Gradient, {296, 24}, kPictureSize},
    {"imgGradientBG1", Family::Gradient, {352, 24}, kPictureSize},
    {"imgGradientBG2", Family::Gradient, {392, 24}, kPictureSize},
    {"imgGradientBG3", Family::Gradient, {432, 24}, kPictureSize},
    {"imgGradientBG4", Family::Gradient, {472, 24}, kPictureSize},
    {"imgGradientBB1", Family::Gradient, {528, 24}, kPictureSize},
    {"imgGradientBB2", Family::Gradient, {568, 24}, kPictureSize},
    {"imgGradientBB3", Family::Gradient, {608, 24}, kPictureSize},
    {"imgGradientBB4", Family::Gradient, {648, 24}, kPictureSize},
    {"imgGradientRW1", Family::Gradient, {176, 64}, kPictureSize},
    {"imgGradientRW2", Family::Gradient, {216, 64}, kPictureSize},
    {"imgGradientRW3", Family::Gradient, {256, 64}, kPictureSize},
    {"imgGradientRW4", Family::Gradient, {296, 64}, kPictureSize},
    {"imgGradientGW1", Family::Gradient, {352, 64}, kPictureSize},
    {"imgGradientGW2", Family::Gradient, {392, 64}, kPictureSize},
    {"imgGradientGW3", Family::Gradient, {432, 64}, kPictureSize},
    {"imgGradientGW4", Family::Gradient, {472, 64}, kPictureSize},
    {"imgGradientBW1", Family::Gradient, {528, 64}, kPictureSize},
    {"imgGradientBW2", Family::Gradient, {568, 64}, kPictureSize},
    {"imgGradientBW3", Family::Gradient, {608, 64}, kPictureSize},
    {"imgGradientBW4", Family::Gradient, {648, 64}, kPictureSize},
    {"imgFullBlack", Family::FullScreen, {0, 139}, kPictureSize},
    {"imgFullGray", Family::FullScreen, {40, 139}, kPictureSize},
    {"imgFullWhite", Family::FullScreen, {80, 139}, kPictureSize},
    {"imgFullRed", Family::FullScreen, {176, 139}, kPictureSize},
    {"imgFullGreen", Family::FullScreen, {352, 139}, kPictureSize},
    {"imgFullBlue", Family::FullScreen, {528, 139}, kPictureSize},
    {"imgBoxBlack", Family::IntensiveBox, {0, 237}, kPictureSize},
    {"imgBoxRed", Family::IntensiveBox, {176, 237}, kPictureSize},
    {"imgBoxGreen", Family::IntensiveBox, {358, 237}, kWideBoxSize},
    {"imgBoxBlue", Family::IntensiveBox, {528, 237}, kPictureSize},
    {"imgTextBlack", Family::Text, {0, 318}, kPictureSize},
    {"imgGeometry1", Family::Geometry, {0, 400}, kPictureSize},
    {"imgGeometry2", Family::Geometry, {40, 400}, kPictureSize},
    {"imgGeometryR1", Family::Geometry, {176, 400}, kPictureSize},
    {"imgGeometryR2", Family::Geometry, {216, 400}, kPictureSize},
    {"imgGeometryG1", Family::Geometry, {352, 400}, kPictureSize},
    {"imgGeometryG2", Family::Geometry, {392, 400}, kPictureSize},
    {"imgGeometryB1", Family::Geometry, {528, 400}, kPictureSize},
    {"imgGeometryB2", Family::Geometry, {568, 400}, kPictureSize},
}};

// The entry of thumbnail `name`, if there is one.
inline std::optional<ThumbnailPlace> thumbnailNamed(const char *name)
{
    for (const ThumbnailPlace &place : kThumbnails)
        if (std::strcmp(place.name, name) == 0)
            return place;
    return std::nullopt;
}

// lblInformation, the blue asterisk, inside the launcher block.
inline constexpr QRect kAsterisk(670, 212, 15, 18);

} // namespace TestSupport
