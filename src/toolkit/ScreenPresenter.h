#pragma once
// Brings what the canvas draws onto the screen as soon as it is drawn.
//
// On X11 a solid area (every line of the test patterns) is filled on the X
// server directly: one fill-rectangle request, sent at once. The image holds
// the same pixels, and the toolkit's own copy of the window is refreshed from
// it once the drawing handler has returned. Everything else, and every other
// platform, repaints the changed rectangle synchronously from the image.
#include "toolkit/Canvas.h"

#include <QRect>
#include <cstdint>

class QWidget;

class ScreenPresenter : public CanvasPresenter {
public:
    explicit ScreenPresenter(QWidget *window);
    ~ScreenPresenter() override;

    void presentFill(const QRect &rect, QRgb rgb) override;
    void presentImage(const QRect &rect) override;

    // Whether fills go straight to the X server; can be turned off to compare.
    bool directAvailable();
    void setDirectEnabled(bool enabled) { directEnabled_ = enabled; }
    // Waits until the X server has handled every request sent so far.
    void sync();

private:
    bool initDirect();
    void scheduleRefresh(const QRect &rect);

    QWidget *window_;
    bool directEnabled_ = true;
    int directState_ = 0; // 0 not tried, 1 available, -1 not available
    void *connection_ = nullptr;
    std::uint32_t drawable_ = 0;
    std::uint32_t gc_ = 0;
    std::uint32_t gcPixel_ = 0;
    bool gcPixelValid_ = false;
    std::uint32_t alphaBits_ = 0;
    QRect stale_;
    bool refreshQueued_ = false;
};
