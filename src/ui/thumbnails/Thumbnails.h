#pragma once
// The 48 launcher pictures, drawn from their rules: 34 x 34 pixels, opaque
// 24-bit colour, each a pure function of its image control's name.
#include <QImage>
#include <QString>
#include <QStringList>

namespace Thumbnails {
// The picture of the image control `controlName` ("imgGradientBR1", "imgExit", ...);
// a null image for a name that has no picture.
QImage picture(const QString &controlName);
// The names of all 48 image controls that carry a picture.
QStringList names();
} // namespace Thumbnails
