#include "support/BenchSupport.h"

#include "harness/x11/XvfbServer.h"
#include "toolkit/Fonts.h"
#include "toolkit/ScreenPresenter.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace Bench {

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
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

namespace {
QSize parseSize(const QString &text)
{
    const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(text);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}
} // namespace

int runOnEachScreen(int argc, char **argv, const QList<QSize> &defaultSizes, const char *title,
                    const Measurement &measure)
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
        sizes = defaultSizes;

    int status = 0;
    for (const QSize &size : sizes) {
        Harness::XvfbServer server;
        if (!server.start(size)) {
            std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
            return 1;
        }
        std::printf("%s at %dx%d\n", title, size.width(), size.height());
        std::fflush(stdout);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.display());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
            status = 1;
    }
    return status;
}

WindowOnScreen::Environment::Environment()
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    Application::prepareExactPixels();
}

WindowOnScreen::WindowOnScreen(int &argc, char **argv)
    : app_(argc, argv), window((Fonts::loadApplicationFonts(), nullptr))
{
    frmMain = &window;
    window.showFullScreenOnPointerScreen();
}

WindowOnScreen::~WindowOnScreen()
{
    frmMain = nullptr;
}

bool WindowOnScreen::ready(QSize screen)
{
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "window not exposed\n");
        return false;
    }
    QDeadlineTimer deadline(5000);
    while (window.size() != screen && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
    if (window.size() != screen) {
        std::fprintf(stderr, "window is %dx%d, not %dx%d\n", window.width(), window.height(), screen.width(),
                     screen.height());
        return false;
    }
    return true;
}

void WindowOnScreen::settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        window.presenter()->sync();
    }
}

} // namespace Bench
