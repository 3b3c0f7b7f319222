// The text test on a real X server at 1024 x 768: in each of its four stages
// the sample text stands in the four corners, touching the screen's edges,
// and in the centre, in the stage's two colours and nothing else; the click
// after the fourth stage brings back the launcher.
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Harness;

namespace {

constexpr QSize kScreen(1024, 768);
constexpr int kEdge = 4; // ink may stop up to three pixels short of its label's edge

// Bounding boxes of the ink in the screen's corners and centre. The screen is
// cut into three by three cells; each block of text lies inside its cell.
struct Blocks {
    QRect topLeft, topRight, bottomLeft, bottomRight, centre;
};

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// What one stage must show: paper and ink only; five blocks of text, in the
// corners reaching the edges beside them; the right-hand blocks start where
// the left-hand ones do shifted by the room the text leaves across the
// screen, the bottom blocks likewise downwards, and the centre block by half
// of each (rounded down). Returns an empty string, or what is wrong.
QString checkStage(const QImage &screen, QRgb paper, QRgb ink, Blocks &b)
{
    const int W = screen.width(), H = screen.height();
    if (const auto odd = firstPixel(screen, screen.rect(),
                                    [&](QRgb c) { return !sameColour(c, paper) && !sameColour(c, ink); }))
        return QStringLiteral("(%1, %2) is %3, neither paper %4 nor ink %5")
            .arg(odd->x())
            .arg(odd->y())
            .arg(colourName(screen.pixel(*odd)), colourName(paper), colourName(ink));

    const int xs[] = {0, W / 3, 2 * W / 3, W}, ys[] = {0, H / 3, 2 * H / 3, H};
    auto isInk = [&](QRgb c) { return sameColour(c, ink); };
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

    if (b.topLeft.left() >= kEdge || b.topLeft.top() >= kEdge)
        return QStringLiteral("top-left text at ") + rectText(b.topLeft);
    if (b.topRight.right() < W - kEdge || b.topRight.top() >= kEdge)
        return QStringLiteral("top-right text at ") + rectText(b.topRight);
    if (b.bottomLeft.left() >= kEdge || b.bottomLeft.bottom() < H - kEdge)
        return QStringLiteral("bottom-left text at ") + rectText(b.bottomLeft);
    if (b.bottomRight.right() < W - kEdge || b.bottomRight.bottom() < H - kEdge)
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
    void fourStages();
};

// Start, then one click per stage. Stages 2 and 4 only swap the colours of
// stages 1 and 3, so their screens are the exact inverse; stage 3's larger
// text is placed anew. Clicks go alternately to the window and to a label.
void TextScreenTest::fourStages()
{
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    const struct {
        QRgb paper, ink;
        QPoint clickAfter; // the click that moves on to the next stage
    } stages[] = {
        {white, black, QPoint(512, 40)}, // 8 points, black on white; then a click on the window
        {black, white, QPoint(512, 384)}, // 8 points, white on black; then one on lblCenter
        {white, black, QPoint(512, 40)}, // 10 points, black on white; then one on the window
        {black, white, QPoint(5, 5)},    // 10 points, white on black; then one on lblTopLeft
    };

    Session s;
    QVERIFY2(s.start({kScreen}), qPrintable(s.errorString()));
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");

    s.client.click(thumbnailCentre(kScreen, thumbnailAt("imgTextBlack")));
    QImage previous;
    int smallHeight = 0;
    for (int i = 0; i < 4; ++i) {
        const int stage = i + 1;
        Blocks b;
        QString wrong;
        const bool shown = s.client.waitUntil([&](const QImage &screen) {
            wrong = checkStage(screen, stages[i].paper, stages[i].ink, b);
            if (wrong.isEmpty() && stage % 2 == 0)
                wrong = imageMismatch(screen, inverted(previous)); // the same text, colours swapped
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
