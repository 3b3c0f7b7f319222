/*
 * Paints a panel as one flat colour, filling just the area each paint event asks for.
 */
#include "toolkit/Panel.h"

#include <QPaintEvent>
#include <QPainter>

TPanel::TPanel(QWidget *parent) : TControl(parent) {}

void TPanel::setColor(TColor color)
{
    color_ = color;
    changed();
}

void TPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), toQColor(color_));
}
