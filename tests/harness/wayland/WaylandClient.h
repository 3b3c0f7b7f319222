#pragma once
// The test's own connection to a sway of the Wayland backend: pointer input
// through a virtual pointer (VirtualPointer), exact reads of the screen
// with grim (WaylandScreen), windows from sway's tree, and the program's
// own protocol log (ProtocolTrace) for what only the program knows.
//
// Positions are device pixels, as everywhere in the harness; the pointer
// goes to the logical position device / scale, which the program maps back
// to that very device pixel. Presses are stamped by the pointer itself, so
// pressApart() needs no pause.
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
    QSize screenSize() const override; // the whole layout

    void move(int x, int y) override;
    void press(int button = 1) override;
    void release(int button = 1) override;
    void pressApart(int button = 1) override;
    // The stamp of the last pointer event sent (the trace knows the events
    // the program took by their stamps).
    uint32_t lastEventTime() const { return pointer_.lastTime(); }

    QImage grab() const override;
    QImage grabOutput(const QString &output) const; // one output's own device pixels
    // The views in sway's tree, tiled before floating, in device pixels.
    std::optional<QList<TopLevel>> topLevels() const override;

    void watchProgram(const AppProcess &program) override;
    // The nudge's motion is stamped later than every event before it, and
    // the log shows when the program has dispatched that stamp.
    bool waitUntilTakenIn(int timeoutMs = kDefaultTimeoutMs) override;

    const SwayCompositor &compositor() const;

private:
    QPointF logical(int x, int y) const;
    void check(bool ok); // a failed call is reported once

    const SwayServer *server_ = nullptr;
    VirtualPointer pointer_;
    WaylandScreen screen_;
    bool warned_ = false;
};

} // namespace Harness
