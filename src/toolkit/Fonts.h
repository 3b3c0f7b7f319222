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
// Starts making the font configuration, with the bundled substitutes of the
// layout's faces in it, on a thread of its own; call before the application
// object is made, which takes longer.
void configureInBackground();
// Waits for the font configuration, or makes it if it was not started, and
// for the drawing ahead; call once after the application object exists and
// before any text is drawn. Then runs what whenLoaded() put off.
void loadApplicationFonts();
// Whether loadApplicationFonts() has run.
bool loaded();
// Drawing done ahead on the font thread for something that waits for the
// fonts. It runs beside the main thread, so it touches nothing but what it
// holds itself: no widget, and no face resolved on another thread.
using Preparation = std::function<void()>;
// Runs `action` once the fonts are loaded: at once if they are, otherwise
// at the end of loadApplicationFonts(), provided `owner` still exists then.
// While it waits, prepareInBackground() calls `prepare`, if given, on the
// calling thread; the drawing it returns, if any, runs on the font thread
// before `action`.
void whenLoaded(QObject *owner, std::function<void()> action, std::function<Preparation()> prepare = {});
// Waits for the font configuration and starts the drawing ahead of
// everything waiting for the fonts on a thread of its own, the font thread;
// loadApplicationFonts() waits for it. Call once the window is made, so that
// what waits looks as it will be shown.
void prepareInBackground();
// Whether `face` is drawn from a bitmap strike at the character height `height`.
bool hasBitmapStrike(const QString &face, int height);
// The face, pixel size and metrics used to draw `request`, from the main
// thread's cache.
ResolvedFont resolve(const TFontSpec &request);
// The same, resolved anew for use on the calling thread only.
ResolvedFont resolveUncached(const TFontSpec &request);
// Width of `text` on one line: the sum of its characters' advances.
int textWidth(const ResolvedFont &font, const QString &text);
// Draws one line of text with its left end at `x` and its baseline at `baseline`.
void drawText(QPainter &painter, const ResolvedFont &font, int x, int baseline, const QString &text);
// Points to character height in pixels at `dotsPerInch` and back, rounded as
// the platform does.
int pointsToHeight(int points, int dotsPerInch);
int heightToPoints(int height, int dotsPerInch);
} // namespace Fonts
