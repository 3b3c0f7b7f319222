#pragma once
// What the benchmarks share: medians, resident memory, the utility's window on
// an X server, and running a measurement once per screen size.
#include "toolkit/Application.h"
#include "ui/fMain.h"

#include <QList>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

namespace Bench {

double median(std::vector<double> values);
// Resident memory of a process in KiB (this process for pid 0); -1 if unknown.
long residentKiB(qint64 pid = 0);

// A screen to measure on: its size in device pixels and the output's scale.
struct Screen {
    QSize size;
    double scale = 1;
};
// "WxH", or "WxH@S" with the output's scale; a null size if neither.
Screen parseScreen(const QString &text);

// What the screen shows under the window, exact pixels, Format_RGB32: read
// from the X server on X11, with grim from the compositor on Wayland (where
// the full-screen window covers the one output).
QImage screenUnder(TfrmMain &window);

// Runs `measure` once for each display server and each screen size, each
// time in a child process of this program shown on a server of its own (an
// Xvfb, a headless sway), so that every run has its own application object
// and display. The command line may name sizes as WxH (otherwise
// `defaultSizes`) and one backend as --backend=x11, --backend=wayland (sway)
// or --backend=kwin (otherwise X11 and sway, side by side). A size may carry
// an output scale, as WxH@S (2880x1800@1.5: 2880 x 1800 device pixels at
// scale 1.5, a logical 1920 x 1200): only a Wayland output has one, so such
// a screen is not measured on X11. `title` heads each run's figures. Returns 0 if all
// succeeded.
using Measurement = std::function<int(int &argc, char **argv, QSize screen)>;
int runOnEachScreen(int argc, char **argv, const QList<QSize> &defaultSizes, const char *title,
                    const Measurement &measure);

// The utility's window shown full screen on the display server the
// environment names, with the application object, the exact-pixel
// environment and the fonts it needs, as at start-up.
class WindowOnScreen {
public:
    WindowOnScreen(int &argc, char **argv);
    ~WindowOnScreen();
    // Waits until the window is exposed and has the size `screen`, then
    // settles, and returns the size the window draws at: `screen`, or at a
    // fractional output scale where the toolkit draws at a whole scale of
    // its own and the compositor reduces the picture, the window's own size
    // (said in a note). Prints why not and returns none if the window does
    // not fill the screen either way.
    std::optional<QSize> ready(QSize screen);
    // Handles pending events and waits until the display server has done all
    // it was sent, then as long as a user takes to react to what it shows:
    // the next click is timed from a screen at rest, as a user's would be.
    void settle();

private:
    struct Environment {
        Environment();
    } environment_;
    Application app_;

public:
    TfrmMain window;
};

} // namespace Bench
