#include "toolkit/ScaledDamage.h"

#include <algorithm>
#include <numeric>

namespace {

struct Span {
    int begin; // first device pixel
    int end;   // one past the last
};

// How an area is grown to the common lines: onto them, or with one device
// pixel of room beyond the change and then that pixel inward again.
enum class Lines { On, Inside };

// One axis: [begin, end) of `device` pixels shown as `logical` pixels. The
// common lines are `step` device pixels apart.
Span alongAxis(Span changed, int device, int logical, Lines lines)
{
    if (device <= 0 || logical <= 0 || changed.end <= changed.begin)
        return {0, 0};
    const int step = device / std::gcd(device, logical);
    if (lines == Lines::On)
        return {changed.begin / step * step, std::min(device, (changed.end + step - 1) / step * step)};
    // One device pixel inward from a line is still inside the same logical
    // pixel only where a device pixel is smaller than a logical one.
    const int inward = device > logical ? 1 : 0;
    const int below = changed.begin - 1;
    const int first = below < step ? 0 : below / step * step;
    const int past = (changed.end + 1 + step - 1) / step * step;
    const int begin = first == 0 ? 0 : first + inward;
    const int end = past >= device ? device : past - inward;
    return {std::clamp(begin, 0, device), std::clamp(end, 0, device)};
}

// Both axes, within the buffer.
QRect grown(const QRect &changed, QSize device, QSize logical, Lines lines)
{
    const QRect within = changed & QRect(QPoint(0, 0), device);
    const Span x = alongAxis({within.left(), within.right() + 1}, device.width(), logical.width(), lines);
    const Span y = alongAxis({within.top(), within.bottom() + 1}, device.height(), logical.height(), lines);
    if (within.isEmpty() || x.end <= x.begin || y.end <= y.begin)
        return {};
    return QRect(x.begin, y.begin, x.end - x.begin, y.end - y.begin);
}

} // namespace

QRect scaledDamage(const QRect &changed, QSize device, QSize logical)
{
    return grown(changed, device, logical, Lines::Inside);
}

QRect onCommonLines(const QRect &changed, QSize device, QSize logical)
{
    return grown(changed, device, logical, Lines::On);
}
