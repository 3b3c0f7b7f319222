/*
 * Runs a private dbus-daemon for a display server. start() writes a configuration naming a socket
 * in the given folder, launches the daemon on it and waits until that socket accepts a connection;
 * after that the address is set. stop() clears it again, so a non-empty address means that a start
 * succeeded.
 */
#include "harness/SessionBus.h"

#include "harness/ChildProcess.h"
#include "harness/UnixSocket.h"
#include "harness/Wait.h"

#include <QDir>
#include <QFile>

namespace Harness {

namespace {

// The configuration's and the socket's names in the folder.
constexpr const char *kConfigName = "bus.conf";
constexpr const char *kSocketName = "bus";
// start() puts the socket's path in place of %1.
constexpr const char *kConfiguration = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

SessionBus::~SessionBus()
{
    stop();
}

bool SessionBus::start(const QString &folder, const QString &logPath)
{
    // Ends a bus from an earlier start, whose socket would have the same path in the same folder.
    stop();
    error_.clear();
    const QDir dir(folder);
    const QString socket = dir.filePath(QLatin1String(kSocketName));
    QFile config(dir.filePath(QLatin1String(kConfigName)));
    const QByteArray text = QString::fromLatin1(kConfiguration).arg(socket).toUtf8();
    if (!config.open(QIODevice::WriteOnly) || config.write(text) != text.size()) {
        error_ = QStringLiteral("cannot write %1").arg(config.fileName());
        return false;
    }
    // Closing flushes the text to disk before the daemon reads it.
    config.close();

    process_ = std::make_unique<QProcess>();
    prepareServerProcess(*process_, logPath);
    process_->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                                                    QStringLiteral("--config-file=") + config.fileName()});
    if (!process_->waitForStarted(kProcessStartMs)) {
        error_ = QStringLiteral("cannot start dbus-daemon: %1").arg(process_->errorString());
        return false;
    }
    // A daemon that exits ends the wait early. The wait's result does not tell an exit from a
    // listening socket, so the socket is tried once more.
    if (!waitFor([&] { return !isRunning() || acceptsConnections(socket); }, kStartTimeoutMs) ||
        !acceptsConnections(socket)) {
        error_ = QStringLiteral("the session bus did not listen on %1").arg(socket);
        return false;
    }
    address_ = QStringLiteral("unix:path=") + socket;
    return true;
}

void SessionBus::stop()
{
    stopProcess(process_, kProcessStopMs);
    address_.clear();
}

bool SessionBus::isRunning() const
{
    // No process object exists before the first start.
    return process_ && process_->state() != QProcess::NotRunning;
}

} // namespace Harness
