// The geometry test on a real display server at 1024 x 768 and 1366 x 768,
// at 2048 x 1536 on a screen of 192 dpi (a Wayland output of scale 2,
// where every line is still one device pixel wide), and at 120 and 144 dpi
// (fractional output scales 1.25 and 1.5, lines of one device pixel
// again): the outer rectangle on
// the screen's edges, the grid lines exactly where the cells put them, the
// circles reaching the sides of their boxes, two colours only, and one click
// back to the launcher.
#include "harness/Launcher.h"
#include "harness/SessionPool.h"
#include "harness/wayland/WaylandClient.h"
#include "support/TestMain.h"

#include <QList>
#include <QTest>

using namespace Harness;

namespace {

// The grid: pen on the screen's four edges and on the listed columns and
// rows (those beyond the screen paint nothing), paper everywhere else.
QImage expectedGrid(QSize screen, const QList<int> &columns, const QList<int> &rows, QRgb pen, QRgb paper)
{
    const int W = screen.width(), H = screen.height();
    QImage image(screen, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool line = x == 0 || x == W - 1 || y == 0 || y == H - 1 || columns.contains(x) || rows.contains(y);
            image.setPixel(x, y, line ? pen : paper);
        }
    return image;
}

// A run of pixels across an outline, centred on `centre` and reaching `reach`
// pixels to either side (clipped to the screen), with the positions on it
// (screen coordinates along the run) that must be in the pen colour; every
// other pixel of the run must be paper.
struct Probe {
    QPoint centre;
    bool down; // along a column; otherwise along a row
    QList<int> pen;
    int reach = 4;
};

QString probeMismatch(const QImage &screen, const Probe &p, QRgb pen)
{
    for (int d = -p.reach; d <= p.reach; ++d) {
        const QPoint at = p.centre + (p.down ? QPoint(0, d) : QPoint(d, 0));
        if (!screen.rect().contains(at))
            continue;
        const bool expectPen = p.pen.contains(p.down ? at.y() : at.x());
        if (sameColour(screen.pixel(at), pen) != expectPen)
            return QStringLiteral("(%1, %2) is %3, expected %4")
                .arg(at.x())
                .arg(at.y())
                .arg(colourName(screen.pixel(at)), expectPen ? QStringLiteral("the pen") : QStringLiteral("paper"));
    }
    return {};
}

// The circles: the outer rectangle, the centre circle in (L, 0, W - L, H) and
// the corner circles in boxes of side R, each touching the sides of its box
// at the box's two middle rows or columns (sides on the screen's edges lie
// under the outer rectangle); the figure is the same mirrored left to right
// and top to bottom. Returns an empty string or what is wrong.
QString circlesMismatch(const QImage &screen, int L, int R, QRgb pen)
{
    const int W = screen.width(), H = screen.height();
    for (const QRect &edge : {QRect(0, 0, W, 1), QRect(0, H - 1, W, 1), QRect(0, 0, 1, H), QRect(W - 1, 0, 1, H)})
        if (const QString wrong = colourMismatch(screen, edge, pen); !wrong.isEmpty())
            return QStringLiteral("outer rectangle: ") + wrong;

    QList<Probe> probes;
    // The centre circle: columns L and W - L - 1 at its middle rows; down its
    // middle columns only rows 0 and H - 1, nothing in between.
    for (int y : {H / 2 - 1, H / 2}) {
        probes.append({QPoint(L, y), false, {L}});
        probes.append({QPoint(W - L - 1, y), false, {W - L - 1}});
    }
    for (int x : {L + (W - 2 * L) / 2 - 1, L + (W - 2 * L) / 2})
        probes.append({QPoint(x, H / 2), true, {0, H - 1}, H / 2});
    // The corner circles: the left ones reach column R - 1 and the right
    // ones column W - R at their middle rows; at their middle columns the
    // top ones reach row R - 1, where the bottom ones start, on row R.
    for (int y : {R / 2 - 1, R / 2, R + (H - R) / 2 - 1, R + (H - R) / 2}) {
        probes.append({QPoint(R - 1, y), false, {R - 1}});
        probes.append({QPoint(W - R, y), false, {W - R}});
    }
    for (int x : {R / 2 - 1, R / 2, W - R + R / 2 - 1, W - R + R / 2})
        probes.append({QPoint(x, R), true, {R - 1, R}});
    for (const Probe &p : probes)
        if (const QString wrong = probeMismatch(screen, p, pen); !wrong.isEmpty())
            return wrong;

    const QImage leftRight = screen.mirrored(true, false), topBottom = screen.mirrored(false, true);
    if (const QString wrong = imageMismatch(screen, leftRight); !wrong.isEmpty())
        return QStringLiteral("not the same mirrored left to right: ") + wrong;
    if (const QString wrong = imageMismatch(screen, topBottom); !wrong.isEmpty())
        return QStringLiteral("not the same mirrored top to bottom: ") + wrong;
    return {};
}

} // namespace

class GeometryScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pool_.clear(); }
    void figure_data();
    void figure();

private:
    SessionPool pool_;
};

void GeometryScreenTest::figure_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("thumbnail"); // inside pnlControl
    QTest::addColumn<QRgb>("pen");
    QTest::addColumn<QRgb>("paper");
    QTest::addColumn<bool>("grid");
    QTest::addColumn<int>("L");              // circles: left of the centre box
    QTest::addColumn<int>("R");              // circles: side of the corner boxes
    QTest::addColumn<QList<int>>("columns"); // grid: the vertical lines
    QTest::addColumn<QList<int>>("rows");    // grid: the horizontal lines

    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0);
    const QSize xga(1024, 768), wide(1366, 768), qxga(2048, 1536);
    const QSize at120(1280, 800), at144(1536, 1152); // logical 1024 x 640 and 1024 x 768
    const QList<int> none;
    // clang-format off
    QTest::newRow("1024x768 imgGeometry1")  << xga  << 96 << QPoint(0, 400)   << black << white << false << 128 << 384 << none << none;
    QTest::newRow("1024x768 imgGeometryR2") << xga  << 96 << QPoint(216, 400) << red   << black << true  << 0 << 0
        << QList<int>{128, 256, 384, 512, 640, 768, 896} << QList<int>{128, 256, 384, 512, 640, 768};
    QTest::newRow("1024x768 imgGeometryG1") << xga  << 96 << QPoint(352, 400) << green << black << false << 128 << 384 << none << none;
    QTest::newRow("1366x768 imgGeometry1")  << wide << 96 << QPoint(0, 400)   << black << white << false << 299 << 384 << none << none;
    QTest::newRow("1366x768 imgGeometryR2") << wide << 96 << QPoint(216, 400) << red   << black << true  << 0 << 0
        << QList<int>{170, 340, 510, 680, 850, 1020, 1190} << QList<int>{170, 340, 510, 680};
    QTest::newRow("1366x768 imgGeometryG1") << wide << 96 << QPoint(352, 400) << green << black << false << 299 << 384 << none << none;
    QTest::newRow("2048x1536 at 192 dpi imgGeometry1")  << qxga << 192 << QPoint(0, 400)   << black << white << false << 256 << 768 << none << none;
    QTest::newRow("2048x1536 at 192 dpi imgGeometryR2") << qxga << 192 << QPoint(216, 400) << red   << black << true  << 0 << 0
        << QList<int>{256, 512, 768, 1024, 1280, 1536, 1792} << QList<int>{256, 512, 768, 1024, 1280, 1536};
    QTest::newRow("1280x800 at 120 dpi imgGeometryR2") << at120 << 120 << QPoint(216, 400) << red << black << true << 0 << 0
        << QList<int>{160, 320, 480, 640, 800, 960, 1120} << QList<int>{160, 320, 480, 640, 800};
    QTest::newRow("1536x1152 at 144 dpi imgGeometry1") << at144 << 144 << QPoint(0, 400) << black << white << false << 192 << 576 << none << none;
    // clang-format on
}

void GeometryScreenTest::figure()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QPoint, thumbnail);
    QFETCH(QRgb, pen);
    QFETCH(QRgb, paper);
    QFETCH(bool, grid);
    QFETCH(int, L);
    QFETCH(int, R);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, rows);

    auto lease = pool_.acquire({screen, dpi});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");

    s.client.click(thumbnailCentre(screen, thumbnail));
    const auto otherColour = [&](QRgb c) { return !sameColour(c, pen) && !sameColour(c, paper); };
    QString wrong;
    const QImage expected = grid ? expectedGrid(screen, columns, rows, pen, paper) : QImage();
    const bool drawn = s.client.waitUntil([&](const QImage &i) {
        if (const auto odd = firstPixel(i, i.rect(), otherColour))
            wrong = QStringLiteral("(%1, %2) is %3").arg(odd->x()).arg(odd->y()).arg(colourName(i.pixel(*odd)));
        else
            wrong = grid ? imageMismatch(i, expected) : circlesMismatch(i, L, R, pen);
        return wrong.isEmpty();
    });
    QVERIFY2(drawn, qPrintable(wrong));

    s.client.click(screen.width() / 2, screen.height() / 2);
    const bool back = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
    QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
}

VELMORA_TEST_MAIN(GeometryScreenTest)
#include "geometry_screen_test.moc"
