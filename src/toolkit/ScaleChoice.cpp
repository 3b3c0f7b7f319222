/*
 * Picks one scale from a compositor's reports and lists those that contradict it. Width ratios are
 * worked out first, then a chain of fallbacks sets the scale, and finally the fractional, whole
 * and xdg-output reports that were told are compared with the result. Nothing is stored between
 * calls, so equal reports give equal choices.
 */
#include "toolkit/ScaleChoice.h"

#include <QStringList>

namespace {

// Device pixels per logical pixel across the output's width; nothing when
// either size is unknown.
std::optional<Scale> ratio(QSize device, QSize logical)
{
    if (device.width() <= 0 || logical.width() <= 0)
        return std::nullopt;
    return Scale(double(device.width()) / logical.width());
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

ScaleChoice chooseScale(const ScaleReports &reports)
{
    const std::optional<Scale> fullScreen = ratio(reports.mode, reports.fullScreenSize);
    const std::optional<Scale> logical = ratio(reports.mode, reports.logicalSize);
    const int whole = reports.surfaceBufferScale > 0 ? reports.surfaceBufferScale : reports.outputScale;

    // Stays at scale 1 when no report yields one.
    ScaleChoice choice;
    if (fullScreen) {
        // Exact where another report says the same: a logical size is
        // rounded to whole pixels, the protocol's scale is not.
        choice.scale = reports.surfaceScale && reports.surfaceScale->sameAs(*fullScreen) ? *reports.surfaceScale
                                                                                        : *fullScreen;
    } else if (reports.surfaceScale) {
        choice.scale = *reports.surfaceScale;
    } else if (logical && (whole <= 0 || logical->announcedWhole() == whole)) {
        // A mode 3840 wide over 2560 logical gives 1.5, announced as 2, so it passes beside a
        // whole scale of 2; over 3840 logical it gives 1, fails, and the whole 2 is taken.
        choice.scale = *logical;
    } else if (whole > 0) {
        choice.scale = Scale(whole);
    }

    QStringList disagree;
    if (reports.surfaceScale && !reports.surfaceScale->sameAs(choice.scale))
        disagree << QStringLiteral("the surface's preferred fractional scale %1").arg(reports.surfaceScale->factor());
    // Whole reports are compared after rounding up, so 2 does not contradict a choice of 1.5.
    if (reports.surfaceBufferScale > 0 && choice.scale.announcedWhole() != reports.surfaceBufferScale)
        disagree << QStringLiteral("the surface's preferred buffer scale %1").arg(reports.surfaceBufferScale);
    if (logical && !logical->sameAs(choice.scale))
        disagree << QStringLiteral("the xdg-output logical size %1 of mode %2 (%3)")
                        .arg(sizeText(reports.logicalSize), sizeText(reports.mode))
                        .arg(logical->factor());
    if (reports.outputScale > 0 && choice.scale.announcedWhole() != reports.outputScale)
        disagree << QStringLiteral("wl_output.scale %1").arg(reports.outputScale);
    choice.disagreement = disagree.join(QStringLiteral(", "));
    return choice;
}
