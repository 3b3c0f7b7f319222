#pragma once
// A display server of a test's own, of a given size and resolution, that
// the program and a test client connect to. One implementation per screen
// backend (x11/XvfbServer, and any other backend beside it).
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace Harness {

class DisplayClient;

// The screen a server offers: its size in device pixels, and the dots per
// inch that programs are told it has. A backend that scales its output
// (a Wayland compositor) uses scale() = dpi / 96 as its output scale.
struct ScreenOptions {
    QSize size = QSize(1024, 768);
    int dpi = 96;
    bool operator==(const ScreenOptions &) const = default;
};

constexpr int kBaseDpi = 96;

class DisplayServer {
public:
    DisplayServer() = default;
    virtual ~DisplayServer() = default;
    DisplayServer(const DisplayServer &) = delete;
    DisplayServer &operator=(const DisplayServer &) = delete;

    // Starts the server and waits until it accepts clients; false (with
    // errorString()) if it did not. A running server is stopped first.
    virtual bool start(const ScreenOptions &screen) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // What the server wrote to its standard output and error since its last
    // start, for a failing test to show.
    virtual QString log() const = 0;

    // What a program needs in its environment to show its windows here, as
    // "NAME=value" entries: the Qt platform plugin and the server's address.
    virtual QStringList programEnvironment() const = 0;
    // A client of this backend for the test, not yet connected; connect it
    // with DisplayClient::connect(*this) once the server runs.
    virtual std::unique_ptr<DisplayClient> createClient() const = 0;

    // Why this server cannot offer `screen`, before it starts; empty if it
    // can. A test skips a case whose screen its backend refuses.
    virtual QString refusal(const ScreenOptions &screen) const
    {
        (void)screen;
        return {};
    }

    QSize size() const { return screen_.size; }
    int dpi() const { return screen_.dpi; }
    double scale() const { return double(screen_.dpi) / kBaseDpi; }
    QString errorString() const { return error_; }

protected:
    ScreenOptions screen_;
    QString error_;
};

} // namespace Harness
