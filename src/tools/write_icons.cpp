// Build-time tool: writes the application icon as PNG files for the desktop's
// icon theme, from the same drawing the window uses: OUTPUT_DIR/NxN/apps/velmora.png
// for every size N of the icon.
#include "ui/thumbnails/AppIcon.h"

#include <QDir>
#include <QString>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (const int size : AppIcon::kSizes) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(dir) || !AppIcon::image(size).save(dir + QStringLiteral("/velmora.png"))) {
            std::fprintf(stderr, "cannot write the %d pixel icon into %s\n", size, qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
