#pragma once
// The GNOME backend's display server: a private GNOME Shell, headless, on
// Wayland only, with one virtual monitor of the screen's size in device
// pixels at the output scale dpi / 96. With fractional scaling on, GNOME
// offers, for a mode, only the scales at which its logical size comes out
// whole (1920 x 1200 at 1.25, 1.5, 1.75; DisplayConfig); with it off, as
// GNOME comes, whole scales only, and lays its outputs out in device
// pixels. It offers none that leaves the monitor less than 800 x 480
// logical pixels' area (refusal()).
//
// The shell runs in a folder of its own with a session bus of its own
// there (CompositorServer) that also stands in for the system bus, which
// the shell needs at start-up where the machine has seats but no system
// bus. Its settings come from a key file in the folder: fractional scales
// allowed or not, no hot corner, animations, lock or idle blanking. It
// runs in unsafe mode, so the test's client may run JavaScript in it
// (pointer input, window list) and read its screen over the bus
// (ShellConnection).
//
// Once started the overview is hidden, notification banners are held back
// (they would cover the top of the screen), and the pointer device the
// client drives exists (ShellPointer).
//
//   GnomeShellServer server;
//   QVERIFY2(server.start({QSize(1920, 1200), 144}), qPrintable(server.errorString()));
#include "harness/wayland/CompositorServer.h"

#include <QString>

#include <memory>

namespace Harness {

class GnomeShellServer : public CompositorServer {
public:
    // GNOME's fractional scaling (the experimental feature
    // scale-monitor-framebuffer) on, or off as GNOME comes.
    enum class Scales { Fractional, Whole };

    explicit GnomeShellServer(Scales scales = Scales::Fractional);

    // Starts the bus, then the shell; waits until the shell answers on the
    // bus and its Wayland socket accepts connections, sets it up and its
    // monitor's scale, and waits until a read of its screen has the asked
    // size.
    bool start(const ScreenOptions &screen) override;
    std::unique_ptr<DisplayClient> createClient() const override; // a GnomeClient
    // A monitor whose logical area would come out under the compositor's
    // least (800 x 480) at the screen's scale, or a fractional scale with
    // fractional scaling off: no such scale is offered.
    QString refusal(const ScreenOptions &screen) const override;

    // Device pixels per unit of the shell's own coordinates (pointer
    // positions, window frames): the output scale where fractional scaling
    // lays outputs out in logical pixels, 1 where, with it off, they are
    // laid out in device pixels.
    double layoutScale() const { return scales_ == Scales::Fractional ? scale() : 1.0; }

    // A folder the shell may write screen reads to.
    QString screenFolder() const;

private:
    bool writeSettings();
    bool startShell();
    bool waitForStartUp();
    bool setUp();

    Scales scales_;
};

} // namespace Harness
