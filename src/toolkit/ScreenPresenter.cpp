#include "toolkit/ScreenPresenter.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/ScaledDamage.h"
#include "toolkit/ScreenScale.h"
#include "toolkit/SurfaceScale.h"
#include "toolkit/ViewportSurface.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <cmath>
#include <utility>

struct wl_surface;

namespace {

// The rectangle grown outward to where the window's device pixels and the
// display server's own coordinates share their edges (onCommonLines). The
// toolkit reports a repainted area to a Wayland compositor in the output's
// logical pixels, rounding each edge: at scale 2 an area that starts or ends
// at an odd device pixel would lose its edge column or row there, at 1.75 any
// edge off the lines 7 device pixels apart may, and the compositor would keep
// showing what it showed before.
QRect onServerPixels(const QRect &rect, const QWidget *window)
{
    const double scale = ScreenScale::deviceScale(window->screen());
    if (scale <= 1 || rect.isEmpty())
        return rect;
    const QSize device = window->size();
    const QSize logical(int(std::lround(device.width() / scale)), int(std::lround(device.height() / scale)));
    return onCommonLines(rect, device, logical);
}

// The presenters whose windows draw through a viewport, by window.
QHash<const QWidget *, ScreenPresenter *> &drawingThroughViewport()
{
    static QHash<const QWidget *, ScreenPresenter *> presenters;
    return presenters;
}

} // namespace

ScreenPresenter::ScreenPresenter(QWidget *window) : window_(window), direct_(window)
{
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kRestAfter);
    QObject::connect(&restTimer_, &QTimer::timeout, window_, [this] {
        if (viewport_)
            viewport_->releaseSpareBuffers();
    });
}

ScreenPresenter::~ScreenPresenter()
{
    windowSurfaceGone();
}

bool ScreenPresenter::presentDue() const
{
    return Clock::now() - lastSent_ >= kPresentInterval;
}

void ScreenPresenter::presentFill(const QRect &rect, QRgb rgb)
{
    if (directEnabled_ && window_->isVisible() && direct_.available()) {
        direct_.fill(rect, rgb);
        if (presentDue()) {
            DisplayServer::flush();
            lastSent_ = Clock::now();
        }
        stale_ |= rect;
        scheduleRefresh();
        return;
    }
    presentImage(rect);
}

void ScreenPresenter::presentImage(const QRect &rect)
{
    unpresented_ |= rect;
    scheduleRefresh();
    if (presentDue())
        present(true);
}

void ScreenPresenter::presentNow()
{
    present(false);
}

void ScreenPresenter::present(bool whileDrawing)
{
    if (viewport_)
        presentThroughViewport(QRegion(unpresented_) + std::exchange(changed_, QRegion()), whileDrawing);
    else if (!unpresented_.isEmpty() && window_->isVisible())
        window_->repaint(onServerPixels(unpresented_, window_));
    unpresented_ = QRect();
    DisplayServer::flush();
    lastSent_ = Clock::now();
}

// Runs `step` from the event loop, once however often it is asked for
// before then; `queued` says it is asked for. The window, which owns the
// presenter, is the call's context: if it goes first, so does the call.
void ScreenPresenter::queueOnce(bool &queued, void (ScreenPresenter::*step)())
{
    if (queued)
        return;
    queued = true;
    QMetaObject::invokeMethod(
        window_,
        [this, &queued, step] {
            queued = false;
            (this->*step)();
        },
        Qt::QueuedConnection);
}

void ScreenPresenter::scheduleRefresh()
{
    queueOnce(refreshQueued_, &ScreenPresenter::refresh);
}

// Once the drawing handler has returned, whatever was not yet repainted is,
// and the toolkit's own copy of the window (which it shows again on expose)
// is refreshed from the surface where the X server was filled directly.
void ScreenPresenter::refresh()
{
    if (viewport_)
        presentThroughViewport(stale_ | unpresented_);
    else
        window_->update(onServerPixels(stale_ | unpresented_, window_));
    stale_ = QRect();
    unpresented_ = QRect();
}

void ScreenPresenter::sync()
{
    DisplayServer::sync();
}

void ScreenPresenter::windowShown()
{
    QWindow *window = window_->windowHandle();
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!window || !native || DisplayServer::kind() != DisplayServer::Kind::Wayland)
        return;
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
    if (!surface)
        return;
    if (!surfaceScale_ && !DisplayServer::toolkitScalesFractionally) {
        // Applied from the event loop: a new scale may make the window anew,
        // and with it this follower.
        surfaceScale_ = SurfaceScale::follow(surface, [this](double scale) {
            QPointer<QScreen> screen(window_->screen());
            QMetaObject::invokeMethod(
                qApp, [screen, scale] { ScreenScale::setPreferredScale(screen, scale); }, Qt::QueuedConnection);
        });
    }
    if (!viewport_ && ScreenScale::needsViewport(window_->screen())) {
        viewport_ = ViewportSurface::create(surface);
        if (!viewport_)
            return;
        drawingThroughViewport().insert(window_, this);
        // The toolkit paints nothing of the window from now on, and so holds
        // no buffer of it: the window's updates are off (which also keeps the
        // first expose from drawing it). Only the window's own: the toolkit's
        // setUpdatesEnabled() would turn off every control's too, and
        // QWidget::render() leaves out controls whose updates are off.
        window_->setAttribute(Qt::WA_UpdatesDisabled);
    }
}

void ScreenPresenter::windowExposed()
{
    if (viewport_)
        queueOnce(configureQueued_, &ScreenPresenter::applyConfigure);
}

void ScreenPresenter::windowConfigured()
{
    // The configure is acknowledged before the toolkit tells of it; the
    // window's picture is committed at its new size after that.
    if (viewport_)
        queueOnce(configureQueued_, &ScreenPresenter::applyConfigure);
    const QWindow *window = window_->windowHandle();
    if (DisplayServer::kind() != DisplayServer::Kind::Wayland || !window || !window->handle() ||
        !(window->windowStates() & Qt::WindowFullScreen))
        return;
    // A new scale makes the window anew, which cannot happen inside the
    // resize that told it.
    QPointer<QScreen> screen(window_->screen());
    const QSize size = window->handle()->geometry().size();
    QMetaObject::invokeMethod(
        qApp, [screen, size] { ScreenScale::setFullScreenSize(screen, size); }, Qt::QueuedConnection);
}

void ScreenPresenter::windowSurfaceGone()
{
    drawingThroughViewport().remove(window_);
    if (viewport_) {
        window_->setAttribute(Qt::WA_UpdatesDisabled, false);
        window_->update();
    }
    viewport_.reset();
    surfaceScale_.reset();
    changed_ = QRegion();
}

// The compositor waits for a commit after each configure (sway shows the
// window's new state only then): the whole window is presented.
void ScreenPresenter::applyConfigure()
{
    if (!viewport_)
        return;
    viewport_->configured();
    presentThroughViewport(window_->rect());
    lastSent_ = Clock::now();
}

void ScreenPresenter::presentThroughViewport(const QRegion &region, bool whileDrawing)
{
    const QWindow *window = window_->windowHandle();
    if (!viewport_ || (region.isEmpty() && !viewport_->hasSkipped()) || !window || !window->handle())
        return;
    viewport_->present(window_, region, window->handle()->geometry().size(),
                       whileDrawing ? ViewportSurface::Pacing::OncePerFrame : ViewportSurface::Pacing::Now);
    restTimer_.start();
    if (viewport_->wantsAnotherBuffer())
        queueOnce(bufferQueued_, &ScreenPresenter::addViewportBuffer);
    // Whatever waits for a buffer goes out once the compositor releases
    // one; while a pattern is drawn, its next present takes it along.
    if (!whileDrawing && viewport_->hasSkipped() && !skippedPresentQueued_) {
        skippedPresentQueued_ = true;
        QTimer::singleShot(kPresentInterval, window_, [this] {
            skippedPresentQueued_ = false;
            presentSkipped();
        });
    }
}

void ScreenPresenter::presentSkipped()
{
    presentThroughViewport(QRegion());
    DisplayServer::flush();
}

// From the event loop: the compositor held every buffer at the last present.
void ScreenPresenter::addViewportBuffer()
{
    if (!viewport_)
        return;
    viewport_->addBuffer(window_);
}

void ScreenPresenter::noteChanged(const QWidget *widget, const QRegion &region)
{
    if (drawingThroughViewport().isEmpty() || !widget)
        return;
    const QWidget *top = widget->window();
    if (ScreenPresenter *presenter = drawingThroughViewport().value(top)) {
        presenter->changed_ += region.translated(widget->mapTo(top, QPoint(0, 0)));
        presenter->scheduleChangedPresent();
    }
}

void ScreenPresenter::notePlaced(QWidget *widget)
{
    if (drawingThroughViewport().isEmpty() || widget->isWindow() ||
        !drawingThroughViewport().contains(widget->window()))
        return;
    widget->setAttribute(Qt::WA_UpdatesDisabled, false);
    noteChanged(widget->parentWidget(), widget->parentWidget()->rect());
}

// What changed reaches the viewport once everything due has been noted:
// changes come one widget at a time.
void ScreenPresenter::scheduleChangedPresent()
{
    queueOnce(changedPresentQueued_, &ScreenPresenter::presentChanged);
}

void ScreenPresenter::presentChanged()
{
    presentThroughViewport(std::exchange(changed_, QRegion()));
    DisplayServer::flush();
}
