#include "harness/wayland/ProtocolTrace.h"

#include "harness/TraceLog.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace Harness {

namespace {

// One message of the log: "[<ms>.<us>]"; from libwayland 1.23 on the name of
// the queue it went through, "{Default Queue}" (left out for some); " -> "
// for a request the program sent (nothing for an event it dispatched);
// "<interface>@<id>.<message>(" ("<interface>#<id>" from 1.23 on), the
// arguments separated by ", " and ")". Objects show as "<interface>@<id>"
// (or "#"), a null object as "nil", new objects as "new id ...".
const QRegularExpression &messagePattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\[\s*\d+\.\d+\]\s+(?:\{[^}]*\}\s+)?(-> )?(?:discarded )?(\w+[@#]\d+)\.(\w+)\((.*)\)$)"));
    return pattern;
}

// An object as the log of libwayland 1.22 and earlier names it:
// "wl_surface#27" becomes "wl_surface@27".
QString objectName(QString text)
{
    static const QRegularExpression newForm(QStringLiteral(R"(^(new id )?(\w+)#(\d+)$)"));
    return text.replace(newForm, QStringLiteral("\\1\\2@\\3"));
}

bool isInterface(const QString &object, QLatin1String interface)
{
    return object.startsWith(interface) && object.size() > interface.size() && object[interface.size()] == u'@';
}

// The state argument of wl_pointer.button: 1 pressed, 0 released.
constexpr int kButtonPressed = 1;

} // namespace

void ProtocolTrace::open(const QString &path)
{
    close();
    path_ = path;
}

void ProtocolTrace::close()
{
    path_.clear();
    offset_ = 0;
    partial_.clear();
    windowSurface_.clear();
    entries_.clear();
}

void ProtocolTrace::update()
{
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset_))
        return;
    const QByteArray arrived = file.readAll();
    offset_ += arrived.size();
    partial_ += arrived;
    qsizetype start = 0;
    for (qsizetype end; (end = partial_.indexOf('\n', start)) >= 0; start = end + 1)
        takeLine(partial_.mid(start, end - start));
    partial_.remove(0, start);
}

void ProtocolTrace::takeLine(const QByteArray &line)
{
    const QRegularExpressionMatch m = messagePattern().match(QString::fromLatin1(line));
    if (!m.hasMatch())
        return; // the program's own output
    const bool request = !m.captured(1).isEmpty();
    const QString object = objectName(m.captured(2)), message = m.captured(3);
    QStringList args = m.captured(4).split(QStringLiteral(", "));
    for (QString &arg : args)
        arg = objectName(arg);

    if (request) {
        if (message == QLatin1String("get_xdg_surface") && isInterface(object, QLatin1String("xdg_wm_base")) &&
            windowSurface_.isEmpty() && args.size() == 2)
            windowSurface_ = args[1].toLatin1();
        else if (message == QLatin1String("set_cursor") && isInterface(object, QLatin1String("wl_pointer")) &&
                 args.size() == 4)
            entries_.append({args[1] == QLatin1String("nil") ? Kind::CursorHidden : Kind::CursorShown});
        // From Qt 6.5 on, a pointer image of the desktop's theme is asked for
        // by its name, where the compositor offers cursor shapes.
        else if (message == QLatin1String("set_shape") && isInterface(object, QLatin1String("wp_cursor_shape_device_v1")))
            entries_.append({Kind::CursorShown});
        else if (message == QLatin1String("commit") && !windowSurface_.isEmpty() &&
                 object == QLatin1String(windowSurface_))
            entries_.append({Kind::WindowCommit});
        return;
    }
    if (!isInterface(object, QLatin1String("wl_pointer")))
        return;
    // button(serial, time, button, state) and motion(time, x, y)
    if (message == QLatin1String("button") && args.size() == 4)
        entries_.append({args[3].toInt() == kButtonPressed ? Kind::Press : Kind::Release, args[1].toUInt()});
    else if (message == QLatin1String("motion") && args.size() == 3)
        entries_.append({Kind::Motion, args[0].toUInt()});
}

bool ProtocolTrace::waitUntil(const std::function<bool(const QList<Entry> &)> &done, int timeoutMs)
{
    return waitForEntries<Entry>([this] { update(); }, entries_, done, timeoutMs);
}

QList<qsizetype> ProtocolTrace::positions(Kind kind) const
{
    return positionsOf(entries_, kind);
}

std::optional<qsizetype> ProtocolTrace::find(Kind kind, uint32_t time) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry &e) { return e.kind == kind && e.time == time; });
    if (it == entries_.end())
        return std::nullopt;
    return it - entries_.begin();
}

std::optional<qsizetype> ProtocolTrace::findFrom(Kind kind, uint32_t time) const
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry &e) {
        return e.kind == kind && int32_t(e.time - time) >= 0;
    });
    if (it == entries_.end())
        return std::nullopt;
    return it - entries_.begin();
}

std::optional<bool> ProtocolTrace::cursorHidden() const
{
    const auto last = std::find_if(entries_.rbegin(), entries_.rend(), [](const Entry &e) {
        return e.kind == Kind::CursorHidden || e.kind == Kind::CursorShown;
    });
    if (last == entries_.rend())
        return std::nullopt;
    return last->kind == Kind::CursorHidden;
}

} // namespace Harness
