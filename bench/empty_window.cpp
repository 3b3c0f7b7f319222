// The floor for any Qt Widgets program on this machine: an empty widget
// shown full screen, with nothing of the utility in it. The start-up
// benchmark starts it beside the utility and compares the two.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // Without a window manager a full-screen request alone leaves the window
    // at its old size, so the geometry is set to the screen's first.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->geometry());
    window.showFullScreen();
    return app.exec();
}
