#pragma once
// What the display servers of the KWin and GNOME backends (KWinServer,
// GnomeShellServer) share: a Wayland compositor of the test's own that runs
// in a folder of its own, which serves as its home and runtime directory,
// with a session bus of its own there (SessionBus), so nothing of the
// machine's user, desktop or session bus reaches it. The compositor's
// output and the bus's go to one log, which a failed start adds to its
// error. Its Wayland socket is a name in the folder.
//
// The program runs on Qt's Wayland platform with its protocol log on
// (WAYLAND_DEBUG=client), which the client reads (ProtocolTrace).
//
// Sway (SwayServer) is started apart: with no bus, and under an account of
// its own when the tests run as root.
#include "harness/DisplayServer.h"
#include "harness/SessionBus.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <span>

namespace Harness {

class CompositorServer : public DisplayServer {
public:
    ~CompositorServer() override; // stops the compositor and its bus

    // SIGTERM, then SIGKILL, to the compositor and then to the bus; removes
    // the folder.
    void stop() override;
    bool isRunning() const override;
    // What the compositor and the bus wrote, and once the compositor has
    // ended, how it ended.
    QString log() const override;
    // clientEnvironment() and Qt's Wayland platform with the protocol log.
    QStringList programEnvironment() const override;

    // Where clients find the compositor: the Wayland socket as an absolute
    // path (valid as WAYLAND_DISPLAY), the session bus's address.
    QString waylandSocket() const { return waylandSocket_; }
    QString busAddress() const { return bus_.address(); }
    // "NAME=value" entries for a Wayland client: WAYLAND_DISPLAY and
    // XDG_RUNTIME_DIR; DISPLAY empty, so no X11 client reaches another
    // server by accident.
    QStringList clientEnvironment() const;

protected:
    // The name of the Wayland socket that the compositor is told to make
    // in its runtime directory.
    static constexpr const char *kWaylandSocketName = "wayland-velmora";

    // `name` names the compositor in messages and the log ("KWin"); it may
    // take `stopTimeoutMs` to end after SIGTERM, and as long after SIGKILL.
    CompositorServer(QString name, int stopTimeoutMs) : name_(std::move(name)), stopTimeoutMs_(stopTimeoutMs) {}

    // Makes a new folder below the temporary one, "velmora-<kind>-...", with
    // the home folder in it, empties the log, and starts the bus.
    bool prepareFolder(const char *kind);
    // The path of `name` in the folder, and in the home folder (the home
    // folder's own without a name); empty while there is no folder.
    QString folderPath(const QString &name) const;
    QString homePath(const QString &name = {}) const;
    // Starts `program` with `arguments` in the folder: the test's own
    // environment without the variables that would lead it to another
    // display, bus, desktop or configuration, nor those named in
    // `withheld`; HOME, XDG_RUNTIME_DIR and the bus from the folder; then
    // the "NAME=value" entries of `environment`.
    bool startCompositor(const QString &program, const QStringList &arguments, std::span<const char *const> withheld,
                         const QStringList &environment);
    // Waits up to `timeoutMs` until the Wayland socket accepts connections
    // and `ready` holds. If it does not, errorString() says whether the
    // compositor ended, or what `why` tells of the last look.
    bool waitUntilReady(int timeoutMs, const std::function<bool()> &ready, const std::function<QString()> &why);
    // For a start that failed: adds the log to errorString(), stops, and
    // returns false.
    bool failStart();

private:
    QString name_;
    int stopTimeoutMs_;
    std::unique_ptr<QTemporaryDir> dir_;
    QTemporaryFile log_;
    SessionBus bus_;
    std::unique_ptr<QProcess> process_;
    QString waylandSocket_;
};

} // namespace Harness
