// The launcher's 48 pictures on a real display server at 1024 x 768, and at
// 2048 x 1536 on a screen of 192 dpi (a Wayland output of scale 2): every
// one stands at its place, unscaled and pixel for pixel, and the green box
// thumbnail's extra column shows the panel's white. The places and sizes are
// the tests' table of the launcher.
#include "harness/Launcher.h"
#include "harness/SessionPool.h"
#include "support/TestMain.h"
#include "ui/thumbnails/Thumbnails.h"

#include <QTest>

using namespace Harness;

namespace {

constexpr QSize kScreen(1024, 768);
// The same at 192 dpi on a screen twice as large.
constexpr QSize kLargeScreen(2048, 1536);
constexpr int kLargeDpi = 192;

} // namespace

class ThumbnailsScreenTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { pool_.clear(); }
    void pictureAtItsPlace_data();
    void pictureAtItsPlace();

private:
    SessionPool pool_;
};

void ThumbnailsScreenTest::pictureAtItsPlace_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("control"); // on the screen
    const struct {
        const char *name;
        QSize screen;
        int dpi;
    } screens[] = {
        {"", kScreen, kBaseDpi},
        {" at 192 dpi", kLargeScreen, kLargeDpi},
    };
    for (const auto &on : screens) {
        for (const ThumbnailPlace &p : thumbnailPlaces())
            QTest::addRow("%s%s", p.name, on.name) << on.screen << on.dpi << QString::fromLatin1(p.name)
                                                   << QRect(launcherOrigin(on.screen) + p.at, p.size);
        QTest::addRow("imgExit%s", on.name) << on.screen << on.dpi << QStringLiteral("imgExit")
                                            << QRect(exitOrigin(on.screen), TestSupport::kPictureSize);
    }
}

// The control's area on the screen shows its 34 x 34 picture at its top-left
// corner, exactly; a control wider than its picture (imgBoxGreen) shows the
// panel's white in its extra column.
void ThumbnailsScreenTest::pictureAtItsPlace()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QString, name);
    QFETCH(QRect, control);
    const QImage expected = Thumbnails::picture(name).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(expected.size() == TestSupport::kPictureSize, qPrintable(name));

    auto lease = pool_.acquire({screen, dpi});
    QVERIFY2(lease, qPrintable(pool_.errorString()));
    const QRect picture(control.topLeft(), expected.size());
    const bool shown = lease->client.waitUntil([&](const QImage &screen) {
        return imageMismatch(screen.copy(picture), expected).isEmpty();
    });
    QVERIFY2(shown, qPrintable(imageMismatch(lease->client.lastGrab().copy(picture), expected)));
    if (control.width() > picture.width()) {
        const QRect extra(QPoint(picture.right() + 1, control.top()), control.bottomRight());
        const QString wrong = colourMismatch(lease->client.lastGrab(), extra, qRgb(255, 255, 255));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }
}

VELMORA_TEST_MAIN(ThumbnailsScreenTest)
#include "thumbnails_screen_test.moc"
