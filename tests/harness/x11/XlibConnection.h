#pragma once
// One Xlib connection, closed with its owner. Xlib's default error handler
// ends the process; every connection made here replaces it with one that
// only fails the request (say, a window that vanished between listing and
// querying it).
//
// Nothing here includes Xlib (its macros clash with Qt); the display is
// handed out as the opaque _XDisplay pointer that Xlib's Display is.
#include <QString>

struct _XDisplay;

namespace Harness {

class XlibConnection {
public:
    XlibConnection() = default;
    ~XlibConnection() { close(); }
    XlibConnection(const XlibConnection &) = delete;
    XlibConnection &operator=(const XlibConnection &) = delete;

    bool open(const QString &display); // ":N"
    void close();
    bool isOpen() const { return display_ != nullptr; }
    _XDisplay *display() const { return display_; }
    // Waits until the server has handled every request sent so far.
    void sync() const;

private:
    _XDisplay *display_ = nullptr;
};

} // namespace Harness
