#include "toolkit/GlyphLine.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>

namespace {

// Where each of `glyphs` starts on a line whose left end is at 0, and where
// the line ends. A bitmap strike advances by its own whole pixels. A scalable
// face advances as the font database lays out a slightly hinted face: by its
// design advances, in 64ths of a pixel, each widened by the letter spacing.
QList<QPointF> penPositions(const ResolvedFont &font, const QList<quint32> &glyphs, qreal &end)
{
    const bool strike = font.strike.isValid();
    const QRawFont::LayoutFlags layout = strike ? QRawFont::SeparateAdvances : QRawFont::UseDesignMetrics;
    const qreal spacing = strike ? 0 : font.letterSpacing;
    QHash<quint32, qreal> &known = *font.advances;
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal pen = 0;
    for (const quint32 glyph : glyphs) {
        auto it = known.constFind(glyph);
        if (it == known.constEnd()) {
            const QList<QPointF> advance = font.rawFace().advancesForGlyphIndexes(QList<quint32>{glyph}, layout);
            it = known.insert(glyph, advance.isEmpty() ? 0 : advance.first().x());
        }
        positions.append(QPointF(pen, 0));
        pen += *it + spacing;
    }
    end = pen;
    return positions;
}

} // namespace

int GlyphLine::width(const ResolvedFont &font, const QString &text)
{
    const QRawFont &raw = font.rawFace();
    if (!raw.isValid())
        return QFontMetrics(font.font).horizontalAdvance(text);
    qreal end = 0;
    penPositions(font, raw.glyphIndexesForString(text), end);
    return qRound(end);
}

void GlyphLine::draw(QPainter &painter, const ResolvedFont &font, int x, int baseline, const QString &text)
{
    const QRawFont &raw = font.rawFace();
    if (!raw.isValid()) {
        painter.setFont(font.font);
        painter.drawText(x, baseline, text);
        return;
    }
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    qreal end = 0;
    const QList<QPointF> positions = penPositions(font, glyphs, end);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, baseline), run);
}
