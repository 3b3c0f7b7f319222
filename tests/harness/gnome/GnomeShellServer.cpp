#include "harness/gnome/GnomeShellServer.h"

#include "harness/Wait.h"
#include "harness/gnome/DisplayConfig.h"
#include "harness/gnome/GnomeClient.h"
#include "harness/gnome/ShellConnection.h"
#include "harness/gnome/ShellPointer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
// The name the shell's folder is known by; what the folder holds besides
// the home folder and the bus's files: where screen reads go. The home
// folder holds the configuration.
constexpr const char *kFolderKind = "gnome";
constexpr const char *kScreens = "screens";
constexpr const char *kConfig = ".config";
constexpr const char *kSettingsFile = ".config/glib-2.0/settings/keyfile";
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
// another system bus, seat, session or configuration, besides those every
// compositor goes without (CompositorServer).
constexpr const char *kWithheldVariables[] = {
    "DBUS_SYSTEM_BUS_ADDRESS", "XDG_SESSION_ID", "XDG_SEAT", "XDG_VTNR", "GSETTINGS_BACKEND",
    "GNOME_SHELL_SESSION_MODE",
};

} // namespace

GnomeShellServer::GnomeShellServer(Scales scales)
    : CompositorServer(QStringLiteral("GNOME Shell"), kShellStopMs), scales_(scales)
{
}

bool GnomeShellServer::start(const ScreenOptions &screen)
{
    stop();
    screen_ = screen;
    error_.clear();
    if (!prepareFolder(kFolderKind) || !writeSettings() || !startShell() || !waitForStartUp() || !setUp())
        return failStart();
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

bool GnomeShellServer::writeSettings()
{
    const QString settingsPath = homePath(QLatin1String(kSettingsFile));
    QFile settings(settingsPath);
    const QByteArray text = QByteArray(scales_ == Scales::Fractional ? kFractionalSettings : "") + kSettings;
    if (!QDir().mkpath(QFileInfo(settingsPath).path()) || !QDir().mkpath(screenFolder()) ||
        !settings.open(QIODevice::WriteOnly) || settings.write(text) != text.size()) {
        error_ = QStringLiteral("cannot write %1").arg(settingsPath);
        return false;
    }
    return true;
}

bool GnomeShellServer::startShell()
{
    // No accessibility bus: the shell would start one of its own, which
    // outlives it. The session bus stands in for the system bus.
    const QStringList environment{
        QStringLiteral("XDG_CONFIG_HOME=") + homePath(QLatin1String(kConfig)),
        QStringLiteral("GSETTINGS_BACKEND=keyfile"),
        QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS=") + busAddress(),
        QStringLiteral("NO_AT_BRIDGE=1"),
        QStringLiteral("GTK_A11Y=none"),
    };
    const QString mode = QStringLiteral("%1x%2").arg(screen_.size.width()).arg(screen_.size.height());
    return startCompositor(QStringLiteral("gnome-shell"),
                           {QStringLiteral("--headless"), QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                            QStringLiteral("--unsafe-mode"), QStringLiteral("--virtual-monitor"), mode,
                            QStringLiteral("--wayland-display=") + QLatin1String(kWaylandSocketName)},
                           kWithheldVariables, environment);
}

// The shell makes its Wayland socket early, and takes its name on the bus
// once its JavaScript runs; ready is when a script says its start-up is
// over.
bool GnomeShellServer::waitForStartUp()
{
    ShellConnection shell;
    const auto started = [&] {
        return (shell.isOpen() || shell.open(busAddress(), screenFolder())) &&
               shell.eval(QLatin1String(kStartedScript)) == QStringLiteral("true");
    };
    return waitUntilReady(kShellStartTimeoutMs, started, [&] { return shell.errorString(); });
}

bool GnomeShellServer::setUp()
{
    ShellConnection shell;
    if (!shell.open(busAddress(), screenFolder()) ||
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

QString GnomeShellServer::screenFolder() const
{
    return folderPath(QLatin1String(kScreens));
}

std::unique_ptr<DisplayClient> GnomeShellServer::createClient() const
{
    return std::make_unique<GnomeClient>();
}

} // namespace Harness
