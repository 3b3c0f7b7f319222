#pragma once
class QMouseEvent;
class QWidget;

// A click is a press and a release of the left button over the same control,
// the release inside it. The second press of a double click is no click, and
// no other button does anything.
class ClickRule {
public:
    void press(QMouseEvent *event);
    void doubleClick(QMouseEvent *event);
    // True when this release completes a click on `widget`.
    bool release(QMouseEvent *event, const QWidget *widget);

private:
    bool pressed_ = false;
};
