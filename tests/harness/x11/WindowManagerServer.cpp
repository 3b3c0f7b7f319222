#include "harness/x11/WindowManagerServer.h"

#include "harness/ChildProcess.h"
#include "harness/Wait.h"
#include "harness/x11/XlibConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Harness {

namespace {

// How long one probe window may wait to be managed before another is tried.
constexpr int kProbeMs = 500;

// The folder's parts: the managers' home, their configuration folder (also
// the only one of XDG_CONFIG_DIRS, so the machine's /etc/xdg is not read)
// and the runtime folder.
constexpr const char *kHome = "home";
constexpr const char *kConfig = "config";
constexpr const char *kRuntime = "runtime";
constexpr const char *kOpenboxConfig = "openbox-rc.xml";

// openbox's whole configuration: one desktop, new windows focused; all
// else keeps openbox's defaults.
constexpr const char *kOpenboxConfiguration = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <desktops><number>1</number></desktops>
</openbox_config>
)";

// The manager's program and arguments; %1 in an argument is the path of
// openbox's configuration file in the folder.
// Session management is off: there is no session manager to ask.
const struct {
    WindowManagerServer::Manager manager;
    const char *program;
    const char *arguments[3];
} kManagers[] = {
    {WindowManagerServer::Manager::Openbox, "openbox", {"--sm-disable", "--config-file", "%1"}},
    // Explicitly with its compositor, xfwm4's default that the machine's
    // settings could otherwise turn off.
    {WindowManagerServer::Manager::Xfwm4, "xfwm4", {"--sm-client-disable", "--compositor=on", nullptr}},
};

// What the manager's own children (none expected) and the program must not
// take from the test's environment.
constexpr const char *kWithheldVariables[] = {
    "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "SESSION_MANAGER", "XDG_DATA_HOME", "XDG_CACHE_HOME",
};

// A manager that has named itself may still be starting up: a window mapped
// then can stay unmapped and unmanaged for good (seen with openbox, about one
// start in fifty: it never heard of the window's map request). The manager is
// ready once it manages a window, which it marks with WM_STATE. A probe
// window is mapped, a new one every kProbeMs, until one is managed.
bool managesProbe(Display *d, const QProcess &manager)
{
    const Window root = DefaultRootWindow(d);
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const auto managed = [&](Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const bool has = XGetWindowProperty(d, w, wmState, 0, 1, False, wmState, &type, &format, &count, &after,
                                            &data) == Success &&
                         type == wmState;
        if (data)
            XFree(data);
        return has;
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs && manager.state() != QProcess::NotRunning) {
        const Window probe = XCreateSimpleWindow(d, root, 0, 0, 16, 16, 0, 0, 0);
        XMapWindow(d, probe);
        XFlush(d);
        const bool done = waitFor([&] { return managed(probe); }, kProbeMs);
        XDestroyWindow(d, probe);
        XSync(d, False);
        if (done)
            return true;
    }
    return false;
}

} // namespace

WindowManagerServer::~WindowManagerServer()
{
    stop();
}

bool WindowManagerServer::start(const ScreenOptions &screen)
{
    stop();
    if (!XvfbServer::start(screen))
        return false;
    if (!prepareFolder())
        return (stop(), false);
    if (!bus_.start(dir_->path(), managerLog_.fileName())) {
        error_ = bus_.errorString();
        stop();
        return false;
    }
    if (!startManager() || !waitForManager()) {
        error_ += QStringLiteral("\n") + log();
        stop();
        return false;
    }
    return true;
}

bool WindowManagerServer::prepareFolder()
{
    dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmora-wm-XXXXXX"));
    const QDir dir(dir_->path());
    if (!dir_->isValid() || !(managerLog_.isOpen() || managerLog_.open()) || !managerLog_.resize(0) ||
        !dir.mkdir(QLatin1String(kHome)) || !dir.mkdir(QLatin1String(kConfig)) ||
        !dir.mkdir(QLatin1String(kRuntime)) ||
        !QFile::setPermissions(dir.filePath(QLatin1String(kRuntime)),
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        error_ = QStringLiteral("cannot create the window manager's folder or its log file");
        return false;
    }
    QFile config(dir.filePath(QLatin1String(kOpenboxConfig)));
    const QByteArray text(kOpenboxConfiguration);
    if (!config.open(QIODevice::WriteOnly) || config.write(text) != text.size()) {
        error_ = QStringLiteral("cannot write %1").arg(config.fileName());
        return false;
    }
    return true;
}

bool WindowManagerServer::startManager()
{
    const QDir dir(dir_->path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : kWithheldVariables)
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("DISPLAY"), display());
    env.insert(QStringLiteral("HOME"), dir.filePath(QLatin1String(kHome)));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QLatin1String(kConfig)));
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), dir.filePath(QLatin1String(kConfig)));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QLatin1String(kRuntime)));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());

    for (const auto &entry : kManagers) {
        if (entry.manager != manager_)
            continue;
        QStringList arguments;
        for (const char *argument : entry.arguments)
            if (argument)
                arguments << QString::fromLatin1(argument).replace(
                    QLatin1String("%1"), dir.filePath(QLatin1String(kOpenboxConfig)));
        process_ = std::make_unique<QProcess>();
        process_->setProcessEnvironment(env);
        prepareServerProcess(*process_, managerLog_.fileName());
        process_->start(QLatin1String(entry.program), arguments);
        if (!process_->waitForStarted(kProcessStartMs)) {
            error_ = QStringLiteral("cannot start %1: %2").arg(QLatin1String(entry.program), process_->errorString());
            return false;
        }
        return true;
    }
    error_ = QStringLiteral("no such window manager");
    return false;
}

// An EWMH manager that has taken the screen names a window of its own in the
// root window's _NET_SUPPORTING_WM_CHECK, and that window names itself.
bool WindowManagerServer::waitForManager()
{
    XlibConnection connection;
    if (!connection.open(display())) {
        error_ = QStringLiteral("cannot connect to %1").arg(display());
        return false;
    }
    Display *d = connection.display();
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    auto checkWindow = [&](Window w) -> Window {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        Window named = 0;
        // An error (the named window is gone) leaves `data` null.
        if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
                Success &&
            data && count == 1 && format == 32)
            named = Window(*reinterpret_cast<unsigned long *>(data));
        if (data)
            XFree(data);
        return named;
    };
    // The named window may go away between the two reads while the manager
    // starts: such an error is no failure, the next look tries again.
    const auto previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    const bool ready = waitFor(
        [&] {
            if (process_->state() == QProcess::NotRunning)
                return true;
            const Window named = checkWindow(DefaultRootWindow(d));
            return named && checkWindow(named) == named;
        },
        kStartTimeoutMs);
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!ready || process_->state() == QProcess::NotRunning) {
        error_ = QStringLiteral("the window manager did not take the screen");
        return false;
    }
    if (!managesProbe(d, *process_)) {
        error_ = QStringLiteral("the window manager took the screen but managed no window");
        return false;
    }
    return true;
}

void WindowManagerServer::stop()
{
    stopProcess(process_, kProcessStopMs);
    bus_.stop();
    XvfbServer::stop();
    dir_.reset();
}

bool WindowManagerServer::isRunning() const
{
    return XvfbServer::isRunning() && process_ && process_->state() != QProcess::NotRunning;
}

QString WindowManagerServer::log() const
{
    return XvfbServer::log() + QStringLiteral("\nthe window manager's log:\n") + readLog(managerLog_.fileName());
}

QStringList WindowManagerServer::programEnvironment() const
{
    QStringList environment = XvfbServer::programEnvironment();
    if (dir_)
        environment << QStringLiteral("XDG_RUNTIME_DIR=") + QDir(dir_->path()).filePath(QLatin1String(kRuntime));
    environment << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + bus_.address();
    return environment;
}

} // namespace Harness
