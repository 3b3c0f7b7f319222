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
//  - on a Wayland output of fractional scale, the window's pixels reach the
//    screen through a ViewportSurface, which takes the toolkit's surface of
//    the window over: the changed rectangle is rendered into it, and so is
//    every area of the window whose look changed (see noteChanged). The
//    toolkit's updates of the window are off meanwhile: it draws nothing of
//    it at its own whole scale, and holds no buffer for it. While a pattern
//    is drawn, a present
//    that comes before the compositor has shown the last one waits for the
//    next (ViewportSurface::Pacing::OncePerFrame); one that finds every
//    buffer held is tried again kPresentInterval later.
// presentNow() sends whatever is still outstanding; LiveDrawingScope calls it
// when a pattern is complete.
#include "toolkit/Canvas.h"
#include "toolkit/X11DirectFill.h"

#include <QRect>
#include <QRegion>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

class QWidget;
class SurfaceScale;
class ViewportSurface;

class ScreenPresenter : public CanvasPresenter {
public:
    // A quarter of a 60 Hz frame: sooner than any display shows a change.
    static constexpr std::chrono::milliseconds kPresentInterval{4};
    // How long a window drawing through a viewport goes without a present
    // before it lets go of its spare buffers.
    static constexpr std::chrono::milliseconds kRestAfter{1000};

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
    // the compositor prefers for it, and where the scale is fractional takes
    // the surface over for a viewport. Does nothing elsewhere.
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
    // The look of `region` of `widget` changed (its content changed; see
    // TControl::changed): where its window draws through a viewport, that
    // region is rendered there from the event loop. The toolkit itself
    // paints nothing of such a window (its updates are off), so a render()
    // or grab() of it, the presenter's or anyone's, is the only painting it
    // gets, and gets every pixel.
    static void noteChanged(const QWidget *widget, const QRegion &region);
    // `widget` was shown, hidden, moved or resized: where its window draws
    // through a viewport, its parent is rendered there again, and the widget
    // is drawn with it from now on (the window's updates being off, the
    // toolkit would leave out every control that inherited that).
    static void notePlaced(QWidget *widget);

private:
    using Clock = std::chrono::steady_clock;

    bool presentDue() const;
    // Sends what is outstanding; while a pattern is drawn a present through a
    // viewport skips a turn rather than wait for a buffer.
    void present(bool whileDrawing);
    void queueOnce(bool &queued, void (ScreenPresenter::*step)());
    void scheduleRefresh();
    void refresh();
    void presentThroughViewport(const QRegion &region, bool whileDrawing = false);
    void scheduleChangedPresent();
    void presentChanged();
    void presentSkipped();
    void addViewportBuffer();
    void applyConfigure();

    QWidget *window_;
    X11DirectFill direct_;
    bool directEnabled_ = true;
    // Drawn into the surface but not yet repainted on the screen.
    QRect unpresented_;
    // Drawn since the toolkit's own copy of the window was last refreshed.
    QRect stale_;
    bool refreshQueued_ = false;
    Clock::time_point lastSent_{};
    std::unique_ptr<SurfaceScale> surfaceScale_;
    std::unique_ptr<ViewportSurface> viewport_;
    // Changed and not yet rendered into the viewport.
    QRegion changed_;
    bool changedPresentQueued_ = false;
    bool skippedPresentQueued_ = false;
    bool bufferQueued_ = false;
    bool configureQueued_ = false;
    QTimer restTimer_;
};
