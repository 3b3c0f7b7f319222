// The drawing primitives against their pixel rules, on an image canvas.
#include "support/EllipseRule.h"
#include "support/RecordingPresenter.h"
#include "support/TestMain.h"
#include "toolkit/Canvas.h"

#include <QSet>
#include <climits>
#include <cmath>

namespace {

const QRgb kBackground = 0xFF102030;
const QRgb kInk = colorToRgb(clRed);

QImage blankImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

QList<QPoint> inked(const QImage &image)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kInk)
                points.append(QPoint(x, y));
    return points;
}

QImage lineOn(QImage image, QPoint from, QPoint to)
{
    TCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
    return image;
}

// Every painted pixel lies within half a pixel of the ideal line, along the
// line's shorter axis, at one pixel per step along its longer axis.
void verifyNearIdealLine(const QList<QPoint> &points, QPoint from, QPoint to)
{
    const double dx = double(to.x()) - from.x(), dy = double(to.y()) - from.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    for (const QPoint &p : points) {
        if (xMajor) {
            const double ideal = from.y() + dy * (double(p.x()) - from.x()) / dx;
            QVERIFY2(std::abs(p.y() - ideal) <= 0.5, qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
        } else {
            const double ideal = from.x() + dx * (double(p.y()) - from.y()) / dy;
            QVERIFY2(std::abs(p.x() - ideal) <= 0.5, qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
        }
    }
}

bool eightConnected(const QList<QPoint> &points)
{
    if (points.isEmpty())
        return true;
    QSet<QPair<int, int>> all;
    for (const QPoint &p : points)
        all.insert({p.x(), p.y()});
    QSet<QPair<int, int>> seen{{points.first().x(), points.first().y()}};
    QList<QPair<int, int>> queue{{points.first().x(), points.first().y()}};
    while (!queue.isEmpty()) {
        const auto [x, y] = queue.takeLast();
        for (int ny = y - 1; ny <= y + 1; ++ny)
            for (int nx = x - 1; nx <= x + 1; ++nx)
                if (all.contains({nx, ny}) && !seen.contains({nx, ny})) {
                    seen.insert({nx, ny});
                    queue.append({nx, ny});
                }
    }
    return seen.size() == all.size();
}

using TestSupport::RecordingPresenter;

} // namespace

class CanvasTest : public QObject {
    Q_OBJECT
private slots:
    void lineOctants_data();
    void lineOctants();
    void lineExactPixels();
    void lineClipping_data();
    void lineClipping();
    void lineFarOutside();
    void rectangle_data();
    void rectangle();
    void ellipseOutline_data();
    void ellipseOutline();
    void ellipseClearBrushLeavesInside();
    void ellipseClipping();
    void presenterSeesEachOperation();
};

void CanvasTest::lineOctants_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    const QPoint c(20, 20);
    QTest::newRow("east-north-east") << c << QPoint(31, 15);
    QTest::newRow("north-north-east") << c << QPoint(25, 7);
    QTest::newRow("north-north-west") << c << QPoint(14, 6);
    QTest::newRow("west-north-west") << c << QPoint(7, 16);
    QTest::newRow("west-south-west") << c << QPoint(8, 27);
    QTest::newRow("south-south-west") << c << QPoint(17, 35);
    QTest::newRow("south-south-east") << c << QPoint(23, 33);
    QTest::newRow("east-south-east") << c << QPoint(36, 24);
    QTest::newRow("diagonal") << c << QPoint(30, 30);
    QTest::newRow("horizontal left") << c << QPoint(3, 20);
    QTest::newRow("vertical up") << c << QPoint(20, 2);
    QTest::newRow("zero length") << c << c;
}

// One pixel per step along the longer axis, the start painted, the end not.
void CanvasTest::lineOctants()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const QList<QPoint> points = inked(lineOn(blankImage(40, 40), from, to));
    const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
    QCOMPARE(points.size(), steps);
    QVERIFY(!points.contains(to));
    if (steps > 0)
        QVERIFY(points.contains(from));
    QVERIFY(eightConnected(points));
    verifyNearIdealLine(points, from, to);
}

void CanvasTest::lineExactPixels()
{
    const QList<QPoint> forward = inked(lineOn(blankImage(10, 10), QPoint(2, 2), QPoint(6, 4)));
    QCOMPARE(forward, (QList<QPoint>{{2, 2}, {3, 3}, {4, 3}, {5, 4}}));
    const QList<QPoint> vertical = inked(lineOn(blankImage(10, 10), QPoint(3, 7), QPoint(3, 4)));
    QCOMPARE(vertical, (QList<QPoint>{{3, 5}, {3, 6}, {3, 7}}));
}

void CanvasTest::lineClipping_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::newRow("through left edge") << QPoint(-30, 3) << QPoint(12, 15);
    QTest::newRow("through right edge") << QPoint(5, 2) << QPoint(60, 17);
    QTest::newRow("through top edge") << QPoint(9, -40) << QPoint(3, 19);
    QTest::newRow("through bottom edge") << QPoint(0, 5) << QPoint(7, 55);
    QTest::newRow("corner to corner beyond") << QPoint(-10, -10) << QPoint(35, 35);
    QTest::newRow("steep across") << QPoint(-3, -50) << QPoint(25, 70);
    QTest::newRow("vertical through both") << QPoint(4, -8) << QPoint(4, 30);
    QTest::newRow("horizontal outside") << QPoint(-5, -1) << QPoint(30, -1);
    QTest::newRow("missing the corner") << QPoint(-10, 5) << QPoint(5, -10);
}

// A clipped line paints exactly the part of the unclipped line that falls
// inside: compare with the same line drawn on a larger image.
void CanvasTest::lineClipping()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    const QPoint offset(100, 100);
    const QImage small = lineOn(blankImage(20, 20), from, to);
    const QImage large = lineOn(blankImage(240, 240), from + offset, to + offset);
    QCOMPARE(small, large.copy(QRect(offset, QSize(20, 20))));
}

// Coordinates near the 32-bit limits neither overflow nor take long, and
// still paint the pixels the line passes through.
void CanvasTest::lineFarOutside()
{
    struct Case {
        QPoint from, to;
    };
    const Case cases[] = {
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
        {{INT_MAX, 5}, {INT_MIN, 5}},
        {{7, INT_MIN}, {7, INT_MAX}},
        {{INT_MIN, 3}, {INT_MAX, 4}},
        {{INT_MAX, INT_MAX}, {INT_MAX - 1, INT_MIN}},
    };
    for (const Case &c : cases) {
        const QList<QPoint> points = inked(lineOn(blankImage(16, 16), c.from, c.to));
        verifyNearIdealLine(points, c.from, c.to);
        QVERIFY(eightConnected(points));
    }
    QCOMPARE(inked(lineOn(blankImage(16, 16), {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX})).size(), 16);
    QCOMPARE(inked(lineOn(blankImage(16, 16), {7, INT_MIN}, {7, INT_MAX})).size(), 16);
}

void CanvasTest::rectangle_data()
{
    QTest::addColumn<QRect>("box"); // left, top, right, bottom as x, y, width, height of the call
    QTest::addColumn<bool>("solidBrush");
    QTest::newRow("inside, clear") << QRect(2, 3, 8, 7) << false;
    QTest::newRow("inside, solid") << QRect(2, 3, 8, 7) << true;
    QTest::newRow("whole image") << QRect(0, 0, 12, 10) << false;
    QTest::newRow("past every edge") << QRect(-4, -2, 15, 13) << false;
    QTest::newRow("one pixel") << QRect(5, 5, 6, 6) << false;
    QTest::newRow("empty") << QRect(5, 5, 5, 9) << false;
}

// Right and bottom edges are exclusive: the outline lies on columns left and
// right - 1 and rows top and bottom - 1.
void CanvasTest::rectangle()
{
    QFETCH(QRect, box);
    QFETCH(bool, solidBrush);
    const int l = box.x(), t = box.y(), r = box.width(), b = box.height();
    QImage image = blankImage(12, 10);
    TCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Brush.Color = clBlue;
    canvas.Brush.Style = solidBrush ? TBrushStyle::bsSolid : TBrushStyle::bsClear;
    canvas.Rectangle(l, t, r, b);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inBox = x >= l && x < r && y >= t && y < b;
            const bool onEdge = inBox && (x == l || x == r - 1 || y == t || y == b - 1);
            QRgb expected = kBackground;
            if (onEdge)
                expected = kInk;
            else if (inBox && solidBrush)
                expected = colorToRgb(clBlue);
            QVERIFY2(image.pixel(x, y) == expected, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    }
}

void CanvasTest::ellipseOutline_data()
{
    QTest::addColumn<QRect>("box"); // left, top, right, bottom
    QTest::newRow("384 circle") << QRect(0, 0, 384, 384);
    QTest::newRow("even circle") << QRect(1, 1, 9, 9);
    QTest::newRow("odd circle") << QRect(2, 2, 9, 9);
    QTest::newRow("odd 101 circle") << QRect(0, 0, 101, 101);
    QTest::newRow("wide") << QRect(0, 3, 41, 14);
    QTest::newRow("tall") << QRect(4, 0, 11, 37);
    QTest::newRow("odd by even") << QRect(0, 0, 13, 8);
    QTest::newRow("flat") << QRect(0, 5, 30, 7);
    QTest::newRow("one row") << QRect(0, 5, 30, 6);
    QTest::newRow("thin") << QRect(5, 0, 6, 9);
    QTest::newRow("3x2") << QRect(3, 3, 6, 5);
    QTest::newRow("2x2") << QRect(3, 3, 5, 5);
    QTest::newRow("1x1") << QRect(3, 3, 4, 4);
}

// The outline follows the ideal ellipse of its box (see EllipseRule.h). It
// also touches all four sides of the box exactly, is mirror-symmetric about
// both of the box's axes, 8-connected, and one pixel thin (no 2x2 block where
// the box leaves room for a hole), which the distances alone leave open.
void CanvasTest::ellipseOutline()
{
    QFETCH(QRect, box);
    // Away from the image's edges, so that every point of the curve is checked.
    const int margin = 8;
    const int l = box.x() + margin, t = box.y() + margin, r = box.width() + margin, b = box.height() + margin;
    QImage image = blankImage(400, 400);
    TCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Ellipse(l, t, r, b);
    const QString fault = TestSupport::compareWithIdealEllipses(image, kInk, {{l, t, r, b}});
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QList<QPoint> points = inked(image);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (const QPoint &p : points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
        QCOMPARE(image.pixel(l + r - 1 - p.x(), p.y()), kInk);
        QCOMPARE(image.pixel(p.x(), t + b - 1 - p.y()), kInk);
    }
    QCOMPARE(minX, l);
    QCOMPARE(maxX, r - 1);
    QCOMPARE(minY, t);
    QCOMPARE(maxY, b - 1);
    QVERIFY(eightConnected(points));
    if (r - l >= 3 && b - t >= 3) {
        for (const QPoint &p : points)
            QVERIFY2(!(image.pixel(p.x() + 1, p.y()) == kInk && image.pixel(p.x(), p.y() + 1) == kInk &&
                       image.pixel(p.x() + 1, p.y() + 1) == kInk),
                     qPrintable(QStringLiteral("2x2 block at %1,%2").arg(p.x()).arg(p.y())));
    }
}

void CanvasTest::ellipseClearBrushLeavesInside()
{
    QImage image = blankImage(50, 50);
    TCanvas canvas(&image);
    canvas.Pen.Color = clRed;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Ellipse(0, 0, 50, 40);
    QCOMPARE(image.pixel(25, 20), kBackground);
    QCOMPARE(image.pixel(1, 1), kBackground); // outside, in the box's corner
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.Brush.Color = clLime;
    canvas.Ellipse(0, 0, 50, 40);
    QCOMPARE(image.pixel(25, 20), colorToRgb(clLime));
    QCOMPARE(image.pixel(1, 1), kBackground);
}

// An ellipse running past the image edges paints the part of it that is
// inside, the same as on a larger image.
void CanvasTest::ellipseClipping()
{
    struct Case {
        int l, t, r, b;
    };
    const Case cases[] = {{-128, 0, 896, 1024}, {-5, -9, 30, 14}, {10, 10, 200, 90}, {INT_MIN / 2, 0, INT_MAX / 2, 40}};
    for (const Case &c : cases) {
        QImage small = blankImage(48, 32);
        TCanvas smallCanvas(&small);
        smallCanvas.Pen.Color = clRed;
        smallCanvas.Ellipse(c.l, c.t, c.r, c.b);
        if (c.r - c.l > 2000) // far too large to compare on a larger image; just no crash
            continue;
        const int off = 1100;
        QImage large = blankImage(2200, 1100 + 1100);
        TCanvas largeCanvas(&large);
        largeCanvas.Pen.Color = clRed;
        largeCanvas.Ellipse(c.l + off, c.t + off, c.r + off, c.b + off);
        QCOMPARE(small.copy(), large.copy(off, off, 48, 32));
    }
}

// Each operation hands what it painted to the presenter: a line as one solid
// rectangle, already clipped to the image.
void CanvasTest::presenterSeesEachOperation()
{
    QImage image = blankImage(30, 20);
    TCanvas canvas(&image);
    RecordingPresenter presenter;
    canvas.setPresenter(&presenter);
    canvas.Pen.Color = clLime;
    canvas.MoveTo(4, -2);
    canvas.LineTo(4, 50);
    QCOMPARE(presenter.calls.size(), 1);
    QCOMPARE(presenter.calls[0].rect, QRect(4, 0, 1, 20));
    QVERIFY(presenter.calls[0].fill);
    QCOMPARE(presenter.calls[0].rgb, colorToRgb(clLime));
    canvas.MoveTo(100, 100);
    canvas.LineTo(100, 200); // entirely outside: nothing to show
    QCOMPARE(presenter.calls.size(), 1);
    canvas.Ellipse(2, 2, 12, 9);
    QCOMPARE(presenter.calls.size(), 2);
    QVERIFY(presenter.calls[1].rect.contains(QRect(2, 2, 10, 7)));
}

VELMORA_TEST_MAIN(CanvasTest)
#include "canvas_test.moc"
