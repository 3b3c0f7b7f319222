// Start-up time and idle memory of the program on a real X server.
//
// Starts the built program (VELMORA_BIN, or the velmora binary beside this
// benchmark's build tree) five times on its own Xvfb at 1024x768 and prints:
//   - the median time from starting the process until the launcher is on the
//     screen (its full-black thumbnail painted in the centred block), which
//     includes loading the program and its libraries;
//   - the resident memory of the idle program one second later.
//
//   startup_bench
#include "harness/XSession.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace XHarness;


int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VELMORA_BIN"))
        qputenv("VELMORA_BIN", QByteArray(VELMORA_BIN_PATH));
    XServer server;
    if (!server.start(QSize(1024, 768))) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    XClient x;
    if (!x.open(server.display()))
        return 1;
    x.move(0, 0);
    const QPoint black(169, 167 + 139);
    std::vector<double> seconds;
    std::vector<long> memory;
    for (int run = 0; run < 5; ++run) {
        // Start each run from a screen without the launcher.
        x.waitUntil([&](const QImage &screen) { return !sameColour(screen.pixel(black + QPoint(16, 16)), 0); });
        AppProcess velmora;
        QElapsedTimer timer;
        timer.start();
        if (!velmora.start(server.display()))
            return 1;
        const bool shown = x.waitUntil(
            [&](const QImage &screen) {
                return sameColour(screen.pixel(black + QPoint(1, 1)), qRgb(157, 157, 161)) &&
                       sameColour(screen.pixel(black + QPoint(16, 16)), qRgb(0, 0, 0)) &&
                       sameColour(screen.pixel(1023, 767), qRgb(255, 255, 255));
            },
            20000);
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        if (!shown) {
            std::fprintf(stderr, "the launcher did not appear\n");
            return 1;
        }
        QTest::qWait(1000);
        seconds.push_back(elapsed);
        memory.push_back(Bench::residentKiB(velmora.pid()));
        velmora.kill();
        velmora.waitForExit(5000);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(memory.begin(), memory.end());
    std::printf("start to launcher on screen, 1024x768: median %.3f s (runs %.3f .. %.3f s)\n", seconds[2],
                seconds.front(), seconds.back());
    std::printf("idle resident memory: median %.1f MB (%.1f .. %.1f MB)\n", memory[2] / 1024.0,
                memory.front() / 1024.0, memory.back() / 1024.0);
    return 0;
}
