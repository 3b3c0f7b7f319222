/*
 * Runs one compositor process with a private folder and session bus, from preparation to teardown.
 * A start goes through prepareFolder(), startCompositor() and waitUntilReady() in that order,
 * since the process needs the folder and bus address, and the wait needs the socket path. Each
 * step returns false with the reason in error_, to which failStart() then adds the log. The log
 * file lies outside the folder, so it outlives stop().
 */
#include "harness/wayland/CompositorServer.h"

#include "harness/ChildProcess.h"
#include "harness/UnixSocket.h"
#include "harness/Wait.h"

#include <QDir>
#include <QProcessEnvironment>

namespace Harness {

namespace {

// The home folder in the compositor's folder.
constexpr const char *kHome = "home";
// Variables of the test's own environment that would lead any compositor to
// another display, bus, desktop or configuration.
constexpr const char *kWithheldVariables[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "WAYLAND_DEBUG", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME",
    "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
    "XDG_SESSION_DESKTOP", "DESKTOP_SESSION",
};

} // namespace

CompositorServer::~CompositorServer()
{
    // In a destructor the call binds to this class's stop(), not to an override in a derived
    // class, whose part is already gone.
    stop();
}

bool CompositorServer::prepareFolder(const char *kind)
{
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                           QStringLiteral("/velmora-%1-XXXXXX").arg(QLatin1String(kind)));
    // The log is opened once and emptied on each later start, so its file name stays the same.
    if (!dir_->isValid() || !(log_.isOpen() || log_.open()) || !log_.resize(0) ||
        !QDir(dir_->path()).mkdir(QLatin1String(kHome))) {
        error_ = QStringLiteral("cannot create %1's folder or its log file").arg(name_);
        return false;
    }
    if (!bus_.start(dir_->path(), log_.fileName())) {
        error_ = bus_.errorString();
        return false;
    }
    return true;
}

QString CompositorServer::folderPath(const QString &name) const
{
    return dir_ ? dir_->filePath(name) : QString();
}

QString CompositorServer::homePath(const QString &name) const
{
    return dir_ ? QDir(dir_->filePath(QLatin1String(kHome))).filePath(name) : QString();
}

bool CompositorServer::startCompositor(const QString &program, const QStringList &arguments,
                                       std::span<const char *const> withheld, const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kWithheldVariables)
        env.remove(QLatin1String(name));
    for (const char *name : withheld)
        env.remove(QLatin1String(name));
    // Set after the removals, because DBUS_SESSION_BUS_ADDRESS is among the withheld names and
    // would be lost the other way round.
    env.insert(QStringLiteral("HOME"), homePath());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    insertEntries(env, environment);

    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    prepareServerProcess(*process_, log_.fileName());
    process_->start(program, arguments);
    if (!process_->waitForStarted(kProcessStartMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(program, process_->errorString());
        return false;
    }
    // Only the path is known here: a started process need not have made its socket yet, which is
    // what waitUntilReady() waits for.
    waylandSocket_ = dir_->filePath(QLatin1String(kWaylandSocketName));
    return true;
}

bool CompositorServer::waitUntilReady(int timeoutMs, const std::function<bool()> &ready,
                                      const std::function<QString()> &why)
{
    bool ended = false;
    const bool done = waitFor(
        [&] {
            // Ends the wait at once when the process has died, instead of using up the timeout.
            // The predicate then holds too, so `ended` has to be checked before `done`.
            if (!isRunning())
                return ended = true;
            // `ready` is asked only once the socket accepts connections, so it may rely on that.
            return acceptsConnections(waylandSocket_) && ready();
        },
        timeoutMs);
    if (ended) {
        error_ = QStringLiteral("%1 ended at start-up").arg(name_);
        return false;
    }
    if (!done) {
        error_ = QStringLiteral("%1 was not ready within %2 ms (%3)").arg(name_).arg(timeoutMs).arg(why());
        return false;
    }
    return true;
}

bool CompositorServer::failStart()
{
    // Read before stop(), while process_ can still tell how a compositor that ended by itself did
    // so.
    error_ += QStringLiteral("\n%1's log:\n").arg(name_) + log();
    stop();
    return false;
}

void CompositorServer::stop()
{
    // The compositor goes before the bus it uses, and the folder last, as both run in it. From
    // then on folderPath() and homePath() return empty strings.
    stopProcess(process_, stopTimeoutMs_);
    bus_.stop();
    dir_.reset();
    waylandSocket_.clear();
}

bool CompositorServer::isRunning() const
{
    return processRuns(process_.get());
}

QString CompositorServer::log() const
{
    QString text = readLog(log_.fileName());
    if (process_ && !isRunning())
        text += process_->exitStatus() == QProcess::CrashExit
                    ? QStringLiteral("(%1 ended by a signal)\n").arg(name_)
                    : QStringLiteral("(%1 ended with status %2)\n").arg(name_).arg(process_->exitCode());
    return text;
}

QStringList CompositorServer::clientEnvironment() const
{
    return {
        QStringLiteral("WAYLAND_DISPLAY=") + waylandSocket_,
        QStringLiteral("XDG_RUNTIME_DIR=") + (dir_ ? dir_->path() : QString()),
        QStringLiteral("DISPLAY="),
    };
}

QStringList CompositorServer::programEnvironment() const
{
    return clientEnvironment() << QStringLiteral("QT_QPA_PLATFORM=wayland") << QStringLiteral("WAYLAND_DEBUG=client");
}

} // namespace Harness
