#pragma once
#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/Fonts.h"

#include <QString>
#include <QStringList>

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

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
