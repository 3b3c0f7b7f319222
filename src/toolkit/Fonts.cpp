#include "toolkit/Fonts.h"

#include <QFontDatabase>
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
#include <thread>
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

// Actions waiting for the bundled faces, each with the object it belongs to.
struct Waiting {
    QPointer<QObject> owner;
    std::function<void()> action;
};
std::vector<Waiting> waitingForFonts;

// A piece of start-up work on a thread of its own, joined when its result is
// needed, or at exit if the program ends before.
class BackgroundWork {
public:
    ~BackgroundWork() { wait(); }
    void start(std::function<void()> work)
    {
        wait();
        started_ = true;
        thread_ = std::thread(std::move(work));
    }
    void wait()
    {
        if (thread_.joinable())
            thread_.join();
    }
    bool isStarted() const { return started_; }

private:
    std::thread thread_;
    bool started_ = false;
};

// Reading the system's font configuration (its XML files and the font caches
// they name) into fontconfig's current configuration, which fontconfig sets
// atomically, so that a use of fontconfig elsewhere meanwhile is safe too.
BackgroundWork configurationReading;
// Registering the bundled faces and filling the toolkit's font database,
// whose functions may be called from any thread.
BackgroundWork faceRegistration;

void registerBundledFaces()
{
    const QString dir = QStringLiteral(VELMORA_FONT_DIR);
    tahomaLoaded = QFontDatabase::addApplicationFont(dir + QStringLiteral("/tahoma.ttf")) >= 0;
    QFontDatabase::addApplicationFont(dir + QStringLiteral("/tahomabd.ttf"));
    sansSerifLoaded = QFontDatabase::addApplicationFont(dir + QStringLiteral("/ms_sans_serif.ttf")) >= 0;
}

int roundedScale(int units, int pixels, int unitsPerEm)
{
    return int(std::floor(double(units) * pixels / unitsPerEm + 0.5));
}

// Line metrics as the original platform computes them for a vector face: the
// face's Windows ascent and descent (OS/2 table) scaled to the pixel size.
void windowsMetrics(const QFont &font, int pixelSize, int &ascent, int &cell)
{
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (os2.size() >= 78 && head.size() >= 20) {
        const auto *o = reinterpret_cast<const uchar *>(os2.constData());
        const auto *h = reinterpret_cast<const uchar *>(head.constData());
        const int unitsPerEm = qFromBigEndian<quint16>(h + 18);
        const int winAscent = qFromBigEndian<quint16>(o + 74);
        const int winDescent = qFromBigEndian<quint16>(o + 76);
        if (unitsPerEm > 0) {
            ascent = roundedScale(winAscent, pixelSize, unitsPerEm);
            cell = ascent + roundedScale(winDescent, pixelSize, unitsPerEm);
            return;
        }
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

ResolvedFont resolveUncached(const TFontSpec &request)
{
    ResolvedFont resolved;
    if (request.Name == kSansSerif && request.BitmapStrikes) {
        if (const Strike *found = sansSerifStrike(request.Height)) {
            const Strike &strike = *found;
            // The font database offers only one strike of a bitmap face, so
            // the strike is loaded directly at its own size.
            resolved.strike = QRawFont(QStringLiteral(VELMORA_FONT_DIR "/ms_sans_serif.ttf"), strike.pixelsPerEm);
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

void Fonts::readConfigurationInBackground()
{
    configurationReading.start([] { FcInit(); });
}

void Fonts::loadApplicationFontsInBackground()
{
    faceRegistration.start([] {
        configurationReading.wait();
        registerBundledFaces();
        // Fills the database, as the first face looked up would.
        QFontDatabase::families();
    });
}

void Fonts::loadApplicationFonts()
{
    if (!faceRegistration.isStarted()) {
        configurationReading.wait();
        registerBundledFaces();
    }
    faceRegistration.wait();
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

void Fonts::whenLoaded(QObject *owner, std::function<void()> action)
{
    if (applicationFontsLoaded)
        action();
    else
        waitingForFonts.push_back(Waiting{owner, std::move(action)});
}

bool Fonts::hasBitmapStrike(const QString &face, int height)
{
    return face == kSansSerif && sansSerifStrike(height) != nullptr;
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
