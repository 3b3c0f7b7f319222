#include "toolkit/FaceResolution.h"

#include "toolkit/BundledFaces.h"
#include "toolkit/DesignMetrics.h"
#include "toolkit/FontConfiguration.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QObject>

#include <algorithm>
#include <map>
#include <optional>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kSansSerif = QStringLiteral("MS Sans Serif");
// The face that stands for Tahoma where its files are missing: the system's
// usual sans-serif face, which the font configuration offers on a desktop.
const QString kStandIn = QStringLiteral("DejaVu Sans");

// The bitmap strikes of the MS Sans Serif substitute: character height in
// pixels -> pixels per em of the strike that has that character height.
struct Strike {
    int charHeight;
    int pixelsPerEm;
};
constexpr Strike kSansSerifStrikes[] = {{11, 13}, {13, 16}, {16, 20}};

// The Tahoma substitute runs about 0.8% wider than the face the layout was
// made with (the box test's description: 675 pixels against 670). Set a
// little tighter, by -4/64 of a pixel per character (the font database keeps
// letter spacing in 64ths of a pixel), every launcher caption comes within
// two pixels of its designed width and the description ends before the
// asterisk beside it instead of running under it.
constexpr qreal kTahomaLetterSpacing = -4.0 / 64;

QString cacheKey(const TFontSpec &request)
{
    return request.Name + QLatin1Char('/') + QString::number(request.Height) + QLatin1String(request.Bold ? "b" : "r") +
           QLatin1String(request.BitmapStrikes ? "s" : "o");
}

const Strike *sansSerifStrike(int charHeight)
{
    if (!BundledFaces::present(BundledFace::SansSerif))
        return nullptr;
    for (const Strike &strike : kSansSerifStrikes)
        if (strike.charHeight == charHeight)
            return &strike;
    return nullptr;
}

QFont baseFont(const QString &family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    font.setKerning(false);
    // Grey-level smoothing at most: coloured sub-pixel smoothing would paint
    // over the display's own sub-pixels, which the user is judging. No
    // shaping: the layout's texts are plain Latin, for which these faces
    // substitute nothing once kerning is off and the letter spacing has
    // turned ligatures off, so the glyphs and advances are the character
    // map's and the face's own, and the shaping library is never loaded.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::NoSubpixelAntialias | QFont::NoFontMerging | QFont::PreferNoShaping));
    // Slight hinting (vertical only), the desktop's usual setting, on every
    // screen: the toolkit would turn hinting off on a scaled Wayland output,
    // and the same text would fall on other pixels there than at scale 1.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace

// The faces one thread has resolved, by cacheKey(), and the bundled files it
// has loaded, each at the first size asked for. A face at another size is
// made from that one and shares its FreeType face, and with it the hinter's
// analysis of the face, which costs more than drawing a line of text.
struct FaceResolution::ThreadFaces::Cache {
    QHash<QString, ResolvedFont> resolved;
    std::map<BundledFace, QRawFont> loaded;
};

namespace {

using Cache = FaceResolution::ThreadFaces::Cache;

// The cache of the ThreadFaces living on this thread; null if none lives.
thread_local Cache *threadFaces = nullptr;

// The main thread's faces, owned by the application object and deleted with
// it. Not a static: when the display connection breaks, the platform plugin
// ends the process with exit() from inside the event loop, and a static
// holding raw fonts would then be destroyed by the exit handlers after the
// toolkit's thread storage is gone, crashing the process on its way out.
class MainThreadFaces : public QObject {
public:
    explicit MainThreadFaces(QObject *application) : QObject(application) {}
    ~MainThreadFaces() override { current = nullptr; }

    static Cache &instance()
    {
        if (!current)
            current = new MainThreadFaces(QCoreApplication::instance());
        return current->cache;
    }

private:
    Cache cache;
    static inline MainThreadFaces *current = nullptr;
};

// The bundled `face` at `pixelSize`, for drawing on the thread that owns
// `cache`. It is loaded under the program's own font configuration, so that
// it is drawn as the program sets it: grey smoothing and slight hinting.
QRawFont loadFace(BundledFace face, int pixelSize, Cache &cache)
{
    const FontConfiguration::OwnScope ownConfiguration;
    const auto found = cache.loaded.find(face);
    if (found == cache.loaded.end()) {
        const QRawFont loaded(BundledFaces::data(face), pixelSize, QFont::PreferVerticalHinting);
        if (loaded.isValid())
            cache.loaded.emplace(face, loaded);
        return loaded;
    }
    QRawFont sized = found->second;
    sized.setPixelSize(pixelSize);
    return sized;
}

// A bitmap strike for `request`, if one may stand for it.
std::optional<ResolvedFont> strikeFor(const TFontSpec &request, Cache &cache)
{
    if (request.Name != kSansSerif || !request.BitmapStrikes)
        return std::nullopt;
    const Strike *strike = sansSerifStrike(request.Height);
    if (!strike)
        return std::nullopt;
    ResolvedFont resolved;
    // The font database offers only one strike of a bitmap face, so the
    // strike is loaded directly at its own size.
    resolved.strike = loadFace(BundledFace::SansSerif, strike->pixelsPerEm, cache);
    if (!resolved.strike.isValid())
        return std::nullopt;
    resolved.font = baseFont(kSansSerif, strike->pixelsPerEm, request.Bold);
    resolved.ascent = qRound(resolved.strike.ascent());
    resolved.cellHeight = resolved.ascent + qRound(resolved.strike.descent());
    return resolved;
}

// The scalable Tahoma substitute for `request`, which the bitmap face's
// design follows too. Loaded straight from its file it draws the pixels the
// font database would draw for the same face with the settings of
// baseFont(): grey smoothing, slight hinting, design advances.
std::optional<ResolvedFont> outlineFor(const TFontSpec &request, Cache &cache)
{
    if (!BundledFaces::tahomaPresent())
        return std::nullopt;
    ResolvedFont resolved;
    resolved.outline =
        loadFace(request.Bold ? BundledFace::TahomaBold : BundledFace::Tahoma, std::max(1, request.Height), cache);
    const std::optional<DesignMetrics> design = readDesignMetrics(resolved.outline);
    if (!resolved.outline.isValid() || !design)
        return std::nullopt;
    const LineMetrics line = lineMetrics(*design, request.Height);
    resolved.font = baseFont(kTahoma, request.Height, request.Bold);
    resolved.font.setLetterSpacing(QFont::AbsoluteSpacing, kTahomaLetterSpacing);
    resolved.letterSpacing = kTahomaLetterSpacing;
    resolved.ascent = line.ascent;
    resolved.cellHeight = line.height;
    return resolved;
}

// A stand-in face of the system's, found through its font configuration,
// with the line metrics of its design where it has them. Main thread only.
ResolvedFont standInFor(const TFontSpec &request)
{
    FontConfiguration::useSystem();
    ResolvedFont resolved;
    resolved.font = baseFont(kStandIn, request.Height, request.Bold);
    static QHash<QString, std::optional<DesignMetrics>> designs;
    const QString key = resolved.font.family() + QLatin1Char('/') + QLatin1String(request.Bold ? "b" : "r");
    if (!designs.contains(key))
        designs.insert(key, readDesignMetrics(QRawFont::fromFont(resolved.font)));
    if (const std::optional<DesignMetrics> &design = designs.value(key)) {
        const LineMetrics line = lineMetrics(*design, request.Height);
        resolved.ascent = line.ascent;
        resolved.cellHeight = line.height;
    } else {
        const QFontMetrics metrics(resolved.font);
        resolved.ascent = metrics.ascent();
        resolved.cellHeight = metrics.ascent() + metrics.descent();
    }
    return resolved;
}

// `request` resolved anew for the thread that owns `cache`: a strike where
// one may stand for it, else the bundled Tahoma, else a stand-in.
ResolvedFont resolveWith(const TFontSpec &request, Cache &cache)
{
    if (std::optional<ResolvedFont> strike = strikeFor(request, cache))
        return *strike;
    if (std::optional<ResolvedFont> outline = outlineFor(request, cache))
        return *outline;
    return standInFor(request);
}

ResolvedFont resolveCached(const TFontSpec &request, Cache &cache)
{
    const QString key = cacheKey(request);
    auto it = cache.resolved.constFind(key);
    if (it == cache.resolved.constEnd())
        it = cache.resolved.insert(key, resolveWith(request, cache));
    return *it;
}

} // namespace

QString ResolvedFont::family() const
{
    const QRawFont &raw = rawFace();
    return raw.isValid() ? raw.familyName() : QFontInfo(font).family();
}

bool FaceResolution::hasBitmapStrike(const QString &face, int height)
{
    return face == kSansSerif && sansSerifStrike(height) != nullptr;
}

ResolvedFont FaceResolution::resolve(const TFontSpec &request)
{
    return resolveCached(request, MainThreadFaces::instance());
}

ResolvedFont FaceResolution::resolveOnThisThread(const TFontSpec &request)
{
    if (threadFaces)
        return resolveCached(request, *threadFaces);
    Cache once;
    return resolveWith(request, once);
}

FaceResolution::ThreadFaces::ThreadFaces() : cache_(std::make_unique<Cache>())
{
    threadFaces = cache_.get();
}

FaceResolution::ThreadFaces::~ThreadFaces()
{
    threadFaces = nullptr;
}
