#pragma once
// TControl: the base of the launcher's controls (panel, label and image
// control). Its position and size are the widget's, and it follows the click
// rule it shares with the form.
#include "toolkit/ClickRule.h"
#include "toolkit/Color.h"
#include "toolkit/NotifyEvent.h"

#include <QString>
#include <QWidget>

class QMouseEvent;
class QWheelEvent;

class TControl : public QWidget {
    Q_OBJECT
public:
    explicit TControl(QWidget *parent);

    TNotifyEvent OnClick;

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }
    void setBounds(int left, int top, int width, int height) { setGeometry(left, top, width, height); }
    bool Visible() const { return !isHidden(); }
    void setVisible(bool visible) override { QWidget::setVisible(visible); }
    QString Hint() const { return toolTip(); }
    void setHint(const QString &hint) { setToolTip(hint); }

    // The colour of the parent that an opaque control fills its background with.
    TColor parentColor() const;

protected:
    // The control's look changed: it is drawn again from the event loop,
    // through whichever path its window's pixels take to the screen.
    void changed();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    ClickRule click_;
};
