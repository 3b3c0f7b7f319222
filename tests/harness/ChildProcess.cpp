/*
 * Holds the steps shared by code that starts, watches and ends child processes: setting up before
 * the start, polling and stopping after it, and reading the log file the child wrote.
 */
#include "harness/ChildProcess.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

#include <sys/prctl.h>

namespace Harness {

void dieWithParent(int signal)
{
    prctl(PR_SET_PDEATHSIG, signal);
}

void prepareServerProcess(QProcess &process, const QString &logPath)
{
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(logPath, QIODevice::Append);
    process.setChildProcessModifier([] { dieWithParent(SIGTERM); });
}

bool processRuns(QProcess *process)
{
    // A zero timeout makes this a poll: false means the process has not finished yet, so it still
    // runs.
    return process && process->state() != QProcess::NotRunning && !process->waitForFinished(0);
}

bool stopProcess(QProcess &process, int waitMs)
{
    if (process.state() == QProcess::NotRunning)
        return false;
    process.terminate();
    if (process.waitForFinished(waitMs))
        return false;
    process.kill();
    process.waitForFinished(waitMs);
    return true;
}

bool stopProcess(std::unique_ptr<QProcess> &process, int waitMs)
{
    // The result is taken before reset() destroys the QProcess.
    const bool killed = process && stopProcess(*process, waitMs);
    process.reset();
    return killed;
}

void insertEntries(QProcessEnvironment &env, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // Skips entries without "=" or with nothing before it. Only the first "=" splits, so
        // "A=b=c" sets A to "b=c".
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
}

QString readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace Harness
