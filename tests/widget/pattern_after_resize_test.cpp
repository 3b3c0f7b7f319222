// Every family works out its extents when it starts: a pattern started again
// after the window changed its size covers the new size, pixel for pixel.
#include "support/EllipseRule.h"
#include "support/GradientRule.h"
#include "support/IntensiveBoxRule.h"
#include "support/PixelCompare.h"
#include "support/TestMain.h"
#include "support/WindowTestSupport.h"

#include "ui/fMain.h"

#include <QScreen>

using namespace TestSupport;

namespace {

// The first start is at the smaller size, so that extents kept from it would
// leave part of the larger window unpainted or paint bands too narrow.
constexpr QSize kFirstSize(800, 600);
constexpr QSize kResized(1280, 1024);
constexpr int kWidth = 1280, kHeight = 1024;

// Each check states the pattern at 1280 x 1024 and returns the first fault.
using PatternCheck = QString (*)(const QImage &);

QString pixelText(const QImage &image, int x, int y)
{
    return QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16, QLatin1Char('0'));
}

// The first pixel that is neither `a` nor `b`.
QString firstStrayPixel(const QImage &image, QRgb a, QRgb b)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != a && image.pixel(x, y) != b)
                return pixelText(image, x, y);
    return {};
}

// Black to red, rising from the left: the ramp is 1280 - 1280 div 256 = 1275
// columns wide, so bands are 1275 div 256 + 1 = 5 columns of full height;
// level 255 is the red background of the last five columns.
QString gradientRamp(const QImage &image)
{
    return firstPixelNot(image, [](int x, int) { return gradientLevelColour(clBlack, clRed, x / 5); });
}

QString fullScreenBlue(const QImage &image)
{
    return firstPixelNot(image, [](int, int) { return colorToRgb(clBlue); });
}

QString redFrames(const QImage &image)
{
    return compareWithFrames(image, colorToRgb(clRed), colorToRgb(clBlack));
}

// Black text on white, reaching within a few pixels of all four edges.
QString textInTheCorners(const QImage &image)
{
    const QRgb ink = colorToRgb(clBlack);
    if (const QString fault = firstStrayPixel(image, ink, colorToRgb(clWhite)); !fault.isEmpty())
        return fault;
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == ink)
                inked |= QRect(x, y, 1, 1);
    const int edge = 3; // a glyph's ink may stop a pixel or two short of its cell
    if (inked.left() >= edge || inked.top() > edge || inked.right() < kWidth - edge || inked.bottom() < kHeight - edge)
        return QStringLiteral("text spans (%1, %2) to (%3, %4)")
            .arg(inked.left())
            .arg(inked.top())
            .arg(inked.right())
            .arg(inked.bottom());
    return {};
}

// Black circles on white: the centre box is (1280 - 1024) div 2 = 128 in
// from the sides, the corner boxes are 1024 div 2 = 512 square.
QString geometryCircles(const QImage &image)
{
    const QList<EllipseBox> boxes = {
        {128, 0, 1152, 1024}, {0, 0, 512, 512}, {0, 512, 512, 1024}, {768, 0, 1280, 512}, {768, 512, 1280, 1024}};
    auto onOuterRectangle = [](QPoint p) {
        return p.x() == 0 || p.y() == 0 || p.x() == kWidth - 1 || p.y() == kHeight - 1;
    };
    if (const QString fault = firstStrayPixel(image, colorToRgb(clBlack), colorToRgb(clWhite)); !fault.isEmpty())
        return fault;
    return compareWithIdealEllipses(image, colorToRgb(clBlack), boxes, onOuterRectangle);
}

} // namespace

Q_DECLARE_METATYPE(PatternCheck)

class PatternAfterResizeTest : public QObject {
    Q_OBJECT
private slots:
    void init() { errors_.start(); }
    void cleanup() { errors_.finish(); }
    void startAgainAfterResize_data();
    void startAgainAfterResize();

private:
    ErrorCatcher errors_;
};

void PatternAfterResizeTest::startAgainAfterResize_data()
{
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<PatternCheck>("check");
    QTest::newRow("gradient") << "imgGradientBR1" << &gradientRamp;
    QTest::newRow("full screen") << "imgFullBlue" << &fullScreenBlue;
    QTest::newRow("intensive box") << "imgBoxRed" << &redFrames;
    QTest::newRow("text") << "imgTextBlack" << &textInTheCorners;
    QTest::newRow("geometry") << "imgGeometry1" << &geometryCircles;
}

// Start, end with clicks on the window (four for the text test), resize,
// start again from the launcher laid out anew, and read the screen.
void PatternAfterResizeTest::startAgainAfterResize()
{
    QFETCH(QString, thumbnail);
    QFETCH(PatternCheck, check);
    auto w = showMainWindow(kFirstSize);
    QVERIFY(w);
    clickThumbnail(*w, thumbnail);
    QVERIFY(!w->pnlMain->isVisible());
    for (int clicks = 0; clicks < 4 && !w->pnlMain->isVisible(); ++clicks)
        clickAt(*w, QPoint(w->width() / 3, w->height() / 3));
    QVERIFY(w->pnlMain->isVisible());

    w->resize(kResized);
    QTRY_COMPARE(w->size(), kResized);
    clickThumbnail(*w, thumbnail);
    QVERIFY(!w->pnlMain->isVisible());
    const QImage screen = w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.size(), kResized);
    const QString fault = check(screen);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

VELMORA_TEST_MAIN(PatternAfterResizeTest)
#include "pattern_after_resize_test.moc"
