#include "toolkit/ScaledDamage.h"

#include <algorithm>
#include <numeric>

namespace {

struct Span {
    int begin; // first device pixel
    int end;   // one past the last
};

// One axis: [begin, end) of `device` pixels shown as `logical` pixels. The
// common lines are `step` device pixels apart.
Span onCommonLines(Span changed, int device, int logical)
{
    if (device <= 0 || logical <= 0 || changed.end <= changed.begin)
        return {0, 0};
    const int step = device / std::gcd(device, logical);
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

} // namespace

QRect scaledDamage(const QRect &changed, QSize device, QSize logical)
{
    const Span x = onCommonLines({changed.left(), changed.right() + 1}, device.width(), logical.width());
    const Span y = onCommonLines({changed.top(), changed.bottom() + 1}, device.height(), logical.height());
    if (x.end <= x.begin || y.end <= y.begin)
        return {};
    return QRect(x.begin, y.begin, x.end - x.begin, y.end - y.begin);
}
