#pragma once
// A pointer device of the test's own in a wlroots compositor, through the
// virtual-pointer interfaces: the compositor handles its events like those
// of a real mouse (focus follows it, clients get wl_pointer events). One
// connection and one device live as long as this object, so nothing is lost
// between calls.
//
// Positions are in the layout's logical coordinates (on an output of scale
// 2, device pixel 101 spans logical 50.5 to 51; at scale 1.5, 67.33 to
// 68) and may have fractions; they go out to the nearest 1/256. Every call
// ends with a round trip to the compositor, so by its return the compositor
// has handled the event; what a client does with it happens later.
//
// Events carry the device's own times, in milliseconds of the monotonic
// clock, and the compositor hands them on to clients, which tell a double
// click by them. They never go back: an event is stamped with the clock, or
// with the last stamp if that is later.
//
//   Harness::VirtualPointer pointer;
//   QVERIFY2(pointer.open(sway.waylandSocket()), qPrintable(pointer.errorString()));
//   pointer.move(QPointF(186, 323));
//   pointer.press(1);
//   pointer.release(1);
//
// Nothing here includes the Wayland headers.
#include "harness/wayland/CompositorPointer.h"
#include "harness/wayland/WaylandConnection.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>

namespace Harness {

class VirtualPointer : public CompositorPointer {
public:
    // An output of the layout, as the compositor announces it.
    struct Output {
        QString name;  // "HEADLESS-1"
        QRect logical; // place and size in the layout, logical pixels
        QSize mode;    // device pixels
        bool operator==(const Output &) const = default;
    };

    VirtualPointer();
    ~VirtualPointer() override; // removes the device and disconnects
    VirtualPointer(const VirtualPointer &) = delete;
    VirtualPointer &operator=(const VirtualPointer &) = delete;

    // Connects to the compositor at `socket` (an absolute path, or a name
    // in $XDG_RUNTIME_DIR) and creates the device in its first seat. Fails
    // if the compositor has no virtual-pointer or xdg-output manager.
    bool open(const QString &socket);
    void close();
    bool isOpen() const { return objects_ != nullptr; }
    QString name() const override { return QStringLiteral("virtual pointer"); }
    QString errorString() const override { return wayland_.errorString(); }

    // The outputs and the rectangle holding them all, as of the last round
    // trip (an output's mode or scale changed since shows after any call).
    QList<Output> outputs() const;
    QRect layout() const;
    // Asks the compositor for the outputs' current state.
    bool refresh();

    // Each returns false if the connection failed (see errorString()).
    bool move(QPointF p) override; // clamped to the layout
    bool press(int button) override;
    // However soon it follows the press before it.
    bool pressAfter(unsigned gapMs, int button) override;
    bool release(int button) override;
    // By 1/256 of a logical pixel, what a client is told of.
    uint32_t nudge(QPointF centre) override;
    // The stamp of the last event sent; a client that reports its events
    // shows which of them it has taken.
    uint32_t lastTime() const { return lastTime_; }

private:
    struct Objects;
    bool motion(QPointF p, uint32_t notBefore = 0);
    bool button(unsigned button, bool pressed, uint32_t notBefore = 0);
    uint32_t stamp(uint32_t notBefore = 0);

    WaylandConnection wayland_{QStringLiteral("the compositor")};
    std::unique_ptr<Objects> objects_; // destroyed before wayland_ closes
    uint32_t lastTime_ = 0;
    uint32_t lastPressTime_ = 0;
};

} // namespace Harness
