#pragma once
// The test's own connection to a sway of the Wayland backend: pointer input
// through a virtual pointer (VirtualPointer), exact reads of the screen
// with grim (WaylandScreen), windows from sway's tree, and the program's
// own protocol log (ProtocolTrace) for what only the program knows.
//
// Positions are device pixels, as everywhere in the harness. The output's
// scale is the one sway has now (it may change while a test runs), and may
// be fractional: 1.25, 1.5, 1.75. A move goes a quarter of a device pixel
// into the pixel (WaylandProgramClient), to the nearest 1/256 (what a
// wl_fixed coordinate resolves), so inside that pixel for a program that
// takes the pixel a point falls in, and nearer to it than to the next pixel
// for one that rounds, as the toolkit does at whole scales. The pixel's
// corner, once quantised, may fall into the pixel before it at a
// fractional scale.
// Presses are stamped by the pointer itself, so pressApart() needs no pause.
//
// The pointer: sway draws it into the outputs' images, so it is drawn from
// a transparent cursor theme (SwayOptions::visiblePointer) and every screen
// read holds only what the program drew; a visible one would cover pixels of
// every exact comparison. Whether it is hidden is read from the program's
// protocol log (WaylandProgramClient).
#include "harness/wayland/VirtualPointer.h"
#include "harness/wayland/WaylandProgramClient.h"
#include "harness/wayland/WaylandScreen.h"

#include <QPointF>

#include <cstdint>
#include <optional>

namespace Harness {

class SwayCompositor;
class SwayServer;

class WaylandClient : public WaylandProgramClient {
public:
    WaylandClient() = default;
    ~WaylandClient() override = default;

    // `server` must be a SwayServer.
    bool connect(const DisplayServer &server) override;
    void disconnect() override;
    bool isConnected() const override { return server_ && pointer_.isOpen(); }
    QSize screenSize() const override; // the whole layout, in device pixels, as it is now
    // The scale of the first output as sway has it now (all outputs of a
    // SwayServer share one; the protocol tells clients whole scales only);
    // 1 when not connected.
    double scale() const;

    // The stamp of the last pointer event sent (the trace knows the events
    // the program took by their stamps).
    uint32_t lastEventTime() const { return pointer_.lastTime(); }

    QImage grab() const override;
    QImage grabOutput(const QString &output) const; // one output's own device pixels
    // The views in sway's tree, tiled before floating, in device pixels at
    // the scale of the output each is on: a logical edge at e lies on the
    // device edge e * scale rounded, as the compositor places it.
    std::optional<QList<TopLevel>> topLevels() const override;

    // The log of a program on Wayland; none of one under XWayland.
    void watchProgram(const AppProcess &program) override;

    const SwayCompositor &compositor() const;

protected:
    CompositorPointer &pointer() override { return pointer_; }
    // scale() as of now, for the pointer: asked of sway again only when the
    // outputs the pointer sees, their logical places and modes, have changed.
    double pointerScale() override;
    // The layout's centre, as the pointer saw it last: no need to ask sway.
    QPointF nudgeCentre() override;

private:
    const SwayServer *server_ = nullptr;
    VirtualPointer pointer_;
    QList<VirtualPointer::Output> outputsSeen_;
    std::optional<double> pointerScale_;
    WaylandScreen screen_;
};

} // namespace Harness
