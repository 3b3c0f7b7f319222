#pragma once
// TCanvas draws on a 32-bit image with the pixel rules of the window surface:
//  - LineTo paints from the current point up to, not including, its end point;
//  - Rectangle and Ellipse take a box (left, top, right, bottom) whose right
//    and bottom edges are exclusive;
//  - whatever falls outside the image paints nothing, for any coordinates.
// Each operation writes its pixels into the image and then hands the painted
// area to the presenter, if one is set, so that it can reach the screen at once.
#include "toolkit/Color.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>

enum class TPenStyle { psSolid };
enum class TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1; // only a width of 1 is ever used
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

// Receives every area the canvas has just written, already clipped to the image.
class CanvasPresenter {
public:
    virtual ~CanvasPresenter() = default;
    // `rect` now holds the single colour `rgb` in the image.
    virtual void presentFill(const QRect &rect, QRgb rgb) = 0;
    // Pixels inside `rect` changed in the image.
    virtual void presentImage(const QRect &rect) = 0;
};

class TCanvas {
public:
    explicit TCanvas(QImage *image = nullptr) : image_(image) {}

    void setImage(QImage *image) { image_ = image; }
    // An image asked for before every drawing operation, for an owner that
    // makes its image only when something is first drawn on it.
    void setImageProvider(std::function<QImage *()> provider) { imageProvider_ = std::move(provider); }
    QImage *image() const { return image_; }
    void setPresenter(CanvasPresenter *presenter) { presenter_ = presenter; }
    CanvasPresenter *presenter() const { return presenter_; }
    // Called before every drawing operation; tests use it to make drawing fail.
    void setFaultInjector(std::function<void()> injector) { faultInjector_ = std::move(injector); }

    TPen Pen;
    TBrush Brush;

    QPoint PenPos() const { return QPoint(int(penX_), int(penY_)); }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);

private:
    void fillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, QRgb rgb);
    void paintLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, QRgb rgb);
    void beforeDrawing();

    QImage *image_ = nullptr;
    CanvasPresenter *presenter_ = nullptr;
    std::function<QImage *()> imageProvider_;
    std::function<void()> faultInjector_;
    std::int64_t penX_ = 0;
    std::int64_t penY_ = 0;
};
