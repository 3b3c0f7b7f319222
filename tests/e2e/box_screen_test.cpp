// The intensive box test on a real display server at 1024 x 768, at
// 2048 x 1536 on a screen of 192 dpi (a Wayland output of scale 2), and at
// 120 and 168 dpi (fractional output scales 1.25 and 1.75): the
// finished pattern pixel for pixel, and a click that brings back the
// launcher. Also the order of things while the lines are drawn: the pointer
// hidden before the first line and shown again after the last, and a click
// made meanwhile ending the test only once the pattern is complete. On X11
// that order is the server's; on Wayland it is the program's own, from its
// protocol log.
#include "harness/Launcher.h"
#include "harness/SessionPool.h"
#include "harness/wayland/ProtocolTrace.h"
#include "harness/wayland/WaylandProgramClient.h"
#include "harness/x11/ServerTrace.h"
#include "harness/x11/X11Client.h"
#include "support/IntensiveBoxRule.h"
#include "support/TestMain.h"

#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

using namespace Harness;

namespace {

constexpr QSize kScreen(1024, 768);
constexpr int kDrawTimeoutMs = 15000; // drawing takes well under a second
// Beside pnlControl: on the launcher this point is empty white surface.
constexpr QPoint kBesideLauncher(60, 400);
// Box runs a test starts at most to catch one while its lines are drawn
// (see catchDrawing).
constexpr int kCatchAttempts = 3;

using Kind = ServerTrace::Kind;
using Request = ProtocolTrace::Kind;

// The last line the pattern draws: the rightmost column of the innermost
// frame k = H div 8, at x = W - 4k, from row 4k - 2 down to row H - 4k + 1
// (on a screen at least as wide as 8k).
QRect lastLine(QSize screen)
{
    const int W = screen.width(), H = screen.height(), k = H / 8;
    return QRect(QPoint(W - 4 * k, 4 * k - 2), QPoint(W - 4 * k, H - 4 * k + 1));
}

// One line of a frame: the pattern draws nothing else one pixel wide.
bool isLine(const ServerTrace::Event &e)
{
    return e.kind == Kind::Drawing && e.area.width() == 1;
}

QList<qsizetype> linePositions(const QList<ServerTrace::Event> &events)
{
    QList<qsizetype> result;
    for (qsizetype i = 0; i < events.size(); ++i)
        if (isLine(events[i]))
            result.append(i);
    return result;
}

// Starts the box test of `thumbnail` with a trace running and, at the first
// change of the pointer image that follows, holds the server: the program
// cannot draw on while it is held. If the image then shown is still the one
// that change announced, the drawing is under way: `whileHeld` runs with it
// and the trace is returned. If the test process itself was held up until
// the drawing was over, the run is ended and another one started, at most
// kCatchAttempts in all; null with `error` set if none was caught.
std::unique_ptr<ServerTrace> catchDrawing(Session &s, X11Client &x, unsigned long window, QPoint thumbnail,
                                          const std::function<void(ServerTrace &, const X11Client::Cursor &)> &whileHeld,
                                          QString *error)
{
    auto cursorChanged = [](const QList<ServerTrace::Event> &events) {
        return std::any_of(events.begin(), events.end(), [](const auto &e) { return e.kind == Kind::CursorChange; });
    };
    for (int attempt = 0; attempt < kCatchAttempts; ++attempt) {
        // Over the thumbnail first, and the program done with that motion,
        // so no change of pointer on entering a control enters the trace.
        s.client.move(thumbnail);
        if (!x.syncWithProgram(window)) {
            *error = QStringLiteral("the program did not answer");
            return {};
        }
        auto trace = std::make_unique<ServerTrace>(x, window);
        s.client.press();
        s.client.release();
        if (!trace->waitUntil(cursorChanged)) {
            *error = QStringLiteral("the pointer image never changed");
            return {};
        }
        const unsigned long announced = trace->events()[trace->positions(Kind::CursorChange).first()].cursorSerial;
        x.grabServer();
        const X11Client::Cursor shown = x.cursor();
        const bool caught = shown.serial == announced;
        if (caught)
            whileHeld(*trace, shown);
        x.ungrabServer();
        if (caught)
            return trace;
        x.syncWithProgram(window);
        s.client.singleClick(kBesideLauncher);
        x.syncWithProgram(window);
    }
    *error = QStringLiteral("in %1 runs the pointer image of the first change was gone when the server was held: "
                            "the pointer was hidden only for a moment, or the test was held up each time")
                 .arg(kCatchAttempts);
    return {};
}

// Starts the box test of `thumbnail` and, once the program has hidden the
// pointer and committed a first picture since, stops it: it cannot draw on
// while stopped. If the trace by then holds the pointer's return, the
// drawing was already over: the run is ended and another one started, at
// most kCatchAttempts in all. Returns the trace position of the hiding with
// the program stopped; none, with `error` set, if no drawing was caught.
std::optional<qsizetype> holdDrawing(Session &s, ProtocolTrace &trace, QPoint thumbnail, QString *error)
{
    for (int attempt = 0; attempt < kCatchAttempts; ++attempt) {
        trace.update();
        const qsizetype from = trace.entries().size();
        s.client.click(thumbnail);
        std::optional<qsizetype> hidden;
        const bool drawing = trace.waitUntil(
            [&](const QList<ProtocolTrace::Entry> &entries) {
                for (qsizetype i = from; i < entries.size(); ++i) {
                    if (!hidden && entries[i].kind == Request::CursorHidden)
                        hidden = i;
                    else if (hidden && entries[i].kind == Request::WindowCommit)
                        return true;
                }
                return false;
            },
            kDrawTimeoutMs);
        if (!drawing) {
            *error = QStringLiteral("the program did not hide the pointer and draw");
            return {};
        }
        if (!s.app.pause()) {
            *error = QStringLiteral("the program could not be stopped");
            return {};
        }
        trace.update();
        const QList<qsizetype> shown = trace.positions(Request::CursorShown);
        if (shown.isEmpty() || shown.last() < *hidden)
            return hidden;
        s.app.resume();
        s.client.singleClick(kBesideLauncher);
        if (!waitForLauncher(s).isNull())
            continue;
        *error = QStringLiteral("the launcher did not come back after a missed run");
        return {};
    }
    *error = QStringLiteral("in %1 runs the drawing was over before the program was stopped").arg(kCatchAttempts);
    return {};
}

} // namespace

class BoxScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pool_.clear(); }
    void finishedPattern_data();
    void finishedPattern();
    void serverOrder_data();
    void serverOrder();
    void protocolOrder_data() { serverOrder_data(); }
    void protocolOrder();

private:
    SessionPool pool_;
};

void BoxScreenTest::finishedPattern_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("thumbnail"); // inside pnlControl
    QTest::addColumn<QRgb>("first");       // frames 0, 2, 4, ...
    QTest::addColumn<QRgb>("second");      // frames 1, 3, 5, ...
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), blue = qRgb(0, 0, 255);
    const QSize qxga(2048, 1536);
    QTest::newRow("imgBoxBlack") << kScreen << 96 << thumbnailAt("imgBoxBlack") << white << black;
    QTest::newRow("imgBoxBlue") << kScreen << 96 << thumbnailAt("imgBoxBlue") << blue << black;
    // A Wayland output of scale 2: frames of 4 device pixels.
    QTest::newRow("2048x1536 at 192 dpi imgBoxBlack") << qxga << 192 << thumbnailAt("imgBoxBlack") << white << black;
    // Outputs of scales 1.25 and 1.75: frames of 4 device pixels still, lines of one.
    QTest::newRow("1280x800 at 120 dpi imgBoxBlue")
        << QSize(1280, 800) << 120 << thumbnailAt("imgBoxBlue") << blue << black;
    QTest::newRow("1792x1344 at 168 dpi imgBoxBlack")
        << QSize(1792, 1344) << 168 << thumbnailAt("imgBoxBlack") << white << black;
}

// Every pixel of the finished pattern, the pointer shown again once it is
// complete, and one click brings back the launcher.
void BoxScreenTest::finishedPattern()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QPoint, thumbnail);
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);

    if (const QString refused = refusal({screen, dpi}); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    auto lease = pool_.acquire({screen, dpi});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");
    QVERIFY2(!s.client.pointerHidden(), "the pointer is hidden over the launcher");

    const QImage expected = TestSupport::expectedFrames(screen, first, second);
    s.client.click(thumbnailCentre(screen, thumbnail));
    const bool drawn =
        s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, expected).isEmpty(); }, kDrawTimeoutMs);
    QVERIFY2(drawn, qPrintable(imageMismatch(s.client.lastGrab(), expected)));
    QVERIFY2(waitFor([&] { return !s.client.pointerHidden(); }), "the pointer stayed hidden after drawing");

    s.client.singleClick(QPoint(screen.width() / 2, screen.height() / 2));
    const bool back = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
    QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
}

void BoxScreenTest::serverOrder_data()
{
    QTest::addColumn<QPoint>("thumbnail");
    QTest::addColumn<QRgb>("colour"); // of frames 0, 2, 4, ... (the others are black)
    QTest::addColumn<bool>("clickWhileDrawing");
    QTest::newRow("imgBoxRed") << thumbnailAt("imgBoxRed") << qRgb(255, 0, 0) << false;
    QTest::newRow("imgBoxGreen, a click while drawing") << thumbnailAt("imgBoxGreen") << qRgb(0, 255, 0) << true;
}

// In the server's order: the pointer image changes to one without a visible
// pixel before the first line; every line is its own request and nothing
// else is drawn from the first line to the last, which is the innermost
// bar's last column; only then the pointer comes back. A click made while
// the lines are drawn (the test clicks while the server holds the program)
// is handled only then: it brings back the launcher, which stays, and no new
// test starts.
void BoxScreenTest::serverOrder()
{
    QFETCH(QPoint, thumbnail);
    QFETCH(bool, clickWhileDrawing);

    auto lease = pool_.acquire({kScreen});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    X11Client *x = s.x11();
    if (!x)
        QSKIP("the X server's order of events; protocolOrder follows the program's requests on Wayland");
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");
    const auto window = s.appWindow();
    QVERIFY(window);

    X11Client::Cursor during;
    QString error;
    const auto trace = catchDrawing(s, *x, window->id, thumbnailCentre(kScreen, thumbnail),
                                    [&](ServerTrace &held, const X11Client::Cursor &shown) {
                                        during = shown;
                                        if (clickWhileDrawing) {
                                            s.client.singleClick(kBesideLauncher);
                                            held.mark();
                                        }
                                    },
                                    &error);
    QVERIFY2(trace, qPrintable(error));
    QVERIFY2(during.hidden, "the pointer shown while the lines are drawn has visible pixels");

    auto shownAgain = [](const QList<ServerTrace::Event> &events) {
        return std::count_if(events.begin(), events.end(),
                             [](const auto &e) { return e.kind == Kind::CursorChange; }) >= 2;
    };
    QVERIFY2(trace->waitUntil(shownAgain, kDrawTimeoutMs), "the pointer was not shown again");
    if (!clickWhileDrawing)
        s.client.singleClick(kBesideLauncher);
    const bool back =
        s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); }, kDrawTimeoutMs);
    QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
    // Everything the clicks set off has run: the launcher is still there.
    QVERIFY(x->syncWithProgram(window->id));
    const QString still = imageMismatch(s.client.grab(), launcher);
    QVERIFY2(still.isEmpty(), qPrintable(QStringLiteral("the launcher did not stay: ") + still));
    const X11Client::Cursor after = x->cursor();
    QVERIFY2(!after.hidden, "the pointer has no visible pixel after drawing");
    trace->mark();

    const QList<ServerTrace::Event> &events = trace->events();
    const QList<qsizetype> changes = trace->positions(Kind::CursorChange);
    const QList<qsizetype> lines = linePositions(events);
    QCOMPARE(changes.size(), 2); // hidden once, shown once: no second box test
    QCOMPARE(after.serial, events[changes[1]].cursorSerial);
    QVERIFY(!lines.isEmpty());
    QVERIFY2(changes[0] < lines.first(), "a line was drawn before the pointer was hidden");
    QCOMPARE(events[lines.last()].area, lastLine(kScreen));
    QVERIFY2(lines.last() < changes[1], "the pointer came back before the last line was drawn");
    // 62177 lines, less the first frame's rightmost column, which lies one
    // column beyond the window and draws nothing there.
    QCOMPARE(lines.size(), 62176);
    // Nothing else drawn from the first line to the last: no launcher over
    // an unfinished pattern.
    const auto drawn = std::count_if(events.begin() + lines.first(), events.begin() + lines.last() + 1,
                                     [](const auto &e) { return e.kind == Kind::Drawing; });
    QCOMPARE(drawn, lines.size());
    if (clickWhileDrawing)
        QVERIFY2(trace->positions(Kind::Mark).first() < changes[1], "the click came after the drawing");
}


// In the order of the program's own requests: the pointer hidden before
// anything is committed after the click, pictures of the drawing committed
// while it is hidden, and the pointer shown again only after them. Stopped
// after its first picture and before the pointer's return, the program
// shows nothing but the pattern's colours on the window's white: no part of
// the launcher. A click made while it is stopped is taken only after the
// drawing: it brings back the launcher, and no second test starts.
void BoxScreenTest::protocolOrder()
{
    QFETCH(QPoint, thumbnail);
    QFETCH(QRgb, colour);
    QFETCH(bool, clickWhileDrawing);

    auto lease = pool_.acquire({kScreen});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    WaylandProgramClient *w = s.wayland();
    if (!w)
        QSKIP("the program's protocol log is Wayland's; serverOrder follows the X server");
    const QImage launcher = waitForLauncher(s);
    QVERIFY2(!launcher.isNull(), "the launcher did not show");

    ProtocolTrace &trace = w->trace();
    QString error;
    const std::optional<qsizetype> hidden = holdDrawing(s, trace, thumbnailCentre(kScreen, thumbnail), &error);
    QVERIFY2(hidden, qPrintable(error));
    const QImage held = s.client.grab();
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    const auto stray = firstPixel(held, held.rect(), [&](QRgb c) {
        return !sameColour(c, white) && !sameColour(c, colour) && !sameColour(c, black);
    });
    if (clickWhileDrawing)
        s.client.singleClick(kBesideLauncher);
    s.app.resume();
    if (stray)
        saveImage(held, currentTestName() + QStringLiteral("_held"));
    QVERIFY2(!stray, qPrintable(QStringLiteral("while drawing, (%1, %2) is %3")
                                    .arg(stray ? stray->x() : 0)
                                    .arg(stray ? stray->y() : 0)
                                    .arg(colourName(stray ? held.pixel(*stray) : 0))));

    const auto shownAgain = [&](const QList<ProtocolTrace::Entry> &entries) {
        return std::any_of(entries.begin() + *hidden, entries.end(),
                           [](const auto &e) { return e.kind == Request::CursorShown; });
    };
    QVERIFY2(trace.waitUntil(shownAgain, kDrawTimeoutMs), "the pointer was not shown again");
    if (!clickWhileDrawing)
        s.client.singleClick(kBesideLauncher);
    const bool back =
        s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); }, kDrawTimeoutMs);
    QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
    QVERIFY(!s.client.pointerHidden());

    const QList<ProtocolTrace::Entry> &entries = trace.entries();
    const auto shown = std::find_if(entries.begin() + *hidden, entries.end(),
                                    [](const auto &e) { return e.kind == Request::CursorShown; });
    // Back to the thumbnail's click: the release that started the test.
    auto release = std::find_if(std::make_reverse_iterator(entries.begin() + *hidden), entries.rend(),
                                [](const auto &e) { return e.kind == Request::Release; });
    QVERIFY(release != entries.rend());
    const auto drawnBefore = std::count_if(release.base(), entries.begin() + *hidden,
                                           [](const auto &e) { return e.kind == Request::WindowCommit; });
    QCOMPARE(drawnBefore, 0); // nothing drawn before the pointer was hidden
    const auto drawnWhileHidden = std::count_if(entries.begin() + *hidden, shown,
                                                [](const auto &e) { return e.kind == Request::WindowCommit; });
    QVERIFY2(drawnWhileHidden > 0, "nothing was committed while the pointer was hidden");
    const auto hiddenAgain =
        std::count_if(shown, entries.end(), [](const auto &e) { return e.kind == Request::CursorHidden; });
    QCOMPARE(hiddenAgain, 0); // no second box test
}

VELMORA_TEST_MAIN(BoxScreenTest)
#include "box_screen_test.moc"
