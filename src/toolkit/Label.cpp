#include "toolkit/Label.h"

#include "toolkit/DisplayServer.h"

#include <QPainter>
#include <algorithm>

TLabel::TLabel(QWidget *parent) : TControl(parent)
{
    adjustToCaption();
}

void TLabel::setCaption(const QString &caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    adjustToCaption();
    update();
}

void TLabel::setFont(const TFontSpec &font)
{
    font_ = font;
    adjustToCaption();
    update();
}

void TLabel::setFontColor(TColor color)
{
    font_.Color = color;
    update();
}

int TLabel::FontSize() const
{
    return Fonts::heightToPoints(font_.Height, DisplayServer::dotsPerInch(screen()));
}

void TLabel::setFontSize(int points)
{
    font_.Height = Fonts::pointsToHeight(points, DisplayServer::dotsPerInch(screen()));
    adjustToCaption();
    update();
}

void TLabel::setBitmapStrikes(bool allowed)
{
    if (font_.BitmapStrikes == allowed)
        return;
    font_.BitmapStrikes = allowed;
    adjustToCaption();
    update();
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    adjustToCaption();
}

void TLabel::setAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    update();
}

QStringList TLabel::lines() const
{
    return caption_.split(QStringLiteral("\r\n"));
}

// Auto-size: as wide as the widest line, as high as all lines; no wrapping.
// A label made before the application's fonts are loaded takes its size
// once they are.
void TLabel::adjustToCaption()
{
    if (!autoSize_ || sizeWaitsForFonts_)
        return;
    if (!Fonts::loaded()) {
        sizeWaitsForFonts_ = true;
        Fonts::whenLoaded(this, [this] {
            sizeWaitsForFonts_ = false;
            adjustToCaption();
        });
        return;
    }
    const ResolvedFont resolved = Fonts::resolve(font_);
    const QStringList all = lines();
    int widest = 0;
    for (const QString &line : all)
        widest = std::max(widest, Fonts::textWidth(resolved, line));
    resize(widest, resolved.cellHeight * int(all.size()));
}

// Opaque: the whole rectangle in the parent's colour, then each line aligned
// within the label's width, its baseline one ascent below the line's top.
// Before the application's fonts are loaded only the colour is painted: a
// face resolved then would be a stand-in, and would stay in the font cache.
void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(parentColor()));
    if (!Fonts::loaded())
        return;
    const ResolvedFont resolved = Fonts::resolve(font_);
    painter.setPen(toQColor(font_.Color));
    int top = 0;
    for (const QString &line : lines()) {
        const int advance = Fonts::textWidth(resolved, line);
        int left = 0;
        if (alignment_ == TAlignment::taRightJustify)
            left = width() - advance;
        else if (alignment_ == TAlignment::taCenter)
            left = (width() - advance) / 2;
        Fonts::drawText(painter, resolved, left, top + resolved.ascent, line);
        top += resolved.cellHeight;
    }
}
