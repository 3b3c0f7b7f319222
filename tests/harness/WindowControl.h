#pragma once
// What a window manager or the user's desktop would do to the program's
// window, and what the screen's pointer looks like, for end-to-end tests.
#include "harness/XSession.h"

#include <QRect>

namespace XHarness {

// Moves and resizes a top-level window, as a window manager would.
void moveResizeWindow(XClient &client, unsigned long window, const QRect &geometry);
// True when the pointer the server shows now has no visible pixel.
bool pointerHidden(XClient &client);

} // namespace XHarness
