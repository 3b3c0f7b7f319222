#pragma once
#include <QRect>
#include <QString>

namespace Harness {

// One top-level window on the screen, as far as the backend can tell.
struct TopLevel {
    unsigned long id = 0; // the backend's own handle (an X window id, ...)
    QRect geometry;       // in screen pixels, border not included
    // With its window manager's frame around it, where the backend has one
    // (an X11 window manager); null where the window has no frame of its own.
    QRect frame;
    QString title;
    bool overrideRedirect = false; // placed by the program itself, not by a window manager
};

} // namespace Harness
