#include "harness/wayland/SwayServer.h"

#include "harness/wayland/WaylandClient.h"

namespace Harness {

bool SwayServer::start(const ScreenOptions &screen)
{
    screen_ = screen;
    error_.clear();
    SwayOptions options;
    options.outputs = QList<SwayOutputMode>(layout_.outputs, SwayOutputMode{screen.size, scale()});
    options.xwayland = layout_.x11Program;
    // Only to reach another output does the pointer need to take the focus
    // along; in one output a click focuses the window it lands on.
    options.focusFollowsPointer = layout_.outputs > 1;
    if (!sway_.start(options)) {
        error_ = sway_.errorString();
        return false;
    }
    return true;
}

QStringList SwayServer::programEnvironment() const
{
    QStringList environment = sway_.clientEnvironment();
    if (layout_.x11Program)
        environment << QStringLiteral("QT_QPA_PLATFORM=xcb");
    else
        environment << QStringLiteral("QT_QPA_PLATFORM=wayland") << QStringLiteral("WAYLAND_DEBUG=client");
    return environment;
}

std::unique_ptr<DisplayClient> SwayServer::createClient() const
{
    return std::make_unique<WaylandClient>();
}

} // namespace Harness
