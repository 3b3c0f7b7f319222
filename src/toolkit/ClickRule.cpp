/*
 * Remembers whether the last press was a left one and lets the next left release use that up.
 */
#include "toolkit/ClickRule.h"

#include <QMouseEvent>
#include <QWidget>

void ClickRule::press(QMouseEvent *event)
{
    // Pressing another button while the left is held cancels the pending click.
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
