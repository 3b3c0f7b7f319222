// The 48 launcher pictures and the application icon, checked pixel by pixel
// against their rules written out independently of the drawing code.
#include "support/PixelCompare.h"
#include "support/TestMain.h"

#include "ui/thumbnails/AppIcon.h"
#include "ui/thumbnails/Thumbnails.h"

#include <QSet>
#include <cstdlib>
#include <functional>

namespace {

// Fetches the pictures by name and compares their pixels with formulas and tables kept in this
// test. Names, size, format and the two border rings are checked over the whole name list; the
// content tests look inside the border. Tests build on one another: a band table fixes
// imgGradient1 and mirrors and transposes carry it to the other directions, while imgGeometry1 is
// fixed for one quarter and symmetry and recolouring give the rest. The shaded door and the icon
// are judged by tolerances, thresholds and pixel counts instead of exact colours. The tests share
// only constants and helpers, and each fetches its own images, so their order does not matter.
constexpr QRgb kWhite = qRgb(255, 255, 255);
// The border's grey, a touch blue and compared exactly; it is not the 128 gray of the ramps and of
// imgFullGray.
constexpr QRgb kGrey = qRgb(157, 157, 161);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
// Line colour of the green circles and squares only; the full, box and ramp pictures use kGreen,
// and onlyGeometryGreensAreDark keeps the two apart.
constexpr QRgb kDarkGreen = qRgb(0, 128, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Makes failure messages readable as channel values. Alpha is dropped, so two colours that differ
// only in alpha give the same text.
QString rgbText(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// Stops the whole test program when the name gives a null image, so callers can read pixels
// without checking. Tests about whether a picture exists call Thumbnails::picture directly and
// fail in the ordinary way.
QImage pictureOf(const QString &name)
{
    const QImage image = Thumbnails::picture(name);
    if (image.isNull())
        qFatal("no picture for %s", qPrintable(name));
    return image;
}

// The 30 x 30 content area, columns and rows 2 to 31.
constexpr QRect kContent(2, 2, 30, 30);

// Compares the content area with `expected(x, y)`; reports the first pixel
// that differs.
#define VERIFY_CONTENT(image, expected)                                                                                \
    do {                                                                                                               \
        const QString mismatch = TestSupport::firstPixelNot((image), (expected), kContent);                            \
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));                                                            \
    } while (false)

// Half the Chebyshev distance from the picture's centre (16.5, 16.5), doubled
// to stay in integers: 1 for the central 2 x 2 block, 29 on the content edge.
int centreDistance(int x, int y)
{
    // 2 * x - 33 is odd for any whole x, so the result is odd too and falls by 2 for each ring
    // inward from the edge: 29, 27, 25 and so on. For example (8, 20) gives max(17, 7) = 17.
    return std::max(std::abs(2 * x - 33), std::abs(2 * y - 33));
}

// Each channel must lie within the tolerance on its own, bounds included; a large miss in one
// channel is not made up for by a close match in the others.
bool near(QRgb c, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
           std::abs(qBlue(c) - b) <= tolerance;
}

// Accepts red from 212, green up to 45 and blue from 5 to 53. Pure red (255, 0, 0) is not
// accepted, because its blue is 29 away from the middle value and the tolerance is 24.
bool isSignRed(QRgb c)
{
    return near(c, 236, 21, 29, 24);
}

// Seven schemes by four directions give the 28 gradient names counted in
// namesAreTheFortyEightControls. rampsNeverReachLevel255 reads a final W as "runs to white", so a
// new infix has to keep to that.
const QStringList kSchemeInfixes = {"", "BR", "BG", "BB", "RW", "GW", "BW"};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name without the suffix, which then runs once per row. Q_OBJECT on a class defined
// in a .cpp is the reason for the .moc include at the end.
class ThumbnailsTest : public QObject {
    Q_OBJECT

private slots:
    void namesAreTheFortyEightControls();
    void everyPictureIsOpaque34x34();
    void unknownNamesHaveNoPicture_data();
    void unknownNamesHaveNoPicture();
    void everyBorderFollowsTheRaisedAndSunkenRings();

    void rampBandsHaveTheirLevelsAndWidths_data();
    void rampBandsHaveTheirLevelsAndWidths();
    void rampDirectionsAreMirrorsAndTransposes();
    void rampsNeverReachLevel255();
    void rampSchemeColours_data();
    void rampSchemeColours();

    void solidPicturesAreOneColour_data();
    void solidPicturesAreOneColour();
    void boxRingsAlternateFromTheEdge_data();
    void boxRingsAlternateFromTheEdge();
    void textPictureShowsTAndDashedSquare();
    void circleQuarterRows_data();
    void circleQuarterRows();
    void circlesAreMirrorSymmetricAndRound();
    void squaresSitOnFiveAndEight_data();
    void squaresSitOnFiveAndEight();
    void onlyGeometryGreensAreDark_data();
    void onlyGeometryGreensAreDark();

    void doorStaysInsideItsArea();
    void doorOutlineAndShadow();
    void doorSignAndWood();

    void iconSizes_data();
    void iconSizes();
};

// The four groups counted below make 28 + 6 + 4 + 8 = 46; imgExit and imgTextBlack, both looked up
// by name, complete the 48. A picture added to a group changes two counts here.
void ThumbnailsTest::namesAreTheFortyEightControls()
{
    const QStringList names = Thumbnails::names();
    QCOMPARE(names.size(), 48);
    // A set drops duplicates, so a name listed twice would leave fewer than 48 even though the
    // list length is right.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 48);
    for (const char *expected :
         {"imgExit", "imgGradient1", "imgGradientBW4", "imgFullGray", "imgBoxGreen", "imgTextBlack", "imgGeometry1",
          "imgGeometryG2"})
        QVERIFY2(names.contains(QString::fromLatin1(expected)), expected);
    QCOMPARE(names.filter(QStringLiteral("imgGradient")).size(), 28);
    QCOMPARE(names.filter(QStringLiteral("imgFull")).size(), 6);
    QCOMPARE(names.filter(QStringLiteral("imgBox")).size(), 4);
    QCOMPARE(names.filter(QStringLiteral("imgGeometry")).size(), 8);
}

// The format matters to the other tests: a Format_RGB32 pixel reads back with alpha 255, which is
// also what qRgb sets, so colours can be compared with == as whole values.
void ThumbnailsTest::everyPictureIsOpaque34x34()
{
    for (const QString &name : Thumbnails::names()) {
        const QImage image = Thumbnails::picture(name);
        QVERIFY2(!image.isNull(), qPrintable(name));
        QCOMPARE(image.size(), QSize(34, 34));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QVERIFY(!image.hasAlphaChannel());
    }
}

void ThumbnailsTest::unknownNamesHaveNoPicture_data()
{
    QTest::addColumn<QString>("name");
    // Near misses of real names: a direction left out or outside 1 to 4, an unknown scheme,
    // colours a group does not have, a third geometry picture, a wrong letter case, and a control
    // name without the img prefix.
    for (const char *name : {"", "imgGradient", "imgGradient5", "imgGradientBR0", "imgGradientXY1", "imgFullPurple",
                             "imgBoxGray", "imgBoxWhite", "imgGeometry3", "imgGeometryW1", "imgTextWhite", "imgexit",
                             "lblInformation"})
        QTest::newRow(*name ? name : "empty") << QString::fromLatin1(name);
}

// Uses Thumbnails::picture, since the null image expected here would make pictureOf end the
// program.
void ThumbnailsTest::unknownNamesHaveNoPicture()
{
    QFETCH(QString, name);
    QVERIFY(Thumbnails::picture(name).isNull());
}

// Outer ring (distance 0 from the picture's edge): grey exactly on the right
// column and bottom row, white elsewhere. Inner ring (distance 1): white
// exactly on column 32 and row 32, grey elsewhere.
void ThumbnailsTest::everyBorderFollowsTheRaisedAndSunkenRings()
{
    for (const QString &name : Thumbnails::names()) {
        const QImage image = pictureOf(name);
        for (int y = 0; y < 34; ++y)
            for (int x = 0; x < 34; ++x) {
                // Distance to the nearest of the four edges: 0 on the outer ring, 1 on the inner,
                // 2 or more in the content area, which other tests cover. For example (32, 5)
                // gives min(32, 5, 1, 28) = 1.
                const int ring = std::min({x, y, 33 - x, 33 - y});
                if (ring > 1)
                    continue;
                // The right and bottom tests come first in both rings, so the corners shared by
                // two sides take the right or bottom colour: (33, 0) is grey although it is also
                // on the top row.
                const QRgb expected = ring == 0 ? ((x == 33 || y == 33) ? kGrey : kWhite)
                                                : ((x == 32 || y == 32) ? kWhite : kGrey);
                QVERIFY2(image.pixel(x, y) == expected,
                         qPrintable(QStringLiteral("%1 at (%2, %3) is %4")
                                        .arg(name)
                                        .arg(x)
                                        .arg(y)
                                        .arg(rgbText(image.pixel(x, y)))));
            }
        // The shared corners again with their coordinates written out, so a slip in the ring
        // formula above cannot hide a wrong corner.
        QCOMPARE(image.pixel(33, 0), kGrey);
        QCOMPARE(image.pixel(0, 33), kGrey);
        QCOMPARE(image.pixel(32, 1), kWhite);
        QCOMPARE(image.pixel(1, 32), kWhite);
    }
}

// The band table as the columns of a rising ramp across: gray, level v gives
// (v, v, v) down the whole height of those columns.
void ThumbnailsTest::rampBandsHaveTheirLevelsAndWidths_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    // Sixteen bands fill 30 columns: fourteen are two wide, and levels 64 and 175 are one wide (14
    // * 2 + 2 = 30). The levels are i * 255 / 16 rounded to the nearest whole number, for i from 0
    // to 15: i = 8 gives 127.5, so 128, and i = 9 gives 143.4, so 143. That is why one step is 15
    // and the others are 16.
    const struct {
        int level, first, last;
    } bands[] = {{0, 2, 3},     {16, 4, 5},    {32, 6, 7},    {48, 8, 9},    {64, 10, 10},  {80, 11, 12},
                 {96, 13, 14},  {112, 15, 16}, {128, 17, 18}, {143, 19, 20}, {159, 21, 22}, {175, 23, 23},
                 {191, 24, 25}, {207, 26, 27}, {223, 28, 29}, {239, 30, 31}};
    for (const auto &b : bands)
        QTest::addRow("level %d", b.level) << b.level << b.first << b.last;
}

void ThumbnailsTest::rampBandsHaveTheirLevelsAndWidths()
{
    QFETCH(int, level);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    const QImage image = pictureOf(QStringLiteral("imgGradient1"));
    const QRgb colour = qRgb(level, level, level);
    for (int y = 2; y <= 31; ++y)
        for (int x = firstColumn - 1; x <= lastColumn + 1; ++x) {
            const bool inside = x >= firstColumn && x <= lastColumn;
            // The first and last bands touch the border, whose columns 1 and 32 are no part of the
            // ramp.
            if (x < 2 || x > 31)
                continue;
            // Compares two truth values: the colour must be present inside the band and absent
            // just outside it.
            QVERIFY2((image.pixel(x, y) == colour) == inside,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(rgbText(image.pixel(x, y)))));
        }
}

// For every scheme: 3 mirrors 1 left to right, 2 is 1 transposed, 4 is 2
// mirrored top to bottom.
void ThumbnailsTest::rampDirectionsAreMirrorsAndTransposes()
{
    // Together with the band table this settles all four gray directions. For the colour schemes
    // it only ties the directions to one another; their actual colours are sampled in
    // rampSchemeColours.
    for (const QString &infix : kSchemeInfixes) {
        const QString base = QStringLiteral("imgGradient") + infix;
        const QImage across = pictureOf(base + '1');
        const QImage down = pictureOf(base + '2');
        const QImage acrossFalling = pictureOf(base + '3');
        const QImage downFalling = pictureOf(base + '4');
        // 33 - x swaps column 2 with 31 and column 16 with 17, so the mirror stays inside the
        // content area. A mismatch returns from this test method at once, since QVERIFY2 inside
        // the macro returns from the function it is used in.
        VERIFY_CONTENT(acrossFalling, [&](int x, int y) { return across.pixel(33 - x, y); });
        VERIFY_CONTENT(down, [&](int x, int y) { return across.pixel(y, x); });
        VERIFY_CONTENT(downFalling, [&](int x, int y) { return down.pixel(x, 33 - y); });
        QVERIFY(across.pixel(2, 16) != across.pixel(31, 16)); // not trivially symmetric
    }
}

// The ramp channels run from 0 to 239: the lightest band stays below white
// and below the full colour. Only the colour of a colour-to-white scheme
// holds one channel at 255 throughout.
void ThumbnailsTest::rampsNeverReachLevel255()
{
    for (const QString &infix : kSchemeInfixes)
        for (int direction = 1; direction <= 4; ++direction) {
            const QString name = QStringLiteral("imgGradient%1%2").arg(infix).arg(direction);
            // Schemes ending in W hold their own colour's channel at 255 while the other two rise;
            // the remaining schemes never have a full channel.
            const int fullChannels = infix.endsWith('W') ? 1 : 0;
            const QImage image = pictureOf(name);
            QSet<QRgb> colours;
            int lightest = 0;
            for (int y = 2; y <= 31; ++y)
                for (int x = 2; x <= 31; ++x) {
                    const QRgb c = image.pixel(x, y);
                    colours.insert(c);
                    // Splits the channels of one pixel: those at 255 are counted, the rest compete
                    // for the lightest level. (255, 239, 239) in a red-to-white ramp gives full =
                    // 1 and lightest = 239, whereas plain white would give full = 3 and fail.
                    int full = 0;
                    for (int channel : {qRed(c), qGreen(c), qBlue(c)}) {
                        if (channel == 255)
                            ++full;
                        else
                            lightest = std::max(lightest, channel);
                    }
                    QVERIFY2(full == fullChannels, qPrintable(name + ' ' + rgbText(c)));
                }
            // One colour for each band: two bands merged into one, or blended pixels between
            // bands, would change the count.
            QCOMPARE(colours.size(), 16);
            QCOMPARE(lightest, 239);
        }
}

// Directions 1 and 3 depend on x alone, 2 and 4 on y alone, and 3 and 4 read the band table from
// the far end. For imgGradientBR4 at (5, 2), row 2 mirrors to 33 - 2 = 31, whose level is 239,
// giving (239, 0, 0).
void ThumbnailsTest::rampSchemeColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QRgb>("expected");
    // Puts the picture and the position into the row's name, so a failing sample can be found from
    // the log alone.
    auto row = [](const char *name, int x, int y, QRgb expected) {
        QTest::addRow("%s (%d, %d)", name, x, y) << QString::fromLatin1(name) << x << y << expected;
    };
    row("imgGradient1", 2, 20, qRgb(0, 0, 0));
    row("imgGradient2", 9, 17, qRgb(128, 128, 128));
    row("imgGradientBR1", 31, 5, qRgb(239, 0, 0));
    row("imgGradientBR4", 5, 2, qRgb(239, 0, 0));
    row("imgGradientBG3", 23, 8, qRgb(0, 64, 0)); // mirror of column 10
    row("imgGradientBG2", 8, 19, qRgb(0, 143, 0));
    row("imgGradientBB1", 24, 30, qRgb(0, 0, 191));
    row("imgGradientBB4", 12, 31, qRgb(0, 0, 0));
    row("imgGradientRW1", 31, 2, qRgb(255, 239, 239));
    row("imgGradientRW3", 31, 2, qRgb(255, 0, 0));
    row("imgGradientGW2", 20, 10, qRgb(64, 255, 64));
    row("imgGradientGW4", 20, 23, qRgb(64, 255, 64)); // mirror of row 10
    row("imgGradientBW1", 19, 7, qRgb(143, 143, 255));
    row("imgGradientBW3", 2, 7, qRgb(239, 239, 255));
}

void ThumbnailsTest::rampSchemeColours()
{
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QRgb, expected);
    // Compared as text so that a failure prints the channels in decimal and not one packed number.
    QCOMPARE(rgbText(pictureOf(name).pixel(x, y)), rgbText(expected));
}

void ThumbnailsTest::solidPicturesAreOneColour_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("colour");
    QTest::newRow("black") << "imgFullBlack" << kBlack;
    // Level 128, written out because kGrey is the border's different shade.
    QTest::newRow("gray") << "imgFullGray" << qRgb(128, 128, 128);
    QTest::newRow("white") << "imgFullWhite" << kWhite;
    QTest::newRow("red") << "imgFullRed" << kRed;
    QTest::newRow("green") << "imgFullGreen" << kGreen;
    QTest::newRow("blue") << "imgFullBlue" << kBlue;
}

void ThumbnailsTest::solidPicturesAreOneColour()
{
    QFETCH(QString, name);
    QFETCH(QRgb, colour);
    // The formula ignores the position: each content pixel must have the one colour, and the
    // border is left to its own test.
    VERIFY_CONTENT(pictureOf(name), [=](int, int) { return colour; });
}

void ThumbnailsTest::boxRingsAlternateFromTheEdge_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("line");
    QTest::addColumn<QRgb>("gap");
    QTest::newRow("black") << "imgBoxBlack" << kBlack << kWhite;
    QTest::newRow("red") << "imgBoxRed" << kRed << kWhite;
    // The one box picture with black gaps; the other three have white ones.
    QTest::newRow("green on black") << "imgBoxGreen" << kGreen << kBlack;
    QTest::newRow("blue") << "imgBoxBlue" << kBlue << kWhite;
}

// Seen from the centre, line squares sit at doubled distances 1, 5, 9, ... 29
// (the central 2 x 2 block and every other ring out to the content edge).
void ThumbnailsTest::boxRingsAlternateFromTheEdge()
{
    QFETCH(QString, name);
    QFETCH(QRgb, line);
    QFETCH(QRgb, gap);
    const QImage image = pictureOf(name);
    // Distances are odd, so the remainder by 4 is 1 or 3, and the two alternate ring by ring: 29
    // leaves 1 (line), 27 leaves 3 (gap), 25 leaves 1 again.
    VERIFY_CONTENT(image, [=](int x, int y) { return centreDistance(x, y) % 4 == 1 ? line : gap; });
    // Fixed points at the edge, one ring in and in the central block, which hold whatever
    // centreDistance returns.
    QCOMPARE(image.pixel(2, 2), line);
    QCOMPARE(image.pixel(3, 3), gap);
    QCOMPARE(image.pixel(16, 17), line);
}

// T: the bar, the serifs, the stem and the foot as black rectangles.
// Square: 2-pixel-thick sides with black runs at 0-3, 6-7 and 10-13 along
// each side, measured from column / row 17.
void ThumbnailsTest::textPictureShowsTAndDashedSquare()
{
    // All four bounds are inclusive: the stem from 11 to 14 is four pixels wide.
    struct Rect {
        int left, top, right, bottom;
    };
    const Rect tBlocks[] = {
        {3, 3, 23, 4},                                  // bar
        {3, 5, 6, 6},     {20, 5, 23, 6},               // upper serifs
        {3, 7, 4, 9},     {22, 7, 23, 9},               // lower serifs
        {11, 5, 14, 21},                                // stem
        {8, 22, 14, 23},                                // foot
    };
    auto inT = [&](int x, int y) {
        for (const Rect &r : tBlocks)
            if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom)
                return true;
        return false;
    };
    // The last run has no upper limit here because inSquare has already turned away anything
    // beyond 13.
    auto dashRun = [](int along) { return (along >= 0 && along <= 3) || along == 6 || along == 7 || along >= 10; };
    // Works in offsets from (17, 17), giving a square of 14 pixels a side. The pixel (23, 17) has
    // u = 6 and v = 0, so it is on the top side in the 6-7 run and black; (21, 17) has u = 4,
    // falls between runs and is white.
    auto inSquare = [&](int x, int y) {
        const int u = x - 17;
        const int v = y - 17;
        if (u < 0 || v < 0 || u > 13 || v > 13)
            return false;
        const bool sideColumn = u <= 1 || u >= 12;
        const bool sideRow = v <= 1 || v >= 12;
        // A left or right side is dashed by its row and a top or bottom side by its column. In a
        // corner either one is enough.
        return (sideColumn && dashRun(v)) || (sideRow && dashRun(u));
    };
    VERIFY_CONTENT(pictureOf(QStringLiteral("imgTextBlack")),
                   [&](int x, int y) { return inT(x, y) || inSquare(x, y) ? kBlack : kWhite; });
}

void ThumbnailsTest::circleQuarterRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("columns"); // black columns among 2..16
    // Only the upper left quarter is listed; circlesAreMirrorSymmetricAndRound carries it to the
    // other three. From row 5 on, the inner circle appears as well: there column 8 belongs to the
    // outer ring and 14 to 16 to the inner.
    const QList<QPair<int, QList<int>>> rows = {
        {2, {14, 15, 16}}, {3, {11, 12, 13}}, {4, {9, 10}}, {5, {8, 14, 15, 16}}, {6, {7, 12, 13}},
        {7, {6, 10, 11}},  {8, {5, 9}},       {9, {4, 8}},  {10, {4, 7}},         {11, {3, 7}},
        {12, {3, 6}},      {13, {3, 6}},      {14, {2, 5}}, {15, {2, 5}},         {16, {2, 5}},
    };
    for (const auto &r : rows)
        QTest::addRow("row %d", r.first) << r.first << r.second;
}

void ThumbnailsTest::circleQuarterRows()
{
    QFETCH(int, row);
    QFETCH(QList<int>, columns);
    const QImage image = pictureOf(QStringLiteral("imgGeometry1"));
    // Walks the whole quarter row, so a stray black pixel fails just as a missing one does.
    for (int x = 2; x <= 16; ++x)
        QVERIFY2((image.pixel(x, row) == kBlack) == columns.contains(x),
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(row).arg(rgbText(image.pixel(x, row)))));
}

// All four circle pictures: symmetric about both centre lines, two colours
// only, and every line pixel lies on one of the two rings (radius 15 or 12
// around the centre, within a pixel).
void ThumbnailsTest::circlesAreMirrorSymmetricAndRound()
{
    const QList<QPair<QString, QRgb>> pictures = {{"imgGeometry1", kBlack},
                                                  {"imgGeometryR1", kRed},
                                                  {"imgGeometryG1", kDarkGreen},
                                                  {"imgGeometryB1", kBlue}};
    // The black picture is the pattern for the other colours: a line pixel there must be one here,
    // and the rest must be white. For the black picture itself this still proves that it has only
    // two colours.
    const QImage reference = pictureOf(QStringLiteral("imgGeometry1"));
    for (const auto &[name, line] : pictures) {
        const QImage image = pictureOf(name);
        VERIFY_CONTENT(image, [&](int x, int y) { return image.pixel(33 - x, y); });
        VERIFY_CONTENT(image, [&](int x, int y) { return image.pixel(x, 33 - y); });
        VERIFY_CONTENT(image, [&](int x, int y) { return reference.pixel(x, y) == kBlack ? line : kWhite; });
        for (int y = 2; y <= 31; ++y)
            for (int x = 2; x <= 31; ++x) {
                if (image.pixel(x, y) != line)
                    continue;
                // Distances run between pixel centres, so the outermost line at column 2 is 16.5 -
                // 2 = 14.5 from the centre and the inner circle, starting at row 5, is 11.5. With
                // one pixel of slack the accepted radii are 13.5 to 15.5 and 10.5 to 12.5, which
                // leaves a gap that keeps the rings apart.
                const double dx = x - 16.5, dy = y - 16.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                QVERIFY2(std::abs(r - 14.5) <= 1.0 || std::abs(r - 11.5) <= 1.0,
                         qPrintable(QStringLiteral("%1 (%2, %3) at radius %4").arg(name).arg(x).arg(y).arg(r)));
            }
        // The outer circle touches all four sides of the content area.
        for (const QPoint &p : {QPoint(2, 16), QPoint(31, 17), QPoint(16, 2), QPoint(17, 31)})
            QCOMPARE(image.pixel(p), line);
    }
}

void ThumbnailsTest::squaresSitOnFiveAndEight_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("line");
    QTest::newRow("black") << "imgGeometry2" << kBlack;
    QTest::newRow("red") << "imgGeometryR2" << kRed;
    QTest::newRow("dark green") << "imgGeometryG2" << kDarkGreen;
    QTest::newRow("blue") << "imgGeometryB2" << kBlue;
}

// Outer square on 5 and 28, inner on 8 and 25: doubled centre distances 23 and 17.
void ThumbnailsTest::squaresSitOnFiveAndEight()
{
    QFETCH(QString, name);
    QFETCH(QRgb, line);
    const QImage image = pictureOf(name);
    // Column 5 gives |10 - 33| = 23 and column 8 gives |16 - 33| = 17; 28 and 25 give the same on
    // the far side. One test on the distance therefore covers all four sides of both squares, each
    // one pixel thick.
    VERIFY_CONTENT(image, [=](int x, int y) {
        const int d = centreDistance(x, y);
        return d == 23 || d == 17 ? line : kWhite;
    });
    QCOMPARE(image.pixel(5, 5), line);
    QCOMPARE(image.pixel(28, 28), line);
    QCOMPARE(image.pixel(25, 8), line);
}

// Dark green for the geometry pictures, full green for the others. The ramp is included because
// its first band is the pure colour.
void ThumbnailsTest::onlyGeometryGreensAreDark_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("green");
    QTest::newRow("circles") << "imgGeometryG1" << kDarkGreen;
    QTest::newRow("squares") << "imgGeometryG2" << kDarkGreen;
    QTest::newRow("full") << "imgFullGreen" << kGreen;
    QTest::newRow("box") << "imgBoxGreen" << kGreen;
    QTest::newRow("ramp to white") << "imgGradientGW1" << qRgb(0, 255, 0);
}

void ThumbnailsTest::onlyGeometryGreensAreDark()
{
    QFETCH(QString, name);
    QFETCH(QRgb, green);
    const QImage image = pictureOf(name);
    // The loop by itself would accept a picture with no green at all; this flag demands that the
    // expected green occurs at least once.
    bool found = false;
    for (int y = 2; y <= 31; ++y)
        for (int x = 2; x <= 31; ++x) {
            const QRgb c = image.pixel(x, y);
            found = found || c == green;
            // No pixel carries the other green.
            QVERIFY(c != (green == kGreen ? kDarkGreen : kGreen));
        }
    QVERIFY(found);
}

void ThumbnailsTest::doorStaysInsideItsArea()
{
    const QImage door = pictureOf(QStringLiteral("imgExit"));
    // Inside the area the expected value is the door's own pixel, so nothing can differ there;
    // only the white margin is really compared.
    VERIFY_CONTENT(door, [&](int x, int y) {
        const bool inside = x >= 4 && x <= 29 && y >= 3 && y <= 31;
        return inside ? door.pixel(x, y) : kWhite;
    });
    // Row 31 holds only the shadow; columns 4 and 5 below it stay white.
    for (int x = 2; x <= 31; ++x)
        if (x < 6 || x > 27)
            QCOMPARE(door.pixel(x, 31), kWhite);
}

// Dark brown outline at the top, left and bottom; the left edge moves one
// column in from row 20; grey-brown shadow on row 31.
void ThumbnailsTest::doorOutlineAndShadow()
{
    const QImage door = pictureOf(QStringLiteral("imgExit"));
    // Allows red 130 to 170, green 76 to 116 and blue up to 20, leaving room for shading along the
    // outline.
    auto outline = [&](int x, int y) { return near(door.pixel(x, y), 150, 96, 0, 20); };
    // Starts at column 6 and ends at 28, so the pixels at the corners of the outline are not
    // pinned down.
    for (int x = 6; x <= 28; ++x) {
        QVERIFY2(outline(x, 3), qPrintable(QStringLiteral("top at %1").arg(x)));
        QVERIFY2(outline(x, 30), qPrintable(QStringLiteral("bottom at %1").arg(x)));
    }
    for (int y = 4; y <= 29; ++y) {
        // Rows 4 to 19 have their edge in column 4 and rows 20 to 29 in column 5; on the lower
        // rows column 4 must then be white.
        const int edge = y < 20 ? 4 : 5;
        QVERIFY2(outline(edge, y), qPrintable(QStringLiteral("left edge at row %1").arg(y)));
        if (edge == 5)
            QCOMPARE(door.pixel(4, y), kWhite);
        // The right side is darker than the wood beside it.
        QVERIFY2(qGray(door.pixel(28, y)) < qGray(door.pixel(25, y)) - 10,
                 qPrintable(QStringLiteral("right band at row %1").arg(y)));
    }
    for (int x = 6; x <= 27; ++x)
        QVERIFY2(near(door.pixel(x, 31), 133, 120, 98, 12), qPrintable(QStringLiteral("shadow at %1").arg(x)));
}

// The plate is pale blue-white, the red letters stay on rows 7 to 12 inside
// the plate, and the wood is orange, lighter at the top than at the bottom.
void ThumbnailsTest::doorSignAndWood()
{
    const QImage door = pictureOf(QStringLiteral("imgExit"));
    int redPixels = 0;
    QSet<int> redRows;
    // Searches the whole content area and not just the plate, so red anywhere else on the door is
    // caught.
    for (int y = 2; y <= 31; ++y)
        for (int x = 2; x <= 31; ++x) {
            const QRgb c = door.pixel(x, y);
            if (!isSignRed(c))
                continue;
            ++redPixels;
            redRows.insert(y);
            QVERIFY2(x >= 5 && x <= 23 && y >= 7 && y <= 12,
                     qPrintable(QStringLiteral("red outside the sign at (%1, %2)").arg(x).arg(y)));
        }
    // Equal sets mean that each of the six rows has some red, so letters that are too short fail
    // too.
    QCOMPARE(redRows, QSet<int>({7, 8, 9, 10, 11, 12}));
    QVERIFY2(redPixels >= 40, qPrintable(QString::number(redPixels))); // bold letters, not a hairline

    // Each plate pixel must be either sign red or pale. A half-blended edge such as (245, 120,
    // 130) is neither, so the letters have to be drawn without soft edges.
    for (int y = 5; y <= 13; ++y)
        for (int x = 5; x <= 23; ++x) {
            const QRgb c = door.pixel(x, y);
            if (isSignRed(c))
                continue;
            // Blue at least as strong as red keeps the plate on the cool side; a cream tint of the
            // same brightness would fail.
            QVERIFY2(qRed(c) >= 205 && qGreen(c) >= 218 && qBlue(c) >= 228 && qBlue(c) >= qRed(c),
                     qPrintable(QStringLiteral("plate (%1, %2) is %3").arg(x).arg(y).arg(rgbText(c))));
        }

    // Both samples are in column 20: row 4 lies between the top outline and the plate, row 29 just
    // above the bottom outline.
    const QRgb top = door.pixel(20, 4);
    const QRgb bottom = door.pixel(20, 29);
    QVERIFY2(near(top, 240, 180, 76, 20), qPrintable(rgbText(top)));
    QVERIFY2(near(bottom, 208, 132, 34, 20), qPrintable(rgbText(bottom)));
    QVERIFY(qGray(top) > qGray(bottom));

    // A brown knob with a light highlight around rows 17-22, columns 5-10.
    int brown = 0;
    // The light spot must be warm, with more red than blue, as well as bright. The wood near its
    // top colour (240, 180, 76) has a gray value of about 184, below the limit of 200, so it does
    // not pass for a highlight.
    bool highlight = false;
    for (int y = 17; y <= 22; ++y)
        for (int x = 5; x <= 10; ++x) {
            const QRgb c = door.pixel(x, y);
            // Adds 1 or 0 for each of the 36 pixels in the block; at least 15 have to be brown.
            brown += qRed(c) < 170 && qGreen(c) < 110 && qBlue(c) < 60;
            highlight = highlight || (qGray(c) > 200 && qRed(c) > qBlue(c));
        }
    QVERIFY2(brown >= 15, qPrintable(QString::number(brown)));
    QVERIFY(highlight);
}

void ThumbnailsTest::iconSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48})
        QTest::addRow("%d", size) << size;
}

void ThumbnailsTest::iconSizes()
{
    QFETCH(int, size);
    // Straight alpha, so the channel values tested below are not scaled by the alpha.
    const QImage icon = AppIcon::image(size).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    // Asked of a fresh image: the converted copy has an alpha channel through its format, whatever
    // the icon was drawn in.
    QVERIFY(AppIcon::image(size).hasAlphaChannel());
    const int last = size - 1;
    for (const QPoint &corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);

    // The three colour tests exclude one another through their red and blue limits, so a pixel is
    // counted at most once.
    int blue = 0, green = 0, lavender = 0;
    QPoint greenAt;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = icon.pixel(x, y);
            // Partly transparent edge pixels are mixtures and would blur the counts; only fully
            // opaque ones are sorted by colour.
            if (qAlpha(c) != 255)
                continue;
            if (qBlue(c) >= 200 && qRed(c) < 120 && qBlue(c) > qGreen(c) + 40)
                ++blue;
            if (qGreen(c) >= 180 && qRed(c) < 100 && qBlue(c) < 120) {
                ++green;
                // Ends up holding the last green pixel in reading order, the rightmost one on the
                // lowest green row; the position check below looks at that pixel alone.
                greenAt = QPoint(x, y);
            }
            if (qRed(c) >= 180 && qBlue(c) > qGreen(c) && qBlue(c) - qRed(c) <= 40 && qGreen(c) >= 170)
                ++lavender;
        }
    // The screen covers a large part of the icon; the case shows around it.
    QVERIFY2(blue >= size * size / 5, qPrintable(QString::number(blue)));
    // The limits grow with the area, in whole-number division: at size 16 they are 51 blue, 25
    // lavender and at most 6 green pixels, at size 48 they are 460, 230 and 47.
    QVERIFY2(lavender >= size * size / 10, qPrintable(QString::number(lavender)));
    // A small green light in the lower right.
    QVERIFY(green >= 1 && green <= size * size / 50 + 1);
    QVERIFY2(greenAt.x() > size / 2 && greenAt.y() > size / 2, qPrintable(QStringLiteral("%1,%2").arg(greenAt.x()).arg(greenAt.y())));
    // The foot: opaque pixels on the bottom rows below the middle.
    QVERIFY(qAlpha(icon.pixel(size / 2, size - 2)) == 255);

    // Does not depend on the row's size; only the number of sizes in the icon is checked, which
    // has to follow if the list in iconSizes_data changes.
    QCOMPARE(AppIcon::icon().availableSizes().size(), 4);
}

VELMORA_TEST_MAIN(ThumbnailsTest)
#include "thumbnails_test.moc"
