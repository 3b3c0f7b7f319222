/*
 * Runs a display server, a client on it and the program as one unit, whichever backend is chosen.
 * start() brings them up in that order, stops at the first failure with its text in error_, and
 * succeeds once the window is painted. Tear-down goes the other way, after the evidence of a
 * failed test has been collected.
 */
#include "harness/Session.h"

#include "harness/wayland/WaylandProgramClient.h"
#include "harness/x11/X11Client.h"

#include <QTest>

namespace Harness {

namespace {
constexpr QRgb kLauncherBackground = qRgb(255, 255, 255);
}

QString refusal(const SessionOptions &options)
{
    // The server made here is only asked; it is not started.
    return makeDisplayServer(backendFromEnvironment())->refusal(ScreenOptions{options.screen, options.dpi});
}

// Members are initialised in the order of their declaration: the client is created from the
// server, and the public references bind to the objects the two pointers own.
Session::Session(Backend backend)
    : backend_(backend), server_(makeDisplayServer(backend)), client_(server_->createClient()), server(*server_),
      client(*client_)
{
}

Session::~Session()
{
    // Comes first, because the screen can be saved only while the client is still connected.
    if (QTest::currentTestFailed())
        reportFailure();
    // The program goes before the client, the client before the server.
    app.kill();
    client.disconnect();
}

X11Client *Session::x11() const
{
    return dynamic_cast<X11Client *>(client_.get());
}

WaylandProgramClient *Session::wayland() const
{
    return dynamic_cast<WaylandProgramClient *>(client_.get());
}

bool Session::start(const SessionOptions &options)
{
    options_ = options;
    // Lets a restarted session report a failure again.
    reported_ = false;
    if (!server.start(ScreenOptions{options.screen, options.dpi})) {
        error_ = server.errorString();
        return false;
    }
    if (!client.connect(server)) {
        error_ = client.errorString();
        return false;
    }
    // The pointer starts in the screen's centre; put it in a corner, where
    // no control of the launcher lies and no hint can pop up.
    client.move(0, 0);
    if (!app.start(server, options.appEnvironment)) {
        error_ = app.errorString();
        return false;
    }
    client.watchProgram(app);
    return waitForPaintedWindow();
}

bool Session::waitForPaintedWindow()
{
    const QRect screen = screenRect();
    const QPoint corners[] = {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()};
    bool ended = false;
    const bool painted = client.waitUntil(
        [&](const QImage &image) {
            // Ending the wait with true saves the rest of the timeout when the program has died;
            // `ended` tells this case from a painted window.
            if (!app.isRunning()) {
                ended = true;
                return true;
            }
            // Only a known, empty list holds the wait up. A backend that cannot list windows gives
            // no value, and the corners alone decide.
            if (const auto windows = client.topLevels(); windows && windows->isEmpty())
                return false;
            for (const QPoint &corner : corners)
                if (!sameColour(image.pixel(corner), kLauncherBackground))
                    return false;
            return true;
        },
        kStartTimeoutMs);
    if (ended) {
        // The program has already ended, so a zero timeout is enough to get its status.
        error_ = QStringLiteral("the program ended at start-up with status %1").arg(app.waitForExit(0));
        return false;
    }
    if (painted)
        return true;

    QStringList seen;
    if (const auto windows = client.topLevels())
        for (const TopLevel &w : *windows)
            seen << QStringLiteral("%1,%2 %3x%4")
                        .arg(w.geometry.x())
                        .arg(w.geometry.y())
                        .arg(w.geometry.width())
                        .arg(w.geometry.height());
    QStringList colours;
    // Uses the grab that was judged last, so the message shows the colours that failed the check.
    for (const QPoint &corner : corners)
        colours << colourName(client.lastGrab().pixel(corner));
    error_ = QStringLiteral("no white window over the %1x%2 screen (windows: %3; corners: %4)")
                 .arg(screen.width())
                 .arg(screen.height())
                 .arg(seen.isEmpty() ? QStringLiteral("none") : seen.join(QStringLiteral("; ")),
                      colours.join(QLatin1Char(' ')));
    return false;
}

std::optional<TopLevel> Session::appWindow() const
{
    const auto windows = client.topLevels();
    if (!windows || windows->isEmpty())
        return std::nullopt;
    return windows->first();
}

QString Session::saveScreen(const QString &name)
{
    if (!client.isConnected())
        return {};
    return saveImage(client.grab(), name.isEmpty() ? currentTestName() : name);
}

void Session::reportFailure()
{
    // SessionPool and the destructor may both report the same failed test.
    if (reported_)
        return;
    reported_ = true;
    saveScreen();
    app.printOutput();
    // A server that went on its own (a crash) takes the program along.
    if (!server.isRunning())
        qInfo("the display server has ended; its output:\n%s", qPrintable(server.log()));
}

} // namespace Harness
