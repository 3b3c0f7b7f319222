// Gradient ramps on a real display server: a few entries at 1024 x 768 and
// 800 x 600, at 2048 x 1536 on a screen of 192 dpi (a Wayland output of
// scale 2, where every band is still counted in device pixels), and one at
// each of 120, 144 and 168 dpi (fractional output scales 1.25, 1.5 and
// 1.75, the bands again in device pixels); every pixel
// of the screen against the band rule, the reference figures of first and
// last band read back from the screen, and one click back to the launcher.
#include "harness/Launcher.h"
#include "harness/SessionPool.h"
#include "harness/wayland/WaylandClient.h"
#include "support/GradientRule.h"
#include "support/TestMain.h"

#include <QTest>
#include <QVector>

using namespace Harness;

namespace {

// The colour of each line along the ramp. Directions 2 and 4 paint columns,
// 3 and 5 rows; 2 and 3 rise from level 0, 4 and 5 fall from 255. The extent
// along the ramp less its 256th part, divided by 256, gives the band step s;
// band k covers the lines k(s+1) to k(s+1)+s and is drawn when its first
// line lies below the bound, which is the reduced extent for direction 2 and
// the whole extent otherwise. Lines no band covers keep the background.
QVector<QRgb> expectedLines(int extent, int direction, QRgb low, QRgb high)
{
    const int reduced = extent - extent / 256;
    const int band = reduced / 256 + 1;
    const int bound = direction == 2 ? reduced : extent;
    const bool rising = direction == 2 || direction == 3;
    QVector<QRgb> lines(extent, high);
    for (int p = 0; p < extent; ++p) {
        const int k = p / band;
        if (k * band < bound)
            lines[p] = TestSupport::gradientLevelRgb(low, high, rising ? k % 256 : 255 - k % 256);
    }
    return lines;
}

QImage expectedScreen(QSize screen, int direction, QRgb low, QRgb high)
{
    const bool columns = direction == 2 || direction == 4;
    const QVector<QRgb> lines =
        expectedLines(columns ? screen.width() : screen.height(), direction, low, high);
    QImage image(screen, QImage::Format_RGB32);
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            image.setPixel(x, y, lines[columns ? x : y]);
    return image;
}

// The first line (column or row) across which the screen is not of one colour.
QString firstNonUniformLine(const QImage &screen, bool columns)
{
    const int count = columns ? screen.width() : screen.height();
    const int length = columns ? screen.height() : screen.width();
    for (int p = 0; p < count; ++p) {
        const QRgb first = columns ? screen.pixel(p, 0) : screen.pixel(0, p);
        for (int q = 1; q < length; ++q) {
            const QRgb c = columns ? screen.pixel(p, q) : screen.pixel(q, p);
            if (!sameColour(c, first))
                return QStringLiteral("%1 %2 is %3 at %4 but %5 at 0")
                    .arg(QLatin1String(columns ? "column" : "row"))
                    .arg(p)
                    .arg(colourName(c))
                    .arg(q)
                    .arg(colourName(first));
        }
    }
    return {};
}

} // namespace

class GradientScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pool_.clear(); }
    void ramp_data();
    void ramp();

private:
    SessionPool pool_;
};

void GradientScreenTest::ramp_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("thumbnail"); // inside pnlControl
    QTest::addColumn<int>("direction");
    QTest::addColumn<QRgb>("low");
    QTest::addColumn<QRgb>("high");
    // Reference figures of the ramp along one line across it.
    QTest::addColumn<int>("bandWidth");
    QTest::addColumn<int>("firstLevel");
    QTest::addColumn<int>("lastLevel");
    QTest::addColumn<int>("leftInHigh"); // lines at the far end that no band covers

    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    const QSize xga(1024, 768), svga(800, 600), qxga(2048, 1536);
    // Screens whose logical size is whole at 120, 144 and 168 dpi (scales 1.25, 1.5, 1.75).
    const QSize at120(1280, 800), at144(1536, 1152), at168(1792, 1344);
    // clang-format off
    QTest::newRow("1024x768 imgGradient1")   << xga  << 96  << QPoint(0, 24)   << 2 << black << white << 4 << 0   << 254 << 4;
    QTest::newRow("1024x768 imgGradientBR2") << xga  << 96  << QPoint(216, 24) << 3 << black << red   << 3 << 0   << 255 << 0;
    QTest::newRow("1024x768 imgGradientGW3") << xga  << 96  << QPoint(432, 64) << 4 << green << white << 4 << 255 << 0   << 0;
    QTest::newRow("1024x768 imgGradientBW4") << xga  << 96  << QPoint(648, 64) << 5 << blue  << white << 3 << 255 << 0   << 0;
    QTest::newRow("800x600 imgGradient1")    << svga << 96  << QPoint(0, 24)   << 2 << black << white << 4 << 0   << 199 << 0;
    QTest::newRow("800x600 imgGradientBR2")  << svga << 96  << QPoint(216, 24) << 3 << black << red   << 3 << 0   << 199 << 0;
    QTest::newRow("800x600 imgGradientGW3")  << svga << 96  << QPoint(432, 64) << 4 << green << white << 4 << 255 << 56  << 0;
    QTest::newRow("800x600 imgGradientBW4")  << svga << 96  << QPoint(648, 64) << 5 << blue  << white << 3 << 255 << 56  << 0;
    // Bands of 8 columns over 2040 of the 2048, and of 6 rows over all 1536.
    QTest::newRow("2048x1536 at 192 dpi imgGradient1")   << qxga << 192 << QPoint(0, 24)   << 2 << black << white << 8 << 0 << 254 << 8;
    QTest::newRow("2048x1536 at 192 dpi imgGradientBR2") << qxga << 192 << QPoint(216, 24) << 3 << black << red   << 6 << 0 << 255 << 0;
    // Bands of 5 columns over all 1280; of 6 columns over 1530 of the 1536;
    // of 6 rows over all 1344, the last at level 32.
    QTest::newRow("1280x800 at 120 dpi imgGradientGW3")  << at120 << 120 << QPoint(432, 64) << 4 << green << white << 5 << 255 << 0   << 0;
    QTest::newRow("1536x1152 at 144 dpi imgGradient1")   << at144 << 144 << QPoint(0, 24)   << 2 << black << white << 6 << 0   << 254 << 6;
    QTest::newRow("1792x1344 at 168 dpi imgGradientBW4") << at168 << 168 << QPoint(648, 64) << 5 << blue  << white << 6 << 255 << 32  << 0;
    // clang-format on
}

// The whole screen is the ramp of the band rule; along one line across the
// ramp the first band, the last band and the uncovered end have the reference
// levels; one click anywhere brings back the launcher as it was.
void GradientScreenTest::ramp()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QPoint, thumbnail);
    QFETCH(int, direction);
    QFETCH(QRgb, low);
    QFETCH(QRgb, high);
    QFETCH(int, bandWidth);
    QFETCH(int, firstLevel);
    QFETCH(int, lastLevel);
    QFETCH(int, leftInHigh);

    if (const QString refused = refusal({screen, dpi}); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    auto lease = pool_.acquire({screen, dpi});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");

    const QImage expected = expectedScreen(screen, direction, low, high);
    s.client.click(thumbnailCentre(screen, thumbnail));
    const bool drawn = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, expected).isEmpty(); });
    const QImage shown = s.client.lastGrab();
    const bool columns = direction == 2 || direction == 4;
    if (!drawn) {
        // Say first whether the lines are uniform, then what differs.
        const QString uneven = firstNonUniformLine(shown, columns);
        QVERIFY2(uneven.isEmpty(), qPrintable(uneven));
        QFAIL(qPrintable(imageMismatch(shown, expected)));
    }

    // The line across the ramp through the screen's middle, read back.
    const int extent = columns ? screen.width() : screen.height();
    QVector<QRgb> line(extent);
    for (int p = 0; p < extent; ++p)
        line[p] = columns ? shown.pixel(p, screen.height() / 2) : shown.pixel(screen.width() / 2, p);
    const int lastDrawn = extent - 1 - leftInHigh;
    QCOMPARE(colourName(line[0]), colourName(TestSupport::gradientLevelRgb(low, high, firstLevel)));
    QCOMPARE(colourName(line[bandWidth - 1]), colourName(line[0]));
    QVERIFY(!sameColour(line[bandWidth], line[0]));
    QCOMPARE(colourName(line[lastDrawn]), colourName(TestSupport::gradientLevelRgb(low, high, lastLevel)));
    QCOMPARE(colourName(line[lastDrawn - bandWidth + 1]), colourName(line[lastDrawn]));
    for (int p = lastDrawn + 1; p < extent; ++p)
        QCOMPARE(colourName(line[p]), colourName(high));

    s.client.click(screen.width() / 2, screen.height() / 2);
    const bool back = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
    QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
}

VELMORA_TEST_MAIN(GradientScreenTest)
#include "gradient_screen_test.moc"
