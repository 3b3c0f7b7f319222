#pragma once
// A pointer of the test's own in a GNOME Shell of the GNOME backend: a
// virtual pointer device of the compositor's seat, made and driven by
// JavaScript run inside the shell (ShellConnection::eval). The compositor
// handles its events like those of a real mouse: focus follows it and
// clients get wl_pointer events.
//
// The device is made once per shell, when the shell starts (create()),
// before any program runs: the seat has no pointer until then, and a
// program that found none binds it only later, missing the first click.
// Each call of this class drives that same device.
//
// Positions are in the stage's logical coordinates and may have fractions;
// the compositor hands them on to clients as they are, to the 1/256 that a
// Wayland coordinate resolves. Every call returns once the shell has queued
// the event for its input handling, which keeps the events' order.
//
// Events carry stamps of this class's own, in milliseconds of the
// monotonic clock (the compositor takes microseconds and hands clients
// milliseconds), and never later than the clock: the compositor compares
// the stamps of clicks that focus windows with its own clock, and one from
// the future makes it refuse to focus the window below a closing dialog
// (and GNOME Shell 43 then aborts). So a gap between stamps is made by
// waiting (pressAfter); they never go back.
#include "harness/wayland/CompositorPointer.h"

#include <QPointF>
#include <QString>

#include <cstdint>

namespace Harness {

class ShellConnection;

class ShellPointer : public CompositorPointer {
public:
    // Makes the shell's device; once per shell, before programs run.
    static bool create(const ShellConnection &shell, QString *error);

    // Drives the device of the shell that `shell` talks to.
    explicit ShellPointer(const ShellConnection &shell) : shell_(shell) {}

    // Each returns false if the shell did not take the event (see
    // errorString()). The shell takes X11's button numbers as they are.
    bool move(QPointF p) override;
    bool press(int button) override;
    // Waits until the clock has got there.
    bool pressAfter(unsigned gapMs, int button) override;
    bool release(int button) override;

    // By 1/256 of a logical pixel across, after a millisecond's wait at most.
    uint32_t nudge(QPointF centre) override;

    QString name() const override { return QStringLiteral("shell pointer"); }
    QString errorString() const override { return error_; }

private:
    bool motion(QPointF p, uint64_t notBeforeMs = 0);
    bool button(int button, bool pressed, uint64_t notBeforeMs = 0);
    uint64_t stamp(uint64_t notBeforeMs);
    bool run(const QString &script);

    const ShellConnection &shell_;
    uint64_t lastTime_ = 0;      // the last event's stamp, milliseconds of the monotonic clock
    uint64_t lastPressTime_ = 0; // the last press's
    QString error_;
};

} // namespace Harness
