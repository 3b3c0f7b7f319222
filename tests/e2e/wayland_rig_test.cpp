// The built program on a real Wayland compositor: a private headless sway,
// Qt's Wayland platform, clicks through a virtual pointer and the screen read
// back with grim. The launcher, a full-screen colour and back, the exit
// picture; and on two outputs, where the window opens.
#include "harness/Launcher.h"
#include "harness/ScreenChecks.h"
#include "harness/XSession.h"
#include "harness/wayland/SwayCompositor.h"
#include "harness/wayland/VirtualPointer.h"
#include "harness/wayland/WaylandScreen.h"
#include "support/TestMain.h"
#include "ui/thumbnails/Thumbnails.h"

#include <QTest>

#include <algorithm>
#include <optional>

using namespace WaylandHarness;
using XHarness::AppProcess;

namespace {

constexpr QSize kScreen(1024, 768);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// True when `image` shows the launcher over the whole of it: four white
// corners, and imgFullBlack's picture at its place, pixel for pixel.
bool launcherFills(const QImage &image)
{
    const QRect all = image.rect();
    for (const QPoint corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()}) {
        if (!XHarness::sameColour(image.pixel(corner), kWhite))
            return false;
    }
    static const QImage picture =
        Thumbnails::picture(QStringLiteral("imgFullBlack")).convertToFormat(QImage::Format_RGB32);
    const QRect place(XHarness::launcherOrigin(image.size()) + XHarness::kFullBlackAt, picture.size());
    return XHarness::imageMismatch(image.copy(place), picture).isEmpty();
}

// A compositor, a pointer in it, its screen, and the program on it. On a
// failed test it saves the screen and prints the compositor's log (the
// program's output is printed by AppProcess).
struct Rig {
    ~Rig()
    {
        if (QTest::currentTestFailed() && sway.isRunning()) {
            XHarness::saveImage(screen.grab(), XHarness::currentTestName());
            qInfo("sway's log:\n%s", qPrintable(sway.log()));
        }
    }

    // Starts the compositor with `options`, puts the pointer at `pointerAt`
    // and starts the program on Qt's Wayland platform.
    bool start(const SwayOptions &options, QPointF pointerAt)
    {
        if (!sway.start(options)) {
            error = sway.errorString();
            return false;
        }
        screen.setEnvironment(sway.clientEnvironment());
        if (!pointer.open(sway.waylandSocket()) || !pointer.move(pointerAt)) {
            error = pointer.errorString();
            return false;
        }
        if (!app.start(sway.x11Display(), sway.clientEnvironment() << QStringLiteral("QT_QPA_PLATFORM=wayland"))) {
            error = app.errorString();
            return false;
        }
        return true;
    }

    SwayCompositor sway;
    VirtualPointer pointer;
    WaylandScreen screen;
    AppProcess app;
    QString error;
};

} // namespace

class WaylandRigTest : public QObject {
    Q_OBJECT

private slots:
    void fullBlackAndBack();
    void opensOnFocusedOutput();
};

// The launcher fills the output; imgFullBlack turns the whole screen black,
// a click brings back the same launcher, and the exit picture ends the
// program with status 0.
void WaylandRigTest::fullBlackAndBack()
{
    Rig rig;
    QVERIFY2(rig.start({}, QPointF(0, 0)), qPrintable(rig.error));
    QVERIFY2(rig.screen.waitUntil(launcherFills, XHarness::kStartTimeoutMs), "the launcher did not fill the screen");
    const QImage launcher = rig.screen.lastGrab();
    QCOMPARE(launcher.size(), kScreen);

    QVERIFY(rig.pointer.click(XHarness::thumbnailCentre(kScreen, XHarness::thumbnailAt("imgFullBlack"))));
    const bool black = rig.screen.waitUntil(
        [](const QImage &i) { return XHarness::colourMismatch(i, i.rect(), kBlack).isEmpty(); });
    QVERIFY2(black, qPrintable(XHarness::colourMismatch(rig.screen.lastGrab(), rig.screen.lastGrab().rect(), kBlack)));

    QTest::qWait(XHarness::kClickGapMs);
    QVERIFY(rig.pointer.click(QPointF(kScreen.width() / 2, kScreen.height() / 2)));
    const bool back =
        rig.screen.waitUntil([&](const QImage &i) { return XHarness::imageMismatch(i, launcher).isEmpty(); });
    QVERIFY2(back, qPrintable(XHarness::imageMismatch(rig.screen.lastGrab(), launcher)));

    QTest::qWait(XHarness::kClickGapMs);
    QVERIFY(rig.pointer.click(XHarness::exitCentre(kScreen)));
    QCOMPARE(rig.app.waitForExit(), 0);
}

// With the pointer on the second of two outputs, sway focuses that output,
// and a window asking for full screen belongs there: where the user is.
void WaylandRigTest::opensOnFocusedOutput()
{
    Rig rig;
    const SwayOptions twoOutputs{{{kScreen, 1}, {kScreen, 1}}};
    QVERIFY2(rig.start(twoOutputs, QPointF(kScreen.width() * 1.5, kScreen.height() / 2)), qPrintable(rig.error));
    const auto focused = rig.sway.focusedOutput();
    QVERIFY2(focused && focused->name == QLatin1String("HEADLESS-2"), "the pointer did not focus the second output");

    std::optional<SwayCompositor::Window> window;
    const bool fullScreen = rig.sway.waitForWindows(
        [&](const QList<SwayCompositor::Window> &all) {
            const auto app = std::find_if(all.begin(), all.end(), [&](const auto &w) { return w.pid == rig.app.pid(); });
            window = app == all.end() ? std::nullopt : std::optional(*app);
            return window && window->fullscreen;
        },
        XHarness::kStartTimeoutMs);
    QVERIFY2(fullScreen, "the program's window did not go full screen");

    QEXPECT_FAIL("", "opens on the first output: Qt 6.4 asks for full screen on the window's own screen, "
                     "the first output, instead of leaving the output to the compositor", Continue);
    QCOMPARE(window->output, QStringLiteral("HEADLESS-2"));

    // Wherever it opened, it fills that output and answers the pointer there.
    QVERIFY2(rig.screen.waitUntil(launcherFills, XHarness::kDefaultTimeoutMs, window->output),
             qPrintable(QStringLiteral("the launcher did not fill %1").arg(window->output)));
    QVERIFY(rig.pointer.click(window->rect.topLeft() + XHarness::exitCentre(kScreen)));
    QCOMPARE(rig.app.waitForExit(), 0);
}

VELMORA_TEST_MAIN(WaylandRigTest)
#include "wayland_rig_test.moc"
