#include "harness/wayland/VirtualPointer.h"


#include <algorithm>
#include <cmath>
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

// What this client makes on its connection: the seat, the managers, the
// device, and each output with its xdg-output description.
struct VirtualPointer::Objects {
    struct OutputEntry {
        uint32_t global = 0;
        wl_output *output = nullptr;
        zxdg_output_v1 *xdgOutput = nullptr;
        VirtualPointer::Output info;
    };

    wl_seat *seat = nullptr;
    zwlr_virtual_pointer_manager_v1 *manager = nullptr;
    zxdg_output_manager_v1 *xdgOutputManager = nullptr;
    zwlr_virtual_pointer_v1 *pointer = nullptr;
    // Entries are held by pointer: the xdg-output listeners keep their address.
    std::vector<std::unique_ptr<OutputEntry>> outputs;

    ~Objects();
    // The globals to bind, into this.
    std::vector<WaylandConnection::Global> globals();
    void addOutput(uint32_t global, wl_output *output);
    void removeOutput(uint32_t global);
    void describe(OutputEntry &entry);

    static const wl_output_listener outputListener;
    static const zxdg_output_v1_listener xdgOutputListener;
};

// The mode flagged current is the output's size in device pixels.
const wl_output_listener VirtualPointer::Objects::outputListener = {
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

const zxdg_output_v1_listener VirtualPointer::Objects::xdgOutputListener = {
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

// The managers, the first seat (the device goes to the compositor's choice
// of seat without one), and every output; an output the compositor
// withdraws goes.
std::vector<WaylandConnection::Global> VirtualPointer::Objects::globals()
{
    return {
        {&wl_seat_interface, 1, 1, false, [this](uint32_t, void *proxy) { seat = static_cast<wl_seat *>(proxy); },
         {}},
        {&wl_output_interface, 1, 1, false,
         [this](uint32_t name, void *proxy) { addOutput(name, static_cast<wl_output *>(proxy)); },
         [this](uint32_t name) { removeOutput(name); }},
        {&zwlr_virtual_pointer_manager_v1_interface, kVirtualPointerVersion, 1, true,
         [this](uint32_t, void *proxy) { manager = static_cast<zwlr_virtual_pointer_manager_v1 *>(proxy); }, {}},
        {&zxdg_output_manager_v1_interface, kXdgOutputVersion, 1, true,
         [this](uint32_t, void *proxy) {
             xdgOutputManager = static_cast<zxdg_output_manager_v1 *>(proxy);
             for (auto &entry : outputs)
                 describe(*entry);
         },
         {}},
    };
}

void VirtualPointer::Objects::addOutput(uint32_t global, wl_output *output)
{
    auto entry = std::make_unique<OutputEntry>();
    entry->global = global;
    entry->output = output;
    wl_output_add_listener(entry->output, &outputListener, entry.get());
    describe(*entry);
    outputs.push_back(std::move(entry));
}

void VirtualPointer::Objects::removeOutput(uint32_t global)
{
    const auto gone =
        std::find_if(outputs.begin(), outputs.end(), [global](const auto &e) { return e->global == global; });
    if (gone == outputs.end())
        return;
    if ((*gone)->xdgOutput)
        zxdg_output_v1_destroy((*gone)->xdgOutput);
    wl_output_destroy((*gone)->output);
    outputs.erase(gone);
}

// Asks for the output's name and logical place once the xdg-output manager is known.
void VirtualPointer::Objects::describe(OutputEntry &entry)
{
    if (!xdgOutputManager || entry.xdgOutput)
        return;
    entry.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager, entry.output);
    zxdg_output_v1_add_listener(entry.xdgOutput, &xdgOutputListener, &entry);
}

// The connection's last round trip lets the compositor remove the device
// before the connection goes.
VirtualPointer::Objects::~Objects()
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
}

VirtualPointer::VirtualPointer() = default;

VirtualPointer::~VirtualPointer() = default;

bool VirtualPointer::open(const QString &socket)
{
    close();
    objects_ = std::make_unique<Objects>();
    Objects &o = *objects_;
    // The round trips of the opening bring the outputs' descriptions, asked
    // for on the way.
    if (wayland_.open(socket, o.globals())) {
        o.pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(o.manager, o.seat);
        if (wayland_.roundTrip())
            return true;
    }
    close();
    return false;
}

void VirtualPointer::close()
{
    objects_.reset();
    wayland_.close();
}

QList<VirtualPointer::Output> VirtualPointer::outputs() const
{
    QList<Output> result;
    if (objects_) {
        for (const auto &entry : objects_->outputs)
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
    return wayland_.roundTrip();
}

// motion_absolute places the pointer at x / x_extent of the layout's width
// (and likewise down), measured from the layout's top-left corner.
bool VirtualPointer::move(QPointF p)
{
    forgetNudge();
    return motion(p);
}

bool VirtualPointer::motion(QPointF p, uint32_t notBefore)
{
    if (!wayland_.roundTrip()) // the layout as it is now
        return false;
    const QRect box = layout();
    if (box.isEmpty())
        return wayland_.fail(QStringLiteral("the compositor has no output"));
    const auto step = [](double offset, int length) {
        const double steps = std::round(offset * kStepsPerPixel);
        return uint32_t(std::clamp(steps, 0.0, double(length) * kStepsPerPixel - 1));
    };
    const uint32_t x = step(p.x() - box.x(), box.width()), y = step(p.y() - box.y(), box.height());
    zwlr_virtual_pointer_v1_motion_absolute(objects_->pointer, stamp(notBefore), x, y,
                                            uint32_t(box.width()) * kStepsPerPixel,
                                            uint32_t(box.height()) * kStepsPerPixel);
    zwlr_virtual_pointer_v1_frame(objects_->pointer);
    position_ = QPointF(box.x() + double(x) / kStepsPerPixel, box.y() + double(y) / kStepsPerPixel);
    return wayland_.roundTrip();
}

// One step is what a wl_fixed coordinate resolves: at scale s it is s / 256
// of a device pixel, far less than the quarter of a pixel that
// WaylandClient keeps between the pointer and its device pixel's edge, so a
// client sees the motion and the pointer stays in its pixel at any scale
// sway offers.
uint32_t VirtualPointer::nudge(QPointF centre)
{
    return motion(nudgeTarget(centre, 1.0 / kStepsPerPixel), lastTime_ + 1) ? lastTime_ : 0;
}

uint32_t VirtualPointer::stamp(uint32_t notBefore)
{
    lastTime_ = std::max({now(), lastTime_, notBefore});
    return lastTime_;
}

bool VirtualPointer::button(unsigned button, bool pressed, uint32_t notBefore)
{
    if (!isOpen())
        return wayland_.roundTrip(); // fails and says why
    const uint32_t time = stamp(notBefore);
    if (pressed)
        lastPressTime_ = time;
    zwlr_virtual_pointer_v1_button(objects_->pointer, time, button,
                                   pressed ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(objects_->pointer);
    return wayland_.roundTrip();
}

bool VirtualPointer::press(int button)
{
    return this->button(eventCode(button), true);
}

bool VirtualPointer::pressAfter(unsigned gapMs, int button)
{
    return this->button(eventCode(button), true, lastPressTime_ + gapMs);
}

bool VirtualPointer::release(int button)
{
    return this->button(eventCode(button), false);
}

} // namespace Harness
