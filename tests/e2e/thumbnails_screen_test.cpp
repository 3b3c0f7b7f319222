// The launcher's 48 pictures on a real X server at 1024 x 768: every one
// stands at its place, unscaled and pixel for pixel, and the green box
// thumbnail's extra column shows the panel's white.
#include "harness/XSession.h"
#include "support/TestMain.h"
#include "ui/thumbnails/Thumbnails.h"

#include <QTest>

using namespace XHarness;

namespace {

constexpr QSize kScreen(1024, 768);
constexpr QPoint kPanel(169, 167); // pnlControl, centred on the screen
constexpr QPoint kExit(982, 726);  // imgExit, 8 pixels from the bottom-right corner
constexpr int kSide = 34;

// Top-left corners of the thumbnails inside pnlControl.
struct Place {
    const char *name;
    QPoint at;
};
constexpr Place kPlaces[] = {
    {"imgGradient1", {0, 24}},     {"imgGradient2", {40, 24}},    {"imgGradient3", {80, 24}},
    {"imgGradient4", {120, 24}},   {"imgGradientBR1", {176, 24}}, {"imgGradientBR2", {216, 24}},
    {"imgGradientBR3", {256, 24}}, {"imgGradientBR4", {296, 24}}, {"imgGradientBG1", {352, 24}},
    {"imgGradientBG2", {392, 24}}, {"imgGradientBG3", {432, 24}}, {"imgGradientBG4", {472, 24}},
    {"imgGradientBB1", {528, 24}}, {"imgGradientBB2", {568, 24}}, {"imgGradientBB3", {608, 24}},
    {"imgGradientBB4", {648, 24}}, {"imgGradientRW1", {176, 64}}, {"imgGradientRW2", {216, 64}},
    {"imgGradientRW3", {256, 64}}, {"imgGradientRW4", {296, 64}}, {"imgGradientGW1", {352, 64}},
    {"imgGradientGW2", {392, 64}}, {"imgGradientGW3", {432, 64}}, {"imgGradientGW4", {472, 64}},
    {"imgGradientBW1", {528, 64}}, {"imgGradientBW2", {568, 64}}, {"imgGradientBW3", {608, 64}},
    {"imgGradientBW4", {648, 64}}, {"imgFullBlack", {0, 139}},    {"imgFullGray", {40, 139}},
    {"imgFullWhite", {80, 139}},   {"imgFullRed", {176, 139}},    {"imgFullGreen", {352, 139}},
    {"imgFullBlue", {528, 139}},   {"imgBoxBlack", {0, 237}},     {"imgBoxRed", {176, 237}},
    {"imgBoxGreen", {358, 237}},   {"imgBoxBlue", {528, 237}},    {"imgTextBlack", {0, 318}},
    {"imgGeometry1", {0, 400}},    {"imgGeometry2", {40, 400}},   {"imgGeometryR1", {176, 400}},
    {"imgGeometryR2", {216, 400}}, {"imgGeometryG1", {352, 400}}, {"imgGeometryG2", {392, 400}},
    {"imgGeometryB1", {528, 400}}, {"imgGeometryB2", {568, 400}},
};

} // namespace

class ThumbnailsScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pool_.clear(); }
    void pictureAtItsPlace_data();
    void pictureAtItsPlace();
    void greenBoxExtraColumnIsWhite();

private:
    SessionPool pool_;
};

void ThumbnailsScreenTest::pictureAtItsPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft"); // on the screen
    for (const Place &p : kPlaces)
        QTest::newRow(p.name) << QString::fromLatin1(p.name) << kPanel + p.at;
    QTest::newRow("imgExit") << QStringLiteral("imgExit") << kExit;
}

// The 34 x 34 screen area at the control's place is its picture, exactly.
void ThumbnailsScreenTest::pictureAtItsPlace()
{
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    const QImage expected = Thumbnails::picture(name).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(expected.size() == QSize(kSide, kSide), qPrintable(name));

    auto lease = pool_.acquire({kScreen});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    const QRect area(topLeft, QSize(kSide, kSide));
    const bool shown = lease->x.waitUntil([&](const QImage &screen) {
        return imageMismatch(screen.copy(area), expected).isEmpty();
    });
    QVERIFY2(shown, qPrintable(imageMismatch(lease->x.lastGrab().copy(area), expected)));
}

// imgBoxGreen is one column wider than its picture: the picture is not
// stretched (checked above) and the 35th column shows the panel's white.
void ThumbnailsScreenTest::greenBoxExtraColumnIsWhite()
{
    auto lease = pool_.acquire({kScreen});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    const QPoint box = kPanel + QPoint(358, 237);
    const QImage picture = Thumbnails::picture(QStringLiteral("imgBoxGreen")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(lease->x.waitUntil([&](const QImage &screen) {
        return imageMismatch(screen.copy(QRect(box, QSize(kSide, kSide))), picture).isEmpty();
    }));
    const QRect extra(box + QPoint(kSide, 0), QSize(1, kSide));
    const QString wrong = colourMismatch(lease->x.lastGrab(), extra, qRgb(255, 255, 255));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

VELMORA_TEST_MAIN(ThumbnailsScreenTest)
#include "thumbnails_screen_test.moc"
