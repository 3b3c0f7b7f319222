// The eight geometry entries on the real window: pen and window colours, the
// figure on a complete new background, and one click back to the launcher.
#include "support/EllipseRule.h"
#include "support/PixelCompare.h"
#include "support/TestMain.h"
#include "support/WindowTestSupport.h"

#include "ui/fMain.h"

#include <QScreen>
#include <QStringList>
#include <set>

using namespace TestSupport;

namespace {

// The figures at 1024 x 768: the circles' boxes, and the grid's cell of
// 1024 div 8 pixels; its sixth row, 768, falls just below the window.
const QList<TestSupport::EllipseBox> kCircleBoxes = {
    {128, 0, 896, 768}, {0, 0, 384, 384}, {0, 384, 384, 768}, {640, 0, 1024, 384}, {640, 384, 1024, 768}};
constexpr int kGridCell = 128;

bool onOuterRectangle(QPoint p)
{
    return p.x() == 0 || p.y() == 0 || p.x() == 1023 || p.y() == 767;
}

// Every pixel is the pen on the outer rectangle and the grid lines, the
// window colour elsewhere; returns the first pixel that is not.
QString compareWithGrid(const QImage &image, QRgb pen, QRgb window)
{
    return firstPixelNot(image, [&](int x, int y) {
        return onOuterRectangle({x, y}) || x % kGridCell == 0 || y % kGridCell == 0 ? pen : window;
    });
}

std::set<QRgb> colorsOf(const QImage &image)
{
    std::set<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y));
    return colors;
}

// The start's steps, with the flag and window colour when the launcher goes,
// and pen, brush and surface at the first drawing operation.
class StepLog : public StartStepLog {
public:
    using StartStepLog::StartStepLog;

    bool activeAtHide = false;
    TColor colorAtHide = 0;
    TColor penAtDraw = 0;
    bool brushClearAtDraw = false;
    std::set<QRgb> surfaceColorsAtDraw;

protected:
    void onHide() override
    {
        activeAtHide = window().geometryActive();
        colorAtHide = window().Color();
    }
    void onFirstDraw() override
    {
        penAtDraw = window().Canvas.Pen.Color;
        brushClearAtDraw = window().Canvas.Brush.Style == TBrushStyle::bsClear;
        surfaceColorsAtDraw = colorsOf(window().surface());
    }
};

} // namespace

class GeometryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { errors_.start(); }
    void cleanup() { errors_.finish(); }
    void entries_data();
    void entries();
    void startOrder();

private:
    ErrorCatcher errors_;
};

void GeometryWindowTest::entries_data()
{
    QTest::addColumn<TColor>("pen");
    QTest::addColumn<TColor>("window");
    QTest::addColumn<bool>("grid");
    QTest::newRow("imgGeometry1") << clBlack << clWhite << false;
    QTest::newRow("imgGeometryR1") << clRed << clBlack << false;
    QTest::newRow("imgGeometryG1") << clLime << clBlack << false;
    QTest::newRow("imgGeometryB1") << clBlue << clBlack << false;
    QTest::newRow("imgGeometry2") << clBlack << clWhite << true;
    QTest::newRow("imgGeometryR2") << clRed << clBlack << true;
    QTest::newRow("imgGeometryG2") << clLime << clBlack << true;
    QTest::newRow("imgGeometryB2") << clBlue << clBlack << true;
}

void GeometryWindowTest::entries()
{
    QFETCH(TColor, pen);
    QFETCH(TColor, window);
    QFETCH(bool, grid);
    auto w = showMainWindow();
    QVERIFY(w);

    clickThumbnail(*w, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w->geometryActive());
    QVERIFY(!w->pnlMain->isVisible());
    QCOMPARE(w->Color(), window);
    QCOMPARE(w->Canvas.Pen.Color, pen);
    QVERIFY(w->Canvas.Pen.Style == TPenStyle::psSolid);
    QVERIFY(w->Canvas.Brush.Style == TBrushStyle::bsClear);

    // The screen shows the figure of the client size on the new background.
    const QImage screen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), QSize(1024, 768));
    QCOMPARE(colorsOf(screen), (std::set<QRgb>{colorToRgb(window), colorToRgb(pen)}));
    const QString fault = grid ? compareWithGrid(screen, colorToRgb(pen), colorToRgb(window))
                               : TestSupport::compareWithIdealEllipses(screen, colorToRgb(pen), kCircleBoxes,
                                                                       onOuterRectangle);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; x += (y == 0 || y == 767) ? 1 : 1023)
            QVERIFY2(screen.pixel(x, y) == colorToRgb(pen),
                     qPrintable(QStringLiteral("outer rectangle at (%1, %2)").arg(x).arg(y)));

    clickAt(*w, QPoint(300, 300));
    QVERIFY(!w->geometryActive());
    QVERIFY(w->pnlMain->isVisible());
    QCOMPARE(w->Color(), clWhite);
    QCOMPARE(w->surface().pixel(0, 0), colorToRgb(clWhite));
    // Pen and brush stay as the test left them.
    QCOMPARE(w->Canvas.Pen.Color, pen);
    QVERIFY(w->Canvas.Brush.Style == TBrushStyle::bsClear);
}

// Flag and window colour before the launcher goes; the whole new background
// painted before the outer rectangle, with pen and brush already set.
void GeometryWindowTest::startOrder()
{
    auto w = showMainWindow();
    QVERIFY(w);
    StepLog log(*w);
    clickThumbnail(*w, QStringLiteral("imgGeometryG2"));
    QCOMPARE(log.steps.mid(0, 3), (QStringList{"hide", "paint", "draw"}));
    QVERIFY(log.activeAtHide);
    QCOMPARE(log.colorAtHide, clBlack);
    QCOMPARE(log.penAtDraw, clLime);
    QVERIFY(log.brushClearAtDraw);
    QCOMPARE(log.surfaceColorsAtDraw, std::set<QRgb>{colorToRgb(clBlack)});
}

VELMORA_TEST_MAIN(GeometryWindowTest)
#include "geometry_window_test.moc"
