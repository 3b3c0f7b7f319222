#include "toolkit/ViewportPresenter.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/ViewportSurface.h"

#include <QHash>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <utility>

namespace {

// The presenters of the windows that draw through a viewport, by window.
QHash<const QWidget *, ViewportPresenter *> &presenters()
{
    static QHash<const QWidget *, ViewportPresenter *> byWindow;
    return byWindow;
}

} // namespace

std::unique_ptr<ViewportPresenter> ViewportPresenter::take(QWidget *window, wl_surface *surface)
{
    std::unique_ptr<ViewportSurface> viewport = ViewportSurface::create(surface);
    if (!viewport)
        return nullptr;
    return std::unique_ptr<ViewportPresenter>(new ViewportPresenter(window, std::move(viewport)));
}

ViewportPresenter::ViewportPresenter(QWidget *window, std::unique_ptr<ViewportSurface> surface)
    : window_(window), surface_(std::move(surface)), bufferAdded_([this] { surface_->addBuffer(window_); })
{
    presenters().insert(window_, this);
    // The toolkit paints nothing of the window from now on, and so holds no
    // buffer of it: the window's updates are off (which also keeps the first
    // expose from drawing it). Only the window's own: the toolkit's
    // setUpdatesEnabled() would turn off every control's too, and
    // QWidget::render() leaves out controls whose updates are off.
    window_->setAttribute(Qt::WA_UpdatesDisabled);

    retryTimer_.setSingleShot(true);
    retryTimer_.setInterval(kRetryInterval);
    QObject::connect(&retryTimer_, &QTimer::timeout, [this] { presentPending(); });
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kRestAfter);
    QObject::connect(&restTimer_, &QTimer::timeout, [this] { surface_->releaseSpareBuffers(); });
}

ViewportPresenter::~ViewportPresenter()
{
    presenters().remove(window_);
    window_->setAttribute(Qt::WA_UpdatesDisabled, false);
    window_->update();
}

void ViewportPresenter::present(const QRegion &region, bool whileDrawing)
{
    const QRegion due = region + std::exchange(changed_, QRegion());
    const QWindow *window = window_->windowHandle();
    if ((due.isEmpty() && !surface_->hasSkipped()) || !window || !window->handle())
        return;
    surface_->present(window_, due, window->handle()->geometry().size(),
                      whileDrawing ? ViewportSurface::Pacing::OncePerFrame : ViewportSurface::Pacing::Now);
    restTimer_.start();
    if (surface_->wantsAnotherBuffer())
        bufferAdded_.request();
    // Whatever waits for a buffer goes out once the compositor releases
    // one; while a pattern is drawn, its next present takes it along.
    if (!whileDrawing && surface_->hasSkipped() && !retryTimer_.isActive())
        retryTimer_.start();
}

void ViewportPresenter::configured()
{
    configurePresent_.request();
}

// The compositor waits for a commit after each configure (sway shows the
// window's new state only then): the whole window is presented.
void ViewportPresenter::applyConfigure()
{
    surface_->configured();
    present(window_->rect(), false);
}

// Presents what changed since the last present, and what a present that
// found every buffer held left.
void ViewportPresenter::presentPending()
{
    present(QRegion(), false);
    DisplayServer::flush();
}

void ViewportPresenter::noteChanged(const QWidget *widget, const QRegion &region)
{
    if (presenters().isEmpty() || !widget)
        return;
    const QWidget *top = widget->window();
    if (ViewportPresenter *presenter = presenters().value(top)) {
        presenter->changed_ += region.translated(widget->mapTo(top, QPoint(0, 0)));
        // Changes come one widget at a time: they go out together.
        presenter->changedPresent_.request();
    }
}

void ViewportPresenter::notePlaced(QWidget *widget)
{
    if (presenters().isEmpty() || widget->isWindow() || !presenters().contains(widget->window()))
        return;
    widget->setAttribute(Qt::WA_UpdatesDisabled, false);
    noteChanged(widget->parentWidget(), widget->parentWidget()->rect());
}
