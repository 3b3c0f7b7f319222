#pragma once
// Solid areas filled on the X server directly, as one fill-rectangle request
// each, queued on the toolkit's own X connection behind everything the
// toolkit has sent, so the order on the screen is the order of drawing.
// ScreenPresenter uses it for every solid area of a pattern on X11; the
// requests go out when the connection is flushed.
//
// It needs a window whose visual stores 8-bit red, green and blue at the
// usual places, so that a pixel value is the colour itself; elsewhere (and
// on other display servers) it is unavailable.
#include <QRect>
#include <QRgb>

#include <cstdint>

class QWidget;

class X11DirectFill {
public:
    explicit X11DirectFill(QWidget *window) : window_(window) {}
    ~X11DirectFill();
    X11DirectFill(const X11DirectFill &) = delete;
    X11DirectFill &operator=(const X11DirectFill &) = delete;

    // Whether fills can go to the window's X window now; checked again when
    // the window has been made anew.
    bool available();
    // Queues the fill of `rect` with `rgb`; available() must be true.
    void fill(const QRect &rect, QRgb rgb);

private:
    enum class State { Untried, Available, Unavailable };
    bool init();

    QWidget *window_;
    State state_ = State::Untried;
    std::uint32_t drawable_ = 0;
    std::uint32_t gc_ = 0;
    std::uint32_t gcPixel_ = 0;
    bool gcPixelValid_ = false;
    std::uint32_t alphaBits_ = 0;
};
