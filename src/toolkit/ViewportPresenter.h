#pragma once
// Presents a window through a ViewportSurface, on a Wayland output of
// fractional scale where the toolkit itself would draw the window scaled.
//
// While it exists the window's own updates are off: the toolkit paints
// nothing of it at its whole scale, holds no buffer for it, and never
// intercepts a paint. What the window shows is rendered into the viewport's
// buffers with QWidget::render(), which paints every pixel, so a render() or
// grab() of the window by anyone else gets the whole picture too.
//
// What reaches the viewport:
//  - the areas the window's presenter hands over (present());
//  - every area whose look changed since (noteChanged: a control's content,
//    the form's colour; notePlaced: a control shown, hidden, moved or
//    resized), from the event loop, once everything due has been noted;
//  - the whole window after each configure, because the compositor applies
//    a configure only with the commit that follows it.
// While a pattern is drawn a present that comes before the compositor has
// shown the last one waits for the next (ViewportSurface::Pacing); one that
// finds every buffer held is tried again kRetryInterval later. After
// kRestAfter without a present, the spare buffers are let go.
#include "toolkit/QueuedStep.h"

#include <QRegion>
#include <QTimer>

#include <chrono>
#include <memory>

class QWidget;
class ViewportSurface;
struct wl_surface;

class ViewportPresenter {
public:
    // How soon a present that found every buffer held is tried again: a
    // quarter of a 60 Hz frame.
    static constexpr std::chrono::milliseconds kRetryInterval{4};
    // How long the window goes without a present before it lets go of its
    // spare buffers.
    static constexpr std::chrono::milliseconds kRestAfter{1000};

    // Takes `surface`, `window`'s own, over; null when the compositor lacks
    // what a viewport needs.
    static std::unique_ptr<ViewportPresenter> take(QWidget *window, wl_surface *surface);
    // Gives the window back to the toolkit, which paints it again.
    ~ViewportPresenter();
    ViewportPresenter(const ViewportPresenter &) = delete;
    ViewportPresenter &operator=(const ViewportPresenter &) = delete;

    // Renders `region`, and whatever changed since the last present, into
    // the viewport and shows it. `whileDrawing`: a pattern is being drawn,
    // and the present waits for the compositor's next frame rather than for
    // a buffer.
    void present(const QRegion &region, bool whileDrawing);
    // The compositor configured the window: it is presented whole from the
    // event loop.
    void configured();

    // The look of `region` of `widget` changed: where its window draws
    // through a viewport, that region is rendered there from the event loop.
    static void noteChanged(const QWidget *widget, const QRegion &region);
    // `widget` was shown, hidden, moved or resized: where its window draws
    // through a viewport, its parent is rendered there again, and the widget
    // is drawn with it from now on (the window's updates being off, the
    // toolkit would leave out every control that inherited that).
    static void notePlaced(QWidget *widget);

private:
    ViewportPresenter(QWidget *window, std::unique_ptr<ViewportSurface> surface);
    void presentPending();
    void applyConfigure();

    QWidget *window_;
    std::unique_ptr<ViewportSurface> surface_;
    // Changed and not yet rendered into the viewport.
    QRegion changed_;
    QueuedStep changedPresent_{[this] { presentPending(); }};
    QueuedStep bufferAdded_;
    QueuedStep configurePresent_{[this] { applyConfigure(); }};
    QTimer retryTimer_;
    QTimer restTimer_;
};
