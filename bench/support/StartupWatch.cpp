/*
 * Finds when a screen came to rest by polling the fingerprints a subclass's screenPrint() returns
 * and comparing each with the last.
 */
#include "support/StartupWatch.h"

#include <QHashFunctions>

#include <algorithm>
#include <thread>

namespace Bench {

quint64 StartupWatch::printOf(const QImage &screen)
{
    return screen.isNull() ? 0 : qHashBits(screen.constBits(), size_t(screen.sizeInBytes()));
}

std::optional<StartupWatch::Clock::time_point> StartupWatch::waitUntilSettled(quint64 before,
                                                                              std::chrono::milliseconds limit)
{
    const Clock::time_point start = Clock::now();
    quint64 last = before;
    std::optional<Clock::time_point> since;
    firstChange_.reset();
    // After a read slower than the interval, the next starts at once and missed turns are not made
    // up.
    for (Clock::time_point next = start;; next = std::max(next + kGrabInterval, Clock::now())) {
        std::this_thread::sleep_until(next);
        const Clock::time_point now = Clock::now();
        const quint64 print = screenPrint();
        if (print != last) {
            last = print;
            // A screen that goes back to `before` cancels the candidate time, while firstChange_
            // keeps the first difference.
            since = print != before ? std::optional(now) : std::nullopt;
            if (since && !firstChange_)
                firstChange_ = since;
        } else if (since && now - *since >= kQuietPeriod) {
            // The start of the quiet period, not its end.
            return since;
        }
        if (now - start > limit)
            return std::nullopt;
    }
}

} // namespace Bench
