#pragma once
// The scale a Wayland compositor prefers for one surface, where it tells it
// exactly (wp_fractional_scale_v1): 1.5 on an output at 150 %, where the
// output itself announces only the whole scale 2.
#include "toolkit/Scale.h"

#include <functional>
#include <memory>

struct wl_surface;
struct wp_fractional_scale_v1;

class SurfaceScale {
public:
    using Listener = std::function<void(Scale scale)>;

    // Follows `surface`, calling `listener` with each scale the compositor
    // prefers for it; null when the compositor offers no fractional scales.
    static std::unique_ptr<SurfaceScale> follow(wl_surface *surface, Listener listener);
    ~SurfaceScale();
    SurfaceScale(const SurfaceScale &) = delete;
    SurfaceScale &operator=(const SurfaceScale &) = delete;

private:
    SurfaceScale(wp_fractional_scale_v1 *object, Listener listener);
    static void preferredScale(void *data, wp_fractional_scale_v1 *, unsigned scale);

    wp_fractional_scale_v1 *object_;
    Listener listener_;
};
