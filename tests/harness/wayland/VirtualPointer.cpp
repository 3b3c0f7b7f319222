#include "harness/wayland/VirtualPointer.h"
#include "harness/wayland/RoundTrip.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include <wayland-client.h>

#include "virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace Harness {

namespace {

// Absolute positions go out as fractions of the layout; this many steps per
// logical pixel reach every position a client can be told (wl_fixed has 8
// fraction bits).
constexpr unsigned kStepsPerPixel = 256;
// The interface versions this client speaks.
constexpr uint32_t kVirtualPointerVersion = 2;
constexpr uint32_t kXdgOutputVersion = 3;

// Milliseconds on the monotonic clock, as input devices stamp their events.
uint32_t now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

} // namespace

struct VirtualPointer::Connection {
    struct OutputEntry {
        uint32_t global = 0;
        wl_output *output = nullptr;
        zxdg_output_v1 *xdgOutput = nullptr;
        VirtualPointer::Output info;
    };

    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
    wl_seat *seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
    zxdg_output_manager_v1 *xdgOutputManager = nullptr;
    zwlr_virtual_pointer_v1 *pointer = nullptr;
    // Entries are held by pointer: the xdg-output listeners keep their address.
    std::vector<std::unique_ptr<OutputEntry>> outputs;

    ~Connection();
    void describe(OutputEntry &entry);

    static const wl_registry_listener registryListener;
    static const wl_output_listener outputListener;
    static const zxdg_output_v1_listener xdgOutputListener;
};

// The mode flagged current is the output's size in device pixels.
const wl_output_listener VirtualPointer::Connection::outputListener = {
    .geometry = [](void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *, const char *,
                   int32_t) {},
    .mode = [](void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t) {
        if (flags & WL_OUTPUT_MODE_CURRENT)
            static_cast<OutputEntry *>(data)->info.mode = QSize(width, height);
    },
    // Sway sends done with the xdg-output descriptions whatever the version bound.
    .done = [](void *, wl_output *) {},
    .scale = [](void *, wl_output *, int32_t) {},
    .name = [](void *, wl_output *, const char *) {},
    .description = [](void *, wl_output *, const char *) {},
};

const zxdg_output_v1_listener VirtualPointer::Connection::xdgOutputListener = {
    .logical_position = [](void *data, zxdg_output_v1 *, int32_t x, int32_t y) {
        static_cast<OutputEntry *>(data)->info.logical.moveTo(x, y);
    },
    .logical_size = [](void *data, zxdg_output_v1 *, int32_t width, int32_t height) {
        static_cast<OutputEntry *>(data)->info.logical.setSize(QSize(width, height));
    },
    .done = [](void *, zxdg_output_v1 *) {},
    .name = [](void *data, zxdg_output_v1 *, const char *name) {
        static_cast<OutputEntry *>(data)->info.name = QString::fromUtf8(name);
    },
    .description = [](void *, zxdg_output_v1 *, const char *) {},
};

const wl_registry_listener VirtualPointer::Connection::registryListener = {
    .global = [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
        auto *c = static_cast<Connection *>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && !c->seat) {
            c->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
            auto entry = std::make_unique<OutputEntry>();
            entry->global = name;
            entry->output = static_cast<wl_output *>(wl_registry_bind(registry, name, &wl_output_interface, 1));
            wl_output_add_listener(entry->output, &outputListener, entry.get());
            c->describe(*entry);
            c->outputs.push_back(std::move(entry));
        } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
            c->manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(wl_registry_bind(
                registry, name, &zwlr_virtual_pointer_manager_v1_interface, std::min(version, kVirtualPointerVersion)));
        } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
            c->xdgOutputManager = static_cast<zxdg_output_manager_v1 *>(wl_registry_bind(
                registry, name, &zxdg_output_manager_v1_interface, std::min(version, kXdgOutputVersion)));
            for (auto &entry : c->outputs)
                c->describe(*entry);
        }
    },
    .global_remove = [](void *data, wl_registry *, uint32_t name) {
        auto &outputs = static_cast<Connection *>(data)->outputs;
        const auto gone = std::find_if(outputs.begin(), outputs.end(), [name](const auto &e) { return e->global == name; });
        if (gone == outputs.end())
            return;
        if ((*gone)->xdgOutput)
            zxdg_output_v1_destroy((*gone)->xdgOutput);
        wl_output_destroy((*gone)->output);
        outputs.erase(gone);
    },
};

// Asks for the output's name and logical place once the xdg-output manager is known.
void VirtualPointer::Connection::describe(OutputEntry &entry)
{
    if (!xdgOutputManager || entry.xdgOutput)
        return;
    entry.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager, entry.output);
    zxdg_output_v1_add_listener(entry.xdgOutput, &xdgOutputListener, &entry);
}

VirtualPointer::Connection::~Connection()
{
    if (pointer)
        zwlr_virtual_pointer_v1_destroy(pointer);
    if (manager)
        zwlr_virtual_pointer_manager_v1_destroy(manager);
    for (auto &entry : outputs) {
        if (entry->xdgOutput)
            zxdg_output_v1_destroy(entry->xdgOutput);
        wl_output_destroy(entry->output);
    }
    if (xdgOutputManager)
        zxdg_output_manager_v1_destroy(xdgOutputManager);
    if (seat)
        wl_seat_destroy(seat);
    if (registry)
        wl_registry_destroy(registry);
    if (display) {
        // Let the compositor remove the device before the connection goes.
        wl_display_roundtrip(display);
        wl_display_disconnect(display);
    }
}

VirtualPointer::VirtualPointer() = default;

VirtualPointer::~VirtualPointer() = default;

bool VirtualPointer::open(const QString &socket)
{
    close();
    error_.clear();
    auto c = std::make_unique<Connection>();
    c->display = wl_display_connect(QFile::encodeName(socket).constData());
    if (!c->display) {
        error_ = QStringLiteral("cannot connect to the compositor at %1: %2").arg(socket, qt_error_string(errno));
        return false;
    }
    c->registry = wl_display_get_registry(c->display);
    wl_registry_add_listener(c->registry, &Connection::registryListener, c.get());
    connection_ = std::move(c);
    // The first round trip announces the globals, the second the outputs'
    // descriptions asked for on the way.
    if (!roundTrip() || !roundTrip()) {
        close();
        return false;
    }
    if (!connection_->manager || !connection_->xdgOutputManager) {
        error_ = QStringLiteral("the compositor at %1 offers no %2")
                     .arg(socket, QLatin1String(connection_->manager ? "xdg-output manager" : "virtual-pointer manager"));
        close();
        return false;
    }
    connection_->pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(connection_->manager, connection_->seat);
    if (!roundTrip()) {
        close();
        return false;
    }
    return true;
}

void VirtualPointer::close()
{
    connection_.reset();
}

bool VirtualPointer::isOpen() const
{
    return connection_ != nullptr;
}

bool VirtualPointer::roundTrip()
{
    if (!connection_) {
        error_ = QStringLiteral("not connected to a compositor");
        return false;
    }
    if (const auto failure = roundTripFailure(connection_->display, QStringLiteral("the compositor"))) {
        error_ = *failure;
        return false;
    }
    return true;
}

QList<VirtualPointer::Output> VirtualPointer::outputs() const
{
    QList<Output> result;
    if (connection_) {
        for (const auto &entry : connection_->outputs)
            result.append(entry->info);
    }
    return result;
}

QRect VirtualPointer::layout() const
{
    QRect box;
    for (const Output &output : outputs())
        box |= output.logical;
    return box;
}

bool VirtualPointer::refresh()
{
    return roundTrip();
}

// motion_absolute places the pointer at x / x_extent of the layout's width
// (and likewise down), measured from the layout's top-left corner.
bool VirtualPointer::move(QPointF p)
{
    nudgedFrom_.reset();
    return motion(p);
}

bool VirtualPointer::motion(QPointF p, uint32_t notBefore)
{
    if (!roundTrip()) // the layout as it is now
        return false;
    const QRect box = layout();
    if (box.isEmpty()) {
        error_ = QStringLiteral("the compositor has no output");
        return false;
    }
    const auto step = [](double offset, int length) {
        const double steps = std::round(offset * kStepsPerPixel);
        return uint32_t(std::clamp(steps, 0.0, double(length) * kStepsPerPixel - 1));
    };
    const uint32_t x = step(p.x() - box.x(), box.width()), y = step(p.y() - box.y(), box.height());
    zwlr_virtual_pointer_v1_motion_absolute(connection_->pointer, stamp(notBefore), x, y, uint32_t(box.width()) * kStepsPerPixel,
                                            uint32_t(box.height()) * kStepsPerPixel);
    zwlr_virtual_pointer_v1_frame(connection_->pointer);
    position_ = QPointF(box.x() + double(x) / kStepsPerPixel, box.y() + double(y) / kStepsPerPixel);
    return roundTrip();
}

// One step is what a wl_fixed coordinate resolves: at scale s it is s / 256
// of a device pixel, far less than the quarter of a pixel that
// WaylandClient keeps between the pointer and its device pixel's edge, so a
// client sees the motion and the pointer stays in its pixel at any scale
// sway offers. The way back is to the very point the nudge left.
uint32_t VirtualPointer::nudge()
{
    QPointF to;
    if (nudgedFrom_) {
        to = *nudgedFrom_;
        nudgedFrom_.reset();
    } else {
        nudgedFrom_ = position_;
        const double step = 1.0 / kStepsPerPixel;
        to = position_ + QPointF(position_.x() > layout().center().x() ? -step : step, 0);
    }
    return motion(to, lastTime_ + 1) ? lastTime_ : 0;
}

uint32_t VirtualPointer::stamp(uint32_t notBefore)
{
    lastTime_ = std::max({now(), lastTime_, notBefore});
    return lastTime_;
}

bool VirtualPointer::button(unsigned button, bool pressed, uint32_t notBefore)
{
    if (!isOpen())
        return roundTrip(); // fails and says why
    const uint32_t time = stamp(notBefore);
    if (pressed)
        lastPressTime_ = time;
    zwlr_virtual_pointer_v1_button(connection_->pointer, time, button,
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(connection_->pointer);
    return roundTrip();
}

bool VirtualPointer::press(unsigned button)
{
    return this->button(button, true);
}

bool VirtualPointer::pressAfter(unsigned gapMs, unsigned button)
{
    return this->button(button, true, lastPressTime_ + gapMs);
}

bool VirtualPointer::release(unsigned button)
{
    return this->button(button, false);
}

} // namespace Harness
