// Damage sent for a buffer shown through a viewport at a fractional scale
// must reach the compositor's copy of the buffer whole, however the
// compositor converts it; an area the toolkit repaints in a window laid out
// in device pixels must reach the compositor whole after the toolkit's own
// conversion to the output's logical pixels.
//
// The compositor modelled here converts buffer damage to logical pixels with
// a single-precision matrix, rounding outward, and converts it back with
// QMatrix4x4::mapRect, which rounds a rectangle's position and size each to
// the nearest pixel. A copy that reaches past the buffer fails as a whole, so
// the rectangle it copies must lie inside the buffer and cover the change.
#include "support/TestMain.h"
#include "toolkit/ScaledDamage.h"

#include <QMatrix4x4>
#include <QRectF>

#include <numeric>

namespace {

// The buffer rectangle the modelled compositor copies for `damage`.
QRect copiedAfterRoundTrip(const QRect &damage, QSize device, QSize logical)
{
    QMatrix4x4 toLogical;
    toLogical.scale(float(logical.width()) / float(device.width()), float(logical.height()) / float(device.height()));
    QMatrix4x4 toDevice;
    toDevice.scale(float(device.width()) / float(logical.width()), float(device.height()) / float(logical.height()));
    const QRect inLogical = toLogical.mapRect(QRectF(damage)).toAlignedRect() & QRect(QPoint(0, 0), logical);
    return toDevice.mapRect(inLogical);
}

// The device rectangle the toolkit reports to the compositor for a repainted
// `area`: converted to logical pixels with its position and its size each
// rounded to the nearest pixel, as the toolkit scales a rectangle, and back
// to device pixels rounded outward, within the window.
QRect reportedAfterRoundTrip(const QRect &area, QSize device, QSize logical)
{
    const double sx = double(device.width()) / logical.width(), sy = double(device.height()) / logical.height();
    const QRect inLogical(qRound(area.x() / sx), qRound(area.y() / sy), qRound(area.width() / sx),
                          qRound(area.height() / sy));
    return QRectF(inLogical.x() * sx, inLogical.y() * sy, inLogical.width() * sx, inLogical.height() * sy)
               .toAlignedRect() &
           QRect(QPoint(0, 0), device);
}

// Columns and rows of every width from 1 to 7 device pixels at every position
// near the buffer's four borders and in its middle, frames shrinking from
// the buffer's edges as the box test draws them, and the whole buffer.
QList<QRect> changesAcross(QSize device)
{
    QList<QRect> changes;
    for (int size = 1; size <= 7; ++size) {
        for (int at = 0; at < 24; ++at) {
            for (int from : {at, device.width() / 2 + at, device.width() - size - at})
                changes << QRect(from, 0, size, device.height()) << QRect(from, 5, size, 9);
            for (int from : {at, device.height() / 2 + at, device.height() - size - at})
                changes << QRect(0, from, device.width(), size) << QRect(7, from, 11, size);
        }
    }
    for (int inset = 0; inset < 40; inset += 4)
        changes << QRect(QPoint(inset, inset - 2), QPoint(device.width() - 1, device.height() - inset + 1));
    changes << QRect(QPoint(0, 0), device);
    QList<QRect> within;
    for (const QRect &change : changes)
        if (const QRect changed = change & QRect(QPoint(0, 0), device); !changed.isEmpty())
            within << changed;
    return within;
}

QString described(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The most the damage may reach beyond a change on each side, in device
// pixels: to the next line where logical and device pixel edges coincide,
// with a pixel of room before it.
QMargins mostGrowth(QSize device, QSize logical)
{
    const int across = device.width() / std::gcd(device.width(), logical.width()) + 1;
    const int down = device.height() / std::gcd(device.height(), logical.height()) + 1;
    return QMargins(across, down, across, down);
}

} // namespace

class ScaledDamageTest : public QObject {
    Q_OBJECT
private slots:
    void reachesTheCopyWhole_data();
    void reachesTheCopyWhole();
    void toolkitReportsItWhole_data() { reachesTheCopyWhole_data(); }
    void toolkitReportsItWhole();
};

void ScaledDamageTest::reachesTheCopyWhole_data()
{
    QTest::addColumn<QSize>("device");
    QTest::addColumn<QSize>("logical");
    QTest::newRow("1.5") << QSize(2880, 1800) << QSize(1920, 1200);
    QTest::newRow("1.25") << QSize(1280, 800) << QSize(1024, 640);
    QTest::newRow("1.75") << QSize(1792, 1344) << QSize(1024, 768);
    QTest::newRow("2, whole") << QSize(2048, 1536) << QSize(1024, 768);
    QTest::newRow("1") << QSize(1024, 768) << QSize(1024, 768);
    QTest::newRow("sizes with no common line inside") << QSize(1001, 769) << QSize(1000, 640);
}

// The damage covers the change and reaches no further than the next common
// pixel edge: damaging the whole buffer would also reach the copy, at the
// cost of a copy of all of it for every line drawn. Near the borders a copy
// past the edge fails as a whole.
void ScaledDamageTest::reachesTheCopyWhole()
{
    QFETCH(QSize, device);
    QFETCH(QSize, logical);
    const QRect buffer(QPoint(0, 0), device);
    for (const QRect &changed : changesAcross(device)) {
        const QRect damage = scaledDamage(changed, device, logical);
        const QRect copied = copiedAfterRoundTrip(damage, device, logical);
        const QString where = QStringLiteral("change %1: damage %2, copied %3")
                                  .arg(described(changed), described(damage), described(copied));
        QVERIFY2(buffer.contains(damage) && damage.contains(changed), qPrintable(where));
        QVERIFY2(changed.marginsAdded(mostGrowth(device, logical)).contains(damage), qPrintable(where));
        QVERIFY2(buffer.contains(copied), qPrintable(where));
        QVERIFY2(copied.contains(changed), qPrintable(where));
    }
}

// An area grown to the common lines reaches the compositor whole through the
// toolkit's rounding, and grows no further than the next line. The area as
// it is does not always: at any scale but 1 some edge column or row drops
// out, which is the fault the growing mends.
void ScaledDamageTest::toolkitReportsItWhole()
{
    QFETCH(QSize, device);
    QFETCH(QSize, logical);
    bool someLostUngrown = false;
    for (const QRect &changed : changesAcross(device)) {
        const QRect area = onCommonLines(changed, device, logical);
        const QRect reported = reportedAfterRoundTrip(area, device, logical);
        const QString where = QStringLiteral("change %1: area %2, reported %3")
                                  .arg(described(changed), described(area), described(reported));
        QVERIFY2(area.contains(changed), qPrintable(where));
        QVERIFY2(changed.marginsAdded(mostGrowth(device, logical)).contains(area), qPrintable(where));
        QVERIFY2(reported.contains(changed), qPrintable(where));
        someLostUngrown |= !reportedAfterRoundTrip(changed, device, logical).contains(changed);
    }
    QCOMPARE(someLostUngrown, device != logical);
}

VELMORA_TEST_MAIN(ScaledDamageTest)
#include "scaled_damage_test.moc"
