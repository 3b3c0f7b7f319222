// How long a gradient ramp takes to draw, on a real X server.
//
// For each screen size the program starts its own Xvfb and runs itself on it
// as a child process (one display per application object), which prints for
// direction 2 (vertical lines, imgGradient1) and direction 3 (horizontal
// lines, imgGradient2) the median of five runs of:
//   - the click handler until the X server has handled the last line, every
//     line filled on the server as it is drawn;
//   - the same with the presenter's direct fills turned off, so that every
//     line is a synchronous repaint of its rectangle from the surface;
//   - the drawing function alone on an image, nothing sent to the screen.
//
//   gradient_bench             1920x1080
//   gradient_bench WxH ...     the given sizes
#include "harness/XSession.h"
#include "patterns/Gradient.h"
#include "toolkit/Application.h"
#include "toolkit/Fonts.h"
#include "toolkit/ScreenPresenter.h"
#include "ui/fMain.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void settle(TfrmMain &w)
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        w.presenter()->sync();
    }
}

struct Entry {
    const char *name;
    int direction;
    void (TfrmMain::*handler)(QObject *);
};

// Median seconds of the handler until the X server is done; checks once that
// the screen shows what the surface holds.
double timeOnScreen(TfrmMain &w, const Entry &entry, bool *screenMatches)
{
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        (w.*entry.handler)(nullptr);
        w.presenter()->sync();
        runs.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (run == kRuns - 1) {
            // Read back before the event loop runs again: what the fills put there.
            const QImage shown = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
            *screenMatches = shown == w.surface().convertToFormat(QImage::Format_RGB32);
        }
        w.FormClick(&w);
        settle(w);
    }
    return median(runs);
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
        const GradientArea area = calcGradientArea(size.width(), size.height(), std::uint8_t(entry.direction));
        drawGradient(canvas, clBlack, clWhite, std::uint8_t(entry.direction), area.DrawWidth, area.DrawHeight,
                     size.width(), size.height());
        runs.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    return median(runs);
}

// Runs on the display named in DISPLAY; the screen is `size`.
int measure(int argc, char **argv, QSize size)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    Application::prepareExactPixels();
    Application app(argc, argv);
    Fonts::loadApplicationFonts();

    TfrmMain w;
    frmMain = &w;
    w.showFullScreenOnPointerScreen();
    if (!QTest::qWaitForWindowExposed(&w)) {
        std::fprintf(stderr, "window not exposed\n");
        return 1;
    }
    QDeadlineTimer deadline(5000);
    while (w.size() != size && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(w);
    if (w.size() != size) {
        std::fprintf(stderr, "window is %dx%d, not %dx%d\n", w.width(), w.height(), size.width(), size.height());
        return 1;
    }
    std::printf("  direct X fills available: %s\n", w.presenter()->directAvailable() ? "yes" : "no");

    const Entry entries[] = {{"direction 2 (vertical, imgGradient1)", 2, &TfrmMain::imgGradient1Click},
                             {"direction 3 (horizontal, imgGradient2)", 3, &TfrmMain::imgGradient2Click}};
    for (const Entry &entry : entries) {
        const GradientArea area = calcGradientArea(size.width(), size.height(), std::uint8_t(entry.direction));
        // Count the lines on a canvas without an image: every LineTo passes the fault hook.
        int lines = 0;
        TCanvas counter;
        counter.setFaultInjector([&lines] { ++lines; });
        drawGradient(counter, clBlack, clWhite, std::uint8_t(entry.direction), area.DrawWidth, area.DrawHeight,
                     size.width(), size.height());
        bool directShown = false, repaintShown = false;
        w.presenter()->setDirectEnabled(true);
        const double direct = timeOnScreen(w, entry, &directShown);
        w.presenter()->setDirectEnabled(false);
        const double repaint = timeOnScreen(w, entry, &repaintShown);
        w.presenter()->setDirectEnabled(true);
        const double image = timeImageOnly(size, entry);
        std::printf("  %s, %d lines\n", entry.name, lines);
        std::printf("    %-40s median %8.3f ms (screen matches: %s)\n", "every line on screen, direct fills:",
                    direct * 1e3, directShown ? "yes" : "NO");
        std::printf("    %-40s median %8.3f ms (screen matches: %s)\n", "every line on screen, repaint per line:",
                    repaint * 1e3, repaintShown ? "yes" : "NO");
        std::printf("    %-40s median %8.3f ms\n", "into an image alone:", image * 1e3);
        std::fflush(stdout);
    }
    frmMain = nullptr;
    return 0;
}

QSize parseSize(const QString &text)
{
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(text);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--child") {
        int childArgc = 1;
        return measure(childArgc, argv, parseSize(QString::fromLocal8Bit(argv[2])));
    }

    QCoreApplication app(argc, argv);
    QList<QSize> sizes;
    for (int i = 1; i < argc; ++i) {
        const QSize size = parseSize(QString::fromLocal8Bit(argv[i]));
        if (!size.isValid()) {
            std::fprintf(stderr, "usage: %s [WxH ...]\n", argv[0]);
            return 2;
        }
        sizes.append(size);
    }
    if (sizes.isEmpty())
        sizes = {QSize(1920, 1080)};

    int status = 0;
    for (const QSize &size : sizes) {
        XHarness::XServer server;
        if (!server.start(size)) {
            std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
            return 1;
        }
        std::printf("gradient test at %dx%d (Xvfb %s)\n", size.width(), size.height(), qPrintable(server.display()));
        std::fflush(stdout);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
        if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            status = 1;
    }
    return status;
}
