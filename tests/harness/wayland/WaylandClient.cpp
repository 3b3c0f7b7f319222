/*
 * Drives input through the virtual pointer, takes images from screen_, and asks sway for outputs
 * and windows, whose logical rectangles become device pixels here. connect() sets server_ and
 * disconnect() clears it. The geometry reads test it first and return a neutral value without it,
 * while compositor() needs it set. pointerScale() keeps sway's last answer between moves.
 */
#include "harness/wayland/WaylandClient.h"

#include "harness/wayland/SwayServer.h"

#include <QHash>

namespace Harness {

bool WaylandClient::connect(const DisplayServer &server)
{
    server_ = serverOfKind<SwayServer>(server, "sway");
    if (!server_)
        return false;
    screen_.setEnvironment(server_->compositor().clientEnvironment());
    // server_ is reset when the pointer can't open, so a failed connect leaves the geometry reads
    // in their unconnected state.
    if (!pointer_.open(server_->compositor().waylandSocket())) {
        error_ = pointer_.errorString();
        server_ = nullptr;
        return false;
    }
    // Another server's outputs could compare equal to these, so an unset scale makes the next move
    // ask sway.
    outputsSeen_.clear();
    pointerScale_.reset();
    return true;
}

void WaylandClient::disconnect()
{
    pointer_.close();
    trace_.close();
    server_ = nullptr;
    outputsSeen_.clear();
    pointerScale_.reset();
}

const SwayCompositor &WaylandClient::compositor() const
{
    return server_->compositor();
}

double WaylandClient::scale() const
{
    if (!server_)
        return 1.0;
    const QList<SwayCompositor::Output> all = compositor().outputs();
    // With no outputs listed, the scale the server holds stands in.
    return all.isEmpty() ? server_->scale() : all.first().scale;
}

// Each output's mode at its place in the layout, in device pixels.
QSize WaylandClient::screenSize() const
{
    if (!server_)
        return {};
    QRect box;
    for (const SwayCompositor::Output &output : compositor().outputs())
        box |= QRect(devicePoint(output.logical.topLeft(), output.scale), output.mode);
    return box.size();
}

// A round trip first: a scale changed since the last call shows only after
// one. Sway is asked only when the outputs seen then differ from those seen
// when it was last asked.
double WaylandClient::pointerScale()
{
    check(pointer_.refresh());
    // The unset scale is tested too, because an empty list of outputs equals the cleared
    // outputsSeen_.
    if (const QList<VirtualPointer::Output> seen = pointer_.outputs(); seen != outputsSeen_ || !pointerScale_) {
        outputsSeen_ = seen;
        pointerScale_ = scale();
    }
    return *pointerScale_;
}

QPointF WaylandClient::nudgeCentre()
{
    return pointer_.layout().center();
}

QImage WaylandClient::grab() const
{
    return screen_.grab();
}

QImage WaylandClient::grabOutput(const QString &output) const
{
    return screen_.grab(output);
}

std::optional<QList<TopLevel>> WaylandClient::topLevels() const
{
    if (!server_)
        return std::nullopt;
    const QList<SwayCompositor::Window> windows = compositor().windows();
    QHash<QString, double> scales;
    if (!windows.isEmpty())
        for (const SwayCompositor::Output &output : compositor().outputs())
            scales.insert(output.name, output.scale);
    QList<TopLevel> result;
    for (const SwayCompositor::Window &w : windows) {
        // A window whose output is not in the list gets the server's scale.
        const double scale = scales.value(w.output, server_->scale());
        result.append(topLevel(static_cast<unsigned long>(w.id), w.rect, scale, w.title));
    }
    return result;
}

void WaylandClient::watchProgram(const AppProcess &program)
{
    // Closing the trace otherwise keeps an earlier program's log from being read as this one's.
    if (server_ && !server_->layout().x11Program)
        WaylandProgramClient::watchProgram(program);
    else
        trace_.close();
}

} // namespace Harness
