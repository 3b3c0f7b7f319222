#pragma once
// The test's own connection to a KWin of the KWin backend: pointer input
// through KWin's fake input (FakePointer), exact reads of the screen
// through KWin's screenshot interface (KWinScreen), windows from KWin's
// window management (PlasmaWindows), and the program's own protocol log
// (ProtocolTrace, WaylandProgramClient) for what only the program knows.
//
// Positions are device pixels, as everywhere in the harness. A move to
// device pixel (x, y) puts the pointer at the logical position
// (x + 1/4, y + 1/4) / scale: a quarter of a device pixel in from the
// pixel's top-left corner, nearer to (x, y) than to the next pixel for a
// program that rounds positions to pixels, as the toolkit does, and inside
// the pixel for one that takes the pixel a point falls in. KWin 5.27 keeps
// that position but tells clients its motions rounded to whole logical
// pixels: at scale 1 the program sees the very pixel, at scale 2 the even
// pixel at or after it, so an odd one cannot be reached there
// (reachesEveryPixel()).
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

#include <QPointF>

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

    void move(int x, int y) override;
    void press(int button = 1) override;
    void release(int button = 1) override;
    void pressApart(int button = 1) override;
    bool reachesEveryPixel() const override; // at scale 1 only

    QImage grab() const override;
    // KWin's managed windows bottom to top, in device pixels: a logical
    // edge at e lies on the device edge e * scale, rounded.
    std::optional<QList<TopLevel>> topLevels() const override;

    void watchProgram(const AppProcess &program) override;
    // The nudge's motion is stamped later than every event before it (see
    // FakePointer), and the log shows when the program has dispatched an
    // event of that stamp or later.
    bool waitUntilTakenIn(int timeoutMs = kDefaultTimeoutMs) override;

private:
    QPointF logical(int x, int y) const;
    void check(bool ok); // a refused call fails the test (inputFailed)

    const KWinServer *server_ = nullptr;
    FakePointer pointer_;
    KWinScreen screen_;
    // Reading the list takes in what KWin has sent since the last read.
    mutable PlasmaWindows windows_;
};

} // namespace Harness
