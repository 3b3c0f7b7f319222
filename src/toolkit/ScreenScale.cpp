#include "toolkit/ScreenScale.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/PlatformWarning.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
// The per-screen factor is the toolkit's own mechanism behind its
// QT_SCREEN_SCALE_FACTORS setting; the function that sets it for a screen
// while the application runs is not public. Checked against Qt 6.4
// (VELMORA_CHECKED_QT_VERSION in the top CMakeLists.txt, which refuses
// another minor version unless told otherwise); checkDevicePixels() reports a
// window that still comes out scaled.
#include <QtGui/private/qhighdpiscaling_p.h>

namespace {

void follow(QScreen *screen)
{
    ScreenScale::applyTo(screen);
    // A changed scale shows first as a changed geometry; the factor is set
    // again once the toolkit has finished updating the screen.
    QObject::connect(screen, &QScreen::geometryChanged, screen, [screen] { ScreenScale::applyTo(screen); },
                     Qt::QueuedConnection);
}

} // namespace

void ScreenScale::applyTo(QScreen *screen)
{
    if (!screen || qFuzzyCompare(screen->devicePixelRatio(), 1.0))
        return;
    const double platformScale = DisplayServer::platformScale(screen);
    if (platformScale <= 0)
        return;
    QHighDpiScaling::setScreenFactor(screen, 1.0 / platformScale);
    emit notifier().rescaled(screen);
}

ScreenScale::Notifier &ScreenScale::notifier()
{
    static Notifier instance;
    return instance;
}

void ScreenScale::keepDevicePixels()
{
    for (QScreen *screen : QGuiApplication::screens())
        follow(screen);
    QObject::connect(qApp, &QGuiApplication::screenAdded, qApp, &follow);
}

void ScreenScale::checkDevicePixels(const QWindow *window)
{
    static PlatformWarning scaled("a window has a device-pixel ratio other than 1 after the screen factor was set; "
                                  "patterns are drawn scaled");
    if (window && !qFuzzyCompare(window->devicePixelRatio(), 1.0))
        scaled.say();
}
