#include "harness/wayland/WaylandScreen.h"

#include "harness/ChildProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace Harness {

namespace {

// How long one read may take; a 4K output takes well under a second.
constexpr int kGrabTimeoutMs = 10000;

} // namespace

// grim writes a binary PPM (P6, 8 bits a channel) to its standard output;
// Qt reads that format itself.
QImage WaylandScreen::grab(const QString &output) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    insertEntries(env, environment_);
    QStringList arguments{QStringLiteral("-t"), QStringLiteral("ppm")};
    if (!output.isEmpty())
        arguments << QStringLiteral("-o") << output;
    arguments << QStringLiteral("-");

    QProcess grim;
    grim.setProcessEnvironment(env);
    grim.setStandardInputFile(QProcess::nullDevice());
    grim.start(QStringLiteral("grim"), arguments);
    if (!grim.waitForFinished(kGrabTimeoutMs) || grim.exitStatus() != QProcess::NormalExit || grim.exitCode() != 0) {
        grim.kill();
        grim.waitForFinished();
        error_ = QStringLiteral("grim %1 failed: %2 %3")
                     .arg(arguments.join(QLatin1Char(' ')), grim.errorString(),
                          QString::fromLocal8Bit(grim.readAllStandardError()).trimmed());
        return {};
    }
    const QImage image = QImage::fromData(grim.readAllStandardOutput(), "PPM");
    if (image.isNull()) {
        error_ = QStringLiteral("grim's picture could not be read");
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace Harness
