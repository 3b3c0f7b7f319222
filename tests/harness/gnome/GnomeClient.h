#pragma once
// The test's own connection to a GNOME Shell of the GNOME backend: pointer
// input through a virtual pointer of the compositor's seat (ShellPointer),
// exact reads of the screen and the list of windows through the shell's
// bus (ShellConnection), and the program's own protocol log (ProtocolTrace,
// WaylandProgramClient) for what only the program knows.
//
// Positions are device pixels, as everywhere in the harness. A move to
// device pixel (x, y) puts the pointer at the logical position
// (x + 1/4, y + 1/4) / scale: a quarter of a device pixel in from the
// pixel's top-left corner, nearer to (x, y) than to the next pixel for a
// program that rounds positions to pixels, and inside the pixel for one
// that takes the pixel a point falls in. The compositor hands that
// position on to the program as it is, so every device pixel is reached at
// every scale.
//
// Events carry the pointer's own stamps, never ahead of the clock, so
// pressApart() waits until the double-click interval has passed since the
// last press.
// The shell leaves the pointer out of its screen reads, so every read
// holds only what the program drew; whether the pointer is hidden comes
// from the program's protocol log.
#include "harness/gnome/ShellConnection.h"
#include "harness/gnome/ShellPointer.h"
#include "harness/wayland/WaylandProgramClient.h"

#include <QPointF>

namespace Harness {

class GnomeShellServer;

class GnomeClient : public WaylandProgramClient {
public:
    GnomeClient() = default;
    ~GnomeClient() override = default;

    // `server` must be a GnomeShellServer.
    bool connect(const DisplayServer &server) override;
    void disconnect() override;
    bool isConnected() const override { return server_ && shell_.isOpen(); }
    QSize screenSize() const override;

    void move(int x, int y) override;
    void press(int button = 1) override;
    void release(int button = 1) override;
    void pressApart(int button = 1) override;

    QImage grab() const override;
    // The shell's normal windows and dialogs bottom to top, their frames in
    // device pixels: a logical edge at e lies on the device edge e * scale,
    // rounded.
    std::optional<QList<TopLevel>> topLevels() const override;

    void watchProgram(const AppProcess &program) override;
    // The nudge's motion is stamped later than every event before it, and
    // the log shows when the program has dispatched that stamp.
    bool waitUntilTakenIn(int timeoutMs = kDefaultTimeoutMs) override;

private:
    QPointF logical(int x, int y) const;
    void check(bool ok); // a refused call fails the test (inputFailed)

    const GnomeShellServer *server_ = nullptr;
    ShellConnection shell_;
    ShellPointer pointer_{shell_};
};

} // namespace Harness
