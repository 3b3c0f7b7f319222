#pragma once
// Requests to the Wayland compositor about a top-level window that the
// toolkit does not offer.
#include <memory>

class QWindow;
struct gtk_surface1;

namespace WaylandShell {

class ModalMark {
public:
    explicit ModalMark(gtk_surface1 *surface) : surface_(surface) {}
    ~ModalMark();
    ModalMark(const ModalMark &) = delete;
    ModalMark &operator=(const ModalMark &) = delete;

private:
    gtk_surface1 *surface_;
};

// Asks the compositor to show `window` full screen on the output of its
// choice (the one the user is working on), instead of an output the
// application names. The window must have been shown, so that it has its
// shell surface; false if it has none (not on Wayland, or not shown).
bool requestFullScreen(QWindow *window);

// Marks `dialog`, a shown window with a parent, as a modal dialog where the
// compositor offers GNOME's shell extension, which mutter needs to place a
// dialog over its parent (other compositors do so for any window with a
// parent). Call it after show(), before the window's first frame. The mark
// lasts as long as the returned object; none where there is no such
// extension.
std::unique_ptr<ModalMark> markModal(QWindow *dialog);

} // namespace WaylandShell
