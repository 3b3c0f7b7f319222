#include "toolkit/WaylandShell.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/PlatformWarning.h"
#include "toolkit/WaylandOutputs.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include "gtk-shell-client-protocol.h"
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

WaylandShell::ModalMark::~ModalMark()
{
    // Version 1 has no request to end the mark: the compositor forgets it
    // with the window's surface.
    gtk_surface1_destroy(surface_);
}

std::unique_ptr<WaylandShell::ModalMark> WaylandShell::markModal(QWindow *dialog)
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    WaylandOutputs *outputs = WaylandOutputs::instance();
    if (!dialog || !native || !outputs || !outputs->gtkShell())
        return nullptr;
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", dialog));
    if (!surface)
        return nullptr;
    gtk_surface1 *gtkSurface = gtk_shell1_get_gtk_surface(outputs->gtkShell(), surface);
    gtk_surface1_set_modal(gtkSurface);
    DisplayServer::flush();
    return std::make_unique<ModalMark>(gtkSurface);
}
