#include "harness/x11/X11Client.h"

#include "harness/DisplayServer.h"

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>

namespace Harness {

namespace {

// Converts one channel of a pixel value by its mask to 0..255.
int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const unsigned long max = mask >> shift;
    const unsigned long value = (pixel & mask) >> shift;
    return int((value * 255 + max / 2) / max);
}

// The red, green and blue masks of an image read from the screen; an image
// that leaves them out has those of the screen's visual.
struct ChannelMasks {
    unsigned long red, green, blue;

    ChannelMasks(const XImage *image, const Visual *visual)
        : red(image->red_mask ? image->red_mask : visual->red_mask),
          green(image->green_mask ? image->green_mask : visual->green_mask),
          blue(image->blue_mask ? image->blue_mask : visual->blue_mask)
    {
    }
    bool isQtLayout() const { return red == 0xff0000 && green == 0xff00 && blue == 0xff; }
    QRgb rgb(unsigned long pixel) const { return qRgb(channel(pixel, red), channel(pixel, green), channel(pixel, blue)); }
};

// A string or UTF-8 property of a window; empty if it has none.
QString textProperty(Display *d, Window window, Atom property, Atom type)
{
    Atom actualType;
    int format;
    unsigned long items, after;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(d, window, property, 0, 1024, False, type, &actualType, &format, &items, &after, &data) !=
            Success ||
        !data)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(items));
    XFree(data);
    return text;
}

// Whether a property is set on a window.
bool hasProperty(Display *d, Window window, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const bool found = XGetWindowProperty(d, window, property, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                          &after, &data) == Success &&
                       type != 0;
    if (data)
        XFree(data);
    return found;
}

// How deep in a window manager's frame the program's window may lie (openbox
// and xfwm4 put it right in the frame).
constexpr int kFrameDepth = 3;

// The window that `frame` holds for a program: the one with WM_STATE, which
// a window manager sets on every window it manages; 0 if none.
Window managedWindow(Display *d, Window frame, Atom wmState, int depth = kFrameDepth)
{
    if (hasProperty(d, frame, wmState))
        return frame;
    Window root, parent, *children = nullptr, found = 0;
    unsigned int count = 0;
    if (depth == 0 || !XQueryTree(d, frame, &root, &parent, &children, &count))
        return 0;
    for (unsigned int i = count; i-- > 0 && !found;)
        found = managedWindow(d, children[i], wmState, depth - 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool X11Client::connect(const DisplayServer &server)
{
    const QString prefix = QStringLiteral("DISPLAY=");
    for (const QString &entry : server.programEnvironment())
        if (entry.startsWith(prefix))
            return open(entry.mid(prefix.size()));
    error_ = QStringLiteral("the server names no X display");
    return false;
}

bool X11Client::open(const QString &display)
{
    error_.clear();
    if (!connection_.open(display)) {
        error_ = QStringLiteral("cannot connect to %1").arg(display);
        return false;
    }
    Display *d = xdisplay();
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(d, &eventBase, &errorBase, &major, &minor) ||
        !XFixesQueryExtension(d, &eventBase, &errorBase)) {
        error_ = QStringLiteral("%1 lacks XTest or XFixes").arg(display);
        connection_.close();
        return false;
    }
    // Input from this client must not be held back by another client's grab.
    XTestGrabControl(d, True);
    return true;
}

QSize X11Client::screenSize() const
{
    Display *d = xdisplay();
    if (!d)
        return {};
    const int screen = DefaultScreen(d);
    return QSize(DisplayWidth(d, screen), DisplayHeight(d, screen));
}

void X11Client::move(int x, int y)
{
    XTestFakeMotionEvent(xdisplay(), DefaultScreen(xdisplay()), x, y, CurrentTime);
    connection_.sync();
}

void X11Client::fakeButton(int button, bool down, unsigned long delayMs)
{
    XTestFakeButtonEvent(xdisplay(), unsigned(button), down, delayMs);
    connection_.sync();
}

void X11Client::press(int button)
{
    fakeButton(button, true, CurrentTime);
}

void X11Client::release(int button)
{
    fakeButton(button, false, CurrentTime);
}

void X11Client::pressApart(int button)
{
    fakeButton(button, true, kDoubleClickIntervalMs);
}

bool X11Client::fakeKey(unsigned long keysym, bool down)
{
    const KeyCode code = XKeysymToKeycode(xdisplay(), KeySym(keysym));
    if (code == 0)
        return false;
    XTestFakeKeyEvent(xdisplay(), code, down, CurrentTime);
    connection_.sync();
    return true;
}

bool X11Client::keyPress(unsigned long keysym)
{
    return fakeKey(keysym, true);
}

bool X11Client::keyRelease(unsigned long keysym)
{
    return fakeKey(keysym, false);
}

bool X11Client::key(unsigned long keysym)
{
    return keyPress(keysym) && keyRelease(keysym);
}

void X11Client::setFocus(unsigned long window)
{
    XSetInputFocus(xdisplay(), Window(window), RevertToPointerRoot, CurrentTime);
    connection_.sync();
}

unsigned long X11Client::focus() const
{
    Window window = 0;
    int revert;
    XGetInputFocus(xdisplay(), &window, &revert);
    return window;
}

void X11Client::moveResizeWindow(unsigned long window, const QRect &geometry)
{
    XMoveResizeWindow(xdisplay(), window, geometry.x(), geometry.y(), unsigned(std::max(1, geometry.width())),
                      unsigned(std::max(1, geometry.height())));
    connection_.sync();
}

QImage X11Client::read(const QRect &area) const
{
    Display *d = xdisplay();
    if (!d || area.isEmpty())
        return {};
    const Window root = DefaultRootWindow(d);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, root, &attributes))
        return {};
    XImage *xi = XGetImage(d, root, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()), AllPlanes,
                           ZPixmap);
    if (!xi)
        return {};

    const ChannelMasks masks(xi, attributes.visual);
    const bool nativeOrder = (xi->byte_order == LSBFirst) == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        if (xi->bits_per_pixel == 32 && nativeOrder && masks.isQtLayout()) {
            // The server's layout is QImage's 0xffRRGGBB apart from the unused top byte.
            const auto *src = reinterpret_cast<const quint32 *>(xi->data + qsizetype(y) * xi->bytes_per_line);
            for (int x = 0; x < area.width(); ++x)
                dst[x] = src[x] | 0xff000000u;
        } else {
            for (int x = 0; x < area.width(); ++x)
                dst[x] = masks.rgb(XGetPixel(xi, x, y));
        }
    }
    XDestroyImage(xi);
    return image;
}

QImage X11Client::grab() const
{
    return read(QRect(QPoint(0, 0), screenSize()));
}

QRgb X11Client::pixel(int x, int y) const
{
    const QImage one = read(QRect(x, y, 1, 1));
    return one.isNull() ? 0 : one.pixel(0, 0);
}

X11Client::Cursor X11Client::cursor() const
{
    Cursor result;
    XFixesCursorImage *image = XFixesGetCursorImage(xdisplay());
    if (!image)
        return result;
    result.serial = image->cursor_serial;
    result.hidden = true;
    for (unsigned long i = 0; i < static_cast<unsigned long>(image->width) * image->height; ++i)
        if ((image->pixels[i] >> 24) != 0)
            result.hidden = false;
    XFree(image);
    return result;
}

bool X11Client::pointerHidden()
{
    return cursor().hidden;
}

void X11Client::grabServer()
{
    XGrabServer(xdisplay());
    connection_.sync();
}

void X11Client::ungrabServer()
{
    XUngrabServer(xdisplay());
    connection_.sync();
}

// A window manager asks whether a program still answers with a _NET_WM_PING
// client message, which the program's toolkit sends back to the root window
// as soon as it reads it. Qt reads the events of a pass of its event loop
// first and then delivers the input among them to the widgets, so one answer
// proves only that everything sent before the ping has been read. A second
// ping, sent after the first answer came, is read in a later pass, after the
// handlers of the earlier pass have returned (a test pattern is drawn to its
// end inside its click handler) and after what they posted (repaints) has
// run; the repainted pixels were sent to the server before the answer.
bool X11Client::syncWithProgram(unsigned long window, int timeoutMs)
{
    static long stamp = 0;
    Display *d = xdisplay();
    const Window root = DefaultRootWindow(d);
    // The answer goes to the root window for its structure listeners.
    XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);
    const bool answered = pingProgram(window, ++stamp, timeoutMs) && pingProgram(window, ++stamp, timeoutMs);
    XSelectInput(d, root, NoEventMask);
    connection_.sync();
    // Drop the structure events that came meanwhile; extension events (a
    // ServerTrace's) stay queued.
    XEvent event;
    while (XCheckIfEvent(
        d, &event, [](Display *, XEvent *e, XPointer) -> Bool { return e->type < LASTEvent; }, nullptr)) {
    }
    return answered;
}

bool X11Client::pingProgram(unsigned long window, long stamp, int timeoutMs)
{
    Display *d = xdisplay();
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = protocols;
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(ping);
    message.xclient.data.l[1] = stamp;
    message.xclient.data.l[2] = long(window);
    // No event mask: the event goes to the client that made the window.
    XSendEvent(d, window, False, NoEventMask, &message);
    connection_.sync();

    struct Expected {
        Atom protocols, ping;
        long stamp;
    } expected{protocols, ping, stamp};
    auto isAnswer = [](Display *, XEvent *e, XPointer arg) -> Bool {
        const auto *want = reinterpret_cast<const Expected *>(arg);
        return e->type == ClientMessage && e->xclient.message_type == want->protocols &&
               Atom(e->xclient.data.l[0]) == want->ping && e->xclient.data.l[1] == want->stamp;
    };
    XEvent answer;
    return waitFor(
        [&] {
            XSync(d, False);
            return XCheckIfEvent(d, &answer, isAnswer, reinterpret_cast<XPointer>(&expected)) == True;
        },
        timeoutMs);
}

std::optional<QList<TopLevel>> X11Client::topLevels() const
{
    QList<TopLevel> result;
    Display *d = xdisplay();
    if (!d)
        return result;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count))
        return result;
    const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    // Under a window manager (it names itself on the root window) the root's
    // children are its frames and windows of its own: a frame stands for the
    // program's window in it, at that window's place on the screen, and the
    // manager's own windows (input only, or off the screen) are left out.
    const bool managed = hasProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False));
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    const QRect screen(QPoint(0, 0), screenSize());
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        TopLevel window;
        window.id = children[i];
        window.geometry = QRect(a.x + a.border_width, a.y + a.border_width, a.width, a.height);
        if (managed) {
            if (a.c_class == InputOnly || !screen.intersects(window.geometry))
                continue;
            if (const Window client = managedWindow(d, children[i], wmState); client && client != children[i]) {
                XWindowAttributes c;
                int x = 0, y = 0;
                Window child;
                if (!XGetWindowAttributes(d, client, &c) ||
                    !XTranslateCoordinates(d, client, root, 0, 0, &x, &y, &child))
                    continue;
                window.id = client;
                window.geometry = QRect(x, y, c.width, c.height);
                window.frame = QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
            }
        }
        window.overrideRedirect = a.override_redirect;
        window.title = textProperty(d, children[i], netWmName, utf8);
        if (window.title.isEmpty())
            window.title = textProperty(d, children[i], XA_WM_NAME, XA_STRING);
        result.append(window);
    }
    if (children)
        XFree(children);
    return result;
}

} // namespace Harness
