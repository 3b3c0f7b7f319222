#pragma once
// Helpers for the tests that drive the real window on the offscreen
// platform: showing the main window, clicking it through its window handle,
// catching handler errors, noting the order of a test's start, and reading
// a modal message box.
#include "toolkit/ErrorReport.h"
#include "ui/fMain.h"

#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace TestSupport {

// A main window at (0, 0) of `size`, shown and exposed; null if it never was.
std::unique_ptr<TfrmMain> showMainWindow(QSize size = QSize(1024, 768));

// A left click at `pos` (window coordinates) through the window handle, so
// that Qt's own hit-testing picks the control.
void clickAt(TfrmMain &w, QPoint pos);
// A click on the middle of the image control `name`; fails the test if the
// window has no such control.
void clickThumbnail(TfrmMain &w, const QString &name);

// Records the errors raised in handlers instead of showing the error box:
// start() in a test's init(); finish() in its cleanup() removes the recorder
// and fails the test, naming them, if any were raised.
class ErrorCatcher {
public:
    void start();
    void finish();

private:
    QStringList errors_;
    ErrorReport::Reporter previous_;
};

// Notes, in order, the steps a test's start makes as they happen: "hide" when
// the launcher (pnlMain) is hidden, "paint" for every paint of the whole
// window after that, and "draw" at the first drawing operation on the
// canvas. A subclass notes the window's state at the hide and at the first
// drawing in onHide() and onFirstDraw().
class StartStepLog : public QObject {
public:
    explicit StartStepLog(TfrmMain &w);
    ~StartStepLog() override; // removes the canvas hook

    QStringList steps;

protected:
    virtual void onHide() {}
    virtual void onFirstDraw() {}
    TfrmMain &window() const { return w_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmMain &w_;
};

// What a modal message box showed.
struct MessageBoxView {
    bool seen = false;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString text;
    QStringList buttons; // captions without their '&'
    QImage picture;      // the whole box as it was drawn
    QImage buttonText;   // the inside of its first button, where the caption is
};

// Polls, from its construction on, for a visible modal message box; the
// first one it finds it reads into `view` and closes with `closingKey`.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(Qt::Key closingKey);
    MessageBoxWatcher(const MessageBoxWatcher &) = delete;
    MessageBoxWatcher &operator=(const MessageBoxWatcher &) = delete;

    MessageBoxView view;

private:
    QTimer poll_;
};

} // namespace TestSupport
