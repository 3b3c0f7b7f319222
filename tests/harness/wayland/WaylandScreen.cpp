#include "harness/wayland/WaylandScreen.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

namespace WaylandHarness {

namespace {

constexpr int kPollIntervalMs = 15;
// How long one read may take; a 4K output takes well under a second.
constexpr int kGrabTimeoutMs = 10000;

} // namespace

// grim writes a binary PPM (P6, 8 bits a channel) to its standard output;
// Qt reads that format itself.
QImage WaylandScreen::grab(const QString &output) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : environment_) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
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

bool WaylandScreen::waitUntil(const std::function<bool(const QImage &)> &done, int timeoutMs, const QString &output)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        lastGrab_ = grab(output);
        if (!lastGrab_.isNull() && done(lastGrab_))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollIntervalMs);
    }
}

} // namespace WaylandHarness
