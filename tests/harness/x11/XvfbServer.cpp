#include "harness/x11/XvfbServer.h"

#include "harness/ChildProcess.h"
#include "harness/Wait.h"
#include "harness/x11/X11Client.h"
#include "harness/x11/XlibConnection.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Harness {

namespace {
// How long a look at the display-number pipe may block before the deadline
// is checked again.
constexpr int kPipePollMs = 200;
} // namespace

XvfbServer::~XvfbServer()
{
    stop();
}

QString XvfbServer::log() const
{
    return readLog(log_.fileName());
}

bool XvfbServer::start(const ScreenOptions &screen)
{
    stop();
    screen_ = screen;
    error_.clear();
    if (!log_.open()) {
        error_ = QStringLiteral("cannot create the Xvfb log file");
        return false;
    }

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("pipe2: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const int readFd = fds[0], writeFd = fds[1];

    process_.setProgram(QStringLiteral("Xvfb"));
    process_.setArguments({
        // Xvfb writes the display number it chose to this descriptor once
        // it accepts connections.
        QStringLiteral("-displayfd"), QString::number(writeFd),
        QStringLiteral("-screen"), QStringLiteral("0"),
        QStringLiteral("%1x%2x24").arg(screen.size.width()).arg(screen.size.height()),
        QStringLiteral("-dpi"), QString::number(screen.dpi),
        // Without -noreset the server resets whenever its last client
        // leaves and forgets the resources set below.
        QStringLiteral("-noreset"),
        QStringLiteral("-nolisten"), QStringLiteral("tcp"),
        // A stippled root window instead of a black one: a part of the
        // screen that the program leaves uncovered never passes for black.
        QStringLiteral("-retro"),
    });
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(log_.fileName());
    process_.setChildProcessModifier([writeFd] {
        // Only the display-number pipe is passed on; every other
        // descriptor stays close-on-exec.
        fcntl(writeFd, F_SETFD, 0);
        dieWithParent(SIGTERM);
    });
    process_.start();
    const bool started = process_.waitForStarted(kProcessStartMs);
    ::close(writeFd);
    if (!started) {
        ::close(readFd);
        error_ = QStringLiteral("cannot start Xvfb: %1").arg(process_.errorString());
        return false;
    }
    const bool reported = waitForDisplayNumber(readFd);
    ::close(readFd);
    if (!reported) {
        error_ = QStringLiteral("Xvfb did not report a display: %1").arg(readLog(log_.fileName()));
        stop();
        return false;
    }

    // The server said it is ready; make sure a client gets in.
    XlibConnection probe;
    if (!probe.open(display_)) {
        error_ = QStringLiteral("cannot connect to Xvfb on %1: %2").arg(display_, readLog(log_.fileName()));
        stop();
        return false;
    }
    return setXftDpi(screen.dpi);
}

// Reads "<number>\n" from the pipe into display_; end of file means the
// server gave up.
bool XvfbServer::waitForDisplayNumber(int readFd)
{
    QByteArray number;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd pfd{readFd, POLLIN, 0};
        const int ready = poll(&pfd, 1, int(std::min<qint64>(deadline.remainingTime(), kPipePollMs)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(readFd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, n);
    }
    if (!number.endsWith('\n'))
        return false;
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

void XvfbServer::stop()
{
    stopProcess(process_, kProcessStopMs);
    display_.clear();
}

bool XvfbServer::isRunning() const
{
    return !display_.isEmpty() && processRuns(&process_);
}

QStringList XvfbServer::programEnvironment() const
{
    return {QStringLiteral("QT_QPA_PLATFORM=xcb"), QStringLiteral("DISPLAY=") + display_};
}

std::unique_ptr<DisplayClient> XvfbServer::createClient() const
{
    return std::make_unique<X11Client>();
}

bool XvfbServer::setResources(const QByteArray &resources)
{
    XlibConnection connection;
    if (!connection.open(display_)) {
        error_ = QStringLiteral("cannot connect to %1 to set resources").arg(display_);
        return false;
    }
    Display *d = connection.display();
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(resources.constData()), int(resources.size()));
    connection.sync();
    return true;
}

bool XvfbServer::setXftDpi(int dpi)
{
    return setResources("Xft.dpi:\t" + QByteArray::number(dpi) + '\n');
}

} // namespace Harness
