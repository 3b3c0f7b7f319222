#pragma once
// An Xvfb server of its own. Xvfb chooses a free display number and reports
// it on a pipe (-displayfd) once it accepts connections, so parallel tests
// never collide. The root window shows a black-and-white stipple, so a part
// of the screen the program does not cover never looks like a plain colour.
#include "harness/DisplayServer.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryFile>

namespace Harness {

class XvfbServer : public DisplayServer {
public:
    XvfbServer() = default;
    ~XvfbServer() override; // stops the server

    // One screen of the given size at depth 24, with the given dots per inch
    // both as Xvfb's -dpi and as the Xft.dpi resource that Qt reads.
    bool start(const ScreenOptions &screen) override;
    bool start(QSize size = QSize(1024, 768), int dpi = kBaseDpi) { return start(ScreenOptions{size, dpi}); }
    void stop() override;
    bool isRunning() const override;
    QString log() const override;
    QStringList programEnvironment() const override; // QT_QPA_PLATFORM=xcb, DISPLAY
    std::unique_ptr<DisplayClient> createClient() const override; // an X11Client

    QString display() const { return display_; } // ":N", for DISPLAY

    // Replaces the server's X resources (the RESOURCE_MANAGER property of the
    // root window, what xrdb would load), e.g. "Xft.dpi:\t192\n". The server
    // runs with -noreset, so they stay while no client is connected.
    bool setResources(const QByteArray &resources);
    bool setXftDpi(int dpi);

    // Changing the screen size while the server runs is not offered: it
    // would need the RandR client library, which is not installed.

private:
    bool waitForDisplayNumber(int readFd);

    mutable QProcess process_; // mutable: isRunning() collects an exit
    QTemporaryFile log_;
    QString display_;
};

} // namespace Harness
