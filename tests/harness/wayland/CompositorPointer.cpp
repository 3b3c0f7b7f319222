/*
 * Gives nudge targets that alternate between a sideways step and the way back, and turns X11
 * button numbers into evdev codes.
 */
#include "harness/wayland/CompositorPointer.h"

#include <linux/input-event-codes.h>

namespace Harness {

namespace {

// X11's numbers of the buttons other than the left one.
constexpr int kMiddleButton = 2;
constexpr int kRightButton = 3;

} // namespace

QPointF CompositorPointer::nudgeTarget(QPointF centre, double step)
{
    if (nudgedFrom_) {
        const QPointF back = *nudgedFrom_;
        nudgedFrom_.reset();
        return back;
    }
    nudgedFrom_ = position_;
    // Steps towards the centre: with centre x 500 and step 1, x 900 gives 899 and x 500 gives 501.
    return position_ + QPointF(position_.x() > centre.x() ? -step : step, 0);
}

unsigned CompositorPointer::eventCode(int button)
{
    switch (button) {
    case kMiddleButton:
        return BTN_MIDDLE;
    case kRightButton:
        return BTN_RIGHT;
    // Button 1 and any number without a case, such as 8, come out as left.
    default:
        return BTN_LEFT;
    }
}

} // namespace Harness
