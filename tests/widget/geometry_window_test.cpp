// The eight geometry entries on the real window: pen and window colours, the
// figure on a complete new background, and one click back to the launcher.
#include "support/TestMain.h"
#include "support/WindowTestSupport.h"

#include "patterns/Geometry.h"
#include "ui/fMain.h"

#include <QStringList>
#include <set>

using namespace TestSupport;

namespace {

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

    // The window shows the figure of its client size on the new background.
    QImage expected(1024, 768, QImage::Format_RGB32);
    expected.fill(colorToRgb(window));
    TCanvas canvas(&expected);
    (grid ? drawGeometryGrid : drawGeometryCircles)(canvas, pen, 1024, 768);
    QVERIFY(w->surface() == expected);
    QCOMPARE(colorsOf(w->surface()), (std::set<QRgb>{colorToRgb(window), colorToRgb(pen)}));
    // Column 256 is a grid line; in the circles figure (256, 200) lies inside
    // the circles, on no outline.
    QCOMPARE(w->surface().pixel(256, 200), colorToRgb(grid ? pen : window));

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
