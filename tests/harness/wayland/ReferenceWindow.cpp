#include "harness/wayland/ReferenceWindow.h"

#include "harness/Wait.h"


#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <wayland-client.h>

#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace Harness {

namespace {

// The interface versions this window speaks: surface damage in buffer
// pixels needs wl_compositor 4.
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kWmBaseVersion = 1;
constexpr uint32_t kViewporterVersion = 1;
constexpr uint32_t kShmVersion = 1;
constexpr uint32_t kSeatVersion = 1;
constexpr int kBytesPerPixel = 4; // XRGB8888, laid out in memory as QImage::Format_RGB32

// One buffer of shared memory, kept until the window closes: the compositor
// may read from it for as long as it is attached.
struct SharedBuffer {
    wl_buffer *buffer = nullptr;
    void *data = nullptr;
    size_t size = 0;
};

} // namespace

// What the window makes on its connection: the globals it needs, its
// surface with its roles and viewport, the pointer, and the buffers shown.
struct ReferenceWindow::Objects {
    wl_compositor *compositor = nullptr;
    wl_shm *shm = nullptr;
    xdg_wm_base *wmBase = nullptr;
    wp_viewporter *viewporter = nullptr;
    wl_seat *seat = nullptr;
    wl_pointer *pointer = nullptr;
    wl_surface *surface = nullptr;
    xdg_surface *xdgSurface = nullptr;
    xdg_toplevel *toplevel = nullptr;
    wp_viewport *viewport = nullptr;
    std::vector<SharedBuffer> buffers;

    QSize configuredSize;          // from the last toplevel configure; empty: the window's choice
    QSize size;                    // as acknowledged
    std::optional<uint32_t> serial; // of a configure not yet acknowledged
    bool framed = false;           // the last frame callback has fired
    std::optional<QPointF> pointerAt;

    ~Objects();
    // The globals to bind, into this.
    std::vector<WaylandConnection::Global> globals();

    static const xdg_wm_base_listener wmBaseListener;
    static const xdg_surface_listener xdgSurfaceListener;
    static const xdg_toplevel_listener toplevelListener;
    static const wl_seat_listener seatListener;
    static const wl_pointer_listener pointerListener;
    static const wl_callback_listener frameListener;
};

// A compositor of version kCompositorVersion at least, shared memory,
// xdg-shell, a viewporter, and the first seat, if any; the seat's listener
// takes its pointer once it has one.
std::vector<WaylandConnection::Global> ReferenceWindow::Objects::globals()
{
    return {
        {&wl_compositor_interface, kCompositorVersion, kCompositorVersion, true,
         [this](uint32_t, void *proxy) { compositor = static_cast<wl_compositor *>(proxy); }, {}},
        {&wl_shm_interface, kShmVersion, 1, true,
         [this](uint32_t, void *proxy) { shm = static_cast<wl_shm *>(proxy); }, {}},
        {&xdg_wm_base_interface, kWmBaseVersion, 1, true,
         [this](uint32_t, void *proxy) {
             wmBase = static_cast<xdg_wm_base *>(proxy);
             xdg_wm_base_add_listener(wmBase, &wmBaseListener, this);
         },
         {}},
        {&wp_viewporter_interface, kViewporterVersion, 1, true,
         [this](uint32_t, void *proxy) { viewporter = static_cast<wp_viewporter *>(proxy); }, {}},
        {&wl_seat_interface, kSeatVersion, 1, false,
         [this](uint32_t, void *proxy) {
             seat = static_cast<wl_seat *>(proxy);
             wl_seat_add_listener(seat, &seatListener, this);
         },
         {}},
    };
}

const xdg_wm_base_listener ReferenceWindow::Objects::wmBaseListener = {
    .ping = [](void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const xdg_surface_listener ReferenceWindow::Objects::xdgSurfaceListener = {
    .configure = [](void *data, xdg_surface *, uint32_t serial) { static_cast<Objects *>(data)->serial = serial; },
};

const xdg_toplevel_listener ReferenceWindow::Objects::toplevelListener = {
    .configure = [](void *data, xdg_toplevel *, int32_t width, int32_t height, wl_array *) {
        static_cast<Objects *>(data)->configuredSize = QSize(width, height);
    },
    .close = [](void *, xdg_toplevel *) {},
    // Events of later versions than the one bound.
    .configure_bounds = nullptr,
    .wm_capabilities = nullptr,
};

// The seat gains its pointer once a pointer device exists (the test's
// virtual pointer); the window listens to it from then on.
const wl_seat_listener ReferenceWindow::Objects::seatListener = {
    .capabilities = [](void *data, wl_seat *seat, uint32_t capabilities) {
        auto *c = static_cast<Objects *>(data);
        if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !c->pointer) {
            c->pointer = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(c->pointer, &pointerListener, c);
        }
    },
    .name = nullptr, // version 2
};

// Starts empty: the pointer is bound at version 1, so the events of later
// versions (frame, axis_source, ...; each libwayland release may add one) are
// never sent and stay unset.
const wl_pointer_listener ReferenceWindow::Objects::pointerListener = [] {
    wl_pointer_listener l{};
    l.enter = [](void *data, wl_pointer *, uint32_t, wl_surface *, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Objects *>(data)->pointerAt = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
    };
    l.leave = [](void *data, wl_pointer *, uint32_t, wl_surface *) { static_cast<Objects *>(data)->pointerAt.reset(); };
    l.motion = [](void *data, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Objects *>(data)->pointerAt = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
    };
    l.button = [](void *, wl_pointer *, uint32_t, uint32_t, uint32_t, uint32_t) {};
    l.axis = [](void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {};
    return l;
}();

const wl_callback_listener ReferenceWindow::Objects::frameListener = {
    .done = [](void *data, wl_callback *callback, uint32_t) {
        static_cast<Objects *>(data)->framed = true;
        wl_callback_destroy(callback);
    },
};

ReferenceWindow::Objects::~Objects()
{
    if (viewport)
        wp_viewport_destroy(viewport);
    if (toplevel)
        xdg_toplevel_destroy(toplevel);
    if (xdgSurface)
        xdg_surface_destroy(xdgSurface);
    if (surface)
        wl_surface_destroy(surface);
    for (const SharedBuffer &b : buffers) {
        wl_buffer_destroy(b.buffer);
        munmap(b.data, b.size);
    }
    if (pointer)
        wl_pointer_destroy(pointer);
    if (seat)
        wl_seat_destroy(seat);
    if (viewporter)
        wp_viewporter_destroy(viewporter);
    if (wmBase)
        xdg_wm_base_destroy(wmBase);
    if (shm)
        wl_shm_destroy(shm);
    if (compositor)
        wl_compositor_destroy(compositor);
}

ReferenceWindow::ReferenceWindow() = default;

ReferenceWindow::~ReferenceWindow() = default;

bool ReferenceWindow::open(const QString &socket)
{
    close();
    objects_ = std::make_unique<Objects>();
    Objects &w = *objects_;
    // The round trips of the opening bring the seat's capabilities.
    if (wayland_.open(socket, w.globals())) {
        w.surface = wl_compositor_create_surface(w.compositor);
        w.viewport = wp_viewporter_get_viewport(w.viewporter, w.surface);
        w.xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
        xdg_surface_add_listener(w.xdgSurface, &Objects::xdgSurfaceListener, &w);
        w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
        xdg_toplevel_add_listener(w.toplevel, &Objects::toplevelListener, &w);
        xdg_toplevel_set_title(w.toplevel, "reference window");
        xdg_toplevel_set_fullscreen(w.toplevel, nullptr);
        wl_surface_commit(w.surface);
        if (roundTripsUntil([&] { return w.serial.has_value(); },
                            QStringLiteral("the compositor did not configure the window")))
            return true;
    }
    close();
    return false;
}

void ReferenceWindow::close()
{
    objects_.reset();
    wayland_.close();
}

bool ReferenceWindow::roundTripsUntil(const std::function<bool()> &done, const QString &failure)
{
    bool failed = false;
    waitFor([&] {
        failed = !wayland_.roundTrip();
        return failed || done();
    });
    return !failed && (done() || wayland_.fail(failure));
}

QSize ReferenceWindow::logicalSize() const
{
    return objects_ ? objects_->configuredSize : QSize();
}

bool ReferenceWindow::show(const QImage &picture)
{
    if (!objects_)
        return wayland_.roundTrip(); // fails and says why
    Objects &w = *objects_;
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const int stride = pixels.width() * kBytesPerPixel;
    SharedBuffer b;
    b.size = size_t(stride) * size_t(pixels.height());
    const int fd = memfd_create("velmora-reference-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(b.size)) != 0 ||
        (b.data = mmap(nullptr, b.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED) {
        const QString reason = qt_error_string(errno);
        if (fd >= 0)
            ::close(fd);
        return wayland_.fail(QStringLiteral("cannot share %1 bytes with the compositor: %2").arg(b.size).arg(reason));
    }
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(static_cast<char *>(b.data) + size_t(y) * size_t(stride), pixels.constScanLine(y), size_t(stride));
    wl_shm_pool *pool = wl_shm_create_pool(w.shm, fd, int32_t(b.size));
    b.buffer = wl_shm_pool_create_buffer(pool, 0, pixels.width(), pixels.height(), stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    ::close(fd);
    w.buffers.push_back(b);

    // Sway gives a full-screen window its size only once it has a buffer:
    // until then the viewport stretches the buffer over its own size.
    const auto commit = [&] {
        if (w.serial) {
            xdg_surface_ack_configure(w.xdgSurface, *w.serial);
            w.serial.reset();
            w.size = w.configuredSize;
        }
        const QSize to = w.size.isEmpty() ? pixels.size() : w.size;
        wp_viewport_set_destination(w.viewport, to.width(), to.height());
        wl_surface_attach(w.surface, b.buffer, 0, 0);
        wl_surface_damage_buffer(w.surface, 0, 0, pixels.width(), pixels.height());
        w.framed = false;
        wl_callback_add_listener(wl_surface_frame(w.surface), &Objects::frameListener, &w);
        wl_surface_commit(w.surface);
    };
    commit();
    if (w.size.isEmpty()) {
        if (!roundTripsUntil([&] { return w.serial && !w.configuredSize.isEmpty(); },
                             QStringLiteral("the compositor gave the window no size")))
            return false;
        commit();
    }
    return roundTripsUntil([&] { return w.framed; }, QStringLiteral("the compositor drew no frame with the picture"));
}

std::optional<QPointF> ReferenceWindow::pointer()
{
    if (!wayland_.roundTrip())
        return std::nullopt;
    return objects_->pointerAt;
}

} // namespace Harness
