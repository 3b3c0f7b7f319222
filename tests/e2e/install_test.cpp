// Installing: `cmake --install` into a temporary prefix gives a program that
// starts and shows the launcher, a valid desktop entry and the icon in four
// sizes; CPack builds a Debian package that names its dependencies.
#include "harness/Launcher.h"
#include "harness/XSession.h"
#include "support/TestMain.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace XHarness;

namespace {

// Runs a command to its end; returns its exit code and puts its output in `output`.
int run(const QString &program, const QStringList &arguments, QString *output = nullptr, int timeoutMs = 300000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void installedFiles();
    void debianPackage();
};

void InstallTest::installedFiles()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QString output;
    QCOMPARE(run(QStringLiteral(VELMORA_CMAKE), {QStringLiteral("--install"), QStringLiteral(VELMORA_BUILD_DIR),
                                                 QStringLiteral("--prefix"), prefix.path()},
                 &output),
             0);

    const QString desktop = prefix.filePath(QStringLiteral("share/applications/velmora.desktop"));
    QVERIFY2(QFile::exists(desktop), qPrintable(output));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing (package desktop-file-utils)");
    QCOMPARE(run(validator, {desktop}, &output), 0);
    QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));

    for (int size : {16, 24, 32, 48}) {
        const QImage icon(prefix.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/velmora.png").arg(size)));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }

    // The installed program starts and shows the launcher.
    const QString binary = prefix.filePath(QStringLiteral("bin/velmora"));
    QVERIFY(QFileInfo(binary).isExecutable());
    const QByteArray built = qgetenv("VELMORA_BIN");
    qputenv("VELMORA_BIN", binary.toLocal8Bit());
    const QSize screen(1024, 768);
    Session s;
    const bool started = s.start(SessionOptions(screen));
    qputenv("VELMORA_BIN", built);
    QVERIFY2(started, qPrintable(s.errorString()));
    const QPoint black = launcherOrigin(screen) + kFullBlackAt; // the full-black thumbnail in the centred launcher
    QVERIFY(s.x.waitUntil([&](const QImage &image) {
        return sameColour(image.pixel(black + QPoint(1, 1)), kThumbnailBorder) &&
               sameColour(image.pixel(black + QPoint(16, 16)), qRgb(0, 0, 0));
    }));
    s.x.click(exitCentre(screen));
    QCOMPARE(s.app.waitForExit(), 0);
}

void InstallTest::debianPackage()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QString output;
    QCOMPARE(run(QStringLiteral(VELMORA_CPACK),
                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                  QStringLiteral(VELMORA_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path()},
                 &output),
             0);
    const QStringList packages = QDir(out.path()).entryList({QStringLiteral("velmora_*.deb")});
    QVERIFY2(packages.size() == 1, qPrintable(output));
    const QString deb = out.filePath(packages.first());

    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")}, &output), 0);
    for (const char *dependency : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libxcb1", "libc6",
                                   "qt6-qpa-plugins", "fonts-wine"})
        QVERIFY2(output.contains(QLatin1String(dependency)), qPrintable(dependency + (": " + output)));

    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb}, &output), 0);
    for (const char *path : {"./usr/bin/velmora", "./usr/share/applications/velmora.desktop",
                             "./usr/share/icons/hicolor/48x48/apps/velmora.png"})
        QVERIFY2(output.contains(QLatin1String(path)), path);
}

VELMORA_TEST_MAIN(InstallTest)
#include "install_test.moc"
