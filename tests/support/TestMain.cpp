/*
 * Prepares fonts and exact pixels before constructing the application, then routes errors to
 * dialogs and runs the test object, whose QTest result becomes the return value.
 */
#include "support/TestMain.h"

#include "app/FontStartup.h"
#include "toolkit/Application.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ErrorReport.h"

int TestSupport::run(int argc, char **argv, QObject *testObject)
{
    FontStartup::beforeApplication();
    Application::prepareExactPixels();
    Application app(argc, argv);
    Application::setApplicationDisplayName(QStringLiteral("Velmora"));
    ErrorReport::setReporter(Dialogs::showError);
    FontStartup::afterShowing();
    return QTest::qExec(testObject, argc, argv);
}
