/*
 * Sets the scale of a compositor's monitor by a round trip over D-Bus: read the current state,
 * choose an offered scale, send a configuration built from both, then read again until the new
 * scale shows. The same state reader serves the first step and the polling, so both judge the
 * monitor by the same rules. The stream operators give the request its wire form and have to be
 * registered with Qt before a request is built. Failures end up as text in error_, with false as
 * the result.
 */
#include "harness/gnome/DisplayConfig.h"

#include "harness/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace Harness {

namespace {

constexpr const char *kService = "org.gnome.Mutter.DisplayConfig";
constexpr const char *kPath = "/org/gnome/Mutter/DisplayConfig";
constexpr const char *kInterface = "org.gnome.Mutter.DisplayConfig";
// ApplyMonitorsConfig's methods: a temporary configuration is applied at
// once, kept until the compositor ends and never asked to be confirmed.
constexpr uint kTemporaryMethod = 1;
constexpr uint kNormalTransform = 0;
// Scales are compared to this much: the compositor offers the ones that
// give whole logical sizes, which are not exactly the quarters asked for.
constexpr double kScaleTolerance = 0.001;

} // namespace

// The configuration sent, in the interface's own shapes: a logical monitor
// (x, y, scale, transform, primary, monitors) of monitors (connector,
// mode id, properties).
struct MonitorChoice {
    QString connector;
    QString modeId;
    QVariantMap properties;
};
struct LogicalMonitorChoice {
    int x = 0;
    int y = 0;
    double scale = 1;
    uint transform = kNormalTransform;
    bool primary = true;
    QList<MonitorChoice> monitors;
};

// The order of the fields is the wire format: Qt derives the D-Bus signature, here (ssa{sv}), from
// what this operator streams. Reordering or retyping a field changes the signature of the call.
QDBusArgument &operator<<(QDBusArgument &arg, const MonitorChoice &m)
{
    arg.beginStructure();
    arg << m.connector << m.modeId << m.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, MonitorChoice &m)
{
    arg.beginStructure();
    arg >> m.connector >> m.modeId >> m.properties;
    arg.endStructure();
    return arg;
}

// Gives (iiduba(ssa{sv})); the nested list goes through the operator for MonitorChoice, so that
// type has to be registered as well.
QDBusArgument &operator<<(QDBusArgument &arg, const LogicalMonitorChoice &l)
{
    arg.beginStructure();
    arg << l.x << l.y << l.scale << l.transform << l.primary << l.monitors;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, LogicalMonitorChoice &l)
{
    arg.beginStructure();
    arg >> l.x >> l.y >> l.scale >> l.transform >> l.primary >> l.monitors;
    arg.endStructure();
    return arg;
}

} // namespace Harness

// The macro has to stand at global scope and ahead of the first use of the types in a QVariant,
// which is why the namespace is closed here and opened again below.
Q_DECLARE_METATYPE(Harness::MonitorChoice)
Q_DECLARE_METATYPE(Harness::LogicalMonitorChoice)

namespace Harness {

namespace {

// The bound is exclusive: 1.25 and 1.2505 are the same scale, 1.25 and 1.3333 are not.
bool sameScale(double a, double b)
{
    return std::abs(a - b) < kScaleTolerance;
}

QString scaleList(const QList<double> &scales)
{
    QStringList names;
    for (double s : scales)
        names << QString::number(s, 'g', 6);
    return names.join(QStringLiteral(", "));
}

} // namespace

// GetCurrentState answers (serial, monitors, logical monitors, properties):
// a monitor is ((connector, vendor, product, serial), modes, properties),
// a mode (id, width, height, refresh rate, preferred scale, scales offered,
// properties); a logical monitor (x, y, scale, transform, primary,
// monitors, properties).
bool DisplayConfig::readState(QSize mode, State *state)
{
    const QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                             QLatin1String(kInterface), QStringLiteral("GetCurrentState"));
    const QDBusMessage reply = QDBusConnection(connectionName_).call(call);
    // The code below reads arguments 0 to 2, so a shorter reply counts as a failure too. On
    // failure *state is left as it was.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 3) {
        error_ = QStringLiteral("GetCurrentState failed: %1").arg(reply.errorMessage());
        return false;
    }
    *state = State();
    state->serial = reply.arguments().at(0).toUInt();

    // Nested values arrive as a QDBusArgument, which is read forwards only. Every field has to be
    // taken in order, even those not used, or the next read would meet the wrong type.
    const QDBusArgument monitors = reply.arguments().at(1).value<QDBusArgument>();
    monitors.beginArray();
    while (!monitors.atEnd()) {
        Monitor monitor;
        QString vendor, product, serial;
        // Two structures open here: the monitor itself, then the identity that is its first
        // member. The inner one is closed before the modes are read.
        monitors.beginStructure();
        monitors.beginStructure();
        monitors >> monitor.connector >> vendor >> product >> serial;
        monitors.endStructure();
        monitors.beginArray();
        while (!monitors.atEnd()) {
            QString id;
            int width = 0, height = 0;
            double refresh = 0, preferredScale = 0;
            QList<double> scales;
            QVariantMap properties;
            monitors.beginStructure();
            monitors >> id >> width >> height >> refresh >> preferredScale >> scales >> properties;
            monitors.endStructure();
            // Several modes can share a size and differ in refresh rate. The first one listed
            // wins, since modeId is no longer empty after it; the others are still read, to reach
            // the end of the array.
            if (QSize(width, height) == mode && monitor.modeId.isEmpty()) {
                monitor.modeId = id;
                monitor.scales = scales;
            }
        }
        monitors.endArray();
        QVariantMap properties;
        monitors >> properties;
        monitors.endStructure();
        // A monitor without the mode is dropped, so the size of state->monitors counts matches,
        // not the monitors connected.
        if (!monitor.modeId.isEmpty())
            state->monitors.append(monitor);
    }
    monitors.endArray();

    const QDBusArgument logical = reply.arguments().at(2).value<QDBusArgument>();
    logical.beginArray();
    while (!logical.atEnd()) {
        int x = 0, y = 0;
        double scale = 0;
        uint transform = 0;
        bool primary = false;
        QVariantMap properties;
        logical.beginStructure();
        logical >> x >> y >> scale >> transform >> primary;
        // The monitors in it: (connector, vendor, product, serial) each.
        logical.beginArray();
        // Nothing here is kept; the loop only moves the reader on to the properties that follow.
        while (!logical.atEnd()) {
            QString connector, vendor, product, serial;
            logical.beginStructure();
            logical >> connector >> vendor >> product >> serial;
            logical.endStructure();
        }
        logical.endArray();
        logical >> properties;
        logical.endStructure();
        // One entry for each logical monitor, whatever its mode, so this list can be longer than
        // state->monitors.
        state->logicalScales.append(scale);
    }
    logical.endArray();
    return true;
}

bool DisplayConfig::apply(QSize mode, double scale)
{
    // Needed before QVariant::fromValue() below can be marshalled into the call. Registering again
    // on a later apply() does no harm.
    qDBusRegisterMetaType<MonitorChoice>();
    qDBusRegisterMetaType<QList<MonitorChoice>>();
    qDBusRegisterMetaType<LogicalMonitorChoice>();
    qDBusRegisterMetaType<QList<LogicalMonitorChoice>>();
    error_.clear();
    State state;
    if (!readState(mode, &state))
        return false;
    // With none there is nothing to configure, and with two or more the choice would be arbitrary.
    if (state.monitors.size() != 1) {
        error_ = QStringLiteral("the compositor has %1 monitors with a %2 x %3 mode, not one")
                     .arg(state.monitors.size())
                     .arg(mode.width())
                     .arg(mode.height());
        return false;
    }
    // A monitor too small for any other scale offers none, not even the
    // scale 1 it starts at.
    if (state.logicalScales.size() == 1 && sameScale(state.logicalScales.first(), scale))
        return true;
    const Monitor &monitor = state.monitors.first();
    const auto offered = std::find_if(monitor.scales.begin(), monitor.scales.end(),
                                      [&](double s) { return sameScale(s, scale); });
    if (offered == monitor.scales.end()) {
        error_ = QStringLiteral("the compositor offers no scale %1 for %2 x %3, only %4")
                     .arg(scale)
                     .arg(mode.width())
                     .arg(mode.height())
                     .arg(scaleList(monitor.scales));
        return false;
    }

    // The defaults suit a sole monitor: at the origin, untransformed and primary.
    LogicalMonitorChoice choice;
    // The compositor's own value is sent, not the caller's: asked for 1.3333 where 1.333333 is
    // offered, the two differ by about 0.00003, so they match and 1.333333 goes out.
    choice.scale = *offered;
    choice.monitors = {MonitorChoice{monitor.connector, monitor.modeId, {}}};
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kPath),
                                                       QLatin1String(kInterface), QStringLiteral("ApplyMonitorsConfig"));
    // The serial ties the request to the state just read, so the compositor can refuse it if its
    // configuration has changed since.
    call << state.serial << kTemporaryMethod << QVariant::fromValue(QList<LogicalMonitorChoice>{choice})
         << QVariantMap();
    const QDBusMessage reply = QDBusConnection(connectionName_).call(call);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        error_ = QStringLiteral("ApplyMonitorsConfig failed: %1").arg(reply.errorMessage());
        return false;
    }
    // A reply alone is not taken as proof: the state is read until a single logical monitor has
    // the scale or waitFor() gives up. A failed read counts as not there yet.
    const bool applied = waitFor([&] {
        State now;
        return readState(mode, &now) && now.logicalScales.size() == 1 && sameScale(now.logicalScales.first(), scale);
    });
    // A message left by a failed read says more than this one, so it is kept.
    if (!applied && error_.isEmpty())
        error_ = QStringLiteral("the compositor did not take scale %1").arg(scale);
    return applied;
}

} // namespace Harness
