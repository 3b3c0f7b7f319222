#pragma once
// The application icon: a computer monitor, drawn at 16, 24, 32 and 48 pixels.
#include <QIcon>
#include <QImage>

#include <array>

namespace AppIcon {
// The sizes the icon is drawn in, in pixels: the window's icon carries them
// all, and the desktop's icon theme gets one PNG file for each.
inline constexpr std::array<int, 4> kSizes{16, 24, 32, 48};
// One size of the icon, 32-bit with transparency around the monitor.
QImage image(int size);
// All of kSizes.
QIcon icon();
} // namespace AppIcon
