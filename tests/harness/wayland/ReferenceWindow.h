#pragma once
// A window of the test's own on a sway of the Wayland backend, to check the
// backend without the program: it covers the output, full screen, with a
// picture of the output's device size shown one buffer pixel to one device
// pixel (a buffer of the device size drawn into the window's logical size
// through a viewport, so 1536 x 1152 buffer pixels into 1024 x 768 logical
// ones at scale 1.5), and it notes where the pointer is over it, as every
// client is told: in logical coordinates, to 1/256 (wl_fixed).
//
// So a grab of the screen can be compared with a picture known in advance,
// and a move of the test's pointer with the point a client receives.
//
//   Harness::ReferenceWindow window;
//   QVERIFY2(window.open(sway.waylandSocket()), qPrintable(window.errorString()));
//   QVERIFY2(window.show(picture), qPrintable(window.errorString()));
//   client.move(101, 7);
//   const std::optional<QPointF> at = window.pointer(); // logical
//
// Nothing here includes the Wayland headers.
#include "harness/wayland/WaylandConnection.h"

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Harness {

class ReferenceWindow {
public:
    ReferenceWindow();
    ~ReferenceWindow(); // closes the window and disconnects
    ReferenceWindow(const ReferenceWindow &) = delete;
    ReferenceWindow &operator=(const ReferenceWindow &) = delete;

    // Connects to the compositor at `socket` (an absolute path) and asks for
    // a full-screen window. Fails if the compositor lacks a global the
    // window needs.
    bool open(const QString &socket);
    void close();
    QString errorString() const { return wayland_.errorString(); }

    // The window's size in logical pixels, as the compositor configured it
    // (sway does so once the window shows a first picture).
    QSize logicalSize() const;
    // Shows `picture`, one pixel of it per buffer pixel, stretched by the
    // viewport over logicalSize(); returns once the compositor has drawn a
    // frame with it.
    bool show(const QImage &picture);
    // Where the pointer is over the window, in logical coordinates, as the
    // compositor last said (what it has sent is taken in first); none while
    // the pointer is not over the window.
    std::optional<QPointF> pointer();

private:
    struct Objects;
    // Makes round trips until `done` holds; false if one failed, or with
    // `failure` as the reason if `done` did not hold in time.
    bool roundTripsUntil(const std::function<bool()> &done, const QString &failure);

    WaylandConnection wayland_{QStringLiteral("the compositor")};
    std::unique_ptr<Objects> objects_; // destroyed before wayland_ closes
};

} // namespace Harness
