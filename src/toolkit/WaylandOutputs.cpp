#include "toolkit/WaylandOutputs.h"

#include "toolkit/DisplayServer.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformscreen.h>

#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"
#include "gtk-shell-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cstring>

namespace {

// The versions the program speaks: damage in buffer coordinates needs
// wl_compositor 4; wl_output 2 brings its done event; zxdg_output_v1 2 its
// name (from 3 on, the output's done ends its description).
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kOutputVersion = 2;
constexpr std::uint32_t kXdgOutputManagerVersion = 3;

template <typename T>
T *bindGlobal(wl_registry *registry, std::uint32_t name, const wl_interface *interface, std::uint32_t offered,
              std::uint32_t wanted)
{
    return static_cast<T *>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

bool isRotated(std::int32_t transform)
{
    return transform == WL_OUTPUT_TRANSFORM_90 || transform == WL_OUTPUT_TRANSFORM_270 ||
           transform == WL_OUTPUT_TRANSFORM_FLIPPED_90 || transform == WL_OUTPUT_TRANSFORM_FLIPPED_270;
}

} // namespace

// The protocol's callbacks, each a thin step into the object.
struct WaylandOutputs::Listeners {
    static void global(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
                       std::uint32_t version)
    {
        auto *self = static_cast<WaylandOutputs *>(data);
        if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= kCompositorVersion)
            self->compositor_ =
                bindGlobal<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            self->shm_ = bindGlobal<wl_shm>(registry, name, &wl_shm_interface, version, 1);
        else if (std::strcmp(interface, wp_viewporter_interface.name) == 0)
            self->viewporter_ = bindGlobal<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
        else if (std::strcmp(interface, wp_fractional_scale_manager_v1_interface.name) == 0)
            self->fractionalScaleManager_ = bindGlobal<wp_fractional_scale_manager_v1>(
                registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
        else if (std::strcmp(interface, gtk_shell1_interface.name) == 0)
            self->gtkShell_ = bindGlobal<gtk_shell1>(registry, name, &gtk_shell1_interface, version, 1);
        else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
            self->xdgOutputManager_ = bindGlobal<zxdg_output_manager_v1>(
                registry, name, &zxdg_output_manager_v1_interface, version, kXdgOutputManagerVersion);
            for (const auto &output : self->outputs_)
                self->describe(*output);
        } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= kOutputVersion)
            self->addOutput(name, version);
    }

    static void globalRemove(void *data, wl_registry *, std::uint32_t name)
    {
        auto &outputs = static_cast<WaylandOutputs *>(data)->outputs_;
        const auto gone = std::find_if(outputs.begin(), outputs.end(),
                                       [name](const auto &output) { return output->globalName == name; });
        if (gone == outputs.end())
            return;
        if ((*gone)->xdgOutput)
            zxdg_output_v1_destroy((*gone)->xdgOutput);
        wl_output_destroy((*gone)->output);
        outputs.erase(gone);
    }

    static void outputGeometry(void *data, wl_output *, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t, const char *, const char *, std::int32_t transform)
    {
        static_cast<Output *>(data)->rotated = isRotated(transform);
    }

    static void outputMode(void *data, wl_output *, std::uint32_t flags, std::int32_t width, std::int32_t height,
                           std::int32_t)
    {
        if (flags & WL_OUTPUT_MODE_CURRENT)
            static_cast<Output *>(data)->mode = QSize(width, height);
    }

    static void outputDone(void *data, wl_output *)
    {
        // Told after every change, and after the xdg-output's events of the
        // same change where that protocol is of version 3.
        emit static_cast<Output *>(data)->owner->outputChanged();
    }

    static void outputScale(void *data, wl_output *, std::int32_t factor)
    {
        static_cast<Output *>(data)->scale = factor;
    }
    static void outputName(void *, wl_output *, const char *) {}
    static void outputDescription(void *, wl_output *, const char *) {}

    static void logicalPosition(void *data, zxdg_output_v1 *, std::int32_t x, std::int32_t y)
    {
        static_cast<Output *>(data)->logicalPosition = QPoint(x, y);
    }

    static void logicalSize(void *data, zxdg_output_v1 *, std::int32_t width, std::int32_t height)
    {
        static_cast<Output *>(data)->logicalSize = QSize(width, height);
    }

    static void xdgDone(void *, zxdg_output_v1 *) {}

    static void name(void *data, zxdg_output_v1 *, const char *name)
    {
        static_cast<Output *>(data)->name = QString::fromUtf8(name);
    }

    static void description(void *, zxdg_output_v1 *, const char *) {}

    static constexpr wl_registry_listener registry{global, globalRemove};
    static constexpr wl_output_listener output{outputGeometry, outputMode, outputDone, outputScale, outputName,
                                               outputDescription};
    static constexpr zxdg_output_v1_listener xdgOutput{logicalPosition, logicalSize, xdgDone, name, description};
};

WaylandOutputs *WaylandOutputs::instance()
{
    // Made once, on the main thread, and kept for the rest of the run: its
    // objects belong to the display connection, which the toolkit keeps.
    // Kept even where binding fails (a broken connection): the objects it
    // made by then point to it.
    static WaylandOutputs *const made = DisplayServer::waylandDisplay() ? new WaylandOutputs : nullptr;
    static const bool bound = made && made->bind();
    return bound ? made : nullptr;
}

// The globals and the outputs' first descriptions are read on a queue of the
// program's own, so that the round trips dispatch nothing of the toolkit's;
// the objects then move to the default queue for what follows.
bool WaylandOutputs::bind()
{
    wl_display *display = DisplayServer::waylandDisplay();
    if (!display)
        return false;
    wl_event_queue *queue = wl_display_create_queue(display);
    auto *wrapper = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapper), queue);
    registry_ = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    wl_registry_add_listener(registry_, &Listeners::registry, this);
    // The first round trip binds the globals, the second brings the outputs'
    // modes and logical sizes.
    const bool answered =
        wl_display_roundtrip_queue(display, queue) >= 0 && wl_display_roundtrip_queue(display, queue) >= 0;

    auto toDefaultQueue = [](void *proxy) {
        if (proxy)
            wl_proxy_set_queue(static_cast<wl_proxy *>(proxy), nullptr);
    };
    for (void *proxy : std::initializer_list<void *>{registry_, compositor_, shm_, viewporter_,
                                                      fractionalScaleManager_, xdgOutputManager_, gtkShell_})
        toDefaultQueue(proxy);
    for (const auto &output : outputs_) {
        toDefaultQueue(output->output);
        toDefaultQueue(output->xdgOutput);
    }
    // Events the toolkit's reader read onto the program's queue before the
    // objects moved (an output changed in between) are handled here, not
    // lost with the queue.
    wl_display_dispatch_queue_pending(display, queue);
    wl_event_queue_destroy(queue);
    return answered;
}

void WaylandOutputs::addOutput(std::uint32_t name, std::uint32_t version)
{
    auto output = std::make_unique<Output>();
    output->owner = this;
    output->globalName = name;
    output->output = bindGlobal<wl_output>(registry_, name, &wl_output_interface, version, kOutputVersion);
    wl_output_add_listener(output->output, &Listeners::output, output.get());
    describe(*output);
    outputs_.push_back(std::move(output));
}

void WaylandOutputs::describe(Output &output)
{
    if (!xdgOutputManager_ || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &Listeners::xdgOutput, &output);
}

QStringList WaylandOutputs::missingForViewport() const
{
    QStringList missing;
    if (!compositor_)
        missing << QStringLiteral("wl_compositor of version %1 or later").arg(kCompositorVersion);
    if (!shm_)
        missing << QStringLiteral("wl_shm");
    if (!viewporter_)
        missing << QStringLiteral("wp_viewporter");
    // The toolkit that shows fractional scales itself learns them only from
    // the surface's preferred scale.
    if (DisplayServer::toolkitScalesFractionally && !fractionalScaleManager_)
        missing << QStringLiteral("wp_fractional_scale_manager_v1");
    return missing;
}

// A screen is its output when the names agree; an output without a name is
// found by its logical position, which the toolkit takes as the screen's
// position in its own (native) coordinates.
const WaylandOutputs::Output *WaylandOutputs::outputFor(const QScreen *screen) const
{
    if (!screen)
        return nullptr;
    for (const auto &output : outputs_)
        if (!output->name.isEmpty() && output->name == screen->name())
            return output.get();
    const QPlatformScreen *platform = screen->handle();
    for (const auto &output : outputs_)
        if (platform && output->logicalPosition == platform->geometry().topLeft())
            return output.get();
    return outputs_.size() == 1 ? outputs_.front().get() : nullptr;
}

ScaleReports WaylandOutputs::reports(const QScreen *screen) const
{
    ScaleReports reports;
    const Output *output = outputFor(screen);
    if (!output)
        return reports;
    reports.mode = output->rotated ? output->mode.transposed() : output->mode;
    reports.outputScale = output->scale;
    reports.logicalSize = output->logicalSize;
    return reports;
}
