// The toolkit's own text, which the layout does not draw: the asterisk's hint
// and the information box with its button are drawn with real glyphs of a
// face the desktop has, whatever the user does first. Pointing at the
// asterisk and waiting for its hint before clicking it is what people do.
#include "support/InkShapes.h"
#include "support/TestMain.h"
#include "support/WindowTestSupport.h"
#include "toolkit/Label.h"

#include <QApplication>
#include <QLabel>
#include <QToolTip>

using TestSupport::distinctInkShapes;
using TestSupport::kRealTextShapes;

namespace {

// The hint's window, while it shows.
QLabel *shownHint()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return qobject_cast<QLabel *>(widget);
    return nullptr;
}

QString shapesMessage(const char *what, int shapes)
{
    return QStringLiteral("%1: %2 shapes of ink, hollow boxes instead of glyphs").arg(QLatin1String(what)).arg(shapes);
}

} // namespace

class ToolkitTextTest : public QObject {
    Q_OBJECT
private slots:
    void hintThenInformationBox();
};

// Runs first in its process, before any other of the toolkit's text is drawn:
// the first text the toolkit draws is the hint.
void ToolkitTextTest::hintThenInformationBox()
{
    const auto w = TestSupport::showMainWindow();
    QVERIFY(w);
    const QPoint asterisk = w->lblInformation->mapTo(w.get(), w->lblInformation->rect().center());
    QTest::mouseMove(w->windowHandle(), asterisk - QPoint(40, 0));
    QTest::mouseMove(w->windowHandle(), asterisk);
    QLabel *hint = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((hint = shownHint()) != nullptr, 5000);
    QCOMPARE(QToolTip::text(), QStringLiteral("Click here for more information"));
    const QImage hintPicture = hint->grab().toImage();
    const int hintShapes = distinctInkShapes(hintPicture, hint->contentsRect());
    QVERIFY2(hintShapes >= kRealTextShapes, qPrintable(shapesMessage("the hint", hintShapes)));

    TestSupport::MessageBoxWatcher watcher(Qt::Key_Return);
    TestSupport::clickAt(*w, asterisk);
    QTRY_VERIFY_WITH_TIMEOUT(watcher.view.seen, 5000);
    const int boxShapes = distinctInkShapes(watcher.view.picture, watcher.view.picture.rect());
    QVERIFY2(boxShapes >= kRealTextShapes, qPrintable(shapesMessage("the information box", boxShapes)));
    // "OK": two letters of different shapes.
    const int buttonShapes = distinctInkShapes(watcher.view.buttonText, watcher.view.buttonText.rect());
    QVERIFY2(buttonShapes >= 2, qPrintable(shapesMessage("the OK button", buttonShapes)));
}

VELMORA_TEST_MAIN(ToolkitTextTest)

#include "toolkit_text_test.moc"
