#pragma once
// Exact reads of KWin's screen through its screenshot interface on the
// session bus (org.kde.KWin.ScreenShot2, CaptureWorkspace): KWin renders
// the workspace at its outputs' native resolution, the pointer left out,
// and writes the raw pixels into a pipe the caller hands it, with their
// size, row stride and QImage format in the reply.
//
// With one output (KWinServer's) the workspace is that output: its device
// pixels, Format_RGB32.
//
// KWin 6 composites without OpenGL where the machine has no DRM render node,
// and its screenshot interface then does not exist. Such a KWin runs in a
// window of an X server of its own (KWinServer), drawing each frame of its
// output into that window; the read is then the window's pixels, read from
// that X server, the pointer left out there too. KWin draws a frame there
// at its output's refresh rate after each change, so a read first waits
// until no frame has come for two refresh intervals: it then shows all KWin
// had received, as KWin 5's screenshot does.
#include "harness/BusConnection.h"
#include "harness/x11/X11Client.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace Harness {

class KWinServer;

class KWinScreen {
public:
    KWinScreen() = default;

    // Connects to where `server` shows its screen: its session bus, or the
    // X server its window is on.
    bool open(const KWinServer &server);
    // The same from KWinServer's busAddress(), hostDisplay() (empty for a
    // KWin on its virtual backend) and screen size in device pixels.
    bool open(const QString &busAddress, const QString &hostDisplay, QSize size);
    void close();
    bool isOpen() const { return connection_.isOpen() || (host_ && host_->isConnected()); }

    // The whole workspace in device pixels, Format_RGB32; a null image if
    // the read failed (see errorString()), as it does until KWin has loaded
    // its screenshot effect or shown its window.
    QImage grab() const;

    QString errorString() const { return error_; }

private:
    QImage grabFromBus() const;
    QImage grabFromHost() const;
    void waitForQuietHost() const;

    BusConnection connection_;
    std::unique_ptr<X11Client> host_; // KWin in a window of its own X server
    // Found by the first read: KWin's window there, an XDamage object on it.
    mutable unsigned long hostWindow_ = 0;
    mutable unsigned long frames_ = 0;
    mutable int damageEventBase_ = 0;
    QSize size_;                      // the output's device pixels
    mutable QString error_;
};

} // namespace Harness
