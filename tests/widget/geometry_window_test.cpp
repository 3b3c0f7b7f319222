// The eight geometry entries on the real window: pen and window colours, the
// figure on a complete new background, and one click back to the launcher.
#include "support/TestMain.h"

#include "patterns/Geometry.h"
#include "toolkit/Application.h"
#include "ui/fMain.h"

#include <QPaintEvent>
#include <QStringList>
#include <memory>
#include <set>

namespace {

void clickAt(TfrmMain &w, QPoint pos)
{
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, pos);
}

void clickThumbnail(TfrmMain &w, const QString &name)
{
    auto *image = w.findChild<TImage *>(name);
    QVERIFY2(image, qPrintable(name));
    clickAt(w, image->mapTo(&w, QPoint(17, 17)));
}

std::set<QRgb> colorsOf(const QImage &image)
{
    std::set<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y));
    return colors;
}

// Notes the launcher being hidden, full-window paints after it, and the first
// drawing operation, with the state at each.
class StepLog : public QObject {
public:
    explicit StepLog(TfrmMain &w) : w_(w)
    {
        w.pnlMain->installEventFilter(this);
        w.installEventFilter(this);
        w.Canvas.setFaultInjector([this] {
            if (steps.contains(QLatin1String("draw")))
                return;
            steps << QStringLiteral("draw");
            penAtDraw = w_.Canvas.Pen.Color;
            brushClearAtDraw = w_.Canvas.Brush.Style == TBrushStyle::bsClear;
            surfaceColorsAtDraw = colorsOf(w_.surface());
        });
    }
    ~StepLog() override { w_.Canvas.setFaultInjector({}); }

    QStringList steps;
    bool activeAtHide = false;
    TColor colorAtHide = 0;
    TColor penAtDraw = 0;
    bool brushClearAtDraw = false;
    std::set<QRgb> surfaceColorsAtDraw;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == w_.pnlMain && event->type() == QEvent::Hide) {
            steps << QStringLiteral("hide");
            activeAtHide = w_.geometryActive();
            colorAtHide = w_.Color();
        } else if (watched == &w_ && event->type() == QEvent::Paint && !steps.isEmpty() &&
                   static_cast<QPaintEvent *>(event)->region().contains(w_.rect())) {
            steps << QStringLiteral("paint");
        }
        return false;
    }

private:
    TfrmMain &w_;
};

} // namespace

class GeometryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entries_data();
    void entries();
    void startOrder();

private:
    std::unique_ptr<TfrmMain> open();
    QStringList errors_;
};

void GeometryWindowTest::init()
{
    errors_.clear();
    Application::setErrorReporter([this](const QString &message) { errors_ << message; });
}

void GeometryWindowTest::cleanup()
{
    Application::setErrorReporter({});
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
}

std::unique_ptr<TfrmMain> GeometryWindowTest::open()
{
    auto w = std::make_unique<TfrmMain>();
    w->setGeometry(0, 0, 1024, 768);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

void GeometryWindowTest::entries_data()
{
    QTest::addColumn<TColor>("pen");
    QTest::addColumn<TColor>("window");
    QTest::addColumn<bool>("grid");
    QTest::newRow("imgGeometry1") << clBlack << clWhite << false;
    QTest::newRow("imgGeometryR1") << clRed << clBlack << false;
    QTest::newRow("imgGeometryG1") << clLime << clBlack << false;
    QTest::newRow("imgGeometryB1") << clBlue << clBlack << false;
    QTest::newRow("imgGeometry2") << clBlack << clWhite << true;
    QTest::newRow("imgGeometryR2") << clRed << clBlack << true;
    QTest::newRow("imgGeometryG2") << clLime << clBlack << true;
    QTest::newRow("imgGeometryB2") << clBlue << clBlack << true;
}

void GeometryWindowTest::entries()
{
    QFETCH(TColor, pen);
    QFETCH(TColor, window);
    QFETCH(bool, grid);
    auto w = open();
    QVERIFY(w);

    clickThumbnail(*w, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(w->geometryActive());
    QVERIFY(!w->pnlMain->isVisible());
    QCOMPARE(w->Color(), window);
    QCOMPARE(w->Canvas.Pen.Color, pen);
    QVERIFY(w->Canvas.Pen.Style == TPenStyle::psSolid);
    QVERIFY(w->Canvas.Brush.Style == TBrushStyle::bsClear);

    // The window shows the figure of its client size on the new background.
    QImage expected(1024, 768, QImage::Format_RGB32);
    expected.fill(colorToRgb(window));
    TCanvas canvas(&expected);
    (grid ? drawGeometryGrid : drawGeometryCircles)(canvas, pen, 1024, 768);
    QVERIFY(w->surface() == expected);
    QCOMPARE(colorsOf(w->surface()), (std::set<QRgb>{colorToRgb(window), colorToRgb(pen)}));
    // Column 256 is a grid line; in the circles figure (256, 200) lies inside
    // the circles, on no outline.
    QCOMPARE(w->surface().pixel(256, 200), colorToRgb(grid ? pen : window));

    clickAt(*w, QPoint(300, 300));
    QVERIFY(!w->geometryActive());
    QVERIFY(w->pnlMain->isVisible());
    QCOMPARE(w->Color(), clWhite);
    QCOMPARE(w->surface().pixel(0, 0), colorToRgb(clWhite));
    // Pen and brush stay as the test left them.
    QCOMPARE(w->Canvas.Pen.Color, pen);
    QVERIFY(w->Canvas.Brush.Style == TBrushStyle::bsClear);
}

// Flag and window colour before the launcher goes; the whole new background
// painted before the outer rectangle, with pen and brush already set.
void GeometryWindowTest::startOrder()
{
    auto w = open();
    QVERIFY(w);
    StepLog log(*w);
    clickThumbnail(*w, QStringLiteral("imgGeometryG2"));
    QCOMPARE(log.steps.mid(0, 3), (QStringList{"hide", "paint", "draw"}));
    QVERIFY(log.activeAtHide);
    QCOMPARE(log.colorAtHide, clBlack);
    QCOMPARE(log.penAtDraw, clLime);
    QVERIFY(log.brushClearAtDraw);
    QCOMPARE(log.surfaceColorsAtDraw, std::set<QRgb>{colorToRgb(clBlack)});
}

VELMORA_TEST_MAIN(GeometryWindowTest)
#include "geometry_window_test.moc"
