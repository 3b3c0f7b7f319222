#include "support/StartupWatch.h"

#include <QHashFunctions>

#include <algorithm>

#include <poll.h>

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Bench {

namespace {

constexpr int kListenerPollMs = 5;

} // namespace

StartupWatch::~StartupWatch()
{
    stopListening();
    if (events_)
        XCloseDisplay(events_);
    if (screen_)
        XCloseDisplay(screen_);
}

bool StartupWatch::open(const QString &display)
{
    const QByteArray name = display.toLocal8Bit();
    screen_ = XOpenDisplay(name.constData());
    events_ = XOpenDisplay(name.constData());
    return screen_ && events_;
}

void StartupWatch::watchForMap()
{
    stopListening();
    mapped_ = false;
    stop_ = false;
    XSelectInput(events_, DefaultRootWindow(events_), SubstructureNotifyMask);
    // The selection is in force, and nothing older is queued, before the
    // program can start.
    XSync(events_, True);
    listener_ = std::thread([this] {
        pollfd fd{ConnectionNumber(events_), POLLIN, 0};
        while (!stop_) {
            while (XPending(events_) > 0) {
                XEvent event;
                XNextEvent(events_, &event);
                if (event.type == MapNotify && !mapped_) {
                    mapTime_ = Clock::now();
                    mapped_ = true;
                }
            }
            if (!mapped_)
                poll(&fd, 1, kListenerPollMs);
            else
                return;
        }
    });
}

void StartupWatch::stopListening()
{
    stop_ = true;
    if (listener_.joinable())
        listener_.join();
    if (events_) {
        XSelectInput(events_, DefaultRootWindow(events_), NoEventMask);
        XSync(events_, True);
    }
}

std::optional<StartupWatch::Clock::time_point> StartupWatch::firstMap()
{
    stopListening();
    if (!mapped_)
        return std::nullopt;
    return mapTime_;
}

quint64 StartupWatch::screenPrint()
{
    const Window root = DefaultRootWindow(screen_);
    const int width = DisplayWidth(screen_, DefaultScreen(screen_));
    const int height = DisplayHeight(screen_, DefaultScreen(screen_));
    XImage *image = XGetImage(screen_, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const quint64 print = qHashBits(image->data, std::size_t(image->bytes_per_line) * std::size_t(height));
    XDestroyImage(image);
    return print;
}

std::optional<StartupWatch::Clock::time_point> StartupWatch::waitUntilSettled(quint64 before,
                                                                              std::chrono::milliseconds limit)
{
    const Clock::time_point start = Clock::now();
    quint64 last = before;
    std::optional<Clock::time_point> since;
    for (Clock::time_point next = start;; next = std::max(next + kGrabInterval, Clock::now())) {
        std::this_thread::sleep_until(next);
        const Clock::time_point now = Clock::now();
        const quint64 print = screenPrint();
        if (print != last) {
            last = print;
            since = print != before ? std::optional(now) : std::nullopt;
        } else if (since && now - *since >= kQuietPeriod) {
            return since;
        }
        if (now - start > limit)
            return std::nullopt;
    }
}

} // namespace Bench
