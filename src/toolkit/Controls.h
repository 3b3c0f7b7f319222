#pragma once
// The small set of controls the launcher is built from: panel, label and image
// control, plus the click rule they share with the form.
#include "toolkit/Color.h"
#include "toolkit/Fonts.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QMouseEvent;

using TNotifyEvent = std::function<void(QObject *sender)>;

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

// Anything that has a background colour its opaque labels take on.
class TColorHolder {
public:
    virtual ~TColorHolder() = default;
    virtual TColor backgroundColor() const = 0;
};

enum class TAlign { alNone, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    ClickRule click_;
};

class TPanel : public TControl, public TColorHolder {
    Q_OBJECT
public:
    explicit TPanel(QWidget *parent);

    TColor Color() const { return color_; }
    void setColor(TColor color);
    TColor backgroundColor() const override { return color_; }
    TAlign Align() const { return align_; }
    void setAlign(TAlign align) { align_ = align; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TColor color_ = clWhite;
    TAlign align_ = TAlign::alNone;
};

class TLabel : public TControl {
    Q_OBJECT
public:
    explicit TLabel(QWidget *parent);

    QString Caption() const { return caption_; }
    void setCaption(const QString &caption);
    const TFontSpec &Font() const { return font_; }
    void setFont(const TFontSpec &font);
    void setFontColor(TColor color);
    // Font size in whole points, converted from the character height in pixels.
    int FontSize() const;
    void setFontSize(int points);
    // Whether the face may be drawn from a bitmap strike (see TFontSpec).
    void setBitmapStrikes(bool allowed);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    TAlignment Alignment() const { return alignment_; }
    void setAlignment(TAlignment alignment);
    // The caption's lines, split at CR LF.
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void adjustToCaption();

    QString caption_;
    TFontSpec font_;
    bool autoSize_ = true;
    bool sizeWaitsForFonts_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
};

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
