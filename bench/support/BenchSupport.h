#pragma once
// What the benchmarks share: medians, resident memory, the utility's window on
// an X server, and running a measurement once per screen size.
#include "toolkit/Application.h"
#include "ui/fMain.h"

#include <QList>
#include <QSize>
#include <functional>
#include <vector>

namespace Bench {

double median(std::vector<double> values);
// Resident memory of a process in KiB (this process for pid 0); -1 if unknown.
long residentKiB(qint64 pid = 0);

// Runs `measure` once for each screen size given on the command line as WxH
// (or each of `defaultSizes`), each time in a child process of this program
// on an Xvfb of that size, so that every run has its own application object
// and display. `title` heads each size's figures. Returns 0 if all succeeded.
using Measurement = std::function<int(int &argc, char **argv, QSize screen)>;
int runOnEachScreen(int argc, char **argv, const QList<QSize> &defaultSizes, const char *title,
                    const Measurement &measure);

// The utility's window shown full screen on the display named in DISPLAY,
// with the application object, the exact-pixel environment and the fonts it
// needs, as at start-up.
class WindowOnScreen {
public:
    WindowOnScreen(int &argc, char **argv);
    ~WindowOnScreen();
    // Waits until the window is exposed and has the size `screen`, then
    // settles; prints why not and returns false otherwise.
    bool ready(QSize screen);
    // Handles pending events and waits until the X server has done all it was sent.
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
