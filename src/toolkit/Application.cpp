#include "toolkit/Application.h"

#include "toolkit/ErrorReport.h"
#include "toolkit/FontConfiguration.h"
#include "toolkit/ScreenScale.h"

void Application::prepareExactPixels()
{
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_USE_PHYSICAL_DPI");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    ScreenScale::keepDevicePixels();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    // A hint is the toolkit's own text, drawn in the desktop's face through
    // the system's font configuration, which must be current before the
    // toolkit first looks for a face: it keeps what it finds then.
    if (event->type() == QEvent::ToolTip)
        FontConfiguration::useSystem();
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorReport::reportCurrentException();
        return false;
    }
}
