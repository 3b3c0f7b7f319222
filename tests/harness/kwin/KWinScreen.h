#pragma once
// Exact reads of KWin's screen through its screenshot interface on the
// session bus (org.kde.KWin.ScreenShot2, CaptureWorkspace): KWin renders
// the workspace at its outputs' native resolution, the pointer left out,
// and writes the raw pixels into a pipe the caller hands it, with their
// size, row stride and QImage format in the reply.
//
// With one output (KWinServer's) the workspace is that output: its device
// pixels, Format_RGB32.
#include "harness/BusConnection.h"

#include <QImage>
#include <QString>

namespace Harness {

class KWinScreen {
public:
    KWinScreen() = default;

    // Connects to the session bus at `address` (KWinServer::busAddress()).
    bool open(const QString &address);
    void close();
    bool isOpen() const { return connection_.isOpen(); }

    // The whole workspace in device pixels, Format_RGB32; a null image if
    // the read failed (see errorString()), as it does until KWin has loaded
    // its screenshot effect.
    QImage grab() const;

    QString errorString() const { return error_; }

private:
    BusConnection connection_;
    mutable QString error_;
};

} // namespace Harness
