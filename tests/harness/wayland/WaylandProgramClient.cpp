#include "harness/wayland/WaylandProgramClient.h"

namespace Harness {

bool WaylandProgramClient::pointerHidden()
{
    trace_.update();
    return trace_.cursorHidden().value_or(false);
}

} // namespace Harness
