#pragma once
// What every process the harness starts (display servers, the program)
// shares: it dies with the test, and its output goes to a file that a failing
// test prints.
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QProcessEnvironment;

namespace Harness {

// How long a process may take to start running, and to end after SIGTERM
// (and after SIGKILL).
constexpr int kProcessStartMs = 5000;
constexpr int kProcessStopMs = 3000;

// To be called in a child between fork and exec: the child receives
// `signal` when the test process dies, even if it is killed before its
// destructors run, so no server or program is left behind.
void dieWithParent(int signal);

// Readies `process` to start as a server of the harness's own (a display
// server, a bus, a window manager): no input, its output and errors
// appended to the log at `logPath`, and SIGTERM when the test process dies.
void prepareServerProcess(QProcess &process, const QString &logPath);

// True while `process` (none: false) runs: it has started and not ended.
// The look collects an end that happened since the last one.
bool processRuns(QProcess *process);

// Ends `process` if it runs: SIGTERM, and SIGKILL if it has not ended
// within `waitMs`, waiting as long again. True if it had to be killed.
bool stopProcess(QProcess &process, int waitMs);
// The same for a process held by pointer (none: nothing to end), which
// then goes.
bool stopProcess(std::unique_ptr<QProcess> &process, int waitMs);

// Adds or overrides variables given as "NAME=value" entries.
void insertEntries(QProcessEnvironment &env, const QStringList &entries);

// The whole text of a log file; empty if it cannot be read.
QString readLog(const QString &path);

} // namespace Harness
