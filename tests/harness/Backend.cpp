/*
 * Turns the text of an environment variable into a Backend value, and a Backend value into the
 * server object for it. One name table serves both directions: backendFromEnvironment() searches
 * it by text, backendName() by value. The server comes back unstarted, so the caller still has to
 * start it before connecting a client.
 */
#include "harness/Backend.h"

#include "harness/gnome/GnomeShellServer.h"
#include "harness/kwin/KWinServer.h"
#include "harness/wayland/SwayServer.h"
#include "harness/x11/WindowManagerServer.h"
#include "harness/x11/XvfbServer.h"

namespace Harness {

namespace {

constexpr const char *kBackendVariable = "VELMORA_TEST_BACKEND";

constexpr struct {
    Backend backend;
    const char *name;
} kBackendNames[] = {
    {Backend::X11, "x11"},
    {Backend::X11Openbox, "x11-openbox"},
    {Backend::X11Xfwm4, "x11-xfwm4"},
    {Backend::Wayland, "wayland"},
    {Backend::KWin, "kwin"},
    {Backend::Gnome, "gnome"},
    {Backend::GnomeWholeScales, "gnome-whole"},
};

} // namespace

Backend backendFromEnvironment()
{
    // Unset, the variable reads as "x11" and finds its row like a name given by hand. Set but
    // empty, it does not get the default: the empty text matches no row and ends in qFatal().
    const QString wanted = qEnvironmentVariable(kBackendVariable, backendName(Backend::X11));
    for (const auto &entry : kBackendNames)
        if (wanted == QLatin1String(entry.name))
            return entry.backend;
    qFatal("%s=%s names no test backend (x11, x11-openbox, x11-xfwm4, wayland, kwin, gnome, gnome-whole)",
           kBackendVariable, qPrintable(wanted));
}

QString backendName(Backend backend)
{
    for (const auto &entry : kBackendNames)
        if (entry.backend == backend)
            return QLatin1String(entry.name);
    // Only a value without a row in the table gets here, so a new backend needs a row as well as a
    // case below.
    return {};
}

std::unique_ptr<DisplayServer> makeDisplayServer(Backend backend)
{
    switch (backend) {
    case Backend::X11:
        return std::make_unique<XvfbServer>();
    case Backend::X11Openbox:
        return std::make_unique<WindowManagerServer>(WindowManagerServer::Manager::Openbox);
    case Backend::X11Xfwm4:
        return std::make_unique<WindowManagerServer>(WindowManagerServer::Manager::Xfwm4);
    case Backend::Wayland:
        return std::make_unique<SwayServer>();
    case Backend::KWin:
        return std::make_unique<KWinServer>();
    case Backend::Gnome:
        return std::make_unique<GnomeShellServer>(GnomeShellServer::Scales::Fractional);
    case Backend::GnomeWholeScales:
        return std::make_unique<GnomeShellServer>(GnomeShellServer::Scales::Whole);
    }
    qFatal("this build has no %s test backend", qPrintable(backendName(backend)));
}

} // namespace Harness
