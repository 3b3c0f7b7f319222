// The command line as a user at a terminal meets it: --help and --version
// print and exit without any display, a mistake is answered with one line,
// the usage and status 2, a missing display with one line naming it and
// status 1, and the toolkit's own options still reach it. A display server
// that goes away ends the program with status 1 and the toolkit's message,
// never a crash.
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "harness/x11/XvfbServer.h"
#include "support/TestMain.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Harness;

namespace {

// Variables through which a display could reach the program from the
// test's own environment; every run here starts without them.
const char *const kDisplayVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                                         "QT_QPA_PLATFORM"};

// Display names that no server answers on.
const QString kNoXServer = QStringLiteral(":4242");
const QString kNoCompositor = QStringLiteral("velmora-test-no-compositor");

const QString kUsage = QStringLiteral("Usage: velmora ");

// How long a program that must keep running is watched: a rejected option or
// a missing display ends it within milliseconds.
constexpr int kKeepsRunningMs = 2000;

// The built program started with arguments and extra "NAME=value"
// variables, its output kept apart by channel. Killed when destroyed.
class Program {
public:
    static constexpr int Running = -1;
    static constexpr int Crashed = -2;

    ~Program()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    bool start(const QStringList &arguments, const QStringList &environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : kDisplayVariables)
            env.remove(QLatin1String(name));
        for (const QString &entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        process_.setProcessEnvironment(env);
        process_.setStandardInputFile(QProcess::nullDevice());
        process_.start(AppProcess::binary(), arguments);
        return process_.waitForStarted(5000);
    }

    // The exit status, Running if it has not ended in time, Crashed if a signal ended it.
    int waitForExit(int timeoutMs = kDefaultTimeoutMs)
    {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs))
            return Running;
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : Crashed;
    }

    QString out() { return QString::fromLocal8Bit(stdout_ += process_.readAllStandardOutput()); }
    QString err() { return QString::fromLocal8Bit(stderr_ += process_.readAllStandardError()); }

private:
    QProcess process_;
    QByteArray stdout_;
    QByteArray stderr_;
};

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answersAndExits_data();
    void answersAndExits();
    void platformOptionNeedsNoDisplay();
    void displayOption();
    void displayServerGoesAway_data();
    void displayServerGoesAway();

private:
    QTemporaryDir runtimeDir_; // an XDG_RUNTIME_DIR with no compositor in it
};

void CommandLineTest::initTestCase()
{
    QVERIFY2(!AppProcess::binary().isEmpty(), "VELMORA_BIN is not set");
    QVERIFY(runtimeDir_.isValid());
}

void CommandLineTest::answersAndExits_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outBegins");    // empty: nothing on stdout
    QTest::addColumn<QStringList>("errNames"); // what stderr's first line names; empty: nothing on stderr

    const QString version = QStringLiteral("velmora " VELMORA_VERSION "\n");
    const QStringList none;
    QTest::newRow("--help") << QStringList{"--help"} << none << 0 << kUsage << none;
    QTest::newRow("-h") << QStringList{"-h"} << none << 0 << kUsage << none;
    QTest::newRow("--version") << QStringList{"--version"} << none << 0 << version << none;
    QTest::newRow("-v") << QStringList{"-v"} << none << 0 << version << none;
    QTest::newRow("help among toolkit options")
        << QStringList{"-platform", "xcb", "--help", "-display", kNoXServer} << none << 0 << kUsage << none;

    QTest::newRow("unknown option") << QStringList{"--no-such-option"} << none << 2 << QString()
                                    << QStringList{"no-such-option"};
    QTest::newRow("unknown option after a toolkit option")
        << QStringList{"-platform", "offscreen", "-frobnicate"} << none << 2 << QString() << QStringList{"frobnicate"};
    QTest::newRow("option without its value") << QStringList{"-display"} << none << 2 << QString()
                                              << QStringList{"display"};
    QTest::newRow("stray argument") << QStringList{"picture.png"} << none << 2 << QString()
                                    << QStringList{"picture.png"};

    QTest::newRow("no display at all") << QStringList() << none << 1 << QString()
                                       << QStringList{"DISPLAY is not set", "WAYLAND_DISPLAY is not set"};
    QTest::newRow("no X server on DISPLAY")
        << QStringList() << QStringList{"DISPLAY=" + kNoXServer} << 1 << QString() << QStringList{kNoXServer};
    QTest::newRow("no X server on -display")
        << QStringList{"-display", kNoXServer} << none << 1 << QString() << QStringList{kNoXServer};
    QTest::newRow("no Wayland compositor")
        << QStringList()
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + kNoCompositor,
                       "XDG_RUNTIME_DIR=" + runtimeDir_.path()}
        << 1 << QString() << QStringList{kNoCompositor};
    QTest::newRow("neither Wayland nor X11")
        << QStringList()
        << QStringList{"WAYLAND_DISPLAY=" + kNoCompositor, "XDG_RUNTIME_DIR=" + runtimeDir_.path(),
                       "DISPLAY=" + kNoXServer}
        << 1 << QString() << QStringList{kNoCompositor, kNoXServer};
}

// Every answer comes at once, without a display and without a window: help
// and version on stdout with status 0; a mistake as one line, then the usage,
// on stderr with status 2; a missing display as exactly one line on stderr
// with status 1. A crash or an abort would show as Crashed.
void CommandLineTest::answersAndExits()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, outBegins);
    QFETCH(QStringList, errNames);

    Program program;
    QVERIFY(program.start(arguments, environment));
    QCOMPARE(program.waitForExit(), status);
    const QString out = program.out();
    const QString err = program.err();
    const QString context = QStringLiteral("stdout: [%1] stderr: [%2]").arg(out, err);

    if (outBegins.isEmpty())
        QVERIFY2(out.isEmpty(), qPrintable(context));
    else
        QVERIFY2(out.startsWith(outBegins), qPrintable(context));

    if (errNames.isEmpty()) {
        QVERIFY2(err.isEmpty(), qPrintable(context));
        return;
    }
    const QString firstLine = err.section(QLatin1Char('\n'), 0, 0);
    QVERIFY2(firstLine.startsWith(QLatin1String("velmora: ")), qPrintable(context));
    for (const QString &name : errNames)
        QVERIFY2(firstLine.contains(name), qPrintable(name + QStringLiteral(" is not named; ") + context));
    if (status == 2)
        QVERIFY2(err.section(QLatin1Char('\n'), 1).startsWith(kUsage), qPrintable(context));
    else
        QVERIFY2(err == firstLine + QLatin1Char('\n'), qPrintable(context));
}

// -platform picks a platform that needs no display server and wins over
// QT_QPA_PLATFORM, so the program starts although no display is reachable.
void CommandLineTest::platformOptionNeedsNoDisplay()
{
    Program program;
    QVERIFY(program.start({QStringLiteral("-platform"), QStringLiteral("offscreen")},
                          {QStringLiteral("QT_QPA_PLATFORM=xcb")}));
    QCOMPARE(program.waitForExit(kKeepsRunningMs), Program::Running);
    QVERIFY2(!program.err().contains(QLatin1String("velmora:")), qPrintable(program.err()));
}

// -display alone, with no DISPLAY, brings the launcher to that X server, and
// the exit picture still ends the program with status 0.
void CommandLineTest::displayOption()
{
    const QSize screen(1024, 768);
    XvfbServer server;
    QVERIFY2(server.start(screen), qPrintable(server.errorString()));
    const std::unique_ptr<DisplayClient> client = server.createClient();
    QVERIFY2(client->connect(server), qPrintable(client->errorString()));
    DisplayClient &x = *client;
    x.move(0, 0);

    Program program;
    QVERIFY(program.start({QStringLiteral("-display"), server.display()}));
    const bool shown = x.waitUntil([&](const QImage &image) { return launcherShows(image, screen); }, kStartTimeoutMs);
    QVERIFY2(shown, qPrintable(program.err()));
    x.click(exitCentre(screen));
    QCOMPARE(program.waitForExit(), 0);
}

void CommandLineTest::displayServerGoesAway_data()
{
    QTest::addColumn<QString>("thumbnail"); // started before the server goes; empty: the launcher shows
    QTest::newRow("launcher") << QString();
    QTest::newRow("text test") << QStringLiteral("imgTextBlack");
}

// The display server (the X server, the compositor) stops while the program
// runs: the toolkit reports the broken connection in one line and the
// program ends with status 1. Before the fix the process died of SIGSEGV in
// its exit handlers (status 139) when its X server went.
void CommandLineTest::displayServerGoesAway()
{
    QFETCH(QString, thumbnail);
    Session s;
    QVERIFY2(s.start(), qPrintable(s.errorString()));
    QVERIFY(!waitForLauncher(s).isNull());
    const QSize screen = s.options().screen;
    if (!thumbnail.isEmpty()) {
        s.client.click(thumbnailCentre(screen, thumbnailAt(qPrintable(thumbnail))));
        QVERIFY(s.client.waitUntil([&](const QImage &image) { return !launcherShows(image, screen); }));
    }

    // Xlib would end this test process on the broken connection: close ours first.
    s.client.disconnect();
    s.server.stop();
    QCOMPARE(s.app.waitForExit(), 1);
    const QLatin1String message = s.backend() == Backend::X11 ? QLatin1String("The X11 connection broke")
                                                                : QLatin1String("The Wayland connection broke");
    QVERIFY2(s.app.output().contains(message), qPrintable(s.app.output()));
}

VELMORA_TEST_MAIN(CommandLineTest)
#include "command_line_test.moc"
