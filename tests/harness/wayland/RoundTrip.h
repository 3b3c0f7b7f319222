#pragma once
// A round trip on a test's own Wayland connection, with the reason when it
// fails: the protocol error the compositor raised, or the lost connection.
#include <QString>

#include <optional>

struct wl_display;

namespace Harness {

// Waits until the compositor has handled every request sent on `display`.
// None if it did; otherwise why not, `compositor` naming it ("KWin", "the
// compositor").
std::optional<QString> roundTripFailure(wl_display *display, const QString &compositor);

} // namespace Harness
