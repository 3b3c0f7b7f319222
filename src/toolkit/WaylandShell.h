#pragma once
// Requests to the Wayland compositor about a top-level window that the
// toolkit does not offer.
class QWindow;

namespace WaylandShell {

// Asks the compositor to show `window` full screen on the output of its
// choice (the one the user is working on), instead of an output the
// application names. The window must have been shown, so that it has its
// shell surface; false if it has none (not on Wayland, or not shown).
bool requestFullScreen(QWindow *window);

} // namespace WaylandShell
