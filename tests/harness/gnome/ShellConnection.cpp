/*
 * Talks to the shell by blocking D-Bus calls and turns each reply into a value or an error text.
 * open() has to succeed before eval() or grab() can work; both check this first. A failed call
 * leaves its reason in error_, which a later success does not clear, so the text counts only right
 * after a failure.
 */
#include "harness/gnome/ShellConnection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>

#include <atomic>

namespace Harness {

namespace {

constexpr const char *kService = "org.gnome.Shell";
constexpr const char *kShellPath = "/org/gnome/Shell";
constexpr const char *kShellInterface = "org.gnome.Shell";
constexpr const char *kScreenshotPath = "/org/gnome/Shell/Screenshot";
constexpr const char *kScreenshotInterface = "org.gnome.Shell.Screenshot";
// How long a call may take: a screen read encodes a PNG of the whole
// stage, well under a second even for a large one.
constexpr int kCallTimeoutMs = 10000;

// A file name for one screen read, which no other read in the process uses.
QString screenFileName()
{
    // Post-increment on an atomic gives concurrent callers different numbers: screen-0.png, then
    // screen-1.png.
    static std::atomic<int> next = 0;
    return QStringLiteral("screen-%1.png").arg(next++);
}

} // namespace

bool ShellConnection::open(const QString &address, const QString &folder)
{
    if (!connection_.open(address, "gnome-shell")) {
        error_ = connection_.errorString();
        return false;
    }
    // Kept only once the bus is open; grab() builds its file paths from it.
    folder_ = folder;
    return true;
}

void ShellConnection::close()
{
    connection_.close();
}

std::optional<QString> ShellConnection::eval(const QString &script) const
{
    if (!isOpen()) {
        error_ = QStringLiteral("not connected to the shell's bus");
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kShellPath),
                                                       QLatin1String(kShellInterface), QStringLiteral("Eval"));
    call << script;
    // QDBusConnection finds the open connection again by its name. A timeout comes back as an
    // error message, which the type check below catches.
    const QDBusMessage reply = QDBusConnection(connection_.name()).call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        error_ = QStringLiteral("Eval failed: %1").arg(reply.errorMessage());
        return std::nullopt;
    }
    // Eval answers with a success flag and a text: for 1 + 1 they are true and "2". With the flag
    // false the text is the script's error, so it is read before the flag is tested.
    const QString value = reply.arguments().at(1).toString();
    if (!reply.arguments().at(0).toBool()) {
        error_ = QStringLiteral("the shell's script failed: %1").arg(value);
        return std::nullopt;
    }
    return value;
}

QImage ShellConnection::grab() const
{
    if (!isOpen()) {
        error_ = QStringLiteral("not connected to the shell's bus");
        return {};
    }
    const QString path = QDir(folder_).filePath(screenFileName());
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kScreenshotPath),
                                                       QLatin1String(kScreenshotInterface), QStringLiteral("Screenshot"));
    const bool includeCursor = false, flash = false;
    call << includeCursor << flash << path;
    const QDBusMessage reply = QDBusConnection(connection_.name()).call(call, QDBus::Block, kCallTimeoutMs);
    // The empty check comes before at(0), which must not be called on an empty list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        !reply.arguments().at(0).toBool()) {
        error_ = QStringLiteral("Screenshot failed: %1").arg(reply.errorMessage());
        // A failed call may still have left a file; removing one that does not exist does no harm.
        QFile::remove(path);
        return {};
    }
    const QImage image(path);
    // QImage has loaded the pixels by now, so the file can go before the null check, and neither
    // outcome leaves it behind.
    QFile::remove(path);
    if (image.isNull()) {
        error_ = QStringLiteral("the shell's screen read %1 is no image").arg(path);
        return {};
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace Harness
