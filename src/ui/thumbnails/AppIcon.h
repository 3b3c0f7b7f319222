#pragma once
// The application icon: a computer monitor, drawn at 16, 24, 32 and 48 pixels.
#include <QIcon>
#include <QImage>

namespace AppIcon {
// One size of the icon, 32-bit with transparency around the monitor.
QImage image(int size);
// All four sizes.
QIcon icon();
} // namespace AppIcon
