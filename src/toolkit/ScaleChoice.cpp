#include "toolkit/ScaleChoice.h"

#include <QStringList>

#include <cmath>

namespace {

// Device pixels per logical pixel across the output's width; nothing when
// either size is unknown.
std::optional<double> ratio(QSize device, QSize logical)
{
    if (device.width() <= 0 || logical.width() <= 0)
        return std::nullopt;
    return double(device.width()) / logical.width();
}

bool same(double a, double b)
{
    return std::abs(a - b) < kSameScale;
}

// A whole scale agrees with `scale` when it is `scale` rounded up, as
// compositors announce a fractional scale in whole numbers.
bool roundsUpTo(double scale, int whole)
{
    return whole == int(std::ceil(scale - kSameScale));
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

ScaleChoice chooseScale(const ScaleReports &reports)
{
    const std::optional<double> fullScreen = ratio(reports.mode, reports.fullScreenSize);
    const std::optional<double> logical = ratio(reports.mode, reports.logicalSize);
    const int whole = reports.surfaceBufferScale > 0 ? reports.surfaceBufferScale : reports.outputScale;

    ScaleChoice choice;
    if (fullScreen) {
        // Exact where another report says the same: a logical size is
        // rounded to whole pixels, the protocol's scale is not.
        choice.scale = reports.surfaceScale && same(*reports.surfaceScale, *fullScreen) ? *reports.surfaceScale
                                                                                        : *fullScreen;
    } else if (reports.surfaceScale) {
        choice.scale = *reports.surfaceScale;
    } else if (logical && (whole <= 0 || roundsUpTo(*logical, whole))) {
        choice.scale = *logical;
    } else if (whole > 0) {
        choice.scale = whole;
    }

    QStringList disagree;
    if (reports.surfaceScale && !same(*reports.surfaceScale, choice.scale))
        disagree << QStringLiteral("the surface's preferred fractional scale %1").arg(*reports.surfaceScale);
    if (reports.surfaceBufferScale > 0 && !roundsUpTo(choice.scale, reports.surfaceBufferScale))
        disagree << QStringLiteral("the surface's preferred buffer scale %1").arg(reports.surfaceBufferScale);
    if (logical && !same(*logical, choice.scale))
        disagree << QStringLiteral("the xdg-output logical size %1 of mode %2 (%3)")
                        .arg(sizeText(reports.logicalSize), sizeText(reports.mode))
                        .arg(*logical);
    if (reports.outputScale > 0 && !roundsUpTo(choice.scale, reports.outputScale))
        disagree << QStringLiteral("wl_output.scale %1").arg(reports.outputScale);
    choice.disagreement = disagree.join(QStringLiteral(", "));
    return choice;
}
