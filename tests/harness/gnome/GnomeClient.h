#pragma once
// The test's own connection to a GNOME Shell of the GNOME backend: pointer
// input through a virtual pointer of the compositor's seat (ShellPointer),
// exact reads of the screen and the list of windows through the shell's
// bus (ShellConnection), and the program's own protocol log (ProtocolTrace,
// WaylandProgramClient) for what only the program knows.
//
// Positions are device pixels, as everywhere in the harness; a move goes a
// quarter of a device pixel into the pixel (WaylandProgramClient). The
// compositor hands that position on to the program as it is, so every
// device pixel is reached at every scale.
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

    QImage grab() const override;
    // The shell's normal windows and dialogs bottom to top, their frames in
    // device pixels: a logical edge at e lies on the device edge e * scale,
    // rounded.
    std::optional<QList<TopLevel>> topLevels() const override;

protected:
    CompositorPointer &pointer() override { return pointer_; }
    double pointerScale() override; // the shell's layout scale

private:
    const GnomeShellServer *server_ = nullptr;
    ShellConnection shell_;
    ShellPointer pointer_{shell_};
};

} // namespace Harness
