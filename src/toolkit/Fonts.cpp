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
#include <sys/mman.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <fcntl.h>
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

// The Tahoma substitute runs about 0.8% wider than the face the layout was
// made with (the box test's description: 675 pixels against 670). Set a
// little tighter, by -4/64 of a pixel per character (the font database keeps
// letter spacing in 64ths of a pixel), every launcher caption comes within
// two pixels of its designed width and the description ends before the
// asterisk beside it instead of running under it.
constexpr qreal kTahomaLetterSpacing = -4.0 / 64;

// Whether the font configuration holds the bundled Tahoma substitute. Where
// a bundled file is missing the configuration is made on a thread of its own.
std::atomic<bool> tahomaLoaded = false;
bool applicationFontsLoaded = false;
std::atomic<bool> configured = false;
// Whether the current configuration is the program's own, and whether the
// bundled faces have been added to it (on the main thread).
std::atomic<bool> ownConfiguration = false;
bool ownConfigurationHasFaces = false;

// Actions waiting for the fonts, each with the object it belongs to.
struct Waiting {
    QPointer<QObject> owner;
    std::function<void()> action;
    std::function<Fonts::Preparation()> prepare;
};
std::vector<Waiting> waitingForFonts;

QString cacheKey(const TFontSpec &request)
{
    return request.Name + QLatin1Char('/') + QString::number(request.Height) + QLatin1String(request.Bold ? "b" : "r") +
           QLatin1String(request.BitmapStrikes ? "s" : "o");
}

// Making the font configuration, which fontconfig sets atomically, so that
// a use of fontconfig elsewhere meanwhile is safe too.
BackgroundWork configuration;
// Drawing ahead what waits for the fonts.
BackgroundWork preparation;

// The bundled substitutes of the layout's faces.
constexpr const char *kTahomaFile = VELMORA_FONT_DIR "/tahoma.ttf";
constexpr const char *kTahomaBoldFile = VELMORA_FONT_DIR "/tahomabd.ttf";
constexpr const char *kSansSerifFile = VELMORA_FONT_DIR "/ms_sans_serif.ttf";

// A bundled face file, mapped into memory once for the whole process: every
// thread's raw fonts of the face read the same pages, which stay mapped
// until the process ends.
class FaceFile {
public:
    explicit FaceFile(const char *path) : path_(path) {}

    // The file's bytes; empty if it cannot be read.
    const QByteArray &data()
    {
        std::call_once(once_, [this] { data_ = map(path_); });
        return data_;
    }

private:
    static QByteArray map(const char *path)
    {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {};
        struct stat info {};
        void *bytes = MAP_FAILED;
        if (fstat(fd, &info) == 0 && info.st_size > 0)
            bytes = mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (bytes == MAP_FAILED)
            return {};
        return QByteArray::fromRawData(static_cast<const char *>(bytes), qsizetype(info.st_size));
    }

    const char *path_;
    std::once_flag once_;
    QByteArray data_;
};

FaceFile tahomaFace(kTahomaFile);
FaceFile tahomaBoldFace(kTahomaBoldFile);
FaceFile sansSerifFace(kSansSerifFile);

// The faces one thread has resolved, by cacheKey(), and the bundled files it
// has loaded, each at the first size asked for. A face at another size is
// made from that one and shares its FreeType face, and with it the hinter's
// analysis of the face, which costs more than drawing a line of text.
struct FaceCache {
    QHash<QString, ResolvedFont> resolved;
    std::map<const FaceFile *, QRawFont> loaded;
};

// The faces of the font thread while it draws ahead, shared by its steps;
// null on every other thread.
thread_local FaceCache *fontThreadFaces = nullptr;

// `file` at `pixelSize` for drawing on the thread that owns `cache`.
QRawFont loadFace(FaceFile &file, int pixelSize, FaceCache &cache)
{
    const auto found = cache.loaded.find(&file);
    if (found == cache.loaded.end()) {
        const QRawFont face(file.data(), pixelSize, QFont::PreferVerticalHinting);
        if (face.isValid())
            cache.loaded.emplace(&file, face);
        return face;
    }
    QRawFont face = found->second;
    face.setPixelSize(pixelSize);
    return face;
}

// Whether every face of the layout is drawn straight from its bundled file,
// so that none of its text needs the font configuration.
bool allFacesBundled()
{
    return !tahomaFace.data().isEmpty() && !tahomaBoldFace.data().isEmpty() && !sansSerifFace.data().isEmpty();
}

// Adds the face in `file` to the fonts of the current configuration; false
// if the file is missing or holds no face.
bool addFace(const char *file)
{
    return access(file, R_OK) == 0 && FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(file));
}

// The font configuration. The toolkit asks it how to draw every face, even
// one loaded straight from its file, and follows its rules on smoothing,
// hinting and sub-pixel order; the system's configuration would also read
// some 60 XML files and the caches of every installed face. While every
// bundled file is there, the program makes a configuration of its own
// current instead: an empty one, with no rules, under which each face is
// drawn with the settings the program gives it, made in no time. The bundled
// faces are added to it when the toolkit first draws text of its own, which
// finds its faces through it. When a bundled file is missing the system's
// configuration is read, to find a stand-in face.
void configure()
{
    if (allFacesBundled()) {
        FcConfig *own = FcConfigCreate();
        const bool current = own && FcConfigSetCurrent(own);
        if (own)
            FcConfigDestroy(own); // the current configuration holds its own reference
        if (current) {
            ownConfiguration = true;
            configured = true;
            return;
        }
    }
    FcInit();
    tahomaLoaded = addFace(kTahomaFile);
    addFace(kTahomaBoldFile);
    addFace(kSansSerifFile);
    configured = true;
}

// Waits for the configuration made in the background, or makes it now.
void waitForConfiguration()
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

// The design metrics of a face; none if it has no such tables.
std::optional<DesignMetrics> designMetrics(const QRawFont &raw)
{
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (os2.size() < 78 || head.size() < 20)
        return std::nullopt;
    const auto *o = reinterpret_cast<const uchar *>(os2.constData());
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    const int unitsPerEm = qFromBigEndian<quint16>(h + 18);
    if (unitsPerEm <= 0)
        return std::nullopt;
    return DesignMetrics{unitsPerEm, qFromBigEndian<quint16>(o + 74), qFromBigEndian<quint16>(o + 76)};
}

// The design metrics of the face `font` resolves to. Read once per face,
// from whichever thread asks first.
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
    const std::optional<DesignMetrics> read = designMetrics(QRawFont::fromFont(font));
    const std::lock_guard lock(mutex);
    known.emplace(key, read);
    return read;
}

// Line metrics as the original platform computes them for a vector face: the
// face's Windows ascent and descent scaled to the pixel size.
bool windowsMetrics(const std::optional<DesignMetrics> &design, int pixelSize, int &ascent, int &cell)
{
    if (!design)
        return false;
    ascent = roundedScale(design->winAscent, pixelSize, design->unitsPerEm);
    cell = ascent + roundedScale(design->winDescent, pixelSize, design->unitsPerEm);
    return true;
}

void windowsMetrics(const QFont &font, int pixelSize, int &ascent, int &cell)
{
    if (windowsMetrics(designMetrics(font), pixelSize, ascent, cell))
        return;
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
    if (sansSerifFace.data().isEmpty())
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

    FaceCache faces;

private:
    static inline FontCache *current = nullptr;
};

} // namespace

void Fonts::configureInBackground()
{
    if (allFacesBundled())
        configure();
    else
        configuration.start(configure);
}

void Fonts::ensureConfigured()
{
    waitForConfiguration();
    if (ownConfiguration && !ownConfigurationHasFaces) {
        ownConfigurationHasFaces = true;
        tahomaLoaded = addFace(kTahomaFile);
        addFace(kTahomaBoldFile);
        addFace(kSansSerifFile);
    }
}

void Fonts::loadApplicationFonts()
{
    waitForConfiguration();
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
    waitForConfiguration();
    std::vector<Preparation> work;
    for (const Waiting &entry : waitingForFonts)
        if (entry.owner && entry.prepare)
            if (Preparation step = entry.prepare())
                work.push_back(std::move(step));
    preparation.start([work = std::move(work)] {
        // The steps share the faces they resolve, and with them the glyphs
        // already drawn; the faces are freed here, on the thread that made them.
        FaceCache faces;
        fontThreadFaces = &faces;
        for (const Preparation &step : work)
            step();
        fontThreadFaces = nullptr;
    });
}

bool Fonts::hasBitmapStrike(const QString &face, int height)
{
    return face == kSansSerif && sansSerifStrike(height) != nullptr;
}

namespace {

// `request` resolved anew, for the thread that owns `cache`.
ResolvedFont resolveWith(const TFontSpec &request, FaceCache &cache)
{
    ResolvedFont resolved;
    if (request.Name == kSansSerif && request.BitmapStrikes) {
        if (const Strike *found = sansSerifStrike(request.Height)) {
            const Strike &strike = *found;
            // The font database offers only one strike of a bitmap face, so
            // the strike is loaded directly at its own size.
            resolved.strike = loadFace(sansSerifFace, strike.pixelsPerEm, cache);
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
    // Loaded straight from its file it needs no font configuration, and
    // draws the pixels the font database would draw for the same face with
    // the settings of baseFont(): grey smoothing, slight hinting, design
    // advances.
    const int pixelSize = std::max(1, request.Height);
    FaceFile &file = request.Bold ? tahomaBoldFace : tahomaFace;
    if (!file.data().isEmpty()) {
        resolved.outline = loadFace(file, pixelSize, cache);
        if (resolved.outline.isValid() &&
            windowsMetrics(designMetrics(resolved.outline), request.Height, resolved.ascent, resolved.cellHeight)) {
            resolved.font = baseFont(kTahoma, request.Height, request.Bold);
            resolved.font.setLetterSpacing(QFont::AbsoluteSpacing, kTahomaLetterSpacing);
            resolved.letterSpacing = kTahomaLetterSpacing;
            return resolved;
        }
        resolved.outline = QRawFont();
    }
    // A stand-in found through the font configuration.
    const QString family = tahomaLoaded ? kTahoma : QStringLiteral("DejaVu Sans");
    resolved.font = baseFont(family, request.Height, request.Bold);
    if (tahomaLoaded)
        resolved.font.setLetterSpacing(QFont::AbsoluteSpacing, kTahomaLetterSpacing);
    windowsMetrics(resolved.font, request.Height, resolved.ascent, resolved.cellHeight);
    return resolved;
}

// `request` from the faces the thread that owns `cache` has resolved.
ResolvedFont resolveCached(const TFontSpec &request, FaceCache &cache)
{
    const QString key = cacheKey(request);
    auto it = cache.resolved.constFind(key);
    if (it == cache.resolved.constEnd())
        it = cache.resolved.insert(key, resolveWith(request, cache));
    return *it;
}

} // namespace

ResolvedFont Fonts::resolveOnFontThread(const TFontSpec &request)
{
    if (fontThreadFaces)
        return resolveCached(request, *fontThreadFaces);
    FaceCache once;
    return resolveWith(request, once);
}

ResolvedFont Fonts::resolve(const TFontSpec &request)
{
    waitForConfiguration();
    return resolveCached(request, FontCache::instance().faces);
}

namespace {

// The face `font` draws with straight from its file; invalid if it draws
// through the font database.
const QRawFont &rawFace(const ResolvedFont &font)
{
    return font.strike.isValid() ? font.strike : font.outline;
}

// Where each of `glyphs` starts on a line whose left end is at 0, and where
// the line ends. A bitmap strike advances by its own whole pixels. A scalable
// face advances as the font database lays out a slightly hinted face: by its
// design advances, in 64ths of a pixel, each widened by the letter spacing.
QList<QPointF> penPositions(const ResolvedFont &font, const QList<quint32> &glyphs, qreal &end)
{
    const bool strike = font.strike.isValid();
    const QRawFont::LayoutFlags layout = strike ? QRawFont::SeparateAdvances : QRawFont::UseDesignMetrics;
    const qreal spacing = strike ? 0 : font.letterSpacing;
    QHash<quint32, qreal> &known = *font.advances;
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    qreal pen = 0;
    for (const quint32 glyph : glyphs) {
        auto it = known.constFind(glyph);
        if (it == known.constEnd()) {
            const QList<QPointF> advance = rawFace(font).advancesForGlyphIndexes(QList<quint32>{glyph}, layout);
            it = known.insert(glyph, advance.isEmpty() ? 0 : advance.first().x());
        }
        positions.append(QPointF(pen, 0));
        pen += *it + spacing;
    }
    end = pen;
    return positions;
}

} // namespace

int Fonts::textWidth(const ResolvedFont &font, const QString &text)
{
    const QRawFont &raw = rawFace(font);
    if (!raw.isValid())
        return QFontMetrics(font.font).horizontalAdvance(text);
    qreal end = 0;
    penPositions(font, raw.glyphIndexesForString(text), end);
    return qRound(end);
}

void Fonts::drawText(QPainter &painter, const ResolvedFont &font, int x, int baseline, const QString &text)
{
    const QRawFont &raw = rawFace(font);
    if (!raw.isValid()) {
        painter.setFont(font.font);
        painter.drawText(x, baseline, text);
        return;
    }
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    qreal end = 0;
    const QList<QPointF> positions = penPositions(font, glyphs, end);
    QGlyphRun run;
    run.setRawFont(raw);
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
