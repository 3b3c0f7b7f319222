#pragma once
// The Wayland backend's display server: a private headless sway
// (SwayCompositor) with one output of the screen's size in device pixels at
// the output scale dpi / 96, so 192 dpi is scale 2 with the same device
// pixels. The program runs on Qt's Wayland platform with its protocol log
// on (WAYLAND_DEBUG=client), which the client reads (ProtocolTrace).
//
// A test may ask for more outputs, and for the program on X11 through
// XWayland:
//
//   SwayServer server({.outputs = 2, .x11Program = true});
//   QVERIFY2(server.start({QSize(1024, 768)}), qPrintable(server.errorString()));
#include "harness/DisplayServer.h"
#include "harness/wayland/SwayCompositor.h"

namespace Harness {

// What a test may ask beyond the one output.
struct SwayLayout {
    int outputs = 1;         // side by side, left to right, each of the screen's size and scale
    bool x11Program = false; // the program on Qt's X11 platform, through XWayland
};

class SwayServer : public DisplayServer {
public:
    explicit SwayServer(SwayLayout layout = {}) : layout_(layout) {}
    ~SwayServer() override = default; // the compositor stops itself

    bool start(const ScreenOptions &screen) override;
    void stop() override { sway_.stop(); }
    bool isRunning() const override { return sway_.isRunning(); }
    QString log() const override { return sway_.log(); }
    // The compositor's client environment (SwayCompositor::clientEnvironment)
    // and the Qt platform: "wayland" with the protocol log, or "xcb".
    QStringList programEnvironment() const override;
    std::unique_ptr<DisplayClient> createClient() const override; // a WaylandClient

    const SwayCompositor &compositor() const { return sway_; }
    SwayCompositor &compositor() { return sway_; }
    const SwayLayout &layout() const { return layout_; }

private:
    SwayLayout layout_;
    SwayCompositor sway_;
};

} // namespace Harness
