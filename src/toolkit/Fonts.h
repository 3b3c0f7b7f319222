#pragma once
// Font faces of the layout and how they map onto the faces this platform has.
#include "toolkit/Color.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <functional>
#include <memory>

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
// A bitmap strike is drawn from `strike`, a bundled scalable face from
// `outline`, both loaded straight from their files; a stand-in face found
// through the font configuration from `font`. `font` names the face in every
// case; beside `outline` it is the same face as the font configuration
// finds it, with the same settings.
struct ResolvedFont {
    QFont font;
    QRawFont strike;
    QRawFont outline;
    qreal letterSpacing = 0; // added to every advance of `outline`, in pixels
    // The advances of `strike` or `outline` by glyph, asked for once each:
    // the face would load the glyph again for every question. Shared by the
    // copies of this face, which are all used on the thread that resolved it.
    std::shared_ptr<QHash<quint32, qreal>> advances = std::make_shared<QHash<quint32, qreal>>();
    int ascent = 0;     // from the top of a line to its baseline
    int cellHeight = 0; // height of one line
};

class QObject;
class QPainter;

namespace Fonts {
// Makes the font configuration current: the program's own while every
// bundled face file is there (at once, for it costs nothing), otherwise the
// system's, with the bundled faces that are there added to it, on a thread
// of its own. Call before the application object is made, which takes
// longer than reading the system's configuration.
void configureInBackground();
// Waits for the font configuration and puts the bundled faces in it; call
// before the toolkit draws text of its own, such as a message box, which
// finds its faces through it. The layout's text needs none of this.
void ensureConfigured();
// Waits for the drawing ahead, and for the font configuration if the
// layout's text needs it; call once after the application object exists and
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
// The same for drawing ahead, for use on the calling thread only: on the
// font thread from a cache its steps share while it runs, anywhere else
// resolved anew.
ResolvedFont resolveOnFontThread(const TFontSpec &request);
// Width of `text` on one line: the sum of its characters' advances.
int textWidth(const ResolvedFont &font, const QString &text);
// Draws one line of text with its left end at `x` and its baseline at `baseline`.
void drawText(QPainter &painter, const ResolvedFont &font, int x, int baseline, const QString &text);
// Points to character height in pixels at `dotsPerInch` and back, rounded as
// the platform does.
int pointsToHeight(int points, int dotsPerInch);
int heightToPoints(int height, int dotsPerInch);
} // namespace Fonts
