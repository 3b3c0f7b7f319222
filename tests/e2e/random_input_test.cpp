// Random input on a real X server, seeded and reproducible: clicks, double
// clicks, presses released elsewhere, keys and window resizes over the
// launcher and every kind of test. Once the program has worked off all of it,
// it still runs, the pointer is visible, at most four clicks bring back the
// white launcher, and the launcher is centred for the window's size.
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "harness/x11/X11Client.h"
#include "support/TestMain.h"

#include <X11/keysym.h>

#include <random>

using namespace Harness;

namespace {

const QSize kScreen(800, 600);
// Up to 1500 events may have queued up, among them whole box tests.
constexpr int kWorkOffTimeoutMs = 60000;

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
    X11Client *x = s.x11();
    if (!x)
        QSKIP("keys, window moves and the round trip through the program are X11's");
    QVERIFY2(s.start(SessionOptions(kScreen)), qPrintable(s.errorString()));
    const auto window = s.appWindow();
    QVERIFY(window);
    x->setFocus(window->id);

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
            x->key(keys[uniform(0, int(std::size(keys)) - 1)]);
        } else if (action < 95) {
            size = uniform(0, 2) ? QSize(uniform(1, kScreen.width()), uniform(1, kScreen.height())) : kScreen;
            x->moveResizeWindow(window->id, QRect(QPoint(0, 0), size));
        } else {
            QTest::qWait(uniform(0, 300));
        }
        if (i % 250 == 249)
            QVERIFY2(s.app.isRunning(), qPrintable(QStringLiteral("ended after event %1").arg(i)));
    }

    x->moveResizeWindow(window->id, QRect(QPoint(0, 0), kScreen));
    size = kScreen;
    // The program works off what queued up; a test pattern is drawn to its
    // end before the next event is handled.
    QVERIFY2(x->syncWithProgram(window->id, kWorkOffTimeoutMs), "the program did not answer");
    QVERIFY(s.app.isRunning());
    QVERIFY2(!x->pointerHidden(), "the pointer was left hidden");

    // The corner lies on the window itself, or on the text test's top-left
    // label: a click there ends any test, or moves the text test on.
    int clicks = 0;
    while (!launcherShows(s.client.grab(), size) && clicks < 4) {
        s.client.singleClick(QPoint(1, 1));
        ++clicks;
        QVERIFY2(x->syncWithProgram(window->id), "the program did not answer");
    }
    QVERIFY2(launcherShows(s.client.grab(), size),
             qPrintable(QStringLiteral("no launcher after %1 clicks").arg(clicks)));
    QVERIFY(s.app.isRunning());
}

VELMORA_TEST_MAIN(RandomInputTest)
#include "random_input_test.moc"
