// Where the window opens when there are two outputs: a headless sway with
// two, the pointer moved onto the second, which focuses it. The program on
// Qt's Wayland platform asks for full screen without naming an output, so
// sway puts it on the focused output; on Qt's X11 platform through XWayland
// it opens on the screen under the pointer. Either way that is the second
// output, where the user is: the launcher fills it and answers clicks there.
#include "harness/AppProcess.h"
#include "harness/Launcher.h"
#include "harness/ScreenChecks.h"
#include "harness/wayland/SwayServer.h"
#include "harness/wayland/WaylandClient.h"
#include "support/TestMain.h"

#include <QScopeGuard>
#include <QTest>

#include <optional>

using namespace Harness;

namespace {

constexpr QSize kScreen(1024, 768);
const QString kSecondOutput = QStringLiteral("HEADLESS-2");

} // namespace

class OutputsTest : public QObject {
    Q_OBJECT

private slots:
    void opensWhereThePointerIs_data();
    void opensWhereThePointerIs();
};

void OutputsTest::opensWhereThePointerIs_data()
{
    QTest::addColumn<bool>("x11Program");
    QTest::newRow("Wayland") << false;
    QTest::newRow("X11 through XWayland") << true;
}

void OutputsTest::opensWhereThePointerIs()
{
    QFETCH(bool, x11Program);
    SwayServer server({.outputs = 2, .x11Program = x11Program});
    QVERIFY2(server.start({kScreen}), qPrintable(server.errorString()));
    WaylandClient client;
    QVERIFY2(client.connect(server), qPrintable(client.errorString()));
    AppProcess app;
    const auto saveOnFailure = qScopeGuard([&] {
        if (QTest::currentTestFailed()) {
            saveImage(client.grab(), currentTestName());
            qInfo("sway's log:\n%s", qPrintable(server.compositor().log()));
        }
    });

    // The outputs stand side by side: the second one's middle.
    client.move(kScreen.width() + kScreen.width() / 2, kScreen.height() / 2);
    const auto focused = server.compositor().focusedOutput();
    QVERIFY2(focused && focused->name == kSecondOutput, "the pointer did not focus the second output");

    QVERIFY2(app.start(server), qPrintable(app.errorString()));
    client.watchProgram(app);
    std::optional<SwayCompositor::Window> window;
    const bool fullScreen = waitFor(
        [&] {
            window = server.compositor().windowOf(app.pid());
            return window && window->fullscreen;
        },
        kStartTimeoutMs);
    if (!fullScreen) {
        QStringList seen;
        for (const SwayCompositor::Window &w : server.compositor().windows())
            seen << QStringLiteral("pid %1 on %2%3").arg(w.pid).arg(w.output, w.fullscreen ? QStringLiteral(", full screen") : QString());
        QFAIL(qPrintable(QStringLiteral("the program's window (pid %1) did not go full screen; windows: %2")
                             .arg(app.pid())
                             .arg(seen.isEmpty() ? QStringLiteral("none") : seen.join(QStringLiteral("; ")))));
    }
    QCOMPARE(window->output, kSecondOutput);

    QImage shown;
    const bool launcher = waitFor([&] {
        shown = client.grabOutput(kSecondOutput);
        return !shown.isNull() && launcherShows(shown, kScreen);
    });
    QVERIFY2(launcher, "the launcher did not fill the second output");
    QCOMPARE(shown.size(), kScreen);

    client.click(QPoint(kScreen.width(), 0) + exitCentre(kScreen));
    QCOMPARE(app.waitForExit(), 0);
}

VELMORA_TEST_MAIN(OutputsTest)
#include "outputs_test.moc"
