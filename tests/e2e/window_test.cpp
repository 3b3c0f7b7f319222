// The main window on a real display server at 192 dpi (with Qt's scale
// factor set, and on Wayland an output of scale 2): one screen pixel is
// still one window pixel, so the launcher is the launcher at 96 dpi, pixel
// for pixel. (Where the launcher lies at each size and resolution:
// launcher_test.)
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "harness/wayland/WaylandClient.h"
#include "support/TestMain.h"

#include <QTest>

using namespace Harness;

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void launcherIgnoresDpi();
};

// The launcher at 192 dpi with a scale factor requested is the launcher at
// 96 dpi, pixel for pixel.
void WindowTest::launcherIgnoresDpi()
{
    QImage normal;
    {
        Session s;
        QVERIFY2(s.start({QSize(1024, 768), 96, {}}), qPrintable(s.errorString()));
        normal = waitForLauncher(s);
        QVERIFY2(!normal.isNull(), "the launcher did not show at 96 dpi");
    }
    Session s;
    QVERIFY2(s.start({QSize(1024, 768), 192, {QStringLiteral("QT_SCALE_FACTOR=2")}}), qPrintable(s.errorString()));
    const QImage doubled = waitForLauncher(s);
    QVERIFY2(!doubled.isNull(), "the launcher did not show at 192 dpi");
    const QString difference = imageMismatch(doubled, normal);
    if (!difference.isEmpty())
        saveImage(normal, currentTestName() + QStringLiteral("_96dpi"));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

VELMORA_TEST_MAIN(WindowTest)
#include "window_test.moc"
