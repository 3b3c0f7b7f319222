// Start-up time and idle memory of the program on a real X server and on a
// real Wayland compositor, beside an empty full-screen Qt widget
// (bench/empty_window.cpp), the floor for any Qt Widgets program here.
//
// On one Xvfb at 1024x768 with no window manager it prints:
//   - the median time from the start of main() to the end of the launcher's
//     first paint on the X server, measured inside a copy of the program's
//     start-up run in a child process of this benchmark;
//   - for the program (VELMORA_BIN, or the velmora binary of this build tree)
//     and for the empty widget, each started kRuns times in turn: the median
//     time from the fork to the first map of its window (a map notification
//     on the root window, noted as it arrives) and to a settled screen (the
//     screen read back every 3 ms until it stops changing; the time of the
//     first read-back of the final picture), the program's times as a
//     multiple of the empty widget's, and the idle resident memory of each
//     once the screen has been still for a second.
// Then the same starts on a headless sway at 1024x768, scale 1: the first
// map is sway's window event for the window (sent once it has committed a
// picture), and the screen is read back with grim, as often as a read allows
// (see SwayStartupWatch). Then on a KWin at 1024x768, scale 1, where the
// first map is the first changed read-back of the screen (KWinStartupWatch):
// KWin 5 on its virtual backend, read through its screenshot interface, some
// tens of milliseconds a read; KWin 6 on its X11 backend, read from its X
// server like Xvfb.
// With VELMORA_BASELINE_BIN naming another build of the program, that build
// is started in the same turns and printed as a third row;
// VELMORA_STARTUP_RUNS sets how many times each is started (7 unless set). Wall-clock times
// follow the machine's load, which is printed first.
//
//   startup_bench
#include "harness/AppProcess.h"
#include "harness/ScreenChecks.h"
#include "harness/kwin/KWinServer.h"
#include "harness/wayland/SwayServer.h"
#include "harness/x11/X11Client.h"
#include "harness/x11/XvfbServer.h"
#include "support/BenchSupport.h"
#include "support/KWinStartupWatch.h"
#include "support/SwayStartupWatch.h"
#include "support/X11StartupWatch.h"

#include "app/Startup.h"
#include "toolkit/ScreenPresenter.h"
#include "ui/fMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QProcess>
#include <QTimer>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <memory>
#include <cstdio>
#include <vector>

using namespace Harness;


namespace {

constexpr int kRuns = 7;

// Notes when the launcher's first paint has reached the X server: the
// toolkit paints the whole window in one pass, children after their parents,
// and sends it to the server right after; the asterisk is the last control.
class FirstPaint : public QObject {
public:
    FirstPaint(TfrmMain *window, const QElapsedTimer *sinceMain) : window_(window), sinceMain_(sinceMain) {}
    double seconds = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !scheduled_) {
            scheduled_ = true;
            QTimer::singleShot(0, this, [this] {
                window_->presenter()->sync();
                seconds = double(sinceMain_->nsecsElapsed()) / 1e9;
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmMain *window_;
    const QElapsedTimer *sinceMain_;
    bool scheduled_ = false;
};

// The start-up of main(), on the display in DISPLAY, until the first paint.
int startUpInProcess(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    std::unique_ptr<FirstPaint> firstPaint;
    Startup::run(argc, argv, [&](TfrmMain &window) {
        firstPaint = std::make_unique<FirstPaint>(&window, &sinceMain);
        window.lblInformation->installEventFilter(firstPaint.get());
    });
    std::printf("%.6f\n", firstPaint ? firstPaint->seconds : -1.0);
    return 0;
}

// One start of a program, watched from outside.
struct StartFigures {
    double firstMap = 0; // seconds from the fork
    double settled = 0;  // seconds from the fork
    double residentMB = 0;
};

struct Program {
    const char *name;
    QString binary;
    // Whether the settled screen is the one this program should show.
    std::function<bool(const QImage &)> shows;
    std::vector<StartFigures> runs;
};

// The launcher: the frame and the inside of the black box test thumbnail,
// and white in the bottom-right corner.
bool showsLauncher(const QImage &screen)
{
    const QPoint black(169, 167 + 139);
    return sameColour(screen.pixel(black + QPoint(1, 1)), qRgb(157, 157, 161)) &&
           sameColour(screen.pixel(black + QPoint(16, 16)), qRgb(0, 0, 0)) &&
           sameColour(screen.pixel(1023, 767), qRgb(255, 255, 255));
}

// An empty widget: one colour from corner to corner.
bool showsEmptyWidget(const QImage &screen)
{
    const QRgb colour = screen.pixel(0, 0);
    for (const QPoint p : {QPoint(1, 0), QPoint(512, 384), QPoint(1023, 767)})
        if (!sameColour(screen.pixel(p), colour))
            return false;
    return true;
}

// Where the programs are started and how their starts are watched: a
// display server, a watch of it, a read of its screen, and what the
// programs are given besides the server's own environment.
struct Stage {
    const DisplayServer &server;
    Bench::StartupWatch &watch;
    std::function<QImage()> grab;
    QStringList environment;
};

// Starts `program` on the stage's server, times its first map and its
// settled screen, reads its idle memory and ends it.
std::optional<StartFigures> startOnce(const Program &program, const Stage &stage, quint64 emptyScreen)
{
    qputenv("VELMORA_BIN", program.binary.toLocal8Bit());
    stage.watch.watchForMap();
    AppProcess process;
    const auto forked = Bench::StartupWatch::Clock::now();
    if (!process.start(stage.server, stage.environment)) {
        std::fprintf(stderr, "%s: %s\n", program.name, qPrintable(process.errorString()));
        return std::nullopt;
    }
    const auto settled = stage.watch.waitUntilSettled(emptyScreen, std::chrono::seconds(20));
    const auto mapped = stage.watch.firstMap();
    if (!settled || !mapped || !program.shows(stage.grab())) {
        std::fprintf(stderr, "%s: %s\n", program.name,
                     !mapped ? "no window was mapped" : !settled ? "the screen did not settle" : "wrong picture");
        return std::nullopt;
    }
    StartFigures figures;
    auto seconds = [&](Bench::StartupWatch::Clock::time_point t) {
        return std::chrono::duration<double>(t - forked).count();
    };
    figures.firstMap = seconds(*mapped);
    figures.settled = seconds(*settled);
    figures.residentMB = Bench::residentKiB(process.pid()) / 1024.0;
    process.kill();
    process.waitForExit(5000);
    // The next start begins on the bare screen again.
    const QDeadlineTimer deadline(5000);
    while (stage.watch.screenPrint() != emptyScreen && !deadline.hasExpired())
        QThread::msleep(5);
    return figures;
}

double medianOf(const std::vector<StartFigures> &runs, double StartFigures::*field)
{
    std::vector<double> values;
    for (const StartFigures &run : runs)
        values.push_back(run.*field);
    return Bench::median(values);
}


// Starts every program `runs` times on the stage, in turns, so that a change
// of the machine's load falls on all alike, and prints their median times
// and memory under `heading`, and the program's as a multiple of the empty
// widget's. False if a start failed.
bool timeStarts(std::vector<Program> programs, const Stage &stage, int runs, const char *heading)
{
    const quint64 emptyScreen = stage.watch.screenPrint();
    for (int run = 0; run < runs; ++run) {
        for (Program &program : programs) {
            const std::optional<StartFigures> figures = startOnce(program, stage, emptyScreen);
            if (!figures)
                return false;
            program.runs.push_back(*figures);
        }
    }
    std::printf("fork to first map and to settled screen, %s, median of %d:\n", heading, runs);
    std::printf("  %-16s %10s %10s %12s\n", "program", "first map", "settled", "idle memory");
    for (const Program &program : programs)
        std::printf("  %-16s %7.1f ms %7.1f ms %9.1f MB\n", program.name,
                    medianOf(program.runs, &StartFigures::firstMap) * 1e3,
                    medianOf(program.runs, &StartFigures::settled) * 1e3,
                    medianOf(program.runs, &StartFigures::residentMB));
    const Program &velmora = programs[0];
    const Program &empty = programs[1];
    std::printf("  %-16s %9.2fx %9.2fx %11.2fx\n", "velmora / empty",
                medianOf(velmora.runs, &StartFigures::firstMap) / medianOf(empty.runs, &StartFigures::firstMap),
                medianOf(velmora.runs, &StartFigures::settled) / medianOf(empty.runs, &StartFigures::settled),
                medianOf(velmora.runs, &StartFigures::residentMB) / medianOf(empty.runs, &StartFigures::residentMB));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--in-process") {
        qputenv("QT_QPA_PLATFORM", "xcb");
        int childArgc = 1;
        return startUpInProcess(childArgc, argv);
    }
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("VELMORA_STARTUP_RUNS") > 0
                         ? qEnvironmentVariableIntValue("VELMORA_STARTUP_RUNS")
                         : kRuns;
    const QString velmoraBinary = qEnvironmentVariableIsEmpty("VELMORA_BIN") ? QStringLiteral(VELMORA_BIN_PATH)
                                                                             : qEnvironmentVariable("VELMORA_BIN");
    XvfbServer server;
    if (!server.start(QSize(1024, 768))) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        std::printf("load average at the start: %s\n", loadAverage.readLine(64).trimmed().constData());
    std::vector<double> inProcess;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--in-process")});
        if (!child.waitForFinished(30000))
            return 1;
        inProcess.push_back(child.readAllStandardOutput().trimmed().toDouble());
    }
    std::sort(inProcess.begin(), inProcess.end());
    std::printf("start of main() to the launcher's first paint on the X server, 1024x768: median %.1f ms "
                "(runs %.1f .. %.1f ms)\n",
                Bench::median(inProcess) * 1e3, inProcess.front() * 1e3, inProcess.back() * 1e3);

    std::vector<Program> programs = {
        {"velmora", velmoraBinary, showsLauncher, {}},
        {"empty Qt widget", QStringLiteral(EMPTY_WINDOW_BIN_PATH), showsEmptyWidget, {}},
    };
    // Another build of the program to compare with, timed in the same turns.
    if (!qEnvironmentVariableIsEmpty("VELMORA_BASELINE_BIN"))
        programs.push_back({"baseline", qEnvironmentVariable("VELMORA_BASELINE_BIN"), showsLauncher, {}});

    {
        // Closed before the server stops.
        X11Client x;
        Bench::X11StartupWatch watch;
        if (!x.open(server.display()) || !watch.open(server.display()))
            return 1;
        x.move(0, 0);
        if (!timeStarts(programs, {server, watch, [&x] { return x.grab(); }, {}}, runs,
                        "Xvfb 1024x768, no window manager"))
            return 1;
    }
    server.stop();

    // The same on sway, at scale 1 and without the protocol log that the
    // tests read, which would slow every request down.
    const QStringList noProtocolLog{QStringLiteral("WAYLAND_DEBUG=")};
    {
        SwayServer sway;
        if (!sway.start({QSize(1024, 768)})) {
            std::fprintf(stderr, "cannot start sway: %s\n", qPrintable(sway.errorString()));
            return 1;
        }
        Bench::SwayStartupWatch watch(sway.compositor());
        if (!timeStarts(programs, {sway, watch, [&watch] { return watch.grab(); }, noProtocolLog}, runs,
                        "sway 1024x768 at scale 1, headless, pixman renderer"))
            return 1;
    }

    // And on KWin, where the first map is the first picture (KWinStartupWatch).
    KWinServer kwin;
    Bench::KWinStartupWatch watch;
    if (!kwin.start({QSize(1024, 768)}) || !watch.open(kwin)) {
        std::fprintf(stderr, "cannot start KWin: %s\n", qPrintable(kwin.errorString()));
        return 1;
    }
    const QByteArray heading = QByteArray("KWin 1024x768 at scale 1, ") +
                               (kwin.hostDisplay().isEmpty() ? "virtual" : "X11") +
                               " backend, first map = first picture";
    return timeStarts(programs, {kwin, watch, [&watch] { return watch.grab(); }, noProtocolLog}, runs,
                      heading.constData())
               ? 0
               : 1;
}
