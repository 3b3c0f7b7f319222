#pragma once
// Text test: the sample text in the four corners and the centre, stepping
// through 8 and 10 points in black on white and white on black.
#include <QString>

namespace Text {

// The sample text: eleven lines joined by CR LF, none after the last; the
// odd lines are the pangram, the even lines the short monitor line.
QString sampleText();

} // namespace Text
