// The output scale chosen from what a Wayland compositor reports, one row for
// what each compositor tells a full-screen window, before and after it has
// configured the window: the choice must put one buffer pixel on one device
// pixel, and a report that says otherwise is named.
#include "support/TestMain.h"
#include "toolkit/ScaleChoice.h"

#include <cmath>

namespace {

constexpr double kNone = 0; // in the surfaceScale column: not told

} // namespace

class ScaleChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void choosesTheExactScale_data();
    void choosesTheExactScale();
};

void ScaleChoiceTest::choosesTheExactScale_data()
{
    QTest::addColumn<double>("surfaceScale");
    QTest::addColumn<int>("surfaceBufferScale");
    QTest::addColumn<QSize>("fullScreen");
    QTest::addColumn<QSize>("mode");
    QTest::addColumn<int>("outputScale");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<double>("chosen");
    // A word of the line on stderr; empty where every report agrees.
    QTest::addColumn<QString>("disagreeing");

    const QSize m2880(2880, 1800);
    const QSize none;
    // sway 1.7: no fractional-scale protocol; whole scale rounded up, logical
    // size of the fractional scale.
    QTest::newRow("sway 1.7 at 1.5, before configure") << kNone << 0 << none << m2880 << 2 << QSize(1920, 1200) << 1.5 << "";
    QTest::newRow("sway 1.7 at 1.5, full screen") << kNone << 0 << QSize(1920, 1200) << m2880 << 2 << QSize(1920, 1200)
                                                  << 1.5 << "";
    QTest::newRow("sway 1.7 at 2") << kNone << 0 << QSize(1024, 768) << QSize(2048, 1536) << 2 << QSize(1024, 768) << 2.0
                                   << "";
    // KWin 5.27: the preferred fractional scale as well; a logical size
    // rounded to whole pixels is not taken over the protocol's exact value.
    QTest::newRow("KWin 5.27 at 1.5") << 1.5 << 0 << QSize(1920, 1200) << m2880 << 2 << QSize(1920, 1200) << 1.5 << "";
    QTest::newRow("KWin 5.27 at 1.75, rounded logical size")
        << 1.75 << 0 << QSize(1646, 1029) << m2880 << 2 << QSize(1646, 1029) << 1.75 << "";
    QTest::newRow("KWin 5.27 at 1") << 1.0 << 0 << QSize(1024, 768) << QSize(1024, 768) << 1 << QSize(1024, 768) << 1.0
                                    << "";
    // mutter with fractional scaling off (GNOME's default): outputs laid out
    // in device pixels, so the xdg-output "logical" size is the mode.
    QTest::newRow("mutter, fractional off, at 2, before configure")
        << kNone << 0 << none << QSize(2048, 1536) << 2 << QSize(2048, 1536) << 2.0 << "xdg-output";
    QTest::newRow("mutter, fractional off, at 2, full screen")
        << kNone << 0 << QSize(1024, 768) << QSize(2048, 1536) << 2 << QSize(2048, 1536) << 2.0 << "xdg-output";
    QTest::newRow("mutter, fractional off, at 1")
        << kNone << 0 << QSize(1024, 768) << QSize(1024, 768) << 1 << QSize(1024, 768) << 1.0 << "";
    // mutter with fractional scaling on: logical layout.
    QTest::newRow("mutter, fractional on, at 1.25")
        << kNone << 0 << QSize(1536, 960) << QSize(1920, 1200) << 2 << QSize(1536, 960) << 1.25 << "";
    QTest::newRow("mutter, fractional on, at 2")
        << kNone << 0 << QSize(1024, 768) << QSize(2048, 1536) << 2 << QSize(1024, 768) << 2.0 << "";
    // Inconsistent reports: a preferred fractional scale left over from
    // before the output went from 1.5 to 2 on the same mode (sway 1.10); the
    // full-screen size decides.
    QTest::newRow("stale preferred scale")
        << 1.5 << 0 << QSize(768, 576) << QSize(1536, 1152) << 2 << QSize(768, 576) << 2.0 << "fractional";
    QTest::newRow("preferred scale against the whole scale, before configure")
        << 1.5 << 0 << none << QSize(1536, 1152) << 2 << QSize(768, 576) << 1.5 << "xdg-output";
    QTest::newRow("whole scale against the full-screen size")
        << kNone << 0 << QSize(1024, 768) << QSize(1024, 768) << 2 << QSize(1024, 768) << 1.0 << "wl_output";
    QTest::newRow("preferred buffer scale, rounded up") << kNone << 2 << none << m2880 << 2 << QSize(1920, 1200) << 1.5
                                                        << "";
    // Missing reports.
    QTest::newRow("whole scale alone") << kNone << 0 << none << none << 2 << none << 2.0 << "";
    QTest::newRow("preferred buffer scale alone") << kNone << 3 << none << none << 0 << none << 3.0 << "";
    QTest::newRow("no xdg-output") << 1.25 << 0 << none << m2880 << 2 << none << 1.25 << "";
    // Neither fractional scale nor xdg-output (a compositor of the core
    // protocol alone): the whole scale until the window is full screen, then
    // its configured size tells the exact one.
    QTest::newRow("core protocol only, before configure") << kNone << 0 << none << m2880 << 2 << none << 2.0 << "";
    QTest::newRow("core protocol only, full screen") << kNone << 0 << QSize(1920, 1200) << m2880 << 2 << none << 1.5
                                                     << "";
    QTest::newRow("nothing told") << kNone << 0 << none << none << 0 << none << 1.0 << "";
}

void ScaleChoiceTest::choosesTheExactScale()
{
    QFETCH(double, surfaceScale);
    QFETCH(int, surfaceBufferScale);
    QFETCH(QSize, fullScreen);
    QFETCH(QSize, mode);
    QFETCH(int, outputScale);
    QFETCH(QSize, logical);
    QFETCH(double, chosen);
    QFETCH(QString, disagreeing);

    ScaleReports reports;
    if (surfaceScale != kNone)
        reports.surfaceScale = Scale(surfaceScale);
    reports.surfaceBufferScale = surfaceBufferScale;
    reports.fullScreenSize = fullScreen;
    reports.mode = mode;
    reports.outputScale = outputScale;
    reports.logicalSize = logical;
    const ScaleChoice choice = chooseScale(reports);

    QCOMPARE(choice.scale.factor(), chosen);
    if (disagreeing.isEmpty())
        QVERIFY2(choice.disagreement.isEmpty(), qPrintable(choice.disagreement));
    else
        QVERIFY2(choice.disagreement.contains(disagreeing), qPrintable(choice.disagreement));
    // Where the window is full screen, its configured size at the chosen
    // scale is the mode, to within the rounding of the configured size.
    if (!fullScreen.isEmpty())
        QVERIFY(std::abs(fullScreen.width() * choice.scale.factor() - mode.width()) <= 1);
}

VELMORA_TEST_MAIN(ScaleChoiceTest)
#include "scale_choice_test.moc"
