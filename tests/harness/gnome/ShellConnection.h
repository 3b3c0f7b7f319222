#pragma once
// The test's line to a GNOME Shell of the GNOME backend over the shell's
// session bus: JavaScript run inside the shell (org.gnome.Shell.Eval) and
// reads of its screen (org.gnome.Shell.Screenshot). Both answer only a shell
// in unsafe mode, which GnomeShellServer starts.
//
// A screen read is the whole stage at the output's device resolution,
// written by the shell as a PNG file and loaded from there: the pointer
// left out, so it holds only what programs drew.
#include "harness/BusConnection.h"

#include <QImage>
#include <QString>

#include <optional>

namespace Harness {

class ShellConnection {
public:
    ShellConnection() = default;

    // Connects to the bus at `address`; screen reads go to files in
    // `folder` (one the shell may write to).
    bool open(const QString &address, const QString &folder);
    void close();
    bool isOpen() const { return connection_.isOpen(); }

    // Runs `script` in the shell and returns its value as JSON text (empty
    // for undefined); none if the shell did not answer or the script threw
    // (see errorString()).
    std::optional<QString> eval(const QString &script) const;

    // The whole stage in device pixels, Format_RGB32; null if the read
    // failed (see errorString()).
    QImage grab() const;

    // The bus connection's name, for other interfaces on the same bus.
    QString connectionName() const { return connection_.name(); }
    QString errorString() const { return error_; }

private:
    BusConnection connection_;
    QString folder_;
    mutable QString error_;
};

} // namespace Harness
