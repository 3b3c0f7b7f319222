#include "harness/kwin/KWinScreen.h"

#include "harness/kwin/KWinServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QVariantMap>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace Harness {

namespace {

// How long one read may take; a 4K workspace takes well under a second.
constexpr int kGrabTimeoutMs = 10000;
// How much of the pipe is read at once, and how long a look at it waits
// for more before it looks whether KWin has replied.
constexpr size_t kChunkSize = 1 << 16;
constexpr int kPipeWaitMs = 5;

// A KWin in a window: it is read once no frame has come for two refresh
// intervals of its output (60 Hz), or after the longest wait if it keeps
// drawing.
constexpr int kQuietMs = 34;
constexpr int kMostQuietWaitMs = 500;

constexpr const char *kService = "org.kde.KWin";
constexpr const char *kPath = "/org/kde/KWin/ScreenShot2";
constexpr const char *kInterface = "org.kde.KWin.ScreenShot2";
constexpr const char *kMethod = "CaptureWorkspace";

// Reads what has arrived in the pipe at `fd` into `data`, waiting up to
// `waitMs` for something to arrive; false if the pipe failed. `closed` is
// set once every writer has closed it.
bool readArrived(int fd, int waitMs, QByteArray *data, bool *closed)
{
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, waitMs);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return true;
    char chunk[kChunkSize];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    *closed = n == 0;
    data->append(chunk, n);
    return true;
}

} // namespace

bool KWinScreen::open(const KWinServer &server)
{
    return open(server.busAddress(), server.hostDisplay(), server.size());
}

bool KWinScreen::open(const QString &busAddress, const QString &hostDisplay, QSize size)
{
    close();
    size_ = size;
    if (!hostDisplay.isEmpty()) {
        host_ = std::make_unique<X11Client>();
        if (!host_->open(hostDisplay)) {
            error_ = host_->errorString();
            host_.reset();
            return false;
        }
        return true;
    }
    if (!connection_.open(busAddress, "kwin-screen")) {
        error_ = connection_.errorString();
        return false;
    }
    return true;
}

void KWinScreen::close()
{
    connection_.close();
    if (host_ && frames_)
        XDamageDestroy(host_->xdisplay(), frames_);
    frames_ = 0;
    hostWindow_ = 0;
    host_.reset();
}

QImage KWinScreen::grab() const
{
    return host_ ? grabFromHost() : grabFromBus();
}

// KWin's window is the X server's one top-level window, at its top-left
// corner, of the output's device size once KWin has shown it.
QImage KWinScreen::grabFromHost() const
{
    const QRect output(QPoint(0, 0), size_);
    if (!hostWindow_) {
        const auto windows = host_->topLevels();
        const auto kwin = windows ? std::find_if(windows->begin(), windows->end(),
                                                 [&](const TopLevel &w) { return w.geometry == output; })
                                  : QList<TopLevel>::const_iterator();
        if (!windows || kwin == windows->end()) {
            error_ = QStringLiteral("KWin's window is not on its X server");
            return {};
        }
        Display *d = host_->xdisplay();
        int errorBase = 0;
        if (!XDamageQueryExtension(d, &damageEventBase_, &errorBase)) {
            error_ = QStringLiteral("KWin's X server lacks the Damage extension");
            return {};
        }
        hostWindow_ = kwin->id;
        frames_ = XDamageCreate(d, Window(hostWindow_), XDamageReportNonEmpty);
    }
    waitForQuietHost();
    return host_->grab().copy(output);
}

// Each frame KWin draws damages its window; the damage is taken back after
// each report, so the next frame reports again.
void KWinScreen::waitForQuietHost() const
{
    Display *d = host_->xdisplay();
    QElapsedTimer sinceFrame, waited;
    sinceFrame.start();
    waited.start();
    XDamageSubtract(d, frames_, 0, 0);
    XFlush(d);
    while (sinceFrame.elapsed() < kQuietMs && waited.elapsed() < kMostQuietWaitMs) {
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 1);
        bool framed = false;
        while (XPending(d)) {
            XEvent event;
            XNextEvent(d, &event);
            framed |= event.type == damageEventBase_ + XDamageNotify;
        }
        if (framed) {
            XDamageSubtract(d, frames_, 0, 0);
            XFlush(d);
            sinceFrame.restart();
        }
    }
}

// KWin writes the pixels from a thread of its own, and may do so before or
// after it replies: the pipe is read while the reply is awaited, so neither
// side waits for the other. The pending call keeps a copy of the pipe's
// writing end, so the pipe does not end with KWin's writing: it is read
// until it holds as many bytes as the reply says the image has.
QImage KWinScreen::grabFromBus() const
{
    if (!connection_.isOpen()) {
        error_ = QStringLiteral("not connected to KWin's bus");
        return {};
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        error_ = QStringLiteral("cannot make a pipe: %1").arg(qt_error_string(errno));
        return {};
    }
    const QDeadlineTimer deadline(kGrabTimeoutMs);
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QLatin1String(kMethod));
    const QVariantMap options{{QStringLiteral("native-resolution"), true}};
    call << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    ::close(fds[1]); // the call holds a copy of its own
    const QDBusPendingReply<QVariantMap> reply = QDBusConnection(connection_.name()).asyncCall(call, kGrabTimeoutMs);

    QByteArray data;
    qsizetype expected = -1; // bytes, once the reply has told
    bool closed = false, failed = false;
    int width = 0, height = 0, stride = 0;
    QImage::Format format = QImage::Format_Invalid;
    while (!failed && !closed && !(expected >= 0 && data.size() >= expected) && !deadline.hasExpired()) {
        failed = !readArrived(fds[0], kPipeWaitMs, &data, &closed);
        if (expected >= 0 || !reply.isFinished())
            continue;
        if (reply.isError())
            break;
        const QVariantMap meta = reply.value();
        width = meta.value(QStringLiteral("width")).toInt();
        height = meta.value(QStringLiteral("height")).toInt();
        stride = meta.value(QStringLiteral("stride")).toInt();
        format = QImage::Format(meta.value(QStringLiteral("format")).toInt());
        expected = qsizetype(stride) * height;
    }
    ::close(fds[0]);
    if (reply.isFinished() && reply.isError()) {
        error_ = QStringLiteral("%1 failed: %2").arg(QLatin1String(kMethod), reply.error().message());
        return {};
    }
    if (expected < 0 || data.size() < expected) {
        error_ = failed ? QStringLiteral("reading KWin's pipe failed: %1").arg(qt_error_string(errno))
                        : QStringLiteral("KWin did not send the screen within %1 ms (%2 bytes came)")
                              .arg(kGrabTimeoutMs)
                              .arg(data.size());
        return {};
    }
    if (width <= 0 || height <= 0 || format == QImage::Format_Invalid) {
        error_ = QStringLiteral("KWin's screen read makes no image: %1 x %2, stride %3, format %4")
                     .arg(width)
                     .arg(height)
                     .arg(stride)
                     .arg(int(format));
        return {};
    }
    const QImage raw(reinterpret_cast<const uchar *>(data.constData()), width, height, stride, format);
    return raw.convertToFormat(QImage::Format_RGB32); // a copy: `data` goes now
}

} // namespace Harness
