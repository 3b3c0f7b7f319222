#include "toolkit/Form.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/Panel.h"
#include "toolkit/ScreenPresenter.h"
#include "toolkit/ScreenScale.h"
#include "toolkit/ViewportPresenter.h"
#include "toolkit/WaylandShell.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstring>
#include <utility>

TForm::TForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), presenter_(std::make_unique<ScreenPresenter>(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    Canvas.setPresenter(presenter_.get());
    Canvas.setImageProvider([this] { return &ensureSurface(); });
    connect(&ScreenScale::notifier(), &ScreenScale::Notifier::rescaled, this, [this](QScreen *rescaled) {
        if (rescaled == screen() && isVisible())
            showAgainAtNewScale();
    });
}

TForm::~TForm() = default;

void TForm::setColor(TColor color)
{
    color_ = color;
    if (!surface_.isNull())
        surface_.fill(colorToRgb(color));
    update();
    ViewportPresenter::noteChanged(this, rect());
}

// A new surface, of the client size, is all background colour. Its rows are
// padded to an odd number of 64-byte cache lines: a vertical line then
// spreads over all cache sets instead of landing again and again in the same
// few.
QImage &TForm::ensureSurface() const
{
    if (!surface_.isNull())
        return surface_;
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    qsizetype stride = (qsizetype(w) * 4 + 63) / 64 * 64;
    if ((stride / 64) % 2 == 0)
        stride += 64;
    surfaceBits_ = std::make_unique<uchar[]>(std::size_t(stride) * std::size_t(h));
    surface_ = QImage(surfaceBits_.get(), w, h, stride, QImage::Format_RGB32);
    surface_.fill(colorToRgb(color_));
    return surface_;
}

// A surface already made keeps its old pixels where they still fit and shows
// the background colour in any new area.
void TForm::resizeSurface()
{
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    if (surface_.isNull() || (surface_.width() == w && surface_.height() == h))
        return;
    QImage old = surface_;
    std::unique_ptr<uchar[]> oldBits = std::move(surfaceBits_);
    surface_ = QImage();
    ensureSurface();
    const int copyW = std::min(w, old.width()), copyH = std::min(h, old.height());
    for (int y = 0; y < copyH; ++y)
        std::memcpy(surface_.scanLine(y), old.constScanLine(y), std::size_t(copyW) * 4);
}

void TForm::showFullScreenOnPointerScreen()
{
    exposed_ = false;
    askFullScreenOnExpose_ = false;
    if (DisplayServer::kind() == DisplayServer::Kind::Wayland) {
        // A Wayland client neither knows where the pointer is nor places its
        // windows: it asks for full screen without naming an output, before
        // the window is first drawn, and the compositor puts it on the output
        // the user works on.
        create();
        // A window made anew at a new scale gets no show event: the widget
        // stayed shown.
        windowHandle()->installEventFilter(this);
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm::followScreen, Qt::UniqueConnection);
        // A compositor may answer the window's first commit with a size of
        // its own choosing (none) before it answers the full-screen request,
        // and the toolkit then draws the first buffer at the window's size.
        // That size is the screen's, so that the first frame shown is already
        // the full-screen launcher and not a smaller window.
        if (QScreen *screen = windowHandle()->screen())
            setGeometry(screen->geometry());
        show();
        if (!WaylandShell::requestFullScreen(windowHandle()))
            showFullScreen();
        presenter_->windowShown();
        return;
    }
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Without a window manager a full-screen request alone leaves the window
    // at its old size, so the geometry is set to the screen's first.
    create();
    if (QWindow *window = windowHandle()) {
        window->setScreen(screen);
        connect(window, &QWindow::screenChanged, this, &TForm::followScreen, Qt::UniqueConnection);
    }
    if (screen)
        setGeometry(screen->geometry());
    showFullScreen();
    followScreen(screen);
}

// The window's buffers still have the old scale: the window is made anew on
// the display server and shown full screen again, laid out in device pixels.
void TForm::showAgainAtNewScale()
{
    presenter_->windowSurfaceGone();
    destroy();
    // The full-screen state belonged to the old window; the new one asks anew.
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    showFullScreenOnPointerScreen();
}

// Keeps the window over the whole screen when the screen's size changes. A
// Wayland compositor resizes a full-screen window itself.
void TForm::followScreen(QScreen *screen)
{
    disconnect(screenGeometryConnection_);
    if (!screen || DisplayServer::kind() == DisplayServer::Kind::Wayland)
        return;
    screenGeometryConnection_ = connect(screen, &QScreen::geometryChanged, this, [this](const QRect &geometry) {
        if (windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))
            setGeometry(geometry);
    });
}

void TForm::ShowBackgroundNow()
{
    // Through a viewport the window is rendered straight into it: the
    // toolkit's own copy is hidden, and the toolkit repaints it later.
    if (presenter_->drawsThroughViewport())
        presenter_->presentImage(rect());
    else if (isVisible())
        repaint();
    presenter_->presentNow();
}

void TForm::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect r = event->rect();
    if (surface_.isNull())
        painter.fillRect(r, toQColor(color_));
    else
        painter.drawImage(r.topLeft(), surface_, r);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    resizeSurface();
    // Client-aligned panels fill the client area, hidden or not, so that the
    // launcher comes back laid out for the size the window has then.
    for (QObject *child : children()) {
        if (auto *panel = qobject_cast<TPanel *>(child); panel && panel->Align() == TAlign::alClient)
            panel->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
    presenter_->windowConfigured();
    if (OnResize)
        ErrorReport::invoke(OnResize, this);
}

void TForm::afterFirstPaint(std::function<void()> action)
{
    afterFirstPaint_.push_back(std::move(action));
}

// The window's first paint answers its first expose, which the native window
// receives and hands to the widgets to paint at once; what waits for that
// paint runs from the event loop after it. Every expose also tells the
// presenter that the window may be drawn.
bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
        exposed_ = true;
        if (std::exchange(askFullScreenOnExpose_, false))
            showFullScreen();
        presenter_->windowExposed();
        if (!afterFirstPaint_.empty())
            QTimer::singleShot(0, this, [actions = std::exchange(afterFirstPaint_, {})] {
                for (const std::function<void()> &action : actions)
                    action();
            });
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::showEvent(QShowEvent *event)
{
    if (QWindow *window = windowHandle())
        window->installEventFilter(this);
    QWidget::showEvent(event);
    ScreenScale::checkDevicePixels(windowHandle());
    if (OnShow && !event->spontaneous())
        ErrorReport::invoke(OnShow, this);
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    presenter_->windowConfigured();
    // A window manager may answer the map of a window that asked to be full
    // screen with a state of its own, before it has shown the window (sway's
    // X11 support does so now and then when busy, writing the state it had
    // for the window before the request). The window asked, and the user has
    // not yet seen it: it asks again once it is on the screen.
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    if (event->spontaneous() && !exposed_ && (change->oldState() & Qt::WindowFullScreen) &&
        !(windowState() & Qt::WindowFullScreen)) {
        askFullScreenOnExpose_ = true;
        return;
    }
    if (normalBounds_.isValid() &&
        !(windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized)))
        setGeometry(normalBounds_);
}

void TForm::mousePressEvent(QMouseEvent *event)
{
    click_.press(event);
}

void TForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (click_.release(event, this) && OnClick)
        ErrorReport::invoke(OnClick, this);
}

void TForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    click_.doubleClick(event);
}

// The window has no keyboard commands: every key is taken and does nothing.
void TForm::keyPressEvent(QKeyEvent *event)
{
    event->accept();
}

void TForm::keyReleaseEvent(QKeyEvent *event)
{
    event->accept();
}
