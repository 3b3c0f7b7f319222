#include "toolkit/Label.h"

#include "toolkit/FontUnits.h"
#include "toolkit/GlyphLine.h"
#include "toolkit/ScreenScale.h"

#include <QPainter>
#include <algorithm>
#include <utility>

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
    changed();
}

void TLabel::setFont(const TFontSpec &font)
{
    font_ = font;
    adjustToCaption();
    changed();
}

void TLabel::setFontColor(TColor color)
{
    font_.Color = color;
    changed();
}

int TLabel::FontSize() const
{
    return FontUnits::heightToPoints(font_.Height, ScreenScale::dotsPerInch(screen()));
}

void TLabel::setFontSize(int points)
{
    font_.Height = FontUnits::pointsToHeight(points, ScreenScale::dotsPerInch(screen()));
    adjustToCaption();
    changed();
}

void TLabel::setBitmapStrikes(bool allowed)
{
    if (font_.BitmapStrikes == allowed)
        return;
    font_.BitmapStrikes = allowed;
    adjustToCaption();
    changed();
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    adjustToCaption();
}

void TLabel::setAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    changed();
}

namespace {

QStringList splitLines(const QString &caption)
{
    return caption.split(QStringLiteral("\r\n"));
}

} // namespace

QStringList TLabel::lines() const
{
    return splitLines(caption_);
}

TLabel::Look TLabel::look() const
{
    return Look{caption_, font_, alignment_, parentColor()};
}

// Auto-size: as wide as the widest line, as high as all lines; no wrapping.
// A label made before the application's fonts are loaded waits for them,
// and then takes the size worked out ahead if it still looks the same.
void TLabel::adjustToCaption()
{
    if (!FontLoading::loaded()) {
        if (!waitsForFonts_) {
            waitsForFonts_ = true;
            FontLoading::whenLoaded(
                this,
                [this] {
                    waitsForFonts_ = false;
                    adjustToCaption();
                },
                [this] { return prepareCaption(); });
        }
        return;
    }
    if (!autoSize_)
        return;
    if (prepared_ && prepared_->look == look()) {
        resize(prepared_->size);
        return;
    }
    prepared_.reset();
    resize(captionSize(look(), FaceResolution::resolve(font_)));
}

// The label's size and, if the window shows it, its pixels, to be worked out
// on the font thread from a copy of its look; the font thread then touches
// nothing of the label.
FontLoading::Preparation TLabel::prepareCaption()
{
    auto prepared = std::make_shared<PreparedCaption>();
    prepared->look = look();
    prepared_ = prepared;
    const bool autoSize = autoSize_;
    const QSize fixedSize = size();
    const bool shown = isVisibleTo(window());
    return [prepared, autoSize, fixedSize, shown] {
        const ResolvedFont resolved = FaceResolution::resolveOnThisThread(prepared->look.font);
        prepared->size = autoSize ? captionSize(prepared->look, resolved) : fixedSize;
        if (!shown || prepared->size.isEmpty())
            return;
        QImage picture(prepared->size, QImage::Format_RGB32);
        QPainter painter(&picture);
        paintCaption(painter, prepared->look, resolved, picture.rect());
        painter.end();
        prepared->picture = std::move(picture);
    };
}

QSize TLabel::captionSize(const Look &look, const ResolvedFont &resolved)
{
    const QStringList all = splitLines(look.caption);
    int widest = 0;
    for (const QString &line : all)
        widest = std::max(widest, GlyphLine::width(resolved, line));
    return QSize(widest, resolved.cellHeight * int(all.size()));
}

// Opaque: the whole rectangle in the parent's colour, then each line aligned
// within the rectangle's width, its baseline one ascent below the line's top.
void TLabel::paintCaption(QPainter &painter, const Look &look, const ResolvedFont &resolved, const QRect &rect)
{
    painter.fillRect(rect, toQColor(look.background));
    painter.setPen(toQColor(look.font.Color));
    int top = rect.top();
    for (const QString &line : splitLines(look.caption)) {
        const int advance = GlyphLine::width(resolved, line);
        int left = rect.left();
        if (look.alignment == TAlignment::taRightJustify)
            left += rect.width() - advance;
        else if (look.alignment == TAlignment::taCenter)
            left += (rect.width() - advance) / 2;
        GlyphLine::draw(painter, resolved, left, top + resolved.ascent, line);
        top += resolved.cellHeight;
    }
}

// Before the application's fonts are loaded only the colour is painted: a
// face resolved then would be a stand-in, and would stay in the font cache.
// The pixels drawn ahead serve the first paint only, and are freed by it.
void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!FontLoading::loaded()) {
        painter.fillRect(rect(), toQColor(parentColor()));
        return;
    }
    if (const std::shared_ptr<PreparedCaption> prepared = std::exchange(prepared_, nullptr);
        prepared && prepared->look == look() && prepared->picture.size() == size()) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, prepared->picture);
        return;
    }
    paintCaption(painter, look(), FaceResolution::resolve(font_), rect());
}
