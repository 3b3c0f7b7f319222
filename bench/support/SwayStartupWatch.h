#pragma once
// Watches a sway from outside while a program starts on it (see
// StartupWatch):
//
//  - Map: a thread of its own, on a connection of its own to sway's IPC
//    socket, subscribed to window events, notes the time at which the first
//    "new" event arrives, as it arrives: sway sends it when a window is
//    mapped, that is once the window has committed its first picture.
//  - Screen: the whole layout is read back with grim (WaylandScreen), a
//    process of its own for every read, as often as that allows; a read
//    takes longer than kGrabInterval, so the settled time is known only to
//    within one read.
#include "support/StartupWatch.h"

#include "harness/wayland/WaylandScreen.h"

#include <QString>

#include <atomic>
#include <thread>

namespace Harness {
class SwayCompositor;
}

namespace Bench {

class SwayStartupWatch : public StartupWatch {
public:
    explicit SwayStartupWatch(const Harness::SwayCompositor &sway);
    ~SwayStartupWatch() override;

    // Subscribes before it returns, so a window mapped from then on is seen.
    void watchForMap() override;
    std::optional<Clock::time_point> firstMap() override;
    quint64 screenPrint() override;
    // The whole layout in device pixels; null if it could not be read.
    QImage grab() const { return screen_.grab(); }

private:
    void stopListening();

    QString ipcSocket_;
    Harness::WaylandScreen screen_;
    int events_ = -1; // the subscribed IPC connection
    std::thread listener_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> mapped_{false};
    Clock::time_point mapTime_{};
};

} // namespace Bench
