#include "toolkit/WaylandShell.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/PlatformWarning.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "xdg-shell-client-protocol.h"

bool WaylandShell::requestFullScreen(QWindow *window)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    if (!window || !native || DisplayServer::kind() != DisplayServer::Kind::Wayland)
        return false;
    // Looked up by name in the Wayland plugin; without it the caller falls
    // back to the toolkit's full screen, which names an output itself.
    static PlatformWarning missing("the Wayland platform plugin gave no xdg_toplevel; full screen is asked for on an output the toolkit picks");
    auto *toplevel = static_cast<xdg_toplevel *>(native->nativeResourceForWindow("xdg_toplevel", window));
    if (!toplevel) {
        missing.say();
        return false;
    }
    // No output named: the compositor chooses, as it does for a new window.
    xdg_toplevel_set_fullscreen(toplevel, nullptr);
    DisplayServer::flush();
    return true;
}
