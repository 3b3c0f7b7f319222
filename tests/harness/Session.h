#pragma once
// End-to-end harness: the built program on a display server of the test's
// own, driven with real pointer events and checked by reading the screen
// back. The pieces, each in its own file:
//
//   DisplayServer  a server of a given size and dpi (x11/XvfbServer: Xvfb;
//                  wayland/SwayServer: a headless sway; kwin/KWinServer: a
//                  KWin on a virtual output; gnome/GnomeShellServer: a
//                  headless GNOME Shell)
//   DisplayClient  the test's connection to it: pointer input, screen grabs,
//                  the pointer's visibility, top-level windows
//                  (x11/X11Client: XTest, XGetImage, XFixes;
//                  wayland/WaylandClient: a virtual pointer, grim, sway's
//                  tree, the program's protocol log; kwin/KWinClient: fake
//                  input, KWin's screenshots and window list, the same log;
//                  gnome/GnomeClient: the shell's virtual pointer, screen
//                  reads and window list over D-Bus, the same log)
//   AppProcess     the program under test on that server
//   Session        the three together, started in order, with screenshots
//                  on failure
//   SessionPool    one session reused by the rows of a data-driven test
//
// Which backend runs is chosen by $VELMORA_TEST_BACKEND (Backend.h); a test
// needs to name one only for what only that backend offers (s.x11(),
// s.wayland()).
//
//   Harness::Session s;
//   QVERIFY2(s.start({QSize(1024, 768)}), qPrintable(s.errorString()));
//   s.client.click(169 + 17, 167 + 156);
//   QVERIFY2(s.client.waitUntil([](const QImage &screen) { ... }), "...");
//   QCOMPARE(s.app.waitForExit(5000), 0);
#include "harness/AppProcess.h"
#include "harness/Backend.h"
#include "harness/DisplayClient.h"
#include "harness/DisplayServer.h"
#include "harness/ScreenChecks.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace Harness {

class WaylandProgramClient;
class X11Client;

struct SessionOptions {
    SessionOptions() = default;
    SessionOptions(QSize screen, int dpi = kBaseDpi, QStringList appEnvironment = {})
        : screen(screen), dpi(dpi), appEnvironment(std::move(appEnvironment))
    {
    }
    bool operator==(const SessionOptions &) const = default;

    QSize screen = QSize(1024, 768);
    int dpi = kBaseDpi;         // what the server tells programs (DisplayServer.h)
    QStringList appEnvironment; // extra "NAME=value" for the program
};

// Why the backend chosen for this run cannot give a session these options
// (DisplayServer::refusal()); empty if it can.
QString refusal(const SessionOptions &options);

// A server, a client and the program, started in this order; start() returns
// once the program's window is mapped over the whole screen and painted
// (its four corner pixels white: the launcher's background). Destroyed in
// reverse order. If the current test has failed by then, the destructor saves
// the screen and prints the program's output.
class Session {
public:
    explicit Session(Backend backend = backendFromEnvironment());
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    bool start(const SessionOptions &options = {});
    QString errorString() const { return error_; }
    const SessionOptions &options() const { return options_; }
    QRect screenRect() const { return QRect(QPoint(0, 0), options_.screen); }
    Backend backend() const { return backend_; }

    // The client's X11 extras (keys, window moves, server traces), or null
    // on another backend.
    X11Client *x11() const;
    // The Wayland backends' shared extras (the program's protocol log), or
    // null on X11; a test that needs one compositor's own extras makes its
    // server and client itself.
    WaylandProgramClient *wayland() const;

    // The program's main window: the lowest mapped top-level window, which
    // is the first it maps; none if no window is mapped or the backend
    // cannot tell.
    std::optional<TopLevel> appWindow() const;

    // Saves the current screen under `name` (default: test function and data
    // tag) and returns the file's path.
    QString saveScreen(const QString &name = {});
    // Saves the screen and prints the program's output, and the server's if
    // it has ended, once per session.
    void reportFailure();

private:
    Backend backend_;
    std::unique_ptr<DisplayServer> server_;
    std::unique_ptr<DisplayClient> client_;

public:
    DisplayServer &server;
    DisplayClient &client;
    AppProcess app;

private:
    bool waitForPaintedWindow();

    SessionOptions options_;
    QString error_;
    bool reported_ = false;
};

} // namespace Harness
