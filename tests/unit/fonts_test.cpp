// The bundled faces drawn straight from their files: the same widths and
// pixels as the font database draws for the same face and settings, and no
// rule of the system's or the user's font configuration reaches them.
#include "support/TestMain.h"
#include "toolkit/Fonts.h"

#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>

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
    QImage image(Fonts::textWidth(font, text) + 16, font.cellHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    Fonts::drawText(painter, font, 4, font.ascent, text);
    return image;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT
private slots:
    void fileFaceDrawsAsTheFontDatabase_data();
    void fileFaceDrawsAsTheFontDatabase();
    void userRulesDoNotReachTheText();
};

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
// the file; the font database, given the bundled faces, is the reference.
void FontsTest::fileFaceDrawsAsTheFontDatabase()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    Fonts::ensureConfigured();
    const ResolvedFont fromFile = Fonts::resolve(TFontSpec{QStringLiteral("Tahoma"), height, bold, clBlack});
    QVERIFY(fromFile.outline.isValid());
    ResolvedFont fromDatabase = fromFile;
    fromDatabase.outline = QRawFont();
    QCOMPARE(QFontInfo(fromDatabase.font).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(fromDatabase.font).bold(), bold);

    QCOMPARE(Fonts::textWidth(fromFile, text), Fonts::textWidth(fromDatabase, text));
    const QImage a = drawn(fromFile, text), b = drawn(fromDatabase, text);
    QCOMPARE(a.size(), b.size());
    QVERIFY2(a == b, "the same width, other pixels");
}

// The user's configuration (pointed to below, before the application
// starts) turns smoothing off for every face; the text stays smoothed in
// grey, as the program sets it.
void FontsTest::userRulesDoNotReachTheText()
{
    const ResolvedFont font = Fonts::resolve(TFontSpec{QStringLiteral("Tahoma"), 15, false, clBlack});
    const QImage image = drawn(font, kDescription);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 8, qPrintable(QStringLiteral("%1 colours: not smoothed").arg(colours.size())));
    for (const QRgb colour : colours)
        QVERIFY(qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour));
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
