// The intensive box pattern drawn on an image canvas, checked pixel by pixel
// against the picture it must leave, stated per pixel rather than per line.
#include "patterns/IntensiveBox.h"
#include "support/IntensiveBoxRule.h"
#include "support/RecordingPresenter.h"
#include "support/TestMain.h"
#include "toolkit/Canvas.h"

#include <QImage>
#include <QList>
#include <QRect>

Q_DECLARE_METATYPE(TColor)

namespace {

constexpr TColor kUntouched = 0x808080; // in no colour pair

using FillRecorder = TestSupport::RecordingPresenter;

} // namespace

class IntensiveBoxTest : public QObject {
    Q_OBJECT
private slots:
    void pattern_data();
    void pattern();
    void eachLineIsPresentedAsItIsDrawn();
    void widthIsReadBeforeEveryColumn();
};

void IntensiveBoxTest::pattern_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<TColor>("testColor");
    QTest::addColumn<TColor>("first");
    QTest::addColumn<TColor>("second");
    QTest::addColumn<int>("frames");
    QTest::addColumn<qint64>("lines");
    QTest::addColumn<QRect>("bar");      // the innermost frame's solid bar
    QTest::addColumn<bool>("barIsFirst"); // its colour
    QTest::addColumn<bool>("penEndsFirst");

    QTest::newRow("1024x768 black") << 1024 << 768 << clBlack << clWhite << clBlack << 97 << qint64(62177)
                                    << QRect(QPoint(384, 382), QPoint(640, 385)) << true << false;
    QTest::newRow("800x600 red") << 800 << 600 << clRed << clRed << clBlack << 76 << qint64(38076)
                                 << QRect(QPoint(300, 298), QPoint(500, 301)) << false << true;
    QTest::newRow("1024x900 green") << 1024 << 900 << clLime << clLime << clBlack << 113 << qint64(65201)
                                    << QRect(QPoint(448, 446), QPoint(576, 453)) << true << false;
    // Taller than wide: frames 13 to 37 draw nothing but still switch the pen.
    QTest::newRow("100x300 blue") << 100 << 300 << clBlue << clBlue << clBlack << 38 << qint64(689)
                                  << QRect(QPoint(48, 46), QPoint(52, 253)) << true << true;
    QTest::newRow("7x40 black") << 7 << 40 << clBlack << clWhite << clBlack << 6 << qint64(8)
                                << QRect(QPoint(0, 0), QPoint(6, 39)) << true << true;
    QTest::newRow("64x48 red") << 64 << 48 << clRed << clRed << clBlack << 7 << qint64(287)
                               << QRect(QPoint(24, 22), QPoint(40, 25)) << true << false;
}

void IntensiveBoxTest::pattern()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(TColor, testColor);
    QFETCH(TColor, first);
    QFETCH(TColor, second);
    QFETCH(int, frames);
    QFETCH(qint64, lines);
    QFETCH(QRect, bar);
    QFETCH(bool, barIsFirst);
    QFETCH(bool, penEndsFirst);

    QCOMPARE(IntensiveBox::firstColor(testColor), first);
    QCOMPARE(IntensiveBox::secondColor(testColor), second);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colorToRgb(kUntouched));
    TCanvas canvas(&image);
    canvas.Pen.Color = first;
    const IntensiveBox::SweepCount count = IntensiveBox::drawFrames(canvas, testColor, [&] { return QSize(width, height); });

    QCOMPARE(count.frames, frames);
    QCOMPARE(count.lines, lines);
    QCOMPARE(canvas.Pen.Color, penEndsFirst ? first : second);

    const QRgb rgbFirst = colorToRgb(first), rgbSecond = colorToRgb(second);
    const QString fault = TestSupport::compareWithFrames(image, rgbFirst, rgbSecond);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The centre bar, in the terms the pattern is described in: one solid
    // block, with a different colour on each side where the picture goes on.
    const QRgb barRgb = barIsFirst ? rgbFirst : rgbSecond;
    for (int y = bar.top(); y <= bar.bottom(); ++y)
        for (int x = bar.left(); x <= bar.right(); ++x)
            QCOMPARE(image.pixel(x, y), barRgb);
    const QPoint around[] = {{bar.left() - 1, bar.center().y()},
                             {bar.right() + 1, bar.center().y()},
                             {bar.center().x(), bar.top() - 1},
                             {bar.center().x(), bar.bottom() + 1}};
    for (const QPoint &p : around)
        if (image.rect().contains(p))
            QVERIFY2(image.pixel(p) != barRgb, qPrintable(QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y())));
}

// Every column reaches the presenter on its own as a one-pixel-wide fill, in
// drawing order: frames from the outside in, each sweeping left to right.
void IntensiveBoxTest::eachLineIsPresentedAsItIsDrawn()
{
    const int w = 200, h = 150;
    QImage image(w, h, QImage::Format_RGB32);
    FillRecorder recorder;
    TCanvas canvas(&image);
    canvas.setPresenter(&recorder);
    canvas.Pen.Color = clWhite;
    const IntensiveBox::SweepCount count = IntensiveBox::drawFrames(canvas, clBlack, [&] { return QSize(w, h); });

    QVERIFY(recorder.images.isEmpty());
    // The outermost frame's last column, x = w, lies outside the image.
    QCOMPARE(recorder.fills.size(), count.lines - 1);
    QCOMPARE(recorder.fills.first(), QRect(0, 0, 1, h));
    int sweeps = 1;
    for (qsizetype i = 1; i < recorder.fills.size(); ++i) {
        const QRect &prev = recorder.fills[i - 1], &cur = recorder.fills[i];
        QCOMPARE(cur.width(), 1);
        if (cur.x() == prev.x() + 1) {
            QCOMPARE(cur.top(), prev.top());
            QCOMPARE(cur.bottom(), prev.bottom());
        } else {
            // Frame k begins: the previous one ended at its right edge, and
            // this one spans rows 4k - 2 to h - 4k + 1 from column 4k.
            const int k = sweeps++;
            QCOMPARE(prev.x(), k == 1 ? w - 1 : w - 4 * (k - 1));
            QCOMPARE(cur.x(), 4 * k);
            QCOMPARE(cur.top(), 4 * k - 2);
            QCOMPARE(cur.bottom(), h - 4 * k + 1);
        }
    }
    QCOMPARE(recorder.fills.last().x(), w - 4 * (count.frames - 1));
    QCOMPARE(sweeps, count.frames);
}

// The width is asked for again before every column: a narrower window seen in
// the middle of the first frame ends that frame and bounds all later ones.
void IntensiveBoxTest::widthIsReadBeforeEveryColumn()
{
    QImage image(64, 64, QImage::Format_RGB32);
    TCanvas canvas(&image);
    int linesDrawn = 0;
    canvas.setFaultInjector([&] { ++linesDrawn; });
    canvas.Pen.Color = clRed;
    const IntensiveBox::SweepCount count =
        IntensiveBox::drawFrames(canvas, clRed, [&] { return QSize(linesDrawn < 10 ? 64 : 32, 64); });
    // Frame 0: columns 0..9 at width 64, then 10..32; frames 1..4 at width 32
    // have 25, 17, 9 and 1 columns; frames 5..8 have none.
    QCOMPARE(count.lines, qint64(10 + 23 + 25 + 17 + 9 + 1));
    QCOMPARE(count.frames, 9);
    QCOMPARE(canvas.Pen.Color, clBlack);
}

VELMORA_TEST_MAIN(IntensiveBoxTest)
#include "intensivebox_test.moc"
