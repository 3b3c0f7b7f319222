// Damage sent for a buffer shown through a viewport at a fractional scale
// must reach the compositor's copy of the buffer whole, however the
// compositor converts it.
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

// Columns and rows of every width from 1 to 7 device pixels at every position
// near the buffer's four borders (where a copy past the edge fails) and in
// its middle, and the sweeps of the box test: a frame's columns up to the
// right border. The damage covers the change and reaches no further than
// the next common pixel edge: damaging the whole buffer would also reach the
// copy, at the cost of a copy of all of it for every line drawn.
void ScaledDamageTest::reachesTheCopyWhole()
{
    QFETCH(QSize, device);
    QFETCH(QSize, logical);
    QList<QRect> changes;
    for (int size = 1; size <= 7; ++size) {
        for (int at = 0; at < 24; ++at) {
            for (int from : {at, device.width() / 2 + at, device.width() - size - at}) {
                changes << QRect(from, 0, size, device.height()) << QRect(from, 5, size, 9);
            }
            for (int from : {at, device.height() / 2 + at, device.height() - size - at})
                changes << QRect(0, from, device.width(), size) << QRect(7, from, 11, size);
        }
    }
    for (int inset = 0; inset < 40; inset += 4)
        changes << QRect(QPoint(inset, inset - 2), QPoint(device.width() - 1, device.height() - inset + 1));
    changes << QRect(QPoint(0, 0), device);

    const QRect buffer(QPoint(0, 0), device);
    for (const QRect &change : changes) {
        const QRect changed = change & buffer;
        if (changed.isEmpty())
            continue;
        const QRect damage = scaledDamage(changed, device, logical);
        const QRect copied = copiedAfterRoundTrip(damage, device, logical);
        const QString where = QStringLiteral("change %1,%2 %3x%4: damage %5,%6 %7x%8, copied %9,%10 %11x%12")
                                  .arg(changed.x()).arg(changed.y()).arg(changed.width()).arg(changed.height())
                                  .arg(damage.x()).arg(damage.y()).arg(damage.width()).arg(damage.height())
                                  .arg(copied.x()).arg(copied.y()).arg(copied.width()).arg(copied.height());
        QVERIFY2(buffer.contains(damage) && damage.contains(changed), qPrintable(where));
        QVERIFY2(changed.marginsAdded(mostGrowth(device, logical)).contains(damage), qPrintable(where));
        QVERIFY2(buffer.contains(copied), qPrintable(where));
        QVERIFY2(copied.contains(changed), qPrintable(where));
    }
}

VELMORA_TEST_MAIN(ScaledDamageTest)
#include "scaled_damage_test.moc"
