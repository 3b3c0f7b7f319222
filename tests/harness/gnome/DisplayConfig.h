#pragma once
// The output's scale in a GNOME Shell of the GNOME backend, set through
// the compositor's display configuration on the shell's session bus
// (org.gnome.Mutter.DisplayConfig): the test's own monitor settings, as a
// user makes them in the desktop's settings, kept until the shell ends.
//
// The compositor offers, for each mode, only the scales at which the
// logical size of the monitor comes out whole (for 1920 x 1200: 1, 1.25,
// 1.5, 1.75, 2, ...); another scale is refused with a message naming the
// ones offered.
#include <QList>
#include <QSize>
#include <QString>

namespace Harness {

class DisplayConfig {
public:
    // Talks over the bus connection named `connectionName` (a
    // ShellConnection's).
    explicit DisplayConfig(QString connectionName) : connectionName_(std::move(connectionName)) {}

    // Puts the only monitor in its mode of `mode` device pixels at `scale`
    // and waits until the compositor reports that configuration; false
    // (with errorString()) if it has no such mode or scale, or did not.
    bool apply(QSize mode, double scale);
    QString errorString() const { return error_; }

private:
    struct Monitor {
        QString connector;
        QString modeId;
        QList<double> scales; // offered for that mode
    };
    struct State {
        uint serial = 0;
        QList<Monitor> monitors; // with the mode asked for, if they have it
        QList<double> logicalScales;
    };
    bool readState(QSize mode, State *state);

    QString connectionName_;
    QString error_;
};

} // namespace Harness
