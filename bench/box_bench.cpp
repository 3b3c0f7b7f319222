// How long the intensive box test takes, on a real X server and on a real
// Wayland compositor, side by side.
//
// For each screen size and each display server (an Xvfb, a headless sway)
// the program starts the server and runs itself on it as a child process
// (one display per application object), which prints the median of five
// runs of:
//   - the black entry's click handler until the display server has handled
//     the last line, every line on its way to the screen within 4 ms of being
//     drawn, with the CPU time this process and the server spent on it (on a
//     busy machine the wall-clock time also holds time spent waiting for a
//     core);
//   - on X11, for comparison, the same columns sent as bare fill requests,
//     one flush each, with no canvas and no image: what the X transport and
//     the server alone cost;
//   - the same frames drawn into the window's surface alone, nothing sent to
//     the screen;
// and the ratio of the first to the last.
//
// A screen given as WxH@S is measured on the Wayland compositors alone
// (sway, or the one --backend names), its output at scale S:
// 2880x1800@1.5 is the device size of a 1920 x 1200 logical output.
//
//   box_bench                          1024x768 and 1920x1080, both servers
//   box_bench [--backend=x11|wayland|kwin] [WxH[@scale] ...]
//   box_bench 2880x1800@1.5
#include "support/BenchSupport.h"
#include "patterns/IntensiveBox.h"
#include "toolkit/ScreenPresenter.h"
#include "ui/fMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 5;

double seconds(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

struct Cpu {
    double user = 0, system = 0;
};

Cpu ownCpu()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Cpu{seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// The display server that the parent started for this run: a sibling
// process (Xvfb, KWin) or a child of one (sway, started through a helper
// that drops its privileges).
QString serverStatPath()
{
    const QString parent = QString::number(getppid());
    QHash<QString, QString> parentOf;
    QHash<QString, QString> nameOf;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        nameOf.insert(entry, text.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0));
        parentOf.insert(entry, fields.value(1));
    }
    for (auto it = nameOf.cbegin(); it != nameOf.cend(); ++it) {
        if (it.value() != QLatin1String("Xvfb") && it.value() != QLatin1String("sway") &&
            it.value() != QLatin1String("kwin_wayland"))
            continue;
        const QString up = parentOf.value(it.key());
        if (up == parent || parentOf.value(up) == parent)
            return QStringLiteral("/proc/%1/stat").arg(it.key());
    }
    return {};
}

// CPU seconds the X server has used so far (0 if it is not found).
double serverCpu(const QString &statPath)
{
    QFile stat(statPath);
    if (statPath.isEmpty() || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(stat.readAll());
    const QStringList fields = text.mid(text.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
    // After the name: the state is field 0, user time field 11, system time field 12.
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// The frames' columns as bare fill requests on the window, each flushed at
// once, clipped to the window as the canvas clips them.
void bareFills(xcb_connection_t *conn, xcb_window_t window, int width, int height)
{
    const xcb_gcontext_t gc = xcb_generate_id(conn);
    std::uint32_t values[] = {0xFFFFFF, 0};
    xcb_create_gc(conn, gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    for (int inset = 0; inset <= height / 2; inset += 4) {
        xcb_change_gc(conn, gc, XCB_GC_FOREGROUND, values);
        const int top = std::max(0, inset - 2), bottom = std::min(height, height - inset + 2);
        for (int x = inset; x <= width - inset && x < width; ++x) {
            const xcb_rectangle_t r{std::int16_t(x), std::int16_t(top), 1, std::uint16_t(bottom - top)};
            xcb_poly_fill_rectangle(conn, window, gc, 1, &r);
            xcb_flush(conn);
        }
        values[0] ^= 0xFFFFFF;
    }
    xcb_free_gc(conn, gc);
}

// Runs on the display server the environment names, whose screen is
// `device` pixels.
int measure(int &argc, char **argv, QSize device)
{
    Bench::WindowOnScreen session(argc, argv);
    TfrmMain &w = session.window;
    const std::optional<QSize> drawn = session.ready(device);
    if (!drawn)
        return 1;
    const QSize size = *drawn;
    const bool direct = w.presenter()->directAvailable();
    const QString serverStat = serverStatPath();

    // Every line reaching the screen: the click handler, then a round trip
    // so that the X server has handled the last fill.
    std::vector<double> screen, user, system, xCpu;
    bool shown = true;
    for (int run = 0; run < kRuns; ++run) {
        const Cpu client0 = ownCpu();
        const double server0 = serverCpu(serverStat);
        QElapsedTimer timer;
        timer.start();
        w.imgBoxBlackClick(nullptr);
        w.presenter()->sync();
        screen.push_back(double(timer.nsecsElapsed()) / 1e9);
        const Cpu client1 = ownCpu();
        user.push_back(client1.user - client0.user);
        system.push_back(client1.system - client0.system);
        xCpu.push_back(serverCpu(serverStat) - server0);
        // The screen shows what the surface holds, every pixel of it.
        shown = shown && Bench::screenUnder(w) == w.surface().convertToFormat(QImage::Format_RGB32);
        w.FormClick(&w);
        session.settle();
    }

    // The bare X requests for the same columns.
    std::vector<double> bare;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    for (int run = 0; run < kRuns && x11; ++run) {
        QElapsedTimer timer;
        timer.start();
        bareFills(x11->connection(), xcb_window_t(w.winId()), size.width(), size.height());
        w.presenter()->sync();
        bare.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    w.update();
    session.settle();

    // The same sweep into the surface alone.
    IntensiveBox::SweepCount count;
    std::vector<double> image;
    w.Canvas.setPresenter(nullptr);
    for (int run = 0; run < kRuns; ++run) {
        w.Canvas.Pen.Color = clWhite;
        QElapsedTimer timer;
        timer.start();
        count = IntensiveBox::drawFrames(w.Canvas, clBlack, [&w] { return QSize(w.ClientWidth(), w.ClientHeight()); });
        image.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    w.Canvas.setPresenter(w.presenter());

    const double s = Bench::median(screen), i = Bench::median(image);
    std::printf("  %d frames, %lld lines; %s; screen shows the pattern: %s\n", count.frames,
                static_cast<long long>(count.lines),
                direct ? "each line a fill request on the X server" : "changed area repainted every 4 ms",
                shown ? "yes" : "NO");
    std::printf("  every line on screen:   median %.3f s (runs:", s);
    for (double v : screen)
        std::printf(" %.3f", v);
    std::printf(")\n      CPU: this process %.3f s user + %.3f s system, display server %.3f s\n", Bench::median(user),
                Bench::median(system), Bench::median(xCpu));
    if (!bare.empty())
        std::printf("  bare fill requests:     median %.3f s\n", Bench::median(bare));
    std::printf("  into the surface alone: median %.3f s (stride %lld bytes)\n", i,
                static_cast<long long>(w.surface().bytesPerLine()));
    std::printf("  ratio screen / surface: %.1f\n", s / i);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return Bench::runOnEachScreen(argc, argv, {QSize(1024, 768), QSize(1920, 1080)}, "intensive box test", measure);
}
