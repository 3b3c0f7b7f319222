/*
 * Drives a real main window from the tests and records what it does. Errors are gathered between a
 * start and a finish call, and the steps of a test's start through an event filter and a canvas
 * hook. The message box watcher polls on a timer, so it must exist before a call that opens a box
 * and blocks.
 */
#include "support/WindowTestSupport.h"

#include "toolkit/ErrorReport.h"
#include "toolkit/Image.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPaintEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <utility>

namespace TestSupport {

std::unique_ptr<TfrmMain> showMainWindow(QSize size)
{
    auto w = std::make_unique<TfrmMain>();
    w->setGeometry(QRect(QPoint(0, 0), size));
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

void clickAt(TfrmMain &w, QPoint pos)
{
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, pos);
}

void clickThumbnail(TfrmMain &w, const QString &name)
{
    auto *image = w.findChild<TImage *>(name);
    QVERIFY2(image, qPrintable(name));
    // Half of a 34-pixel picture is 17 each way; mapTo turns that point into window coordinates.
    clickAt(w, image->mapTo(&w, QPoint(17, 17)));
}

void ErrorCatcher::start()
{
    errors_.clear();
    previous_ = ErrorReport::setReporter([this](const QString &message) { errors_ << message; });
}

void ErrorCatcher::finish()
{
    // The earlier reporter goes back before the check, because QVERIFY2 returns from the function
    // on failure.
    ErrorReport::setReporter(std::exchange(previous_, {}));
    QVERIFY2(errors_.isEmpty(), qPrintable(errors_.join(QLatin1Char('\n'))));
}

StartStepLog::StartStepLog(TfrmMain &w) : w_(w)
{
    w.pnlMain->installEventFilter(this);
    w.installEventFilter(this);
    w.Canvas.setFaultInjector([this] {
        // The hook can run for later drawing too, so only the first call is logged.
        if (steps.contains(QLatin1String("draw")))
            return;
        steps << QStringLiteral("draw");
        onFirstDraw();
    });
}

StartStepLog::~StartStepLog()
{
    // The hook captures this object, so it must not outlive it; the window in turn must outlive
    // the log.
    w_.Canvas.setFaultInjector({});
}

bool StartStepLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w_.pnlMain && event->type() == QEvent::Hide) {
        steps << QStringLiteral("hide");
        onHide();
    } else if (watched == &w_ && event->type() == QEvent::Paint && !steps.isEmpty() &&
               static_cast<QPaintEvent *>(event)->region().contains(w_.rect())) {
        // Paints are noted only once another step is logged, which leaves out those from first
        // showing the window.
        steps << QStringLiteral("paint");
    }
    return false;
}

MessageBoxWatcher::MessageBoxWatcher(Qt::Key closingKey)
{
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, &poll_, [this, closingKey] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopping first keeps a later tick from reading or closing another box.
        poll_.stop();
        view.seen = true;
        view.title = box->windowTitle();
        view.icon = box->icon();
        view.text = box->text();
        for (QAbstractButton *button : box->buttons())
            view.buttons.append(button->text().remove(QLatin1Char('&')));
        view.picture = box->grab().toImage();
        if (auto *button = qobject_cast<QPushButton *>(box->buttons().value(0))) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect inside = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            view.buttonText = button->grab(inside).toImage();
        }
        // The key comes last, since everything above reads the box while it is still open.
        QTest::keyClick(box, closingKey);
    });
    poll_.start();
}

} // namespace TestSupport
