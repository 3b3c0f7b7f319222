// The main window made before the application's fonts are loaded, as the
// program's start-up makes it: once they are, every label has the size and
// the pixels it has in a window made afterwards, on the launcher and when
// the text test starts for the first time.
#include "app/FontStartup.h"
#include "toolkit/Application.h"
#include "toolkit/FontLoading.h"
#include "toolkit/Label.h"
#include "ui/fMain.h"

#include <QTest>

namespace {

constexpr QSize kScreen(1024, 768);

struct LabelView {
    QString name;
    QRect geometry;
    bool visible;
};

QList<LabelView> labelsOf(const TfrmMain &w)
{
    QList<LabelView> views;
    for (const TLabel *label : w.findChildren<TLabel *>())
        views.append({label->objectName(), label->geometry(), label->isVisible()});
    return views;
}

// The first difference between two windows' labels and pixels, or nothing.
QString difference(TfrmMain &early, TfrmMain &late)
{
    const QList<LabelView> a = labelsOf(early), b = labelsOf(late);
    if (a.size() != b.size())
        return QStringLiteral("%1 labels against %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].geometry != b[i].geometry || a[i].visible != b[i].visible) {
            auto text = [](const LabelView &v) {
                return QStringLiteral("%1 at (%2, %3) %4 x %5%6")
                    .arg(v.name)
                    .arg(v.geometry.x())
                    .arg(v.geometry.y())
                    .arg(v.geometry.width())
                    .arg(v.geometry.height())
                    .arg(v.visible ? QString() : QStringLiteral(", hidden"));
            };
            return text(a[i]) + QStringLiteral(" against ") + text(b[i]);
        }
    }
    const QImage pixelsA = early.grab().toImage(), pixelsB = late.grab().toImage();
    if (pixelsA != pixelsB)
        return QStringLiteral("the labels agree, the pixels do not");
    return {};
}

bool show(TfrmMain &w)
{
    w.setGeometry(QRect(QPoint(0, 0), kScreen));
    w.show();
    return QTest::qWaitForWindowExposed(&w) && w.size() == kScreen;
}

} // namespace

class EarlyWindowTest : public QObject {
    Q_OBJECT
public:
    explicit EarlyWindowTest(TfrmMain &early) : early_(early) {}

private slots:
    void initTestCase();
    void launcher();
    void textTestFirstStart();

private:
    TfrmMain &early_;
    TfrmMain late_;
};

void EarlyWindowTest::initTestCase()
{
    QVERIFY(FontLoading::loaded());
    QVERIFY(show(early_));
    QVERIFY(show(late_));
}

// Sized in the bundled faces, not in a face that stood in for them before
// they were loaded (which both windows would then share): the box test's
// description, the widest caption, ends before the asterisk beside it.
void EarlyWindowTest::launcher()
{
    const QString found = difference(early_, late_);
    QVERIFY2(found.isEmpty(), qPrintable(found));
    QCOMPARE(early_.lblIntensiveBoxDesc->y(), early_.lblInformation->y());
    QVERIFY2(early_.lblIntensiveBoxDesc->geometry().right() < early_.lblInformation->x(),
             qPrintable(QStringLiteral("the description is %1 pixels wide").arg(early_.lblIntensiveBoxDesc->width())));
}

// The text test sizes its five labels for the sample text while they are
// still hidden and places them by those sizes.
void EarlyWindowTest::textTestFirstStart()
{
    early_.imgTextBlackClick(early_.imgTextBlack);
    late_.imgTextBlackClick(late_.imgTextBlack);
    QVERIFY(early_.textActive() && late_.textActive());
    const QString found = difference(early_, late_);
    QVERIFY2(found.isEmpty(), qPrintable(found));
}

int main(int argc, char **argv)
{
    // The program's order: the program's own font configuration before the
    // application object, the captions drawn ahead while the window is
    // shown, and the fonts loaded after that.
    FontStartup::beforeApplication();
    Application::prepareExactPixels();
    Application app(argc, argv);
    Application::setApplicationDisplayName(QStringLiteral("Velmora"));
    TfrmMain early;
    FontStartup::whileShowing();
    if (FontLoading::loaded())
        qFatal("the fonts were loaded before the window was made");
    early.setGeometry(QRect(QPoint(0, 0), kScreen));
    early.show();
    // A paint before the fonts are loaded, as an early expose would ask for,
    // must leave nothing behind that the labels use later.
    early.grab();
    FontStartup::afterShowing();
    EarlyWindowTest test(early);
    return QTest::qExec(&test, argc, argv);
}

#include "early_window_test.moc"
