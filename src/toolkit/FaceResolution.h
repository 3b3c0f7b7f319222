#pragma once
// Which face draws a font of the layout, at what pixel size, with what line
// metrics. The layout's faces come straight from the bundled files; where a
// file is missing, a stand-in face of the system's is found through the
// font configuration.
#include "toolkit/Color.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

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
// `outline`, both loaded straight from their files; a stand-in face from
// `font`, through the font database. `font` names the face in every case;
// beside `outline` it is the same face with the same settings as the font
// database would draw it.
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

    // The face drawn straight from its file; invalid for a stand-in.
    const QRawFont &rawFace() const { return strike.isValid() ? strike : outline; }
    // The name of the face the text is drawn in.
    QString family() const;
};

namespace FaceResolution {
// Whether `face` is drawn from a bitmap strike at the character height `height`.
bool hasBitmapStrike(const QString &face, int height);
// The face for `request`, from the main thread's cache. A stand-in makes the
// system's font configuration current first.
ResolvedFont resolve(const TFontSpec &request);
// The same for drawing ahead, for use on the calling thread only: from the
// cache of the ThreadFaces living on this thread, or else resolved anew.
// Never a stand-in: drawing ahead runs only while every bundled file is there.
ResolvedFont resolveOnThisThread(const TFontSpec &request);

// While it lives, the faces resolved on the thread that made it are kept and
// shared, and with them the glyphs already drawn; they are freed with it, on
// that thread.
class ThreadFaces {
public:
    ThreadFaces();
    ~ThreadFaces();
    ThreadFaces(const ThreadFaces &) = delete;
    ThreadFaces &operator=(const ThreadFaces &) = delete;

    struct Cache;

private:
    std::unique_ptr<Cache> cache_;
};
} // namespace FaceResolution
