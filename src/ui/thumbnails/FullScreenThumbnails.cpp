// Full-screen colours in miniature: the whole content area in one colour.
#include "ui/thumbnails/ThumbnailFamilies.h"

using namespace ThumbnailPicture;

namespace {

struct NamedColour {
    const char *name; // after "imgFull"
    QRgb rgb;
};

constexpr NamedColour kSolidColours[] = {
    {"Black", kBlack}, {"Gray", kGray}, {"White", kWhite}, {"Red", kRed}, {"Green", kGreen}, {"Blue", kBlue},
};

} // namespace

Entries ThumbnailFamilies::fullScreen()
{
    Entries entries;
    for (const NamedColour &colour : kSolidColours) {
        const QRgb rgb = colour.rgb;
        entries.push_back({QStringLiteral("imgFull") + QLatin1String(colour.name),
                           [rgb] { return render([rgb](int, int) { return rgb; }); }});
    }
    return entries;
}
