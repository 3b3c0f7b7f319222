#pragma once
// Watches a display server from outside while a program starts on it: when
// its first top-level window is mapped, and when the screen last changed.
// One implementation per display server (X11StartupWatch for an X server,
// SwayStartupWatch for sway, KWinStartupWatch for KWin); what counts as a
// settled screen is the same on each.
#include <QImage>
#include <QtGlobal>

#include <chrono>
#include <optional>

namespace Bench {

class StartupWatch {
public:
    using Clock = std::chrono::steady_clock;
    // How often the screen is read back at most, and how long it must stay
    // the same to count as settled.
    static constexpr std::chrono::milliseconds kGrabInterval{3};
    static constexpr std::chrono::milliseconds kQuietPeriod{1000};

    StartupWatch() = default;
    virtual ~StartupWatch() = default;
    StartupWatch(const StartupWatch &) = delete;
    StartupWatch &operator=(const StartupWatch &) = delete;

    // Starts listening for the first map; call before starting the program.
    virtual void watchForMap() = 0;
    // When the first top-level window was mapped since watchForMap(); stops
    // listening.
    virtual std::optional<Clock::time_point> firstMap() = 0;
    // A fingerprint of the whole screen as it is now; 0 if it could not be read.
    virtual quint64 screenPrint() = 0;

    // Reads the screen back, every kGrabInterval or as soon as the read
    // before is done if that takes longer, until it has differed from
    // `before` and then stayed the same for kQuietPeriod; returns the time
    // of the first read-back that showed that picture, or nothing if the
    // screen did not settle so within `limit`.
    std::optional<Clock::time_point> waitUntilSettled(quint64 before, std::chrono::milliseconds limit);

protected:
    // The fingerprint of a screen read back; 0 for a failed read.
    static quint64 printOf(const QImage &screen);
    // The time of the first read-back in the last waitUntilSettled() that
    // differed from the screen before; none if none did.
    std::optional<Clock::time_point> firstChange() const { return firstChange_; }

private:
    std::optional<Clock::time_point> firstChange_;
};

} // namespace Bench
