// The controls layer through real (synthetic) mouse events on the offscreen
// platform: the click rule, hit-testing through a hidden panel, labels that
// size, align and paint themselves, and errors raised inside handlers.
#include "support/TestMain.h"
#include "support/WindowTestSupport.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/Pointer.h"

#include <QMessageBox>
#include <QStyleHints>
#include <QWindow>
#include <stdexcept>

namespace {

struct Fixture {
    TForm form;
    TPanel *panel;
    TImage *image;
    TLabel *label;
    int formClicks = 0;
    int imageClicks = 0;
    int panelClicks = 0;

    Fixture()
    {
        form.setGeometry(0, 0, 300, 200);
        label = new TLabel(&form);
        label->setFont(TFontSpec{QStringLiteral("Tahoma"), 15, false, clBlack});
        label->setCaption(QStringLiteral("x"));
        label->move(200, 150);
        panel = new TPanel(&form);
        panel->setGeometry(0, 0, 150, 100);
        image = new TImage(panel);
        image->setGeometry(10, 10, 34, 34);
        form.OnClick = [this](QObject *) { ++formClicks; };
        panel->OnClick = [this](QObject *) { ++panelClicks; };
        image->OnClick = [this](QObject *) { ++imageClicks; };
        form.show();
    }
    QWindow *window() { return form.windowHandle(); }
};

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Left-most and right-most ink column of each text line of a label.
QList<QPair<int, int>> lineInkExtents(const QImage &image, int lineHeight, QRgb background)
{
    QList<QPair<int, int>> extents;
    for (int top = 0; top + lineHeight <= image.height(); top += lineHeight) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = top; y < top + lineHeight; ++y)
                if (image.pixel(x, y) != background) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        extents.append({first, last});
    }
    return extents;
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ErrorReport::setReporter(Dialogs::showError); }
    void clickRule_data();
    void clickRule();
    void hiddenPanelUncoversTheForm();
    void labelAutoSizeAndAlignment_data();
    void labelAutoSizeAndAlignment();
    void labelBackgroundFollowsParent();
    void imageShowsPictureUnscaled();
    void errorInHandlerIsReportedAndLoopGoesOn();
    void pointerScopeRestoresOnError();
    void errorBoxShowsTheText();
    void workAfterFirstPaintWaitsForThePicture();
};

void ClickRuleSequence(Fixture &f, const QString &gesture)
{
    const QPoint onImage(20, 20), elsewhere(120, 80);
    if (gesture == QLatin1String("click")) {
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, onImage);
    } else if (gesture == QLatin1String("release outside")) {
        QTest::mousePress(f.window(), Qt::LeftButton, {}, onImage);
        QTest::mouseMove(f.window(), elsewhere);
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, elsewhere);
    } else if (gesture == QLatin1String("right button")) {
        QTest::mouseClick(f.window(), Qt::RightButton, {}, onImage);
    } else if (gesture == QLatin1String("double click")) {
        QTest::mouseDClick(f.window(), Qt::LeftButton, {}, onImage);
    } else if (gesture == QLatin1String("two clicks")) {
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, onImage);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mouseClick(f.window(), Qt::LeftButton, {}, onImage);
    } else if (gesture == QLatin1String("press outside, release inside")) {
        QTest::mousePress(f.window(), Qt::LeftButton, {}, elsewhere);
        QTest::mouseMove(f.window(), onImage);
        QTest::mouseRelease(f.window(), Qt::LeftButton, {}, onImage);
    }
}

void ControlsTest::clickRule_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("imageClicks");
    QTest::addColumn<int>("panelClicks");
    QTest::newRow("click") << "click" << 1 << 0;
    QTest::newRow("release outside") << "release outside" << 0 << 0;
    QTest::newRow("right button") << "right button" << 0 << 0;
    QTest::newRow("double click counts once") << "double click" << 1 << 0;
    QTest::newRow("two slow clicks") << "two clicks" << 2 << 0;
    QTest::newRow("press outside, release inside") << "press outside, release inside" << 0 << 1;
}

// A click is a left press and release over the same control; nothing of it
// reaches the window underneath the launcher.
void ControlsTest::clickRule()
{
    QFETCH(QString, gesture);
    QFETCH(int, imageClicks);
    QFETCH(int, panelClicks);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    ClickRuleSequence(f, gesture);
    QCOMPARE(f.imageClicks, imageClicks);
    QCOMPARE(f.panelClicks, panelClicks);
    QCOMPARE(f.formClicks, 0);
}

void ControlsTest::hiddenPanelUncoversTheForm()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.panel->setVisible(false);
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(f.imageClicks, 0);
    QCOMPARE(f.formClicks, 1);
    QTest::mouseDClick(f.window(), Qt::LeftButton, {}, QPoint(60, 60));
    QCOMPARE(f.formClicks, 2);
}

void ControlsTest::labelAutoSizeAndAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(TAlignment::taLeftJustify);
    QTest::newRow("right") << int(TAlignment::taRightJustify);
    QTest::newRow("centre") << int(TAlignment::taCenter);
}

// The caption's widest line, "WWWWWWWWWWWW", in the Tahoma substitute of the
// Debian package fonts-wine at a character height of 15 pixels: twelve
// advances of the W, 161 pixels, measured once. A line of that font is 18
// pixels high.
constexpr int kTwelveWsWidth = 161;
constexpr int kTahoma15LineHeight = 18;

// Auto-size: as wide as the widest line, as high as all lines; each line is
// placed within that width by the label's alignment.
void ControlsTest::labelAutoSizeAndAlignment()
{
    QFETCH(int, alignment);
    TForm form;
    form.setGeometry(0, 0, 600, 200);
    TLabel label(&form);
    label.setFont(TFontSpec{QStringLiteral("Tahoma"), 15, false, clBlack});
    label.setAlignment(TAlignment(alignment));
    label.setCaption(QStringLiteral("WWWWWWWWWWWW\r\nii\r\nMMMMMM"));
    QCOMPARE(label.height(), 3 * kTahoma15LineHeight);
    QCOMPARE(label.width(), kTwelveWsWidth);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage image = label.grab().toImage();
    const auto extents = lineInkExtents(image, kTahoma15LineHeight, colorToRgb(clWhite));
    QCOMPARE(extents.size(), 3);
    const int w = label.width();
    for (int line = 1; line < 3; ++line) {
        const auto [first, last] = extents[line];
        QVERIFY(first >= 0);
        switch (TAlignment(alignment)) {
        case TAlignment::taLeftJustify:
            QVERIFY2(first <= 2, qPrintable(QString::number(first)));
            break;
        case TAlignment::taRightJustify:
            QVERIFY2(last >= w - 3, qPrintable(QString::number(last)));
            break;
        case TAlignment::taCenter:
            QVERIFY2(std::abs((first + last) - (w - 1)) <= 4, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
            break;
        }
    }
}

// Opaque labels fill their rectangle with the parent's colour, and follow it.
void ControlsTest::labelBackgroundFollowsParent()
{
    TForm form;
    form.setGeometry(0, 0, 200, 100);
    TLabel label(&form);
    label.setFont(TFontSpec{QStringLiteral("Tahoma"), 15, false, clRed});
    label.setCaption(QStringLiteral("ab"));
    label.move(20, 20);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (TColor background : {clBlack, clBlue, clWhite}) {
        form.setColor(background);
        const QImage shot = form.grab().toImage().copy(label.geometry());
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y) | 0xFF000000u);
        QVERIFY(colours.contains(colorToRgb(background)));
        QCOMPARE(shot.pixel(0, 0) | 0xFF000000u, colorToRgb(background));
    }
}

void ControlsTest::imageShowsPictureUnscaled()
{
    TForm form;
    form.setGeometry(0, 0, 100, 100);
    TPanel panel(&form);
    panel.setGeometry(0, 0, 100, 100);
    panel.setColor(clWhite);
    TImage image(&panel);
    image.setGeometry(10, 10, 35, 34);
    QImage picture(34, 34, QImage::Format_RGB32);
    picture.fill(colorToRgb(clBlue));
    picture.setPixel(33, 33, colorToRgb(clRed));
    image.setPicture(picture);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = image.grab().toImage();
    QCOMPARE(shot.size(), QSize(35, 34));
    QCOMPARE(shot.pixel(0, 0) | 0xFF000000u, colorToRgb(clBlue));
    QCOMPARE(shot.pixel(33, 33) | 0xFF000000u, colorToRgb(clRed));
    for (int y = 0; y < 34; ++y)
        QCOMPARE(shot.pixel(34, y) | 0xFF000000u, colorToRgb(clWhite)); // the extra column shows the panel
}

void ControlsTest::errorInHandlerIsReportedAndLoopGoesOn()
{
    QStringList reported;
    ErrorReport::setReporter([&](const QString &message) { reported.append(message); });
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.image->OnClick = [](QObject *) { throw std::runtime_error("Canvas does not allow drawing"); };
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(reported, QStringList{QStringLiteral("Canvas does not allow drawing")});
    // The loop goes on: the next click is handled as usual.
    f.image->OnClick = [&](QObject *) { ++f.imageClicks; };
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(f.imageClicks, 1);
}

void ControlsTest::pointerScopeRestoresOnError()
{
    QCOMPARE(Screen::Cursor(), Screen::crDefault);
    try {
        ScreenCursorScope hidden(Screen::crNone);
        QCOMPARE(Screen::Cursor(), Screen::crNone);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(Screen::Cursor(), Screen::crDefault);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

// Without a reporter of its own, an error in a handler shows the event
// loop's error box: the error icon, the error's text and one "OK" button.
void ControlsTest::errorBoxShowsTheText()
{
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.image->OnClick = [](QObject *) { throw std::runtime_error("Out of system resources"); };
    TestSupport::MessageBoxWatcher box(Qt::Key_Escape);
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(box.view.icon, QMessageBox::Critical);
    QCOMPARE(box.view.text, QStringLiteral("Out of system resources"));
    QCOMPARE(box.view.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QTest::mouseClick(f.window(), Qt::LeftButton, {}, QPoint(120, 150));
    QCOMPARE(f.formClicks, 1);
}

// Work put off until the window is on screen runs once, from the event loop,
// after the first paint of the window's contents, and not before the window
// is shown.
void ControlsTest::workAfterFirstPaintWaitsForThePicture()
{
    TForm form;
    form.setGeometry(0, 0, 120, 80);
    auto *panel = new TPanel(&form);
    panel->setGeometry(form.rect());
    PaintCounter painted;
    panel->installEventFilter(&painted);
    QList<int> paintsBefore;
    form.afterFirstPaint([&] { paintsBefore.append(painted.count); });
    QCoreApplication::processEvents();
    QVERIFY(paintsBefore.isEmpty());

    form.show();
    QTRY_COMPARE(paintsBefore.size(), 1);
    QVERIFY(paintsBefore.first() >= 1);
    form.hide();
    const int paintsBeforeSecondShow = painted.count;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The panel is painted again in answer to the second expose; work that
    // expose put off would run from a zero timer queued before that paint,
    // so also before one queued after it. Once that one has run, the work
    // would have run too.
    QVERIFY(QTest::qWaitFor([&] { return painted.count > paintsBeforeSecondShow; }));
    bool queuedAfter = false;
    QTimer::singleShot(0, &form, [&queuedAfter] { queuedAfter = true; });
    QVERIFY(QTest::qWaitFor([&] { return queuedAfter; }));
    QCOMPARE(paintsBefore.size(), 1);
}

VELMORA_TEST_MAIN(ControlsTest)
#include "controls_test.moc"
