// The launcher's 48 pictures on a real display server at 1024 x 768, and at
// 2048 x 1536 on a screen of 192 dpi (a Wayland output of scale 2): every
// one stands at its place, unscaled and pixel for pixel, and the green box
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

// The same at 192 dpi on a screen twice as large.
constexpr QSize kLargeScreen(2048, 1536);
constexpr int kLargeDpi = 192;
constexpr QPoint kLargePanel(681, 551);
constexpr QPoint kLargeExit(2006, 1494);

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
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("topLeft"); // on the screen
    const struct {
        const char *name;
        QSize screen;
        int dpi;
        QPoint panel, exit;
    } screens[] = {
        {"", kScreen, kBaseDpi, kPanel, kExit},
        {" at 192 dpi", kLargeScreen, kLargeDpi, kLargePanel, kLargeExit},
    };
    for (const auto &on : screens) {
        for (const ThumbnailPlace &p : thumbnailPlaces())
            QTest::addRow("%s%s", p.name, on.name)
                << on.screen << on.dpi << QString::fromLatin1(p.name) << on.panel + p.at;
        QTest::addRow("imgExit%s", on.name) << on.screen << on.dpi << QStringLiteral("imgExit") << on.exit;
    }
}

// The 34 x 34 screen area at the control's place is its picture, exactly.
void ThumbnailsScreenTest::pictureAtItsPlace()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QString, name);
    QFETCH(QPoint, topLeft);
    const QImage expected = Thumbnails::picture(name).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(expected.size() == QSize(kSide, kSide), qPrintable(name));

    auto lease = pool_.acquire({screen, dpi});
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
