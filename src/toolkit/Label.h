#pragma once
#include "toolkit/Color.h"
#include "toolkit/Control.h"
#include "toolkit/FaceResolution.h"
#include "toolkit/FontLoading.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;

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
    // What the label's pixels depend on, beside its size.
    struct Look {
        QString caption;
        TFontSpec font;
        TAlignment alignment;
        TColor background;
        bool operator==(const Look &) const = default;
    };
    // The label's size and, if the window shows it, its pixels, worked out
    // ahead on the font thread for the look it had then.
    struct PreparedCaption {
        Look look;
        QSize size;
        QImage picture;
    };

    Look look() const;
    void adjustToCaption();
    FontLoading::Preparation prepareCaption();
    static QSize captionSize(const Look &look, const ResolvedFont &resolved);
    static void paintCaption(QPainter &painter, const Look &look, const ResolvedFont &resolved, const QRect &rect);

    std::shared_ptr<PreparedCaption> prepared_;
    QString caption_;
    TFontSpec font_;
    bool autoSize_ = true;
    bool waitsForFonts_ = false;
    TAlignment alignment_ = TAlignment::taLeftJustify;
};
