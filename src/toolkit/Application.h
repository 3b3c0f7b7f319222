#pragma once
// The application object and the event loop's handling of errors: an
// exception that escapes an event handler is shown in an error box with its
// text, and the loop goes on with the state as the handler left it.
#include "toolkit/NotifyEvent.h"

#include <QApplication>
#include <functional>

class Application : public QApplication {
    Q_OBJECT
public:
    // Call before the application object exists: one image pixel is one
    // screen pixel whatever the screen's dots per inch or scale settings say.
    static void prepareExactPixels();

    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs an event handler; an exception it throws goes to the error box.
    static void invoke(const TNotifyEvent &handler, QObject *sender);
    // Reports the exception being handled (call from a catch block).
    static void reportCurrentException();

    // Replaces the error box, for tests; an empty function restores it.
    using ErrorReporter = std::function<void(const QString &message)>;
    static void setErrorReporter(ErrorReporter reporter);
};
