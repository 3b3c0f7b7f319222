// Installing: `cmake --install` into a temporary prefix gives a program that
// starts and shows the launcher, a valid desktop entry whose icon exists in
// four sizes, valid AppStream metadata that names that entry, and the manual
// page; CPack builds a Debian package that lintian accepts without a tag
// it can name, even a pedantic one, whose versions agree, and that depends
// on every package the running program loads files from. An optimised
// build's program carries Debian's hardening.
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "support/TestMain.h"
#include "ui/thumbnails/AppIcon.h"

#include <QDir>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace Harness;

namespace {

const QString kAppId = QStringLiteral(VELMORA_APP_ID);
const QString kVersion = QStringLiteral(VELMORA_VERSION);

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

// The path of a tool, or a message naming the package that brings it.
QString tool(const char *name, const char *package)
{
    const QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        qWarning("%s is missing (package %s)", name, package);
    return path;
}

// The value of `key` in a desktop entry.
QString desktopValue(const QString &desktopFile, const QString &key)
{
    QFile file(desktopFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

// From AppStream metadata: the component id, the launchable desktop entry and
// the newest release's version (the first listed).
struct Metainfo {
    QString id;
    QString launchable;
    QString newestRelease;
};

Metainfo readMetainfo(const QString &path)
{
    Metainfo result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("id") && result.id.isEmpty())
            result.id = xml.readElementText();
        else if (name == QLatin1String("launchable"))
            result.launchable = xml.readElementText();
        else if (name == QLatin1String("release") && result.newestRelease.isEmpty())
            result.newestRelease = xml.attributes().value(QLatin1String("version")).toString();
    }
    return result;
}

// The Debian packages that hold `paths` (dpkg-query --search), without architecture.
QSet<QString> owningPackages(const QStringList &paths, QString *output)
{
    QSet<QString> packages;
    run(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("--search")} + paths, output);
    // One line per path: "package[:arch][, package[:arch]...]: path".
    for (const QString &line : output->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString owners = line.section(QStringLiteral(": "), 0, 0);
        for (const QString &owner : owners.split(QStringLiteral(", ")))
            packages.insert(owner.section(QLatin1Char(':'), 0, 0).trimmed());
    }
    return packages;
}

// The package names in a Depends field, alternatives included.
QSet<QString> dependencyNames(const QString &depends)
{
    QSet<QString> names;
    for (const QString &entry : depends.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts))
        names.insert(entry.trimmed().section(QLatin1Char(' '), 0, 0));
    return names;
}

// The last of a compiler's options `-f<name>[=...]` and `-fno-<name>` in
// the command line it recorded, `producer`: the one that holds. Empty when
// there is none.
QString lastOptionOf(const QString &producer, const QString &name)
{
    QString last;
    for (const QString &word : producer.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (word == QLatin1String("-f") + name || word.startsWith(QLatin1String("-f") + name + QLatin1Char('=')) ||
            word == QLatin1String("-fno-") + name)
            last = word;
    return last;
}

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private slots:
    void installedFiles();
    void debianPackage();
    void hardenedProgram();
};

namespace {

// Builds the Debian package into `out`; returns its path, or an empty string
// with CPack's output in `output`.
QString buildPackage(const QTemporaryDir &out, QString *output)
{
    if (run(QStringLiteral(VELMORA_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(VELMORA_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path()},
            output) != 0)
        return {};
    const QStringList packages = QDir(out.path()).entryList({QStringLiteral("velmora_*.deb")});
    return packages.size() == 1 ? out.filePath(packages.first()) : QString();
}

} // namespace

void InstallTest::installedFiles()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QString output;
    QCOMPARE(run(QStringLiteral(VELMORA_CMAKE), {QStringLiteral("--install"), QStringLiteral(VELMORA_BUILD_DIR),
                                                 QStringLiteral("--prefix"), prefix.path()},
                 &output),
             0);

    // The desktop entry is named by the application's id and is valid.
    const QString desktop = prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(kAppId));
    QVERIFY2(QFile::exists(desktop), qPrintable(output));
    const QString desktopValidator = tool("desktop-file-validate", "desktop-file-utils");
    QVERIFY(!desktopValidator.isEmpty());
    QCOMPARE(run(desktopValidator, {desktop}, &output), 0);
    QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));

    // Its icon exists in the theme in every size.
    const QString icon = desktopValue(desktop, QStringLiteral("Icon"));
    QVERIFY(!icon.isEmpty());
    for (const int size : AppIcon::kSizes) {
        const QImage image(prefix.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon)));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    // The AppStream metadata validates and names the same id and entry.
    const QString metainfo = prefix.filePath(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId));
    QVERIFY(QFile::exists(metainfo));
    const QString appstreamcli = tool("appstreamcli", "appstream");
    QVERIFY(!appstreamcli.isEmpty());
    const int validated = run(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, &output);
    QVERIFY2(validated == 0, qPrintable(output));
    QVERIFY2(!output.contains(QRegularExpression(QStringLiteral("^[EW]: "), QRegularExpression::MultilineOption)),
             qPrintable(output));
    const Metainfo meta = readMetainfo(metainfo);
    QCOMPARE(meta.id, kAppId);
    QCOMPARE(meta.launchable, kAppId + QStringLiteral(".desktop"));

    // The manual page, compressed.
    QFile manual(prefix.filePath(QStringLiteral("share/man/man1/velmora.1.gz")));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    QCOMPARE(manual.read(2), QByteArray("\x1f\x8b"));

    // The installed program starts and shows the launcher.
    const QString binary = prefix.filePath(QStringLiteral("bin/velmora"));
    QVERIFY(QFileInfo(binary).isExecutable());
    const QByteArray built = qgetenv("VELMORA_BIN");
    qputenv("VELMORA_BIN", binary.toLocal8Bit());
    const QSize screen(1024, 768);
    Session s(Backend::X11);
    const bool started = s.start(SessionOptions(screen));
    qputenv("VELMORA_BIN", built);
    QVERIFY2(started, qPrintable(s.errorString()));
    const QPoint black = launcherOrigin(screen) + kFullBlackAt; // the full-black thumbnail in the centred launcher
    QVERIFY(s.client.waitUntil([&](const QImage &image) {
        return sameColour(image.pixel(black + QPoint(1, 1)), kThumbnailBorder) &&
               sameColour(image.pixel(black + QPoint(16, 16)), qRgb(0, 0, 0));
    }));
    s.client.click(exitCentre(screen));
    QCOMPARE(s.app.waitForExit(), 0);
}

void InstallTest::debianPackage()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QString output;
    const QString deb = buildPackage(out, &output);
    QVERIFY2(!deb.isEmpty(), qPrintable(output));

    // Lintian finds nothing, down to its pedantic and informational tags.
    // Running as root it warns about that on its own account, which is no tag.
    const QString lintian = tool("lintian", "lintian");
    QVERIFY(!lintian.isEmpty());
    const int verdict = run(lintian,
                            {QStringLiteral("-I"), QStringLiteral("--pedantic"), QStringLiteral("--fail-on"),
                             QStringLiteral("error,warning,info,pedantic"), deb},
                            &output);
    QVERIFY2(verdict == 0, qPrintable(output));
    QVERIFY2(!output.contains(QRegularExpression(QStringLiteral("^[EWIPX]: "), QRegularExpression::MultilineOption)),
             qPrintable(output));

    // The libraries it links, and the toolkit version whose private interface it uses.
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")}, &output), 0);
    const QString depends = output.trimmed();
    // Debian 13 renamed the libraries of its 64-bit time transition ("t64").
    const QSet<QString> names = dependencyNames(depends);
    for (const char *dependency : {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libxcb1", "libwayland-client0", "libc6"})
        QVERIFY2(names.contains(QLatin1String(dependency)) || names.contains(QLatin1String(dependency) + QLatin1String("t64")),
                 qPrintable(dependency + (": " + depends)));
    // Debian 12 calls the toolkit's binary interface qt6-base-abi, Debian 13 qt6-base-private-abi.
    const QRegularExpression abi(
        QStringLiteral(R"(\bqt6-base(-private)?-abi \(= %1\))").arg(QRegularExpression::escape(QLatin1String(QT_VERSION_STR))));
    QVERIFY2(depends.contains(abi), qPrintable(abi.pattern() + QStringLiteral(": ") + depends));

    // Every package the running program loads a plugin or a font face from,
    // on X11 here and on Wayland through the Wayland platform plugin, is a
    // dependency: those files are opened at run time, not linked. The
    // launcher's first captions are drawn on a start-up thread whose faces
    // are closed when it ends; the launcher drawn again after a pattern
    // keeps its faces open.
    const QString pluginDir = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    QStringList loaded{pluginDir + QStringLiteral("/platforms/libqwayland-generic.so")};
    {
        Session s(Backend::X11);
        QVERIFY2(s.start(), qPrintable(s.errorString()));
        QVERIFY(!waitForLauncher(s).isNull());
        s.client.click(thumbnailCentre(s.options().screen, kFullBlackAt));
        QVERIFY(s.client.waitUntil([&](const QImage &i) { return i.pixel(s.screenRect().center()) == qRgb(0, 0, 0); }));
        s.client.click(s.screenRect().center());
        QVERIFY(!waitForLauncher(s).isNull());
        QFile maps(QStringLiteral("/proc/%1/maps").arg(s.app.pid()));
        QVERIFY(maps.open(QIODevice::ReadOnly | QIODevice::Text));
        for (const QString &line : QString::fromLocal8Bit(maps.readAll()).split(QLatin1Char('\n'))) {
            const QString path = line.section(QLatin1Char(' '), 5).trimmed();
            if ((path.startsWith(pluginDir + QLatin1Char('/')) || path.startsWith(QLatin1String(VELMORA_FONT_DIR "/"))) &&
                !loaded.contains(path))
                loaded.append(path);
        }
    }
    QVERIFY2(loaded.contains(pluginDir + QStringLiteral("/platforms/libqxcb.so")), qPrintable(loaded.join(u' ')));
    QVERIFY2(loaded.filter(QLatin1String(VELMORA_FONT_DIR "/")).size() > 0, qPrintable(loaded.join(u' ')));
    const QSet<QString> owners = owningPackages(loaded, &output);
    QVERIFY2(!owners.isEmpty(), qPrintable(output));
    for (const QString &owner : owners)
        QVERIFY2(dependencyNames(depends).contains(owner),
                 qPrintable(owner + QStringLiteral(" holds a loaded file but is no dependency: ") + depends + '\n' + output));

    // The files, and one version in the control file, the changelog and the metainfo.
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, tree.path()}, &output), 0);
    for (const QString &path : {QStringLiteral("usr/bin/velmora"), QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId),
                                QStringLiteral("usr/share/icons/hicolor/48x48/apps/velmora.png"),
                                QStringLiteral("usr/share/man/man1/velmora.1.gz"),
                                QStringLiteral("usr/share/doc/velmora/copyright"),
                                QStringLiteral("usr/share/doc/velmora/changelog.gz"),
                                QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kAppId)})
        QVERIFY2(QFile::exists(tree.filePath(path)), qPrintable(path));

    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Version")}, &output), 0);
    QCOMPARE(output.trimmed(), kVersion);
    QCOMPARE(run(QStringLiteral("gzip"), {QStringLiteral("-dc"), tree.filePath(QStringLiteral("usr/share/doc/velmora/changelog.gz"))},
                 &output),
             0);
    QCOMPARE(output.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 0, 1),
             QStringLiteral("velmora (%1)").arg(kVersion));
    QCOMPARE(readMetainfo(tree.filePath(QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(kAppId))).newestRelease,
             kVersion);
}

// The packaged program is built the way Debian builds its packages: Debian's
// hardening-check confirms position independence, the stack protector,
// fortified functions, read-only relocations and immediate binding. It
// cannot see the stack-clash and control-flow protection in a program
// linked with Debian 12's start-up files, which carry no such mark, so
// those come from the compiler's own records: the command line it stores
// with each unit's debug information, and the property note it puts in
// each object file.
void InstallTest::hardenedProgram()
{
    if (!VELMORA_HARDENED)
        QSKIP("this build is not hardened: only Release, RelWithDebInfo and MinSizeRel builds without "
              "VELMORA_SANITIZE and with VELMORA_HARDEN are");
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QString output;
    const QString deb = buildPackage(out, &output);
    QVERIFY2(!deb.isEmpty(), qPrintable(output));
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QCOMPARE(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, tree.path()}, &output), 0);

    const QString hardeningCheck = tool("hardening-check", "devscripts");
    QVERIFY(!hardeningCheck.isEmpty());
    // Control-flow protection is checked below; Debian 13's hardening-check
    // also asks for AArch64's branch protection, which no amd64 program has
    // (x86's counterpart is the control-flow protection), and is told so
    // where it knows the option.
    QStringList options{QStringLiteral("--nocfprotection")};
    run(hardeningCheck, {QStringLiteral("--help")}, &output);
#if !defined(__aarch64__)
    if (output.contains(QLatin1String("--nobranchprotection")))
        options << QStringLiteral("--nobranchprotection");
#endif
    const int verdict = run(hardeningCheck, options << tree.filePath(QStringLiteral("usr/bin/velmora")), &output);
    QVERIFY2(verdict == 0, qPrintable(output));
    for (const char *feature : {"Position Independent Executable", "Stack protected", "Fortify Source functions",
                                "Read-only relocations", "Immediate binding"})
        QVERIFY2(output.contains(QRegularExpression(QStringLiteral("^ %1: yes").arg(QLatin1String(feature)),
                                                    QRegularExpression::MultilineOption)),
                 qPrintable(feature + (": " + output)));

    const QString readelf = tool("readelf", "binutils");
    QVERIFY(!readelf.isEmpty());
    // Every C++ unit of the program was compiled with stack-clash protection
    // and, on amd64, control-flow protection.
    QCOMPARE(run(readelf, {QStringLiteral("--debug-dump=info"), QStringLiteral("--dwarf-depth=1"),
                           QStringLiteral(VELMORA_PROGRAM)},
                 &output),
             0);
    QStringList producers;
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("DW_AT_producer")) && line.contains(QLatin1String("GNU C++")))
            producers.append(line.trimmed());
    QVERIFY2(!producers.isEmpty(), "the program has no debug information to read the compiler's options from");
    for (const QString &producer : producers) {
        QVERIFY2(lastOptionOf(producer, QStringLiteral("stack-clash-protection")) == QLatin1String("-fstack-clash-protection"),
                 qPrintable(producer));
#if defined(__x86_64__)
        const QString cf = lastOptionOf(producer, QStringLiteral("cf-protection"));
        QVERIFY2(cf == QLatin1String("-fcf-protection") || cf == QLatin1String("-fcf-protection=full"),
                 qPrintable(producer));
#endif
    }

#if defined(__x86_64__)
    // Each of the program's own object files is marked for indirect-branch
    // tracking and the shadow stack.
    QFile objectList(QStringLiteral(VELMORA_OBJECT_LIST));
    QVERIFY(objectList.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList objects = QString::fromLocal8Bit(objectList.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!objects.isEmpty());
    for (const QString &object : objects) {
        QCOMPARE(run(readelf, {QStringLiteral("--notes"), object}, &output), 0);
        QVERIFY2(output.contains(QLatin1String("x86 feature: IBT, SHSTK")), qPrintable(object + QLatin1Char('\n') + output));
    }
#endif
}

VELMORA_TEST_MAIN(InstallTest)
#include "install_test.moc"
