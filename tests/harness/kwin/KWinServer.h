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
// KWin runs in a folder of its own that serves as its home and runtime
// directory, with a D-Bus session bus of its own there, so nothing of the
// machine's user, desktop or session bus reaches it. The bus is where the
// client reads the screen (KWinScreen); its address is busAddress().
// KWin's permission checks are off, so the test's clients may read the
// screen, send pointer input and list the windows.
//
// The program runs on Qt's Wayland platform with its protocol log on
// (WAYLAND_DEBUG=client), which the client reads (ProtocolTrace).
//
//   KWinServer server;
//   QVERIFY2(server.start({QSize(1536, 1152), 144}), qPrintable(server.errorString()));
//
// The installed kwin_wayland carries a file capability, which a container
// may refuse to run; a plain copy of it in KWin's folder runs anywhere and
// does the same work.
#include "harness/DisplayServer.h"
#include "harness/SessionBus.h"
#include "harness/x11/XvfbServer.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>

namespace Harness {

class KWinServer : public DisplayServer {
public:
    KWinServer() = default;
    ~KWinServer() override; // stops KWin and its bus

    // Starts the bus, then KWin, and waits until KWin's Wayland socket
    // accepts connections and a read of its screen has the asked size.
    bool start(const ScreenOptions &screen) override;
    // SIGTERM, then SIGKILL, to KWin and then to the bus; removes the folder.
    void stop() override;
    bool isRunning() const override;
    // clientEnvironment() and Qt's Wayland platform with the protocol log.
    QStringList programEnvironment() const override;
    std::unique_ptr<DisplayClient> createClient() const override; // a KWinClient

    // Where clients find KWin: the Wayland socket as an absolute path
    // (valid as WAYLAND_DISPLAY), the session bus's address.
    QString waylandSocket() const { return waylandSocket_; }
    QString busAddress() const { return busAddress_; }
    // The X server KWin's output is a window on (":N"); empty where KWin
    // runs on its virtual backend.
    QString hostDisplay() const;
    // "NAME=value" entries for a Wayland client: WAYLAND_DISPLAY and
    // XDG_RUNTIME_DIR; DISPLAY empty, so no X11 client reaches another
    // server by accident.
    QStringList clientEnvironment() const;
    // What KWin and the bus wrote to stdout and stderr, and once KWin has
    // ended, how it ended.
    QString log() const override;

private:
    bool prepareFolder(QString *kwin);
    bool startBus();
    bool startHost();
    bool startKWin(const QString &kwin, QSize logical);
    bool waitUntilReady();
    static void stopProcess(std::unique_ptr<QProcess> &process);

    std::unique_ptr<QTemporaryDir> dir_;
    SessionBus bus_;
    std::unique_ptr<QProcess> kwin_;
    std::unique_ptr<XvfbServer> host_; // KWin 6's X server
    QTemporaryFile log_;
    QString waylandSocket_;
    QString busAddress_;
};

} // namespace Harness
