#pragma once
// The order in which an X server did things, as the test's client hears of
// them: every change of the pointer image it shows (XFixes cursor
// notifications), every area drawn into one window (Damage, each drawing
// request its own report) and marks the test sets. A server sends one client
// its events in the order it handled the requests that caused them, so the
// log orders the program's drawing, its pointer changes and the test's own
// input without asking anything about speed.
#include "harness/Wait.h"

#include <QList>
#include <QRect>

#include <functional>

namespace Harness {

class X11Client;

class ServerTrace {
public:
    enum class Kind {
        CursorChange, // the server shows another pointer image
        Drawing,      // an area of the window was drawn
        Mark,         // mark(): the test's requests up to here were handled
    };
    struct Event {
        Kind kind;
        unsigned long cursorSerial = 0; // CursorChange: the new image's serial
        QRect area;                     // Drawing: the area, in window pixels
    };

    // Starts listening on `client`'s connection, for the whole screen's
    // pointer and for drawing into `window`; stops when destroyed.
    ServerTrace(X11Client &client, unsigned long window);
    ~ServerTrace();
    ServerTrace(const ServerTrace &) = delete;
    ServerTrace &operator=(const ServerTrace &) = delete;

    // Appends a mark once the server has handled every request the client
    // sent so far (its input included): whatever the log holds before the
    // mark happened before those requests were handled, or at the latest
    // while the server answered the mark's round trip.
    void mark();

    // Takes in what has arrived until `done` holds for the log, or
    // `timeoutMs` passes.
    bool waitUntil(const std::function<bool(const QList<Event> &)> &done, int timeoutMs = kDefaultTimeoutMs);
    const QList<Event> &events() const { return events_; }

    // Positions in events() of the events of a kind, in order.
    QList<qsizetype> positions(Kind kind) const;

private:
    void takeArrived();

    X11Client &client_;
    unsigned long damage_ = 0;
    int fixesEventBase_ = 0;
    int damageEventBase_ = 0;
    QList<Event> events_;
};

} // namespace Harness
