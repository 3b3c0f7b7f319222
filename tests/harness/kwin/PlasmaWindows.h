#pragma once
// KWin's list of windows, as a task manager sees it, through KWin's
// window-management interface (org_kde_plasma_window_management): every
// managed window (top-level windows and dialogs, not menus, hints or other
// popups) with its title, process and frame geometry in logical pixels of
// the layout, and the order they are stacked in. KWin sends changes as
// they happen; each look asks for what has arrived.
//
//   Harness::PlasmaWindows windows;
//   QVERIFY2(windows.open(kwin.waylandSocket()), qPrintable(windows.errorString()));
//   const auto all = windows.windows();
//
// Nothing here includes the Wayland headers.
#include "harness/wayland/WaylandConnection.h"

#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

namespace Harness {

class PlasmaWindows {
public:
    struct Window {
        QString uuid; // KWin's own id of the window
        QString title;
        QString appId;
        qint64 pid = 0;
        QRect geometry; // logical pixels in the layout, the frame included (no window has one here)
    };

    PlasmaWindows();
    ~PlasmaWindows(); // disconnects
    PlasmaWindows(const PlasmaWindows &) = delete;
    PlasmaWindows &operator=(const PlasmaWindows &) = delete;

    // Connects to KWin at `socket` (an absolute path, or a name in
    // $XDG_RUNTIME_DIR) and takes in the windows there are. Fails if KWin
    // offers no window management.
    bool open(const QString &socket);
    void close();
    bool isOpen() const { return objects_ != nullptr; }
    QString errorString() const { return wayland_.errorString(); }

    // The windows KWin has told of in full, bottom to top in its stacking
    // order, after a round trip; none if the connection failed.
    std::optional<QList<Window>> windows();

private:
    struct Objects;

    WaylandConnection wayland_{QStringLiteral("KWin")};
    std::unique_ptr<Objects> objects_; // destroyed before wayland_ closes
};

} // namespace Harness
