#include "toolkit/Control.h"

#include "toolkit/ErrorReport.h"
#include "toolkit/ColorHolder.h"
#include "toolkit/ViewportPresenter.h"

#include <QMouseEvent>
#include <QWheelEvent>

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

void TControl::changed()
{
    update();
    ViewportPresenter::noteChanged(this, rect());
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
        ErrorReport::invoke(OnClick, this);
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
