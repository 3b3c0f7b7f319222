#pragma once
// Text test: the sample text in the four corners and the centre, stepping
// through 8 and 10 points in black on white and white on black.
#include <QString>

#include <cstdint>

namespace Text {

// The sample text: eleven lines joined by CR LF, none after the last; the
// odd lines are the pangram, the even lines the short monitor line.
QString sampleText();

// What the test shows, in the order the clicks step through; a click on the
// last stage brings the launcher back.
enum class Stage : std::uint8_t {
    Off,            // the launcher shows, the labels are hidden
    BlackOnWhite8,  // stage 1
    WhiteOnBlack8,  // stage 2
    BlackOnWhite10, // stage 3
    WhiteOnBlack10, // stage 4
};

// The two sizes of the test, in points: stages 1 and 2, then 3 and 4.
inline constexpr int kFirstSize = 8;
inline constexpr int kSecondSize = 10;

// Whether the text is drawn from the bitmap strikes of `face` at
// `dotsPerInch`: only where both sizes have a strike; otherwise both sizes
// take the scalable face, so that all four stages show one face.
bool bitmapStrikesAt(const QString &face, int dotsPerInch);

} // namespace Text
