#include "harness/kwin/KWinServer.h"

#include "harness/ChildProcess.h"
#include "harness/UnixSocket.h"
#include "harness/Wait.h"
#include "harness/kwin/KWinClient.h"
#include "harness/kwin/KWinScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cmath>

namespace Harness {

namespace {

// What KWin's folder holds besides the bus's files: the copy of KWin, the
// home folder, and the Wayland socket (a name in the folder, which is
// KWin's runtime directory).
constexpr const char *kKWinCopy = "kwin_wayland";
constexpr const char *kHome = "home";
constexpr const char *kWaylandSocket = "wayland-velmora";
// The first KWin version without a virtual backend that reads its own
// screen back on a machine without a GPU.
constexpr int kHostedMajorVersion = 6;
// KWin's X server is this much wider and higher than its window, and the
// X server's pointer waits in that margin, where no motion of it reaches
// KWin.
constexpr int kHostMargin = 16;
// KWin 6 gives a new output a scale of its own choosing, whatever its
// command line says, unless its output configuration names one: the one
// output of its X11 backend, at the screen's mode and scale. Every other
// setting is KWin's default, as KWin writes them itself.
constexpr const char *kOutputConfigPath = ".config/kwinoutputconfig.json";
constexpr const char *kOutputConfig = R"([
  {"name": "outputs", "data": [{
    "connectorName": "X11-0", "mode": {"width": %1, "height": %2, "refreshRate": 60000}, "scale": %3,
    "transform": "Normal", "overscan": 0, "rgbRange": "Automatic", "vrrPolicy": "Never",
    "highDynamicRange": false, "wideColorGamut": false, "autoRotation": "InTabletMode",
    "iccProfilePath": "", "colorProfileSource": "sRGB", "brightness": 1, "allowSdrSoftwareBrightness": true
  }]},
  {"name": "setups", "data": [{"lidClosed": false, "outputs": [
    {"enabled": true, "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}
  ]}]}
]
)";
// Variables of the test's own environment that would lead KWin to another
// display, bus, desktop or configuration, or choose Qt settings for it.
constexpr const char *kWithheldVariables[] = {
    "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "WAYLAND_DEBUG", "DBUS_SESSION_BUS_ADDRESS",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
    "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
    "KDE_SESSION_VERSION", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    // KWin 5's screen reads need its OpenGL compositing (on Mesa's software
    // renderer here): no other may be chosen.
    "KWIN_COMPOSE",
};

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// The major version of the installed KWin ("kwin 6.3.6"); 0 if unknown.
int kwinMajorVersion()
{
    static const int major = [] {
        QProcess kwin;
        kwin.start(QStringLiteral("kwin_wayland"), {QStringLiteral("--version")});
        if (!kwin.waitForFinished(kProcessStartMs))
            return 0;
        const QString text = QString::fromLocal8Bit(kwin.readAllStandardOutput()).trimmed();
        return text.section(QLatin1Char(' '), -1).section(QLatin1Char('.'), 0, 0).toInt();
    }();
    return major;
}

} // namespace

KWinServer::~KWinServer()
{
    stop();
}

bool KWinServer::start(const ScreenOptions &screen)
{
    stop();
    screen_ = screen;
    error_.clear();
    const QSizeF logical = QSizeF(screen.size) / scale();
    if (logical.width() != std::round(logical.width()) || logical.height() != std::round(logical.height())) {
        error_ = QStringLiteral("KWin's output has a whole logical size, and %1 x %2 at scale %3 is %4 x %5")
                     .arg(screen.size.width())
                     .arg(screen.size.height())
                     .arg(number(scale()), number(logical.width()), number(logical.height()));
        return false;
    }
    QString kwin;
    if (!prepareFolder(&kwin) || !startBus() || !startHost() || !startKWin(kwin, logical.toSize()) ||
        !waitUntilReady()) {
        error_ += QStringLiteral("\nKWin's log:\n") + log();
        stop();
        return false;
    }
    return true;
}

bool KWinServer::prepareFolder(QString *kwin)
{
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-kwin-XXXXXX"));
    if (!dir_->isValid() || !(log_.isOpen() || log_.open()) || !log_.resize(0)) {
        error_ = QStringLiteral("cannot create KWin's folder or its log file");
        return false;
    }
    const QString installed = QStandardPaths::findExecutable(QLatin1String(kKWinCopy));
    if (installed.isEmpty()) {
        error_ = QStringLiteral("kwin_wayland is not installed");
        return false;
    }
    *kwin = dir_->filePath(QLatin1String(kKWinCopy));
    if (!QFile::copy(installed, *kwin) || !QDir(dir_->path()).mkdir(QLatin1String(kHome))) {
        error_ = QStringLiteral("cannot copy %1 into %2").arg(installed, dir_->path());
        return false;
    }
    return true;
}

bool KWinServer::startBus()
{
    if (!bus_.start(dir_->path(), log_.fileName())) {
        error_ = bus_.errorString();
        return false;
    }
    busAddress_ = bus_.address();
    return true;
}

bool KWinServer::startHost()
{
    if (kwinMajorVersion() < kHostedMajorVersion)
        return true;
    host_ = std::make_unique<XvfbServer>();
    const QSize size = screen_.size + QSize(kHostMargin, kHostMargin);
    X11Client pointer;
    if (!host_->start(size) || !pointer.open(host_->display())) {
        error_ = QStringLiteral("cannot start KWin's X server: %1").arg(host_->errorString() + pointer.errorString());
        return false;
    }
    pointer.move(size.width() - 1, size.height() - 1);

    const QDir home(dir_->filePath(QLatin1String(kHome)));
    QFile config(home.filePath(QLatin1String(kOutputConfigPath)));
    const QByteArray text = QString::fromLatin1(kOutputConfig)
                                .arg(screen_.size.width())
                                .arg(screen_.size.height())
                                .arg(number(scale()))
                                .toUtf8();
    if (!home.mkpath(QFileInfo(config).path()) || !config.open(QIODevice::WriteOnly) ||
        config.write(text) != text.size()) {
        error_ = QStringLiteral("cannot write %1").arg(config.fileName());
        return false;
    }
    return true;
}

bool KWinServer::startKWin(const QString &kwin, QSize logical)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kWithheldVariables)
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), dir_->filePath(QLatin1String(kHome)));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->path());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
    // Screen reads, fake input and the window list are KWin's privileged
    // interfaces: offered to the test's clients without asking.
    env.insert(QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS"), QStringLiteral("1"));
    env.insert(QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS"), QStringLiteral("1"));

    kwin_ = std::make_unique<QProcess>();
    kwin_->setProcessEnvironment(env);
    prepareServerProcess(*kwin_, log_.fileName());
    const QStringList backend = host_ ? QStringList{QStringLiteral("--x11-display"), host_->display()}
                                      : QStringList{QStringLiteral("--virtual")};
    kwin_->start(kwin, backend + QStringList{QStringLiteral("--width"), QString::number(logical.width()),
                                             QStringLiteral("--height"), QString::number(logical.height()),
                                             QStringLiteral("--scale"), number(scale()), QStringLiteral("--socket"),
                                             QLatin1String(kWaylandSocket), QStringLiteral("--no-lockscreen"),
                                             QStringLiteral("--no-global-shortcuts"),
                                             QStringLiteral("--no-kactivities")});
    if (!kwin_->waitForStarted(kProcessStartMs)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(kwin, kwin_->errorString());
        return false;
    }
    waylandSocket_ = dir_->filePath(QLatin1String(kWaylandSocket));
    return true;
}

// KWin makes its Wayland socket before its output and its effects are set
// up: ready is when a read of the screen, which needs both, comes back.
bool KWinServer::waitUntilReady()
{
    KWinScreen screen;
    QSize seen;
    bool ended = false;
    const bool ready = waitFor(
        [&] {
            if (!isRunning())
                return ended = true;
            if (!acceptsConnections(waylandSocket_) || (!screen.isOpen() && !screen.open(*this)))
                return false;
            seen = screen.grab().size();
            return !seen.isEmpty();
        },
        kStartTimeoutMs);
    if (ended) {
        error_ = QStringLiteral("KWin ended at start-up");
        return false;
    }
    if (!ready) {
        error_ = QStringLiteral("KWin was not ready within %1 ms (%2)").arg(kStartTimeoutMs).arg(screen.errorString());
        return false;
    }
    if (seen != screen_.size) {
        error_ = QStringLiteral("KWin's screen is %1 x %2, not %3 x %4")
                     .arg(seen.width())
                     .arg(seen.height())
                     .arg(screen_.size.width())
                     .arg(screen_.size.height());
        return false;
    }
    return true;
}

void KWinServer::stopProcess(std::unique_ptr<QProcess> &process)
{
    if (process)
        Harness::stopProcess(*process, kProcessStopMs);
    process.reset();
}

void KWinServer::stop()
{
    stopProcess(kwin_);
    host_.reset();
    bus_.stop();
    dir_.reset();
    waylandSocket_.clear();
    busAddress_.clear();
}

bool KWinServer::isRunning() const
{
    return kwin_ && kwin_->state() != QProcess::NotRunning && !kwin_->waitForFinished(0);
}

QString KWinServer::log() const
{
    QString text = readLog(log_.fileName());
    if (kwin_ && !isRunning())
        text += kwin_->exitStatus() == QProcess::CrashExit
                    ? QStringLiteral("(KWin ended by a signal)\n")
                    : QStringLiteral("(KWin ended with status %1)\n").arg(kwin_->exitCode());
    return text;
}

QString KWinServer::hostDisplay() const
{
    return host_ ? host_->display() : QString();
}

QStringList KWinServer::clientEnvironment() const
{
    return {
        QStringLiteral("WAYLAND_DISPLAY=") + waylandSocket_,
        QStringLiteral("XDG_RUNTIME_DIR=") + (dir_ ? dir_->path() : QString()),
        QStringLiteral("DISPLAY="),
    };
}

QStringList KWinServer::programEnvironment() const
{
    return clientEnvironment() << QStringLiteral("QT_QPA_PLATFORM=wayland") << QStringLiteral("WAYLAND_DEBUG=client");
}

std::unique_ptr<DisplayClient> KWinServer::createClient() const
{
    return std::make_unique<KWinClient>();
}

} // namespace Harness
