#include "toolkit/Application.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/FontConfiguration.h"
#include "toolkit/ScreenScale.h"
#include "toolkit/ViewportPresenter.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
// The points of a pointer event are set through the toolkit's private
// mutator; checked against Qt 6.4 (VELMORA_CHECKED_QT_VERSION in the top
// CMakeLists.txt).
#include <QtGui/private/qeventpoint_p.h>

#include <cmath>

namespace {

bool isMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

// Events after which a control's parent looks different where the control
// was or now is (ViewportPresenter::notePlaced).
bool changesLayout(QEvent::Type type)
{
    return type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move || type == QEvent::Resize;
}

QPointF floored(QPointF p)
{
    return QPointF(std::floor(p.x()), std::floor(p.y()));
}

// Device pixel (x, y) covers the positions from x to x + 1, and a position
// in it acts on it. A Wayland output of fractional scale gives positions in
// fractions of a device pixel, which the toolkit would round to the nearest
// pixel edge when it looks for the widget under the pointer; each is taken
// down to the corner of its pixel first, before any widget sees it.
void toPixelCorner(QMouseEvent *event)
{
    for (qsizetype i = 0; i < event->pointCount(); ++i) {
        QEventPoint &point = event->point(i);
        if (point.position() == floored(point.position()) && point.globalPosition() == floored(point.globalPosition()))
            continue;
        QMutableEventPoint::detach(point);
        QMutableEventPoint::setPosition(point, floored(point.position()));
        QMutableEventPoint::setScenePosition(point, floored(point.scenePosition()));
        QMutableEventPoint::setGlobalPosition(point, floored(point.globalPosition()));
    }
}

} // namespace

void Application::prepareExactPixels()
{
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_USE_PHYSICAL_DPI");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // On Wayland the toolkit counts a window as hidden, and stops painting
    // it, once a frame callback is 100 ms late. A compositor that renders in
    // software may answer that late after a full-screen frame, and what the
    // toolkit paints meanwhile (a pattern being drawn, the launcher coming
    // back) would stay off the screen until it does. The window is
    // full-screen and shown until the program ends, so the check is off.
    qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
    // The program owns the rounding policy, whatever the environment says
    // (the variable would override the call). Up to Qt 6.4 it is Floor: the
    // toolkit then makes no fractional-scale object for a window, and the
    // program follows the compositor's preferred scale through one of its
    // own (SurfaceScale). From Qt 6.5 on it is PassThrough, under which the
    // toolkit follows that scale itself (ScreenScale.h); the program then
    // makes no such object, as a second one would be a protocol error.
    qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(DisplayServer::toolkitScalesFractionally
                                                             ? Qt::HighDpiScaleFactorRoundingPolicy::PassThrough
                                                             : Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    ScreenScale::keepDevicePixels();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // A hint is the toolkit's own text, drawn in the desktop's face through
    // the system's font configuration, which must be current before the
    // toolkit first looks for a face: it keeps what it finds then.
    if (event->type() == QEvent::ToolTip)
        FontConfiguration::useSystem();
    else if (changesLayout(event->type()) && receiver->isWidgetType())
        ViewportPresenter::notePlaced(static_cast<QWidget *>(receiver));
    else if (isMouseEvent(event->type()) && receiver->isWindowType())
        toPixelCorner(static_cast<QMouseEvent *>(event));
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorReport::reportCurrentException();
        return false;
    }
}
