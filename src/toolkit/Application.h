#pragma once
// The application object. An exception that escapes an event handler goes to
// the error report (ErrorReport), and the loop goes on with the state as the
// handler left it.
#include <QApplication>

class Application : public QApplication {
    Q_OBJECT
public:
    // Call before the application object exists: one image pixel is one
    // screen pixel whatever the screen's dots per inch or scale settings say.
    static void prepareExactPixels();

    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
