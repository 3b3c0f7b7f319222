#include "toolkit/SurfaceScale.h"

#include "toolkit/WaylandOutputs.h"

#include <QGuiApplication>

#include <wayland-client.h>

#include "fractional-scale-v1-client-protocol.h"

std::unique_ptr<SurfaceScale> SurfaceScale::follow(wl_surface *surface, Listener listener)
{
    WaylandOutputs *outputs = WaylandOutputs::instance();
    if (!surface || !outputs || !outputs->fractionalScaleManager())
        return nullptr;
    // From Qt 6.5 on, the toolkit makes a fractional-scale object of its own
    // for a window's surface when its rounding policy is PassThrough; a
    // second one is a protocol error (fractional_scale_exists), and the
    // compositor would drop the connection. Application sets Floor.
    if (QGuiApplication::highDpiScaleFactorRoundingPolicy() == Qt::HighDpiScaleFactorRoundingPolicy::PassThrough)
        return nullptr;
    wp_fractional_scale_v1 *object =
        wp_fractional_scale_manager_v1_get_fractional_scale(outputs->fractionalScaleManager(), surface);
    return std::unique_ptr<SurfaceScale>(new SurfaceScale(object, std::move(listener)));
}

SurfaceScale::SurfaceScale(wp_fractional_scale_v1 *object, Listener listener)
    : object_(object), listener_(std::move(listener))
{
    static constexpr wp_fractional_scale_v1_listener kListener{&SurfaceScale::preferredScale};
    wp_fractional_scale_v1_add_listener(object_, &kListener, this);
}

SurfaceScale::~SurfaceScale()
{
    wp_fractional_scale_v1_destroy(object_);
}

void SurfaceScale::preferredScale(void *data, wp_fractional_scale_v1 *, unsigned scale)
{
    auto *self = static_cast<SurfaceScale *>(data);
    if (scale > 0 && self->listener_)
        self->listener_(Scale::fromProtocolUnits(scale));
}
