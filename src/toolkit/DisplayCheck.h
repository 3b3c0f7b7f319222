#pragma once
// Whether the display server that the toolkit will open can be reached,
// found out before the application object exists: without one the toolkit
// ends the process with an abort and a core dump, which tells a user at a
// terminal nothing useful.
#include <QString>

namespace DisplayCheck {
// Tries the platforms the toolkit would try, in its order: those named by
// `platform` (the -platform option) or else QT_QPA_PLATFORM, or else Wayland
// when the session says so and then X11. `xDisplay` is the -display option.
// Returns an empty string when one of them connects or needs no display
// server (offscreen, vnc, ...); otherwise one line naming what is missing,
// e.g. "DISPLAY is not set; WAYLAND_DISPLAY is not set".
QString unreachable(const QString &platform, const QString &xDisplay);
} // namespace DisplayCheck
