// The text test in the real window: its stages, where the five labels go,
// which clicks move it on, and the pixels the labels leave on screen.
#include "patterns/Text.h"
#include "support/TestMain.h"
#include "toolkit/Label.h"
#include "ui/fMain.h"

#include <QImage>
#include <QList>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <optional>

Q_DECLARE_METATYPE(TColor)

namespace {

using LabelMember = TLabel *TfrmMain::*;

// The five text labels in the order the layout creates them: where two
// overlap, the later one lies on top.
const std::array<LabelMember, 5> kLayoutOrder = {&TfrmMain::lblBottomLeft, &TfrmMain::lblTopRight,
                                                 &TfrmMain::lblBottomRight, &TfrmMain::lblCenter,
                                                 &TfrmMain::lblTopLeft};

QList<TLabel *> textLabels(const TfrmMain &w)
{
    QList<TLabel *> labels;
    for (LabelMember m : kLayoutOrder)
        labels.append(w.*m);
    return labels;
}

// What each stage shows; stage 0 is the launcher.
struct StageView {
    Text::Stage stage;
    TColor window;
    TColor text;
    int points;
};
constexpr StageView kStages[] = {
    {Text::Stage::Off, clWhite, clWhite, 10}, // launcher (labels keep 10 points in white)
    {Text::Stage::BlackOnWhite8, clWhite, clBlack, 8},
    {Text::Stage::WhiteOnBlack8, clBlack, clWhite, 8},
    {Text::Stage::BlackOnWhite10, clWhite, clBlack, 10},
    {Text::Stage::WhiteOnBlack10, clBlack, clWhite, 10},
};

bool openWindow(TfrmMain &w, QSize size = QSize(1024, 768))
{
    w.setGeometry(QRect(QPoint(0, 0), size));
    w.show();
    return QTest::qWaitForWindowExposed(&w) && w.size() == size;
}

bool resizeWindow(TfrmMain &w, QSize size)
{
    w.resize(size);
    return QTest::qWaitFor([&] { return w.size() == size && w.ClientWidth() == size.width(); }, 2000);
}

// Checks everything a stage shows: flags, colours, sizes, visibility.
void checkStage(const TfrmMain &w, int stage)
{
    const StageView &e = kStages[stage];
    QCOMPARE(w.textActive(), stage != 0);
    QCOMPARE(w.textStage(), e.stage);
    QCOMPARE(w.Color(), e.window);
    QCOMPARE(w.pnlMain->Visible(), stage == 0);
    for (const TLabel *label : textLabels(w)) {
        QVERIFY2(label->Visible() == (stage != 0), qPrintable(label->objectName()));
        QCOMPARE(label->Font().Color, e.text);
        QCOMPARE(label->FontSize(), e.points);
        QCOMPARE(label->Font().Name, QStringLiteral("MS Sans Serif"));
        QCOMPARE(label->Caption(), Text::sampleText());
        QCOMPARE(label->size(), w.lblCenter->size());
    }
}

// The label the pointer finds at `p`: the last in layout order that covers it.
TLabel *expectedTopmost(const TfrmMain &w, QPoint p)
{
    TLabel *top = nullptr;
    for (TLabel *label : textLabels(w))
        if (label->Visible() && label->geometry().contains(p))
            top = label;
    return top;
}

// A point on the window that no label covers, away from the edges.
std::optional<QPoint> freePoint(const TfrmMain &w)
{
    for (int y = w.height() / 4; y < w.height() - 4; y += 5)
        for (int x = w.width() / 2; x < w.width() - 4; x += 5)
            if (!expectedTopmost(w, QPoint(x, y)))
                return QPoint(x, y);
    return std::nullopt;
}

// How a click reaches the test. A double click (press, release, double
// click, release) must count as one click.
enum class ClickWay {
    DirectCall,
    FormClickCall,
    MouseOnWindow,
    MouseOnLabel,
    DoubleClickOnWindow,
    DoubleClickOnLabel
};

// One click of the given kind; returns false when no suitable point exists.
bool clickOnce(TfrmMain &w, ClickWay way, int labelIndex)
{
    std::optional<QPoint> p;
    switch (way) {
    case ClickWay::DirectCall:
        w.FinishTextTest(nullptr);
        return true;
    case ClickWay::FormClickCall:
        w.FormClick(&w);
        return true;
    case ClickWay::MouseOnWindow:
    case ClickWay::DoubleClickOnWindow:
        p = freePoint(w);
        if (!p || w.childAt(*p))
            return false;
        break;
    case ClickWay::MouseOnLabel:
    case ClickWay::DoubleClickOnLabel: {
        TLabel *label = textLabels(w).at(labelIndex);
        p = label->geometry().center();
        if (w.childAt(*p) != label)
            return false;
        break;
    }
    }
    if (way == ClickWay::DoubleClickOnWindow || way == ClickWay::DoubleClickOnLabel)
        QTest::mouseDClick(w.windowHandle(), Qt::LeftButton, {}, *p);
    else
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, *p);
    return true;
}

QList<QRect> labelRects(const TfrmMain &w)
{
    QList<QRect> rects;
    for (const TLabel *label : textLabels(w))
        rects.append(label->geometry());
    return rects;
}

// Ink of one colour inside `area` of an image: its bounding box.
QRect inkBounds(const QImage &image, const QRect &area, QRgb ink)
{
    QRect box;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (image.pixel(x, y) == ink)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

Q_DECLARE_METATYPE(ClickWay)

class TextWindowTest : public QObject {
    Q_OBJECT
private slots:
    void stagesStepByOneClick_data();
    void stagesStepByOneClick();
    void finishWhileOffChangesNothing_data();
    void finishWhileOffChangesNothing();
    void placement_data();
    void placement();
    void resizeDuringTestMovesNothing();
    void overlappingLabelsTopmostTakesClick_data();
    void overlappingLabelsTopmostTakesClick();
    void stagePixels_data();
    void stagePixels();
};

void TextWindowTest::stagesStepByOneClick_data()
{
    QTest::addColumn<ClickWay>("way");
    QTest::addColumn<int>("label"); // index in layout order, for clicks on a label
    QTest::newRow("FinishTextTest") << ClickWay::DirectCall << -1;
    QTest::newRow("FormClick") << ClickWay::FormClickCall << -1;
    QTest::newRow("mouse on window") << ClickWay::MouseOnWindow << -1;
    QTest::newRow("mouse on lblBottomLeft") << ClickWay::MouseOnLabel << 0;
    QTest::newRow("mouse on lblTopRight") << ClickWay::MouseOnLabel << 1;
    QTest::newRow("mouse on lblCenter") << ClickWay::MouseOnLabel << 3;
    QTest::newRow("mouse on lblTopLeft") << ClickWay::MouseOnLabel << 4;
    QTest::newRow("double click on window") << ClickWay::DoubleClickOnWindow << -1;
    QTest::newRow("double click on lblCenter") << ClickWay::DoubleClickOnLabel << 3;
}

// Start, then four clicks of one kind: stages 2, 3, 4, launcher. A second
// run starts afresh at 8 points in black, never with the font the end left.
// The labels' auto-size follows the font: the 10-point block is larger both
// ways than the 8-point one.
void TextWindowTest::stagesStepByOneClick()
{
    QFETCH(ClickWay, way);
    QFETCH(int, label);
    TfrmMain w;
    QVERIFY(openWindow(w));
    QCOMPARE(w.testText(), Text::sampleText());
    for (int run = 0; run < 2; ++run) {
        w.imgTextBlackClick(nullptr);
        checkStage(w, 1);
        if (QTest::currentTestFailed())
            return;
        const QSize eightPoints = w.lblCenter->size();
        for (int stage = 2; stage <= 5; ++stage) {
            QVERIFY2(clickOnce(w, way, label), "no point to click");
            checkStage(w, stage % 5);
            if (QTest::currentTestFailed()) {
                qWarning("run %d, after click %d", run + 1, stage - 1);
                return;
            }
            if (kStages[stage % 5].points == 10)
                QVERIFY2(w.lblCenter->width() > eightPoints.width() && w.lblCenter->height() > eightPoints.height(),
                         qPrintable(QStringLiteral("8 points %1 x %2, 10 points %3 x %4")
                                        .arg(eightPoints.width())
                                        .arg(eightPoints.height())
                                        .arg(w.lblCenter->width())
                                        .arg(w.lblCenter->height())));
        }
    }
}

void TextWindowTest::finishWhileOffChangesNothing_data()
{
    QTest::addColumn<int>("points"); // 0: the layout's own font
    QTest::addColumn<TColor>("color");
    QTest::newRow("layout font") << 0 << clWindowText;
    QTest::newRow("8 black") << 8 << clBlack;
    QTest::newRow("8 white") << 8 << clWhite;
    QTest::newRow("10 black") << 10 << clBlack;
    QTest::newRow("10 white") << 10 << clWhite;
}

// With the test off, neither the routine nor the window's click changes a
// thing, whatever fonts the labels hold.
void TextWindowTest::finishWhileOffChangesNothing()
{
    QFETCH(int, points);
    QFETCH(TColor, color);
    TfrmMain w;
    QVERIFY(openWindow(w));
    for (TLabel *label : textLabels(w)) {
        if (points)
            label->setFontSize(points);
        label->setFontColor(color);
    }
    const QList<QRect> rects = labelRects(w);
    const QImage before = w.grab().toImage();
    w.FinishTextTest(nullptr);
    w.FinishTextTest(w.lblCenter);
    w.FormClick(&w);
    QVERIFY(!w.textActive());
    QCOMPARE(w.textStage(), Text::Stage::Off);
    QCOMPARE(w.Color(), clWhite);
    QVERIFY(w.pnlMain->Visible());
    QCOMPARE(labelRects(w), rects);
    for (const TLabel *label : textLabels(w)) {
        QVERIFY(!label->Visible());
        QCOMPARE(label->Font().Color, color);
        if (points)
            QCOMPARE(label->FontSize(), points);
    }
    QCOMPARE(w.grab().toImage(), before);
}

void TextWindowTest::placement_data()
{
    // The window is made (label width + dx) by (label height + dy) before
    // the labels are placed; the centre label's place is given outright.
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QPoint>("centre");
    QTest::newRow("8pt odd width difference") << 8 << 775 << 500 << QPoint(387, 250);
    QTest::newRow("8pt odd height difference") << 8 << 400 << 301 << QPoint(200, 150);
    QTest::newRow("8pt smaller than the text") << 8 << -45 << -1 << QPoint(-22, 0);
    QTest::newRow("10pt odd differences") << 10 << 333 << 77 << QPoint(166, 38);
    QTest::newRow("10pt smaller than the text") << 10 << -46 << -3 << QPoint(-23, -1);
}

// Corner labels flush with the window's edges, the centre label split by
// truncating division. 8 points is placed by the start, 10 points by the
// click into stage 4 after the window changed its size in stage 3.
void TextWindowTest::placement()
{
    QFETCH(int, points);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(QPoint, centre);
    TfrmMain w;
    QVERIFY(openWindow(w));
    w.imgTextBlackClick(nullptr);
    if (points == 10) {
        w.FinishTextTest(nullptr);
        w.FinishTextTest(nullptr); // stage 3
    }
    QCOMPARE(w.lblCenter->FontSize(), points);
    const QSize label = w.lblCenter->size();
    const QSize window = label + QSize(dx, dy);
    QVERIFY(resizeWindow(w, window));
    if (points == 10) {
        w.FinishTextTest(nullptr); // stage 4 places the labels again
        QCOMPARE(w.Color(), clBlack);
    } else {
        for (int i = 0; i < 4; ++i)
            w.FinishTextTest(nullptr);
        QVERIFY(!w.textActive());
        w.imgTextBlackClick(nullptr);
    }
    for (const TLabel *l : textLabels(w))
        QCOMPARE(l->size(), label);

    const int W = window.width(), H = window.height();
    QCOMPARE(w.lblTopLeft->geometry().topLeft(), QPoint(0, 0));
    QCOMPARE(w.lblBottomLeft->x(), 0);
    QCOMPARE(w.lblBottomLeft->geometry().bottom(), H - 1);
    QCOMPARE(w.lblTopRight->geometry().right(), W - 1);
    QCOMPARE(w.lblTopRight->y(), 0);
    QCOMPARE(w.lblBottomRight->geometry().bottomRight(), QPoint(W - 1, H - 1));
    QCOMPARE(w.lblCenter->pos(), centre);
    // The margins on either side of the centre label add up to the spare
    // room and the first differs from the second by at most a pixel, the
    // smaller one in magnitude.
    const int leftMargin = w.lblCenter->x(), rightMargin = W - w.lblCenter->geometry().right() - 1;
    QCOMPARE(leftMargin + rightMargin, dx);
    QVERIFY(std::abs(leftMargin - rightMargin) <= 1 && std::abs(leftMargin) <= std::abs(rightMargin));
}

// The window's resize handler moves only launcher controls: the labels stay
// where they are until the click into stage 3 (10 points, black on white)
// places them for the new size.
void TextWindowTest::resizeDuringTestMovesNothing()
{
    TfrmMain w;
    QVERIFY(openWindow(w));
    w.imgTextBlackClick(nullptr);
    const QList<QRect> placed = labelRects(w);
    QVERIFY(resizeWindow(w, QSize(800, 600)));
    QCOMPARE(labelRects(w), placed);
    QVERIFY(resizeWindow(w, QSize(1280, 1024)));
    QCOMPARE(labelRects(w), placed);
    w.FinishTextTest(nullptr); // stage 2: colours only
    QCOMPARE(labelRects(w), placed);
    w.FinishTextTest(nullptr); // stage 3: placed for 1280 by 1024
    QCOMPARE(w.lblBottomRight->geometry().bottomRight(), QPoint(1279, 1023));
    const QList<QRect> stage3 = labelRects(w);
    QVERIFY(resizeWindow(w, QSize(1024, 768)));
    QCOMPARE(labelRects(w), stage3);
}

void TextWindowTest::overlappingLabelsTopmostTakesClick_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("300x200") << QSize(300, 200);
    QTest::newRow("200x120") << QSize(200, 120);
    QTest::newRow("420x260") << QSize(420, 260);
}

// In a window too small for five blocks the labels overlap. At every point
// the pointer finds the label latest in layout order; a click there runs
// that label's handler, once, and moves the test on by one stage.
void TextWindowTest::overlappingLabelsTopmostTakesClick()
{
    QFETCH(QSize, size);
    TfrmMain w;
    QVERIFY(openWindow(w, size));
    QList<QObject *> senders;
    for (TLabel *label : textLabels(w)) {
        const TNotifyEvent handler = label->OnClick;
        label->OnClick = [&senders, handler](QObject *sender) {
            senders.append(sender);
            handler(sender);
        };
    }
    w.imgTextBlackClick(nullptr);
    QList<TLabel *> clicked;
    for (int stage = 2; stage <= 5; ++stage) {
        // Check the whole window and pick an overlap whose top label has
        // not taken a click yet (or any overlap once all have).
        std::optional<QPoint> target;
        for (int y = 0; y < w.height(); y += 3) {
            for (int x = 0; x < w.width(); x += 3) {
                const QPoint p(x, y);
                TLabel *top = expectedTopmost(w, p);
                QCOMPARE(w.childAt(p), static_cast<QWidget *>(top));
                int covering = 0;
                for (const TLabel *label : textLabels(w))
                    covering += label->geometry().contains(p) ? 1 : 0;
                if (covering >= 2 && (!target || (clicked.contains(expectedTopmost(w, *target)) &&
                                                  !clicked.contains(top))))
                    target = p;
            }
        }
        QVERIFY2(target, "no overlapping labels");
        TLabel *top = expectedTopmost(w, *target);
        senders.clear();
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, *target);
        QCOMPARE(senders, QList<QObject *>{top});
        clicked.append(top);
        checkStage(w, stage % 5);
        if (QTest::currentTestFailed())
            return;
    }
}

void TextWindowTest::stagePixels_data()
{
    QTest::addColumn<int>("stage");
    QTest::addColumn<QSize>("size");
    QTest::newRow("stage 1, 1024x768") << 1 << QSize(1024, 768);
    QTest::newRow("stage 2, 1024x768") << 2 << QSize(1024, 768);
    QTest::newRow("stage 3, 1024x768") << 3 << QSize(1024, 768);
    QTest::newRow("stage 4, 1024x768") << 4 << QSize(1024, 768);
    QTest::newRow("stage 1, 1366x767") << 1 << QSize(1366, 767);
    QTest::newRow("stage 4, 1366x767") << 4 << QSize(1366, 767);
}

// The screen in each stage: two colours only, the text in the stage's text
// colour on the window's colour, reaching each corner's edges.
void TextWindowTest::stagePixels()
{
    QFETCH(int, stage);
    QFETCH(QSize, size);
    TfrmMain w;
    QVERIFY(openWindow(w, size));
    w.imgTextBlackClick(nullptr);
    for (int i = 1; i < stage; ++i)
        w.FinishTextTest(nullptr);
    checkStage(w, stage);
    const QImage image = w.grab().toImage();
    QCOMPARE(image.size(), size);
    const QRgb paper = colorToRgb(kStages[stage].window);
    const QRgb ink = colorToRgb(kStages[stage].text);
    const int W = size.width(), H = size.height();

    // Every pixel is paper or ink; ink only inside the labels.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == paper)
                continue;
            QVERIFY2(p == ink, qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(p, 8, 16)));
            QVERIFY2(expectedTopmost(w, QPoint(x, y)),
                     qPrintable(QStringLiteral("ink outside the labels at (%1, %2)").arg(x).arg(y)));
        }
    }

    // Lines are one cell apart: the label's height over its eleven lines.
    const int cell = w.lblCenter->height() / 11;
    QCOMPARE(cell * 11, w.lblCenter->height());
    const int edge = 3; // a glyph's ink may stop a pixel or two short of its cell
    auto lineBand = [cell](const TLabel *label, int line) {
        return QRect(label->x(), label->y() + line * cell, label->width(), cell);
    };
    struct Corner {
        const TLabel *label;
        bool right, bottom;
    };
    const Corner corners[] = {{w.lblTopLeft, false, false},
                              {w.lblBottomLeft, false, true},
                              {w.lblTopRight, true, false},
                              {w.lblBottomRight, true, true}};
    for (const Corner &c : corners) {
        const QRect box = inkBounds(image, c.label->geometry(), ink);
        const QString name = c.label->objectName();
        QVERIFY2(!box.isEmpty(), qPrintable(name));
        if (c.right)
            QVERIFY2(box.right() >= W - edge, qPrintable(name));
        else
            QVERIFY2(box.left() <= edge - 1, qPrintable(name));
        if (c.bottom)
            QVERIFY2(box.bottom() >= H - edge, qPrintable(name));
        else
            QVERIFY2(box.top() <= edge, qPrintable(name));
        // The short second line sits flush with the same side as the long ones.
        const QRect shortLine = inkBounds(image, lineBand(c.label, 1), ink);
        const QRect longLine = inkBounds(image, lineBand(c.label, 0), ink);
        QVERIFY2(!shortLine.isEmpty() && shortLine.width() < longLine.width() * 2 / 3, qPrintable(name));
        if (c.right)
            QVERIFY2(std::abs(shortLine.right() - longLine.right()) <= 2, qPrintable(name));
        else
            QVERIFY2(std::abs(shortLine.left() - longLine.left()) <= 2, qPrintable(name));
    }
    // The centre label's short line has as much room on its left as on its right.
    const QRect band = lineBand(w.lblCenter, 1);
    const QRect shortLine = inkBounds(image, band, ink);
    QVERIFY(!shortLine.isEmpty());
    const int leftRoom = shortLine.left() - band.left(), rightRoom = band.right() - shortLine.right();
    QVERIFY2(std::abs(leftRoom - rightRoom) <= 3, qPrintable(QStringLiteral("%1 vs %2").arg(leftRoom).arg(rightRoom)));
}

VELMORA_TEST_MAIN(TextWindowTest)
#include "text_window_test.moc"
