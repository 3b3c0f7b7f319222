// Resident memory of the program at a fractional output scale beside the
// same device size at scale 1, on the Wayland compositors that have one.
//
// For each compositor (sway and KWin unless one is named with --backend=)
// and each screen (2880x1800 at scale 1 and at 1.5 unless others are named
// as WxH@S), it starts the program (VELMORA_BIN, or the velmora binary of
// this build tree) on a compositor of its own, as a user would meet it, and
// reads its memory from /proc:
//   - idle: once the launcher shows and the screen has been still a second;
//   - after the tour, idle again: the asterisk's hint, the information box
//     opened and closed, and one pattern of each family (the gray ramp, full
//     red, the black box test, the text test, the first geometry pattern),
//     each drawn to its end and left with a click;
//   - peak: the highest resident memory the process reached (VmHWM).
// Each row also says how far it lies above the same compositor's row at
// scale 1 of the same device size. With --maps, each row is followed by its
// resident memory by kind of mapping: the buffers shown through a viewport,
// the toolkit's own window buffers, the heap and other anonymous memory, and
// libraries and fonts.
//
//   memory_bench [--backend=wayland|kwin] [--maps] [WxH[@S] ...]
#include "harness/Backend.h"
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

#include <cstdio>
#include <optional>

using namespace Harness;

namespace {

using Bench::Screen;

constexpr Screen kDefaultScreens[] = {{QSize(2880, 1800), 1}, {QSize(2880, 1800), 1.5}};

constexpr struct {
    Backend backend;
    const char *option;
    const char *name;
} kCompositors[] = {
    {Backend::Wayland, "--backend=wayland", "sway"},
    {Backend::KWin, "--backend=kwin", "KWin"},
};

// One thumbnail of each family, whose pattern the tour draws.
constexpr const char *kTourPatterns[] = {"imgGradient1", "imgFullRed", "imgBoxBlack", "imgTextBlack",
                                         "imgGeometry1"};

// Long enough for a screen at rest to count as idle.
constexpr int kIdleMs = 1000;
// The longest a pattern may take to be drawn to its end (the box test).
constexpr int kPatternTimeoutMs = 60000;
// The most clicks a pattern takes to lead back to the launcher, and how long
// the launcher may take to come back after the last.
constexpr int kMostStages = 4;
constexpr int kStageMs = 3000;

struct Figures {
    double idleMB = 0;
    double afterTourMB = 0;
    double peakMB = 0;
    QMap<QString, double> mapsMB; // by kind of mapping, after the tour
};

double statusMB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLong() / 1024.0;
    return -1;
}

// What kind of memory a mapping of /proc/PID/smaps is, by its name.
QString kindOf(const QString &name)
{
    if (name.contains(QLatin1String("velmora-viewport")))
        return QStringLiteral("viewport buffers");
    if (name.startsWith(QLatin1String("/memfd:")) || name.contains(QLatin1String("wayland-shm")))
        return QStringLiteral("toolkit's window buffers");
    if (name.isEmpty() || name.startsWith(QLatin1Char('[')))
        return QStringLiteral("heap and anonymous");
    return QStringLiteral("libraries and fonts");
}

QMap<QString, double> residentByKind(qint64 pid)
{
    QMap<QString, double> kinds;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return kinds;
    static const QRegularExpression header(QStringLiteral("^[0-9a-f]+-[0-9a-f]+ \\S+ \\S+ \\S+ \\S+\\s*(.*)$"));
    QString kind;
    for (const QByteArray &raw : smaps.readAll().split('\n')) {
        const QString line = QString::fromLocal8Bit(raw);
        if (const auto match = header.match(line); match.hasMatch())
            kind = kindOf(match.captured(1));
        else if (line.startsWith(QLatin1String("Rss:")))
            kinds[kind] += line.mid(4).trimmed().split(QLatin1Char(' ')).value(0).toLong() / 1024.0;
    }
    return kinds;
}

// Two looks in a row that find the same picture, other than `launcher`.
bool waitForPatternEnd(Session &s, const QImage &launcher)
{
    QImage last;
    return s.client.waitUntil(
        [&](const QImage &i) {
            const bool still = i == last && i != launcher;
            last = i;
            return still;
        },
        kPatternTimeoutMs);
}

// What a user sees, in order; the reason it stopped, or empty.
QString tour(Session &s, const QImage &launcher)
{
    const QSize screen = s.options().screen;
    const QPoint onAsterisk = launcherOrigin(screen) + kOnAsterisk;
    s.client.move(onAsterisk - QPoint(30, 0));
    s.client.move(onAsterisk);
    if (!s.client.waitUntil([&](const QImage &i) { return changedFrom(i, launcher).width() > 60; }))
        return QStringLiteral("no hint beside the asterisk");
    s.client.click(onAsterisk);
    std::optional<QPoint> ok;
    const bool boxShown = s.client.waitUntil([&](const QImage &i) {
        const std::optional<QList<TopLevel>> windows = s.client.topLevels();
        return windows && windows->size() == 2 &&
               (ok = okButtonOf(i, launcher, windows->last().geometry, s)).has_value();
    });
    if (!boxShown)
        return QStringLiteral("no information box");
    s.client.singleClick(*ok);
    s.client.move(0, 0); // off the asterisk, whose hint would cover the launcher
    if (!s.client.waitUntil([&](const QImage &i) { return i == launcher; }))
        return QStringLiteral("the launcher did not come back after the box");
    for (const char *name : kTourPatterns) {
        s.client.singleClick(thumbnailCentre(screen, thumbnailAt(name)));
        // The text test shows its stages one click after another.
        bool back = false;
        for (int stage = 0; stage < kMostStages && !back; ++stage) {
            if (!waitForPatternEnd(s, launcher))
                return QStringLiteral("%1 did not come to an end").arg(QLatin1String(name));
            s.client.singleClick(QPoint(0, 0));
            back = s.client.waitUntil([&](const QImage &i) { return i == launcher; }, kStageMs);
        }
        if (!back)
            return QStringLiteral("the launcher did not come back after %1").arg(QLatin1String(name));
    }
    return {};
}

std::optional<Figures> measure(Backend backend, const Screen &screen)
{
    Session s(backend);
    // The protocol log that the tests read would slow every request down.
    const SessionOptions options(screen.size, qRound(screen.scale * kBaseDpi), {QStringLiteral("WAYLAND_DEBUG=")});
    if (const QString refused = refusal(options); !refused.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(refused));
        return std::nullopt;
    }
    if (!s.start(options)) {
        std::fprintf(stderr, "%s\n", qPrintable(s.errorString()));
        return std::nullopt;
    }
    s.client.move(0, 0);
    const QImage launcher = waitForLauncher(s);
    if (launcher.isNull()) {
        std::fprintf(stderr, "the launcher did not show\n");
        return std::nullopt;
    }
    const qint64 pid = s.app.pid();
    Figures figures;
    QThread::msleep(kIdleMs);
    figures.idleMB = statusMB(pid, "VmRSS:");
    if (const QString stopped = tour(s, launcher); !stopped.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(stopped));
        s.saveScreen(QStringLiteral("memory_bench"));
        return std::nullopt;
    }
    QThread::msleep(kIdleMs);
    figures.afterTourMB = statusMB(pid, "VmRSS:");
    figures.peakMB = statusMB(pid, "VmHWM:");
    figures.mapsMB = residentByKind(pid);
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("VELMORA_BIN") && qEnvironmentVariableIsEmpty("VELMORA_BUILT_BIN"))
        qputenv("VELMORA_BUILT_BIN", VELMORA_BIN_PATH);
    QList<Backend> backends = {Backend::Wayland, Backend::KWin};
    QList<Screen> screens;
    bool maps = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const auto named = std::find_if(std::begin(kCompositors), std::end(kCompositors),
                                        [&](const auto &c) { return argument == QLatin1String(c.option); });
        if (named != std::end(kCompositors)) {
            backends = {named->backend};
        } else if (argument == QLatin1String("--maps")) {
            maps = true;
        } else if (const Screen screen = Bench::parseScreen(argument); screen.size.isValid()) {
            screens.append(screen);
        } else {
            std::fprintf(stderr, "usage: %s [--backend=wayland|kwin] [--maps] [WxH[@S] ...]\n", argv[0]);
            return 2;
        }
    }
    if (screens.isEmpty())
        screens = QList<Screen>(std::begin(kDefaultScreens), std::end(kDefaultScreens));

    int status = 0;
    std::printf("resident memory of the program, MB (above the same size at scale 1 in brackets)\n");
    std::printf("  %-6s %-18s %16s %16s %16s\n", "", "screen", "idle", "after the tour", "peak");
    for (const Backend backend : backends) {
        const char *name = std::find_if(std::begin(kCompositors), std::end(kCompositors),
                                        [&](const auto &c) { return c.backend == backend; })
                               ->name;
        QMap<int, Figures> atScaleOne; // by device width * height
        for (const Screen &screen : screens) {
            const std::optional<Figures> figures = measure(backend, screen);
            const QString label =
                QStringLiteral("%1x%2 @%3").arg(screen.size.width()).arg(screen.size.height()).arg(screen.scale);
            if (!figures) {
                std::printf("  %-6s %-18s failed\n", name, qPrintable(label));
                status = 1;
                continue;
            }
            const int area = screen.size.width() * screen.size.height();
            if (qFuzzyCompare(screen.scale, 1.0))
                atScaleOne[area] = *figures;
            auto cell = [&](double Figures::*field) {
                const QString own = QString::number((*figures).*field, 'f', 1);
                if (qFuzzyCompare(screen.scale, 1.0) || !atScaleOne.contains(area))
                    return own;
                return QStringLiteral("%1 (%2%3)")
                    .arg(own)
                    .arg((*figures).*field >= atScaleOne[area].*field ? "+" : "")
                    .arg((*figures).*field - atScaleOne[area].*field, 0, 'f', 1);
            };
            std::printf("  %-6s %-18s %16s %16s %16s\n", name, qPrintable(label),
                        qPrintable(cell(&Figures::idleMB)), qPrintable(cell(&Figures::afterTourMB)),
                        qPrintable(cell(&Figures::peakMB)));
            if (maps)
                for (auto kind = figures->mapsMB.cbegin(); kind != figures->mapsMB.cend(); ++kind)
                    std::printf("  %-6s   %-30s %8.1f\n", "", qPrintable(kind.key()), kind.value());
            std::fflush(stdout);
        }
    }
    return status;
}
