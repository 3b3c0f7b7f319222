#pragma once
// Watches an X server from outside while a program starts on it (see
// StartupWatch):
//
//  - Map: a thread of its own, on a connection of its own, listens for the
//    map notifications of the root window's children and notes the time at
//    which the first one arrives, as it arrives.
//  - Screen: the whole root window is read back on a second connection,
//    into memory shared with the server (MIT-SHM): a read-back through the
//    connection itself costs the server some 30 ms of copying here and
//    would hold up the program it watches.
#include "support/StartupWatch.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

struct _XDisplay;

namespace Bench {

class X11StartupWatch : public StartupWatch {
public:
    X11StartupWatch();
    ~X11StartupWatch() override;

    // Connects to the X server `display` (":N"); false if it cannot, or if
    // the server cannot share memory with this process.
    bool open(const QString &display);

    void watchForMap() override;
    std::optional<Clock::time_point> firstMap() override;
    quint64 screenPrint() override;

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
