// The layout's faces drawn straight from their files: the same widths and
// pixels as the font database draws for the same face and settings. No rule
// of the system's or the user's font configuration reaches them, while the
// toolkit's own text follows the user's rules.
#include "support/TestMain.h"
#include "toolkit/BundledFaces.h"
#include "toolkit/FaceResolution.h"
#include "toolkit/FontConfiguration.h"
#include "toolkit/GlyphLine.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

namespace {

const QString kDescription = QStringLiteral(
    "This test should not take more than 1 to 1.25 seconds on CRT / LCD running at 1024 X 768 resolution");

QString printableAscii()
{
    QString text;
    for (char c = ' '; c < 127; ++c)
        text += QLatin1Char(c);
    return text;
}

// One line of `text` in `font`, grey on white, in an image wider than the line.
QImage drawn(const ResolvedFont &font, const QString &text)
{
    QImage image(GlyphLine::width(font, text) + 16, font.cellHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    GlyphLine::draw(painter, font, 4, font.ascent, text);
    return image;
}

// While it lives, the current font configuration holds the bundled Tahoma
// and no rules: the font database then draws Tahoma with the settings the
// program gives it, and nothing else.
class BundledTahomaOnly {
public:
    BundledTahomaOnly() : previous_(FcConfigReference(nullptr)), config_(FcConfigCreate())
    {
        for (const BundledFace face : {BundledFace::Tahoma, BundledFace::TahomaBold})
            FcConfigAppFontAddFile(config_,
                                   reinterpret_cast<const FcChar8 *>(QFile::encodeName(BundledFaces::path(face)).constData()));
        FcConfigSetCurrent(config_);
    }
    ~BundledTahomaOnly()
    {
        FcConfigSetCurrent(previous_);
        FcConfigDestroy(previous_);
        FcConfigDestroy(config_);
    }

private:
    FcConfig *previous_;
    FcConfig *config_;
};

QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fileFaceDrawsAsTheFontDatabase_data();
    void fileFaceDrawsAsTheFontDatabase();
    void userRulesDoNotReachTheText();
};

// The font database draws the toolkit's own text through the system's
// configuration, given the bundled Tahoma here to compare with.
void FontsTest::initTestCase()
{
    FontConfiguration::useSystem();
    for (const BundledFace face : {BundledFace::Tahoma, BundledFace::TahomaBold})
        QVERIFY(QFontDatabase::addApplicationFontFromData(BundledFaces::data(face)) >= 0);
}

void FontsTest::fileFaceDrawsAsTheFontDatabase_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    for (const int height : {8, 11, 15, 16, 24, 40}) {
        for (const bool bold : {false, true}) {
            const QString name = QStringLiteral("%1 px %2").arg(height).arg(bold ? "bold" : "regular");
            QTest::newRow(qPrintable(name + QStringLiteral(", description"))) << height << bold << kDescription;
            QTest::newRow(qPrintable(name + QStringLiteral(", printable ASCII")))
                << height << bold << printableAscii();
        }
    }
}

// The launcher's captions and the text test's vector face are drawn from
// the file; the font database, given the bundled faces and no rules, is the
// reference.
void FontsTest::fileFaceDrawsAsTheFontDatabase()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    const ResolvedFont fromFile = FaceResolution::resolve(TFontSpec{QStringLiteral("Tahoma"), height, bold, clBlack});
    QVERIFY(fromFile.outline.isValid());
    ResolvedFont fromDatabase = fromFile;
    fromDatabase.outline = QRawFont();
    const BundledTahomaOnly noRules;
    QCOMPARE(QFontInfo(fromDatabase.font).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(fromDatabase.font).bold(), bold);

    QCOMPARE(GlyphLine::width(fromFile, text), GlyphLine::width(fromDatabase, text));
    const QImage a = drawn(fromFile, text), b = drawn(fromDatabase, text);
    QCOMPARE(a.size(), b.size());
    QVERIFY2(a == b, "the same width, other pixels");
}

// The user's configuration (pointed to below, before the application
// starts) turns smoothing off for every face and asks for sub-pixel order.
// The layout's text stays smoothed in grey, as the program sets it, in a
// face loaded at any time; the toolkit's own text follows the user.
void FontsTest::userRulesDoNotReachTheText()
{
    QCOMPARE(FontConfiguration::state(), FontConfiguration::State::System);
    for (const int height : {15, 17}) { // the second is loaded only now, the first perhaps before
        const ResolvedFont font = FaceResolution::resolve(TFontSpec{QStringLiteral("Tahoma"), height, false, clBlack});
        const QSet<QRgb> colours = coloursOf(drawn(font, kDescription));
        QVERIFY2(colours.size() > 8, qPrintable(QStringLiteral("%1 colours: not smoothed").arg(colours.size())));
        for (const QRgb colour : colours)
            QVERIFY(qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour));
    }

    QFont toolkitFont = QApplication::font();
    toolkitFont.setPixelSize(15);
    QImage image(QFontMetrics(toolkitFont).horizontalAdvance(kDescription) + 16, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(toolkitFont);
    painter.setPen(Qt::black);
    painter.drawText(4, 18, kDescription);
    painter.end();
    QCOMPARE(coloursOf(image).size(), 2); // black on white, unsmoothed, as the user's rules ask
}

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(config));
    file.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
  <match target="font"><edit name="rgba" mode="assign"><const>rgb</const></edit></match>
  <match target="pattern"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
)");
    file.close();
    qputenv("FONTCONFIG_FILE", config.toLocal8Bit());
    FontsTest test;
    return TestSupport::run(argc, argv, &test);
}

#include "fonts_test.moc"
