// The main window on a real X server: it covers the whole screen, one screen
// pixel to one window pixel, whatever the screen's dots-per-inch setting and
// Qt's scaling variables say, and shows the launcher on white.
#include "harness/Launcher.h"
#include "harness/XSession.h"
#include "support/TestMain.h"

#include <QTest>

using namespace XHarness;

namespace {

constexpr QRgb kWhite = 0xffffffff;

// A pixel of the grey heading text: any neutral grey that is not white (the
// glyph edges are smoothed towards the white background).
bool isGreyInk(QRgb p)
{
    return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) < 255;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void coversScreen_data();
    void coversScreen();
    void launcherIgnoresDpi();
};

// Positions of pnlControl and imgExit are those the window's resize rule
// gives for each screen size.
void WindowTest::coversScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QPoint>("panel");
    QTest::addColumn<QPoint>("exit");

    QTest::newRow("1024x768") << QSize(1024, 768) << 96 << QStringList() << QPoint(169, 167) << QPoint(982, 726);
    QTest::newRow("800x600") << QSize(800, 600) << 96 << QStringList() << QPoint(57, 83) << QPoint(758, 558);
    QTest::newRow("1024x768 at 192 dpi, scale factor 2")
        << QSize(1024, 768) << 192 << QStringList{QStringLiteral("QT_SCALE_FACTOR=2")} << QPoint(169, 167)
        << QPoint(982, 726);
}

void WindowTest::coversScreen()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    QFETCH(QPoint, panel);
    QFETCH(QPoint, exit);

    Session s;
    QVERIFY2(s.start({screen, dpi, environment}), qPrintable(s.errorString()));

    // One window, exactly over the screen.
    const QList<TopLevel> windows = s.x.topLevels();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first().geometry, QRect(QPoint(0, 0), screen));

    const QRect panelRect(panel, kLauncherSize);
    const QRect exitRect(exit, QSize(kPictureSide, kPictureSide));
    const QRect heading(panel, QSize(122, 19)); // "GRADIENT TEST", one pixel of slack
    const QRegion launcher = QRegion(panelRect) | QRegion(exitRect);
    QVERIFY(s.x.waitUntil([&](const QImage &image) {
        return colourMismatch(image, s.screenRect(), kWhite, launcher).isEmpty() &&
               firstPixel(image, heading, isGreyInk).has_value();
    }));
    const QImage image = s.x.lastGrab();
    const QString outside = colourMismatch(image, s.screenRect(), kWhite, launcher);
    QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("outside the launcher: ") + outside));

    // The first grey pixel of the whole screen belongs to the first heading
    // at pnlControl's top-left corner.
    const std::optional<QPoint> first = firstPixel(image, s.screenRect(), isGreyInk);
    QVERIFY(first.has_value());
    QVERIFY2(heading.contains(*first),
             qPrintable(QStringLiteral("first grey pixel at (%1, %2)").arg(first->x()).arg(first->y())));
    // The heading's strokes are the exact 50 % grey.
    QVERIFY(countPixels(image, heading, qRgb(128, 128, 128)) > 0);
}

// The launcher at 192 dpi with a scale factor requested is the launcher at
// 96 dpi, pixel for pixel.
void WindowTest::launcherIgnoresDpi()
{
    QImage normal;
    {
        Session s;
        QVERIFY2(s.start({QSize(1024, 768), 96, {}}), qPrintable(s.errorString()));
        normal = s.x.grab();
    }
    Session s;
    QVERIFY2(s.start({QSize(1024, 768), 192, {QStringLiteral("QT_SCALE_FACTOR=2")}}), qPrintable(s.errorString()));
    const QImage doubled = s.x.grab();
    const QString difference = imageMismatch(doubled, normal);
    if (!difference.isEmpty())
        saveImage(normal, currentTestName() + QStringLiteral("_96dpi"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

VELMORA_TEST_MAIN(WindowTest)
#include "window_test.moc"
