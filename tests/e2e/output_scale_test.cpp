// The Wayland backend itself at the output scales sway offers, fractional
// ones among them, checked without the program: a window of the test's own
// (ReferenceWindow) shows a picture of the output's device size one to
// one, and the screen read back is that picture, pixel for pixel; a move of
// the pointer to a device pixel reaches the window at a logical point that
// lies inside that very pixel. One sway for all rows, its output changed
// from row to row while it runs, as a user changes the scale: the backend
// follows the change. So a failure of the screen tests at a scale is the
// program's, not the harness's.
#include "harness/ScreenChecks.h"
#include "harness/wayland/ReferenceWindow.h"
#include "harness/wayland/SwayServer.h"
#include "harness/wayland/WaylandClient.h"
#include "support/TestMain.h"

#include <QScopeGuard>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Harness;

namespace {

const QString kOutput = QStringLiteral("HEADLESS-1");
// The first and last pixels of each axis that the pointer test visits: at
// scales 5/4, 3/2 and 7/4 the device pixels' edges fall on every place
// within a logical pixel within 5, 2 and 7 pixels.
constexpr int kPixelsAtEachEnd = 8;

// Every pixel names its own place: red and green the low eight bits of x
// and y, blue their next four bits each. A picture shifted, scaled or
// smoothed by a single pixel does not match it anywhere near.
QImage placeNamingPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, ((x >> 8) & 0xf) << 4 | ((y >> 8) & 0xf));
    }
    return image;
}

} // namespace

class OutputScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void exactAtScale_data();
    void exactAtScale();

private:
    SwayServer server_;
    WaylandClient client_;
};

void OutputScaleTest::initTestCase()
{
    QVERIFY2(server_.start({QSize(1024, 768)}), qPrintable(server_.errorString()));
    QVERIFY2(client_.connect(server_), qPrintable(client_.errorString()));
}

void OutputScaleTest::cleanupTestCase()
{
    client_.disconnect();
    server_.stop();
}

void OutputScaleTest::exactAtScale_data()
{
    QTest::addColumn<QSize>("mode"); // device pixels
    QTest::addColumn<double>("scale");
    // Sizes whose logical size is whole at their scale, as every output the
    // screen tests use; in this order the scale goes up and down, and
    // between the 1.5 rows only the mode changes, between the last two only
    // the scale.
    QTest::newRow("1024x768 at scale 1") << QSize(1024, 768) << 1.0;
    QTest::newRow("1536x1152 at scale 1.5") << QSize(1536, 1152) << 1.5;
    QTest::newRow("1280x800 at scale 1.25") << QSize(1280, 800) << 1.25;
    QTest::newRow("1792x1344 at scale 1.75") << QSize(1792, 1344) << 1.75;
    QTest::newRow("1920x1440 at scale 1.5") << QSize(1920, 1440) << 1.5;
    QTest::newRow("1920x1440 at scale 2") << QSize(1920, 1440) << 2.0;
}

// After the change the client reports the new scale and size; the window,
// given the output's whole logical size, shows the picture and the screen
// read back is that picture (one output by name, too), with the window in
// its place; the pointer moved to each of the first and last pixels of the
// diagonal, and to the other two corners, is over the window at a point
// whose device pixel, whether taken as the pixel the point falls in or as
// the nearest pixel corner, is the one aimed at.
void OutputScaleTest::exactAtScale()
{
    QFETCH(QSize, mode);
    QFETCH(double, scale);
    QVERIFY2(server_.compositor().setOutputMode(kOutput, mode, scale), qPrintable(server_.compositor().errorString()));

    ReferenceWindow window;
    QVERIFY2(window.open(server_.compositor().waylandSocket()), qPrintable(window.errorString()));
    const QImage picture = placeNamingPicture(mode);
    const auto saveOnFailure = qScopeGuard([&] {
        if (QTest::currentTestFailed())
            saveImage(client_.grab(), currentTestName());
    });
    QVERIFY2(window.show(picture), qPrintable(window.errorString()));
    QCOMPARE(window.logicalSize(), (QSizeF(mode) / scale).toSize());
    QCOMPARE(client_.scale(), scale);
    QCOMPARE(client_.screenSize(), mode);

    const bool shown = client_.waitUntil([&](const QImage &i) { return imageMismatch(i, picture).isEmpty(); });
    QVERIFY2(shown, qPrintable(imageMismatch(client_.lastGrab(), picture)));
    const QString output = imageMismatch(client_.grabOutput(kOutput), picture);
    QVERIFY2(output.isEmpty(), qPrintable(QStringLiteral("%1 alone: %2").arg(kOutput, output)));
    const auto windows = client_.topLevels();
    QVERIFY(windows);
    QCOMPARE(windows->size(), 1);
    QCOMPARE(windows->first().geometry, QRect(QPoint(0, 0), mode));

    QList<QPoint> targets{QPoint(mode.width() - 1, 0), QPoint(0, mode.height() - 1)};
    for (int i = 0; i < kPixelsAtEachEnd; ++i)
        targets << QPoint(i, i) << QPoint(mode.width() - 1 - i, mode.height() - 1 - i);
    for (const QPoint &target : targets) {
        client_.move(target.x(), target.y());
        const std::optional<QPointF> at = window.pointer();
        QVERIFY2(at, qPrintable(QStringLiteral("the pointer at (%1, %2) is not over the window")
                                    .arg(target.x())
                                    .arg(target.y())));
        const QPointF device = *at * scale;
        const QPoint fallsIn(int(std::floor(device.x())), int(std::floor(device.y())));
        QVERIFY2(fallsIn == target && device.toPoint() == target,
                 qPrintable(QStringLiteral("aimed at device pixel (%1, %2), the window was told (%3, %4): "
                                           "device (%5, %6)")
                                .arg(target.x())
                                .arg(target.y())
                                .arg(at->x(), 0, 'f', 8)
                                .arg(at->y(), 0, 'f', 8)
                                .arg(device.x(), 0, 'f', 4)
                                .arg(device.y(), 0, 'f', 4)));
    }
}

VELMORA_TEST_MAIN(OutputScaleTest)
#include "output_scale_test.moc"
