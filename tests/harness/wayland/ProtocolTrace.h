#pragma once
// What the program said to the compositor and what it took in, in its own
// order, from the protocol log its Wayland client library writes among its
// output when WAYLAND_DEBUG=client is set: the pointer images it asked for
// (wl_pointer.set_cursor, a nil surface hiding the pointer), every commit of
// its main window's surface (each one a new picture on the screen), and the
// pointer events it dispatched, known by their stamps.
//
// The toolkit dispatches events in its main thread, between handlers: a
// pointer event shows in the log once every handler that ran before it
// has returned. So the log orders the program's drawing, its pointer
// changes and the test's input without asking anything about speed.
#include "harness/Wait.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace Harness {

class ProtocolTrace {
public:
    enum class Kind {
        CursorHidden, // set_cursor with no surface
        CursorShown,  // set_cursor with a surface
        WindowCommit, // a commit of the main window's surface
        Press,        // a button event dispatched: pressed
        Release,      // ... released
        Motion,       // a motion event dispatched
    };
    struct Entry {
        Kind kind;
        uint32_t time = 0; // Press, Release, Motion: the event's stamp
    };

    // Reads the log at `path` from its start on; what it held before is
    // forgotten.
    void open(const QString &path);
    void close();
    bool isOpen() const { return !path_.isEmpty(); }

    // Takes in what the program has written since the last look.
    void update();
    // Takes in what arrives until `done` holds for the entries, or
    // `timeoutMs` passes.
    bool waitUntil(const std::function<bool(const QList<Entry> &)> &done, int timeoutMs = kDefaultTimeoutMs);
    const QList<Entry> &entries() const { return entries_; }

    // Positions in entries() of the entries of a kind, in order.
    QList<qsizetype> positions(Kind kind) const;
    // The position of the event of `kind` stamped `time`; none if the
    // program has not dispatched it (yet).
    std::optional<qsizetype> find(Kind kind, uint32_t time) const;
    // The position of the first event of `kind` stamped at `time` or later,
    // stamps read as a millisecond clock that wraps around; none if the
    // program has dispatched none (yet).
    std::optional<qsizetype> findFrom(Kind kind, uint32_t time) const;
    // The pointer image last asked for: true if none (hidden), false if
    // one; none if the program never asked.
    std::optional<bool> cursorHidden() const;

private:
    void takeLine(const QByteArray &line);

    QString path_;
    qint64 offset_ = 0;
    QByteArray partial_; // a line not yet ended
    QByteArray windowSurface_; // "wl_surface@N" of the first window
    QList<Entry> entries_;
};

} // namespace Harness
