/*
 * Runs the program on an Xvfb server of the test's own, drives it with XTest input and judges it
 * by reading the root window back. Session::start() goes from server to client to program, since
 * the latter two need the display name and the program should find the dpi already set. Input
 * calls sync with the server before they return, and the waiting helpers poll until a condition
 * holds or the time is up. Failures are kept as text in error_; the screen and the program's
 * output are reported once, while the session still exists.
 */
#include "harness/XSession.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace XHarness {

namespace {

// The pause between two looks in waitUntil() and waitForTopLevels().
constexpr int kPollIntervalMs = 15;

// Xlib's default error handler ends the process; a failed request (say, a
// window that vanished between listing and querying it) must only fail the
// request.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

void installErrorHandler()
{
    // The handler applies to the whole process, so it is set once, by the first call, however many
    // connections follow.
    static const bool installed = [] {
        XSetErrorHandler(ignoreXError);
        return true;
    }();
    Q_UNUSED(installed);
}

// Children of the test process die with it, even if it is killed before its
// destructors run, so no server or program is left behind.
void dieWithParent(int signal)
{
    // Called in the child between fork and exec; the setting stays in force across the exec of an
    // ordinary program.
    prctl(PR_SET_PDEATHSIG, signal);
}

QString readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

// Converts one channel of a pixel value by its mask to 0..255.
int channel(unsigned long pixel, unsigned long mask)
{
    // Without a set bit the loop below would never end.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const unsigned long max = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    // Scales with rounding. With mask 0xf800, max is 31, and a value of 16 gives (16 * 255 + 15) /
    // 31 = 132.
    return int((value * 255 + max / 2) / max);
}

} // namespace

// ---------------------------------------------------------------------------
// XServer

XServer::~XServer()
{
    stop();
}

bool XServer::start(QSize size, int dpi)
{
    // Makes a second start() a restart; the process object is used again and must not be running.
    stop();
    size_ = size;
    dpi_ = dpi;
    error_.clear();
    if (!log_.open()) {
        error_ = QStringLiteral("cannot create the Xvfb log file");
        return false;
    }

    int fds[2];
    // Both ends start as close-on-exec, so other children do not inherit them and hold the pipe
    // open.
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
        QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
        QStringLiteral("-dpi"), QString::number(dpi),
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
    // Once the server has its own copy of the write end, ours must be closed: while it stayed
    // open, the loop below could not see end of file when the server gives up.
    const bool started = process_.waitForStarted(5000);
    ::close(writeFd);
    if (!started) {
        ::close(readFd);
        error_ = QStringLiteral("cannot start Xvfb: %1").arg(process_.errorString());
        return false;
    }

    // Read "<number>\n"; end of file means the server gave up.
    QByteArray number;
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!number.endsWith('\n') && !deadline.hasExpired()) {
        pollfd pfd{readFd, POLLIN, 0};
        // Waits at most 200 ms at a time and then looks at the deadline again.
        const int ready = poll(&pfd, 1, int(std::min<qint64>(deadline.remainingTime(), 200)));
        // An interrupted poll() is no failure; it falls through to the next check and is tried
        // again.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(readFd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // The number may arrive in pieces, and the newline marks its end. Without waiting for it,
        // a "9" read from "99\n" would pass for a whole number.
        number.append(buffer, n);
    }
    ::close(readFd);
    // Covers the timeout, a read error and a server that closed the pipe. The log is read before
    // stop(), so the message can say why.
    if (!number.endsWith('\n')) {
        error_ = QStringLiteral("Xvfb did not report a display: %1").arg(readLog(log_.fileName()));
        stop();
        return false;
    }
    // "99\n" becomes ":99".
    display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());

    // The server said it is ready; make sure a client gets in.
    Display *d = XOpenDisplay(display_.toLocal8Bit().constData());
    if (!d) {
        error_ = QStringLiteral("cannot connect to Xvfb on %1: %2").arg(display_, readLog(log_.fileName()));
        stop();
        return false;
    }
    XCloseDisplay(d);
    // Done before start() returns, so that a program launched afterwards finds the resource in
    // place.
    return setXftDpi(dpi);
}

void XServer::stop()
{
    // Asks the server to end first and kills it if it has not done so within 3 seconds.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    // An empty name makes isRunning() answer false.
    display_.clear();
}

bool XServer::isRunning() const
{
    // The name is set only after the server has reported it, so a server still starting up does
    // not count as running.
    return !display_.isEmpty() && process_.state() != QProcess::NotRunning && !process_.waitForFinished(0);
}

bool XServer::setResources(const QByteArray &resources)
{
    installErrorHandler();
    Display *d = XOpenDisplay(display_.toLocal8Bit().constData());
    if (!d) {
        error_ = QStringLiteral("cannot connect to %1 to set resources").arg(display_);
        return false;
    }
    // Replaces the whole property: resources from an earlier call are gone unless `resources`
    // repeats them. The 8 says that the data is a string of bytes.
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(resources.constData()), int(resources.size()));
    // Waits until the server has handled the request, so the next program to connect sees the new
    // value.
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

bool XServer::setXftDpi(int dpi)
{
    // 96 gives the resource line "Xft.dpi:\t96\n".
    return setResources("Xft.dpi:\t" + QByteArray::number(dpi) + '\n');
}

// ---------------------------------------------------------------------------
// XClient

XClient::~XClient()
{
    close();
}

bool XClient::open(const QString &display)
{
    close();
    installErrorHandler();
    display_ = XOpenDisplay(display.toLocal8Bit().constData());
    if (!display_)
        return false;
    // The extension query insists on places for these values; none of them is used.
    int eventBase, errorBase, major, minor;
    // All input goes through XTest, so a connection without it is closed and counts as not opened.
    if (!XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor)) {
        close();
        return false;
    }
    // Input from this client must not be held back by another client's grab.
    XTestGrabControl(display_, True);
    return true;
}

void XClient::close()
{
    if (display_)
        XCloseDisplay(display_);
    // Makes a second close() harmless, and the null pointer is what screenSize(), grab() and
    // topLevels() test for.
    display_ = nullptr;
}

QSize XClient::screenSize() const
{
    if (!display_)
        return {};
    const int screen = DefaultScreen(display_);
    return QSize(DisplayWidth(display_, screen), DisplayHeight(display_, screen));
}

void XClient::sync() const
{
    // Returns after the server has handled all requests sent so far; False leaves queued events in
    // place.
    XSync(display_, False);
}

void XClient::move(int x, int y)
{
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    sync();
}

void XClient::press(int button)
{
    XTestFakeButtonEvent(display_, unsigned(button), True, CurrentTime);
    sync();
}

void XClient::release(int button)
{
    XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
    sync();
}

void XClient::click(int x, int y, int button)
{
    // The move comes first because a fake button event has no position of its own: it happens
    // wherever the pointer is.
    move(x, y);
    press(button);
    release(button);
}

void XClient::doubleClick(int x, int y)
{
    // X has no double-click event. The program recognises one by the short time between the
    // presses, so nothing waits between the two pairs.
    move(x, y);
    press();
    release();
    press();
    release();
}

QPoint XClient::pointer() const
{
    Window root, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned int mask;
    XQueryPointer(display_, DefaultRootWindow(display_), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    return QPoint(rootX, rootY);
}

bool XClient::keyPress(unsigned long keysym)
{
    // A keycode names a key and not its shifted level: the keysyms for "a" and "A" usually give
    // the same key, so a capital needs Shift held down by the caller. Zero means that no key has
    // this symbol, and nothing is sent.
    const KeyCode code = XKeysymToKeycode(display_, KeySym(keysym));
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    sync();
    return true;
}

bool XClient::keyRelease(unsigned long keysym)
{
    const KeyCode code = XKeysymToKeycode(display_, KeySym(keysym));
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    sync();
    return true;
}

bool XClient::key(unsigned long keysym)
{
    // If the symbol has no key, the press fails and no release is tried.
    return keyPress(keysym) && keyRelease(keysym);
}

void XClient::setFocus(unsigned long window)
{
    // Should the window stop being viewable later, the focus falls back to the window under the
    // pointer.
    XSetInputFocus(display_, Window(window), RevertToPointerRoot, CurrentTime);
    sync();
}

unsigned long XClient::focus() const
{
    Window window = 0;
    int revert;
    XGetInputFocus(display_, &window, &revert);
    return window;
}

QImage XClient::grab() const
{
    if (!display_)
        return {};
    // Grabbing the root window takes in the windows above it, so the image is the screen as shown.
    const Window root = DefaultRootWindow(display_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, root, &attributes))
        return {};
    const int w = attributes.width, h = attributes.height;
    XImage *xi = XGetImage(display_, root, 0, 0, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!xi)
        return {};

    // Where the image carries no masks of its own, the root window's visual supplies them.
    const unsigned long red = xi->red_mask ? xi->red_mask : attributes.visual->red_mask;
    const unsigned long green = xi->green_mask ? xi->green_mask : attributes.visual->green_mask;
    const unsigned long blue = xi->blue_mask ? xi->blue_mask : attributes.visual->blue_mask;
    // True when the image's byte order is this machine's, so that its pixels can be read as plain
    // integers.
    const bool nativeOrder = (xi->byte_order == LSBFirst) == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

    QImage image(w, h, QImage::Format_RGB32);
    // The quick path needs all of these to hold: 32-bit pixels in native order with red, green and
    // blue exactly where QRgb has them.
    if (xi->bits_per_pixel == 32 && nativeOrder && red == 0xff0000 && green == 0xff00 && blue == 0xff) {
        // The server's layout is QImage's 0xffRRGGBB apart from the unused top byte.
        for (int y = 0; y < h; ++y) {
            // Rows are found by bytes_per_line, since the server may pad them beyond the width.
            const auto *src = reinterpret_cast<const quint32 *>(xi->data + qsizetype(y) * xi->bytes_per_line);
            auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                dst[x] = src[x] | 0xff000000u;
        }
    } else {
        // For other layouts XGetPixel sorts out pixel size and byte order, and channel() stretches
        // each colour to 0..255.
        for (int y = 0; y < h; ++y) {
            auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(xi, x, y);
                dst[x] = qRgb(channel(p, red), channel(p, green), channel(p, blue));
            }
        }
    }
    // Also frees the pixel data, which has been copied into `image` by now.
    XDestroyImage(xi);
    return image;
}

QRgb XClient::pixel(int x, int y) const
{
    XImage *xi = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    // A failed read gives 0, whose alpha is 0, while a pixel that was read has alpha 255 from
    // qRgb().
    if (!xi)
        return 0;
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, DefaultRootWindow(display_), &attributes);
    const unsigned long p = XGetPixel(xi, 0, 0);
    const QRgb rgb = qRgb(channel(p, xi->red_mask ? xi->red_mask : attributes.visual->red_mask),
                          channel(p, xi->green_mask ? xi->green_mask : attributes.visual->green_mask),
                          channel(p, xi->blue_mask ? xi->blue_mask : attributes.visual->blue_mask));
    XDestroyImage(xi);
    return rgb;
}

bool XClient::waitUntil(const std::function<bool(const QImage &)> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Kept in a member, so that after a timeout the caller can describe the very screen that
        // was turned down.
        lastGrab_ = grab();
        // `done` never gets a null image; a failed grab just leads to another try.
        if (!lastGrab_.isNull() && done(lastGrab_))
            return true;
        // Looked at after the check, so even a timeout of 0 gives one check.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollIntervalMs);
    }
}

QList<TopLevel> XClient::topLevels() const
{
    QList<TopLevel> result;
    if (!display_)
        return result;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    // The server lists children from the bottom of the stack to the top, and the result keeps that
    // order: first() is the lowest mapped window.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return result;
    const Atom netWmName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        // A window may have vanished since it was listed. The query then fails and the window is
        // skipped, like one that is not mapped.
        if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable)
            continue;
        TopLevel window;
        window.id = children[i];
        // X gives the outer corner of the border, while the geometry leaves the border out: a
        // window at (10, 20) with a border of 2 has its content at (12, 22).
        window.geometry = QRect(a.x + a.border_width, a.y + a.border_width, a.width, a.height);
        window.overrideRedirect = a.override_redirect;

        Atom type;
        int format;
        unsigned long items, after;
        unsigned char *data = nullptr;
        // The UTF-8 title is preferred. The length counts 32-bit units, so up to 4096 bytes are
        // read. The call also succeeds when the property is missing, hence the test of `data`.
        if (XGetWindowProperty(display_, children[i], netWmName, 0, 1024, False, utf8, &type, &format, &items, &after,
                               &data) == Success &&
            data) {
            window.title = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(items));
            XFree(data);
        } else {
            char *name = nullptr;
            // Falls back to the older WM_NAME property; a window with neither keeps an empty
            // title.
            if (XFetchName(display_, children[i], &name) && name) {
                window.title = QString::fromLocal8Bit(name);
                XFree(name);
            }
        }
        result.append(window);
    }
    if (children)
        XFree(children);
    return result;
}

bool XClient::waitForTopLevels(const std::function<bool(const QList<TopLevel> &)> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (done(topLevels()))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollIntervalMs);
    }
}

// ---------------------------------------------------------------------------
// AppProcess

AppProcess::~AppProcess()
{
    // Prints before the process is killed; printed_ keeps output already shown by
    // Session::reportFailure() from appearing twice.
    if (process_ && QTest::currentTestFailed())
        printOutput();
    kill();
}

QString AppProcess::binary()
{
    return qEnvironmentVariable("VELMORA_BIN");
}

bool AppProcess::start(const QString &display, const QStringList &environment)
{
    kill();
    error_.clear();
    const QString program = binary();
    if (program.isEmpty()) {
        error_ = QStringLiteral("VELMORA_BIN is not set");
        return false;
    }
    // The file is opened once and used again by later starts; QProcess empties it each time, so
    // output() shows the latest run.
    if (!log_.isOpen() && !log_.open()) {
        error_ = QStringLiteral("cannot create the program's log file");
        return false;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The test itself runs on the offscreen platform; the program must not.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    // Removes any Wayland display inherited from the desktop the tests are run on.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const QString &entry : environment) {
        // Splits at the first "=", so "A=b=c" sets A to "b=c". An entry without "=" or without a
        // name is skipped.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }

    // The new run has output of its own to print.
    printed_ = false;
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardOutputFile(log_.fileName());
    process_->setChildProcessModifier([] { dieWithParent(SIGKILL); });
    process_->start(program, {});
    if (!process_->waitForStarted(5000)) {
        error_ = QStringLiteral("cannot start %1: %2").arg(program, process_->errorString());
        // Without a process object, waitForExit() answers NotStarted and printOutput() does
        // nothing.
        process_.reset();
        return false;
    }
    // Remembered here because QProcess gives 0 as the id once the process has ended, and
    // printOutput() may run after that.
    pid_ = process_->processId();
    return true;
}

bool AppProcess::isRunning() const
{
    // waitForFinished(0) collects an exit that happened since the last look.
    return process_ && process_->state() != QProcess::NotRunning && !process_->waitForFinished(0);
}

int AppProcess::waitForExit(int timeoutMs)
{
    if (!process_)
        return NotStarted;
    // A process that has ended already skips the wait, so its status can be asked for again and
    // again.
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(timeoutMs))
        return StillRunning;
    // The exit code has a meaning only after a normal exit; an end by a signal gives Crashed.
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : Crashed;
}

void AppProcess::kill()
{
    // The process object stays after the kill, so its status and output can still be read.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(3000);
    }
}

qint64 AppProcess::pid() const
{
    return pid_;
}

QString AppProcess::output() const
{
    return readLog(log_.fileName());
}

void AppProcess::printOutput()
{
    if (printed_ || !process_)
        return;
    printed_ = true;
    const QString text = output();
    if (!text.trimmed().isEmpty())
        qInfo("output of the program (pid %lld):\n%s", pid(), qPrintable(text));
}

// ---------------------------------------------------------------------------
// Session

Session::~Session()
{
    // Runs before the members are destroyed, so the screen can still be grabbed.
    if (QTest::currentTestFailed())
        reportFailure();
}

bool Session::start(const SessionOptions &options)
{
    options_ = options;
    reported_ = false;
    // Each step needs the one before it, so the first failure ends the start and its text is kept.
    if (!server.start(options.screen, options.dpi)) {
        error_ = server.errorString();
        return false;
    }
    if (!x.open(server.display())) {
        error_ = QStringLiteral("cannot open %1 with XTest").arg(server.display());
        return false;
    }
    // The pointer starts in the screen's centre; put it in a corner, where
    // no control of the launcher lies and no hint can pop up.
    x.move(0, 0);
    if (!app.start(server.display(), options.appEnvironment)) {
        error_ = app.errorString();
        return false;
    }

    const QRect screen = screenRect();
    const QPoint corners[] = {screen.topLeft(), screen.topRight(), screen.bottomLeft(), screen.bottomRight()};
    bool ended = false;
    const bool painted = x.waitUntil([&](const QImage &image) {
        // A dead program also ends the wait with true, and `ended` marks it, so the test need not
        // sit out the timeout.
        if (!app.isRunning()) {
            ended = true;
            return true;
        }
        if (x.topLevels().isEmpty())
            return false;
        // On a 1024 x 768 screen these are (0, 0), (1023, 0), (0, 767) and (1023, 767). All four
        // must be white, so a window that covers part of the screen does not pass.
        for (const QPoint &corner : corners)
            if (!sameColour(image.pixel(corner), qRgb(255, 255, 255)))
                return false;
        return true;
    }, kStartTimeoutMs);
    if (ended) {
        error_ = QStringLiteral("the program ended at start-up with status %1").arg(app.waitForExit(0));
        return false;
    }
    if (!painted) {
        QStringList seen;
        // Asks for the windows anew, while the corners below come from the last grab.
        for (const TopLevel &w : x.topLevels())
            seen << QStringLiteral("%1,%2 %3x%4").arg(w.geometry.x()).arg(w.geometry.y()).arg(w.geometry.width()).arg(
                        w.geometry.height());
        QStringList colours;
        for (const QPoint &corner : corners)
            colours << colourName(x.lastGrab().pixel(corner));
        error_ = QStringLiteral("no white window over the %1x%2 screen (windows: %3; corners: %4)")
                     .arg(screen.width())
                     .arg(screen.height())
                     .arg(seen.isEmpty() ? QStringLiteral("none") : seen.join(QStringLiteral("; ")),
                          colours.join(QLatin1Char(' ')));
        return false;
    }
    return true;
}

std::optional<TopLevel> Session::appWindow() const
{
    const QList<TopLevel> windows = x.topLevels();
    if (windows.isEmpty())
        return std::nullopt;
    // The lowest window in the stack, as topLevels() lists from the bottom up.
    return windows.first();
}

QString Session::saveScreen(const QString &name)
{
    if (!x.isOpen())
        return {};
    return saveImage(x.grab(), name.isEmpty() ? currentTestName() : name);
}

void Session::reportFailure()
{
    // The pool and the destructor may both report one failure; start() allows a new report.
    if (reported_)
        return;
    reported_ = true;
    saveScreen();
    app.printOutput();
}

// ---------------------------------------------------------------------------
// SessionPool

SessionPool::Lease::~Lease()
{
    // A lease from a failed start holds no session, and acquire() has reported that failure
    // already.
    if (session_ && QTest::currentTestFailed()) {
        session_->reportFailure();
        // Drops the session, so the next acquire() starts a new one instead of carrying on from
        // the state the failed row left.
        pool_->session_.reset();
    }
}

SessionPool::Lease SessionPool::acquire(const SessionOptions &options)
{
    error_.clear();
    // All three must hold; a program that the previous row closed cannot serve another row.
    if (session_ && session_->options() == options && session_->app.isRunning())
        return Lease(this, session_.get());
    session_.reset();
    auto session = std::make_unique<Session>();
    if (!session->start(options)) {
        error_ = session->errorString();
        // Reported here because QTest may not count the test as failed yet, and the destructor
        // alone would then stay silent.
        session->reportFailure();
        return Lease(this, nullptr);
    }
    session_ = std::move(session);
    return Lease(this, session_.get());
}

void SessionPool::clear()
{
    session_.reset();
}

} // namespace XHarness
