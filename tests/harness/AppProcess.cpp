#include "harness/AppProcess.h"

#include "harness/ChildProcess.h"
#include "harness/DisplayServer.h"
#include "harness/ScreenChecks.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace Harness {

namespace {

// A line of the Wayland client library's protocol log (WAYLAND_DEBUG):
// "[<ms>.<us>] ..." (see wayland/ProtocolTrace). Tests read it; printed with
// the program's output it would bury the program's own messages.
const QRegularExpression &protocolLine()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\[\s*\d+\.\d+\]\s)"));
    return pattern;
}

// Variables by which Qt picks a desktop's platform theme (and with it
// fonts, palettes and input timings), and the addresses of display servers
// other than the test's own.
constexpr const char *kWithheldVariables[] = {
    "QT_QPA_PLATFORMTHEME", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
    "DISPLAY",              "WAYLAND_DISPLAY",     "WAYLAND_DEBUG",
};

// The program's session bus where its display server has none of its own:
// an address that is refused at once. With no address at all, the D-Bus
// library of the program's accessibility bridge would start a bus through
// dbus-launch (where dbus-x11 is installed) that outlives the program, and
// a test would depend on what the machine has installed.
constexpr const char *kNoSessionBus = "unix:path=/nonexistent/velmora-session-bus";

// A file for the program's output: a temporary one, or one kept in
// $VELMORA_PROGRAM_LOGS.
void prepareLog(QTemporaryFile &log)
{
    const QString keptIn = qEnvironmentVariable("VELMORA_PROGRAM_LOGS");
    if (keptIn.isEmpty())
        return;
    QDir().mkpath(keptIn);
    log.setFileTemplate(QDir(keptIn).filePath(QStringLiteral("velmora-XXXXXX.log")));
    log.setAutoRemove(false);
}

} // namespace

AppProcess::~AppProcess()
{
    if (process_ && QTest::currentTestFailed())
        printOutput();
    kill();
}

QString AppProcess::binary()
{
    const QString chosen = qEnvironmentVariable("VELMORA_BIN");
    return chosen.isEmpty() ? qEnvironmentVariable("VELMORA_BUILT_BIN") : chosen;
}

bool AppProcess::start(const DisplayServer &server, const QStringList &environment)
{
    kill();
    error_.clear();
    const QString program = binary();
    if (program.isEmpty()) {
        error_ = QStringLiteral("neither VELMORA_BIN nor VELMORA_BUILT_BIN is set");
        return false;
    }
    if (!log_.isOpen())
        prepareLog(log_);
    if (!log_.isOpen() && !log_.open()) {
        error_ = QStringLiteral("cannot create the program's log file");
        return false;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kWithheldVariables)
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QLatin1String(kNoSessionBus));
    // The test itself runs on the offscreen platform; the program runs on
    // the server's.
    insertEntries(env, server.programEnvironment());
    insertEntries(env, environment);

    printed_ = false;
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(log_.fileName());
    process_->setChildProcessModifier([] { dieWithParent(SIGKILL); });
    process_->start(program, {});
    if (!process_->waitForStarted(kProcessStartMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(program, process_->errorString());
        process_.reset();
        return false;
    }
    pid_ = process_->processId();
    return true;
}

bool AppProcess::isRunning() const
{
    return processRuns(process_.get());
}

int AppProcess::waitForExit(int timeoutMs)
{
    if (!process_)
        return NotStarted;
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(timeoutMs))
        return StillRunning;
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : Crashed;
}

void AppProcess::kill()
{
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(kProcessStopMs);
    }
}

// A stopped process shows the state 'T' in /proc/<pid>/stat, after its name
// in parentheses.
bool AppProcess::pause()
{
    if (!isRunning() || ::kill(pid_t(pid_), SIGSTOP) != 0)
        return false;
    return waitFor([this] {
        const QString stat = readLog(QStringLiteral("/proc/%1/stat").arg(pid_));
        return stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2, 1) == QLatin1String("T");
    });
}

void AppProcess::resume()
{
    if (isRunning())
        ::kill(pid_t(pid_), SIGCONT);
}

QString AppProcess::output() const
{
    return readLog(log_.fileName());
}

void AppProcess::printOutput()
{
    if (printed_ || !process_)
        return;
    printed_ = true;
    const QString text = output();
    QStringList own;
    qsizetype protocolLines = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (protocolLine().match(line).hasMatch())
            ++protocolLines;
        else
            own.append(line);
    }
    if (protocolLines > 0) {
        const QString path = artifactPath(currentTestName() + QStringLiteral("_output"), QStringLiteral("log"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text.toLocal8Bit());
        own.append(QStringLiteral("(%1 lines of the protocol log left out: the whole output is in %2)")
                       .arg(protocolLines)
                       .arg(path));
    }
    if (!own.join(QString()).trimmed().isEmpty())
        qInfo("output of the program (pid %lld):\n%s", pid(), qPrintable(own.join(QLatin1Char('\n'))));
}

} // namespace Harness
