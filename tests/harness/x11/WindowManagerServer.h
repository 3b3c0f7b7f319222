#pragma once
// An Xvfb server of its own with a reparenting window manager on it: the
// program's windows get frames, are placed, stacked and focused by the
// manager, as on a desktop. openbox manages without compositing; xfwm4 with
// its compositor, which paints the frames' contents onto the screen itself.
//
// Each server has a folder of its own (the managers' home, configuration and
// runtime folder, and a private session bus, SessionBus), so nothing of the
// machine's desktop settings is read and no bus is started behind the
// test's back. The program gets the same bus and runtime folder.
#include "harness/SessionBus.h"
#include "harness/x11/XvfbServer.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace Harness {

class WindowManagerServer : public XvfbServer {
public:
    enum class Manager { Openbox, Xfwm4 };

    explicit WindowManagerServer(Manager manager) : manager_(manager) {}
    ~WindowManagerServer() override; // stops the manager, the bus and the server

    // Starts Xvfb, the bus and the manager, and returns once the manager has
    // taken the screen (it announces itself on the root window).
    bool start(const ScreenOptions &screen) override;
    void stop() override;
    bool isRunning() const override;
    QString log() const override; // Xvfb's, then the bus's and the manager's
    // XvfbServer's, with the private bus and runtime folder.
    QStringList programEnvironment() const override;

private:
    bool prepareFolder();
    bool startManager();
    bool waitForManager();

    Manager manager_;
    std::unique_ptr<QTemporaryDir> dir_;
    QTemporaryFile managerLog_;
    SessionBus bus_;
    std::unique_ptr<QProcess> process_;
};

} // namespace Harness
