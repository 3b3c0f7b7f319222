/*
 * Connects a test to a running GNOME Shell and answers questions about its screen and windows. The
 * server supplies the address, size and layout scale, while grabs and scripts go through the shell
 * connection. The window list comes from a script run inside the shell, whose JSON answer is
 * turned into device pixel frames. connect() has to succeed first: without a server the size is
 * empty and there is no window list.
 */
#include "harness/gnome/GnomeClient.h"

#include "harness/gnome/GnomeShellServer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Harness {

namespace {

// The shell's managed windows that a user sees as windows, bottom to top:
// [id, x, y, width, height, title] each, the frame in logical pixels.
constexpr const char *kWindowsScript = R"(const Meta = imports.gi.Meta;
const kinds = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG];
global.get_window_actors().map(a => a.meta_window)
    .filter(w => kinds.includes(w.get_window_type()) && w.showing_on_its_workspace())
    .map(w => { const r = w.get_frame_rect(); return [w.get_id(), r.x, r.y, r.width, r.height, w.get_title() || '']; }))";

// Positions in each array that kWindowsScript returns; the two have to change together.
// kFieldCount comes out as 6.
enum WindowField { kId, kX, kY, kWidth, kHeight, kTitle, kFieldCount };

} // namespace

bool GnomeClient::connect(const DisplayServer &server)
{
    server_ = serverOfKind<GnomeShellServer>(server, "GNOME Shell");
    if (!server_)
        return false;
    if (!shell_.open(server_->busAddress(), server_->screenFolder())) {
        // The message is copied before disconnect() closes the connection it comes from.
        error_ = shell_.errorString();
        disconnect();
        return false;
    }
    return true;
}

void GnomeClient::disconnect()
{
    shell_.close();
    trace_.close();
    server_ = nullptr;
}

QSize GnomeClient::screenSize() const
{
    return server_ ? server_->size() : QSize();
}

double GnomeClient::pointerScale()
{
    return server_ ? server_->layoutScale() : 1.0;
}

QImage GnomeClient::grab() const
{
    return shell_.grab();
}

// An empty list means the shell shows no such windows; nullopt means it could not be asked or its
// answer was not understood.
std::optional<QList<TopLevel>> GnomeClient::topLevels() const
{
    if (!server_)
        return std::nullopt;
    const std::optional<QString> answer = shell_.eval(QLatin1String(kWindowsScript));
    if (!answer)
        return std::nullopt;
    const QJsonDocument json = QJsonDocument::fromJson(answer->toUtf8());
    if (!json.isArray())
        return std::nullopt;
    const double scale = server_->layoutScale();
    QList<TopLevel> result;
    for (const QJsonValue &entry : json.array()) {
        const QJsonArray fields = entry.toArray();
        // One malformed entry rejects the whole answer, so a caller never gets a list with windows
        // silently left out.
        if (fields.size() != kFieldCount)
            return std::nullopt;
        const QRect frame(fields[kX].toInt(), fields[kY].toInt(), fields[kWidth].toInt(), fields[kHeight].toInt());
        // The id is read as a double because toInt() would give 0 for one above 2147483647.
        result.append(topLevel(static_cast<unsigned long>(fields[kId].toDouble()), frame, scale,
                               fields[kTitle].toString()));
    }
    return result;
}

} // namespace Harness
