/*
 * Computes where parts of the launcher lie on a screen of a given size, and reads grabbed images
 * at those places. A place inside the block becomes a screen position by adding launcherOrigin().
 * waitForLauncher() yields a reference image for changedFrom() and okButtonOf(), which read both
 * of their images at the same coordinates, so the two must be grabs of one screen size.
 */
#include "harness/Launcher.h"

#include "ui/thumbnails/Thumbnails.h"

#include <QRect>

#include <cmath>

namespace Harness {

QPoint launcherOrigin(QSize screen)
{
    // On 1024 x 768 this gives (169, 167): 339 / 2 and 334 / 2.
    return QPoint((screen.width() - kLauncherSize.width()) / 2, (screen.height() - kLauncherSize.height()) / 2);
}

QPoint exitOrigin(QSize screen)
{
    // On 1024 x 768 the picture starts at (982, 726), and its centre is (999, 743).
    return QPoint(screen.width() - 8 - kPictureSide, screen.height() - 8 - kPictureSide);
}

QPoint exitCentre(QSize screen)
{
    return exitOrigin(screen) + QPoint(kPictureSide / 2, kPictureSide / 2);
}

std::span<const ThumbnailPlace> thumbnailPlaces()
{
    return TestSupport::kThumbnails;
}

QPoint thumbnailAt(const char *name)
{
    if (const auto place = TestSupport::thumbnailNamed(name))
        return place->at;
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

QRect changedFrom(const QImage &screen, const QImage &launcher)
{
    QRect changed;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (!sameColour(screen.pixel(x, y), launcher.pixel(x, y)))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

std::optional<QPoint> okButtonOf(const QImage &screen, const QImage &launcher, const QRect &box, const Session &s)
{
    // How far in from a box's edges its surface surely starts, in pixels at
    // 96 dpi: on GNOME the toolkit draws the box's frame itself, with rounded
    // corners, and Qt 6.8's frame has a bottom border of a few pixels, which
    // at a fractional scale shows a row or two of the window beneath.
    constexpr double kFrameInset = 6;
    // Rounded up so that a fractional scale never shortens the inset: 6 pixels at 96 dpi, 8 at 120
    // (from 7.5).
    const int inset = int(std::ceil(kFrameInset * s.options().dpi / kBaseDpi));
    const QRect inner = box.adjusted(inset, inset, -inset, -inset);
    const QRgb surface = screen.pixel(inner.bottomLeft());
    // A corner that still has the launcher's colour means the box is not drawn there yet, so the
    // caller has to try again with a later grab.
    for (const QPoint corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        if (!sameColour(screen.pixel(corner), surface) || sameColour(launcher.pixel(corner), surface))
            return std::nullopt;
    const QRect drawn = boundingBox(screen, inner, [&](QRgb c) { return !sameColour(c, surface); });
    // For a box 100 pixels high with its bottom at 99, the drawing must reach down to row 74 at
    // least.
    if (drawn.isNull() || drawn.bottom() < box.bottom() - box.height() / 4)
        return std::nullopt;
    return drawn.bottomRight() - QPoint(8, 6);
}

} // namespace Harness
