#include "toolkit/Image.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : TControl(parent) {}

void TImage::setPicture(const QImage &picture)
{
    picture_ = picture;
    changed();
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
