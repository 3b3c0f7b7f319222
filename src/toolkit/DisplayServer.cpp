#include "toolkit/DisplayServer.h"

#include "toolkit/PlatformWarning.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <cstdlib>

DisplayServer::Kind DisplayServer::kind()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return Kind::X11;
    if (platform.startsWith(QLatin1String("wayland")))
        return Kind::Wayland;
    return Kind::Other;
}

xcb_connection_t *DisplayServer::x11Connection()
{
    if (kind() != Kind::X11)
        return nullptr;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

wl_display *DisplayServer::waylandDisplay()
{
    if (kind() != Kind::Wayland)
        return nullptr;
    // Looked up by name in the Wayland plugin: a plugin that no longer knows
    // the name leaves pixels unflushed, which is said once.
    static PlatformWarning missing("the Wayland platform plugin gave no wl_display; drawing is not flushed early");
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *display = native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
    if (!display)
        missing.say();
    return display;
}

void DisplayServer::flush()
{
    if (xcb_connection_t *connection = x11Connection())
        xcb_flush(connection);
    else if (wl_display *display = waylandDisplay())
        wl_display_flush(display);
}

void DisplayServer::sync()
{
    if (xcb_connection_t *connection = x11Connection())
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    else if (wl_display *display = waylandDisplay()) {
        // A queue of our own: only our sync reply is handled here, every
        // other event stays queued for the toolkit.
        wl_event_queue *queue = wl_display_create_queue(display);
        wl_display_roundtrip_queue(display, queue);
        wl_event_queue_destroy(queue);
    }
}

Scale DisplayServer::wholeScale(const QScreen *screen)
{
    const QPlatformScreen *platform = screen ? screen->handle() : nullptr;
    return Scale(platform ? platform->devicePixelRatio() : 1.0);
}
