/*
 * Collects two kinds of X extension events and the test's marks into one list, in the order the
 * server sent them. The constructor subscribes on the client's own connection, and takeArrived()
 * later moves matching events from Xlib's queue into events_. mark() and waitUntil() both go
 * through it, so events_ changes only when one of them is called.
 */
#include "harness/x11/ServerTrace.h"

#include "harness/TraceLog.h"
#include "harness/x11/X11Client.h"

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

namespace Harness {

namespace {

// The server assigns extension event numbers at run time: with a fixes base of 87, a cursor change
// is type 88 (XFixesCursorNotify is 1), a damage report the damage base itself (XDamageNotify is
// 0).
struct EventBases {
    int fixes, damage;
};

// Xlib runs this while it searches its queue, so it must not call Xlib. Events it rejects stay
// queued for X11Client's other readers.
Bool isTraced(Display *, XEvent *event, XPointer arg)
{
    const auto *bases = reinterpret_cast<const EventBases *>(arg);
    return event->type == bases->fixes + XFixesCursorNotify || event->type == bases->damage + XDamageNotify;
}

} // namespace

ServerTrace::ServerTrace(X11Client &client, unsigned long window) : client_(client)
{
    Display *d = client_.xdisplay();
    int errorBase;
    XFixesQueryExtension(d, &fixesEventBase_, &errorBase);
    if (!XDamageQueryExtension(d, &damageEventBase_, &errorBase))
        qFatal("the X server has no Damage extension");
    XFixesSelectCursorInput(d, DefaultRootWindow(d), XFixesDisplayCursorNotifyMask);
    // Raw rectangles are reported even where the area is already damaged, so no XDamageSubtract is
    // needed between reports.
    damage_ = XDamageCreate(d, Window(window), XDamageReportRawRectangles);
    XSync(d, False);
}

ServerTrace::~ServerTrace()
{
    Display *d = client_.xdisplay();
    XFixesSelectCursorInput(d, DefaultRootWindow(d), 0);
    XDamageDestroy(d, damage_);
    // After this round trip no further traced events can arrive, so the loop below empties the
    // queue for good.
    XSync(d, False);
    // Leave no traced event behind in the connection's queue.
    EventBases bases{fixesEventBase_, damageEventBase_};
    XEvent event;
    while (XCheckIfEvent(d, &event, isTraced, reinterpret_cast<XPointer>(&bases))) {
    }
}

void ServerTrace::takeArrived()
{
    Display *d = client_.xdisplay();
    XSync(d, False);
    EventBases bases{fixesEventBase_, damageEventBase_};
    XEvent event;
    while (XCheckIfEvent(d, &event, isTraced, reinterpret_cast<XPointer>(&bases))) {
        if (event.type == fixesEventBase_ + XFixesCursorNotify) {
            const auto &cursor = reinterpret_cast<const XFixesCursorNotifyEvent &>(event);
            events_.append({Kind::CursorChange, cursor.cursor_serial, {}});
        } else {
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            events_.append(
                {Kind::Drawing, 0, QRect(damage.area.x, damage.area.y, damage.area.width, damage.area.height)});
        }
    }
}

void ServerTrace::mark()
{
    takeArrived(); // its round trip is the mark's
    events_.append({Kind::Mark, 0, {}});
}

bool ServerTrace::waitUntil(const std::function<bool(const QList<Event> &)> &done, int timeoutMs)
{
    return waitForEntries<Event>([this] { takeArrived(); }, events_, done, timeoutMs);
}

QList<qsizetype> ServerTrace::positions(Kind kind) const
{
    return positionsOf(events_, kind);
}

} // namespace Harness
