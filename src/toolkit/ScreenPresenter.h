#pragma once
// Brings what the canvas draws onto the screen while it is being drawn.
//
// Every operation is written into the window's surface first. What has been
// drawn then reaches the display server within kPresentInterval, whichever
// display server it is, without ever waiting for the server's frames:
//  - on X11 a solid area (every line of the test patterns) is also filled on
//    the X server directly (X11DirectFill), as one fill-rectangle request, sent
//    when the connection is flushed: at most kPresentInterval after it was
//    drawn, or earlier when the connection's buffer fills;
//  - everything else, and every area on other display servers (Wayland), is
//    repainted from the surface: the changed rectangle, at most once per
//    kPresentInterval, and then sent;
//  - on a Wayland output of fractional scale, where the toolkit would draw
//    the window scaled, its pixels reach the screen through a
//    ViewportPresenter instead, which takes the toolkit's surface of the
//    window over: the changed rectangle is rendered into it.
// presentNow() sends whatever is still outstanding; LiveDrawingScope calls it
// when a pattern is complete.
#include "toolkit/Canvas.h"
#include "toolkit/QueuedStep.h"
#include "toolkit/X11DirectFill.h"

#include <QRect>
#include <chrono>
#include <cstdint>
#include <memory>

class QWidget;
class SurfaceScale;
class ViewportPresenter;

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
    bool directAvailable() { return direct_.available(); }
    void setDirectEnabled(bool enabled) { directEnabled_ = enabled; }
    // Waits until the display server has handled every request sent so far.
    void sync();

    // The window was shown and has its Wayland surface: follows the scale
    // the compositor prefers for it, and where the scale needs a viewport
    // (ScreenScale::needsViewport) takes the surface over for one. Does
    // nothing elsewhere.
    void windowShown();
    // The compositor has configured the window and it may be drawn: through
    // a viewport, its first picture goes out now.
    void windowExposed();
    // The window was given a new size or state: where the compositor shows
    // it full screen, its size there tells the scale (ScreenScale), which
    // is set from the event loop.
    void windowConfigured();
    // The window's surface is about to go: so do the objects made for it.
    void windowSurfaceGone();
    // Whether the window's pixels go through a viewport now.
    bool drawsThroughViewport() const { return viewport_ != nullptr; }

private:
    using Clock = std::chrono::steady_clock;

    bool presentDue() const;
    // Sends what is outstanding; while a pattern is drawn a present through a
    // viewport skips a turn rather than wait for a buffer.
    void present(bool whileDrawing);
    void refresh();

    QWidget *window_;
    X11DirectFill direct_;
    bool directEnabled_ = true;
    // Drawn into the surface but not yet repainted on the screen.
    QRect unpresented_;
    // Drawn since the toolkit's own copy of the window was last refreshed.
    QRect stale_;
    QueuedStep refreshed_{[this] { refresh(); }};
    Clock::time_point lastSent_{};
    std::unique_ptr<SurfaceScale> surfaceScale_;
    std::unique_ptr<ViewportPresenter> viewport_;
};
