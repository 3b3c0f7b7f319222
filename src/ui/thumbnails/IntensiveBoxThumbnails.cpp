// The intensive box test in miniature: concentric one-pixel squares in two
// alternating colours.
#include "ui/thumbnails/ThumbnailFamilies.h"

#include <algorithm>

using namespace ThumbnailPicture;

namespace {

struct BoxColours {
    const char *name; // after "imgBox"
    QRgb line;
    QRgb gap;
};

// The green box is drawn on black, the others on white.
constexpr BoxColours kBoxColours[] = {
    {"Black", kBlack, kWhite}, {"Red", kRed, kWhite}, {"Green", kGreen, kBlack}, {"Blue", kBlue, kWhite}};

// Concentric one-pixel rings, counted inwards from the content edge; even
// rings in the line colour, odd rings in the gap colour.
QImage boxPicture(QRgb line, QRgb gap)
{
    return render([=](int x, int y) {
        const int ring = std::min({x - kFirst, y - kFirst, kLast - x, kLast - y});
        return ring % 2 == 0 ? line : gap;
    });
}

} // namespace

Entries ThumbnailFamilies::intensiveBox()
{
    Entries entries;
    for (const BoxColours &box : kBoxColours)
        entries.push_back({QStringLiteral("imgBox") + QLatin1String(box.name),
                           [&box] { return boxPicture(box.line, box.gap); }});
    return entries;
}
