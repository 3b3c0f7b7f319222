/*
 * A control that keeps its own QImage, null until one is set, and paints it unscaled.
 */
#pragma once
#include "toolkit/Control.h"

#include <QImage>

class TImage : public TControl {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent);

    const QImage &Picture() const { return picture_; }
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
};
