#pragma once
// Watches an X server from outside while a program starts on it: when the
// first top-level window is mapped, and when the screen last changed.
//
//  - Map: a thread of its own, on a connection of its own, listens for the
//    map notifications of the root window's children and notes the time at
//    which the first one arrives, as it arrives.
//  - Screen: the whole root window is read back every kGrabInterval on a
//    second connection, into memory shared with the server (MIT-SHM): a
//    read-back through the connection itself costs the server some 30 ms
//    of copying here and would hold up the program it watches; the screen
//    has settled once it stays the same for kQuietPeriod, and the time of
//    settling is that of the first read-back that showed the final picture.
#include <QString>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <memory>

struct _XDisplay;

namespace Bench {

class StartupWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kGrabInterval{3};
    static constexpr std::chrono::milliseconds kQuietPeriod{1000};

    StartupWatch();
    ~StartupWatch();
    StartupWatch(const StartupWatch &) = delete;
    StartupWatch &operator=(const StartupWatch &) = delete;

    // Connects to the X server `display` (":N"); false if it cannot, or if
    // the server cannot share memory with this process.
    bool open(const QString &display);

    // Starts listening for the first map; call before starting the program.
    void watchForMap();
    // When the first top-level window was mapped since watchForMap(); stops
    // listening.
    std::optional<Clock::time_point> firstMap();

    // A fingerprint of the whole screen as it is now.
    quint64 screenPrint();
    // Reads the screen back every kGrabInterval until it has differed from
    // `before` and then stayed the same for kQuietPeriod; returns the time
    // of the first read-back that showed that picture, or nothing if the
    // screen did not settle so within `limit`.
    std::optional<Clock::time_point> waitUntilSettled(quint64 before, std::chrono::milliseconds limit);

private:
    void stopListening();

    _XDisplay *screen_ = nullptr;
    _XDisplay *events_ = nullptr;
    struct SharedImage; // the screen's pixels, in memory shared with the server
    std::unique_ptr<SharedImage> shared_;
    std::thread listener_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> mapped_{false};
    Clock::time_point mapTime_{};
};

} // namespace Bench
