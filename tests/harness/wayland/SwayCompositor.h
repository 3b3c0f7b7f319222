#pragma once
// A private sway compositor for end-to-end tests: headless outputs drawn by
// the pixman renderer, no input devices of its own (tests bring a virtual
// pointer), optional XWayland. Queried and changed through sway's IPC with
// swaymsg.
//
//   Harness::SwayCompositor sway;
//   QVERIFY2(sway.start({{{QSize(1024, 768), 1}}}), qPrintable(sway.errorString()));
//   sway.setOutputMode("HEADLESS-1", QSize(2048, 1536), 2);
//
// Tests meet it through SwayServer, the Wayland backend's DisplayServer.
//
// Sway refuses to run as root; under root it runs as nobody:nogroup in a
// runtime directory of its own, which root's clients can still reach.
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace Harness {

// One headless output: its mode in device pixels and its scale.
struct SwayOutputMode {
    QSize mode = QSize(1024, 768);
    double scale = 1;
    bool operator==(const SwayOutputMode &) const = default;
};

struct SwayOptions {
    // Named HEADLESS-1, HEADLESS-2, ...; they stand side by side, left to
    // right in this order, top-aligned.
    QList<SwayOutputMode> outputs = {SwayOutputMode{}};
    bool xwayland = false; // an X server for X11 clients
    // Sway's headless backend draws the pointer into the outputs' images, so
    // every screen read would show it. Unless asked for, it is drawn from a
    // cursor theme of transparent images, for sway and for its clients
    // (through clientEnvironment()): reads then hold only what the clients
    // drew, while clients set and hide their cursors as usual.
    bool visiblePointer = false;
    // Moving the pointer onto another output or window focuses it, as for a
    // user with sway's default settings. A change of focus holds back the
    // pointer's entry into the new window until the clients have answered
    // it, and a click made meanwhile reaches no window: off, the pointer
    // enters a window as it reaches it.
    bool focusFollowsPointer = true;
    bool operator==(const SwayOptions &) const = default;
};

class SwayCompositor {
public:
    // An output as sway reports it.
    struct Output {
        QString name;       // "HEADLESS-1"
        QRect logical;      // place and size in the layout, logical pixels
        QSize mode;         // device pixels
        double scale = 1;
        bool focused = false; // holds the focused workspace
        bool active = false;
    };

    // A client window (a view) in sway's tree.
    struct Window {
        qint64 id = 0;     // sway's own id of the container
        qint64 pid = 0;
        QString appId;     // Wayland app_id, or the X11 class under XWayland
        QString title;
        QString output;    // the output whose workspace holds it
        QRect rect;        // logical pixels, in the layout
        bool fullscreen = false;
        bool focused = false;
        bool xwayland = false;
    };

    SwayCompositor() = default;
    ~SwayCompositor(); // stops the compositor
    SwayCompositor(const SwayCompositor &) = delete;
    SwayCompositor &operator=(const SwayCompositor &) = delete;

    // Starts sway and waits until its Wayland socket accepts connections and
    // its IPC reports every output active.
    bool start(const SwayOptions &options = {});
    // SIGTERM, then SIGKILL; removes the runtime directories.
    void stop();
    bool isRunning() const;
    QString errorString() const { return error_; }
    const SwayOptions &options() const { return options_; }
    qint64 pid() const { return pid_; }
    QString log() const; // what sway wrote to stdout and stderr

    // Where clients find it. The Wayland socket is an absolute path, valid
    // as WAYLAND_DISPLAY; the X display is ":N", empty without XWayland.
    QString waylandSocket() const { return waylandSocket_; }
    QString ipcSocket() const { return ipcSocket_; }
    QString x11Display() const { return x11Display_; }
    // "NAME=value" entries for a client: WAYLAND_DISPLAY, an XDG_RUNTIME_DIR
    // owned by the test's own user, DISPLAY (empty without XWayland, so no
    // X11 client reaches another server by accident), and the cursor theme
    // unless the pointer is visible.
    QStringList clientEnvironment() const;

    // Runs a sway command ("output HEADLESS-1 scale 2"); false with the
    // compositor's message in errorString() if it was refused.
    bool command(const QString &command);
    // Changes an output's mode and scale at once.
    bool setOutputMode(const QString &output, QSize mode, double scale);

    QList<Output> outputs() const;
    std::optional<Output> focusedOutput() const;
    QJsonObject tree() const; // swaymsg -t get_tree
    QList<Window> windows() const;
    std::optional<Window> windowOf(qint64 pid) const;

private:
    QByteArray ipc(const QStringList &arguments) const; // swaymsg's raw JSON answer
    QString config() const;
    bool writeHiddenCursorTheme();
    bool waitUntilReady();
    QString findX11Display() const;
    bool admitTestUserToX11();

    SwayOptions options_;
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<QTemporaryDir> runtimeDir_; // the compositor's, owned by its user
    std::unique_ptr<QTemporaryDir> clientDir_;  // the clients', owned by the test's user
    QTemporaryFile log_;
    QString waylandSocket_;
    QString ipcSocket_;
    QString x11Display_;
    qint64 pid_ = 0;
    mutable QString error_;
};

} // namespace Harness
