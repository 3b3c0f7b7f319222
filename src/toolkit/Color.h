#pragma once
// TColor: a colour as the window layer stores it, laid out 0x00BBGGRR
// (red in the low byte, then green, then blue). Colour arguments and pen
// colours are compared as these exact integers.
#include <QColor>
#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
// The system's window-text colour; on this platform it is always black.
inline constexpr TColor clWindowText = clBlack;

// Packs three bytes into a TColor: red + green * 256 + blue * 65536.
constexpr TColor rgbToColor(int red, int green, int blue)
{
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}

constexpr int colorRed(TColor c) { return int(c & 0xFF); }
constexpr int colorGreen(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int colorBlue(TColor c) { return int((c >> 16) & 0xFF); }

// The one conversion from TColor to the 0xAARRGGBB pixel of a 32-bit image.
constexpr QRgb colorToRgb(TColor c)
{
    return 0xFF000000u | (TColor(colorRed(c)) << 16) | (TColor(colorGreen(c)) << 8) | TColor(colorBlue(c));
}

constexpr TColor rgbToTColor(QRgb rgb)
{
    return rgbToColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

inline QColor toQColor(TColor c) { return QColor::fromRgb(colorToRgb(c)); }
