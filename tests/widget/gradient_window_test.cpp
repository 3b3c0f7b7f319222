// The 28 gradient entries on the real window: each thumbnail click paints its
// ramp on a background of its HighColor, and one click on the window brings
// the launcher back.
#include "support/GradientRule.h"
#include "support/TestMain.h"
#include "support/WindowTestSupport.h"

#include "ui/fMain.h"

#include <QStringList>

using namespace TestSupport;

namespace {

// True when every pixel of column (vertical) or row p is `rgb`.
bool lineIs(const QImage &image, bool vertical, int p, QRgb rgb)
{
    const int n = vertical ? image.height() : image.width();
    for (int q = 0; q < n; ++q)
        if (image.pixel(vertical ? p : q, vertical ? q : p) != rgb)
            return false;
    return true;
}

// The start's steps, with the window's state when the launcher goes and at
// the first drawing operation.
class StepLog : public StartStepLog {
public:
    using StartStepLog::StartStepLog;

    struct State {
        TColor color = 0;
        bool active = false;
        bool launcherVisible = false;
        int drawWidth = 0, drawHeight = 0;
    };
    State atHide, atDraw;

protected:
    void onHide() override { atHide = now(); }
    void onFirstDraw() override { atDraw = now(); }

private:
    State now() const
    {
        const TfrmMain &w = window();
        return {w.Color(), w.gradientActive(), w.pnlMain->isVisible(), w.drawWidth(), w.drawHeight()};
    }
};

} // namespace

class GradientWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { errors_.start(); }
    void cleanup() { errors_.finish(); }
    void entries_data();
    void entries();
    void startOrderAndExtents();

private:
    ErrorCatcher errors_;
};

void GradientWindowTest::entries_data()
{
    QTest::addColumn<TColor>("low");
    QTest::addColumn<TColor>("high");
    QTest::addColumn<int>("direction");
    const struct {
        const char *row;
        TColor low, high;
    } schemes[] = {{"", clBlack, clWhite}, {"BR", clBlack, clRed},  {"BG", clBlack, clLime}, {"BB", clBlack, clBlue},
                   {"RW", clRed, clWhite}, {"GW", clLime, clWhite}, {"BW", clBlue, clWhite}};
    for (const auto &scheme : schemes)
        for (int digit = 1; digit <= 4; ++digit)
            QTest::addRow("imgGradient%s%d", scheme.row, digit) << scheme.low << scheme.high << digit + 1;
}

// At 1024 x 768: vertical ramps have bands of 4 columns over DrawWidth 1020,
// horizontal ones bands of 3 rows over DrawHeight 765.
void GradientWindowTest::entries()
{
    QFETCH(TColor, low);
    QFETCH(TColor, high);
    QFETCH(int, direction);
    auto w = showMainWindow(QSize(1024, 768));
    QVERIFY(w);

    clickThumbnail(*w, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w->gradientActive());
    QVERIFY(!w->pnlMain->isVisible());
    QCOMPARE(w->Color(), high);

    const bool vertical = direction == 2 || direction == 4;
    const bool rising = direction == 2 || direction == 3;
    QCOMPARE(w->drawWidth(), vertical ? 1020 : 1024);
    QCOMPARE(w->drawHeight(), vertical ? 768 : 765);

    const QImage &surface = w->surface();
    auto level = [&](int v) { return TestSupport::gradientLevelColour(low, high, rising ? v : 255 - v); };
    QVERIFY(lineIs(surface, vertical, 0, level(0)));
    if (direction == 2) {
        QVERIFY(lineIs(surface, true, 1016, level(254)));
        QVERIFY(lineIs(surface, true, 1019, level(254)));
        for (int x = 1020; x < 1024; ++x)
            QVERIFY(lineIs(surface, true, x, colorToRgb(high)));
    } else {
        const int last = vertical ? 1023 : 767;
        const int bandStart = vertical ? 1020 : 765;
        QVERIFY(lineIs(surface, vertical, bandStart, level(255)));
        QVERIFY(lineIs(surface, vertical, last, level(255)));
        QVERIFY(!lineIs(surface, vertical, bandStart - 1, level(255)));
    }

    clickAt(*w, QPoint(512, 384));
    QVERIFY(!w->gradientActive());
    QVERIFY(w->pnlMain->isVisible());
    QCOMPARE(w->Color(), clWhite);
    QVERIFY(lineIs(w->surface(), true, 0, colorToRgb(clWhite)));
    // The extents stay until the next start.
    QCOMPARE(w->drawWidth(), vertical ? 1020 : 1024);
    QCOMPARE(w->drawHeight(), vertical ? 768 : 765);
    // The launcher takes clicks again: a second gradient starts.
    clickThumbnail(*w, QStringLiteral("imgGradientBB2"));
    QVERIFY(w->gradientActive());
    QCOMPARE(w->Color(), clBlue);
}

// The window colour is set before the launcher goes, the extents and the flag
// after, and the whole background is painted before the first line. The
// extents come from the client size at each start.
void GradientWindowTest::startOrderAndExtents()
{
    auto w = showMainWindow(QSize(800, 600));
    QVERIFY(w);
    {
        StepLog log(*w);
        clickThumbnail(*w, QStringLiteral("imgGradientBR3"));
        QCOMPARE(log.steps.mid(0, 3), (QStringList{"hide", "paint", "draw"}));
        QCOMPARE(log.atHide.color, clRed);
        QVERIFY(!log.atHide.active);
        QCOMPARE(log.atHide.drawWidth, 0);
        QVERIFY(log.atDraw.active);
        QVERIFY(!log.atDraw.launcherVisible);
        QCOMPARE(log.atDraw.drawWidth, 797);
        QCOMPARE(log.atDraw.drawHeight, 600);
    }
    // Direction 4 at 800 wide: 200 bands of 4 columns, 255 down to 56.
    QVERIFY(lineIs(w->surface(), true, 0, qRgb(255, 0, 0)));
    QVERIFY(lineIs(w->surface(), true, 799, qRgb(56, 0, 0)));

    clickAt(*w, QPoint(400, 300));
    QVERIFY(!w->gradientActive());
    QCOMPARE(w->drawWidth(), 797);

    clickThumbnail(*w, QStringLiteral("imgGradient2"));
    QCOMPARE(w->drawWidth(), 800);
    QCOMPARE(w->drawHeight(), 598);
    QVERIFY(lineIs(w->surface(), false, 599, qRgb(199, 199, 199)));
    clickAt(*w, QPoint(400, 300));
    QVERIFY(!w->gradientActive());
}

VELMORA_TEST_MAIN(GradientWindowTest)
#include "gradient_window_test.moc"
