/*
 * Scans screen grabs pixel by pixel and turns the result into counts, positions, rectangles or
 * failure messages, and saves grabs under names made from the running test. The rectangle helpers
 * share one row-by-row visitor that clips to the image, so a search finds the topmost hit, then
 * the leftmost in that row. Scan lines are read as QRgb, so images must have 32-bit pixels.
 */
#include "harness/ScreenChecks.h"

#include "support/PixelCompare.h"

#include <QDir>
#include <QTest>
#include <QtGlobal>

namespace Harness {

QString colourName(QRgb colour)
{
    // Each channel is padded to two hex digits: qRgb(255, 8, 0) gives "#ff0800".
    return QStringLiteral("#%1%2%3")
        .arg(qRed(colour), 2, 16, QLatin1Char('0'))
        .arg(qGreen(colour), 2, 16, QLatin1Char('0'))
        .arg(qBlue(colour), 2, 16, QLatin1Char('0'));
}

bool sameColour(QRgb a, QRgb b)
{
    // The mask drops the top byte, so 0xffffffff and 0x00ffffff are the same white.
    return (a & 0xffffffu) == (b & 0xffffffu);
}

namespace {
// Visits the pixels of `rect` (clipped to the image) row by row; `visit`
// returns false to stop.
template <typename Visit>
void forEachPixel(const QImage &image, const QRect &rect, Visit &&visit)
{
    // Clipping keeps the raw scan-line reads below within the image. A rect wholly outside leaves
    // an empty area, and nothing is visited.
    const QRect area = rect.intersected(image.rect());
    // QRect's bottom() and right() are the last row and column inside it, hence <=: y 10 with
    // height 5 covers rows 10 to 14.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if (!visit(x, y, line[x]))
                return;
    }
}
} // namespace

int countPixels(const QImage &image, const QRect &rect, QRgb colour)
{
    return countPixels(image, rect, [colour](QRgb p) { return sameColour(p, colour); });
}

int countPixels(const QImage &image, const QRect &rect, const PixelTest &test)
{
    int count = 0;
    forEachPixel(image, rect, [&](int, int, QRgb p) {
        count += test(p) ? 1 : 0;
        return true;
    });
    return count;
}

std::optional<QPoint> firstMismatch(const QImage &image, const QRect &rect, QRgb colour)
{
    // An area without a pixel in the image has no mismatch either.
    return firstPixel(image, rect, [colour](QRgb p) { return !sameColour(p, colour); });
}

std::optional<QPoint> firstPixel(const QImage &image, const QRect &rect, const PixelTest &test)
{
    std::optional<QPoint> found;
    forEachPixel(image, rect, [&](int x, int y, QRgb p) {
        if (test(p))
            found = QPoint(x, y);
        // Becomes false once a hit is stored, which ends the visit at that pixel.
        return !found;
    });
    return found;
}

QRect boundingBox(const QImage &image, const QRect &rect, const PixelTest &test, const QRegion &exclude)
{
    // Uniting a null QRect with a rectangle gives that rectangle, so the first hit starts the box
    // and later ones grow it: hits at (3, 4) and (7, 5) give a 5 x 2 box at (3, 4).
    QRect box;
    forEachPixel(image, rect, [&](int x, int y, QRgb p) {
        if (test(p) && !exclude.contains(QPoint(x, y)))
            box |= QRect(x, y, 1, 1);
        return true;
    });
    return box;
}

QString colourMismatch(const QImage &image, const QRect &rect, QRgb colour, const QRegion &exclude)
{
    // The visitor would silently clip the area and let its missing part pass as matching, so an
    // area reaching off the image is reported instead.
    if (!image.rect().contains(rect))
        return QStringLiteral("area (%1, %2, %3 x %4) is not inside the %5 x %6 screen")
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height())
            .arg(image.width())
            .arg(image.height());
    std::optional<QPoint> first;
    int wrong = 0;
    forEachPixel(image, rect, [&](int x, int y, QRgb p) {
        if (!sameColour(p, colour) && !exclude.contains(QPoint(x, y))) {
            if (!first)
                first = QPoint(x, y);
            ++wrong;
        }
        // Goes on after the first wrong pixel, because the message also gives the total.
        return true;
    });
    if (!first)
        return {};
    return QStringLiteral("pixel (%1, %2) is %3, expected %4 (%5 pixels differ)")
        .arg(first->x())
        .arg(first->y())
        .arg(colourName(image.pixel(*first)), colourName(colour))
        .arg(wrong);
}

QString imageMismatch(const QImage &actual, const QImage &expected)
{
    // The loops below use the bounds of `actual` for both images, so the sizes must agree first.
    if (QString wrongSize = TestSupport::sizeMismatch(actual.size(), expected.size()); !wrongSize.isEmpty())
        return wrongSize;
    std::optional<QPoint> first;
    int wrong = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            if (!sameColour(a[x], e[x])) {
                if (!first)
                    first = QPoint(x, y);
                ++wrong;
            }
        }
    }
    if (!first)
        return {};
    return QStringLiteral("pixel (%1, %2) is %3, expected %4 (%5 pixels differ)")
        .arg(first->x())
        .arg(first->y())
        .arg(colourName(actual.pixel(*first)), colourName(expected.pixel(*first)))
        .arg(wrong);
}

QString artifactsDirectory()
{
    QString dir = qEnvironmentVariable("VELMORA_TEST_ARTIFACTS");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp/velmora-test-artifacts");
    // mkpath() also succeeds for a folder that exists, so repeated calls do no harm.
    QDir().mkpath(dir);
    return dir;
}

QString artifactPath(const QString &name, const QString &extension)
{
    QString safe = name;
    // A slash is replaced too, so a name cannot lead into another folder: "row 1/a" becomes
    // "row_1_a".
    for (QChar &c : safe)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return QDir(artifactsDirectory()).filePath(safe + QLatin1Char('.') + extension);
}

QString saveImage(const QImage &image, const QString &name)
{
    const QString path = artifactPath(name, QStringLiteral("png"));
    if (image.isNull() || !image.save(path, "PNG")) {
        qWarning("could not save the screen to %s", qPrintable(path));
        return {};
    }
    qInfo("screen saved to %s", qPrintable(path));
    return path;
}

QString currentTestName()
{
    // Outside a test function QTest returns null here, which must not reach the conversion.
    QString name = QString::fromLatin1(QTest::currentTestFunction() ? QTest::currentTestFunction() : "test");
    if (const char *tag = QTest::currentDataTag(); tag && *tag)
        name += QLatin1Char('_') + QString::fromLocal8Bit(tag);
    return name;
}

} // namespace Harness
