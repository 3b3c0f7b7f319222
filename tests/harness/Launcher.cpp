#include "harness/Launcher.h"

#include "ui/thumbnails/Thumbnails.h"

#include <QRect>

#include <cstring>

namespace Harness {

namespace {

constexpr ThumbnailPlace kThumbnails[] = {
    {"imgGradient1", {0, 24}},     {"imgGradient2", {40, 24}},    {"imgGradient3", {80, 24}},
    {"imgGradient4", {120, 24}},   {"imgGradientBR1", {176, 24}}, {"imgGradientBR2", {216, 24}},
    {"imgGradientBR3", {256, 24}}, {"imgGradientBR4", {296, 24}}, {"imgGradientBG1", {352, 24}},
    {"imgGradientBG2", {392, 24}}, {"imgGradientBG3", {432, 24}}, {"imgGradientBG4", {472, 24}},
    {"imgGradientBB1", {528, 24}}, {"imgGradientBB2", {568, 24}}, {"imgGradientBB3", {608, 24}},
    {"imgGradientBB4", {648, 24}}, {"imgGradientRW1", {176, 64}}, {"imgGradientRW2", {216, 64}},
    {"imgGradientRW3", {256, 64}}, {"imgGradientRW4", {296, 64}}, {"imgGradientGW1", {352, 64}},
    {"imgGradientGW2", {392, 64}}, {"imgGradientGW3", {432, 64}}, {"imgGradientGW4", {472, 64}},
    {"imgGradientBW1", {528, 64}}, {"imgGradientBW2", {568, 64}}, {"imgGradientBW3", {608, 64}},
    {"imgGradientBW4", {648, 64}}, {"imgFullBlack", {0, 139}},    {"imgFullGray", {40, 139}},
    {"imgFullWhite", {80, 139}},   {"imgFullRed", {176, 139}},    {"imgFullGreen", {352, 139}},
    {"imgFullBlue", {528, 139}},   {"imgBoxBlack", {0, 237}},     {"imgBoxRed", {176, 237}},
    {"imgBoxGreen", {358, 237}},   {"imgBoxBlue", {528, 237}},    {"imgTextBlack", {0, 318}},
    {"imgGeometry1", {0, 400}},    {"imgGeometry2", {40, 400}},   {"imgGeometryR1", {176, 400}},
    {"imgGeometryR2", {216, 400}}, {"imgGeometryG1", {352, 400}}, {"imgGeometryG2", {392, 400}},
    {"imgGeometryB1", {528, 400}}, {"imgGeometryB2", {568, 400}},
};

} // namespace

QPoint launcherOrigin(QSize screen)
{
    return QPoint((screen.width() - kLauncherSize.width()) / 2, (screen.height() - kLauncherSize.height()) / 2);
}

QPoint exitOrigin(QSize screen)
{
    return QPoint(screen.width() - 8 - kPictureSide, screen.height() - 8 - kPictureSide);
}

QPoint exitCentre(QSize screen)
{
    return exitOrigin(screen) + QPoint(kPictureSide / 2, kPictureSide / 2);
}

std::span<const ThumbnailPlace> thumbnailPlaces()
{
    return kThumbnails;
}

QPoint thumbnailAt(const char *name)
{
    for (const ThumbnailPlace &place : kThumbnails)
        if (std::strcmp(place.name, name) == 0)
            return place.at;
    qFatal("no thumbnail named %s", name);
}

QPoint thumbnailCentre(QSize screen, QPoint thumbnail)
{
    return launcherOrigin(screen) + thumbnail + QPoint(kPictureSide / 2, kPictureSide / 2);
}

bool launcherShows(const QImage &image, QSize screen)
{
    const QPoint black = launcherOrigin(screen) + kFullBlackAt;
    return sameColour(image.pixel(2, 2), qRgb(255, 255, 255)) &&
           sameColour(image.pixel(black + QPoint(0, 0)), qRgb(255, 255, 255)) &&
           sameColour(image.pixel(black + QPoint(1, 1)), kThumbnailBorder) &&
           sameColour(image.pixel(black + QPoint(16, 16)), qRgb(0, 0, 0)) &&
           sameColour(image.pixel(black + QPoint(33, 33)), kThumbnailBorder);
}

QImage waitForLauncher(Session &s)
{
    const QRect black(launcherOrigin(s.options().screen) + kFullBlackAt, QSize(kPictureSide, kPictureSide));
    const QImage picture = Thumbnails::picture(QStringLiteral("imgFullBlack")).convertToFormat(QImage::Format_RGB32);
    if (!s.client.waitUntil([&](const QImage &i) { return imageMismatch(i.copy(black), picture).isEmpty(); }))
        return {};
    return s.client.lastGrab();
}

} // namespace Harness
