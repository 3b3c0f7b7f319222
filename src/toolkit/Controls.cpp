#include "toolkit/Controls.h"

#include "toolkit/Application.h"
#include "toolkit/DisplayServer.h"

#include <QMouseEvent>
#include <QPainter>

// ---- ClickRule ------------------------------------------------------------

void ClickRule::press(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void ClickRule::doubleClick(QMouseEvent *)
{
    // The second press of a double click starts no click.
    pressed_ = false;
}

bool ClickRule::release(QMouseEvent *event, const QWidget *widget)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const bool wasPressed = pressed_;
    pressed_ = false;
    return wasPressed && widget->rect().contains(event->position().toPoint());
}

// ---- TControl -------------------------------------------------------------

TControl::TControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TColor TControl::parentColor() const
{
    if (const auto *holder = dynamic_cast<const TColorHolder *>(parentWidget()))
        return holder->backgroundColor();
    return clWhite;
}

// Every mouse event is accepted here, so none travels on to the parent: a press
// on the launcher never reaches the window's own click handler.
void TControl::mousePressEvent(QMouseEvent *event)
{
    click_.press(event);
    event->accept();
}

void TControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (click_.release(event, this) && OnClick)
        Application::invoke(OnClick, this);
}

void TControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    click_.doubleClick(event);
    event->accept();
}

void TControl::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void TControl::wheelEvent(QWheelEvent *event)
{
    event->accept();
}

// ---- TPanel ---------------------------------------------------------------

TPanel::TPanel(QWidget *parent) : TControl(parent) {}

void TPanel::setColor(TColor color)
{
    color_ = color;
    update();
}

void TPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), toQColor(color_));
}

// ---- TLabel ---------------------------------------------------------------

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
void TLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(parentColor()));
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

// ---- TImage ---------------------------------------------------------------

TImage::TImage(QWidget *parent) : TControl(parent) {}

// A picture of at most 256 colours is kept as an indexed image of its exact
// colours, a quarter of the memory; it paints back to the same pixels.
void TImage::setPicture(const QImage &picture)
{
    picture_ = picture;
    if (picture.format() == QImage::Format_RGB32) {
        const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
        if (indexed.convertToFormat(QImage::Format_RGB32) == picture)
            picture_ = indexed;
    }
    update();
}

// The picture unscaled at the top-left corner; any area beyond it shows the
// parent's colour.
void TImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), toQColor(parentColor()));
    if (!picture_.isNull())
        painter.drawImage(QPoint(0, 0), picture_);
}
