#pragma once
// End-to-end harness: the built program under a private X server, driven with
// real pointer and key events (XTest) and checked by reading the screen back.
//
//   XServer     an Xvfb of a given size and dpi on a display number it picks itself
//   XClient     an Xlib connection to it: clicks, keys, screen grabs, top-level windows
//   AppProcess  the built program (path in $VELMORA_BIN) on that display
//   Session     the three together, started in order, with screenshots on failure
//   SessionPool one session reused by the rows of a data-driven test
//
// Typical use:
//
//   XHarness::Session s;
//   QVERIFY2(s.start({QSize(1024, 768)}), qPrintable(s.errorString()));
//   s.x.click(169 + 17, 167 + 156);
//   QVERIFY2(s.x.waitUntil([](const QImage &screen) { ... }), "...");
//   QCOMPARE(s.app.waitForExit(5000), 0);
//
// Nothing here includes Xlib (its macros clash with Qt); window ids and key
// symbols are plain unsigned longs, and the XK_ names of <X11/keysym.h> may be
// used for keys.
#include "harness/ScreenChecks.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct _XDisplay;

namespace XHarness {

// How long the waiting helpers wait unless told otherwise. The program
// answers a click within milliseconds; this only bounds how long a broken
// build makes each failing check wait.
constexpr int kDefaultTimeoutMs = 8000;
// How long a program may take from its start to a painted window.
constexpr int kStartTimeoutMs = 15000;

// ---------------------------------------------------------------------------
// An Xvfb server of its own. Xvfb chooses a free display number and reports
// it on a pipe (-displayfd) once it accepts connections, so parallel tests
// never collide. The root window shows a black-and-white stipple, so a part
// of the screen the program does not cover never looks like a plain colour.
class XServer {
public:
    XServer() = default;
    ~XServer(); // stops the server
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // Starts Xvfb with one screen of `size` at depth 24 and the given dots per
    // inch, and waits until it accepts connections.
    bool start(QSize size = QSize(1024, 768), int dpi = 96);
    void stop();
    bool isRunning() const;

    QString display() const { return display_; } // ":N", for DISPLAY
    QSize size() const { return size_; }
    int dpi() const { return dpi_; }
    QString errorString() const { return error_; }

    // Replaces the server's X resources (the RESOURCE_MANAGER property of the
    // root window, what xrdb would load), e.g. "Xft.dpi:\t192\n". The server
    // runs with -noreset, so they stay while no client is connected.
    bool setResources(const QByteArray &resources);
    bool setXftDpi(int dpi);

    // Changing the screen size while the server runs is not offered: it
    // would need the RandR client library, which is not installed.

private:
    mutable QProcess process_; // mutable: isRunning() collects an exit
    QTemporaryFile log_;
    QString display_;
    QSize size_;
    int dpi_ = 0;
    QString error_;
};

// ---------------------------------------------------------------------------
// One top-level window on the screen (a child of the root window).
struct TopLevel {
    unsigned long id = 0;
    QRect geometry;   // relative to the root window, border not included
    QString title;    // _NET_WM_NAME or WM_NAME
    bool overrideRedirect = false;
};

// An Xlib connection to the test server: synthetic input through XTest and
// exact reads of the screen. Every input call is flushed to the server and
// synchronised before it returns, so a grab that follows sees any effect the
// server itself produces; what the program does with the event happens
// later, so wait for its effect with waitUntil().
class XClient {
public:
    XClient() = default;
    ~XClient();
    XClient(const XClient &) = delete;
    XClient &operator=(const XClient &) = delete;

    bool open(const QString &display); // fails if the server lacks XTest
    void close();
    bool isOpen() const { return display_ != nullptr; }
    _XDisplay *xdisplay() const { return display_; }
    QSize screenSize() const;

    // Pointer (button 1 is the left button).
    void move(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1); // move, press, release
    void click(QPoint p, int button = 1) { click(p.x(), p.y(), button); }
    void doubleClick(int x, int y);           // two clicks with no pause
    QPoint pointer() const;

    // Keys by key symbol (XK_Escape, XK_a, ...); false if the keyboard map
    // has no key for it. They go to the window with the keyboard focus:
    // without a window manager, hand it over with setFocus() first.
    bool keyPress(unsigned long keysym);
    bool keyRelease(unsigned long keysym);
    bool key(unsigned long keysym); // press and release

    // Gives the keyboard focus to a window (without a window manager nobody
    // else does), and reads back who has it.
    void setFocus(unsigned long window);
    unsigned long focus() const;

    // The whole root window, exact pixels, Format_RGB32. Null if reading failed.
    QImage grab() const;
    QRgb pixel(int x, int y) const;

    // Grabs the screen again and again until `done` holds or `timeoutMs`
    // passes. The last grab stays available in lastGrab().
    bool waitUntil(const std::function<bool(const QImage &)> &done, int timeoutMs = kDefaultTimeoutMs);
    const QImage &lastGrab() const { return lastGrab_; }

    // Mapped (viewable) top-level windows, bottom to top in stacking order.
    QList<TopLevel> topLevels() const;
    bool waitForTopLevels(const std::function<bool(const QList<TopLevel> &)> &done,
                          int timeoutMs = kDefaultTimeoutMs);

private:
    void sync() const;

    _XDisplay *display_ = nullptr;
    QImage lastGrab_;
};

// ---------------------------------------------------------------------------
// The built program ($VELMORA_BIN) on a test display, with stdin closed and
// its output kept in a file (printed when the current test fails). Killed
// in the destructor if it is still running.
class AppProcess {
public:
    static constexpr int StillRunning = -1; // waitForExit: not ended in time
    static constexpr int Crashed = -2;      // waitForExit: ended by a signal
    static constexpr int NotStarted = -3;   // waitForExit: never ran

    AppProcess() = default;
    ~AppProcess();
    AppProcess(const AppProcess &) = delete;
    AppProcess &operator=(const AppProcess &) = delete;

    // `environment` adds or overrides variables, as "NAME=value" entries
    // (e.g. "QT_SCALE_FACTOR=2"). The Qt platform is always xcb.
    bool start(const QString &display, const QStringList &environment = {});
    bool isRunning() const;
    // The exit status once the program has ended, or StillRunning / Crashed.
    int waitForExit(int timeoutMs = kDefaultTimeoutMs);
    void kill();
    qint64 pid() const; // of the last start
    QString output() const; // everything it wrote to stdout and stderr
    void printOutput();     // prints output() once (the destructor does on a failed test)
    QString errorString() const { return error_; }

    static QString binary(); // $VELMORA_BIN

private:
    std::unique_ptr<QProcess> process_;
    QTemporaryFile log_;
    QString error_;
    qint64 pid_ = 0;
    bool printed_ = false;
};

// ---------------------------------------------------------------------------
struct SessionOptions {
    SessionOptions() = default;
    SessionOptions(QSize screen, int dpi = 96, QStringList appEnvironment = {})
        : screen(screen), dpi(dpi), appEnvironment(std::move(appEnvironment))
    {
    }
    bool operator==(const SessionOptions &) const = default;

    QSize screen = QSize(1024, 768);
    int dpi = 96;               // Xvfb -dpi and the Xft.dpi resource
    QStringList appEnvironment; // extra "NAME=value" for the program
};

// A server, a client and the program, started in this order; start() returns
// once the program's window is mapped over the whole screen and painted
// (its four corner pixels white: the launcher's background). Destroyed in
// reverse order. If the current test has failed by then, the destructor saves
// the screen and prints the program's output.
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    bool start(const SessionOptions &options = {});
    QString errorString() const { return error_; }
    const SessionOptions &options() const { return options_; }
    QRect screenRect() const { return QRect(QPoint(0, 0), options_.screen); }

    // The program's main window: the lowest mapped top-level window, which
    // is the first it maps; none if no window is mapped.
    std::optional<TopLevel> appWindow() const;

    // Saves the current screen under `name` (default: test function and data
    // tag) and returns the file's path.
    QString saveScreen(const QString &name = {});
    // Saves the screen and prints the program's output, once per session.
    void reportFailure();

    XServer server;
    XClient x;
    AppProcess app;

private:
    SessionOptions options_;
    QString error_;
    bool reported_ = false;
};

// Keeps one session for consecutive rows of a data-driven test that use the
// same options; a row that fails drops it so the next row starts afresh.
//
//   auto lease = pool.acquire(options);
//   QVERIFY2(lease, qPrintable(pool.errorString()));
//   lease->x.click(...);
class SessionPool {
public:
    class Lease {
    public:
        Lease(SessionPool *pool, Session *session) : pool_(pool), session_(session) {}
        Lease(Lease &&other) noexcept : pool_(other.pool_), session_(other.session_) { other.session_ = nullptr; }
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease(); // on a failed row: screenshot, program output, session dropped
        explicit operator bool() const { return session_ != nullptr; }
        Session *operator->() const { return session_; }
        Session &operator*() const { return *session_; }

    private:
        SessionPool *pool_;
        Session *session_;
    };

    // The kept session if it has these options and its program still runs,
    // otherwise a new one (false Lease if it did not start).
    Lease acquire(const SessionOptions &options);
    void clear();
    QString errorString() const { return error_; }

private:
    std::unique_ptr<Session> session_;
    QString error_;
};

} // namespace XHarness
