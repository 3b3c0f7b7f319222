#pragma once
// How many device pixels one logical pixel of a display server covers, in
// each direction: 1 on X11 and on a Wayland output at 100 %, 2 at 200 %,
// 1.5 at 150 %.
//
// Wayland compositors tell a fractional scale in steps of 1/120 (the unit of
// wp_fractional_scale_v1), and a mode over a logical size rounded to whole
// pixels comes within a small part of such a step: two scales closer than
// half a step are the same scale (sameAs).
#include <cmath>

class Scale {
public:
    // wp_fractional_scale_v1 tells the scale times this.
    static constexpr int kProtocolUnits = 120;
    static constexpr double kTolerance = 0.5 / kProtocolUnits;

    constexpr Scale() = default;
    constexpr explicit Scale(double factor) : factor_(factor) {}
    static constexpr Scale fromProtocolUnits(unsigned units) { return Scale(double(units) / kProtocolUnits); }

    constexpr double factor() const { return factor_; }
    bool sameAs(Scale other) const { return std::abs(factor_ - other.factor_) < kTolerance; }
    // The whole number a compositor announces for this scale where it can
    // tell only whole ones (wl_output.scale, preferred_buffer_scale): the
    // scale rounded up.
    int announcedWhole() const { return int(std::ceil(factor_ - kTolerance)); }

private:
    double factor_ = 1;
};
