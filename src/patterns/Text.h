#pragma once
// Text test: the sample text in the four corners and the centre, stepping
// through 8 and 10 points in black on white and white on black.
#include <QString>

namespace Text {

// The sample text: eleven lines joined by CR LF, none after the last; the
// odd lines are the pangram, the even lines the short monitor line.
QString sampleText();

// The two sizes of the test, in points: stages 1 and 2, then 3 and 4.
inline constexpr int kFirstSize = 8;
inline constexpr int kSecondSize = 10;

// Whether the text is drawn from the bitmap strikes of `face` at
// `dotsPerInch`: only where both sizes have a strike; otherwise both sizes
// take the scalable face, so that all four stages show one face.
bool bitmapStrikesAt(const QString &face, int dotsPerInch);

} // namespace Text
