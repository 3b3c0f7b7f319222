// Random input on a real display server, seeded and reproducible: clicks,
// double clicks, presses released elsewhere, and on X11 also keys and window
// resizes, over the launcher and every kind of test. Once the program has
// worked off all of it, it still runs, the pointer is visible, at most four
// clicks bring back the white launcher, and the launcher is centred for the
// window's size.
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "harness/wayland/WaylandProgramClient.h"
#include "harness/x11/X11Client.h"
#include "support/TestMain.h"

#include <X11/keysym.h>

#include <random>

using namespace Harness;

namespace {

const QSize kScreen(800, 600);
// Up to 1500 events may have queued up, among them whole box tests.
constexpr int kWorkOffTimeoutMs = 60000;
// Clicks that may be needed to get back to the launcher: three to go
// through the text test's remaining stages, one to end it.
constexpr int kClicksToLauncher = 4;
// lblInformation, the blue asterisk, inside pnlControl.
using TestSupport::kAsterisk;

} // namespace

class RandomInputTest : public QObject {
    Q_OBJECT
private slots:
    void randomSession_data();
    void randomSession();

private:
    void workOffOnX11(Session &s, X11Client &x, unsigned long window);
    void workOffOnWayland(Session &s, WaylandProgramClient &w);
};

void RandomInputTest::randomSession_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<int>("events");
    QTest::newRow("seed 1") << 1u << 1500;
    QTest::newRow("seed 20261216") << 20261216u << 1500;
}

void RandomInputTest::randomSession()
{
    QFETCH(uint, seed);
    QFETCH(int, events);
    Session s;
    QVERIFY2(s.start(SessionOptions(kScreen)), qPrintable(s.errorString()));
    const auto window = s.appWindow();
    QVERIFY(window);
    // Keys and window moves are sent on X11 only: Wayland lets a test
    // neither move a window nor, without a virtual keyboard, press keys.
    // Their turns are drawn all the same, so the pointer's part is the same
    // sequence on both.
    X11Client *x = s.x11();
    if (x)
        x->setFocus(window->id);

    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    QSize size = kScreen;
    // Any point of the window but the exit picture and the asterisk, which
    // would end the program or open a modal box.
    auto randomPoint = [&] {
        const QRect exit(exitOrigin(size), QSize(kPictureSide, kPictureSide));
        const QRect asterisk(launcherOrigin(size) + kAsterisk.topLeft(), kAsterisk.size());
        for (;;) {
            const QPoint p(uniform(0, size.width() - 1), uniform(0, size.height() - 1));
            if (!exit.adjusted(-2, -2, 2, 2).contains(p) && !asterisk.adjusted(-2, -2, 2, 2).contains(p))
                return p;
        }
    };
    const auto thumbnails = thumbnailPlaces();
    auto thumbnailPoint = [&] {
        const QPoint p = launcherOrigin(size) + thumbnails[uniform(0, int(thumbnails.size()) - 1)].at +
                         QPoint(uniform(0, 33), uniform(0, 33));
        return QRect(QPoint(0, 0), size).contains(p) ? p : randomPoint();
    };
    const unsigned long keys[] = {XK_Escape, XK_Return, XK_space, XK_a, XK_F1, XK_Tab, XK_Left, XK_Delete};

    for (int i = 0; i < events; ++i) {
        const int action = uniform(0, 99);
        if (action < 35) {
            s.client.click(thumbnailPoint());
        } else if (action < 60) {
            s.client.click(randomPoint());
        } else if (action < 70) {
            const QPoint p = randomPoint();
            s.client.doubleClick(p.x(), p.y());
        } else if (action < 80) {
            const QPoint from = uniform(0, 1) ? thumbnailPoint() : randomPoint(), to = randomPoint();
            s.client.move(from.x(), from.y());
            s.client.press();
            s.client.move(to.x(), to.y());
            s.client.release();
        } else if (action < 90) {
            const unsigned long key = keys[uniform(0, int(std::size(keys)) - 1)];
            if (x)
                x->key(key);
        } else if (action < 95) {
            const QSize wanted =
                uniform(0, 2) ? QSize(uniform(1, kScreen.width()), uniform(1, kScreen.height())) : kScreen;
            if (x) {
                size = wanted;
                x->moveResizeWindow(window->id, QRect(QPoint(0, 0), size));
            }
        } else {
            QTest::qWait(uniform(0, 300));
        }
        if (i % 250 == 249)
            QVERIFY2(s.app.isRunning(), qPrintable(QStringLiteral("ended after event %1").arg(i)));
    }

    if (x) {
        x->moveResizeWindow(window->id, QRect(QPoint(0, 0), kScreen));
        size = kScreen;
        workOffOnX11(s, *x, window->id);
    } else {
        workOffOnWayland(s, *s.wayland());
    }
}

// The program works off what queued up (a test pattern is drawn to its end
// before the next event is handled), and each click after that is handled
// before the next: the round trip through the program tells.
void RandomInputTest::workOffOnX11(Session &s, X11Client &x, unsigned long window)
{
    QVERIFY2(x.syncWithProgram(window, kWorkOffTimeoutMs), "the program did not answer");
    QVERIFY(s.app.isRunning());
    QVERIFY2(!x.pointerHidden(), "the pointer was left hidden");

    // The corner lies on the window itself, or on the text test's top-left
    // label: a click there ends any test, or moves the text test on.
    int clicks = 0;
    while (!launcherShows(s.client.grab(), kScreen) && clicks < kClicksToLauncher) {
        s.client.singleClick(QPoint(1, 1));
        ++clicks;
        QVERIFY2(x.syncWithProgram(window), "the program did not answer");
    }
    QVERIFY2(launcherShows(s.client.grab(), kScreen),
             qPrintable(QStringLiteral("no launcher after %1 clicks").arg(clicks)));
    QVERIFY(s.app.isRunning());
}

// On Wayland a test sees the program take its input in, but its handling
// only in its effects. So: once all of it is taken in and the pointer is
// shown again, clicks go to the asterisk's place, each one awaited until it
// has shown its effect. On a test pattern it brings back the launcher (or
// moves the text test on); on the launcher it opens the information box,
// which proves that everything before it has been handled.
void RandomInputTest::workOffOnWayland(Session &s, WaylandProgramClient &w)
{
    QVERIFY2(w.waitUntilTakenIn(kWorkOffTimeoutMs), "the program did not take its input in");
    QVERIFY2(waitFor([&] { return !w.pointerHidden(); }, kWorkOffTimeoutMs), "the pointer was left hidden");
    QVERIFY(s.app.isRunning());

    const QPoint asterisk = launcherOrigin(kScreen) + kAsterisk.center();
    const auto boxOpen = [&] {
        const auto windows = w.topLevels();
        return windows && windows->size() == 2;
    };
    int clicks = 0;
    bool opened = false;
    while (!opened && clicks <= kClicksToLauncher) {
        const QImage before = w.grab();
        s.client.singleClick(asterisk);
        ++clicks;
        QVERIFY2(s.client.waitUntil([&](const QImage &i) { return (opened = boxOpen()) || i != before; }),
                 qPrintable(QStringLiteral("click %1 showed no effect").arg(clicks)));
    }
    QVERIFY2(opened, qPrintable(QStringLiteral("no launcher after %1 clicks").arg(clicks - 1)));
    QVERIFY(s.app.isRunning());
}

VELMORA_TEST_MAIN(RandomInputTest)
#include "random_input_test.moc"
