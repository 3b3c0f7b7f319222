// The text test on a real display server at 96, 144 and 192 dpi: in each of
// its four stages the sample text stands in the four corners, touching the
// screen's edges, and in the centre. All four stages show one face: where
// both sizes have a bitmap strike (96 dpi) the text is of the stage's two
// colours and nothing else; otherwise every stage is drawn in the scalable
// face with grey levels between them; at any dpi without coloured fringes.
// The click after the fourth stage brings back the launcher.
#include "harness/Backend.h"
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Harness;

namespace {

// Ink may stop up to three pixels short of its label's edge at 96 dpi, and
// proportionally more with the larger text of a higher dpi.
constexpr int kEdgeAt96Dpi = 4;

// Bounding boxes of the ink in the screen's corners and centre. The screen is
// cut into three by three cells; each block of text lies inside its cell.
struct Blocks {
    QRect topLeft, topRight, bottomLeft, bottomRight, centre;
};

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// What one stage must show: grey pixels only (red, green and blue alike);
// paper and ink only, or some grey levels between them where the text is
// `smooth`; five blocks of text, in the corners reaching the edges beside
// them; the right-hand blocks start where the left-hand ones do shifted by
// the room the text leaves across the screen, the bottom blocks likewise
// downwards, and the centre block by half of each (rounded down). Returns an
// empty string, or what is wrong.
QString checkStage(const QImage &screen, int dpi, QRgb paper, QRgb ink, bool smooth, Blocks &b)
{
    const int W = screen.width(), H = screen.height();
    const int edge = kEdgeAt96Dpi * dpi / kBaseDpi;
    const auto at = [&](QPoint p) {
        return QStringLiteral("(%1, %2) is %3").arg(p.x()).arg(p.y()).arg(colourName(screen.pixel(p)));
    };
    if (const auto tinted = firstPixel(screen, screen.rect(),
                                       [](QRgb c) { return qRed(c) != qGreen(c) || qGreen(c) != qBlue(c); }))
        return at(*tinted) + QStringLiteral(": a coloured fringe");
    const auto between = firstPixel(screen, screen.rect(),
                                    [&](QRgb c) { return !sameColour(c, paper) && !sameColour(c, ink); });
    if (!smooth && between)
        return at(*between) + QStringLiteral(", neither paper %1 nor ink %2: not the bitmap face")
                                  .arg(colourName(paper), colourName(ink));
    if (smooth && !between)
        return QStringLiteral("paper and ink only: not the smoothed scalable face");

    const int xs[] = {0, W / 3, 2 * W / 3, W}, ys[] = {0, H / 3, 2 * H / 3, H};
    auto isInk = [&](QRgb c) { return !sameColour(c, paper); };
    QRect cells[3][3];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            cells[row][col] = boundingBox(
                screen, QRect(QPoint(xs[col], ys[row]), QPoint(xs[col + 1] - 1, ys[row + 1] - 1)), isInk);
    for (const auto &[row, col] : {std::pair{0, 1}, {1, 0}, {1, 2}, {2, 1}})
        if (!cells[row][col].isNull())
            return QStringLiteral("ink between the blocks at ") + rectText(cells[row][col]);
    b = {cells[0][0], cells[0][2], cells[2][0], cells[2][2], cells[1][1]};
    for (const QRect &r : {b.topLeft, b.topRight, b.bottomLeft, b.bottomRight, b.centre})
        if (r.isNull())
            return QStringLiteral("a block of text is missing");

    if (b.topLeft.left() >= edge || b.topLeft.top() >= edge)
        return QStringLiteral("top-left text at ") + rectText(b.topLeft);
    if (b.topRight.right() < W - edge || b.topRight.top() >= edge)
        return QStringLiteral("top-right text at ") + rectText(b.topRight);
    if (b.bottomLeft.left() >= edge || b.bottomLeft.bottom() < H - edge)
        return QStringLiteral("bottom-left text at ") + rectText(b.bottomLeft);
    if (b.bottomRight.right() < W - edge || b.bottomRight.bottom() < H - edge)
        return QStringLiteral("bottom-right text at ") + rectText(b.bottomRight);

    // The same text in the same font: blocks of one height, with their first
    // line starting alike, so their top-left corners show the placement.
    for (const QRect &r : {b.topRight, b.bottomLeft, b.bottomRight, b.centre})
        if (r.height() != b.topLeft.height())
            return QStringLiteral("blocks of different heights: %1 and %2").arg(rectText(b.topLeft), rectText(r));
    const int roomX = b.topRight.left() - b.topLeft.left(), roomY = b.bottomLeft.top() - b.topLeft.top();
    const QPoint tl = b.topLeft.topLeft();
    if (b.bottomRight.topLeft() != tl + QPoint(roomX, roomY) || b.bottomLeft.left() != tl.x() ||
        b.topRight.top() != tl.y())
        return QStringLiteral("corner blocks not in line: %1 %2 %3 %4")
            .arg(rectText(b.topLeft), rectText(b.topRight), rectText(b.bottomLeft), rectText(b.bottomRight));
    if (b.centre.topLeft() != tl + QPoint(roomX / 2, roomY / 2))
        return QStringLiteral("centre block at %1, corner blocks at %2 and %3")
            .arg(rectText(b.centre), rectText(b.topLeft), rectText(b.bottomRight));
    return {};
}

QImage inverted(QImage image)
{
    image.invertPixels();
    return image;
}

} // namespace

class TextScreenTest : public QObject {
    Q_OBJECT

private slots:
    void fourStages_data();
    void fourStages();
};

void TextScreenTest::fourStages_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("smooth"); // the scalable face in all four stages
    const QSize xga(1024, 768);
    // 8 and 10 points are 11 and 13 pixels at 96 dpi, both bitmap strikes;
    // 10 points are 20 pixels at 144 dpi and 27 at 192, where there is none.
    // The screen grows with the dpi, so that the text leaves room between
    // its blocks as it does at 96.
    QTest::newRow("1024x768 at 96 dpi") << xga << 96 << false;
    QTest::newRow("1536x1152 at 144 dpi") << QSize(1536, 1152) << 144 << true;
    QTest::newRow("2048x1536 at 192 dpi") << QSize(2048, 1536) << 192 << true;
}

// Start, then one click per stage. Stages 2 and 4 only swap the colours of
// stages 1 and 3, so their screens are the exact inverse; stage 3's larger
// text is placed anew. Clicks go alternately to the window and to a label.
void TextScreenTest::fourStages()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(bool, smooth);
    if (backendFromEnvironment() != Backend::X11 && dpi % kBaseDpi != 0)
        QSKIP("a fractional output scale: Qt 6.4 has no fractional scales on Wayland, so the compositor shows a "
              "buffer of the next whole scale reduced, and no pixel is exact");

    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const QPoint window(screen.width() / 2, 40), lblCenter(screen.width() / 2, screen.height() / 2);
    const QPoint lblTopLeft(5, 5);
    const struct {
        QRgb paper, ink;
        QPoint clickAfter; // the click that moves on to the next stage
    } stages[] = {
        {white, black, window},     // 8 points, black on white
        {black, white, lblCenter},  // 8 points, white on black
        {white, black, window},     // 10 points, black on white
        {black, white, lblTopLeft}, // 10 points, white on black
    };

    Session s;
    QVERIFY2(s.start({screen, dpi}), qPrintable(s.errorString()));
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");

    s.client.click(thumbnailCentre(screen, thumbnailAt("imgTextBlack")));
    QImage previous;
    int smallHeight = 0;
    for (int i = 0; i < 4; ++i) {
        const int stage = i + 1;
        Blocks b;
        QString wrong;
        const bool shown = s.client.waitUntil([&](const QImage &shot) {
            wrong = checkStage(shot, dpi, stages[i].paper, stages[i].ink, smooth, b);
            if (wrong.isEmpty() && stage % 2 == 0)
                wrong = imageMismatch(shot, inverted(previous)); // the same text, colours swapped
            if (wrong.isEmpty() && stage == 3 && b.topLeft.height() <= smallHeight)
                wrong = QStringLiteral("the text did not grow: %1 rows high").arg(b.topLeft.height());
            return wrong.isEmpty();
        });
        QVERIFY2(shown, qPrintable(QStringLiteral("stage %1: %2").arg(stage).arg(wrong)));
        if (stage == 1)
            smallHeight = b.topLeft.height();
        previous = s.client.lastGrab();

        s.client.singleClick(stages[i].clickAfter);
    }

    const bool back = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
    QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
}

VELMORA_TEST_MAIN(TextScreenTest)
#include "text_screen_test.moc"
