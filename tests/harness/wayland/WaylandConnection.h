#pragma once
// A test's own Wayland connection to a compositor's socket, as each of the
// harness's protocol clients (VirtualPointer, ReferenceWindow, FakePointer,
// PlasmaWindows) holds one: it connects, binds the globals its owner names
// as the compositor announces them, makes round trips that say why they
// failed, and lets the compositor handle what was sent before it
// disconnects. Each owner keeps only its own protocol: the objects it makes
// on the connection, which it destroys before the connection closes (it
// holds them in a member declared after its connection).
//
//   wl_seat *seat = nullptr;
//   WaylandConnection wayland(QStringLiteral("the compositor"));
//   const bool ok = wayland.open(socket, {{&wl_seat_interface, 1, 1, true, [&](uint32_t, void *proxy) {
//       seat = static_cast<wl_seat *>(proxy);
//   }, {}}});
//
// Nothing here includes the Wayland headers.
#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_registry_listener;

namespace Harness {

class WaylandConnection {
public:
    // A global the owner binds, as the compositor announces it: one of
    // `interface` offered at version `least` or later, bound at `speaks` or
    // the global's own version if that is lower. Without a `required` one
    // open() fails. `bound` gets the new proxy at once, with the global's
    // name, so that its listeners are set before any of its events can come.
    struct Global {
        const wl_interface *interface = nullptr;
        uint32_t speaks = 1;
        uint32_t least = 1;
        bool required = true;
        std::function<void(uint32_t name, void *proxy)> bound;
        // Unset: only the first such global is bound. Set: every one is (the
        // outputs, say), and this is told the name of each that the
        // compositor withdraws; the owner destroys what it bound for it.
        std::function<void(uint32_t name)> withdrawn;
    };

    // `compositor` names the compositor in messages: "KWin", "the compositor".
    explicit WaylandConnection(QString compositor) : compositor_(std::move(compositor)) {}
    ~WaylandConnection(); // closes
    WaylandConnection(const WaylandConnection &) = delete;
    WaylandConnection &operator=(const WaylandConnection &) = delete;

    // Connects to the compositor at `socket` (an absolute path, or a name in
    // $XDG_RUNTIME_DIR) and makes two round trips: the first announces the
    // globals and so binds those of `globals` that the compositor offers,
    // the second brings what they tell at once (a seat's capabilities, an
    // output's description). Fails if a required one is not offered. An
    // open connection is closed first. Whatever the outcome, the owner
    // destroys the proxies it was given before it closes the connection.
    bool open(const QString &socket, std::vector<Global> globals);
    // Makes a last round trip, so the compositor has handled every request
    // sent (the destruction of the owner's objects among them), and
    // disconnects.
    void close();

    // Waits until the compositor has handled every request sent; false with
    // the reason in errorString() (roundTripFailure) if it did not.
    bool roundTrip();
    // Notes `reason` as errorString() and returns false: for the owner's
    // own failures, so every failure on the connection is told in one place.
    bool fail(const QString &reason);
    QString errorString() const { return error_; }

private:
    static void announced(void *data, wl_registry *registry, uint32_t name, const char *interface,
                          uint32_t version);
    static void removed(void *data, wl_registry *registry, uint32_t name);
    static const wl_registry_listener registryListener;

    struct Wanted {
        Global global;
        bool bound = false; // a global has been bound for it
    };

    QString compositor_;
    wl_display *display_ = nullptr;
    wl_registry *registry_ = nullptr;
    std::vector<Wanted> wanted_;
    QHash<uint32_t, size_t> boundForEvery_; // a global's name: the entry of wanted_ it was bound for
    QString error_;
};

} // namespace Harness
