#pragma once
// Exact reads of a Wayland compositor's screen with grim, which copies the
// outputs' device pixels through the compositor's screencopy interface. On
// sway's headless backend the pointer is part of the outputs' images (grim's
// -c makes no difference there): see SwayOptions::visiblePointer.
//
// grim takes an output's scale as its mode over its logical size (from
// xdg-output), not the whole number the protocol gives clients, and reads
// at the largest such scale: so at a fractional scale too an output comes
// back in its own device pixels, 1536 x 1152 at 1.5 rather than 2048 x 1536
// resampled (output_scale_test checks this on a picture known in advance).
// A scale given with grim's -s would do worse: the image would be the
// logical size times that scale, resampled wherever the logical size is
// not whole. A read of the whole layout is exact only while all outputs
// have one scale (grim scales the others to the largest); read one output
// by name to get its own device pixels.
#include <QImage>
#include <QString>
#include <QStringList>

#include <utility>

namespace Harness {

class WaylandScreen {
public:
    // `environment`: "NAME=value" entries that lead grim to the compositor
    // (WAYLAND_DISPLAY, XDG_RUNTIME_DIR), e.g. SwayCompositor::clientEnvironment().
    explicit WaylandScreen(QStringList environment = {}) : environment_(std::move(environment)) {}
    void setEnvironment(const QStringList &environment) { environment_ = environment; }

    // The whole layout, or the output named `output`, in device pixels,
    // Format_RGB32. A null image if reading failed (see errorString()).
    QImage grab(const QString &output = {}) const;

    QString errorString() const { return error_; }

private:
    QStringList environment_;
    mutable QString error_;
};

} // namespace Harness
