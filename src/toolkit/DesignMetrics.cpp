#include "toolkit/DesignMetrics.h"

#include <QByteArray>
#include <QRawFont>
#include <QtEndian>

#include <cmath>

namespace {

// Where the fields read here lie in their tables (OpenType: big-endian,
// offsets in bytes from the table's start).
constexpr int kHeadUnitsPerEm = 18;   // 'head' unitsPerEm, uint16
constexpr int kHeadMinimumSize = 20;  // up to and including unitsPerEm
constexpr int kOs2WinAscent = 74;     // 'OS/2' usWinAscent, uint16
constexpr int kOs2WinDescent = 76;    // 'OS/2' usWinDescent, uint16
constexpr int kOs2MinimumSize = 78;   // up to and including usWinDescent

int readUint16(const QByteArray &table, int offset)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(table.constData()) + offset);
}

} // namespace

std::optional<DesignMetrics> readDesignMetrics(const QRawFont &face)
{
    const QByteArray os2 = face.fontTable("OS/2");
    const QByteArray head = face.fontTable("head");
    if (os2.size() < kOs2MinimumSize || head.size() < kHeadMinimumSize)
        return std::nullopt;
    const int unitsPerEm = readUint16(head, kHeadUnitsPerEm);
    if (unitsPerEm <= 0)
        return std::nullopt;
    return DesignMetrics{unitsPerEm, readUint16(os2, kOs2WinAscent), readUint16(os2, kOs2WinDescent)};
}

int scaledUnits(int units, int pixels, int unitsPerEm)
{
    return int(std::floor(double(units) * pixels / unitsPerEm + 0.5));
}

LineMetrics lineMetrics(const DesignMetrics &design, int pixelSize)
{
    const int ascent = scaledUnits(design.winAscent, pixelSize, design.unitsPerEm);
    return LineMetrics{ascent, ascent + scaledUnits(design.winDescent, pixelSize, design.unitsPerEm)};
}
