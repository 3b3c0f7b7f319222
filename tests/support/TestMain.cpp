#include "support/TestMain.h"

#include "toolkit/Application.h"
#include "toolkit/Fonts.h"

int TestSupport::run(int argc, char **argv, QObject *testObject)
{
    Application::prepareExactPixels();
    Application app(argc, argv);
    Application::setApplicationDisplayName(QStringLiteral("Velmora"));
    Fonts::loadApplicationFonts();
    return QTest::qExec(testObject, argc, argv);
}
