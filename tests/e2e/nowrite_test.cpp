// Velmora writes no file and opens no network connection: the program runs
// under strace through every family of tests, and the system calls that
// create, change or remove files, and every socket it makes, are read back.
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Harness;

namespace {

// Runs the program under a generated wrapper script that records its system calls with strace,
// drives it through the launcher and one test of each family, then scans the log. The wrapper
// stands in for the program through VELMORA_BIN, so the session starts it like the real binary.
// The log is read only after the program has exited, and the test passes when the filter finds no
// offending line in it.
const QSize kScreen(1024, 768);

// Calls that succeeded and wrote to the file system or the network.
QStringList offendingCalls(const QString &log)
{
    // Captures the call's name, its arguments and its result: `812 openat(AT_FDCWD, "/x",
    // O_RDONLY) = 3` gives openat, the text between the brackets, and 3. The leading number is the
    // process id that -f adds.
    static const QRegularExpression call(QStringLiteral(R"(^\d+\s+(\w+)\((.*)\)\s+=\s+(-?\d+))"));
    static const QRegularExpression writeFlags(QStringLiteral(R"(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)"));
    // The optional @ covers the abstract form of the X server's socket as well as the one in the
    // file system.
    static const QRegularExpression xServerSocket(QStringLiteral(R"(sun_path=@?"/tmp/\.X11-unix/X\d+")"));
    QStringList offending;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = call.match(line);
        if (!m.hasMatch() || m.captured(3).toLongLong() < 0)
            continue; // failed calls change nothing
        const QString name = m.captured(1), args = m.captured(2);
        if (name == QLatin1String("open") || name == QLatin1String("openat")) {
            if (args.contains(writeFlags) && !args.contains(QLatin1String("\"/dev/null\"")))
                offending.append(line);
        } else if (name == QLatin1String("socket")) {
            // A Unix socket passes here because its destination is judged at connect; another
            // family is reported as soon as the socket is made.
            if (!args.startsWith(QLatin1String("AF_UNIX")))
                offending.append(line);
        } else if (name == QLatin1String("connect")) {
            if (!args.contains(xServerSocket))
                offending.append(line);
        } else {
            // A successful bind ends up here too, even on a Unix socket.
            offending.append(line); // creat, mkdir, rename, unlink, truncate, ...
        }
    }
    return offending;
}

} // namespace

class NoWriteTest : public QObject {
    Q_OBJECT
private slots:
    void writesNothingAndOpensNoNetworkSocket();
};

void NoWriteTest::writesNothingAndOpensNoNetworkSocket()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty()) {
        // Where every tool is installed (scripts/test.sh, and so CI), a
        // missing one is a fault of the set-up, not a reason to skip.
        if (qEnvironmentVariableIsSet("VELMORA_REQUIRE_TOOLS"))
            QFAIL("strace is not installed, and VELMORA_REQUIRE_TOOLS is set");
        QSKIP("strace is not installed");
    }
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    // A runtime directory is expected to be accessible to its owner alone.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString log = dir.filePath(QStringLiteral("calls.log"));
    const QString wrapper = dir.filePath(QStringLiteral("traced-velmora"));
    {
        // The inner block closes the script, so its text is on disk before it is run.
        QFile script(wrapper);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // exec replaces the shell with strace, and "$@" hands on the program's arguments. The
        // binary's path is filled in while VELMORA_BIN still has its old value.
        script.write(QStringLiteral("#!/bin/sh\nexec '%1' -f --seccomp-bpf -qq -o '%2' "
                                    "-e trace=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,"
                                    "unlinkat,truncate,ftruncate,socket,connect,bind '%3' \"$@\"\n")
                         .arg(strace, log, AppProcess::binary())
                         .toLocal8Bit());
    }
    QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray realBinary = qgetenv("VELMORA_BIN");
    qputenv("VELMORA_BIN", wrapper.toLocal8Bit());

    {
        Session s;
        const bool started = s.start(SessionOptions(kScreen, 96, {QStringLiteral("XDG_RUNTIME_DIR=") + runtime}));
        // Restored before the check below, since a failing QVERIFY2 returns from the function at
        // once.
        qputenv("VELMORA_BIN", realBinary);
        QVERIFY2(started, qPrintable(s.errorString()));
        const QPoint black = launcherOrigin(kScreen) + kFullBlackAt;
        auto launcherBack = [&] {
            return s.client.waitUntil(
                [&](const QImage &screen) {
                    // Both pixels are needed: a black pattern would satisfy the second alone, a
                    // white one the first.
                    return sameColour(screen.pixel(5, 5), qRgb(255, 255, 255)) &&
                           sameColour(screen.pixel(black + QPoint(2, 2)), qRgb(0, 0, 0)); // imgFullBlack
                },
                30000);
        };
        // One entry of every family, each ended by clicks on the window.
        const struct {
            const char *thumbnail;
            int endingClicks;
        } entries[] = {{"imgFullBlack", 1}, {"imgGradientBR1", 1}, {"imgBoxRed", 1}, {"imgTextBlack", 4},
                       {"imgGeometry2", 1}};
        QVERIFY(launcherBack());
        for (const auto &entry : entries) {
            s.client.click(thumbnailCentre(kScreen, thumbnailAt(entry.thumbnail)));
            // Without this wait the ending clicks could land on the launcher, and launcherBack
            // could succeed before the test had opened.
            QVERIFY(s.client.waitUntil([&](const QImage &screen) {
                return !sameColour(screen.pixel(black + QPoint(1, 1)), kThumbnailBorder); // launcher gone
            }));
            for (int i = 0; i < entry.endingClicks; ++i)
                s.client.singleClick(QPoint(512, 700));
            QVERIFY(launcherBack());
        }
        s.client.click(exitCentre(kScreen));
        // strace exits with the status of the program it traced, so 0 here is the program's own.
        QCOMPARE(s.app.waitForExit(10000), 0);
    }

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString calls = QString::fromLocal8Bit(file.readAll());
    // An empty log would give an empty list of offences and pass; the connection to the X server
    // proves that tracing worked.
    QVERIFY2(calls.contains(QLatin1String("connect(")), "strace recorded no calls");
    const QStringList offending = offendingCalls(calls);
    QVERIFY2(offending.isEmpty(), qPrintable(offending.join(QLatin1Char('\n'))));
}

VELMORA_TEST_MAIN(NoWriteTest)
#include "nowrite_test.moc"
