#include "ui/thumbnails/AppIcon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

// A computer monitor: a pale lavender-grey case with a bright blue screen, a
// soft reflection across the screen's upper left, a green power light in the
// lower right of the case's bottom bezel, and a foot. The layout is given on a
// 32-unit grid and snapped to whole pixels at each size, so that straight
// edges stay crisp even at 16 pixels; only rounded corners are anti-aliased.

namespace {

const QColor kCaseOutline(104, 100, 138);
const QColor kCaseLight(236, 234, 246);
const QColor kCaseDark(192, 188, 214);
const QColor kScreenFrame(24, 44, 120);
const QColor kScreenTop(52, 138, 255);
const QColor kScreenBottom(8, 70, 226);
const QColor kPowerLight(40, 214, 64);
const QColor kFootLight(204, 200, 224);
const QColor kFootDark(164, 160, 192);

// A rectangle given on the 32-unit grid, snapped to pixels at `size`.
QRectF snapped(int size, double left, double top, double right, double bottom)
{
    auto px = [size](double units) { return std::round(units * size / 32.0); };
    return QRectF(QPointF(px(left), px(top)), QPointF(px(right), px(bottom)));
}

void fillRounded(QPainter &p, const QRectF &r, double radius, const QBrush &brush)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, brush);
}

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

} // namespace

QImage AppIcon::image(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double line = std::max(1.0, std::round(size / 24.0)); // outline width in pixels
    const double radius = std::max(1.5, size / 12.0);

    // Foot: a neck under the case and a wide flat base.
    const QRectF neck = snapped(size, 12, 23, 20, 28);
    const QRectF base = snapped(size, 6, 27, 26, 31);
    p.fillRect(neck, kCaseOutline);
    p.fillRect(neck.adjusted(line, 0, -line, 0), vertical(neck, kFootDark, kFootLight));
    fillRounded(p, base, radius * 0.8, kCaseOutline);
    fillRounded(p, base.adjusted(line, line, -line, -line), std::max(0.5, radius * 0.8 - line),
                vertical(base, kFootLight, kFootDark));

    // Case with a lighter top and a darker bottom.
    const QRectF body = snapped(size, 0.5, 2, 31.5, 24.5);
    fillRounded(p, body, radius, kCaseOutline);
    const QRectF face = body.adjusted(line, line, -line, -line);
    fillRounded(p, face, std::max(0.5, radius - line), vertical(face, kCaseLight, kCaseDark));

    // Screen: dark frame, bright blue glass.
    const QRectF screen = snapped(size, 3.5, 4.5, 28.5, 19.5);
    p.fillRect(screen, kScreenFrame);
    const QRectF glass = screen.adjusted(line, line, -line, -line);
    p.fillRect(glass, vertical(glass, kScreenTop, kScreenBottom));

    // Soft reflection: a pale diagonal sheen over the glass's upper left that
    // fades out towards the middle.
    p.save();
    p.setClipRect(glass);
    QLinearGradient sheen(glass.topLeft(), glass.topLeft() + QPointF(glass.width() * 0.55, glass.height() * 0.8));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 160));
    sheen.setColorAt(0.4, QColor(255, 255, 255, 80));
    sheen.setColorAt(0.62, QColor(255, 255, 255, 0));
    p.fillRect(glass, sheen);
    p.restore();

    // Power light in the bottom bezel, right-hand side.
    const double bezelTop = screen.bottom();
    const double bezelBottom = face.bottom();
    const double lightSize = std::max(1.0, std::round(size / 14.0));
    const double lightTop = std::floor(bezelTop + (bezelBottom - bezelTop - lightSize) / 2);
    const double lightLeft = screen.right() - line - lightSize;
    p.fillRect(QRectF(lightLeft, lightTop, lightSize, lightSize), kPowerLight);

    p.end();
    return image;
}

QIcon AppIcon::icon()
{
    QIcon icon;
    for (const int size : kSizes)
        icon.addPixmap(QPixmap::fromImage(image(size)));
    return icon;
}
