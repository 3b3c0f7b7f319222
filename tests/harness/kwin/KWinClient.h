#pragma once
// The test's own connection to a KWin of the KWin backend: pointer input
// through KWin's fake input (FakePointer), exact reads of the screen
// through KWin's screenshot interface (KWinScreen), windows from KWin's
// window management (PlasmaWindows), and the program's own protocol log
// (ProtocolTrace, WaylandProgramClient) for what only the program knows.
//
// Positions are device pixels, as everywhere in the harness; a move goes a
// quarter of a device pixel into the pixel (WaylandProgramClient), nearer
// to it than to the next for a program that rounds positions to pixels, as
// the toolkit does. KWin 5.27 keeps that position but tells clients its
// motions rounded to whole logical pixels: at scale 1 the program sees the
// very pixel, at scale 2 the even pixel at or after it, so an odd one cannot
// be reached there (reachesEveryPixel()).
//
// Presses are stamped by KWin's clock as KWin handles them, so pressApart()
// waits until the double-click interval has passed since the last press.
// KWin leaves the pointer out of its screen reads, so every read holds only
// what the program drew; whether the pointer is hidden comes from the
// program's protocol log.
#include "harness/kwin/FakePointer.h"
#include "harness/kwin/KWinScreen.h"
#include "harness/kwin/PlasmaWindows.h"
#include "harness/wayland/WaylandProgramClient.h"

namespace Harness {

class KWinServer;

class KWinClient : public WaylandProgramClient {
public:
    KWinClient() = default;
    ~KWinClient() override = default;

    // `server` must be a KWinServer.
    bool connect(const DisplayServer &server) override;
    void disconnect() override;
    bool isConnected() const override { return server_ && pointer_.isOpen(); }
    QSize screenSize() const override;

    bool reachesEveryPixel() const override; // at scale 1 only

    QImage grab() const override;
    // KWin's managed windows bottom to top, in device pixels: a logical
    // edge at e lies on the device edge e * scale, rounded.
    std::optional<QList<TopLevel>> topLevels() const override;

protected:
    CompositorPointer &pointer() override { return pointer_; }
    double pointerScale() override; // the output's

private:
    const KWinServer *server_ = nullptr;
    FakePointer pointer_;
    KWinScreen screen_;
    // Reading the list takes in what KWin has sent since the last read.
    mutable PlasmaWindows windows_;
};

} // namespace Harness
