#pragma once
// A connection of the test's own to a private session bus (a backend's
// SessionBus), under a name no other connection in the process has: Qt
// keeps one connection per name, and a test may talk to several servers.
#include <QString>

namespace Harness {

class BusConnection {
public:
    BusConnection() = default;
    ~BusConnection(); // disconnects
    BusConnection(const BusConnection &) = delete;
    BusConnection &operator=(const BusConnection &) = delete;

    // Connects to the bus at `address`; `purpose` goes into the connection's
    // name. False (with errorString()) if the bus did not take it.
    bool open(const QString &address, const char *purpose);
    void close();
    bool isOpen() const { return !name_.isEmpty(); }

    // The name to reach the connection by: QDBusConnection(name()).
    QString name() const { return name_; }
    QString errorString() const { return error_; }

private:
    QString name_;
    QString error_;
};

} // namespace Harness
