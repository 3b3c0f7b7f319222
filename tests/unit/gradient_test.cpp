// Gradient ramps drawn on an image canvas, checked line by line against the
// reference figures of each client size.
#include "support/GradientRule.h"
#include "support/PixelCompare.h"
#include "support/RecordingPresenter.h"
#include "support/TestMain.h"

#include "patterns/Gradient.h"

#include <QImage>
#include <QRect>

namespace {

// Background for the unit tests: a colour no scheme produces, so a line drawn
// in HighColor can be told apart from a line that was never drawn.
constexpr QRgb kUntouched = 0xFF123456;

using TestSupport::firstDifference;
using TestSupport::RecordingPresenter;

bool vertical(int direction) { return direction == 2 || direction == 4; }

} // namespace

class GradientTest : public QObject {
    Q_OBJECT
private slots:
    void referenceSizes_data();
    void referenceSizes();
    void schemes_data();
    void schemes();
    void directions2And4MirrorAtMultiplesOf256_data();
    void directions2And4MirrorAtMultiplesOf256();
};

void GradientTest::referenceSizes_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("direction");
    QTest::addColumn<TColor>("low");
    QTest::addColumn<TColor>("high");
    QTest::addColumn<int>("drawWidth");
    QTest::addColumn<int>("drawHeight");
    QTest::addColumn<int>("bandLines");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("firstByte");
    QTest::addColumn<int>("lastByte");
    QTest::addColumn<int>("untouchedFrom"); // first line no band covers (the extent when none)
    QTest::addColumn<int>("lastBandFirst");

    // clang-format off
    QTest::newRow("1024x768 d2") << 1024 << 768 << 2 << clBlack << clRed   << 1020 << 768 << 4 << 255 << 0 << 254 << 1020 << 1016;
    QTest::newRow("1024x768 d3") << 1024 << 768 << 3 << clBlack << clWhite << 1024 << 765 << 3 << 256 << 0 << 255 << 768 << 765;
    QTest::newRow("1024x768 d4") << 1024 << 768 << 4 << clBlack << clLime  << 1020 << 768 << 4 << 256 << 255 << 0 << 1024 << 1020;
    QTest::newRow("1024x768 d5") << 1024 << 768 << 5 << clBlack << clBlue  << 1024 << 765 << 3 << 256 << 255 << 0 << 768 << 765;
    QTest::newRow("800x600 d2") << 800 << 600 << 2 << clRed  << clWhite << 797 << 600 << 4 << 200 << 0 << 199 << 800 << 796;
    QTest::newRow("800x600 d3") << 800 << 600 << 3 << clLime << clWhite << 800 << 598 << 3 << 200 << 0 << 199 << 600 << 597;
    QTest::newRow("800x600 d4") << 800 << 600 << 4 << clBlue << clWhite << 797 << 600 << 4 << 200 << 255 << 56 << 800 << 796;
    QTest::newRow("800x600 d5") << 800 << 600 << 5 << clBlack << clWhite << 800 << 598 << 3 << 200 << 255 << 56 << 600 << 597;
    QTest::newRow("1280x1024 d2") << 1280 << 1024 << 2 << clBlack << clWhite << 1275 << 1024 << 5 << 255 << 0 << 254 << 1275 << 1270;
    QTest::newRow("1280x1024 d3") << 1280 << 1024 << 3 << clBlack << clRed   << 1280 << 1020 << 4 << 256 << 0 << 255 << 1024 << 1020;
    QTest::newRow("1280x1024 d4") << 1280 << 1024 << 4 << clRed   << clWhite << 1275 << 1024 << 5 << 256 << 255 << 0 << 1280 << 1275;
    QTest::newRow("1280x1024 d5") << 1280 << 1024 << 5 << clLime  << clWhite << 1280 << 1020 << 4 << 256 << 255 << 0 << 1024 << 1020;
    // The last band of direction 2 runs one column past the bound 1361; that of
    // direction 4 runs two columns past the client edge.
    QTest::newRow("1366x768 d2") << 1366 << 768 << 2 << clBlack << clBlue << 1361 << 768 << 6 << 227 << 0 << 226 << 1362 << 1356;
    QTest::newRow("1366x768 d4") << 1366 << 768 << 4 << clBlack << clBlue << 1361 << 768 << 6 << 228 << 255 << 28 << 1366 << 1362;
    // Extent below 256: nothing taken off, one line per level.
    QTest::newRow("200x150 d2") << 200 << 150 << 2 << clBlack << clWhite << 200 << 150 << 1 << 200 << 0 << 199 << 200 << 199;
    QTest::newRow("200x150 d3") << 200 << 150 << 3 << clBlack << clWhite << 200 << 150 << 1 << 150 << 0 << 149 << 150 << 149;
    QTest::newRow("200x150 d4") << 200 << 150 << 4 << clBlack << clWhite << 200 << 150 << 1 << 200 << 255 << 56 << 200 << 199;
    QTest::newRow("200x150 d5") << 200 << 150 << 5 << clBlack << clWhite << 200 << 150 << 1 << 150 << 255 << 106 << 150 << 149;
    // A 257th band repeats the colour of the first.
    QTest::newRow("1024x769 d3") << 1024 << 769 << 3 << clBlack << clRed << 1024 << 766 << 3 << 257 << 0 << 0 << 769 << 768;
    QTest::newRow("1024x769 d5") << 1024 << 769 << 5 << clBlack << clRed << 1024 << 766 << 3 << 257 << 255 << 255 << 769 << 768;
    QTest::newRow("1025x768 d4") << 1025 << 768 << 4 << clBlue << clWhite << 1021 << 768 << 4 << 257 << 255 << 255 << 1025 << 1024;
    QTest::newRow("1025x768 d2") << 1025 << 768 << 2 << clBlue << clWhite << 1021 << 768 << 4 << 256 << 0 << 255 << 1024 << 1020;
    // clang-format on
}

// Builds the expected image from the row's figures alone: position p belongs
// to band p / bandLines; the bytes step by one from the first band's; bands
// past the count leave the background.
void GradientTest::referenceSizes()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(int, direction);
    QFETCH(TColor, low);
    QFETCH(TColor, high);
    QFETCH(int, drawWidth);
    QFETCH(int, drawHeight);
    QFETCH(int, bandLines);
    QFETCH(int, bands);
    QFETCH(int, firstByte);
    QFETCH(int, lastByte);
    QFETCH(int, untouchedFrom);
    QFETCH(int, lastBandFirst);

    const GradientArea area = calcGradientArea(W, H, GradientDirection(direction));
    QCOMPARE(area.drawWidth, drawWidth);
    QCOMPARE(area.drawHeight, drawHeight);

    QImage image(W, H, QImage::Format_RGB32);
    image.fill(kUntouched);
    TCanvas canvas(&image);
    RecordingPresenter presenter;
    canvas.setPresenter(&presenter);
    drawGradient(canvas, low, high, GradientDirection(direction), area.drawWidth, area.drawHeight, W, H);

    const bool vert = vertical(direction);
    const int extent = vert ? W : H;
    const int step = (direction == 2 || direction == 3) ? 1 : -1;
    auto byteOfBand = [&](int band) { return ((firstByte + step * band) % 256 + 256) % 256; };
    QCOMPARE(byteOfBand(bands - 1), lastByte); // the row's own figures agree

    QImage expected(W, H, QImage::Format_RGB32);
    for (int p = 0; p < extent; ++p) {
        const int band = p / bandLines;
        const QRgb rgb = band < bands ? TestSupport::gradientLevelColour(low, high, byteOfBand(band)) : kUntouched;
        for (int q = 0; q < (vert ? H : W); ++q)
            expected.setPixel(vert ? p : q, vert ? q : p, rgb);
    }
    const QString diff = firstDifference(image, expected);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // The table's landmarks, read from the image itself.
    auto lineColor = [&](int p) { return vert ? image.pixel(p, H / 2) : image.pixel(W / 2, p); };
    QCOMPARE(lineColor(0), TestSupport::gradientLevelColour(low, high, firstByte));
    QCOMPARE(lineColor(lastBandFirst), TestSupport::gradientLevelColour(low, high, lastByte));
    QVERIFY(lineColor(lastBandFirst - 1) != lineColor(lastBandFirst));
    for (int p = untouchedFrom; p < extent; ++p)
        QCOMPARE(lineColor(p), kUntouched);
    if (untouchedFrom > 0)
        QVERIFY(lineColor(untouchedFrom - 1) != kUntouched);

    // Every line is handed to the screen on its own, in drawing order.
    const int linesOnCanvas = std::min(extent, bands * bandLines);
    QVERIFY(presenter.images.isEmpty());
    QCOMPARE(int(presenter.fills.size()), linesOnCanvas);
    for (int p = 0; p < linesOnCanvas; ++p)
        QCOMPARE(presenter.fills[p], vert ? QRect(p, 0, 1, H) : QRect(0, p, W, 1));
}

void GradientTest::schemes_data()
{
    // Channel rule per scheme, as (red, green, blue): 'v' the colour byte, '0' or 'F' fixed.
    QTest::addColumn<TColor>("low");
    QTest::addColumn<TColor>("high");
    QTest::addColumn<QString>("channels");
    QTest::newRow("gray") << clBlack << clWhite << "vvv";
    QTest::newRow("black to red") << clBlack << clRed << "v00";
    QTest::newRow("black to green") << clBlack << clLime << "0v0";
    QTest::newRow("black to blue") << clBlack << clBlue << "00v";
    QTest::newRow("red to white") << clRed << clWhite << "Fvv";
    QTest::newRow("green to white") << clLime << clWhite << "vFv";
    QTest::newRow("blue to white") << clBlue << clWhite << "vvF";
    // A non-black LowColor picks the scheme whatever HighColor is.
    QTest::newRow("red low, blue high") << clRed << clBlue << "Fvv";
    QTest::newRow("green low, black high") << clLime << clBlack << "vFv";
}

void GradientTest::schemes()
{
    QFETCH(TColor, low);
    QFETCH(TColor, high);
    QFETCH(QString, channels);
    auto expect = [&](int v) {
        int c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = channels[i] == QLatin1Char('v') ? v : channels[i] == QLatin1Char('F') ? 255 : 0;
        return rgbToColor(c[0], c[1], c[2]);
    };
    // Band numbers and the byte each shows rising; falling shows 255 minus it.
    const struct {
        int k, v;
    } bands[] = {{0, 0}, {1, 1}, {127, 127}, {200, 200}, {255, 255}, {256, 0}, {257, 1}, {511, 255}};
    for (const auto &b : bands) {
        for (int direction : {2, 3}) {
            QCOMPARE(gradientLineColor(low, high, GradientDirection(direction), b.k), expect(b.v));
            QCOMPARE(gradientLineColor(low, high, GradientDirection(direction + 2), b.k), expect(255 - b.v));
        }
    }
}

void GradientTest::directions2And4MirrorAtMultiplesOf256_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<TColor>("low");
    QTest::addColumn<TColor>("high");
    QTest::newRow("768 wide, gray") << 3 << clBlack << clWhite;
    QTest::newRow("1280 wide, green to white") << 5 << clLime << clWhite;
    QTest::newRow("2048 wide, black to blue") << 8 << clBlack << clBlue;
}

// On the window's HighColor background, direction 2 leaves its last m columns
// unpainted, which is exactly the colour direction 4 paints its first band in.
void GradientTest::directions2And4MirrorAtMultiplesOf256()
{
    QFETCH(int, m);
    QFETCH(TColor, low);
    QFETCH(TColor, high);
    const int W = 256 * m, H = 6;

    QImage rising(W, H, QImage::Format_RGB32), falling(W, H, QImage::Format_RGB32);
    for (auto [image, direction] : {std::pair{&rising, 2}, std::pair{&falling, 4}}) {
        image->fill(colorToRgb(high));
        TCanvas canvas(image);
        const GradientArea area = calcGradientArea(W, H, GradientDirection(direction));
        QCOMPARE(area.drawWidth, 255 * m);
        drawGradient(canvas, low, high, GradientDirection(direction), area.drawWidth, area.drawHeight, W, H);
    }
    const QString diff = firstDifference(rising.mirrored(true, false), falling);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    // Bands are m columns wide: column m - 1 is still level 0, column m level 1.
    QCOMPARE(rising.pixel(m - 1, 0), TestSupport::gradientLevelColour(low, high, 0));
    QCOMPARE(rising.pixel(m, 0), TestSupport::gradientLevelColour(low, high, 1));
}

VELMORA_TEST_MAIN(GradientTest)
#include "gradient_test.moc"
