#pragma once
// Font faces of the layout and how they map onto the faces this platform has.
#include "toolkit/Color.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <functional>

// A font as the layout names it: a face, a character height in pixels (the
// height of the characters without the face's internal leading), bold, colour.
struct TFontSpec {
    QString Name = QStringLiteral("MS Sans Serif");
    int Height = 11;
    bool Bold = false;
    TColor Color = clWindowText;
    // Whether a bitmap strike of the face may stand for it at this height.
    // Text shown at several sizes turns it off unless every size has a
    // strike, so that it keeps one face at all of them.
    bool BitmapStrikes = true;

    bool operator==(const TFontSpec &) const = default;
};

// A face resolved for drawing, with the metrics a label sizes itself by.
// A bitmap strike is drawn from `strike`; a vector face from `font`.
struct ResolvedFont {
    QFont font;
    QRawFont strike;
    int ascent = 0;     // from the top of a line to its baseline
    int cellHeight = 0; // height of one line
};

class QObject;
class QPainter;

namespace Fonts {
// Starts reading the system's font configuration on a thread of its own.
// Reading it is most of the cost of the first text a program draws; started
// first thing, it runs while the application object and the window are
// made. loadApplicationFonts() waits for it.
void readConfigurationInBackground();
// Registers the bundled substitutes of the layout's faces and fills the
// toolkit's font database on a thread of its own; call once after the
// application object exists.
void loadApplicationFontsInBackground();
// Registers the bundled substitutes of the layout's faces, or waits for
// loadApplicationFontsInBackground() to have done so; call once after the
// application object exists. Then runs what whenLoaded() put off.
void loadApplicationFonts();
// Whether loadApplicationFonts() has run.
bool loaded();
// Runs `action` once the bundled faces are registered: at once if they are,
// otherwise at the end of loadApplicationFonts(), provided `owner` still
// exists then.
void whenLoaded(QObject *owner, std::function<void()> action);
// Whether `face` is drawn from a bitmap strike at the character height `height`.
bool hasBitmapStrike(const QString &face, int height);
// The face, pixel size and metrics used to draw `request`.
ResolvedFont resolve(const TFontSpec &request);
// Width of `text` on one line: the sum of its characters' advances.
int textWidth(const ResolvedFont &font, const QString &text);
// Draws one line of text with its left end at `x` and its baseline at `baseline`.
void drawText(QPainter &painter, const ResolvedFont &font, int x, int baseline, const QString &text);
// Points to character height in pixels at `dotsPerInch` and back, rounded as
// the platform does.
int pointsToHeight(int points, int dotsPerInch);
int heightToPoints(int height, int dotsPerInch);
} // namespace Fonts
