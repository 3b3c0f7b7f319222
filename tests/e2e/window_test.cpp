// The main window on a real display server at 192 dpi (with Qt's scale
// factor set, and on Wayland an output of scale 2) and at 120, 144 and 168
// dpi (on Wayland the fractional scales 1.25, 1.5 and 1.75): one screen
// pixel is still one window pixel, so the launcher is the launcher at 96
// dpi, pixel for pixel. On sway also while the program runs and the
// output's scale changes. (Where the launcher lies at each size and
// resolution: launcher_test.) At a fractional scale the program keeps
// no full-size buffer of the toolkit's own, and a bounded number of its own.
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "harness/wayland/SwayServer.h"
#include "harness/wayland/WaylandClient.h"
#include "support/IntensiveBoxRule.h"
#include "support/TestMain.h"

#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

using namespace Harness;

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr int kDrawTimeoutMs = 15000; // the box test's drawing takes well under a second
const QString kOutput = QStringLiteral("HEADLESS-1");

// The launcher on a screen of `screen`, made from `reference`, the launcher
// as shown on another screen: all white but for the launcher block and the
// exit picture, each at its place for `screen` (launcher_test checks that
// nothing else is drawn). Of the same size, it is `reference` itself.
QImage launcherOn(QSize screen, const QImage &reference)
{
    QImage image(screen, QImage::Format_RGB32);
    image.fill(kWhite);
    QPainter painter(&image);
    painter.drawImage(launcherOrigin(screen), reference.copy(QRect(launcherOrigin(reference.size()), kLauncherSize)));
    painter.drawImage(exitOrigin(screen),
                      reference.copy(QRect(exitOrigin(reference.size()), TestSupport::kPictureSize)));
    return image;
}

// The sizes in bytes of the shared-memory files process `pid` maps whose
// names contain `name`: Wayland buffers, by the name each maker gives its
// files ("wayland-shm" the toolkit, "velmora-viewport" the program's own).
QList<qint64> mappedBuffers(qint64 pid, QLatin1String name)
{
    QList<qint64> sizes;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return sizes;
    static const QRegularExpression line(QStringLiteral("^([0-9a-f]+)-([0-9a-f]+) .*/memfd:(\\S+)"));
    for (const QByteArray &raw : maps.readAll().split('\n')) {
        const auto match = line.match(QString::fromLatin1(raw));
        if (match.hasMatch() && match.captured(3).contains(name))
            sizes.append(match.captured(2).toLongLong(nullptr, 16) - match.captured(1).toLongLong(nullptr, 16));
    }
    return sizes;
}

// The program's full-size buffers, of the device size or more, as it tours
// the launcher, the black box test and the launcher again: the toolkit's
// (memfd "wayland-shm") and its own for a viewport ("velmora-viewport").
// How many of the program's own buffers stay once the window is at rest: the
// one on the screen and one to draw the next change into.
constexpr int kOwnBuffersAtRest = 2;

struct BufferCounts {
    int toolkitAtStart = 0;
    int ownWhileDrawing = 0;
    int toolkitAfter = 0;
    int ownAtRest = 0;
    int toolkitMost = 0;
};

std::optional<BufferCounts> countBuffers(QSize screen, int dpi, QString *error)
{
    constexpr qint64 kBytesPerPixel = 4;
    const qint64 deviceBytes = screen.width() * screen.height() * kBytesPerPixel;
    const auto fullSize = [&](qint64 pid, QLatin1String name) {
        const QList<qint64> sizes = mappedBuffers(pid, name);
        return int(std::count_if(sizes.cbegin(), sizes.cend(), [&](qint64 size) { return size >= deviceBytes; }));
    };
    const QLatin1String toolkit("wayland-shm");
    const QLatin1String own("velmora-viewport");

    BufferCounts counts;
    Session s;
    if (!s.start({screen, dpi}))
        return (*error = s.errorString(), std::nullopt);
    s.client.move(0, 0);
    const QImage launcher = waitForLauncher(s);
    if (launcher.isNull())
        return (*error = QStringLiteral("the launcher did not show"), std::nullopt);
    const qint64 pid = s.app.pid();
    counts.toolkitAtStart = fullSize(pid, toolkit);

    const QImage box = TestSupport::expectedFrames(screen, kWhite, kBlack);
    s.client.click(thumbnailCentre(screen, thumbnailAt("imgBoxBlack")));
    if (!s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, box).isEmpty(); }, kDrawTimeoutMs))
        return (*error = imageMismatch(s.client.lastGrab(), box), std::nullopt);
    counts.ownWhileDrawing = fullSize(pid, own);
    counts.toolkitMost = fullSize(pid, toolkit);
    s.client.singleClick(QPoint(screen.width() / 2, screen.height() / 2));
    s.client.move(0, 0);
    if (!s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); }))
        return (*error = imageMismatch(s.client.lastGrab(), launcher), std::nullopt);
    counts.toolkitAfter = fullSize(pid, toolkit);
    counts.toolkitMost = std::max(counts.toolkitMost, counts.toolkitAfter);
    // The spare buffers go a while after the last picture.
    waitFor([&] { return fullSize(pid, own) <= kOwnBuffersAtRest; });
    counts.ownAtRest = fullSize(pid, own);
    return counts;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void launcherIgnoresDpi_data();
    void launcherIgnoresDpi();
    void followsScaleChanges();
    void buffersAtFractionalScale();

private:
    QImage normal_; // the launcher at 96 dpi on 1024 x 768
};

void WindowTest::initTestCase()
{
    Session s;
    QVERIFY2(s.start({QSize(1024, 768), 96, {}}), qPrintable(s.errorString()));
    normal_ = waitForLauncher(s);
    QVERIFY2(!normal_.isNull(), "the launcher did not show at 96 dpi");
}

void WindowTest::launcherIgnoresDpi_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QStringList>("environment");
    QTest::newRow("1024x768 at 192 dpi, scale factor 2") << QSize(1024, 768) << 192
                                                         << QStringList{QStringLiteral("QT_SCALE_FACTOR=2")};
    // Sizes whose logical size is whole at their scale.
    QTest::newRow("1280x800 at 120 dpi") << QSize(1280, 800) << 120 << QStringList();
    QTest::newRow("1536x1152 at 144 dpi") << QSize(1536, 1152) << 144 << QStringList();
    QTest::newRow("1792x1344 at 168 dpi") << QSize(1792, 1344) << 168 << QStringList();
    // A rounding policy in the environment that would let the toolkit follow
    // the fractional scale itself, beside the program.
    QTest::newRow("1536x1152 at 144 dpi, rounding policy PassThrough")
        << QSize(1536, 1152) << 144 << QStringList{QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough")};
}

// The launcher at another dpi, a scale factor requested or not, is the
// launcher at 96 dpi, pixel for pixel, in its place for the screen's size.
void WindowTest::launcherIgnoresDpi()
{
    QFETCH(QSize, screen);
    QFETCH(int, dpi);
    QFETCH(QStringList, environment);
    if (const QString refused = refusal({screen, dpi, environment}); !refused.isEmpty())
        QSKIP(qPrintable(refused));
    Session s;
    QVERIFY2(s.start({screen, dpi, environment}), qPrintable(s.errorString()));
    const QImage expected = launcherOn(screen, normal_);
    const bool same = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, expected).isEmpty(); });
    if (!same)
        saveImage(expected, currentTestName() + QStringLiteral("_expected"));
    QVERIFY2(same, qPrintable(imageMismatch(s.client.lastGrab(), expected)));
}

// The program started at scale 1; then sway's output changes while it runs,
// as a user changes the scale: to 1.5 with a mode of the same logical size
// (the window keeps its logical size, only the scale changes under it), to
// 2 on the same mode (the window's logical size shrinks), to 1.25 with a
// mode of the same logical size again, and to 1 on that mode. After each
// change the whole screen is the launcher for the output's new device size,
// pixel for pixel as at 96 dpi; a click starts the black box test, which
// fills that size exactly, and a click brings the launcher back.
void WindowTest::followsScaleChanges()
{
    if (backendFromEnvironment() != Backend::Wayland)
        QSKIP("an output's scale is changed on sway");
    const struct {
        QSize mode;
        double scale;
    } changes[] = {
        {QSize(1536, 1152), 1.5},  // logical 1024 x 768, as at the start
        {QSize(1536, 1152), 2},    // logical 768 x 576
        {QSize(1280, 960), 1.25},  // logical 1024 x 768
        {QSize(1280, 960), 1},     // logical 1280 x 960
    };

    Session s;
    QVERIFY2(s.start({QSize(1024, 768)}), qPrintable(s.errorString()));
    QVERIFY2(!waitForLauncher(s).isNull(), "the launcher did not show at scale 1");
    SwayCompositor &sway = static_cast<SwayServer &>(s.server).compositor();

    for (const auto &change : changes) {
        const QString at = QStringLiteral("%1x%2 at scale %3")
                               .arg(change.mode.width())
                               .arg(change.mode.height())
                               .arg(change.scale);
        // In the corner the pointer stays clear of the asterisk's hint at
        // every scale.
        s.client.move(0, 0);
        QVERIFY2(sway.setOutputMode(kOutput, change.mode, change.scale), qPrintable(sway.errorString()));
        const QImage launcher = launcherOn(change.mode, normal_);
        const bool shown = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
        QVERIFY2(shown, qPrintable(at + QStringLiteral(", the launcher: ") + imageMismatch(s.client.lastGrab(), launcher)));

        const QImage box = TestSupport::expectedFrames(change.mode, kWhite, kBlack);
        s.client.click(thumbnailCentre(change.mode, thumbnailAt("imgBoxBlack")));
        const bool drawn =
            s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, box).isEmpty(); }, kDrawTimeoutMs);
        QVERIFY2(drawn, qPrintable(at + QStringLiteral(", imgBoxBlack: ") + imageMismatch(s.client.lastGrab(), box)));
        s.client.singleClick(QPoint(change.mode.width() / 2, change.mode.height() / 2));
        s.client.move(0, 0);
        const bool back = s.client.waitUntil([&](const QImage &i) { return imageMismatch(i, launcher).isEmpty(); });
        QVERIFY2(back, qPrintable(at + QStringLiteral(", back to the launcher: ") +
                                  imageMismatch(s.client.lastGrab(), launcher)));
    }
}

// Up to Qt 6.4, at scale 1.5 the toolkit draws nothing of the window at its
// own whole scale 2, so it maps no buffer of that size; the program's own
// buffers, of the device size, are at most four while a pattern is drawn and
// two once the window is at rest. From Qt 6.5 on the toolkit's own buffers,
// of the device size, are the picture on the screen: the program keeps none
// of its own, and the toolkit no more than for the same device size at
// scale 1.
void WindowTest::buffersAtFractionalScale()
{
    const QSize screen(1536, 1152);
    constexpr int kDpi = 144;
    if (backendFromEnvironment() == Backend::X11 || !refusal({screen, kDpi}).isEmpty())
        QSKIP("needs a Wayland output of scale 1.5");
    QString error;
    const std::optional<BufferCounts> fractional = countBuffers(screen, kDpi, &error);
    QVERIFY2(fractional, qPrintable(error));
    if constexpr (QT_VERSION < QT_VERSION_CHECK(6, 5, 0)) {
        QCOMPARE(fractional->toolkitAtStart, 0);
        QCOMPARE_LE(fractional->ownWhileDrawing, 4);
        QCOMPARE(fractional->toolkitAfter, 0);
        QCOMPARE(fractional->ownAtRest, kOwnBuffersAtRest);
    } else {
        const std::optional<BufferCounts> whole = countBuffers(screen, kBaseDpi, &error);
        QVERIFY2(whole, qPrintable(error));
        QCOMPARE(fractional->ownWhileDrawing, 0);
        QCOMPARE(fractional->ownAtRest, 0);
        QCOMPARE_LE(fractional->toolkitMost, whole->toolkitMost);
    }
}

VELMORA_TEST_MAIN(WindowTest)
#include "window_test.moc"
