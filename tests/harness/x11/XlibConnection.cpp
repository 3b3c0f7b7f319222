/*
 * Owns one X display from open to close, after making X protocol errors non-fatal for the whole
 * process.
 */
#include "harness/x11/XlibConnection.h"

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xlib.h>

namespace Harness {

namespace {

int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

void installErrorHandler()
{
    // A static local is initialised once, so later connections do not set the process-wide handler
    // again.
    static const bool installed = [] {
        XSetErrorHandler(ignoreXError);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

bool XlibConnection::open(const QString &display)
{
    // Reopening must not leak the earlier display.
    close();
    installErrorHandler();
    display_ = XOpenDisplay(display.toLocal8Bit().constData());
    return display_ != nullptr;
}

void XlibConnection::close()
{
    if (display_)
        XCloseDisplay(display_);
    display_ = nullptr;
}

void XlibConnection::sync() const
{
    if (display_)
        XSync(display_, False);
}

} // namespace Harness
