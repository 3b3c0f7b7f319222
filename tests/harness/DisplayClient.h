#pragma once
// A test's own connection to the display server: pointer input the program
// cannot tell from a user's, and exact reads of the screen. One
// implementation per screen backend (x11/X11Client, and any other backend
// beside it); a server makes the client that fits it.
//
// Every input call has reached the server when it returns, so a grab that
// follows sees any effect the server itself produces; what the program does
// with the event happens later: wait for its effect with waitUntil().
#include "harness/TopLevel.h"
#include "harness/Wait.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace Harness {

class AppProcess;
class DisplayServer;

// The program's double-click interval: two presses whose timestamps are
// closer than this make a double click. It is Qt's default, which Qt's
// generic platform theme reports; AppProcess keeps the desktop's own theme
// away from the program, so no other value applies.
constexpr int kDoubleClickIntervalMs = 400;

class DisplayClient {
public:
    DisplayClient() = default;
    virtual ~DisplayClient() = default;
    DisplayClient(const DisplayClient &) = delete;
    DisplayClient &operator=(const DisplayClient &) = delete;

    // Connects to `server`, which must be of this client's backend; false
    // (with errorString()) if the server lacks what the client needs.
    virtual bool connect(const DisplayServer &server) = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    virtual QSize screenSize() const = 0;

    // Pointer (button 1 is the left button).
    virtual void move(int x, int y) = 0;
    void move(QPoint p) { move(p.x(), p.y()); }
    virtual void press(int button = 1) = 0;
    virtual void release(int button = 1) = 0;
    // A press whose timestamp lies at least kDoubleClickIntervalMs after the
    // timestamp of the press before it, so the program never takes it for
    // the second half of a double click, however fast the test runs.
    virtual void pressApart(int button = 1) = 0;
    void click(int x, int y, int button = 1); // move, press, release
    void click(QPoint p, int button = 1) { click(p.x(), p.y(), button); }
    void doubleClick(int x, int y);          // two clicks, stamped together
    void doubleClick(QPoint p) { doubleClick(p.x(), p.y()); }
    void singleClick(QPoint p);              // move, pressApart, release
    // False where a move cannot put the pointer on every device pixel: on
    // KWin at any scale but 1, since it tells programs pointer motions in
    // whole logical pixels. A test that clicks exact edge pixels skips there.
    virtual bool reachesEveryPixel() const { return true; }

    // The whole screen, exact pixels, Format_RGB32; null if reading failed.
    virtual QImage grab() const = 0;
    virtual QRgb pixel(int x, int y) const;

    // Grabs the screen until `done` holds or `timeoutMs` passes. The last
    // grab stays available in lastGrab().
    bool waitUntil(const std::function<bool(const QImage &)> &done, int timeoutMs = kDefaultTimeoutMs);
    const QImage &lastGrab() const { return lastGrab_; }

    // True when the pointer shown now has no visible pixel: on X11 the
    // server's pointer image; on Wayland the pointer the program last asked
    // the compositor for (WaylandProgramClient says why).
    virtual bool pointerHidden() = 0;

    // Mapped top-level windows, bottom to top in stacking order; none (no
    // list at all) where the backend cannot tell.
    virtual std::optional<QList<TopLevel>> topLevels() const = 0;

    // The program whose state the client reports where the server cannot
    // tell it (the pointer it asked for, on Wayland); Session hands it over
    // once the program runs.
    virtual void watchProgram(const AppProcess &) {}

    QString errorString() const { return error_; }

protected:
    // `server` as the kind of server this client connects to (`Server`);
    // null, with errorString() saying it is no `kind` ("KWin"), if it is of
    // another kind.
    template <typename Server>
    const Server *serverOfKind(const DisplayServer &server, const char *kind)
    {
        error_.clear();
        const auto *ofKind = dynamic_cast<const Server *>(&server);
        if (!ofKind)
            error_ = QStringLiteral("the server is no %1").arg(QLatin1String(kind));
        return ofKind;
    }

    // A pointer request the server refused: the running test fails here,
    // with `reason`, rather than later at a check it spoils (outside a test,
    // a warning says it).
    static void inputFailed(const QString &reason);

    QString error_;

private:
    QImage lastGrab_;
};

} // namespace Harness
