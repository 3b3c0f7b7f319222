// The launcher on a real display server, driven with real pointer events
// (and keys on X11): where pnlControl and imgExit stand, the six full-screen
// colour entries and the click that brings the launcher back, the
// information box behind the asterisk, closing from the exit picture, and
// input that must change nothing.
#include "harness/Launcher.h"
#include "harness/SessionPool.h"
#include "harness/x11/X11Client.h"
#include "support/InkShapes.h"
#include "support/TestMain.h"

#include <QHash>
#include <QTest>

#include <cmath>
#include <optional>

#include <X11/keysym.h>

using namespace Harness;

namespace {

constexpr QRgb kWhite = 0xffffffff;

// Screen sizes (and resolutions) with the places of pnlControl and imgExit
// that the window's resize rule gives for them: the same at any dpi and
// scale factor, since layout positions are device pixels (at 192 dpi a
// Wayland output has the scale 2; at 120, 144 and 168 dpi the fractional
// scales 1.25, 1.5 and 1.75, on sizes whose logical size is whole).
struct Layout {
    const char *name;
    QSize screen;
    int dpi;
    const char *environment; // for the program; may be empty
    QPoint panel;
    QPoint exit;
    // The full-screen entries that fullScreenColours starts on this layout,
    // by name, separated by spaces; all six where empty.
    const char *colours = "";
};
constexpr Layout kLayouts[] = {
    {"1366x768", QSize(1366, 768), 96, "", QPoint(340, 167), QPoint(1324, 726)},
    {"800x600", QSize(800, 600), 96, "", QPoint(57, 83), QPoint(758, 558)},
    {"1024x768", QSize(1024, 768), 96, "", QPoint(169, 167), QPoint(982, 726)},
    {"1024x768 at 192 dpi, scale factor 2", QSize(1024, 768), 192, "QT_SCALE_FACTOR=2", QPoint(169, 167),
     QPoint(982, 726)},
    {"2048x1536 at 192 dpi", QSize(2048, 1536), 192, "", QPoint(681, 551), QPoint(2006, 1494)},
    // The fractional scales share the six entries out, two each.
    {"1280x800 at 120 dpi", QSize(1280, 800), 120, "", QPoint(297, 183), QPoint(1238, 758), "imgFullBlack imgFullRed"},
    {"1536x1152 at 144 dpi", QSize(1536, 1152), 144, "", QPoint(425, 359), QPoint(1494, 1110),
     "imgFullGray imgFullGreen"},
    {"1792x1344 at 168 dpi", QSize(1792, 1344), 168, "", QPoint(553, 455), QPoint(1750, 1302),
     "imgFullWhite imgFullBlue"},
};

bool startsOn(const Layout &l, const char *entry)
{
    return !*l.colours || QByteArray(l.colours).split(' ').contains(QByteArray(entry));
}

// Why a test that clicks single pixels at the edge of a picture stops where
// the pointer cannot be put on every device pixel (DisplayClient).
constexpr const char *kEdgePixels = "it clicks single pixels at the edges of pictures, and here the pointer "
                                    "cannot reach every device pixel";

// The first heading's text, "GRADIENT TEST", at pnlControl's top-left
// corner, with one pixel of slack.
constexpr QSize kHeadingSize(122, 19);
// The heading's strokes are drawn in this grey.
constexpr QRgb kHeadingGrey = qRgb(128, 128, 128);

QString hollowGlyphs(const char *what, int shapes)
{
    return QStringLiteral("%1: %2 shapes of ink, hollow boxes instead of glyphs").arg(QLatin1String(what)).arg(shapes);
}

QStringList programEnvironment(const Layout &l)
{
    return *l.environment ? QStringList{QLatin1String(l.environment)} : QStringList();
}

bool isWhite(QRgb p)
{
    return sameColour(p, kWhite);
}

// Every click here is a single one: its press lies a double-click interval
// after the press before it, however fast the test runs. Under openbox and
// xfwm4 two quick presses far apart were now and then taken for a double
// click, and the second click was lost.
//
// Clicks imgFullGray, waits for the whole screen to turn gray, clicks the
// screen's centre and waits for `launcher` to come back. X delivers input in
// order, so once the gray shows, everything sent before it has been handled:
// had any of it started a test, opened a box or closed the program, this
// would fail. Returns an empty string on success.
QString roundTrip(Session &s, QPoint panel, const QImage &launcher)
{
    const QRgb gray = qRgb(128, 128, 128);
    s.client.singleClick(panel + thumbnailAt("imgFullGray"));
    if (!s.client.waitUntil([&](const QImage &i) { return colourMismatch(i, s.screenRect(), gray).isEmpty(); }))
        return QStringLiteral("imgFullGray did not fill the screen: ") +
               (s.app.isRunning() ? colourMismatch(s.client.lastGrab(), s.screenRect(), gray)
                                  : QStringLiteral("the program has ended"));
    s.client.singleClick(s.screenRect().center());
    if (!s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); }))
        return QStringLiteral("the launcher did not come back: ") + imageMismatch(s.client.lastGrab(), launcher);
    return {};
}

} // namespace

class LauncherTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void layout_data();
    void layout();
    void fullScreenColours_data();
    void fullScreenColours();
    void informationBox_data();
    void informationBox();
    void hintThenInformationBox();
    void exitPartlyCovered_data();
    void exitPartlyCovered();
    void inputOutsideTheEntries_data();
    void inputOutsideTheEntries();

private:
    // The launcher as the session first showed it (grabbed once per program run).
    QImage launcherOf(Session &s, QPoint panel);

    SessionPool pool_;
    QHash<qint64, QImage> launchers_;
};

void LauncherTest::cleanupTestCase()
{
    pool_.clear();
}

QImage LauncherTest::launcherOf(Session &s, QPoint panel)
{
    if (auto it = launchers_.constFind(s.app.pid()); it != launchers_.constEnd())
        return *it;
    // The first heading's text marks a painted launcher.
    const QRect heading(panel, kHeadingSize);
    if (!s.client.waitUntil([&](const QImage &i) { return firstPixel(i, heading, std::not_fn(isWhite)).has_value(); }))
        return {};
    launchers_.insert(s.app.pid(), s.client.lastGrab());
    return s.client.lastGrab();
}

void LauncherTest::layout_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QPoint>("panel");
    QTest::addColumn<QPoint>("exit");
    for (const Layout &l : kLayouts)
        QTest::newRow(l.name) << l.screen << l.dpi << programEnvironment(l) << l.panel << l.exit;
}

// One window exactly over the screen; the launcher's text lies in pnlControl,
// starts at its top-left corner with the heading's grey strokes, and all
// else is white; the exit picture answers clicks on exactly its 34 x 34
// square and ends the program with status 0.
void LauncherTest::layout()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    QFETCH(QPoint, panel);
    QFETCH(QPoint, exit);

    if (const QString refused = refusal({screen, dpi, environment}); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    Session s;
    QVERIFY2(s.start({screen, dpi, environment}), qPrintable(s.errorString()));
    if (const auto windows = s.client.topLevels()) {
        QCOMPARE(windows->size(), 1);
        QCOMPARE(windows->first().geometry, QRect(QPoint(0, 0), screen));
    }
    const QImage launcher = launcherOf(s, panel);
    QVERIFY(!launcher.isNull());

    const QRect panelRect(panel, kLauncherSize);
    const QRect exitRect(exit, QSize(kPictureSide, kPictureSide));
    const QRect ink = boundingBox(launcher, s.screenRect(), std::not_fn(isWhite), QRegion(exitRect));
    QVERIFY2(panelRect.contains(ink), qPrintable(QStringLiteral("text spreads over (%1, %2)-(%3, %4)")
                                                     .arg(ink.left())
                                                     .arg(ink.top())
                                                     .arg(ink.right())
                                                     .arg(ink.bottom())));
    // Heading glyphs start a few pixels in: side bearing and the space above capitals.
    QVERIFY2(QRect(panel, QSize(3, 9)).contains(ink.topLeft()),
             qPrintable(QStringLiteral("text starts at (%1, %2)").arg(ink.left()).arg(ink.top())));
    QVERIFY(countPixels(launcher, QRect(panel, kHeadingSize), kHeadingGrey) > 0);

    if (!s.client.reachesEveryPixel())
        QSKIP(kEdgePixels);
    // Just outside the square, up-left and down-right: nothing happens.
    s.client.singleClick(exitRect.topLeft() - QPoint(1, 1));
    s.client.singleClick(exitRect.bottomRight() + QPoint(1, 1));
    const QString trip = roundTrip(s, panel, launcher);
    QVERIFY2(trip.isEmpty(), qPrintable(trip));

    // Its top-left pixel: the program ends.
    s.client.singleClick(exitRect.topLeft());
    QCOMPARE(s.app.waitForExit(), 0);
}

void LauncherTest::fullScreenColours_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QPoint>("panel");
    QTest::addColumn<QPoint>("thumbnail");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QPoint>("endClick");

    for (const Layout &l : kLayouts) {
        const QPoint centreOfSquare(17, 17);
        const QPoint bottomRight = QPoint(l.screen.width() - 1, l.screen.height() - 1);
        // Where the click that ends the test lands: where the thumbnail,
        // the exit picture and the asterisk were (all hidden now) and at
        // the screen's corners and centre.
        const struct {
            const char *name;
            QPoint offset;
            QRgb colour;
            QPoint endClick;
        } entries[] = {
            {"imgFullBlack", QPoint(0, 139), qRgb(0, 0, 0), l.panel + QPoint(0, 139) + centreOfSquare},
            {"imgFullGray", QPoint(40, 139), qRgb(128, 128, 128), l.exit + centreOfSquare},
            {"imgFullWhite", QPoint(80, 139), qRgb(255, 255, 255), QPoint(0, 0)},
            {"imgFullRed", QPoint(176, 139), qRgb(255, 0, 0), bottomRight},
            {"imgFullGreen", QPoint(352, 139), qRgb(0, 255, 0), l.panel + QPoint(677, 221)},
            {"imgFullBlue", QPoint(528, 139), qRgb(0, 0, 255), QPoint(l.screen.width() / 2, l.screen.height() / 2)},
        };
        for (const auto &e : entries)
            if (startsOn(l, e.name))
                QTest::addRow("%s %s", l.name, e.name) << l.screen << l.dpi << programEnvironment(l) << l.panel
                                                       << e.offset << e.colour << e.endClick;
    }
}

// Each entry fills every pixel of the screen with its colour, from a click on
// its square's top-left pixel and from one on its bottom-right pixel; one
// click anywhere brings back the launcher exactly as it was.
void LauncherTest::fullScreenColours()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    QFETCH(QPoint, panel);
    QFETCH(QPoint, thumbnail);
    QFETCH(QRgb, colour);
    QFETCH(QPoint, endClick);

    if (const QString refused = refusal({screen, dpi, environment}); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    auto lease = pool_.acquire({screen, dpi, environment});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    if (!s.client.reachesEveryPixel())
        QSKIP(kEdgePixels);
    const QImage launcher = launcherOf(s, panel);
    QVERIFY(!launcher.isNull());

    for (const QPoint corner : {QPoint(0, 0), QPoint(kPictureSide - 1, kPictureSide - 1)}) {
        s.client.singleClick(panel + thumbnail + corner);
        const bool filled =
            s.client.waitUntil([&](const QImage &i) { return colourMismatch(i, s.screenRect(), colour).isEmpty(); });
        QVERIFY2(filled, qPrintable(colourMismatch(s.client.lastGrab(), s.screenRect(), colour)));

        s.client.singleClick(endClick);
        s.client.move(0, 0); // off the asterisk, whose hint would cover the launcher
        const bool back = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
        QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
    }
}

void LauncherTest::informationBox_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("panel");
    QTest::newRow("1024x768") << QSize(1024, 768) << 96 << QPoint(169, 167);
    QTest::newRow("2048x1536 at 192 dpi") << QSize(2048, 1536) << 192 << QPoint(681, 551);
    QTest::newRow("1792x1344 at 168 dpi") << QSize(1792, 1344) << 168 << QPoint(553, 455);
}

// A click on the asterisk opens the information box: a second window, over
// the launcher, centred over it (placed by the program on X11, by the
// compositor over its parent window on sway and KWin); a click on its OK button
// closes it, and the launcher is as it was.
void LauncherTest::informationBox()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QPoint, panel);

    if (const QString refused = refusal({screen, dpi}); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    auto lease = pool_.acquire({screen, dpi});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    const QImage launcher = launcherOf(s, panel);
    QVERIFY(!launcher.isNull());
    if (!s.client.topLevels())
        QSKIP("this backend cannot tell the windows apart");

    s.client.singleClick(panel + kOnAsterisk);
    // The box may be moved once it is shown (by the program on X11, by the
    // compositor on Wayland): it counts as placed when two looks in a row
    // find it at one place, with its button drawn.
    std::optional<QList<TopLevel>> windows;
    QRect box, seen;
    std::optional<QPoint> ok;
    const bool shown = s.client.waitUntil([&](const QImage &i) {
        windows = s.client.topLevels();
        if (!windows || windows->size() != 2)
            return false;
        std::swap(seen, box);
        box = windows->last().geometry;
        return box == seen && (ok = okButtonOf(i, launcher, box, s)).has_value();
    });
    QVERIFY2(shown, qPrintable(QStringLiteral("no box with a button: %1 windows").arg(windows ? windows->size() : 0)));
    QVERIFY2(s.screenRect().contains(box), qPrintable(QStringLiteral("the box at %1,%2 %3x%4 leaves the screen")
                                                          .arg(box.x())
                                                          .arg(box.y())
                                                          .arg(box.width())
                                                          .arg(box.height())));
    // Over the full-screen window, to within a rounded logical pixel:
    // centred (sway, KWin, and the program itself on X11), or where GNOME
    // Shell places a dialog over its parent window, centred across with a
    // third of the room left above it and two thirds below.
    const bool placedByGnome = s.backend() == Backend::Gnome || s.backend() == Backend::GnomeWholeScales;
    const QPoint expectedCentre = placedByGnome
                                      ? QPoint(s.screenRect().center().x(),
                                               (screen.height() - box.height()) / 3 + box.height() / 2)
                                      : s.screenRect().center();
    const int offCentre = (box.center() - expectedCentre).manhattanLength();
    QVERIFY2(offCentre <= 2 * std::ceil(double(dpi) / kBaseDpi),
             qPrintable(QStringLiteral("the box at %1,%2 %3x%4 is not placed over the window")
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())));

    s.client.singleClick(*ok); // not the second half of a double click that began on the asterisk
    QVERIFY2(waitFor([&] { return (windows = s.client.topLevels()) && windows->size() == 1; }),
             "the OK button did not close the box");
    s.client.move(0, 0); // off the asterisk, whose hint would cover the launcher
    const bool back = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
    QVERIFY2(back, qPrintable(imageMismatch(s.client.lastGrab(), launcher)));
    QVERIFY(s.app.isRunning());
}

// As people do: point at the asterisk, wait for its hint, then click. The
// hint is the first text the toolkit draws itself; it and the information
// box after it show real glyphs of a face the desktop has. A program of its
// own, whose toolkit has drawn no text before.
void LauncherTest::hintThenInformationBox()
{
    const QPoint panel(169, 167);
    Session s;
    QVERIFY2(s.start({QSize(1024, 768)}), qPrintable(s.errorString()));
    const QImage launcher = launcherOf(s, panel);
    QVERIFY(!launcher.isNull());
    const QPoint onAsterisk = panel + kOnAsterisk;

    // The hint counts as shown once two looks in a row find the same wide
    // patch beside the asterisk.
    s.client.move(onAsterisk - QPoint(30, 0));
    s.client.move(onAsterisk);
    QRect hint, seen;
    const bool hinted = s.client.waitUntil([&](const QImage &i) {
        std::swap(seen, hint);
        hint = changedFrom(i, launcher);
        return hint == seen && hint.width() > 60;
    });
    QVERIFY2(hinted, "no hint beside the asterisk");
    const int hintShapes = TestSupport::distinctInkShapes(s.client.lastGrab(), hint.adjusted(2, 2, -2, -2));
    QVERIFY2(hintShapes >= TestSupport::kRealTextShapes, qPrintable(hollowGlyphs("the hint", hintShapes)));

    s.client.singleClick(onAsterisk);
    QRect box;
    seen = QRect();
    const bool shown = s.client.waitUntil([&](const QImage &i) {
        std::swap(seen, box);
        const std::optional<QList<TopLevel>> windows = s.client.topLevels();
        box = windows && windows->size() == 2 ? windows->last().geometry : changedFrom(i, launcher);
        return box == seen && box.width() > 100 && okButtonOf(i, launcher, box, s).has_value();
    });
    QVERIFY2(shown, "no information box");
    const int boxShapes = TestSupport::distinctInkShapes(s.client.lastGrab(), box);
    QVERIFY2(boxShapes >= TestSupport::kRealTextShapes, qPrintable(hollowGlyphs("the information box", boxShapes)));
}

void LauncherTest::exitPartlyCovered_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPoint>("panel");
    QTest::addColumn<QPoint>("lastCovered"); // on imgExit's middle column, pnlControl's bottom row
    // At 640 x 480 pnlControl (left -22, top 23, so down to row 456) covers
    // the top 19 rows of imgExit (598, 438); the same at 120 dpi (scale
    // 1.25). On screens a little smaller, whose logical size is whole at
    // scale 1.5 and 1.75, it reaches down to row 454 over imgExit at
    // (594, 435) and (595, 434).
    QTest::newRow("640x480") << QSize(640, 480) << 96 << QPoint(-22, 23) << QPoint(615, 456);
    QTest::newRow("640x480 at 120 dpi") << QSize(640, 480) << 120 << QPoint(-22, 23) << QPoint(615, 456);
    QTest::newRow("636x477 at 144 dpi") << QSize(636, 477) << 144 << QPoint(-24, 21) << QPoint(611, 454);
    QTest::newRow("637x476 at 168 dpi") << QSize(637, 476) << 168 << QPoint(-24, 21) << QPoint(612, 454);
}

// Where pnlControl covers the top of imgExit, a click on the last covered
// row does nothing, one on the first visible row, just below, closes the
// program.
void LauncherTest::exitPartlyCovered()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QPoint, panel);
    QFETCH(QPoint, lastCovered);
    if (const QString refused = refusal({screen, dpi}); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    Session s;
    QVERIFY2(s.start({screen, dpi}), qPrintable(s.errorString()));
    const QImage launcher = launcherOf(s, panel);
    QVERIFY(!launcher.isNull());
    if (!s.client.reachesEveryPixel())
        QSKIP(kEdgePixels);

    s.client.singleClick(lastCovered);
    const QString trip = roundTrip(s, panel, launcher);
    QVERIFY2(trip.isEmpty(), qPrintable(trip));

    s.client.singleClick(lastCovered + QPoint(0, 1));
    QCOMPARE(s.app.waitForExit(), 0);
}

void LauncherTest::inputOutsideTheEntries_data()
{
    QTest::addColumn<QPoint>("at");           // where to click (1024 x 768, pnlControl at 169, 167)
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<unsigned long>("keysym"); // 0: no key

    QTest::newRow("click beside pnlControl") << QPoint(60, 400) << false << 0ul;
    QTest::newRow("double click beside pnlControl") << QPoint(60, 400) << true << 0ul;
    QTest::newRow("click on pnlControl between groups") << QPoint(169 + 400, 167 + 105) << false << 0ul;
    QTest::newRow("click on a heading") << QPoint(169 + 30, 167 + 9) << false << 0ul;
    QTest::newRow("click on the description") << QPoint(169 + 300, 167 + 220) << false << 0ul;
    QTest::newRow("Escape") << QPoint() << false << static_cast<unsigned long>(XK_Escape);
    QTest::newRow("Return") << QPoint() << false << static_cast<unsigned long>(XK_Return);
    QTest::newRow("space") << QPoint() << false << static_cast<unsigned long>(XK_space);
    QTest::newRow("a") << QPoint() << false << static_cast<unsigned long>(XK_a);
    QTest::newRow("F1") << QPoint() << false << static_cast<unsigned long>(XK_F1);
    QTest::newRow("Tab") << QPoint() << false << static_cast<unsigned long>(XK_Tab);
}

// Clicks on the launcher's surface, headings and description, and keys, change
// nothing: afterwards the launcher is unchanged, imgFullGray still starts its
// test and the program still runs.
void LauncherTest::inputOutsideTheEntries()
{
    QFETCH(QPoint, at);
    QFETCH(bool, doubleClick);
    QFETCH(unsigned long, keysym);

    const QPoint panel(169, 167);
    auto lease = pool_.acquire({QSize(1024, 768)});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    Session &s = *lease;
    const QImage launcher = launcherOf(s, panel);
    QVERIFY(!launcher.isNull());

    if (keysym) {
        X11Client *x = s.x11();
        if (!x)
            QSKIP("keys are sent to a window on X11");
        // No window manager hands out the focus; give it to the window so
        // that the key really reaches the program.
        const std::optional<TopLevel> window = s.appWindow();
        QVERIFY(window.has_value());
        x->setFocus(window->id);
        QCOMPARE(x->focus(), window->id);
        QVERIFY(x->key(keysym));
    } else if (doubleClick) {
        s.client.doubleClick(at.x(), at.y());
    } else {
        s.client.singleClick(at);
    }

    const QString trip = roundTrip(s, panel, launcher);
    QVERIFY2(trip.isEmpty(), qPrintable(trip));
    if (const auto windows = s.client.topLevels())
        QCOMPARE(windows->size(), 1);
}

VELMORA_TEST_MAIN(LauncherTest)
#include "launcher_test.moc"
