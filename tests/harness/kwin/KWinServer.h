#pragma once
// The KWin backend's display server: a private KWin (kwin_wayland with no
// input devices of its own: tests bring a fake pointer) with one output of
// the screen's size in device pixels at the output scale dpi / 96, so
// 192 dpi is scale 2 with the same device pixels.
//
// KWin 5 runs on its virtual backend and reads its screen back through its
// screenshot effect, which needs OpenGL compositing (Mesa's software
// renderer here). KWin 6 gets OpenGL only through a DRM render node, which
// these machines lack, and without it has no screenshot effect: it runs on
// its X11 backend instead, its output a window of its own on an Xvfb
// server (hostDisplay()), and the screen is read from there (KWinScreen). KWin takes
// its output's size in logical pixels, device / scale, which must come out
// whole: 1536 x 1152 at 144 dpi is 1024 x 768 at scale 1.5.
//
// KWin runs in a folder of its own with a session bus of its own there
// (CompositorServer). The bus is where the client reads KWin 5's screen
// (KWinScreen); its address is busAddress(). KWin's permission checks are
// off, so the test's clients may read the screen, send pointer input and
// list the windows.
//
//   KWinServer server;
//   QVERIFY2(server.start({QSize(1536, 1152), 144}), qPrintable(server.errorString()));
//
// The installed kwin_wayland carries a file capability, which a container
// may refuse to run; a plain copy of it in KWin's folder runs anywhere and
// does the same work.
#include "harness/wayland/CompositorServer.h"
#include "harness/x11/XvfbServer.h"

#include <QSize>
#include <QString>

#include <memory>

namespace Harness {

class KWinServer : public CompositorServer {
public:
    KWinServer();
    ~KWinServer() override; // stops KWin, its X server and its bus

    // Starts the bus, then KWin, and waits until KWin's Wayland socket
    // accepts connections and a read of its screen has the asked size.
    bool start(const ScreenOptions &screen) override;
    // CompositorServer's, and KWin's X server.
    void stop() override;
    std::unique_ptr<DisplayClient> createClient() const override; // a KWinClient

    // The X server KWin's output is a window on (":N"); empty where KWin
    // runs on its virtual backend.
    QString hostDisplay() const;

private:
    bool copyKWin(QString *kwin);
    bool startHost();
    bool startKWin(const QString &kwin, QSize logical);
    bool waitForScreen();

    std::unique_ptr<XvfbServer> host_; // KWin 6's X server
};

} // namespace Harness
