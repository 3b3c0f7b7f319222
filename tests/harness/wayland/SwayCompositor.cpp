#include "harness/wayland/SwayCompositor.h"

#include "harness/ChildProcess.h"
#include "harness/UnixSocket.h"
#include "harness/Wait.h"

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace Harness {

namespace {

// How long one swaymsg call may take.
constexpr int kIpcTimeoutMs = 5000;
// The account sway runs under when the tests run as root.
constexpr const char *kUnprivilegedUser = "nobody";
constexpr const char *kUnprivilegedGroup = "nogroup";
constexpr uid_t kFallbackId = 65534;
// The cursor theme of transparent images: its name, its folder below the
// runtime directory, the size it is made for, and the names it answers to
// (sway's own pointer, and the arrow that clients fall back to).
constexpr const char *kHiddenCursorTheme = "velmora-hidden";
constexpr const char *kCursorFolder = "icons";
constexpr int kCursorSize = 24;
constexpr const char *kCursorNames[] = {"left_ptr", "default"};

struct Account {
    uid_t uid;
    gid_t gid;
};

// The unprivileged account to run sway under, or none when the tests do not
// run as root (sway then runs as the test's own user).
std::optional<Account> unprivilegedAccount()
{
    if (geteuid() != 0)
        return std::nullopt;
    const passwd *user = getpwnam(kUnprivilegedUser);
    const group *grp = getgrnam(kUnprivilegedGroup);
    return Account{user ? user->pw_uid : kFallbackId, grp ? grp->gr_gid : kFallbackId};
}

// For QProcess::setChildProcessModifier: between fork and exec, the child
// takes on `account` (if any) and asks to be sent SIGTERM when the test
// process ends, even if that is killed before its destructors run. The user
// changes first, since a change of user clears the parent-death signal.
std::function<void()> runAs(std::optional<Account> account)
{
    return [account] {
        if (account && (setgroups(0, nullptr) != 0 || setgid(account->gid) != 0 || setuid(account->uid) != 0))
            _exit(127);
        dieWithParent(SIGTERM);
    };
}

// The first entry of `dir` whose name matches `pattern`, lock files left out.
QString findSocket(const QString &dir, const QString &pattern)
{
    const QStringList names = QDir(dir).entryList({pattern}, QDir::System | QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".lock")))
            return dir + QLatin1Char('/') + name;
    }
    return {};
}

// An Xcursor file of one fully transparent image of kCursorSize square,
// its hot spot in the top-left corner. All fields are 32-bit little-endian:
// a file header ("Xcur", its size, version, table length), one table entry
// (image type, nominal size, offset), then the image chunk (its header size,
// type, nominal size, version, width, height, hot spot, delay) and its
// premultiplied ARGB pixels, all zero.
QByteArray transparentCursorFile()
{
    constexpr quint32 kImageType = 0xfffd0002;
    constexpr quint32 kFileHeaderSize = 16, kTocEntrySize = 12, kImageHeaderSize = 36;
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("Xcur", 4);
    out << kFileHeaderSize << quint32(0x10000) << quint32(1);
    out << kImageType << quint32(kCursorSize) << quint32(kFileHeaderSize + kTocEntrySize);
    out << kImageHeaderSize << kImageType << quint32(kCursorSize) << quint32(1) << quint32(kCursorSize)
        << quint32(kCursorSize) << quint32(0) << quint32(0) << quint32(0);
    for (int i = 0; i < kCursorSize * kCursorSize; ++i)
        out << quint32(0);
    return file;
}

QRect rectOf(const QJsonValue &value)
{
    const QJsonObject r = value.toObject();
    return QRect(r[QLatin1String("x")].toInt(), r[QLatin1String("y")].toInt(), r[QLatin1String("width")].toInt(),
                 r[QLatin1String("height")].toInt());
}

// Collects the views below `node`, remembering the output they are on.
void collectWindows(const QJsonObject &node, const QString &output, QList<SwayCompositor::Window> &windows)
{
    const QString type = node[QLatin1String("type")].toString();
    const QString here = type == QLatin1String("output") ? node[QLatin1String("name")].toString() : output;
    if ((type == QLatin1String("con") || type == QLatin1String("floating_con")) &&
        node.contains(QLatin1String("pid"))) {
        SwayCompositor::Window window;
        window.id = node[QLatin1String("id")].toInteger();
        window.pid = node[QLatin1String("pid")].toInteger();
        window.title = node[QLatin1String("name")].toString();
        window.output = here;
        window.rect = rectOf(node[QLatin1String("rect")]);
        window.fullscreen = node[QLatin1String("fullscreen_mode")].toInt() != 0;
        window.focused = node[QLatin1String("focused")].toBool();
        window.xwayland = node[QLatin1String("shell")].toString() == QLatin1String("xwayland");
        window.appId = window.xwayland
                           ? node[QLatin1String("window_properties")][QLatin1String("class")].toString()
                           : node[QLatin1String("app_id")].toString();
        windows.append(window);
    }
    for (const char *children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue &child : node[QLatin1String(children)].toArray())
            collectWindows(child.toObject(), here, windows);
    }
}

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

SwayCompositor::~SwayCompositor()
{
    stop();
}

QString SwayCompositor::config() const
{
    QStringList lines;
    double left = 0;
    for (qsizetype i = 0; i < options_.outputs.size(); ++i) {
        const SwayOutputMode &output = options_.outputs[i];
        lines << QStringLiteral("output HEADLESS-%1 resolution %2x%3 position %4 0 scale %5")
                     .arg(i + 1)
                     .arg(output.mode.width())
                     .arg(output.mode.height())
                     .arg(qRound(left))
                     .arg(number(output.scale));
        left += output.mode.width() / output.scale;
    }
    lines << (options_.xwayland ? QStringLiteral("xwayland enable") : QStringLiteral("xwayland disable"))
          // Nothing of sway's own may cover or frame a client: no borders,
          // no title bars, no gaps, and no bar (none is configured).
          << QStringLiteral("default_border none") << QStringLiteral("default_floating_border none")
          << QStringLiteral("gaps inner 0") << QStringLiteral("gaps outer 0")
          << QStringLiteral("focus_follows_mouse %1").arg(QLatin1String(options_.focusFollowsPointer ? "yes" : "no"));
    if (!options_.visiblePointer)
        lines << QStringLiteral("seat * xcursor_theme %1 %2").arg(QLatin1String(kHiddenCursorTheme)).arg(kCursorSize);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The theme lies in sway's runtime directory, where sway can read it and
// so can the clients: they run as sway's user or as root.
bool SwayCompositor::writeHiddenCursorTheme()
{
    const QString folder = runtimeDir_->path() + QLatin1Char('/') + QLatin1String(kCursorFolder) + QLatin1Char('/') +
                           QLatin1String(kHiddenCursorTheme) + QStringLiteral("/cursors");
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray image = transparentCursorFile();
    for (const char *name : kCursorNames) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
            return false;
    }
    return true;
}

bool SwayCompositor::start(const SwayOptions &options)
{
    stop();
    options_ = options;
    error_.clear();
    if (options.outputs.isEmpty()) {
        error_ = QStringLiteral("no output asked for");
        return false;
    }
    const std::optional<Account> account = unprivilegedAccount();

    runtimeDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-sway-XXXXXX"));
    clientDir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-client-XXXXXX"));
    if (!runtimeDir_->isValid() || !clientDir_->isValid() || !(log_.isOpen() || log_.open())) {
        error_ = QStringLiteral("cannot create the runtime directories or the log file");
        return false;
    }
    const QString dir = runtimeDir_->path();
    const QString configPath = dir + QStringLiteral("/config");
    QFile configFile(configPath);
    if (!configFile.open(QIODevice::WriteOnly) || configFile.write(config().toUtf8()) < 0) {
        error_ = QStringLiteral("cannot write %1").arg(configPath);
        return false;
    }
    configFile.close();
    if (!options.visiblePointer && !writeHiddenCursorTheme()) {
        error_ = QStringLiteral("cannot write the cursor theme in %1").arg(dir);
        return false;
    }
    // QTemporaryDir made the directory 0700; it and all in it must belong to
    // sway's user.
    if (account) {
        QStringList paths{dir};
        for (QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories); it.hasNext();)
            paths << it.next();
        for (const QString &path : paths) {
            if (chown(QFile::encodeName(path).constData(), account->uid, account->gid) != 0) {
                error_ = QStringLiteral("cannot hand %1 to the unprivileged user: %2").arg(path, qt_error_string(errno));
                return false;
            }
        }
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY", "SWAYSOCK", "I3SOCK"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir);
    env.insert(QStringLiteral("HOME"), dir); // nobody's home does not exist
    if (!options.visiblePointer)
        env.insert(QStringLiteral("XCURSOR_PATH"), dir + QLatin1Char('/') + QLatin1String(kCursorFolder));
    env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    env.insert(QStringLiteral("WLR_HEADLESS_OUTPUTS"), QString::number(options.outputs.size()));

    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(log_.fileName());
    process_->setChildProcessModifier(runAs(account));
    process_->start(QStringLiteral("sway"), {QStringLiteral("-c"), configPath});
    if (!process_->waitForStarted(kProcessStartMs)) {
        error_ = QStringLiteral("cannot start sway: %1").arg(process_->errorString());
        process_.reset();
        return false;
    }
    pid_ = process_->processId();
    if (!waitUntilReady()) {
        error_ += QStringLiteral("\nsway's log:\n") + log();
        stop();
        return false;
    }
    return true;
}

bool SwayCompositor::waitUntilReady()
{
    const QString dir = runtimeDir_->path();
    bool ended = false, refused = false;
    const bool ready = waitFor(
        [&] {
            if (!isRunning())
                return ended = true;
            if (waylandSocket_.isEmpty())
                waylandSocket_ = findSocket(dir, QStringLiteral("wayland-*"));
            if (ipcSocket_.isEmpty())
                ipcSocket_ = findSocket(dir, QStringLiteral("sway-ipc.*.sock"));
            if (options_.xwayland && x11Display_.isEmpty() && !(x11Display_ = findX11Display()).isEmpty() &&
                !admitTestUserToX11())
                return refused = true;
            if (waylandSocket_.isEmpty() || ipcSocket_.isEmpty() || (options_.xwayland && x11Display_.isEmpty()) ||
                !acceptsConnections(waylandSocket_))
                return false;
            const QList<Output> all = outputs();
            return all.size() == options_.outputs.size() &&
                   std::all_of(all.begin(), all.end(), [](const Output &o) { return o.active; });
        },
        kStartTimeoutMs);
    if (ended)
        error_ = QStringLiteral("sway ended at start-up");
    else if (!ready)
        error_ = QStringLiteral("sway was not ready within %1 ms (Wayland socket \"%2\", IPC socket \"%3\", "
                                "X display \"%4\")")
                     .arg(kStartTimeoutMs)
                     .arg(waylandSocket_, ipcSocket_, x11Display_);
    return ready && !ended && !refused;
}

// XWayland's sockets are made by sway itself (the X server starts on the
// first X11 client), and its lock file /tmp/.X<N>-lock holds sway's pid.
QString SwayCompositor::findX11Display() const
{
    const QStringList locks =
        QDir(QStringLiteral("/tmp")).entryList({QStringLiteral(".X*-lock")}, QDir::Files | QDir::Hidden);
    for (const QString &lock : locks) {
        QFile file(QStringLiteral("/tmp/") + lock);
        if (!file.open(QIODevice::ReadOnly) || file.readAll().trimmed().toLongLong() != pid_)
            continue;
        const QString display = lock.mid(2, lock.size() - 2 - 5); // ".X" N "-lock"
        return QLatin1Char(':') + display;
    }
    return {};
}

// XWayland admits only clients of its own user. When that is not the
// test's user, sway's user lets the test's user in with xhost, which also
// starts XWayland and so shows that it accepts connections.
bool SwayCompositor::admitTestUserToX11()
{
    const std::optional<Account> account = unprivilegedAccount();
    if (!account)
        return true;
    const passwd *self = getpwuid(geteuid());
    QProcessEnvironment env;
    env.insert(QStringLiteral("DISPLAY"), x11Display_);
    env.insert(QStringLiteral("HOME"), runtimeDir_->path());
    QProcess xhost;
    xhost.setProcessEnvironment(env);
    xhost.setStandardInputFile(QProcess::nullDevice());
    xhost.setProcessChannelMode(QProcess::MergedChannels);
    xhost.setChildProcessModifier(runAs(account));
    xhost.start(QStringLiteral("xhost"),
                {QStringLiteral("+si:localuser:") + QString::fromLocal8Bit(self ? self->pw_name : "root")});
    if (!xhost.waitForFinished(kStartTimeoutMs) || xhost.exitStatus() != QProcess::NormalExit || xhost.exitCode() != 0) {
        error_ = QStringLiteral("xhost could not let the test's user into XWayland on %1: %2 %3")
                     .arg(x11Display_, xhost.errorString(), QString::fromLocal8Bit(xhost.readAll()).trimmed());
        xhost.kill();
        xhost.waitForFinished();
        return false;
    }
    return true;
}

void SwayCompositor::stop()
{
    // Killed, sway could not remove XWayland's lock and socket.
    if (stopProcess(process_, kProcessStopMs) && !x11Display_.isEmpty()) {
        QFile::remove(QStringLiteral("/tmp/.X%1-lock").arg(x11Display_.mid(1)));
        QFile::remove(QStringLiteral("/tmp/.X11-unix/X%1").arg(x11Display_.mid(1)));
    }
    runtimeDir_.reset();
    clientDir_.reset();
    waylandSocket_.clear();
    ipcSocket_.clear();
    x11Display_.clear();
}

bool SwayCompositor::isRunning() const
{
    return processRuns(process_.get());
}

QString SwayCompositor::log() const
{
    return readLog(log_.fileName());
}

QStringList SwayCompositor::clientEnvironment() const
{
    QStringList entries{
        QStringLiteral("WAYLAND_DISPLAY=") + waylandSocket_,
        QStringLiteral("XDG_RUNTIME_DIR=") + (clientDir_ ? clientDir_->path() : QString()),
        QStringLiteral("DISPLAY=") + x11Display_,
    };
    if (!options_.visiblePointer && runtimeDir_) {
        entries << QStringLiteral("XCURSOR_PATH=") + runtimeDir_->path() + QLatin1Char('/') +
                       QLatin1String(kCursorFolder)
                << QStringLiteral("XCURSOR_THEME=") + QLatin1String(kHiddenCursorTheme)
                << QStringLiteral("XCURSOR_SIZE=") + QString::number(kCursorSize);
    }
    return entries;
}

QByteArray SwayCompositor::ipc(const QStringList &arguments) const
{
    if (ipcSocket_.isEmpty()) {
        error_ = QStringLiteral("sway is not running");
        return {};
    }
    QProcess swaymsg;
    swaymsg.setStandardInputFile(QProcess::nullDevice());
    swaymsg.start(QStringLiteral("swaymsg"), QStringList{QStringLiteral("-r"), QStringLiteral("-s"), ipcSocket_} +
                                                 arguments);
    if (!swaymsg.waitForFinished(kIpcTimeoutMs)) {
        swaymsg.kill();
        swaymsg.waitForFinished();
        error_ = QStringLiteral("swaymsg %1 did not answer").arg(arguments.join(QLatin1Char(' ')));
        return {};
    }
    // A refused command also prints its JSON answer and ends with status 2.
    const QByteArray answer = swaymsg.readAllStandardOutput();
    if (answer.isEmpty())
        error_ = QStringLiteral("swaymsg %1: %2")
                     .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(swaymsg.readAllStandardError()));
    return answer;
}

bool SwayCompositor::command(const QString &command)
{
    const QJsonArray results = QJsonDocument::fromJson(ipc({QStringLiteral("--"), command})).array();
    if (results.isEmpty()) {
        if (error_.isEmpty())
            error_ = QStringLiteral("no answer to \"%1\"").arg(command);
        return false;
    }
    for (const QJsonValue &result : results) {
        if (!result[QLatin1String("success")].toBool()) {
            error_ = QStringLiteral("\"%1\" refused: %2").arg(command, result[QLatin1String("error")].toString());
            return false;
        }
    }
    return true;
}

bool SwayCompositor::setOutputMode(const QString &output, QSize mode, double scale)
{
    return command(QStringLiteral("output %1 resolution %2x%3 scale %4")
                       .arg(output)
                       .arg(mode.width())
                       .arg(mode.height())
                       .arg(number(scale)));
}

QList<SwayCompositor::Output> SwayCompositor::outputs() const
{
    QList<Output> result;
    const QJsonArray all = QJsonDocument::fromJson(ipc({QStringLiteral("-t"), QStringLiteral("get_outputs")})).array();
    for (const QJsonValue &value : all) {
        Output output;
        output.name = value[QLatin1String("name")].toString();
        output.logical = rectOf(value[QLatin1String("rect")]);
        const QJsonValue mode = value[QLatin1String("current_mode")];
        output.mode = QSize(mode[QLatin1String("width")].toInt(), mode[QLatin1String("height")].toInt());
        output.scale = value[QLatin1String("scale")].toDouble(1);
        output.focused = value[QLatin1String("focused")].toBool();
        output.active = value[QLatin1String("active")].toBool();
        result.append(output);
    }
    return result;
}

std::optional<SwayCompositor::Output> SwayCompositor::focusedOutput() const
{
    for (const Output &output : outputs()) {
        if (output.focused)
            return output;
    }
    return std::nullopt;
}

QJsonObject SwayCompositor::tree() const
{
    return QJsonDocument::fromJson(ipc({QStringLiteral("-t"), QStringLiteral("get_tree")})).object();
}

QList<SwayCompositor::Window> SwayCompositor::windows() const
{
    QList<Window> result;
    collectWindows(tree(), {}, result);
    return result;
}

std::optional<SwayCompositor::Window> SwayCompositor::windowOf(qint64 pid) const
{
    for (const Window &window : windows()) {
        if (window.pid == pid)
            return window;
    }
    return std::nullopt;
}

} // namespace Harness
