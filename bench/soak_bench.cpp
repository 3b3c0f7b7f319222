// Long sessions: 500 cycles over all 47 launcher entries, each started by its
// click handler and ended by clicks on the window, in one running program on
// a real X server (its own Xvfb at 640x480). Prints the resident memory after
// the first cycle and after the last, and a few between.
//
//   soak_bench [cycles]
#include "harness/x11/XvfbServer.h"
#include "support/BenchSupport.h"
#include "toolkit/Image.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    const int cycles = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    Harness::XvfbServer server;
    if (!server.start(QSize(640, 480))) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    qputenv("DISPLAY", server.display().toLocal8Bit());
    Bench::WindowOnScreen session(argc, argv);
    TfrmMain &w = session.window;
    if (!session.ready(QSize(640, 480)))
        return 1;

    const QList<TImage *> thumbnails = w.pnlControl->findChildren<TImage *>();
    long first = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        for (TImage *thumbnail : thumbnails) {
            thumbnail->OnClick(thumbnail);
            QCoreApplication::processEvents();
            for (int click = 0; click < 4 && w.pnlMain->isHidden(); ++click) {
                w.FormClick(&w);
                QCoreApplication::processEvents();
            }
        }
        if (cycle == 1)
            first = Bench::residentKiB();
        if (cycle == 1 || cycle == 10 || cycle % 100 == 0 || cycle == cycles)
            std::printf("after cycle %4d: resident %.1f MB\n", cycle, Bench::residentKiB() / 1024.0);
        std::fflush(stdout);
    }
    std::printf("%d cycles of %lld entries: resident memory %.1f MB after the first, %.1f MB after the last\n",
                cycles, static_cast<long long>(thumbnails.size()), first / 1024.0, Bench::residentKiB() / 1024.0);
    return 0;
}
