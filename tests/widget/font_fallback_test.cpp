// Where bundled face files are missing, the window still starts: the
// launcher appears with every caption set in one face (the bundled Tahoma
// only while both its weights are there, else one stand-in of the system's
// for all), its letters real glyphs, and the text test keeps one face at
// both its sizes. Each case starts this program again with the faces read
// from a folder that lacks some files, since a process reads them once.
#include "app/FontStartup.h"
#include "support/InkShapes.h"
#include "support/TestMain.h"
#include "toolkit/Application.h"
#include "toolkit/BundledFaces.h"
#include "toolkit/FaceResolution.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "ui/fMain.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QString kChild = QStringLiteral("--with-faces-from");

// What the program run as a child prints, one "what: value" a line.
const QString kLauncherFace = QStringLiteral("launcher face");
const QString kTextFace = QStringLiteral("text face");
const QString kHeadingShapes = QStringLiteral("heading shapes");

void say(const QString &what, const QString &value)
{
    std::printf("%s: %s\n", qPrintable(what), qPrintable(value));
}

// The child: the program's start-up with the faces read from `folder`, the
// launcher shown, then the text test's two sizes; it prints the face of
// every caption and how many glyph shapes the first heading shows.
int runChild(int argc, char **argv, const QString &folder)
{
    BundledFaces::setFolder(folder);
    FontStartup::beforeApplication();
    Application::prepareExactPixels();
    Application app(argc, argv);
    TfrmMain w;
    frmMain = &w;
    FontStartup::whileShowing();
    w.setGeometry(0, 0, 1024, 768);
    w.show();
    FontStartup::afterShowing();
    if (!QTest::qWaitForWindowExposed(&w))
        return 3;
    for (const TLabel *label : w.pnlControl->findChildren<TLabel *>())
        say(kLauncherFace, FaceResolution::resolve(label->Font()).family());
    const QImage launcher = w.grab().toImage();
    const QRect heading(w.lblGradientHeading->mapTo(&w, QPoint(0, 0)), w.lblGradientHeading->size());
    say(kHeadingShapes, QString::number(TestSupport::distinctInkShapes(launcher, heading)));
    w.imgTextBlackClick(nullptr);
    for (int stage = 0; stage < 2; ++stage) { // 8 points, then 10 points after two clicks
        for (const TLabel *label : {w.lblTopLeft, w.lblBottomLeft, w.lblTopRight, w.lblBottomRight, w.lblCenter})
            say(kTextFace, FaceResolution::resolve(label->Font()).family());
        w.FinishTextTest(nullptr);
        w.FinishTextTest(nullptr);
    }
    frmMain = nullptr;
    return 0;
}

} // namespace

class FontFallbackTest : public QObject {
    Q_OBJECT
private slots:
    void missingFaces_data();
    void missingFaces();
};

void FontFallbackTest::missingFaces_data()
{
    QTest::addColumn<QList<BundledFace>>("missing");
    QTest::addColumn<bool>("tahoma");     // the launcher in the bundled Tahoma
    QTest::addColumn<bool>("textStrikes"); // the text test in MS Sans Serif
    QTest::newRow("none missing") << QList<BundledFace>{} << true << true;
    QTest::newRow("regular Tahoma missing") << QList<BundledFace>{BundledFace::Tahoma} << false << true;
    QTest::newRow("bold Tahoma missing") << QList<BundledFace>{BundledFace::TahomaBold} << false << true;
    QTest::newRow("MS Sans Serif missing") << QList<BundledFace>{BundledFace::SansSerif} << true << false;
    QTest::newRow("all missing") << QList<BundledFace>{BundledFace::Tahoma, BundledFace::TahomaBold,
                                                       BundledFace::SansSerif}
                                 << false << false;
}

void FontFallbackTest::missingFaces()
{
    QFETCH(QList<BundledFace>, missing);
    QFETCH(bool, tahoma);
    QFETCH(bool, textStrikes);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const BundledFace face : {BundledFace::Tahoma, BundledFace::TahomaBold, BundledFace::SansSerif}) {
        if (missing.contains(face))
            continue;
        const QString file = BundledFaces::path(face);
        QVERIFY2(QFile::link(file, folder.filePath(file.section(QLatin1Char('/'), -1))), qPrintable(file));
    }

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {kChild, folder.path()});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(errors));

    QMultiHash<QString, QString> said;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        said.insert(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1));
    const QStringList launcherList = said.values(kLauncherFace), textList = said.values(kTextFace);
    const QSet<QString> launcherFaces(launcherList.cbegin(), launcherList.cend());
    const QSet<QString> textFaces(textList.cbegin(), textList.cend());
    QVERIFY2(launcherFaces.size() == 1, qPrintable(output));
    QVERIFY2(textFaces.size() == 1, qPrintable(output));
    QCOMPARE(*launcherFaces.cbegin() == QStringLiteral("Tahoma"), tahoma);
    QCOMPARE(*textFaces.cbegin() == QStringLiteral("MS Sans Serif"), textStrikes);
    if (!textStrikes) // the text test follows the launcher's face
        QCOMPARE(*textFaces.cbegin(), *launcherFaces.cbegin());
    QVERIFY2(said.value(kHeadingShapes).toInt() >= TestSupport::kRealTextShapes, qPrintable(output));
}

int main(int argc, char **argv)
{
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == kChild) {
        int childArgc = 1;
        return runChild(childArgc, argv, QString::fromLocal8Bit(argv[2]));
    }
    FontFallbackTest test;
    return TestSupport::run(argc, argv, &test);
}

#include "font_fallback_test.moc"
