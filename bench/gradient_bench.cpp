// How long a gradient ramp takes to draw, on a real X server and on a real
// Wayland compositor, side by side.
//
// For each screen size and each display server (an Xvfb, a headless sway)
// the program starts the server and runs itself on it as a child process
// (one display per application object), which prints for direction 2
// (vertical lines, imgGradient1) and direction 3 (horizontal lines,
// imgGradient2) the median of five runs of:
//   - the click handler until the display server has handled the last line,
//     every line on its way to the screen within 4 ms of being drawn (on X11
//     each line a fill request of its own);
//   - on X11, the same with the presenter's direct fills turned off, so that
//     the changed area is repainted from the surface every 4 ms, as on
//     Wayland;
//   - the drawing function alone on an image, nothing sent to the screen.
//
// A screen given as WxH@S is measured on the Wayland compositors alone
// (sway, or the one --backend names), its output at scale S
// (the figures are then for the window's own size, which a note gives where
// it is not the output's).
//
//   gradient_bench                         1920x1080, both servers
//   gradient_bench [--backend=x11|wayland|kwin] [WxH[@scale] ...]
//   gradient_bench 2880x1800@1.5
#include "support/BenchSupport.h"
#include "patterns/Gradient.h"
#include "toolkit/ScreenPresenter.h"
#include "ui/fMain.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

constexpr int kRuns = 5;

struct Entry {
    const char *name;
    int direction;
    void (TfrmMain::*handler)(QObject *);
};

// Median seconds of the handler until the display server is done; checks
// once that the screen shows what the surface holds.
double timeOnScreen(Bench::WindowOnScreen &session, const Entry &entry, bool *screenMatches)
{
    TfrmMain &w = session.window;
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        (w.*entry.handler)(nullptr);
        w.presenter()->sync();
        runs.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (run == kRuns - 1) {
            // Read back before the event loop runs again: what the fills put there.
            *screenMatches = Bench::screenUnder(w) == w.surface().convertToFormat(QImage::Format_RGB32);
        }
        w.FormClick(&w);
        session.settle();
    }
    return Bench::median(runs);
}

double timeImageOnly(QSize size, const Entry &entry)
{
    QImage image(size, QImage::Format_RGB32);
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        image.fill(colorToRgb(clWhite));
        TCanvas canvas(&image);
        QElapsedTimer timer;
        timer.start();
        const GradientArea area = calcGradientArea(size.width(), size.height(), GradientDirection(entry.direction));
        drawGradient(canvas, clBlack, clWhite, GradientDirection(entry.direction), area.drawWidth, area.drawHeight,
                     size.width(), size.height());
        runs.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return Bench::median(runs);
}

// Runs on the display server the environment names; the screen is
// `screen` device pixels.
int measure(int &argc, char **argv, QSize screen)
{
    Bench::WindowOnScreen session(argc, argv);
    TfrmMain &w = session.window;
    const std::optional<QSize> drawn = session.ready(screen);
    if (!drawn)
        return 1;
    const QSize size = *drawn;
    const bool direct = w.presenter()->directAvailable();
    std::printf("  direct X fills available: %s\n", direct ? "yes" : "no");

    const Entry entries[] = {{"direction 2 (vertical, imgGradient1)", 2, &TfrmMain::imgGradient1Click},
                             {"direction 3 (horizontal, imgGradient2)", 3, &TfrmMain::imgGradient2Click}};
    for (const Entry &entry : entries) {
        const GradientArea area = calcGradientArea(size.width(), size.height(), GradientDirection(entry.direction));
        // Count the lines on a canvas without an image: every LineTo passes the fault hook.
        int lines = 0;
        TCanvas counter;
        counter.setFaultInjector([&lines] { ++lines; });
        drawGradient(counter, clBlack, clWhite, GradientDirection(entry.direction), area.drawWidth, area.drawHeight,
                     size.width(), size.height());
        std::printf("  %s, %d lines\n", entry.name, lines);
        bool shown = false;
        const double onScreen = timeOnScreen(session, entry, &shown);
        std::printf("    %-44s median %8.3f ms (screen matches: %s)\n",
                    direct ? "every line on screen, direct fills:" : "every line on screen, repaints every 4 ms:",
                    onScreen * 1e3, shown ? "yes" : "NO");
        if (direct) {
            w.presenter()->setDirectEnabled(false);
            const double repaint = timeOnScreen(session, entry, &shown);
            w.presenter()->setDirectEnabled(true);
            std::printf("    %-44s median %8.3f ms (screen matches: %s)\n", "every line on screen, repaints every 4 ms:",
                        repaint * 1e3, shown ? "yes" : "NO");
        }
        const double image = timeImageOnly(size, entry);
        std::printf("    %-44s median %8.3f ms\n", "into an image alone:", image * 1e3);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return Bench::runOnEachScreen(argc, argv, {QSize(1920, 1080)}, "gradient test", measure);
}
