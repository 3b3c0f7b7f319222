// The intensive box test in the real window: the protocol around the drawing,
// the hidden pointer, the four entries, and a drawing error on the way to the
// event loop's error box. The pointer is read from what Qt applies to every
// window of the application: its override cursor.
#include "support/TestMain.h"
#include "toolkit/ErrorReport.h"
#include "ui/fMain.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QScreen>
#include <optional>
#include <stdexcept>

using BoxHandler = void (TfrmMain::*)(QObject *);
Q_DECLARE_METATYPE(BoxHandler)
Q_DECLARE_METATYPE(TColor)

namespace {

// The pointer shape every window of the application shows in place of its
// own, if any.
std::optional<Qt::CursorShape> overridePointer()
{
    if (const QCursor *cursor = QGuiApplication::overrideCursor())
        return cursor->shape();
    return std::nullopt;
}

// What the window and the pointer look like when the canvas is about to draw a line.
struct LineView {
    std::optional<Qt::CursorShape> pointer;
    bool boxActive;
    bool launcherVisible;
    TColor pen;
};

void showWindow(TfrmMain &w, int width, int height)
{
    w.setGeometry(0, 0, width, height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

class IntensiveBoxWindowTest : public QObject {
    Q_OBJECT
private slots:
    void entryDrawsWithPointerHidden_data();
    void entryDrawsWithPointerHidden();
    void drawingErrorRestoresPointerAndKeepsTest();
    void clickWithoutTestChangesNothing();
};

void IntensiveBoxWindowTest::entryDrawsWithPointerHidden_data()
{
    QTest::addColumn<BoxHandler>("handler");
    QTest::addColumn<TColor>("first");
    QTest::addColumn<TColor>("second");

    QTest::newRow("imgBoxBlack") << &TfrmMain::imgBoxBlackClick << clWhite << clBlack;
    QTest::newRow("imgBoxRed") << &TfrmMain::imgBoxRedClick << clRed << clBlack;
    QTest::newRow("imgBoxGreen") << &TfrmMain::imgBoxGreenClick << clLime << clBlack;
    QTest::newRow("imgBoxBlue") << &TfrmMain::imgBoxBlueClick << clBlue << clBlack;
}

void IntensiveBoxWindowTest::entryDrawsWithPointerHidden()
{
    QFETCH(BoxHandler, handler);
    QFETCH(TColor, first);
    QFETCH(TColor, second);

    TfrmMain w;
    showWindow(w, 64, 48);
    QCOMPARE(overridePointer(), std::nullopt);

    QList<LineView> views;
    QImage onScreenAtFirstLine;
    w.Canvas.setFaultInjector([&] {
        if (views.isEmpty())
            onScreenAtFirstLine = w.screen()->grabWindow(w.winId()).toImage();
        views.append(LineView{overridePointer(), w.boxActive(), w.pnlMain->isVisible(), w.Canvas.Pen.Color});
    });
    (w.*handler)(nullptr);
    w.Canvas.setFaultInjector({});

    // 64 by 48: seven frames of 65, 57, ..., 17 columns.
    QCOMPARE(views.size(), 287);
    for (const LineView &view : views) {
        QCOMPARE(view.pointer, Qt::BlankCursor);
        QVERIFY(view.boxActive);
        QVERIFY(!view.launcherVisible);
    }
    QCOMPARE(views.first().pen, first);
    // Before the first line the screen shows the white background only: the
    // launcher (here the exit picture) is gone and nothing paints later.
    QCOMPARE(onScreenAtFirstLine.size(), QSize(64, 48));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            QCOMPARE(onScreenAtFirstLine.pixel(x, y), colorToRgb(clWhite));
    QCOMPARE(views.at(65).pen, second); // first column of frame 1
    QCOMPARE(overridePointer(), std::nullopt);

    // The window keeps its white; the frames cover it completely.
    QCOMPARE(w.Color(), clWhite);
    QVERIFY(w.boxActive());
    QVERIFY(!w.pnlMain->isVisible());
    QCOMPARE(w.surface().pixel(0, 0), colorToRgb(first));
    QCOMPARE(w.surface().pixel(5, 5), colorToRgb(second));
    QCOMPARE(w.surface().pixel(32, 24), colorToRgb(first)); // the centre bar, frame 6
    QCOMPARE(w.grab().toImage().pixel(5, 5), colorToRgb(second));

    // A click on the pattern brings the launcher back on white.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!w.boxActive());
    QVERIFY(w.pnlMain->isVisible());
    QCOMPARE(w.Color(), clWhite);
    QCOMPARE(w.surface().pixel(5, 5), colorToRgb(clWhite));
}

// A failing line ends the drawing: the error's text goes to the error box,
// the pointer is back, and the test stays on until the next click ends it.
void IntensiveBoxWindowTest::drawingErrorRestoresPointerAndKeepsTest()
{
    TfrmMain w;
    showWindow(w, 1024, 768);
    QStringList errors;
    const ErrorReport::Reporter previous =
        ErrorReport::setReporter([&](const QString &message) { errors.append(message); });

    int lines = 0;
    w.Canvas.setFaultInjector([&] {
        if (++lines == 500)
            throw std::runtime_error("display path failed at line 500");
    });
    // imgBoxRed: pnlControl at (169, 167), the thumbnail at (176, 237) in it.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(169 + 176 + 17, 167 + 237 + 17));
    w.Canvas.setFaultInjector({});

    QCOMPARE(errors, QStringList{QStringLiteral("display path failed at line 500")});
    QCOMPARE(lines, 500);
    QCOMPARE(overridePointer(), std::nullopt);
    QVERIFY(w.boxActive());
    QVERIFY(!w.pnlMain->isVisible());
    QCOMPARE(w.surface().pixel(0, 0), colorToRgb(clRed));
    QCOMPARE(w.surface().pixel(600, 0), colorToRgb(clWhite)); // never reached

    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(600, 300));
    QVERIFY(!w.boxActive());
    QVERIFY(w.pnlMain->isVisible());
    QCOMPARE(w.Color(), clWhite);
    QCOMPARE(errors.size(), 1);
    ErrorReport::setReporter(previous);
}

// With no box test showing, the window's click leaves colour, surface and
// launcher as they are, even when they are not the launcher's usual ones.
void IntensiveBoxWindowTest::clickWithoutTestChangesNothing()
{
    TfrmMain w;
    showWindow(w, 64, 48);
    w.setColor(clRed);
    w.pnlMain->setVisible(false);
    w.FormClick(&w);
    QVERIFY(!w.boxActive());
    QVERIFY(!w.pnlMain->isVisible());
    QCOMPARE(w.Color(), clRed);
    QCOMPARE(w.surface().pixel(10, 10), colorToRgb(clRed));
}

VELMORA_TEST_MAIN(IntensiveBoxWindowTest)
#include "intensivebox_window_test.moc"
