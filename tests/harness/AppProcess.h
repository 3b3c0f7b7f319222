#pragma once
// The program under test on a test display, with stdin closed and its output
// kept in a file (printed when the current test fails). Killed in the
// destructor if it is still running. The program is $VELMORA_BIN if set
// (another build of it, say one under the sanitizers), otherwise the one this
// build made ($VELMORA_BUILT_BIN, which the test registration sets). Where
// $VELMORA_PROGRAM_LOGS names a directory, the program's output files are
// kept there after the test, for a look at what it printed (sanitizer
// reports among it).
#include "harness/Wait.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <memory>

namespace Harness {

class DisplayServer;

class AppProcess {
public:
    static constexpr int StillRunning = -1; // waitForExit: not ended in time
    static constexpr int Crashed = -2;      // waitForExit: ended by a signal
    static constexpr int NotStarted = -3;   // waitForExit: never ran

    AppProcess() = default;
    ~AppProcess();
    AppProcess(const AppProcess &) = delete;
    AppProcess &operator=(const AppProcess &) = delete;

    // Starts the program on `server`. `environment` adds or overrides
    // variables, as "NAME=value" entries (e.g. "QT_SCALE_FACTOR=2"). The
    // desktop's own variables that would choose a Qt platform theme are left
    // out, so the program meets Qt's generic theme and its defaults (the
    // double-click interval among them) wherever the tests run.
    bool start(const DisplayServer &server, const QStringList &environment = {});
    bool isRunning() const;
    // The exit status once the program has ended, or StillRunning / Crashed.
    int waitForExit(int timeoutMs = kDefaultTimeoutMs);
    void kill();
    // Stops the program (SIGSTOP) and returns once it has stopped: it draws
    // nothing and takes in nothing until resume(). False if it did not stop.
    bool pause();
    void resume();
    qint64 pid() const { return pid_; } // of the last start
    QString output() const; // everything it wrote to stdout and stderr
    QString outputPath() const { return log_.fileName(); } // the file it writes that to
    void printOutput();     // prints output() once (the destructor does on a failed test)
    QString errorString() const { return error_; }

    static QString binary(); // $VELMORA_BIN, or else $VELMORA_BUILT_BIN

private:
    std::unique_ptr<QProcess> process_;
    QTemporaryFile log_;
    QString error_;
    qint64 pid_ = 0;
    bool printed_ = false;
};

} // namespace Harness
