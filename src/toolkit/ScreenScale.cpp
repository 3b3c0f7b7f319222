#include "toolkit/ScreenScale.h"

#include "toolkit/DisplayServer.h"

#include <QGuiApplication>
#include <QScreen>
// The per-screen factor is the toolkit's own mechanism behind its
// QT_SCREEN_SCALE_FACTORS setting; the function that sets it for a screen
// while the application runs is not public.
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
