#include "toolkit/ScreenScale.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/PlatformWarning.h"
#include "toolkit/WaylandOutputs.h"

#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
// The per-screen factor is the toolkit's own mechanism behind its
// QT_SCREEN_SCALE_FACTORS setting; the function that sets it for a screen
// while the application runs is not public. Checked against Qt 6.4
// (VELMORA_CHECKED_QT_VERSION in the top CMakeLists.txt, which refuses
// another minor version unless told otherwise); checkDevicePixels() reports a
// window that still comes out scaled.
#include <QtGui/private/qhighdpiscaling_p.h>

namespace {

constexpr int kBaseDotsPerInch = 96;

// What is known of each screen, on the main thread.
struct ScreenState {
    std::optional<Scale> surfaceScale; // the compositor's preferred scale for a window's surface there
    QSize fullScreenSize;              // a full-screen window's configured size there
    Scale exactScale;                  // the scale widgets there are laid out for
};

QHash<const QScreen *, ScreenState> &states()
{
    static QHash<const QScreen *, ScreenState> known;
    return known;
}

// Says once for each different disagreement among the compositor's reports.
void sayDisagreement(const QString &disagreement, Scale chosen)
{
    static QSet<QString> said;
    if (disagreement.isEmpty() || said.contains(disagreement))
        return;
    said.insert(disagreement);
    std::fprintf(stderr, "velmora: the compositor's reports of the output scale disagree: %s; drawn at %g, "
                 "one buffer pixel on one device pixel\n", qPrintable(disagreement), chosen.factor());
}

// The scale widgets on `screen` are laid out for: the one the compositor's
// reports tell, where it can be shown exactly, otherwise the display
// server's own whole scale.
Scale chooseExactScale(const QScreen *screen, Scale wholeScale)
{
    WaylandOutputs *outputs = WaylandOutputs::instance();
    if (!outputs)
        return wholeScale;
    const ScreenState state = states().value(screen);
    ScaleReports reports = outputs->reports(screen);
    reports.surfaceScale = state.surfaceScale;
    reports.fullScreenSize = state.fullScreenSize;
    const ScaleChoice choice = chooseScale(reports);
    sayDisagreement(choice.disagreement, choice.scale);
    if (choice.scale.sameAs(wholeScale))
        return wholeScale;
    if (!outputs->canShowThroughViewport()) {
        static const QByteArray message =
            QStringLiteral("the compositor offers no %1; at a fractional output scale windows are drawn at the "
                           "next whole scale and shrunk by the compositor")
                .arg(outputs->missingForViewport().join(QStringLiteral(", ")))
                .toLocal8Bit();
        static PlatformWarning noViewport(message.constData());
        noViewport.say();
        return wholeScale;
    }
    return choice.scale;
}

void applyToAll()
{
    for (QScreen *screen : QGuiApplication::screens())
        ScreenScale::applyTo(screen);
}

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
    if (!screen)
        return;
    const Scale wholeScale = DisplayServer::wholeScale(screen);
    if (wholeScale.factor() <= 0)
        return;
    const Scale exactScale = chooseExactScale(screen, wholeScale);
    states()[screen].exactScale = exactScale;
    // The toolkit's ratio for the screen is its factor times the whole
    // scale: 1 at a whole scale, above 1 where a viewport shows the pixels.
    if (qFuzzyCompare(screen->devicePixelRatio(), wholeScale.factor() / exactScale.factor()))
        return;
    QHighDpiScaling::setScreenFactor(screen, 1.0 / exactScale.factor());
    emit notifier().rescaled(screen);
}

void ScreenScale::setSurfaceScale(QScreen *screen, Scale scale)
{
    if (!screen || scale.factor() <= 0)
        return;
    states()[screen].surfaceScale = scale;
    applyTo(screen);
}

void ScreenScale::setFullScreenSize(QScreen *screen, QSize size)
{
    if (!screen || size.isEmpty() || states().value(screen).fullScreenSize == size)
        return;
    states()[screen].fullScreenSize = size;
    applyTo(screen);
}

bool ScreenScale::needsViewport(const QScreen *screen)
{
    return !DisplayServer::toolkitScalesFractionally && screen &&
           !exactScale(screen).sameAs(DisplayServer::wholeScale(screen));
}

Scale ScreenScale::exactScale(const QScreen *screen)
{
    if (!screen)
        return Scale();
    const auto known = states().constFind(screen);
    return known != states().cend() ? known->exactScale : DisplayServer::wholeScale(screen);
}

int ScreenScale::dotsPerInch(const QScreen *screen)
{
    if (!screen)
        return kBaseDotsPerInch;
    if (DisplayServer::kind() == DisplayServer::Kind::Wayland)
        return int(std::lround(kBaseDotsPerInch * exactScale(screen).factor()));
    return std::max(1, int(std::lround(screen->logicalDotsPerInchY())));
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
    QObject::connect(qApp, &QGuiApplication::screenRemoved, qApp,
                     [](QScreen *screen) { states().remove(screen); });
    // An output's new scale or logical size may come without a change the
    // toolkit reports (the output's whole scale stays 2 from 1.25 to 2).
    if (WaylandOutputs *outputs = WaylandOutputs::instance())
        QObject::connect(outputs, &WaylandOutputs::outputChanged, qApp, &applyToAll, Qt::QueuedConnection);
}

void ScreenScale::checkDevicePixels(const QWindow *window)
{
    static PlatformWarning scaled("a window has a device-pixel ratio other than 1 after the screen factor was set; "
                                  "patterns are drawn scaled");
    if (window && !qFuzzyCompare(window->devicePixelRatio(), 1.0) && !needsViewport(window->screen()) &&
        !DisplayServer::toolkitScalesFractionally)
        scaled.say();
}
