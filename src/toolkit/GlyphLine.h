#pragma once
// One line of text in a resolved face: its width, and drawing it. Glyphs and
// advances come from the face's character map and its own advances, with
// no shaping.
#include "toolkit/FaceResolution.h"

#include <QString>

class QPainter;

namespace GlyphLine {
// Width of `text` on one line: the sum of its characters' advances, rounded.
int width(const ResolvedFont &font, const QString &text);
// Draws one line of text with its left end at `x` and its baseline at `baseline`.
void draw(QPainter &painter, const ResolvedFont &font, int x, int baseline, const QString &text);
} // namespace GlyphLine
