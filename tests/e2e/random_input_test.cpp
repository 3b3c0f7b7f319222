// Random input on a real X server, seeded and reproducible: clicks, double
// clicks, presses released elsewhere, keys and window resizes over the
// launcher and every kind of test. Afterwards the program still runs, the
// pointer is visible, at most four clicks bring back the white launcher, and
// the launcher is centred for the window's size.
#include "harness/WindowControl.h"
#include "harness/XSession.h"
#include "support/TestMain.h"

#include <X11/keysym.h>

#include <random>

using namespace XHarness;

namespace {

const QSize kScreen(800, 600);
const QSize kPanelSize(685, 434);
const QRgb kBorderGrey = qRgb(157, 157, 161);

// Top-left corners of the 47 thumbnails inside the launcher block.
const QPoint kThumbnails[] = {
    {0, 24},    {40, 24},   {80, 24},   {120, 24},  {176, 24},  {216, 24},  {256, 24},  {296, 24},
    {352, 24},  {392, 24},  {432, 24},  {472, 24},  {528, 24},  {568, 24},  {608, 24},  {648, 24},
    {176, 64},  {216, 64},  {256, 64},  {296, 64},  {352, 64},  {392, 64},  {432, 64},  {472, 64},
    {528, 64},  {568, 64},  {608, 64},  {648, 64},  {0, 139},   {40, 139},  {80, 139},  {176, 139},
    {352, 139}, {528, 139}, {0, 237},   {176, 237}, {358, 237}, {528, 237}, {0, 318},   {0, 400},
    {40, 400},  {176, 400}, {216, 400}, {352, 400}, {392, 400}, {528, 400}, {568, 400},
};

// Where the launcher block lies in a window of `size`: centred, division
// truncating toward zero.
QPoint panelOrigin(QSize size)
{
    return QPoint((size.width() - kPanelSize.width()) / 2, (size.height() - kPanelSize.height()) / 2);
}

// The launcher shows, laid out for `size`: the full-black thumbnail with its
// raised border at its place in the centred block, on white.
bool launcherShows(const QImage &screen, QSize size)
{
    const QPoint black = panelOrigin(size) + QPoint(0, 139);
    return sameColour(screen.pixel(2, 2), qRgb(255, 255, 255)) &&
           sameColour(screen.pixel(black + QPoint(0, 0)), qRgb(255, 255, 255)) &&
           sameColour(screen.pixel(black + QPoint(1, 1)), kBorderGrey) &&
           sameColour(screen.pixel(black + QPoint(16, 16)), qRgb(0, 0, 0)) &&
           sameColour(screen.pixel(black + QPoint(33, 33)), kBorderGrey);
}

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
        const QRect exit(size.width() - 42, size.height() - 42, 34, 34);
        const QRect asterisk(panelOrigin(size) + QPoint(670, 212), QSize(15, 18));
        for (;;) {
            const QPoint p(uniform(0, size.width() - 1), uniform(0, size.height() - 1));
            if (!exit.adjusted(-2, -2, 2, 2).contains(p) && !asterisk.adjusted(-2, -2, 2, 2).contains(p))
                return p;
        }
    };
    auto thumbnailPoint = [&] {
        const QPoint p = panelOrigin(size) + kThumbnails[uniform(0, 46)] + QPoint(uniform(0, 33), uniform(0, 33));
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
