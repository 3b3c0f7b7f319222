// The launcher's 48 pictures on a real X server at 1024 x 768: every one
// stands at its place, unscaled and pixel for pixel, and the green box
// thumbnail's extra column shows the panel's white.
#include "harness/Launcher.h"
#include "harness/SessionPool.h"
#include "support/TestMain.h"
#include "ui/thumbnails/Thumbnails.h"

#include <QTest>

using namespace Harness;

namespace {

constexpr QSize kScreen(1024, 768);
constexpr QPoint kPanel(169, 167); // pnlControl, centred on the screen
constexpr QPoint kExit(982, 726);  // imgExit, 8 pixels from the bottom-right corner
constexpr int kSide = 34;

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
    for (const ThumbnailPlace &p : thumbnailPlaces())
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
    const bool shown = lease->client.waitUntil([&](const QImage &screen) {
        return imageMismatch(screen.copy(area), expected).isEmpty();
    });
    QVERIFY2(shown, qPrintable(imageMismatch(lease->client.lastGrab().copy(area), expected)));
}

// imgBoxGreen is one column wider than its picture: the picture is not
// stretched (checked above) and the 35th column shows the panel's white.
void ThumbnailsScreenTest::greenBoxExtraColumnIsWhite()
{
    auto lease = pool_.acquire({kScreen});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    const QPoint box = kPanel + thumbnailAt("imgBoxGreen");
    const QImage picture = Thumbnails::picture(QStringLiteral("imgBoxGreen")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(lease->client.waitUntil([&](const QImage &screen) {
        return imageMismatch(screen.copy(QRect(box, QSize(kSide, kSide))), picture).isEmpty();
    }));
    const QRect extra(box + QPoint(kSide, 0), QSize(1, kSide));
    const QString wrong = colourMismatch(lease->client.lastGrab(), extra, qRgb(255, 255, 255));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

VELMORA_TEST_MAIN(ThumbnailsScreenTest)
#include "thumbnails_screen_test.moc"
