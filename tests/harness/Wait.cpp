#include "harness/Wait.h"

#include <QDeadlineTimer>
#include <QThread>

namespace Harness {

namespace {
// Short enough that a check follows a change within a frame's time, long
// enough that a test reading whole screens leaves most of the processor to
// the program it watches.
constexpr int kPollIntervalMs = 15;
} // namespace

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const bool late = deadline.hasExpired();
        if (done())
            return true;
        if (late)
            return false;
        QThread::msleep(kPollIntervalMs);
    }
}

} // namespace Harness
