/*
 * Turns each pointer call into a line of JavaScript that the shell evaluates on one stored device,
 * which create() must have made first. An event first gets its time from stamp(), which may wait,
 * and then goes out through run(). The stamps of the last event and the last press are kept
 * between calls to order events and measure gaps.
 */
#include "harness/gnome/ShellPointer.h"

#include "harness/gnome/ShellConnection.h"

#include <QThread>

#include <algorithm>
#include <ctime>

namespace Harness {

namespace {

// Where in the shell the device is kept between calls.
constexpr const char *kDevice = "global.velmoraPointer";
// What a client's coordinates resolve (a Wayland fixed-point number).
constexpr double kLeastStep = 1.0 / 256;
constexpr uint64_t kMicrosecondsPerMs = 1000;

// Milliseconds of the monotonic clock, which the shell's own
// GLib.get_monotonic_time() counts in microseconds.
uint64_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint64_t(t.tv_sec) * 1000 + uint64_t(t.tv_nsec) / 1000000;
}

// QString::number writes a decimal point in every locale, as JavaScript needs. Twelve significant
// digits keep a 1/256 step exact at screen coordinates: 1920.00390625 stays whole, where the
// default six would give 1920.
QString number(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

bool ShellPointer::create(const ShellConnection &shell, QString *error)
{
    // The || keeps a device that already exists, so a repeated call makes no second one. The
    // closing true gives the script a plain value to return instead of the device object.
    const QString script = QStringLiteral(
                               "const Clutter = imports.gi.Clutter; %1 = %1 || Clutter.get_default_backend()"
                               ".get_default_seat().create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE); true")
                               .arg(QLatin1String(kDevice));
    if (shell.eval(script))
        return true;
    *error = QStringLiteral("cannot make the shell's virtual pointer: %1").arg(shell.errorString());
    return false;
}

bool ShellPointer::run(const QString &script)
{
    if (shell_.eval(QStringLiteral("const Clutter = imports.gi.Clutter; ") + script + QStringLiteral("; true")))
        return true;
    error_ = shell_.errorString();
    return false;
}

// Waits until the clock reaches notBeforeMs (0 means no wait), then returns the event's stamp in
// milliseconds.
uint64_t ShellPointer::stamp(uint64_t notBeforeMs)
{
    // The clock is read again after each sleep in case it ended early; the loop condition keeps
    // the unsigned difference above zero.
    for (uint64_t t = now(); t < notBeforeMs; t = now())
        QThread::msleep(notBeforeMs - t);
    // Two events within one millisecond may share a stamp, but none gets an earlier one than the
    // event before it.
    lastTime_ = std::max(now(), lastTime_);
    return lastTime_;
}

bool ShellPointer::move(QPointF p)
{
    // Only a plain move does this; nudge() calls motion() directly.
    forgetNudge();
    return motion(p);
}

bool ShellPointer::motion(QPointF p, uint64_t notBeforeMs)
{
    const uint64_t time = stamp(notBeforeMs);
    position_ = p;
    return run(QStringLiteral("%1.notify_absolute_motion(%2, %3, %4)")
                   .arg(QLatin1String(kDevice), QString::number(time * kMicrosecondsPerMs), number(p.x()), number(p.y())));
}

bool ShellPointer::button(int button, bool pressed, uint64_t notBeforeMs)
{
    const uint64_t time = stamp(notBeforeMs);
    if (pressed)
        lastPressTime_ = time;
    return run(QStringLiteral("%1.notify_button(%2, %3, Clutter.ButtonState.%4)")
                   .arg(QLatin1String(kDevice), QString::number(time * kMicrosecondsPerMs))
                   .arg(button)
                   .arg(pressed ? QLatin1String("PRESSED") : QLatin1String("RELEASED")));
}

bool ShellPointer::press(int button)
{
    return this->button(button, true);
}

bool ShellPointer::pressAfter(unsigned gapMs, int button)
{
    // Counts from the last press's stamp, not from its return: a press at 5000 with a gap of 400
    // gives 5400 or later. Releases do not shift it.
    return this->button(button, true, lastPressTime_ + gapMs);
}

bool ShellPointer::release(int button)
{
    return this->button(button, false);
}

// Asking for lastTime_ + 1 makes this stamp strictly later than that of every earlier event.
// Returns 0 if the shell did not take the motion.
uint32_t ShellPointer::nudge(QPointF centre)
{
    // Clients see the stamp in milliseconds, wrapping at 32 bits.
    return motion(nudgeTarget(centre, kLeastStep), lastTime_ + 1) ? uint32_t(lastTime_) : 0;
}

} // namespace Harness

