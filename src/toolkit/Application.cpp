#include "toolkit/Application.h"

#include "toolkit/Dialogs.h"
#include "toolkit/ScreenScale.h"

#include <exception>

namespace {
Application::ErrorReporter &errorReporter()
{
    static Application::ErrorReporter reporter;
    return reporter;
}
} // namespace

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
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

void Application::invoke(const TNotifyEvent &handler, QObject *sender)
{
    try {
        handler(sender);
    } catch (...) {
        reportCurrentException();
    }
}

void Application::reportCurrentException()
{
    QString message;
    try {
        throw;
    } catch (const std::exception &error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("An unknown error occurred.");
    }
    if (errorReporter())
        errorReporter()(message);
    else
        Dialogs::showError(message);
}

void Application::setErrorReporter(ErrorReporter reporter)
{
    errorReporter() = std::move(reporter);
}
