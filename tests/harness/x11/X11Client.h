#pragma once
// The test's own Xlib connection to an X server: pointer and key input
// through XTest, exact reads of the screen through XGetImage, and what only
// X offers a test: keys sent to a window, window moves as a window manager
// makes them, the pointer's image (XFixes), holding the server still, and a
// round trip through the program's event loop.
//
// Key symbols and window ids are plain unsigned longs; the XK_ names of
// <X11/keysym.h> may be used for keys.
#include "harness/DisplayClient.h"
#include "harness/x11/XlibConnection.h"

#include <QRect>

namespace Harness {

class X11Client : public DisplayClient {
public:
    X11Client() = default;
    ~X11Client() override = default;

    // Connects to the server named by DISPLAY in the server's program
    // environment.
    bool connect(const DisplayServer &server) override;
    // Fails if the server lacks XTest or XFixes.
    bool open(const QString &display);
    void disconnect() override { connection_.close(); }
    bool isConnected() const override { return connection_.isOpen(); }
    _XDisplay *xdisplay() const { return connection_.display(); }
    QSize screenSize() const override;

    void move(int x, int y) override;
    void press(int button = 1) override;
    void release(int button = 1) override;
    // XTest input carries a delay: the server holds the press back that long
    // and stamps it with its own clock when it handles it, so its timestamp
    // follows the previous press by at least the delay.
    void pressApart(int button = 1) override;

    QImage grab() const override;
    QRgb pixel(int x, int y) const override;
    bool pointerHidden() override;
    std::optional<QList<TopLevel>> topLevels() const override;

    // Keys by key symbol (XK_Escape, XK_a, ...); false if the keyboard map
    // has no key for it. They go to the window with the keyboard focus:
    // without a window manager, hand it over with setFocus() first.
    bool keyPress(unsigned long keysym);
    bool keyRelease(unsigned long keysym);
    bool key(unsigned long keysym); // press and release

    // Gives the keyboard focus to a window (without a window manager nobody
    // else does), and reads back who has it.
    void setFocus(unsigned long window);
    unsigned long focus() const;

    // Moves and resizes a top-level window, as a window manager would.
    void moveResizeWindow(unsigned long window, const QRect &geometry);

    // The pointer image the server shows now: XFixes numbers every cursor
    // it is given (the serial that cursor notifications carry too).
    struct Cursor {
        unsigned long serial = 0;
        bool hidden = false; // no pixel of the image is visible
    };
    Cursor cursor() const;

    // While the server is grabbed it handles this connection's requests
    // only: every other client, the program too, stands still.
    void grabServer();
    void ungrabServer();

    // Returns once the program that owns `window` has handled every event
    // the server sent it before the call, and what those handlers started
    // has run. False if it did not answer in time. See the .cpp for how.
    bool syncWithProgram(unsigned long window, int timeoutMs = kDefaultTimeoutMs);

private:
    void fakeButton(int button, bool down, unsigned long delayMs);
    bool fakeKey(unsigned long keysym, bool down);
    bool pingProgram(unsigned long window, long stamp, int timeoutMs);
    // The pixels of `area` of the root window, Format_RGB32; null on failure.
    QImage read(const QRect &area) const;

    XlibConnection connection_;
};

} // namespace Harness
