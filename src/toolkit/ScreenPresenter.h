#pragma once
// Brings what the canvas draws onto the screen while it is being drawn.
//
// Every operation is written into the window's surface first. What has been
// drawn then reaches the display server within kPresentInterval, whichever
// display server it is, without ever waiting for the server's frames:
//  - on X11 a solid area (every line of the test patterns) is also filled on
//    the X server directly, as one fill-rectangle request of its own, sent
//    when the connection is flushed: at most kPresentInterval after it was
//    drawn, or earlier when the connection's buffer fills;
//  - everything else, and every area on other display servers (Wayland), is
//    repainted from the surface: the changed rectangle, at most once per
//    kPresentInterval, and then sent.
// presentNow() sends whatever is still outstanding; LiveDrawingScope calls it
// when a pattern is complete.
#include "toolkit/Canvas.h"

#include <QRect>
#include <chrono>
#include <cstdint>

class QWidget;

class ScreenPresenter : public CanvasPresenter {
public:
    // A quarter of a 60 Hz frame: sooner than any display shows a change.
    static constexpr std::chrono::milliseconds kPresentInterval{4};

    explicit ScreenPresenter(QWidget *window);
    ~ScreenPresenter() override;

    void presentFill(const QRect &rect, QRgb rgb) override;
    void presentImage(const QRect &rect) override;

    // Repaints what is outstanding and sends everything to the display server.
    void presentNow();

    // Whether fills go straight to the X server; can be turned off to compare.
    bool directAvailable();
    void setDirectEnabled(bool enabled) { directEnabled_ = enabled; }
    // Waits until the display server has handled every request sent so far.
    void sync();

private:
    enum class DirectFills { Untried, Available, Unavailable };
    using Clock = std::chrono::steady_clock;

    bool initDirect();
    void fillDirect(const QRect &rect, QRgb rgb);
    bool presentDue() const;
    void scheduleRefresh();

    QWidget *window_;
    bool directEnabled_ = true;
    DirectFills directFills_ = DirectFills::Untried;
    std::uint32_t drawable_ = 0;
    std::uint32_t gc_ = 0;
    std::uint32_t gcPixel_ = 0;
    bool gcPixelValid_ = false;
    std::uint32_t alphaBits_ = 0;
    // Drawn into the surface but not yet repainted on the screen.
    QRect unpresented_;
    // Drawn since the toolkit's own copy of the window was last refreshed.
    QRect stale_;
    bool refreshQueued_ = false;
    Clock::time_point lastSent_{};
};
