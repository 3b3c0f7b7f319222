/*
 * Makes one blocking round trip and, if it fails, turns the display's stored error into text.
 */
#include "harness/wayland/RoundTrip.h"

#include <wayland-client.h>

namespace Harness {

std::optional<QString> roundTripFailure(wl_display *display, const QString &compositor)
{
    // Success returns the number of events dispatched, which may be 0.
    if (wl_display_roundtrip(display) >= 0)
        return std::nullopt;
    const wl_interface *interface = nullptr;
    uint32_t id = 0;
    const uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    // Stays null unless the compositor raised a protocol error.
    if (interface)
        return QStringLiteral("protocol error %1 on %2@%3").arg(code).arg(QLatin1String(interface->name)).arg(id);
    return QStringLiteral("connection to %1 lost: %2").arg(compositor, qt_error_string(wl_display_get_error(display)));
}

} // namespace Harness
