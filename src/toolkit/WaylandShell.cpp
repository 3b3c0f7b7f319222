#include "toolkit/WaylandShell.h"

#include "toolkit/DisplayServer.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "xdg-shell-client-protocol.h"

bool WaylandShell::requestFullScreen(QWindow *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!window || !native || DisplayServer::kind() != DisplayServer::Kind::Wayland)
        return false;
    auto *toplevel = static_cast<xdg_toplevel *>(native->nativeResourceForWindow("xdg_toplevel", window));
    if (!toplevel)
        return false;
    // No output named: the compositor chooses, as it does for a new window.
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    DisplayServer::flush();
    return true;
}
