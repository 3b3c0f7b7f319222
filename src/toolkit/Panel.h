/*
 * A flat coloured panel that also tells its colour through TColorHolder.
 */
#pragma once
#include "toolkit/Color.h"
#include "toolkit/ColorHolder.h"
#include "toolkit/Control.h"

enum class TAlign { alNone, alClient };

class TPanel : public TControl, public TColorHolder {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent);

    TColor Color() const { return color_; }
    void setColor(TColor color);
    TColor backgroundColor() const override { return color_; }
    TAlign Align() const { return align_; }
    /* Only stores the value: nothing is moved or resized here, and no repaint is asked for, unlike
       setColor. */
    void setAlign(TAlign align) { align_ = align; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor color_ = clWhite;
    TAlign align_ = TAlign::alNone;
};
