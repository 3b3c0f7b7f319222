/*
 * Registers a bus connection with Qt under a fresh name and keeps that name, which is empty
 * whenever nothing is open.
 */
#include "harness/BusConnection.h"

#include <QDBusConnection>
#include <QDBusError>

#include <atomic>

namespace Harness {

BusConnection::~BusConnection()
{
    close();
}

bool BusConnection::open(const QString &address, const char *purpose)
{
    close();
    // Shared by all objects and never reset, so reopening for the same purpose still gets a new
    // name.
    static std::atomic<int> next = 0;
    const QString name = QStringLiteral("velmora-%1-%2").arg(QLatin1String(purpose)).arg(next++);
    const QDBusConnection connection = QDBusConnection::connectToBus(address, name);
    if (!connection.isConnected()) {
        error_ = QStringLiteral("cannot connect to the session bus at %1: %2")
                     .arg(address, connection.lastError().message());
        // Qt keeps a failed connection under its name too, until it is removed.
        QDBusConnection::disconnectFromBus(name);
        return false;
    }
    name_ = name;
    return true;
}

void BusConnection::close()
{
    if (!name_.isEmpty())
        QDBusConnection::disconnectFromBus(name_);
    name_.clear();
}

} // namespace Harness
