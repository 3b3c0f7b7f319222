// Makes the README's pictures from the real program on its own Xvfb at
// 1024x768: the launcher and one pattern of each family, each either cut out
// at one image pixel to one screen pixel or halved in size.
//
//   make_screenshots OUTPUT_DIR
#include "harness/Launcher.h"
#include "harness/Session.h"
#include "harness/x11/X11Client.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace Harness;

namespace {

const QSize kScreen(1024, 768);

bool launcherShown(const QImage &screen)
{
    return launcherShows(screen, kScreen);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    if (qEnvironmentVariableIsEmpty("VELMORA_BIN"))
        qputenv("VELMORA_BIN", QByteArray(VELMORA_BIN_PATH));

    Session s(Backend::X11);
    if (!s.start(SessionOptions(kScreen))) {
        std::fprintf(stderr, "cannot start: %s\n", qPrintable(s.errorString()));
        return 1;
    }
    const auto window = s.appWindow();
    if (!window)
        return 1;
    auto save = [&](const QImage &image, const char *name) {
        const QString path = out.filePath(QLatin1String(name) + QStringLiteral(".png"));
        if (!image.save(path))
            return false;
        std::printf("%s\n", qPrintable(path));
        return true;
    };
    if (!s.client.waitUntil(launcherShown))
        return 1;
    // The launcher block with a margin of white around it.
    const QRect block(launcherOrigin(kScreen), kLauncherSize);
    if (!save(s.client.grab().copy(block.adjusted(-16, -16, 16, 16)), "launcher"))
        return 1;

    struct Shot {
        const char *name;
        const char *thumbnail;
        int stageClicks; // clicks on the pattern before the picture (text test stages)
        QRect cut;       // part of the screen kept; an empty one keeps it all
        bool halve;
    };
    const Shot shots[] = {
        {"gradient", "imgGradientRW1", 0, {}, true},               // red to white, across
        {"fullscreen", "imgFullGreen", 0, {}, true},               // green
        {"box", "imgBoxBlack", 0, QRect(0, 0, 512, 256), false},   // one to one: the frames are 4 pixels wide
        {"text", "imgTextBlack", 1, QRect(0, 0, 512, 192), false}, // stage 2: white on black
        {"geometry", "imgGeometryR2", 0, {}, true},                // red grid
        {"circles", "imgGeometry1", 0, {}, true},                  // black circles
    };
    for (const Shot &shot : shots) {
        s.client.click(thumbnailCentre(kScreen, thumbnailAt(shot.thumbnail)));
        s.client.waitUntil([](const QImage &screen) { return !launcherShown(screen); });
        for (int i = 0; i < shot.stageClicks; ++i)
            s.client.singleClick(QPoint(512, 700));
        if (!s.x11()->syncWithProgram(window->id)) // the drawing has finished
            return 1;
        QImage screen = s.client.grab();
        if (!shot.cut.isEmpty())
            screen = screen.copy(shot.cut);
        if (shot.halve)
            screen = screen.scaled(screen.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!save(screen, shot.name))
            return 1;
        while (!launcherShown(s.client.grab()))
            s.client.singleClick(QPoint(512, 700));
    }
    s.client.click(exitCentre(kScreen));
    return s.app.waitForExit() == 0 ? 0 : 1;
}
