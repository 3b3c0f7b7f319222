#include "harness/gnome/GnomeShellServer.h"

#include "harness/ChildProcess.h"
#include "harness/UnixSocket.h"
#include "harness/Wait.h"
#include "harness/gnome/DisplayConfig.h"
#include "harness/gnome/GnomeClient.h"
#include "harness/gnome/ShellConnection.h"
#include "harness/gnome/ShellPointer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cmath>

namespace Harness {

namespace {

// How long the shell may take to end after SIGTERM (and after SIGKILL).
constexpr int kShellStopMs = 5000;
// The shell takes several seconds to start on two cores; more with other
// tests beside it.
constexpr int kShellStartTimeoutMs = 40000;
// The compositor offers no scale but 1 at which a monitor's logical area
// comes out less than this many logical pixels.
constexpr double kLeastLogicalArea = 800 * 480;
// What the folder holds besides the bus's files: the home folder with the
// configuration in it, where screen reads go, and the Wayland socket (a
// name in the folder, which is the shell's runtime directory).
constexpr const char *kHome = "home";
constexpr const char *kConfig = "home/.config";
constexpr const char *kSettingsFile = "home/.config/glib-2.0/settings/keyfile";
constexpr const char *kScreens = "screens";
constexpr const char *kWaylandSocket = "wayland-velmora";
// The shell's settings, read from the key file (GSETTINGS_BACKEND=keyfile):
// fractional scales (a framebuffer per monitor at its device resolution)
// where asked for; no hot corner, which the pointer in the top-left corner
// would set off; no animations, so the overview goes at once; no lock and
// no blanking in a long test.
constexpr const char *kFractionalSettings = R"([org/gnome/mutter]
experimental-features=['scale-monitor-framebuffer']

)";
constexpr const char *kSettings = R"([org/gnome/desktop/interface]
enable-hot-corners=false
enable-animations=false

[org/gnome/desktop/session]
idle-delay=uint32 0

[org/gnome/desktop/screensaver]
lock-enabled=false
idle-activation-enabled=false

[org/gnome/desktop/notifications]
show-banners=false
)";
// Tells that the shell's start-up is over. It is only read: GNOME Shell 48
// never ends its start-up while the overview is hidden again and again.
constexpr const char *kStartedScript = "!Main.layoutManager._startingUp";
// Hides the overview the shell starts in and holds back notification
// banners; its value tells that the overview has gone.
constexpr const char *kSetUpScript = "Main.overview.hide(); Main.messageTray.bannerBlocked = true; !Main.overview.visible";
// Variables of the test's own environment that would lead the shell to
// another display, bus, desktop or configuration.
constexpr const char *kWithheldVariables[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "WAYLAND_DEBUG", "DBUS_SESSION_BUS_ADDRESS",
    "DBUS_SYSTEM_BUS_ADDRESS", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
    "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "XDG_SESSION_DESKTOP", "XDG_SESSION_ID", "XDG_SEAT",
    "XDG_VTNR", "DESKTOP_SESSION", "GSETTINGS_BACKEND", "GNOME_SHELL_SESSION_MODE",
};

} // namespace

GnomeShellServer::~GnomeShellServer()
{
    stop();
}

bool GnomeShellServer::start(const ScreenOptions &screen)
{
    stop();
    screen_ = screen;
    error_.clear();
    if (!prepareFolder())
        return false;
    if (!bus_.start(dir_->path(), log_.fileName())) {
        error_ = bus_.errorString();
        stop();
        return false;
    }
    if (!startShell() || !waitUntilReady() || !setUp()) {
        error_ += QStringLiteral("\nGNOME Shell's log:\n") + log();
        stop();
        return false;
    }
    return true;
}

QString GnomeShellServer::refusal(const ScreenOptions &screen) const
{
    const double scale = double(screen.dpi) / kBaseDpi;
    if (scales_ == Scales::Whole && scale != std::floor(scale))
        return QStringLiteral("GNOME with fractional scaling off offers no scale %1").arg(scale);
    const double area = screen.size.width() * screen.size.height() / (scale * scale);
    if (scale == 1 || area >= kLeastLogicalArea) // its starting scale
        return {};
    return QStringLiteral("GNOME offers no scale %1 for %2 x %3: it would leave less than 800 x 480 logical pixels")
        .arg(scale)
        .arg(screen.size.width())
        .arg(screen.size.height());
}

bool GnomeShellServer::prepareFolder()
{
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-gnome-XXXXXX"));
    if (!dir_->isValid() || !(log_.isOpen() || log_.open()) || !log_.resize(0)) {
        error_ = QStringLiteral("cannot create the shell's folder or its log file");
        return false;
    }
    const QDir dir(dir_->path());
    const QString settingsPath = dir.filePath(QLatin1String(kSettingsFile));
    QFile settings(settingsPath);
    const QByteArray text = QByteArray(scales_ == Scales::Fractional ? kFractionalSettings : "") + kSettings;
    if (!dir.mkpath(QFileInfo(settingsPath).path()) || !dir.mkpath(QLatin1String(kScreens)) ||
        !settings.open(QIODevice::WriteOnly) || settings.write(text) != text.size()) {
        error_ = QStringLiteral("cannot write %1").arg(settingsPath);
        return false;
    }
    return true;
}

bool GnomeShellServer::startShell()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kWithheldVariables)
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), dir_->filePath(QLatin1String(kHome)));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->filePath(QLatin1String(kConfig)));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->path());
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus_.address());
    // No accessibility bus: the shell would start one of its own, which
    // outlives it.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    env.insert(QStringLiteral("GTK_A11Y"), QStringLiteral("none"));

    shell_ = std::make_unique<QProcess>();
    shell_->setProcessEnvironment(env);
    prepareServerProcess(*shell_, log_.fileName());
    const QString mode = QStringLiteral("%1x%2").arg(screen_.size.width()).arg(screen_.size.height());
    shell_->start(QStringLiteral("gnome-shell"),
                  {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                   QStringLiteral("--unsafe-mode"), QStringLiteral("--virtual-monitor"), mode,
                   QStringLiteral("--wayland-display=") + QLatin1String(kWaylandSocket)});
    if (!shell_->waitForStarted(kProcessStartMs)) {
        error_ = QStringLiteral("cannot start gnome-shell: %1").arg(shell_->errorString());
        return false;
    }
    waylandSocket_ = dir_->filePath(QLatin1String(kWaylandSocket));
    return true;
}

// The shell makes its Wayland socket early, and takes its name on the bus
// once its JavaScript runs; ready is when a script says its start-up is
// over.
bool GnomeShellServer::waitUntilReady()
{
    ShellConnection shell;
    bool ended = false;
    const bool ready = waitFor(
        [&] {
            if (!isRunning())
                return ended = true;
            if (!acceptsConnections(waylandSocket_) || (!shell.isOpen() && !shell.open(bus_.address(), screenFolder())))
                return false;
            return shell.eval(QLatin1String(kStartedScript)) == QStringLiteral("true");
        },
        kShellStartTimeoutMs);
    if (ended) {
        error_ = QStringLiteral("GNOME Shell ended at start-up");
        return false;
    }
    if (!ready) {
        error_ = QStringLiteral("GNOME Shell was not ready within %1 ms (%2)")
                     .arg(kShellStartTimeoutMs)
                     .arg(shell.errorString());
        return false;
    }
    return true;
}

bool GnomeShellServer::setUp()
{
    ShellConnection shell;
    if (!shell.open(bus_.address(), screenFolder()) ||
        !waitFor([&] { return shell.eval(QLatin1String(kSetUpScript)) == QStringLiteral("true"); })) {
        error_ = QStringLiteral("GNOME Shell's overview did not go (%1)").arg(shell.errorString());
        return false;
    }
    if (!ShellPointer::create(shell, &error_))
        return false;
    DisplayConfig config(shell.connectionName());
    if (!config.apply(screen_.size, scale())) {
        error_ = config.errorString();
        return false;
    }
    QSize seen;
    if (!waitFor([&] { return (seen = shell.grab().size()) == screen_.size; })) {
        error_ = QStringLiteral("GNOME Shell's screen is %1 x %2, not %3 x %4 (%5)")
                     .arg(seen.width())
                     .arg(seen.height())
                     .arg(screen_.size.width())
                     .arg(screen_.size.height())
                     .arg(shell.errorString());
        return false;
    }
    return true;
}

void GnomeShellServer::stop()
{
    if (shell_)
        stopProcess(*shell_, kShellStopMs);
    shell_.reset();
    bus_.stop();
    dir_.reset();
    waylandSocket_.clear();
}

bool GnomeShellServer::isRunning() const
{
    return shell_ && shell_->state() != QProcess::NotRunning && !shell_->waitForFinished(0);
}

QString GnomeShellServer::screenFolder() const
{
    return dir_ ? dir_->filePath(QLatin1String(kScreens)) : QString();
}

QString GnomeShellServer::log() const
{
    QString text = readLog(log_.fileName());
    if (shell_ && !isRunning())
        text += shell_->exitStatus() == QProcess::CrashExit
                    ? QStringLiteral("(GNOME Shell ended by a signal)\n")
                    : QStringLiteral("(GNOME Shell ended with status %1)\n").arg(shell_->exitCode());
    return text;
}

QStringList GnomeShellServer::programEnvironment() const
{
    return {
        QStringLiteral("WAYLAND_DISPLAY=") + waylandSocket_,
        QStringLiteral("XDG_RUNTIME_DIR=") + (dir_ ? dir_->path() : QString()),
        QStringLiteral("DISPLAY="),
        QStringLiteral("QT_QPA_PLATFORM=wayland"),
        QStringLiteral("WAYLAND_DEBUG=client"),
    };
}

std::unique_ptr<DisplayClient> GnomeShellServer::createClient() const
{
    return std::make_unique<GnomeClient>();
}

} // namespace Harness
