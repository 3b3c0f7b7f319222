#include "app/Startup.h"

#include "toolkit/Application.h"
#include "toolkit/Fonts.h"
#include "ui/fMain.h"

int Startup::run(int &argc, char **argv, const std::function<void(TfrmMain &)> &beforeShow)
{
    Application::prepareExactPixels();
    Application application(argc, argv);
    Application::setApplicationName(QStringLiteral("velmora"));
    Application::setApplicationDisplayName(QStringLiteral("Velmora"));
    Fonts::loadApplicationFonts();

    TfrmMain window;
    frmMain = &window;
    if (beforeShow)
        beforeShow(window);
    window.showFullScreenOnPointerScreen();
    const int status = Application::exec();
    frmMain = nullptr;
    return status;
}
