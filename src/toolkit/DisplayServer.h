#pragma once
// The display server the application talks to, for the few places in the
// toolkit that must reach it directly: drawing sent while an event handler
// still runs, the pointer, and full screen on Wayland.
#include "toolkit/Scale.h"

#include <QtGlobal>

struct xcb_connection_t;
struct wl_display;
class QScreen;

namespace DisplayServer {

enum class Kind { X11, Wayland, Other };

// Which kind of display server the application object is connected to.
Kind kind();
// The X connection on X11, otherwise null.
xcb_connection_t *x11Connection();
// The Wayland display on Wayland, otherwise null.
wl_display *waylandDisplay();

// Sends everything queued for the display server now, without waiting. The
// event loop does this by itself whenever it goes idle; code that keeps the
// loop busy while the user watches calls it.
void flush();
// Sends everything queued and waits until the display server has handled it.
void sync();

// The scale the display server itself applies to `screen`, which the
// toolkit lays windows out for: 1 on X11, the output's whole scale on
// Wayland (a fractional one rounded up).
Scale wholeScale(const QScreen *screen);

// Whether the toolkit's Wayland plugin shows a window at a fractional output
// scale by itself, through a fractional-scale object and a viewport of its
// own on the window's surface: from Qt 6.5 on (see ScreenScale.h).
constexpr bool toolkitScalesFractionally = QT_VERSION >= QT_VERSION_CHECK(6, 5, 0);

} // namespace DisplayServer
