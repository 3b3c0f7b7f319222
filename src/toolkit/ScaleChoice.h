#pragma once
// How many device pixels one logical pixel of a Wayland compositor covers
// for the program's window, chosen from everything the compositor says about
// it. No one report can be trusted alone:
//  - mutter with fractional scaling off lays its outputs out in device
//    pixels, so its xdg-output "logical" size is the mode itself (scale 1)
//    while wl_output.scale says 2, and it configures a full-screen window at
//    half the mode;
//  - sway keeps the preferred fractional scale it last sent when an output
//    goes from 1.5 to 2 on the same mode;
//  - wl_output.scale and wl_surface.preferred_buffer_scale are whole
//    numbers: a fractional scale is announced rounded up.
// The choice is the scale that puts one buffer pixel on one device pixel.
// The full-screen size the compositor configured the window with, against
// the output's mode, is exactly that, and decides once it is known; before
// it, the surface's preferred fractional scale, then the xdg-output's
// logical size where it agrees with the whole scale, then the whole scale.
// A pure function, so that what each compositor reports can be checked in a
// table without one.
#include "toolkit/Scale.h"

#include <QSize>
#include <QString>

#include <optional>

struct ScaleReports {
    // wp_fractional_scale_v1.preferred_scale for the window's surface.
    std::optional<Scale> surfaceScale;
    // wl_surface.preferred_buffer_scale for the window's surface; 0 when not told.
    int surfaceBufferScale = 0;
    // The size the window was configured with while full screen, in the
    // compositor's logical pixels; empty until then.
    QSize fullScreenSize;
    // The output's current mode in device pixels, as laid out on the
    // screen (width and height swapped when the output is turned by 90 or
    // 270 degrees); empty when not told.
    QSize mode;
    // wl_output.scale; 0 when not told.
    int outputScale = 0;
    // The xdg-output's logical size; empty when not told.
    QSize logicalSize;
};

struct ScaleChoice {
    Scale scale;
    // Which reports disagree with the choice, as part of a sentence; empty
    // when all that were told agree.
    QString disagreement;
};

ScaleChoice chooseScale(const ScaleReports &reports);
