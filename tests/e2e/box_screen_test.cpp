// The intensive box test on a real X server at 1024 x 768: the finished
// pattern pixel for pixel, the pointer hidden while it draws and shown again
// afterwards, and a click made during the drawing that ends the test once the
// pattern is complete.
#include "harness/Launcher.h"
#include "harness/WindowControl.h"
#include "harness/XSession.h"
#include "support/TestMain.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

using namespace XHarness;

namespace {

constexpr QSize kScreen(1024, 768);
constexpr int kDrawTimeoutMs = 15000;   // drawing takes well under a second
constexpr int kPointerTimeoutMs = 5000; // the pointer goes before the first line

// The finished pattern: which frame shows at a pixel is the nearest of its
// distances, in 4-pixel steps, to the left edge, the right edge (one column
// beyond the screen), the top (two rows above it) and the bottom (one row
// below it), capped at the innermost frame H div 8. Even frames show the
// first colour, odd ones the second.
QImage expectedPattern(QSize screen, QRgb first, QRgb second)
{
    const int W = screen.width(), H = screen.height();
    QImage image(screen, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int frame = std::min({x / 4, (W - x) / 4, (y + 2) / 4, (H + 1 - y) / 4, H / 8});
            image.setPixel(x, y, frame % 2 == 0 ? first : second);
        }
    }
    return image;
}

// Polls the pointer until it is `hidden`, or until the time is up.
bool waitForPointer(XClient &x, bool hidden, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (pointerHidden(x) != hidden) {
        if (deadline.hasExpired())
            return false;
        QTest::qSleep(1);
    }
    return true;
}

} // namespace

class BoxScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pool_.clear(); }
    void finishedPattern_data();
    void finishedPattern();
    void clickDuringDrawingEndsTest();

private:
    SessionPool pool_;
};

void BoxScreenTest::finishedPattern_data()
{
    QTest::addColumn<QPoint>("thumbnail"); // inside pnlControl
    QTest::addColumn<QRgb>("first");       // frames 0, 2, 4, ...
    QTest::addColumn<QRgb>("second");      // frames 1, 3, 5, ...
    QTest::newRow("imgBoxBlack") << QPoint(0, 237) << qRgb(255, 255, 255) << qRgb(0, 0, 0);
    QTest::newRow("imgBoxBlue") << QPoint(528, 237) << qRgb(0, 0, 255) << qRgb(0, 0, 0);
}

// Every pixel of the finished pattern; the pointer disappears when drawing
// starts and comes back by itself when it ends; one click brings back the
// launcher.
void BoxScreenTest::finishedPattern()
{
    QFETCH(QPoint, thumbnail);
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);

    auto lease = pool_.acquire({kScreen});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");
    QVERIFY2(!pointerHidden(s.x), "the pointer is hidden over the launcher");

    const QImage expected = expectedPattern(kScreen, first, second);
    QElapsedTimer clock;
    s.x.click(thumbnailCentre(kScreen, thumbnail));
    clock.start();
    QVERIFY2(waitForPointer(s.x, true, kPointerTimeoutMs), "the pointer was never hidden");
    const qint64 hiddenAfter = clock.elapsed();
    // Hidden while drawing: the pattern is not complete yet.
    QVERIFY2(!imageMismatch(s.x.grab(), expected).isEmpty(), "the pointer was hidden only after drawing");

    const bool drawn =
        s.x.waitUntil([&](const QImage &i) { return imageMismatch(i, expected).isEmpty(); }, kDrawTimeoutMs);
    QVERIFY2(drawn, qPrintable(imageMismatch(s.x.lastGrab(), expected)));
    QVERIFY2(waitForPointer(s.x, false, 2000), "the pointer stayed hidden after drawing");
    qInfo("pointer hidden after %lld ms, pattern complete and pointer back after %lld ms", hiddenAfter,
          clock.elapsed());

    s.x.click(kScreen.width() / 2, kScreen.height() / 2);
    const bool back = s.x.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
    QVERIFY2(back, qPrintable(imageMismatch(s.x.lastGrab(), launcher)));
}

// A click made while the frames are drawn waits until the pattern is
// complete and then ends the test: the launcher comes back and stays, no new
// test starts, and the pointer shows.
void BoxScreenTest::clickDuringDrawingEndsTest()
{
    auto lease = pool_.acquire({kScreen});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");

    s.x.click(thumbnailCentre(kScreen, thumbnailAt("imgBoxGreen")));
    QVERIFY2(waitForPointer(s.x, true, kPointerTimeoutMs), "the pointer was never hidden");
    // Beside pnlControl: on the launcher this point is empty white surface.
    s.x.click(60, 400);
    QVERIFY2(pointerHidden(s.x), "drawing had already ended when the click was made");

    const bool back =
        s.x.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); }, kDrawTimeoutMs);
    QVERIFY2(back, qPrintable(imageMismatch(s.x.lastGrab(), launcher)));
    QTest::qWait(800);
    const QString still = imageMismatch(s.x.grab(), launcher);
    QVERIFY2(still.isEmpty(), qPrintable(QStringLiteral("the launcher did not stay: ") + still));
    QVERIFY2(!pointerHidden(s.x), "the pointer stayed hidden");
}

VELMORA_TEST_MAIN(BoxScreenTest)
#include "box_screen_test.moc"
