// Random input on a real X server, seeded and reproducible: clicks, double
// clicks, presses released elsewhere, keys and window resizes over the
// launcher and every kind of test. Afterwards the program still runs, the
// pointer is visible, at most four clicks bring back the white launcher, and
// the launcher is centred for the window's size.
#include "harness/Launcher.h"
#include "harness/WindowControl.h"
#include "harness/XSession.h"
#include "support/TestMain.h"

#include <X11/keysym.h>

#include <random>

using namespace XHarness;

namespace {

const QSize kScreen(800, 600);

} // namespace

class RandomInputTest : public QObject {
    Q_OBJECT
private slots:
    void randomSession_data();
    void randomSession();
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
    s.x.setFocus(window->id);

    std::mt19937 rng(seed);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    QSize size = kScreen;
    // Any point of the window but the exit picture and the asterisk, which
    // would end the program or open a modal box.
    auto randomPoint = [&] {
        const QRect exit(exitOrigin(size), QSize(kPictureSide, kPictureSide));
        const QRect asterisk(launcherOrigin(size) + QPoint(670, 212), QSize(15, 18));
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
            s.x.click(thumbnailPoint());
        } else if (action < 60) {
            s.x.click(randomPoint());
        } else if (action < 70) {
            const QPoint p = randomPoint();
            s.x.doubleClick(p.x(), p.y());
        } else if (action < 80) {
            const QPoint from = uniform(0, 1) ? thumbnailPoint() : randomPoint(), to = randomPoint();
            s.x.move(from.x(), from.y());
            s.x.press();
            s.x.move(to.x(), to.y());
            s.x.release();
        } else if (action < 90) {
            s.x.key(keys[uniform(0, int(std::size(keys)) - 1)]);
        } else if (action < 95) {
            size = uniform(0, 2) ? QSize(uniform(1, kScreen.width()), uniform(1, kScreen.height())) : kScreen;
            moveResizeWindow(s.x, window->id, QRect(QPoint(0, 0), size));
        } else {
            QTest::qWait(uniform(0, 300));
        }
        if (i % 250 == 249)
            QVERIFY2(s.app.isRunning(), qPrintable(QStringLiteral("ended after event %1").arg(i)));
    }

    moveResizeWindow(s.x, window->id, QRect(QPoint(0, 0), kScreen));
    size = kScreen;
    // Let the program work off what queued up: the screen stays the same.
    QImage previous;
    QVERIFY(s.x.waitUntil(
        [&](const QImage &screen) {
            QTest::qWait(300);
            const bool settled = screen == previous;
            previous = screen;
            return settled;
        },
        60000));
    QVERIFY(s.app.isRunning());
    QVERIFY2(!pointerHidden(s.x), "the pointer was left hidden");

    // The corner lies on the window itself, or on the text test's top-left
    // label: a click there ends any test, or moves the text test on.
    int clicks = 0;
    while (!launcherShows(s.x.grab(), size) && clicks < 4) {
        s.x.click(1, 1);
        ++clicks;
        s.x.waitUntil([&](const QImage &screen) { return launcherShows(screen, size); }, 1000);
        QTest::qWait(500); // the next click must not make a double click
    }
    QVERIFY2(s.x.waitUntil([&](const QImage &screen) { return launcherShows(screen, size); }, 3000),
             qPrintable(QStringLiteral("no launcher after %1 clicks").arg(clicks)));
    QVERIFY(s.app.isRunning());
}

VELMORA_TEST_MAIN(RandomInputTest)
#include "random_input_test.moc"
