/*
 * Moves a window with direct Xlib requests and judges the pointer by the cursor image the server
 * reports.
 */
#include "harness/WindowControl.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace XHarness {

void moveResizeWindow(XClient &client, unsigned long window, const QRect &geometry)
{
    Display *display = client.xdisplay();
    // X refuses a zero width or height, so both are raised to at least 1.
    XMoveResizeWindow(display, window, geometry.x(), geometry.y(), unsigned(std::max(1, geometry.width())),
                      unsigned(std::max(1, geometry.height())));
    XSync(display, False);
}

bool pointerHidden(XClient &client)
{
    Display *display = client.xdisplay();
    XFixesCursorImage *image = XFixesGetCursorImage(display);
    if (!image)
        return false;
    bool hidden = true;
    // Alpha is in bits 24 to 31 of each pixel; one non-zero alpha makes the pointer visible.
    for (unsigned long i = 0; i < static_cast<unsigned long>(image->width) * image->height; ++i)
        if ((image->pixels[i] >> 24) != 0)
            hidden = false;
    XFree(image);
    return hidden;
}

} // namespace XHarness
