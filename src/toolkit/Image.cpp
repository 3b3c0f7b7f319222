#include "toolkit/Image.h"

#include <QPainter>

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
