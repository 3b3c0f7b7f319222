#pragma once
// One widget pixel is one device pixel on every screen.
//
// A Wayland compositor tells its clients to draw an output at scale 2 (or 3)
// and the toolkit then lays widgets out in units of 2 x 2 device pixels. On
// such a screen the toolkit's own scale factor is set to the inverse of the
// compositor's, so that positions, sizes and drawing are in device pixels
// there as on a screen at scale 1. On X11 the display server applies no
// scale, and nothing changes.
//
// An output may have a fractional scale (1.25, 1.5, 1.75), which Wayland
// announces to the toolkit rounded up to a whole one. Its exact scale is
// chosen from all the compositor says (ScaleChoice): the scale it prefers
// for the window's surface (SurfaceScale), the full-screen size it gives
// the window, and the output's mode, whole scale and logical size
// (WaylandOutputs). The factor is then the inverse of the exact scale, so
// that widget coordinates are device pixels again; the toolkit would draw
// such a window scaled, so its pixels reach the screen through a
// ViewportSurface instead (see needsViewport). A compositor without
// viewports keeps the whole scale, and says so once on stderr.
//
// From Qt 6.5 on the toolkit's Wayland plugin follows a fractional scale
// itself (DisplayServer::toolkitScalesFractionally): under the PassThrough
// rounding policy it asks for each window surface's preferred scale and
// shows its buffers through a viewport of its own, and Qt 6.8 puts a
// viewport on every window surface whatever the policy. A second fractional-scale object or viewport
// on that surface is a protocol error that ends the connection, so there the
// program makes neither: it chooses the scale and sets the factor as below,
// and the toolkit's own buffers, at the window's device size, are the
// picture on the screen.
//
// The flow, from a window shown to the window made anew at a new scale:
//  1. TForm shows the window full screen and calls
//     ScreenPresenter::windowShown, which follows the compositor's preferred
//     scale for the window's surface (SurfaceScale) and, where needsViewport
//     says so, takes the surface over for a ViewportPresenter.
//  2. Each preferred scale the compositor sends reaches setSurfaceScale
//     from the event loop; each configure of the window (TForm::resizeEvent
//     and changeEvent, then ScreenPresenter::windowConfigured) reaches
//     setFullScreenSize; each change of an output (WaylandOutputs) or of a
//     screen's geometry reaches applyTo.
//  3. applyTo chooses the scale from all the compositor says (chooseScale)
//     and, if the screen's factor must change, sets it and emits
//     Notifier::rescaled.
//  4. TForm::showAgainAtNewScale answers that: the presenter lets the
//     surface go (ScreenPresenter::windowSurfaceGone), the native window is
//     destroyed and shown again at the new factor, and the flow starts at 1.
#include "toolkit/Scale.h"

#include <QObject>
#include <QSize>

class QScreen;
class QWindow;

namespace ScreenScale {

// Tells windows that a screen they may be on has a new scale factor while
// the application runs (the user changed the output's scale). The toolkit
// keeps buffers drawn at the old scale, so such a window is made anew.
class Notifier : public QObject {
    Q_OBJECT
signals:
    void rescaled(QScreen *screen);
};
Notifier &notifier();

// Makes every screen, present and future, one to one, and keeps it so when a
// screen's scale changes. Call once, right after the application object is
// created and before any window exists.
void keepDevicePixels();
// Makes `screen` one to one now.
void applyTo(QScreen *screen);
// The scale the compositor prefers for a window's surface on `screen`.
void setSurfaceScale(QScreen *screen, Scale scale);
// The size the compositor configured a full-screen window on `screen` with,
// in its logical pixels: against the output's mode, the scale at which that
// window's buffer pixels are device pixels.
void setFullScreenSize(QScreen *screen, QSize size);
// Whether windows on `screen` show their pixels through a ViewportSurface: the
// screen's exact scale is fractional, the compositor offers viewports, and
// the toolkit does not show such a scale itself.
bool needsViewport(const QScreen *screen);
// Device pixels per unit of the display server's own coordinates on
// `screen`, as widgets there are laid out for: 1 on X11, the output's exact
// scale on Wayland where it can be shown exactly, otherwise its whole scale.
Scale exactScale(const QScreen *screen);
// Dots per inch at which font points become device pixels on `screen`:
// 96 times the output's exact scale on Wayland, the X resource Xft.dpi on X11.
int dotsPerInch(const QScreen *screen);
// Says once on stderr when `window` still has a device-pixel ratio other than
// 1 without drawing through a viewport, that is when the private function that sets the factor no longer does
// what it did in the Qt version it was checked against; the window then
// draws scaled.
void checkDevicePixels(const QWindow *window);

} // namespace ScreenScale
