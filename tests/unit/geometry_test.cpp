// Geometry figures drawn on an image canvas, checked against the worked
// boxes and line positions of each client size: the circles against the
// ideal ellipses of their boxes, the grid pixel by pixel.
#include "support/EllipseRule.h"
#include "support/PixelCompare.h"
#include "support/RecordingPresenter.h"
#include "support/TestMain.h"

#include "patterns/Geometry.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <set>
#include <vector>

namespace {

constexpr TColor kBackground = clWhite;
constexpr TColor kPen = clBlack;

// The solid areas (rectangle sides, lines) and, as areas drawn pixel by
// pixel, the extents of the ellipses.
using DrawingRecorder = TestSupport::RecordingPresenter;
using TestSupport::EllipseBox;

QRect clippedTo(const EllipseBox &box, int W, int H)
{
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)) & QRect(0, 0, W, H);
}

QImage blank(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(colorToRgb(kBackground));
    return image;
}

// A canvas whose brush would fill a figure in a third colour if it stayed solid.
void primeBrush(TCanvas &canvas)
{
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clRed;
}

std::set<QRgb> colorsOf(const QImage &image)
{
    std::set<QRgb> colors;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        colors.insert(row, row + image.width());
    }
    return colors;
}

} // namespace

Q_DECLARE_METATYPE(EllipseBox)

class GeometryTest : public QObject {
    Q_OBJECT
private slots:
    void windowColor_data();
    void windowColor();
    void circles_data();
    void circles();
    void grid_data();
    void grid();
};

void GeometryTest::windowColor_data()
{
    QTest::addColumn<TColor>("pen");
    QTest::addColumn<TColor>("window");
    const TColor current = 0x123456;
    QTest::newRow("black") << clBlack << clWhite;
    QTest::newRow("red") << clRed << clBlack;
    QTest::newRow("lime") << clLime << clBlack;
    QTest::newRow("blue") << clBlue << clBlack;
    QTest::newRow("gray keeps") << clGray << current;
    QTest::newRow("white keeps") << clWhite << current;
    QTest::newRow("nearly red keeps") << TColor(0x0000FE) << current;
    QTest::newRow("dark green keeps") << TColor(0x008000) << current;
}

void GeometryTest::windowColor()
{
    QFETCH(TColor, pen);
    QFETCH(TColor, window);
    QCOMPARE(geometryWindowColor(pen, 0x123456), window);
}

void GeometryTest::circles_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<QList<EllipseBox>>("boxes"); // centre, top-left, bottom-left, top-right, bottom-right
    // clang-format off
    QTest::newRow("1024x768") << 1024 << 768 << QList<EllipseBox>{
        {128, 0, 896, 768}, {0, 0, 384, 384}, {0, 384, 384, 768}, {640, 0, 1024, 384}, {640, 384, 1024, 768}};
    QTest::newRow("1280x1024") << 1280 << 1024 << QList<EllipseBox>{
        {128, 0, 1152, 1024}, {0, 0, 512, 512}, {0, 512, 512, 1024}, {768, 0, 1280, 512}, {768, 512, 1280, 1024}};
    QTest::newRow("800x600") << 800 << 600 << QList<EllipseBox>{
        {100, 0, 700, 600}, {0, 0, 300, 300}, {0, 300, 300, 600}, {500, 0, 800, 300}, {500, 300, 800, 600}};
    QTest::newRow("1366x768") << 1366 << 768 << QList<EllipseBox>{
        {299, 0, 1067, 768}, {0, 0, 384, 384}, {0, 384, 384, 768}, {982, 0, 1366, 384}, {982, 384, 1366, 768}};
    // Odd W - H: the centre box is one pixel wider than high.
    QTest::newRow("1023x768") << 1023 << 768 << QList<EllipseBox>{
        {127, 0, 896, 768}, {0, 0, 384, 384}, {0, 384, 384, 768}, {639, 0, 1023, 384}, {639, 384, 1023, 768}};
    // Odd H: the bottom corner boxes are one pixel taller than the top ones.
    QTest::newRow("1024x767") << 1024 << 767 << QList<EllipseBox>{
        {128, 0, 896, 767}, {0, 0, 383, 383}, {0, 383, 383, 767}, {641, 0, 1024, 383}, {641, 383, 1024, 767}};
    // Higher than wide: L = -128, the centre circle is cut at both sides.
    QTest::newRow("768x1024") << 768 << 1024 << QList<EllipseBox>{
        {-128, 0, 896, 1024}, {0, 0, 512, 512}, {0, 512, 512, 1024}, {256, 0, 768, 512}, {256, 512, 768, 1024}};
    // W - H = -257 truncates to L = -128, not -129.
    QTest::newRow("300x557") << 300 << 557 << QList<EllipseBox>{
        {-128, 0, 428, 557}, {0, 0, 278, 278}, {0, 278, 278, 557}, {22, 0, 300, 278}, {22, 278, 300, 557}};
    // clang-format on
}

void GeometryTest::circles()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(QList<EllipseBox>, boxes);

    QImage image = blank(W, H);
    TCanvas canvas(&image);
    primeBrush(canvas);
    DrawingRecorder extents;
    canvas.setPresenter(&extents);
    drawGeometryCircles(canvas, kPen, W, H);

    QCOMPARE(canvas.Pen.Color, kPen);
    QVERIFY(canvas.Pen.Style == TPenStyle::psSolid);
    QVERIFY(canvas.Brush.Style == TBrushStyle::bsClear);

    // Five ellipses in order; each touches the four sides of its box where
    // they lie inside the window.
    QCOMPARE(int(extents.images.size()), boxes.size());
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(extents.images[i], clippedTo(boxes[i], W, H));

    // Apart from the outer rectangle, every pen pixel follows one of the five
    // ideal ellipses and each of them is drawn all round: nothing else was
    // painted and nothing was filled.
    auto onOuterRectangle = [W, H](QPoint p) { return p.x() == 0 || p.y() == 0 || p.x() == W - 1 || p.y() == H - 1; };
    const QString fault = TestSupport::compareWithIdealEllipses(image, colorToRgb(kPen), boxes, onOuterRectangle);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    QCOMPARE(colorsOf(image), (std::set<QRgb>{colorToRgb(kBackground), colorToRgb(kPen)}));
    for (int x = 0; x < W; ++x) {
        QCOMPARE(image.pixel(x, 0), colorToRgb(kPen));
        QCOMPARE(image.pixel(x, H - 1), colorToRgb(kPen));
    }
    for (int y = 0; y < H; ++y) {
        QCOMPARE(image.pixel(0, y), colorToRgb(kPen));
        QCOMPARE(image.pixel(W - 1, y), colorToRgb(kPen));
    }
}

void GeometryTest::grid_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<QList<int>>("xs"); // vertical lines
    QTest::addColumn<QList<int>>("ys"); // horizontal lines, including one that falls on y = H
    // clang-format off
    QTest::newRow("1024x768") << 1024 << 768 << QList<int>{128, 256, 384, 512, 640, 768, 896}
                              << QList<int>{128, 256, 384, 512, 640, 768};
    QTest::newRow("1280x1024") << 1280 << 1024 << QList<int>{160, 320, 480, 640, 800, 960, 1120}
                               << QList<int>{160, 320, 480, 640, 800, 960};
    QTest::newRow("800x600") << 800 << 600 << QList<int>{100, 200, 300, 400, 500, 600, 700}
                             << QList<int>{100, 200, 300, 400, 500, 600};
    QTest::newRow("1366x768") << 1366 << 768 << QList<int>{170, 340, 510, 680, 850, 1020, 1190}
                              << QList<int>{170, 340, 510, 680};
    QTest::newRow("1023x768") << 1023 << 768 << QList<int>{127, 254, 381, 508, 635, 762, 889}
                              << QList<int>{127, 254, 381, 508, 635, 762};
    QTest::newRow("1024x767") << 1024 << 767 << QList<int>{128, 256, 384, 512, 640, 768, 896}
                              << QList<int>{128, 256, 384, 512, 640};
    QTest::newRow("768x1024") << 768 << 1024 << QList<int>{96, 192, 288, 384, 480, 576, 672}
                              << QList<int>{96, 192, 288, 384, 480, 576, 672, 768, 864, 960};
    // Smallest width with a grid: one-pixel cells, as many rows as the height.
    QTest::newRow("8x3") << 8 << 3 << QList<int>{1, 2, 3, 4, 5, 6, 7} << QList<int>{1, 2, 3};
    // Below a width of 8 the cell size is 0: only the outer rectangle.
    QTest::newRow("7x20") << 7 << 20 << QList<int>{} << QList<int>{};
    QTest::newRow("3x3") << 3 << 3 << QList<int>{} << QList<int>{};
    // clang-format on
}

// Every pixel is pen exactly on the outer rectangle and the grid lines, and
// background everywhere else.
void GeometryTest::grid()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(QList<int>, xs);
    QFETCH(QList<int>, ys);

    QImage image = blank(W, H);
    TCanvas canvas(&image);
    primeBrush(canvas);
    DrawingRecorder recorder;
    canvas.setPresenter(&recorder);
    drawGeometryGrid(canvas, kPen, W, H);

    QCOMPARE(canvas.Pen.Color, kPen);
    QVERIFY(canvas.Brush.Style == TBrushStyle::bsClear);

    const std::set<int> columns(xs.begin(), xs.end()), rows(ys.begin(), ys.end());
    const QString fault = TestSupport::firstPixelNot(image, [&](int x, int y) {
        const bool onFigure = x == 0 || x == W - 1 || y == 0 || y == H - 1 || columns.count(x) || rows.count(y);
        return colorToRgb(onFigure ? kPen : kBackground);
    });
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // After the outline (four sides), the vertical lines left to right, then
    // the horizontal ones top to bottom; a line on y = H paints nothing.
    std::vector<QRect> lines;
    for (int x : xs)
        lines.emplace_back(x, 0, 1, H);
    for (int y : ys)
        if (y < H)
            lines.emplace_back(0, y, W, 1);
    QVERIFY(recorder.fills.size() >= 4);
    QCOMPARE(std::vector<QRect>(recorder.fills.begin() + 4, recorder.fills.end()), lines);
    QVERIFY(recorder.images.isEmpty());
}

VELMORA_TEST_MAIN(GeometryTest)
#include "geometry_test.moc"
