// Start-up: an environment for exact pixels, the application object, the
// bundled fonts, the main window shown full screen, and the event loop until
// the window is closed.
#include "toolkit/Application.h"
#include "toolkit/Fonts.h"
#include "ui/fMain.h"

int main(int argc, char *argv[])
{
    Application::prepareExactPixels();
    Application application(argc, argv);
    Application::setApplicationName(QStringLiteral("velmora"));
    Application::setApplicationDisplayName(QStringLiteral("Velmora"));
    Fonts::loadApplicationFonts();

    TfrmMain window;
    frmMain = &window;
    window.showFullScreenOnPointerScreen();
    const int status = Application::exec();
    frmMain = nullptr;
    return status;
}
