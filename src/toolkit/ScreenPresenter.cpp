#include "toolkit/ScreenPresenter.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/ScaledDamage.h"
#include "toolkit/ScreenScale.h"
#include "toolkit/SurfaceScale.h"
#include "toolkit/ViewportPresenter.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <cmath>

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
    const double scale = ScreenScale::exactScale(window->screen()).factor();
    if (scale <= 1 || rect.isEmpty())
        return rect;
    const QSize device = window->size();
    const QSize logical(int(std::lround(device.width() / scale)), int(std::lround(device.height() / scale)));
    return onCommonLines(rect, device, logical);
}

} // namespace

ScreenPresenter::ScreenPresenter(QWidget *window) : window_(window), direct_(window) {}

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
        refreshed_.request();
        return;
    }
    presentImage(rect);
}

void ScreenPresenter::presentImage(const QRect &rect)
{
    unpresented_ |= rect;
    refreshed_.request();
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
        viewport_->present(unpresented_, whileDrawing);
    else if (!unpresented_.isEmpty() && window_->isVisible())
        window_->repaint(onServerPixels(unpresented_, window_));
    unpresented_ = QRect();
    DisplayServer::flush();
    lastSent_ = Clock::now();
}

// Once the drawing handler has returned, whatever was not yet repainted is,
// and the toolkit's own copy of the window (which it shows again on expose)
// is refreshed from the surface where the X server was filled directly.
void ScreenPresenter::refresh()
{
    if (viewport_)
        viewport_->present(stale_ | unpresented_, false);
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
        surfaceScale_ = SurfaceScale::follow(surface, [this](Scale scale) {
            QPointer<QScreen> screen(window_->screen());
            QMetaObject::invokeMethod(
                qApp, [screen, scale] { ScreenScale::setSurfaceScale(screen, scale); }, Qt::QueuedConnection);
        });
    }
    if (!viewport_ && ScreenScale::needsViewport(window_->screen()))
        viewport_ = ViewportPresenter::take(window_, surface);
}

void ScreenPresenter::windowExposed()
{
    if (viewport_)
        viewport_->configured();
}

void ScreenPresenter::windowConfigured()
{
    // The configure is acknowledged before the toolkit tells of it; the
    // window's picture is committed at its new size after that.
    if (viewport_)
        viewport_->configured();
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
    viewport_.reset();
    surfaceScale_.reset();
}
