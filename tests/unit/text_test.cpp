// The text test's sample text, checked character by character against its
// description: eleven alternating lines, CR LF between them, nothing after;
// and the face it is shown in at each dots per inch.
#include "patterns/Text.h"
#include "support/TestMain.h"
#include "toolkit/FaceResolution.h"
#include "toolkit/FontUnits.h"

class TextSampleTest : public QObject {
    Q_OBJECT
private slots:
    void sampleText();
    void oneFaceAtEveryDpi_data();
    void oneFaceAtEveryDpi();
};

void TextSampleTest::sampleText()
{
    const QString text = Text::sampleText();
    // Six lines of 43, five of 22 and ten two-character breaks.
    QCOMPARE(text.size(), 6 * 43 + 5 * 22 + 10 * 2);
    QCOMPARE(text.size(), 388);

    // Walk the text: line i runs to the next CR, which must be followed by LF;
    // no bare CR or LF anywhere, no break after the last line.
    int pos = 0;
    for (int line = 1; line <= 11; ++line) {
        const int cr = text.indexOf(QLatin1Char('\r'), pos);
        const int end = cr < 0 ? int(text.size()) : cr;
        const QString content = text.mid(pos, end - pos);
        QCOMPARE(content, line % 2 == 1 ? QStringLiteral("The quick brown fox jumps over the lazy dog")
                                        : QStringLiteral("This is a monitor test"));
        QVERIFY2(!content.contains(QLatin1Char('\n')), qPrintable(QStringLiteral("bare LF in line %1").arg(line)));
        if (line < 11) {
            QVERIFY2(cr >= 0, qPrintable(QStringLiteral("no break after line %1").arg(line)));
            QCOMPARE(text.at(cr + 1), QLatin1Char('\n'));
            pos = cr + 2;
        } else {
            QCOMPARE(cr, -1);
            QCOMPARE(end, int(text.size()));
        }
    }
    for (const QChar c : text)
        QVERIFY(c.unicode() < 128);
}

// The small sans face's substitute has bitmap strikes for character heights
// of 11, 13 and 16 pixels only. 8 and 10 points are 11 and 13 pixels at 96
// dots per inch; at 120 only 8 points (13 px) has one, at 144 only 8 points
// (16 px), at 192 neither (21 and 27 px). Both sizes must end up in the same
// kind of face: strikes where both have one, the scalable face otherwise.
void TextSampleTest::oneFaceAtEveryDpi_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("strikes");
    QTest::newRow("72 dpi") << 72 << false;
    QTest::newRow("96 dpi") << 96 << true;
    QTest::newRow("120 dpi") << 120 << false;
    QTest::newRow("144 dpi") << 144 << false;
    QTest::newRow("192 dpi") << 192 << false;
}

void TextSampleTest::oneFaceAtEveryDpi()
{
    QFETCH(int, dpi);
    QFETCH(bool, strikes);
    const TFontSpec face;
    QCOMPARE(Text::bitmapStrikesAt(face.Name, dpi), strikes);
    for (const int points : {Text::kFirstSize, Text::kSecondSize}) {
        TFontSpec request = face;
        request.Height = FontUnits::pointsToHeight(points, dpi);
        request.BitmapStrikes = strikes;
        const ResolvedFont resolved = FaceResolution::resolve(request);
        QVERIFY2(resolved.strike.isValid() == strikes, qPrintable(QStringLiteral("%1 pt").arg(points)));
        QCOMPARE(resolved.font.family(), strikes ? face.Name : QStringLiteral("Tahoma"));
    }
}

VELMORA_TEST_MAIN(TextSampleTest)
#include "text_test.moc"
