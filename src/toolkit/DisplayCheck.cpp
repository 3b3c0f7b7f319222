#include "toolkit/DisplayCheck.h"

#include <QStringList>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

namespace {

// What a platform plugin needs to start.
enum class Server { None, X11, Wayland };

Server serverOf(const QString &platform)
{
    // "name:option=value": the options do not change what it connects to.
    const QString name = platform.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    if (name == QLatin1String("xcb"))
        return Server::X11;
    if (name.startsWith(QLatin1String("wayland")))
        return Server::Wayland;
    return Server::None;
}

// The platforms the toolkit tries, first to last: an explicit choice, or
// Wayland first when the session is a Wayland one, then X11.
QStringList platformsToTry(const QString &platform, bool &chosenByDefault)
{
    const QString chosen = platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : platform;
    chosenByDefault = chosen.isEmpty();
    if (!chosenByDefault)
        return chosen.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        return {QStringLiteral("wayland"), QStringLiteral("xcb")};
    return {QStringLiteral("xcb")};
}

// Empty if an X server accepts a connection, otherwise what is wrong.
QString x11Problem(const QString &xDisplay)
{
    const QString name = xDisplay.isEmpty() ? qEnvironmentVariable("DISPLAY") : xDisplay;
    if (name.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    xcb_connection_t *connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    return failed ? QStringLiteral("no X server answers on %1").arg(name) : QString();
}

// Empty if a Wayland compositor accepts a connection, otherwise what is wrong.
QString waylandProblem()
{
    // A socket handed over by the compositor can be connected to only once:
    // it is left to the toolkit.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return {};
    const QString name = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? QStringLiteral("wayland-0")
                                                                         : qEnvironmentVariable("WAYLAND_DISPLAY");
    // Checked here because the client library would print its own message.
    if (!name.startsWith(QLatin1Char('/')) && !qEnvironmentVariable("XDG_RUNTIME_DIR").startsWith(QLatin1Char('/')))
        return QStringLiteral("XDG_RUNTIME_DIR is not set, so the Wayland display %1 cannot be found").arg(name);
    if (wl_display *display = wl_display_connect(nullptr)) {
        wl_display_disconnect(display);
        return {};
    }
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("WAYLAND_DISPLAY is not set and no Wayland compositor answers on %1").arg(name);
    return QStringLiteral("no Wayland compositor answers on %1").arg(name);
}

} // namespace

QString DisplayCheck::unreachable(const QString &platform, const QString &xDisplay)
{
    bool chosenByDefault = false;
    const QStringList platforms = platformsToTry(platform, chosenByDefault);
    QStringList problems;
    bool waylandTried = false;
    for (const QString &name : platforms) {
        QString problem;
        switch (serverOf(name)) {
        case Server::None:
            return {};
        case Server::X11:
            problem = x11Problem(xDisplay);
            break;
        case Server::Wayland:
            problem = waylandProblem();
            waylandTried = true;
            break;
        }
        if (problem.isEmpty())
            return {};
        problems.append(problem);
    }
    // Left to itself the toolkit would have used Wayland too, had the
    // session named a compositor.
    if (chosenByDefault && !waylandTried)
        problems.append(QStringLiteral("WAYLAND_DISPLAY is not set"));
    return problems.join(QStringLiteral("; "));
}
