#pragma once
// Damage for a buffer that a compositor shows through a viewport at a
// fractional scale.
//
// A compositor may convert buffer damage to the surface's logical pixels
// (rounding outward) and back to buffer pixels when it copies the buffer,
// rounding each rectangle's position and size to the nearest pixel on its
// own. Where a logical edge falls inside a device pixel, that round trip can
// miss a device column or row, or reach one past the buffer's edge, and a
// copy that reaches past the edge fails as a whole: the compositor then keeps
// showing what it showed before, in the whole rectangle.
//
// Both conversions are exact on the lines where a logical pixel edge and a
// device pixel edge coincide: every `logical / gcd(device, logical)` logical
// pixels. So the damage is grown outward to those lines, with one device pixel
// of room beyond the change, and then moved one device pixel inward from every
// line that is not the buffer's own border: converted to logical pixels and
// rounded outward, it lands on the line again, however the compositor rounds.
#include <QRect>
#include <QSize>

// `changed`, in device pixels of a buffer of `device` size shown at `logical`
// size, as the damage to send for it (within the buffer).
QRect scaledDamage(const QRect &changed, QSize device, QSize logical);

// `changed`, in device pixels of a window of `device` size that the toolkit
// reports to the compositor in `logical` pixels, grown outward to the common
// lines (within the window). The toolkit converts a repainted area to the
// logical pixels, rounding its position and its size each to the nearest
// pixel, and back to device pixels, rounding outward: exact on those lines
// only. Elsewhere an edge column or row can drop out of the area reported,
// and the compositor keeps showing what it showed there before.
QRect onCommonLines(const QRect &changed, QSize device, QSize logical);
