// Start-up time and idle memory of the program on a real X server.
//
// On its own Xvfb at 1024x768, five times each, it prints:
//   - the median time from the start of main() to the end of the launcher's
//     first paint on the X server, measured inside a copy of the program's
//     start-up run in a child process of this benchmark;
//   - the median time from starting the built program (VELMORA_BIN, or the
//     velmora binary of this build tree) until the launcher is seen on the
//     screen, which adds creating the process, loading the program and its
//     libraries, and the polling of the screen;
//   - the resident memory of the idle program one second later.
//
//   startup_bench
#include "harness/AppProcess.h"
#include "harness/ScreenChecks.h"
#include "harness/x11/X11Client.h"
#include "harness/x11/XvfbServer.h"
#include "support/BenchSupport.h"

#include "app/Startup.h"
#include "toolkit/ScreenPresenter.h"
#include "ui/fMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <vector>

using namespace Harness;


namespace {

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

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && QByteArray(argv[1]) == "--in-process") {
        qputenv("QT_QPA_PLATFORM", "xcb");
        int childArgc = 1;
        return startUpInProcess(childArgc, argv);
    }
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VELMORA_BIN"))
        qputenv("VELMORA_BIN", QByteArray(VELMORA_BIN_PATH));
    XvfbServer server;
    if (!server.start(QSize(1024, 768))) {
        std::fprintf(stderr, "cannot start Xvfb: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::vector<double> inProcess;
    for (int run = 0; run < 5; ++run) {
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
    std::printf("start of main() to the launcher's first paint on the X server, 1024x768: median %.3f s "
                "(runs %.3f .. %.3f s)\n",
                inProcess[2], inProcess.front(), inProcess.back());

    X11Client x;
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
        if (!velmora.start(server))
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
    std::printf("process start to launcher seen on the screen: median %.3f s (runs %.3f .. %.3f s)\n", seconds[2],
                seconds.front(), seconds.back());
    std::printf("idle resident memory: median %.1f MB (%.1f .. %.1f MB)\n", memory[2] / 1024.0,
                memory.front() / 1024.0, memory.back() / 1024.0);
    return 0;
}
