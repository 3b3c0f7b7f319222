#pragma once
// Pixel checks on screen grabs (QImage, Format_RGB32). Every helper returns
// what it found instead of failing by itself, so a test can word its own
// message: an empty QString from a `...Mismatch` function means "all as
// expected", anything else is a message naming the first offending pixel.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

namespace Harness {

using PixelTest = std::function<bool(QRgb)>;

// "#rrggbb" for messages.
QString colourName(QRgb colour);

// True if the pixel's red, green and blue equal those of `colour` (alpha is ignored).
bool sameColour(QRgb a, QRgb b);

// Number of pixels of exactly `colour` inside `rect` (clipped to the image).
int countPixels(const QImage &image, const QRect &rect, QRgb colour);

// Number of pixels inside `rect` for which `test` holds.
int countPixels(const QImage &image, const QRect &rect, const PixelTest &test);

// First pixel inside `rect`, row by row from the top-left, whose colour is
// not `colour`; none if the whole rect has that colour.
std::optional<QPoint> firstMismatch(const QImage &image, const QRect &rect, QRgb colour);

// First pixel inside `rect`, row by row from the top-left, for which `test` holds.
std::optional<QPoint> firstPixel(const QImage &image, const QRect &rect, const PixelTest &test);

// Smallest rectangle holding every pixel of `rect` for which `test` holds,
// leaving out the pixels in `exclude`; a null QRect if there is none.
QRect boundingBox(const QImage &image, const QRect &rect, const PixelTest &test, const QRegion &exclude = {});

// Checks that every pixel of `rect`, apart from those in `exclude`, is
// `colour`. Returns an empty string, or the first wrong pixel with its
// coordinates and colour and how many pixels are wrong in all.
QString colourMismatch(const QImage &image, const QRect &rect, QRgb colour, const QRegion &exclude = {});

// Checks that two images have the same size and the same pixels; returns an
// empty string or the first differing pixel and the number that differ.
QString imageMismatch(const QImage &actual, const QImage &expected);

// Directory for failure artefacts: $VELMORA_TEST_ARTIFACTS, or
// /tmp/velmora-test-artifacts. Created on demand.
QString artifactsDirectory();

// <artifacts>/<name>.<extension>, characters unsafe in a file name
// replaced by '_'.
QString artifactPath(const QString &name, const QString &extension);

// Saves `image` as <artifacts>/<name>.png (characters unsafe in a file name
// become '_'), prints the path and returns it; empty if saving failed.
QString saveImage(const QImage &image, const QString &name);

// "<test function>_<data tag>", the default name of failure artefacts.
QString currentTestName();

} // namespace Harness
