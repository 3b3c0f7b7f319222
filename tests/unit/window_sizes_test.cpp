// Every entry of the launcher at extreme window sizes: each test starts, draws
// and ends with no crash, no division by zero and no pixel outside the
// surface (this program also runs under AddressSanitizer and
// UndefinedBehaviorSanitizer).
#include "support/TestMain.h"
#include "toolkit/Image.h"
#include "ui/fMain.h"

class WindowSizesTest : public QObject {
    Q_OBJECT
private slots:
    void everyEntryStartsAndEnds_data();
    void everyEntryStartsAndEnds();
};

void WindowSizesTest::everyEntryStartsAndEnds_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1x1") << QSize(1, 1);
    QTest::newRow("7x480, no grid cell") << QSize(7, 480);
    QTest::newRow("684x433") << QSize(684, 433);
    QTest::newRow("640x480") << QSize(640, 480);
    QTest::newRow("taller than wide") << QSize(300, 1000);
    QTest::newRow("3840x2160") << QSize(3840, 2160);
}

void WindowSizesTest::everyEntryStartsAndEnds()
{
    QFETCH(QSize, size);
    TfrmMain w;
    frmMain = &w;
    w.setGeometry(QRect(QPoint(0, 0), size));
    w.show();
    // What is drawn matters here, not how fast it reaches the screen.
    w.Canvas.setPresenter(nullptr);
    const QList<TImage *> thumbnails = w.pnlControl->findChildren<TImage *>();
    QCOMPARE(thumbnails.size(), 47);
    for (TImage *thumbnail : thumbnails) {
        thumbnail->OnClick(thumbnail);
        QVERIFY2(w.pnlMain->isHidden(), qPrintable(thumbnail->objectName()));
        int clicks = 0;
        while (w.pnlMain->isHidden() && clicks < 4) {
            w.FormClick(&w);
            ++clicks;
        }
        QVERIFY2(!w.pnlMain->isHidden(), qPrintable(thumbnail->objectName()));
        QCOMPARE(w.Color(), clWhite);
        QVERIFY(!w.gradientActive() && !w.fullScreenActive() && !w.boxActive() && !w.textActive() &&
                !w.geometryActive());
        QCOMPARE(w.surface().size(), size);
    }
    frmMain = nullptr;
}

VELMORA_TEST_MAIN(WindowSizesTest)
#include "window_sizes_test.moc"
