/*
 * Runs a measurement once per display server and screen, and supplies the window and the readings
 * it works with. The parent process parses the command line, starts a server for each combination
 * and launches this same program again with --child, handing over the server's environment; the
 * child's exit code feeds the parent's status. In the child, WindowOnScreen puts up the window,
 * ready() confirms its size before anything is timed, and screenUnder() chooses how to read the
 * screen from the platform and the variables the parent set.
 */
#include "support/BenchSupport.h"

#include "app/FontStartup.h"
#include "harness/Backend.h"
#include "harness/DisplayServer.h"
#include "harness/kwin/KWinScreen.h"
#include "harness/kwin/KWinServer.h"
#include "toolkit/DisplayServer.h"
#include "toolkit/ScreenPresenter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Bench {

namespace {

// Hand a measuring child the session bus of the KWin it runs on, whose
// screenshot interface reads KWin 5's screen, and the X server whose window
// shows KWin 6's (KWinScreen).
constexpr const char *kKWinBusVariable = "VELMORA_BENCH_KWIN_BUS";
constexpr const char *kKWinHostVariable = "VELMORA_BENCH_KWIN_HOST";

// No one clicks sooner than this after a picture appears.
constexpr std::chrono::milliseconds kReactionTime{250};

// Read both ways: the option selects the backend while parsing, and the backend finds its
// description for the heading. The second lookup counts on a match, so a backend needs a row here
// before it can be run.
constexpr struct {
    Harness::Backend backend;
    const char *option;
    const char *description;
} kBackends[] = {
    {Harness::Backend::X11, "--backend=x11", "X11 (Xvfb)"},
    {Harness::Backend::Wayland, "--backend=wayland", "Wayland (sway, headless)"},
    {Harness::Backend::KWin, "--backend=kwin", "Wayland (KWin)"},
};

} // namespace

// Sorts its own copy. An even count gives the upper of the two middle values, not their mean: {4,
// 1, 3, 2} sorts to 1, 2, 3, 4 and index 2 gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

long residentKiB(qint64 pid)
{
    QFile status(pid == 0 ? QStringLiteral("/proc/self/status") : QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS: 5120 kB" loses its six-character label, is trimmed to "5120 kB" and
    // yields 5120.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

QImage screenUnder(TfrmMain &window)
{
    if (DisplayServer::kind() != DisplayServer::Kind::Wayland)
        return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (const QString kwinBus = qEnvironmentVariable(kKWinBusVariable); !kwinBus.isEmpty()) {
        Harness::KWinScreen screen;
        const QSize size = window.screen()->size(); // the device pixels: the window is laid out in them
        return screen.open(kwinBus, qEnvironmentVariable(kKWinHostVariable), size) ? screen.grab() : QImage();
    }
    QProcess grim;
    grim.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
    if (!grim.waitForFinished(10000))
        return {};
    QImage image;
    image.loadFromData(grim.readAllStandardOutput(), "PPM");
    return image.convertToFormat(QImage::Format_RGB32);
}

Screen parseScreen(const QString &text)
{
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)(?:@(\\d+(?:\\.\\d+)?))?$")).match(text);
    if (!match.hasMatch())
        return {};
    const double scale = match.captured(3).isEmpty() ? 1.0 : match.captured(3).toDouble();
    if (scale <= 0)
        return {};
    return {QSize(match.captured(1).toInt(), match.captured(2).toInt()), scale};
}

namespace {

QSize parseSize(const QString &text)
{
    return parseScreen(text).size;
}

} // namespace

int runOnEachScreen(int argc, char **argv, const QList<QSize> &defaultSizes, const char *title,
                    const Measurement &measure)
{
    // Has to come before the QCoreApplication below: the measurement creates its own application
    // object, and a process may hold only one at a time. The count of 1 keeps --child and the size
    // out of its arguments.
    if (argc == 3 && QByteArray(argv[1]) == "--child") {
        int childArgc = 1;
        return measure(childArgc, argv, parseSize(QString::fromLocal8Bit(argv[2])));
    }

    QCoreApplication app(argc, argv);
    QList<Screen> screens;
    QList<Harness::Backend> backends = {Harness::Backend::X11, Harness::Backend::Wayland};
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const auto named = std::find_if(std::begin(kBackends), std::end(kBackends),
                                        [&](const auto &entry) { return argument == QLatin1String(entry.option); });
        if (named != std::end(kBackends)) {
            // Replaces the default pair, so the last --backend given wins.
            backends = {named->backend};
            continue;
        }
        const Screen screen = parseScreen(argument);
        if (!screen.size.isValid()) {
            std::fprintf(stderr, "usage: %s [--backend=x11|wayland|kwin] [WxH[@scale] ...]\n", argv[0]);
            return 2;
        }
        screens.append(screen);
    }
    if (screens.isEmpty())
        for (const QSize &size : defaultSizes)
            screens.append({size});

    int status = 0;
    for (const Screen &screen : screens) {
        const QSize size = screen.size;
        const bool scaled = !qFuzzyCompare(screen.scale, 1.0);
        for (Harness::Backend backend : backends) {
            if (scaled && backend == Harness::Backend::X11) {
                std::printf("%s at %dx%d at scale %g: not on X11, which has no output scale\n", title, size.width(),
                            size.height(), screen.scale);
                continue;
            }
            // Lives for one iteration. The child process object is declared after it and so
            // destroyed first, which ends the program before its server goes.
            const std::unique_ptr<Harness::DisplayServer> server = Harness::makeDisplayServer(backend);
            // The output's scale is the screen's dpi over 96.
            if (!server->start(Harness::ScreenOptions{size, qRound(screen.scale * Harness::kBaseDpi)})) {
                std::fprintf(stderr, "%s\n", qPrintable(server->errorString()));
                status = 1;
                continue;
            }
            const auto entry = std::find_if(std::begin(kBackends), std::end(kBackends),
                                            [backend](const auto &e) { return e.backend == backend; });
            std::printf("%s at %dx%d%s on %s\n", title, size.width(), size.height(),
                        scaled ? qPrintable(QStringLiteral(" at scale %1").arg(screen.scale)) : "", entry->description);
            // The child writes to the same stdout, so the heading has to leave this process's
            // buffer before the child starts.
            std::fflush(stdout);
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Split at the first '=' only, so "A=b=c" sets A to "b=c".
            for (const QString &entry : server->programEnvironment()) {
                const qsizetype eq = entry.indexOf(QLatin1Char('='));
                env.insert(entry.left(eq), entry.mid(eq + 1));
            }
            // The test harness traces the program's protocol; the figures want none of it.
            env.remove(QStringLiteral("WAYLAND_DEBUG"));
            if (const auto *kwin = dynamic_cast<const Harness::KWinServer *>(server.get())) {
                env.insert(QLatin1String(kKWinBusVariable), kwin->busAddress());
                env.insert(QLatin1String(kKWinHostVariable), kwin->hostDisplay());
            }
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
            // Ten minutes per run. A child that does not start, overruns, crashes or returns
            // non-zero makes the final status 1, but the remaining combinations are still run.
            if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
                child.exitCode() != 0)
                status = 1;
        }
    }
    return status;
}

// environment_ is declared before app_, so this runs before the application object is constructed;
// reordering the members would change that.
WindowOnScreen::Environment::Environment()
{
    FontStartup::beforeApplication();
    Application::prepareExactPixels();
}

// The comma expression calls afterShowing() once app_ exists and before the window is built, then
// passes nullptr to the window's constructor.
WindowOnScreen::WindowOnScreen(int &argc, char **argv)
    : app_(argc, argv), window((FontStartup::afterShowing(), nullptr))
{
    frmMain = &window;
    window.showFullScreenOnPointerScreen();
}

WindowOnScreen::~WindowOnScreen()
{
    // Cleared while the window still exists: members are destroyed after this body.
    frmMain = nullptr;
}

std::optional<QSize> WindowOnScreen::ready(QSize screen)
{
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window not exposed\n");
        return std::nullopt;
    }
    QDeadlineTimer deadline(5000);
    // Exposure can come before the full-screen size does, so events are handled for up to five
    // seconds until the size matches.
    while (window.size() != screen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    // Compared again after settling, as events handled there can still resize the window.
    if (window.size() == screen)
        return screen;
    // With 2880x1800 asked for, a window of 3840x2400 on a screen that reports 3840x2400 is
    // accepted, and the caller gets 3840x2400 to work with.
    if (window.screen() && window.size() == window.screen()->size()) {
        std::printf("  note: the window is %dx%d of its own pixels on the %dx%d output: drawn at another scale and "
                    "resized by the compositor\n",
                    window.width(), window.height(), screen.width(), screen.height());
        return window.size();
    }
    std::fprintf(stderr, "window is %dx%d, not %dx%d\n", window.width(), window.height(), screen.width(),
                 screen.height());
    return std::nullopt;
}

void WindowOnScreen::settle()
{
    // Handling events can cause new drawing, and that can bring further events, so the pair is
    // repeated.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        window.presenter()->sync();
    }
    // A compositor has handled the requests before it has shown them: KWin
    // rendering in software composes a 2880x1800 frame in about 40 ms, and a
    // click timed straight away would wait for the frame before it.
    QTest::qWait(int(kReactionTime.count()));
    // qWait() handles events too, and those may have drawn again.
    window.presenter()->sync();
}

} // namespace Bench
