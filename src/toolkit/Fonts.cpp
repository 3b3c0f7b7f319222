#include "toolkit/Fonts.h"

#include "toolkit/BackgroundWork.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QGuiApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRawFont>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <vector>

#ifndef VELMORA_FONT_DIR
#define VELMORA_FONT_DIR "/usr/share/wine/fonts"
#endif

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kSansSerif = QStringLiteral("MS Sans Serif");

// The bitmap strikes of the MS Sans Serif substitute: character height in
// pixels -> pixels per em of the strike that has that character height.
struct Strike {
    int charHeight;
    int pixelsPerEm;
};
constexpr Strike kSansSerifStrikes[] = {{11, 13}, {13, 16}, {16, 20}};

bool sansSerifLoaded = false;
bool tahomaLoaded = false;
bool applicationFontsLoaded = false;
bool configured = false;

// Actions waiting for the fonts, each with the object it belongs to.
struct Waiting {
    QPointer<QObject> owner;
    std::function<void()> action;
    std::function<Fonts::Preparation()> prepare;
};
std::vector<Waiting> waitingForFonts;

// Making the font configuration, which fontconfig sets atomically, so that
// a use of fontconfig elsewhere meanwhile is safe too.
BackgroundWork configuration;
// Drawing ahead what waits for the fonts.
BackgroundWork preparation;

// The bundled substitutes of the layout's faces.
constexpr const char *kTahomaFile = VELMORA_FONT_DIR "/tahoma.ttf";
constexpr const char *kTahomaBoldFile = VELMORA_FONT_DIR "/tahomabd.ttf";
constexpr const char *kSansSerifFile = VELMORA_FONT_DIR "/ms_sans_serif.ttf";

// Adds the face in `file` to the fonts of `config` (the current
// configuration if null); false if the file is missing or holds no face.
bool addFace(FcConfig *config, const char *file)
{
    return access(file, R_OK) == 0 && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(file));
}

// Makes the font configuration current, with the bundled faces in it. The
// program draws only those faces, and sets their hinting and smoothing
// itself, so when they are all there it needs none of the system's faces
// nor of its rules: a configuration of its own, holding only them, spares
// reading the system's (some 60 XML files and the caches of every installed
// face), which is most of the cost of the first text drawn, and keeps the
// system's faces out of memory. When one is missing the system's
// configuration is read, to find a stand-in face.
void configure()
{
    FcConfig *own = FcConfigCreate();
    const bool complete =
        own && addFace(own, kTahomaFile) && addFace(own, kTahomaBoldFile) && addFace(own, kSansSerifFile);
    if (complete && FcConfigSetCurrent(own)) {
        tahomaLoaded = sansSerifLoaded = true;
    } else {
        FcInit();
        tahomaLoaded = addFace(nullptr, kTahomaFile);
        addFace(nullptr, kTahomaBoldFile);
        sansSerifLoaded = addFace(nullptr, kSansSerifFile);
    }
    if (own)
        FcConfigDestroy(own); // the current configuration holds its own reference
    configured = true;
}

// Waits for the configuration made in the background, or makes it now.
void ensureConfigured()
{
    configuration.wait();
    if (!configured)
        configure();
}

int roundedScale(int units, int pixels, int unitsPerEm)
{
    return int(std::floor(double(units) * pixels / unitsPerEm + 0.5));
}

// A vector face's em and its Windows ascent and descent (OS/2 table), in
// font units.
struct DesignMetrics {
    int unitsPerEm = 0;
    int winAscent = 0;
    int winDescent = 0;
};

// The design metrics of the face `font` resolves to; none if the face has no
// such tables. Read once per face, from whichever thread asks first.
std::optional<DesignMetrics> designMetrics(const QFont &font)
{
    static std::mutex mutex;
    static std::map<std::pair<QString, bool>, std::optional<DesignMetrics>> known;
    const auto key = std::make_pair(font.family(), font.bold());
    {
        const std::lock_guard lock(mutex);
        if (const auto it = known.find(key); it != known.end())
            return it->second;
    }
    std::optional<DesignMetrics> read;
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (os2.size() >= 78 && head.size() >= 20) {
        const auto *o = reinterpret_cast<const uchar *>(os2.constData());
        const auto *h = reinterpret_cast<const uchar *>(head.constData());
        const int unitsPerEm = qFromBigEndian<quint16>(h + 18);
        if (unitsPerEm > 0)
            read = DesignMetrics{unitsPerEm, qFromBigEndian<quint16>(o + 74), qFromBigEndian<quint16>(o + 76)};
    }
    const std::lock_guard lock(mutex);
    known.emplace(key, read);
    return read;
}

// Line metrics as the original platform computes them for a vector face: the
// face's Windows ascent and descent scaled to the pixel size.
void windowsMetrics(const QFont &font, int pixelSize, int &ascent, int &cell)
{
    if (const std::optional<DesignMetrics> design = designMetrics(font)) {
        ascent = roundedScale(design->winAscent, pixelSize, design->unitsPerEm);
        cell = ascent + roundedScale(design->winDescent, pixelSize, design->unitsPerEm);
        return;
    }
    const QFontMetrics metrics(font);
    ascent = metrics.ascent();
    cell = metrics.ascent() + metrics.descent();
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

const Strike *sansSerifStrike(int charHeight)
{
    if (!sansSerifLoaded)
        return nullptr;
    for (const Strike &strike : kSansSerifStrikes)
        if (strike.charHeight == charHeight)
            return &strike;
    return nullptr;
}

// The resolved faces, owned by the application object and deleted with it.
// Not a static: when the display connection breaks, the platform plugin ends
// the process with exit() from inside the event loop, and a static holding
// raw fonts would then be destroyed by the exit handlers after the toolkit's
// thread storage is gone, crashing the process on its way out. Left to the
// application object, the cache simply goes with the process.
class FontCache : public QObject {
public:
    explicit FontCache(QObject *application) : QObject(application) {}
    ~FontCache() override { current = nullptr; }

    // The cache of the running application object, created on first use.
    static FontCache &instance()
    {
        if (!current)
            current = new FontCache(QCoreApplication::instance());
        return *current;
    }

    QHash<QString, ResolvedFont> entries;

private:
    static inline FontCache *current = nullptr;
};

} // namespace

void Fonts::configureInBackground()
{
    configuration.start(configure);
}

void Fonts::loadApplicationFonts()
{
    ensureConfigured();
    preparation.wait();
    applicationFontsLoaded = true;
    const std::vector<Waiting> waiting = std::move(waitingForFonts);
    waitingForFonts.clear();
    for (const Waiting &entry : waiting)
        if (entry.owner)
            entry.action();
}

bool Fonts::loaded()
{
    return applicationFontsLoaded;
}

void Fonts::whenLoaded(QObject *owner, std::function<void()> action, std::function<Preparation()> prepare)
{
    if (applicationFontsLoaded)
        action();
    else
        waitingForFonts.push_back(Waiting{owner, std::move(action), std::move(prepare)});
}

void Fonts::prepareInBackground()
{
    if (applicationFontsLoaded || preparation.isStarted())
        return;
    ensureConfigured();
    std::vector<Preparation> work;
    for (const Waiting &entry : waitingForFonts)
        if (entry.owner && entry.prepare)
            if (Preparation step = entry.prepare())
                work.push_back(std::move(step));
    preparation.start([work = std::move(work)] {
        for (const Preparation &step : work)
            step();
    });
}

bool Fonts::hasBitmapStrike(const QString &face, int height)
{
    return face == kSansSerif && sansSerifStrike(height) != nullptr;
}

ResolvedFont Fonts::resolveUncached(const TFontSpec &request)
{
    ResolvedFont resolved;
    if (request.Name == kSansSerif && request.BitmapStrikes) {
        if (const Strike *found = sansSerifStrike(request.Height)) {
            const Strike &strike = *found;
            // The font database offers only one strike of a bitmap face, so
            // the strike is loaded directly at its own size.
            resolved.strike = QRawFont(QString::fromLatin1(kSansSerifFile), strike.pixelsPerEm);
            if (resolved.strike.isValid()) {
                resolved.font = baseFont(kSansSerif, strike.pixelsPerEm, request.Bold);
                resolved.ascent = qRound(resolved.strike.ascent());
                resolved.cellHeight = resolved.ascent + qRound(resolved.strike.descent());
                return resolved;
            }
        }
    }
    // Tahoma, and the bitmap face where no strike may stand for it: the
    // scalable Tahoma substitute, which the bitmap face's design follows.
    const QString family = tahomaLoaded ? kTahoma : QStringLiteral("DejaVu Sans");
    resolved.font = baseFont(family, request.Height, request.Bold);
    // The Tahoma substitute runs about 0.8% wider than the face the layout was
    // made with (the box test's description: 675 pixels against 670). Set a
    // little tighter (Qt keeps the spacing in 64ths of a pixel, so this is
    // -4/64 per character), every launcher caption comes within two pixels of
    // its designed width and the description ends before the asterisk beside
    // it instead of running under it.
    if (tahomaLoaded)
        resolved.font.setLetterSpacing(QFont::AbsoluteSpacing, -0.07);
    windowsMetrics(resolved.font, request.Height, resolved.ascent, resolved.cellHeight);
    return resolved;
}

ResolvedFont Fonts::resolve(const TFontSpec &request)
{
    QHash<QString, ResolvedFont> &cache = FontCache::instance().entries;
    const QString key = request.Name + QLatin1Char('/') + QString::number(request.Height) +
                        QLatin1String(request.Bold ? "b" : "r") + QLatin1String(request.BitmapStrikes ? "s" : "o");
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, resolveUncached(request));
    return *it;
}

int Fonts::textWidth(const ResolvedFont &font, const QString &text)
{
    if (!font.strike.isValid())
        return QFontMetrics(font.font).horizontalAdvance(text);
    qreal width = 0;
    const QList<QPointF> advances = font.strike.advancesForGlyphIndexes(font.strike.glyphIndexesForString(text));
    for (const QPointF &advance : advances)
        width += advance.x();
    return qRound(width);
}

void Fonts::drawText(QPainter &painter, const ResolvedFont &font, int x, int baseline, const QString &text)
{
    if (!font.strike.isValid()) {
        painter.setFont(font.font);
        painter.drawText(x, baseline, text);
        return;
    }
    const QList<quint32> glyphs = font.strike.glyphIndexesForString(text);
    const QList<QPointF> advances = font.strike.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    QPointF pen(0, 0);
    for (const QPointF &advance : advances) {
        positions.append(pen);
        pen += QPointF(advance.x(), 0);
    }
    QGlyphRun run;
    run.setRawFont(font.strike);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(x, baseline), run);
}

int Fonts::pointsToHeight(int points, int dotsPerInch)
{
    return roundedScale(points, dotsPerInch, 72);
}

int Fonts::heightToPoints(int height, int dotsPerInch)
{
    return roundedScale(height, 72, std::max(1, dotsPerInch));
}
