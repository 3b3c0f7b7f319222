#pragma once
// The launcher as end-to-end tests meet it on the screen: where its block,
// its thumbnails and the exit picture lie for a screen size, and how to tell
// that it shows.
//
// The thumbnails' places come from the tests' own table of the launcher
// (support/LauncherLayout.h), not from the program's layout code, so a test
// may also check the screen against them.
#include "harness/Session.h"
#include "support/LauncherLayout.h"

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <QSize>

#include <optional>

#include <span>

namespace Harness {

// The launcher block (pnlControl).
constexpr QSize kLauncherSize(685, 434);
// Thumbnails and the exit picture show 34 x 34 pictures.
constexpr int kPictureSide = TestSupport::kPictureSize.width();
// The grey of the raised border round each thumbnail picture.
constexpr QRgb kThumbnailBorder = qRgb(157, 157, 161);

// Where the launcher block lies on a screen of `screen`: centred, division
// truncating toward zero (so negative on a screen smaller than the block).
QPoint launcherOrigin(QSize screen);
// Where imgExit lies: 8 pixels from the screen's bottom-right corner.
QPoint exitOrigin(QSize screen);
// The middle of the exit picture, where a click closes the program.
QPoint exitCentre(QSize screen);

// The 47 thumbnails, row by row, with their top-left corners inside the
// launcher block.
using TestSupport::ThumbnailPlace;
std::span<const ThumbnailPlace> thumbnailPlaces();
// The top-left corner of thumbnail `name` inside the launcher block; a name
// that is no thumbnail stops the program.
QPoint thumbnailAt(const char *name);
// The middle of the thumbnail at `thumbnail` (inside the launcher block) on a
// screen of `screen`: where the tests click to start its pattern.
QPoint thumbnailCentre(QSize screen, QPoint thumbnail);

// A point on lblInformation, the blue asterisk, inside the launcher block:
// where pointing shows its hint and a click opens the information box.
constexpr QPoint kOnAsterisk = TestSupport::kAsterisk.topLeft() + QPoint(7, 9);

// imgFullBlack's top-left corner inside the launcher block: the thumbnail
// that the checks below look for.
constexpr QPoint kFullBlackAt(0, 139);

// True when `image` shows the launcher laid out for `screen`: white near
// the top-left corner, and imgFullBlack's picture at its place, read at its
// white top-left pixel, its grey raised border (one pixel in, and in the
// bottom-right corner) and its black middle.
bool launcherShows(const QImage &image, QSize screen);

// Waits until imgFullBlack's picture shows, pixel for pixel, at its place in
// the launcher laid out for the session's screen. Returns that screen as a
// reference for the way back to the launcher, or a null image on time-out.
QImage waitForLauncher(Session &s);

// The part of `screen` that differs from `launcher`; null if none does.
QRect changedFrom(const QImage &screen, const QImage &launcher);

// Where to click the information box's OK button once the box shows at
// `box` on `screen`, over `launcher`; none while the box is not (yet) drawn
// there. The box's four corners are of one plain colour that the launcher
// does not have there, and something is drawn in its bottom quarter, where
// the button stands and the text never reaches. Corners and drawing are
// looked for a few pixels in, past any rounding of the box's
// frame. The button is the box's lowest and rightmost control: the click
// goes a few pixels up and left from the bottom-right corner of all that
// differs from the plain colour.
std::optional<QPoint> okButtonOf(const QImage &screen, const QImage &launcher, const QRect &box, const Session &s);

} // namespace Harness
