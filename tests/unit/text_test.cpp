// The text test's sample text, checked character by character against its
// description: eleven alternating lines, CR LF between them, nothing after.
#include "patterns/Text.h"
#include "support/TestMain.h"

class TextSampleTest : public QObject {
    Q_OBJECT
private slots:
    void sampleText();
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

VELMORA_TEST_MAIN(TextSampleTest)
#include "text_test.moc"
