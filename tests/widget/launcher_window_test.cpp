// The main window on the offscreen platform: its layout, the launcher's
// placement at every size, the full-screen colour test, clicks and keys that
// must do nothing, the information message and closing.
#include "support/LauncherLayout.h"
#include "support/TestMain.h"
#include "support/WindowTestSupport.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "ui/fMain.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QScreen>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <optional>
#include <utility>

namespace {

// Owns one real main window, shown at a chosen client size, for the length of one test. The tests
// click through its native window handle and then judge the outcome with the state helpers below,
// so a click takes Qt's own route from a position to the control lying there.
struct WindowFixture {
    TfrmMain w;
    explicit WindowFixture(QSize size = QSize(1024, 768))
    {
        // The global pointer is set before the window is shown, so code that reads it while
        // handling the first events finds this window.
        frmMain = &w;
        w.setGeometry(QRect(QPoint(0, 0), size));
        w.show();
    }
    // The destructor body runs before the member w is destroyed, so frmMain never points at a dead
    // window and the next fixture can set it afresh.
    ~WindowFixture() { frmMain = nullptr; }
    // The native handle exists only once the window has been created, which the constructor's
    // show() sees to.
    QWindow *window() { return w.windowHandle(); }
    // A point inside a control, in window coordinates.
    QPoint at(const QWidget *control, QPoint offset = QPoint(5, 5))
    {
        // mapTo adds up the positions of all parents between the control and the window, so the
        // result holds for the layout at this moment. Take it again after a resize that moves the
        // control.
        return control->mapTo(&w, offset);
    }
    bool anyTestActive() const
    {
        return w.gradientActive() || w.fullScreenActive() || w.boxActive() || w.textActive() || w.geometryActive();
    }
    // All three conditions are needed. The white full-screen test leaves the window white as well,
    // so the colour alone cannot tell it from the launcher, and isVisible() on the panel is also
    // false once the window itself has been closed.
    bool atLauncher() const { return !anyTestActive() && w.pnlMain->isVisible() && w.Color() == clWhite; }
    // The one test that is active, if exactly one is.
    std::optional<TestSupport::Family> activeFamily() const
    {
        using TestSupport::Family;
        // A new test family needs an entry here and in anyTestActive(), otherwise its flag goes
        // unnoticed by the checks.
        const std::pair<bool, Family> flags[] = {{w.gradientActive(), Family::Gradient},
                                                 {w.fullScreenActive(), Family::FullScreen},
                                                 {w.boxActive(), Family::IntensiveBox},
                                                 {w.textActive(), Family::Text},
                                                 {w.geometryActive(), Family::Geometry}};
        std::optional<Family> active;
        for (const auto &[set, family] : flags) {
            // A second flag that is set ends the search with no value, so two tests active at once
            // fail a comparison with either family, just as no test at all does.
            if (set && active)
                return std::nullopt;
            if (set)
                active = family;
        }
        return active;
    }
};

// The way the mouse is used in a row of gesturesEndAtTheLauncher().
enum class Gesture { ClickThenDoubleClick, PressReleasedAside };

// Compares each pixel and stops at the first one that differs. Alpha is forced to opaque first, so
// only red, green and blue decide.
bool surfaceIsAll(TForm &form, TColor color)
{
    // grab() renders the visible child widgets too, so a launcher picture left showing would
    // appear among the pixels and fail the check.
    const QImage image = form.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000u) != colorToRgb(color))
                return false;
    return true;
}

} // namespace

// Allows Gesture as the type of a test data column. The macro specialises a Qt template, so it has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Gesture)

class LauncherWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test. A slot whose name ends in _data only fills the
    // table for its partner, which then runs once per row, with a new window each time.
    void windowSettings();
    void controlsInLayoutOrder();
    void layout_data();
    void layout();
    void formResize_data();
    void formResize();
    void fullScreenColour_data();
    void fullScreenColour();
    void fullScreenColourSurvivesResize();
    void finishRoutinesDoNothingWithoutATest();
    void gesturesEndAtTheLauncher_data();
    void gesturesEndAtTheLauncher();
    void clickBetweenPixelEdges_data();
    void clickBetweenPixelEdges();
    void keysDoNothing();
    void informationMessage_data();
    void informationMessage();
    void exitClosesTheWindow();
    void normalBoundsOutOfFullScreen();
    void fullScreenAskedAgainWhenTakenBeforeShown();
};

void LauncherWindowTest::windowSettings()
{
    WindowFixture f;
    QCOMPARE(f.w.Caption(), QStringLiteral("Velmora"));
    // A bitwise test, since the flags also hold the window type and other hints.
    QVERIFY(f.w.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(f.w.Color(), clWhite);
    QVERIFY(f.atLauncher());
    QCOMPARE(f.w.pnlMain->geometry(), QRect(0, 0, 1024, 768));
    // Polled while events are processed, so the icon may arrive after the window is shown.
    QTRY_VERIFY(!f.w.windowIcon().isNull());
}

// Where controls overlap, the later one in layout order lies on top.
void LauncherWindowTest::controlsInLayoutOrder()
{
    WindowFixture f;
    // Qt keeps children() in stacking order, the last one on top, and moves an entry when its
    // widget is raised or lowered. Children that are not widgets are left out, because they take
    // no part in overlapping.
    auto names = [](const QWidget *parent) {
        QStringList list;
        for (const QObject *child : parent->children())
            if (child->isWidgetType())
                list.append(child->objectName());
        return list;
    };
    // pnlMain comes last, so while it is visible it covers the five labels.
    QCOMPARE(names(&f.w), (QStringList{"lblBottomLeft", "lblTopRight", "lblBottomRight", "lblCenter", "lblTopLeft",
                                       "pnlMain"}));
    QCOMPARE(names(f.w.pnlMain), (QStringList{"imgExit", "pnlControl"}));
    QStringList expected{"lblGradientHeading", "lblFullScreenHeading", "lblIntensiveBoxHeading",
                         "lblIntensiveBoxDesc", "lblTextHeading", "imgBoxBlack", "imgBoxRed", "imgBoxGreen",
                         "imgBoxBlue", "imgTextBlack", "imgFullBlack", "imgFullGray", "imgFullWhite", "imgFullRed",
                         "imgFullGreen", "imgFullBlue"};
    // Seven schemes of four directions give 28 names, from imgGradient1 for the empty scheme to
    // imgGradientBW4.
    for (const char *row : {"", "BR", "BG", "BB", "RW", "GW", "BW"})
        for (int i = 1; i <= 4; ++i)
            expected.append(QStringLiteral("imgGradient%1%2").arg(QLatin1String(row)).arg(i));
    // These ten names bring the list to 54. The comparison is exact, so a control that is added,
    // removed or created in another order fails it.
    expected << "Label1" << "imgGeometry1" << "imgGeometryR1" << "imgGeometryG1" << "imgGeometryB1" << "imgGeometry2"
             << "imgGeometryR2" << "imgGeometryG2" << "imgGeometryB2" << "lblInformation";
    QCOMPARE(names(f.w.pnlControl), expected);
    // isHidden() asks for the label's own hidden state, whereas isVisible() would also depend on
    // its parents.
    for (TLabel *label : {f.w.lblBottomLeft, f.w.lblTopRight, f.w.lblBottomRight, f.w.lblCenter, f.w.lblTopLeft})
        QVERIFY(label->isHidden());
}

void LauncherWindowTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // width 0: sized by its caption
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("family"); // a thumbnail's TestSupport::Family; -1 for a label
    const QString box = QStringLiteral(
        "This test should not take more than 1 to 1.25 seconds on CRT / LCD running at 1024 X 768 resolution");
    QTest::newRow("gradient heading") << "lblGradientHeading" << QRect(0, 0, 0, 18) << "GRADIENT TEST" << 15 << true << uint(clGray) << -1;
    QTest::newRow("full screen heading") << "lblFullScreenHeading" << QRect(0, 115, 0, 18) << "FULL SCREEN TEST" << 15 << true << uint(clGray) << -1;
    QTest::newRow("box heading") << "lblIntensiveBoxHeading" << QRect(0, 196, 0, 18) << "INTENSIVE BOX TEST" << 15 << true << uint(clGray) << -1;
    QTest::newRow("box description") << "lblIntensiveBoxDesc" << QRect(0, 212, 0, 18) << box << 15 << false << uint(clGray) << -1;
    QTest::newRow("text heading") << "lblTextHeading" << QRect(0, 294, 0, 18) << "TEXT TEST" << 15 << true << uint(clGray) << -1;
    QTest::newRow("geometry heading") << "Label1" << QRect(0, 375, 0, 18) << "GEOMETRY TEST" << 15 << true << uint(clGray) << -1;
    QTest::newRow("asterisk") << "lblInformation" << TestSupport::kAsterisk << "*" << 16 << true << uint(clBlue) << -1;
    // The font columns are only placeholders for thumbnails: layout() reads them in its label
    // branch alone.
    for (const TestSupport::ThumbnailPlace &t : TestSupport::kThumbnails)
        QTest::newRow(t.name) << t.name << QRect(t.at, t.size) << QString() << 0 << false << 0u << int(t.family);
}

// Every control of the launcher block at its place, and every thumbnail's
// click starting a test of its family, which a click on the window ends.
void LauncherWindowTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(int, fontHeight);
    QFETCH(bool, bold);
    QFETCH(uint, colour);
    QFETCH(int, family);
    WindowFixture f;
    // Only direct children count, so a control moved into another parent is not found, even if it
    // still looks right on the screen.
    auto *control = f.w.pnlControl->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);
    QCOMPARE(control->pos(), geometry.topLeft());
    QCOMPARE(control->height(), geometry.height());
    // Labels that size themselves have a width that depends on the font in use, so for those only
    // the height is fixed here and a width above zero is asked for below.
    if (geometry.width() > 0)
        QCOMPARE(control->width(), geometry.width());
    if (auto *label = qobject_cast<TLabel *>(control)) {
        QCOMPARE(label->Caption(), caption);
        QCOMPARE(label->Font().Name, QStringLiteral("Tahoma"));
        QCOMPARE(label->Font().Height, fontHeight);
        QCOMPARE(label->Font().Bold, bold);
        QCOMPARE(label->Font().Color, TColor(colour));
        // The asterisk is the one label that acts as a button, hence the hint and the hand
        // pointer. The other labels must show no hint.
        if (name == QLatin1String("lblInformation")) {
            QCOMPARE(label->Alignment(), TAlignment::taCenter);
            QCOMPARE(label->Hint(), QStringLiteral("Click here for more information"));
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        } else {
            QVERIFY(label->width() > 0);
            QVERIFY(label->Hint().isEmpty());
        }
    } else {
        auto *image = qobject_cast<TImage *>(control);
        QVERIFY(image);
        QCOMPARE(image->Picture().size(), TestSupport::kPictureSize);
        QVERIFY(image->Hint().isEmpty());
        QCOMPARE(image->cursor().shape(), Qt::ArrowCursor);
        // The window must be on the screen before mouse events are sent to it.
        QVERIFY(QTest::qWaitForWindowExposed(&f.w));
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.at(image));
        // No active test, or more than one, gives an empty optional, which never equals the
        // expected family.
        QCOMPARE(f.activeFamily(), std::optional(TestSupport::Family(family)));
        // The text test needs a click for each of its four stages.
        for (int click = 0; click < 4 && !f.atLauncher(); ++click)
            QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(1000, 760));
        // The clicks stop as soon as the launcher is back. Their point (1000, 760) avoids the exit
        // picture, which at this size covers rows 726 to 759, so a surplus click could not close
        // the window.
        QVERIFY(f.atLauncher());
    }
}

void LauncherWindowTest::formResize_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("panel");
    QTest::addColumn<QPoint>("exit");
    // Here (1024 - 685) / 2 = 169 and (768 - 434) / 2 = 167 for the block; the 34-pixel exit
    // picture starts at 1024 - 8 - 34 = 982 and 768 - 42 = 726.
    QTest::newRow("1024x768") << QSize(1024, 768) << QPoint(169, 167) << QPoint(982, 726);
    QTest::newRow("1280x1024") << QSize(1280, 1024) << QPoint(297, 295) << QPoint(1238, 982);
    QTest::newRow("1366x768") << QSize(1366, 768) << QPoint(340, 167) << QPoint(1324, 726);
    QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(617, 323) << QPoint(1878, 1038);
    QTest::newRow("800x600") << QSize(800, 600) << QPoint(57, 83) << QPoint(758, 558);
    // Narrower than the block: (640 - 685) / 2 is -22.5, which gives -22; rounding down would give
    // -23.
    QTest::newRow("640x480") << QSize(640, 480) << QPoint(-22, 23) << QPoint(598, 438);
    // One pixel short both ways: -1 / 2 truncates to 0, so the block stays at the corner and loses
    // its last column and row.
    QTest::newRow("684x433") << QSize(684, 433) << QPoint(0, 0) << QPoint(642, 391);
    // The smallest client size: -684 / 2 = -342, -433 / 2 = -216 by truncation, and 1 - 42 = -41
    // for the exit picture.
    QTest::newRow("1x1") << QSize(1, 1) << QPoint(-342, -216) << QPoint(-41, -41);
}

// The launcher block is centred with division truncating toward zero; the
// exit picture keeps 8 pixels from the bottom-right corner.
void LauncherWindowTest::formResize()
{
    QFETCH(QSize, client);
    QFETCH(QPoint, panel);
    QFETCH(QPoint, exit);
    // No row uses 900 x 700, so each one goes through a real change of size and cannot pass on the
    // layout made at the start.
    WindowFixture f(QSize(900, 700));
    f.w.resize(client);
    QCOMPARE(f.w.pnlMain->size(), client);
    QCOMPARE(f.w.pnlControl->pos(), panel);
    QCOMPARE(f.w.imgExit->pos(), exit);
    // The block is moved but never scaled, even in a window smaller than itself.
    QCOMPARE(f.w.pnlControl->size(), QSize(685, 434));
}

void LauncherWindowTest::fullScreenColour_data()
{
    QTest::addColumn<QString>("thumbnail");
    QTest::addColumn<uint>("colour");
    QTest::newRow("black") << "imgFullBlack" << 0x000000u;
    QTest::newRow("gray") << "imgFullGray" << 0x808080u;
    // In this row the colour does not change, so the flag and the hidden panel are what prove that
    // the test has started.
    QTest::newRow("white") << "imgFullWhite" << 0xFFFFFFu;
    // TColor holds red in the lowest byte and blue in the third, the reverse of QRgb; colorToRgb()
    // converts before pixels are compared.
    QTest::newRow("red") << "imgFullRed" << 0x0000FFu;
    QTest::newRow("green") << "imgFullGreen" << 0x00FF00u;
    QTest::newRow("blue") << "imgFullBlue" << 0xFF0000u;
}

void LauncherWindowTest::fullScreenColour()
{
    QFETCH(QString, thumbnail);
    QFETCH(uint, colour);
    WindowFixture f(QSize(320, 240));
    // The window grows after it is first shown, so the colour must also fill the area beyond the
    // original 320 x 240.
    f.w.resize(800, 600);
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    auto *image = f.w.pnlControl->findChild<TImage *>(thumbnail);
    // The thumbnail's position is taken after the resize, because the block has moved with the new
    // size.
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.at(image));
    QVERIFY(f.w.fullScreenActive());
    QVERIFY(f.w.pnlMain->isHidden());
    QCOMPARE(f.w.Color(), TColor(colour));
    QVERIFY(surfaceIsAll(f.w, colour));
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(400, 300));
    QVERIFY(f.atLauncher());
}

void LauncherWindowTest::fullScreenColourSurvivesResize()
{
    WindowFixture f(QSize(640, 480));
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    f.w.imgFullBlueClick(nullptr);
    f.w.resize(1000, 700);
    // The resize added 360 columns and 220 rows while the test was showing; they must be blue too.
    QVERIFY(surfaceIsAll(f.w, clBlue));
    // This point lies outside the original 640 x 480, so the added area must take clicks as well.
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(900, 650));
    QVERIFY(f.atLauncher());
    // The launcher comes back laid out for the size the window has now.
    QCOMPARE(f.w.pnlMain->size(), QSize(1000, 700));
    // (1000 - 685) / 2 = 157 and (700 - 434) / 2 = 133, although the panel was hidden during the
    // resize.
    QCOMPARE(f.w.pnlControl->pos(), QPoint(157, 133));
    QCOMPARE(f.w.imgExit->pos(), QPoint(958, 658));
}

void LauncherWindowTest::finishRoutinesDoNothingWithoutATest()
{
    WindowFixture f;
    f.w.FormClick(&f.w);
    QVERIFY(f.atLauncher());
    f.w.FinishTextTest(&f.w);
    QVERIFY(f.atLauncher());
    // Checked separately because atLauncher() does not look at the labels.
    QVERIFY(f.w.lblCenter->isHidden());
}

void LauncherWindowTest::gesturesEndAtTheLauncher_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("offset"); // inside the target
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<bool>("firstClickStarts");
    const Gesture clicks = Gesture::ClickThenDoubleClick;
    QTest::newRow("empty launcher surface") << "pnlMain" << QPoint(3, 3) << clicks << false;
    // The block is 685 pixels wide, so column 680 is still inside it, near the right edge.
    QTest::newRow("empty launcher block") << "pnlControl" << QPoint(680, 100) << clicks << false;
    QTest::newRow("heading") << "lblGradientHeading" << QPoint(3, 3) << clicks << false;
    QTest::newRow("description") << "lblIntensiveBoxDesc" << QPoint(3, 3) << clicks << false;
    QTest::newRow("geometry heading") << "Label1" << QPoint(3, 3) << clicks << false;
    // The first click of the double click ends the test the click before
    // started; the second press lands on the launcher but is no click.
    QTest::newRow("double click on a showing test") << "imgFullGreen" << QPoint(5, 5) << clicks << true;
    // The last column is not read for this gesture.
    QTest::newRow("press on a thumbnail, released beside it")
        << "imgFullRed" << QPoint(5, 5) << Gesture::PressReleasedAside << false;
}

// Clicks on what is no button, presses that end elsewhere and the second
// press of a double click start nothing.
void LauncherWindowTest::gesturesEndAtTheLauncher()
{
    QFETCH(QString, target);
    QFETCH(QPoint, offset);
    QFETCH(Gesture, gesture);
    QFETCH(bool, firstClickStarts);
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // A search through all levels, since the targets include pnlMain, pnlControl and controls
    // inside it.
    auto *control = f.w.findChild<QWidget *>(target);
    QVERIFY(control);
    // Taken once, so the double click falls on the same spot of the window even when the first
    // click has hidden the launcher.
    const QPoint at = f.at(control, offset);
    switch (gesture) {
    case Gesture::ClickThenDoubleClick:
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, at);
        QCOMPARE(f.anyTestActive(), firstClickStarts);
        // Sends two presses and releases; Qt turns the second press into a double-click event. On
        // imgFullGreen the sequence is therefore start, end, and then a press that must start
        // nothing.
        QTest::mouseDClick(f.window(), Qt::LeftButton, {}, at);
        break;
    case Gesture::PressReleasedAside: {
        // Sixty pixels to the right is column 65 from the thumbnail's left edge, past its 34
        // columns.
        const QPoint aside = at + QPoint(60, 0);
        QTest::mousePress(f.window(), Qt::LeftButton, {}, at);
        // Qt keeps sending mouse events to the widget that was pressed until the button is
        // released, so the thumbnail itself receives this release and has to notice that it lies
        // outside.
        QTest::mouseMove(f.window(), aside);
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, aside);
        break;
    }
    }
    QVERIFY(f.atLauncher());
    QCOMPARE(f.w.surface().pixel(0, 0), colorToRgb(clWhite));
}

// On a Wayland output of fractional scale a position comes in fractions of a
// device pixel. A press anywhere inside a thumbnail's outermost pixel starts
// its test, and one anywhere inside the panel's pixel beside it does not:
// the toolkit alone would round 33.75 up to the panel's column 34, and -0.5
// up to the thumbnail's column 0.
void LauncherWindowTest::clickBetweenPixelEdges_data()
{
    QTest::addColumn<QPointF>("offset"); // from the thumbnail's top-left corner
    QTest::addColumn<bool>("starts");
    // 33.75 lies in pixel 33, the last of the 34 columns, which spans 33 up to but not including
    // 34.
    QTest::newRow("last column, three quarters in") << QPointF(33.75, 17) << true;
    QTest::newRow("last row, half way in") << QPointF(17, 33.5) << true;
    QTest::newRow("first column, at its left edge") << QPointF(0, 17) << true;
    QTest::newRow("the column before, half way in") << QPointF(-0.5, 17) << false;
    // -0.25 belongs to row -1, although rounding to the nearest whole number would give row 0.
    QTest::newRow("the row above, a quarter from its end") << QPointF(17, -0.25) << false;
    QTest::newRow("the column after, at its left edge") << QPointF(34, 17) << false;
}

void LauncherWindowTest::clickBetweenPixelEdges()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, starts);
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    auto *image = f.w.pnlControl->findChild<TImage *>(QStringLiteral("imgGradientBR2"));
    QVERIFY(image);
    // The corner is a whole pixel, so the fraction in the row is exactly the fraction within the
    // pixel.
    const QPointF at = QPointF(image->mapTo(&f.w, QPoint(0, 0))) + offset;
    const QPointF global = QPointF(f.w.mapToGlobal(QPoint(0, 0))) + at;
    using Delivery = QWindowSystemInterface::SynchronousDelivery;
    // QTest::mouseClick takes whole pixels only, so the events are handed to Qt the way a platform
    // plugin does it. The two button arguments are the buttons held after the event and the button
    // that changed. Synchronous delivery has each event handled before the call returns, so the
    // state can be checked straight away.
    QWindowSystemInterface::handleMouseEvent<Delivery>(f.window(), at, global, Qt::NoButton, Qt::NoButton,
                                                       QEvent::MouseMove);
    QWindowSystemInterface::handleMouseEvent<Delivery>(f.window(), at, global, Qt::LeftButton, Qt::LeftButton,
                                                       QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Delivery>(f.window(), at, global, Qt::NoButton, Qt::LeftButton,
                                                       QEvent::MouseButtonRelease);
    QCOMPARE(f.w.gradientActive(), starts);
    // A miss must leave the launcher untouched, not merely avoid the gradient test.
    QCOMPARE(f.atLauncher(), !starts);
}

void LauncherWindowTest::keysDoNothing()
{
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // Keyboard input belongs to the active window.
    f.w.activateWindow();
    // Return, Space and Tab are included because they normally press a focused button or move the
    // focus.
    const Qt::Key keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_A, Qt::Key_F1, Qt::Key_Tab,
                            Qt::Key_F4};
    for (Qt::Key key : keys)
        QTest::keyClick(f.window(), key);
    QTest::keyClick(f.window(), Qt::Key_F4, Qt::AltModifier);
    QVERIFY(f.atLauncher());
    QVERIFY(f.w.isVisible());
    // The same keys again while a test is showing: they must neither end it nor change its colour.
    f.w.imgFullRedClick(nullptr);
    for (Qt::Key key : keys)
        QTest::keyClick(f.window(), key);
    QVERIFY(f.w.fullScreenActive());
    QCOMPARE(f.w.Color(), clRed);
}

void LauncherWindowTest::informationMessage_data()
{
    QTest::addColumn<int>("closingKey");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void LauncherWindowTest::informationMessage()
{
    QFETCH(int, closingKey);
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    // The second round shows that the message can be opened again after it has been closed.
    for (int round = 0; round < 2; ++round) {
        // Set up before the click, because the message has to be read and closed while the click
        // is still being handled; the checks after it already expect no modal window.
        TestSupport::MessageBoxWatcher box{Qt::Key(closingKey)};
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.at(f.w.lblInformation, QPoint(7, 9)));
        QVERIFY(box.view.seen);
        QCOMPARE(box.view.title, QStringLiteral("Information"));
        QCOMPARE(box.view.icon, QMessageBox::Information);
        QCOMPARE(box.view.text,
                 QStringLiteral("1 to 1.25 seconds time displayed here is for reference only.\r\n"
                                "Monitors running higher resolutions may take longer than 1.25 seconds."));
        // With OK as its only button, QMessageBox accepts Escape as well as Enter, which is why
        // both keys appear as rows.
        QCOMPARE(box.view.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(f.atLauncher());
    }
}

void LauncherWindowTest::exitClosesTheWindow()
{
    WindowFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.w));
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, f.at(f.w.imgExit));
    QVERIFY(!f.w.isVisible());
}

// Taken out of full screen (by a window manager), the window takes its
// normal bounds, and the launcher is centred in them.
void LauncherWindowTest::normalBoundsOutOfFullScreen()
{
    // Built without the fixture, which would show the window at a fixed size instead of full
    // screen; frmMain is therefore set and cleared by hand.
    TfrmMain w;
    frmMain = &w;
    w.showFullScreenOnPointerScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.geometry(), w.screen()->geometry());
    w.showNormal();
    // Polled, because the change of state and geometry may take a few turns of the event loop.
    QTRY_COMPARE(w.geometry(), QRect(324, 122, 812, 584));
    // In 812 x 584 the block sits at 127 / 2 = 63 and 150 / 2 = 75, and the exit picture at 812 -
    // 42 = 770 and 584 - 42 = 542.
    QCOMPARE(w.pnlControl->pos(), QPoint(63, 75));
    QCOMPARE(w.imgExit->pos(), QPoint(770, 542));
    frmMain = nullptr;
}

// A window manager that answers the window's map with a state of its own,
// before the window is on the screen, has not taken full screen away from a
// user: the window asks for it again once it is shown, and never takes its
// normal bounds.
void LauncherWindowTest::fullScreenAskedAgainWhenTakenBeforeShown()
{
    TfrmMain w;
    frmMain = &w;
    w.showFullScreenOnPointerScreen();
    // No events have been processed since the window was shown, so it is not exposed yet. The test
    // depends on this: the state below has to arrive before the exposure.
    QVERIFY(!w.windowHandle()->isExposed());
    // Plays the window manager's answer, delivered at once, so the next line can check that Qt has
    // accepted the loss of full screen.
    QWindowSystemInterface::handleWindowStateChanged<QWindowSystemInterface::SynchronousDelivery>(w.windowHandle(),
                                                                                                  Qt::WindowNoState);
    QVERIFY(!(w.windowState() & Qt::WindowFullScreen));
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The new request comes only after the window is shown, so the state is polled.
    QTRY_VERIFY(w.windowState() & Qt::WindowFullScreen);
    QCOMPARE(w.geometry(), w.screen()->geometry());
    frmMain = nullptr;
}

// The moc file included after this line holds the meta-object code for the test class, which is
// needed here because the class is declared in a source file and not in a header.
VELMORA_TEST_MAIN(LauncherWindowTest)
#include "launcher_window_test.moc"
