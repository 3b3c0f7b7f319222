#pragma once
// Which kind of display server the end-to-end tests run the program on. The
// same tests run on each; $VELMORA_TEST_BACKEND picks one for a run ("x11",
// the default, "x11-openbox", "x11-xfwm4", "wayland", "kwin" or "gnome").
//
// A backend is a DisplayServer subclass that starts its server and makes a
// fitting DisplayClient (see DisplayServer.h and DisplayClient.h); x11/ holds
// the X11 ones (Xvfb, XTest, XGetImage; bare, or with the window manager
// openbox or xfwm4 on it: x11/WindowManagerServer), wayland/ the Wayland one (a headless
// sway, a virtual pointer, grim) and what the Wayland backends share, kwin/
// a second Wayland one (KWin's virtual output, its fake input, screen reads
// over D-Bus), gnome/ a third (a headless GNOME Shell, driven and read
// through its D-Bus interfaces; "gnome" with its fractional scaling on,
// "gnome-whole" as GNOME comes, with it off). Adding one is a directory of its own
// beside these, a case in makeDisplayServer(), and the directory's sources
// and libraries in the harness library (tests/CMakeLists.txt).
#include <QString>

#include <memory>

namespace Harness {

class DisplayServer;

enum class Backend { X11, X11Openbox, X11Xfwm4, Wayland, KWin, Gnome, GnomeWholeScales };

Backend backendFromEnvironment();
QString backendName(Backend backend);
// A server of `backend`, not yet started. A backend this build lacks stops
// the test program with a message.
std::unique_ptr<DisplayServer> makeDisplayServer(Backend backend);

} // namespace Harness
