#include "harness/kwin/KWinServer.h"

#include "harness/ChildProcess.h"
#include "harness/Wait.h"
#include "harness/kwin/KWinClient.h"
#include "harness/kwin/KWinScreen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace Harness {

namespace {

// The name KWin's folder is known by, and its copy of KWin there.
constexpr const char *kFolderKind = "kwin";
constexpr const char *kKWinCopy = "kwin_wayland";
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
// Variables of the test's own environment that would lead KWin to a KDE
// session, or choose Qt settings for it, besides those every compositor
// goes without (CompositorServer).
constexpr const char *kWithheldVariables[] = {
    "KDE_FULL_SESSION", "KDE_SESSION_VERSION", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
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

KWinServer::KWinServer() : CompositorServer(QStringLiteral("KWin"), kProcessStopMs) {}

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
    if (!prepareFolder(kFolderKind) || !copyKWin(&kwin) || !startHost() || !startKWin(kwin, logical.toSize()) ||
        !waitForScreen())
        return failStart();
    return true;
}

bool KWinServer::copyKWin(QString *kwin)
{
    const QString installed = QStandardPaths::findExecutable(QLatin1String(kKWinCopy));
    if (installed.isEmpty()) {
        error_ = QStringLiteral("kwin_wayland is not installed");
        return false;
    }
    *kwin = folderPath(QLatin1String(kKWinCopy));
    if (!QFile::copy(installed, *kwin)) {
        error_ = QStringLiteral("cannot copy %1 into %2").arg(installed, folderPath({}));
        return false;
    }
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

    QFile config(homePath(QLatin1String(kOutputConfigPath)));
    const QByteArray text = QString::fromLatin1(kOutputConfig)
                                .arg(screen_.size.width())
                                .arg(screen_.size.height())
                                .arg(number(scale()))
                                .toUtf8();
    if (!QDir().mkpath(QFileInfo(config).path()) || !config.open(QIODevice::WriteOnly) ||
        config.write(text) != text.size()) {
        error_ = QStringLiteral("cannot write %1").arg(config.fileName());
        return false;
    }
    return true;
}

bool KWinServer::startKWin(const QString &kwin, QSize logical)
{
    // Screen reads, fake input and the window list are KWin's privileged
    // interfaces: offered to the test's clients without asking.
    const QStringList environment{QStringLiteral("KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1"),
                                  QStringLiteral("KWIN_WAYLAND_NO_PERMISSION_CHECKS=1")};
    const QStringList backend = host_ ? QStringList{QStringLiteral("--x11-display"), host_->display()}
                                      : QStringList{QStringLiteral("--virtual")};
    return startCompositor(kwin,
                           backend + QStringList{QStringLiteral("--width"), QString::number(logical.width()),
                                                 QStringLiteral("--height"), QString::number(logical.height()),
                                                 QStringLiteral("--scale"), number(scale()), QStringLiteral("--socket"),
                                                 QLatin1String(kWaylandSocketName), QStringLiteral("--no-lockscreen"),
                                                 QStringLiteral("--no-global-shortcuts"),
                                                 QStringLiteral("--no-kactivities")},
                           kWithheldVariables, environment);
}

// KWin makes its Wayland socket before its output and its effects are set
// up: ready is when a read of the screen, which needs both, comes back.
bool KWinServer::waitForScreen()
{
    KWinScreen screen;
    QSize seen;
    const auto read = [&] {
        if (!screen.isOpen() && !screen.open(*this))
            return false;
        seen = screen.grab().size();
        return !seen.isEmpty();
    };
    if (!CompositorServer::waitUntilReady(kStartTimeoutMs, read, [&] { return screen.errorString(); }))
        return false;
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

void KWinServer::stop()
{
    CompositorServer::stop();
    host_.reset();
}

QString KWinServer::hostDisplay() const
{
    return host_ ? host_->display() : QString();
}

std::unique_ptr<DisplayClient> KWinServer::createClient() const
{
    return std::make_unique<KWinClient>();
}

} // namespace Harness
