#pragma once
// A D-Bus session bus of a display server's own, in the server's folder:
// it listens on a socket there, lets every client send to, hear from and
// own any name, and starts no services, so nothing a compositor asks for on
// the way (notifications, shortcuts, accessibility) is started behind its
// back; such a call fails at once instead. The compositors of the KWin and
// GNOME backends serve their screen reads and more on it.
#include <QProcess>
#include <QString>

#include <memory>

namespace Harness {

class SessionBus {
public:
    SessionBus() = default;
    ~SessionBus(); // stops the bus
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    // Writes the bus's configuration into `folder`, starts the bus with its
    // output appended to `logPath`, and waits until it accepts connections.
    bool start(const QString &folder, const QString &logPath);
    // SIGTERM, then SIGKILL.
    void stop();
    bool isRunning() const;
    // "unix:path=...", valid as DBUS_SESSION_BUS_ADDRESS; empty unless started.
    QString address() const { return address_; }
    QString errorString() const { return error_; }

private:
    std::unique_ptr<QProcess> process_;
    QString address_;
    QString error_;
};

} // namespace Harness
