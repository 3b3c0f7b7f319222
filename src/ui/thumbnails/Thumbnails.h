#pragma once
// The 48 launcher pictures, drawn from their rules: 34 x 34 pixels, opaque
// 24-bit colour, each a pure function of its image control's name.
#include <QImage>
#include <QString>
#include <QStringList>

namespace Thumbnails {
// Starts drawing every picture on a thread of its own, so that the window
// finds them drawn; picture() then waits for that drawing to end. The
// pictures are pixel arithmetic on images of their own, touching nothing of
// the toolkit's, so they may be drawn while the application object is made.
void drawAllInBackground();
// The picture of the image control `controlName` ("imgGradientBR1", "imgExit", ...);
// a null image for a name that has no picture.
QImage picture(const QString &controlName);
// The names of all 48 image controls that carry a picture.
QStringList names();
} // namespace Thumbnails
