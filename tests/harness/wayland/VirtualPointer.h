#pragma once
// A pointer device of the test's own in a wlroots compositor, through the
// virtual-pointer interfaces: the compositor handles its events like those
// of a real mouse (focus follows it, clients get wl_pointer events). One
// connection and one device live as long as this object, so nothing is lost
// between calls.
//
// Positions are in the layout's logical coordinates (on an output of scale
// 2, device pixel 101 is logical 50.5) and may have fractions. Every call
// ends with a round trip to the compositor, so by its return the compositor
// has handled the event; what a client does with it happens later.
//
//   WaylandHarness::VirtualPointer pointer;
//   QVERIFY2(pointer.open(sway.waylandSocket()), qPrintable(pointer.errorString()));
//   pointer.click(QPointF(186, 323));
//
// Nothing here includes the Wayland headers.
#include <QList>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>

namespace WaylandHarness {

class VirtualPointer {
public:
    // Linux input event codes of the buttons (BTN_LEFT, BTN_RIGHT, BTN_MIDDLE).
    static constexpr unsigned kLeftButton = 0x110;
    static constexpr unsigned kRightButton = 0x111;
    static constexpr unsigned kMiddleButton = 0x112;

    // An output of the layout, as the compositor announces it.
    struct Output {
        QString name;  // "HEADLESS-1"
        QRect logical; // place and size in the layout, logical pixels
    };

    VirtualPointer();
    ~VirtualPointer(); // removes the device and disconnects
    VirtualPointer(const VirtualPointer &) = delete;
    VirtualPointer &operator=(const VirtualPointer &) = delete;

    // Connects to the compositor at `socket` (an absolute path, or a name
    // in $XDG_RUNTIME_DIR) and creates the device in its first seat. Fails
    // if the compositor has no virtual-pointer or xdg-output manager.
    bool open(const QString &socket);
    void close();
    bool isOpen() const;
    QString errorString() const { return error_; }

    // The outputs and the rectangle holding them all, as of the last round
    // trip (an output's mode or scale changed since shows after any call).
    QList<Output> outputs() const;
    QRect layout() const;
    // Asks the compositor for the outputs' current state.
    bool refresh();

    // Each returns false if the connection failed (see errorString()).
    bool move(QPointF p); // clamped to the layout
    bool move(double x, double y) { return move(QPointF(x, y)); }
    bool press(unsigned button = kLeftButton);
    bool release(unsigned button = kLeftButton);
    bool click(QPointF p, unsigned button = kLeftButton); // move, press, release
    bool click(double x, double y, unsigned button = kLeftButton) { return click(QPointF(x, y), button); }
    bool doubleClick(QPointF p);                          // two clicks with no pause
    QPointF position() const { return position_; }        // where move() last put it

private:
    struct Connection;
    bool roundTrip();
    bool button(unsigned button, bool pressed);

    std::unique_ptr<Connection> connection_;
    QPointF position_;
    QString error_;
};

} // namespace WaylandHarness
