#include "harness/wayland/ReferenceWindow.h"

#include "harness/Wait.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

struct ReferenceWindow::Connection {
    wl_display *display = nullptr;
    wl_registry *registry = nullptr;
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

    ~Connection();

    static const wl_registry_listener registryListener;
    static const xdg_wm_base_listener wmBaseListener;
    static const xdg_surface_listener xdgSurfaceListener;
    static const xdg_toplevel_listener toplevelListener;
    static const wl_seat_listener seatListener;
    static const wl_pointer_listener pointerListener;
    static const wl_callback_listener frameListener;
};

const wl_registry_listener ReferenceWindow::Connection::registryListener = {
    .global = [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
        auto *c = static_cast<Connection *>(data);
        const auto bind = [&](const wl_interface *wanted, uint32_t speaks) {
            return wl_registry_bind(registry, name, wanted, std::min(version, speaks));
        };
        if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= kCompositorVersion)
            c->compositor = static_cast<wl_compositor *>(bind(&wl_compositor_interface, kCompositorVersion));
        else if (std::strcmp(interface, wl_shm_interface.name) == 0)
            c->shm = static_cast<wl_shm *>(bind(&wl_shm_interface, kShmVersion));
        else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
            c->wmBase = static_cast<xdg_wm_base *>(bind(&xdg_wm_base_interface, kWmBaseVersion));
            xdg_wm_base_add_listener(c->wmBase, &wmBaseListener, c);
        } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0)
            c->viewporter = static_cast<wp_viewporter *>(bind(&wp_viewporter_interface, kViewporterVersion));
        else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !c->seat) {
            c->seat = static_cast<wl_seat *>(bind(&wl_seat_interface, kSeatVersion));
            wl_seat_add_listener(c->seat, &seatListener, c);
        }
    },
    .global_remove = [](void *, wl_registry *, uint32_t) {},
};

const xdg_wm_base_listener ReferenceWindow::Connection::wmBaseListener = {
    .ping = [](void *, xdg_wm_base *base, uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const xdg_surface_listener ReferenceWindow::Connection::xdgSurfaceListener = {
    .configure = [](void *data, xdg_surface *, uint32_t serial) { static_cast<Connection *>(data)->serial = serial; },
};

const xdg_toplevel_listener ReferenceWindow::Connection::toplevelListener = {
    .configure = [](void *data, xdg_toplevel *, int32_t width, int32_t height, wl_array *) {
        static_cast<Connection *>(data)->configuredSize = QSize(width, height);
    },
    .close = [](void *, xdg_toplevel *) {},
    // Events of later versions than the one bound.
    .configure_bounds = nullptr,
    .wm_capabilities = nullptr,
};

// The seat gains its pointer once a pointer device exists (the test's
// virtual pointer); the window listens to it from then on.
const wl_seat_listener ReferenceWindow::Connection::seatListener = {
    .capabilities = [](void *data, wl_seat *seat, uint32_t capabilities) {
        auto *c = static_cast<Connection *>(data);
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
const wl_pointer_listener ReferenceWindow::Connection::pointerListener = [] {
    wl_pointer_listener l{};
    l.enter = [](void *data, wl_pointer *, uint32_t, wl_surface *, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Connection *>(data)->pointerAt = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
    };
    l.leave = [](void *data, wl_pointer *, uint32_t, wl_surface *) { static_cast<Connection *>(data)->pointerAt.reset(); };
    l.motion = [](void *data, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        static_cast<Connection *>(data)->pointerAt = QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y));
    };
    l.button = [](void *, wl_pointer *, uint32_t, uint32_t, uint32_t, uint32_t) {};
    l.axis = [](void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {};
    return l;
}();

const wl_callback_listener ReferenceWindow::Connection::frameListener = {
    .done = [](void *data, wl_callback *callback, uint32_t) {
        static_cast<Connection *>(data)->framed = true;
        wl_callback_destroy(callback);
    },
};

ReferenceWindow::Connection::~Connection()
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
    if (registry)
        wl_registry_destroy(registry);
    if (display) {
        wl_display_roundtrip(display);
        wl_display_disconnect(display);
    }
}

ReferenceWindow::ReferenceWindow() = default;

ReferenceWindow::~ReferenceWindow() = default;

bool ReferenceWindow::roundTrip()
{
    if (!connection_) {
        error_ = QStringLiteral("not connected to a compositor");
        return false;
    }
    if (wl_display_roundtrip(connection_->display) >= 0)
        return true;
    error_ = QStringLiteral("connection to the compositor lost: %1")
                 .arg(qt_error_string(wl_display_get_error(connection_->display)));
    return false;
}

bool ReferenceWindow::open(const QString &socket)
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
    // The first round trip announces the globals, the second the seat's capabilities.
    if (!roundTrip() || !roundTrip())
        return false;
    Connection &w = *connection_;
    if (!w.compositor || !w.shm || !w.wmBase || !w.viewporter) {
        error_ = QStringLiteral("the compositor at %1 lacks a compositor of version %2, shared memory, xdg-shell or "
                                "a viewporter")
                     .arg(socket)
                     .arg(kCompositorVersion);
        return false;
    }
    w.surface = wl_compositor_create_surface(w.compositor);
    w.viewport = wp_viewporter_get_viewport(w.viewporter, w.surface);
    w.xdgSurface = xdg_wm_base_get_xdg_surface(w.wmBase, w.surface);
    xdg_surface_add_listener(w.xdgSurface, &Connection::xdgSurfaceListener, &w);
    w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
    xdg_toplevel_add_listener(w.toplevel, &Connection::toplevelListener, &w);
    xdg_toplevel_set_title(w.toplevel, "reference window");
    xdg_toplevel_set_fullscreen(w.toplevel, nullptr);
    wl_surface_commit(w.surface);
    if (!waitFor([&] { return !roundTrip() || w.serial; }) || !w.serial) {
        if (error_.isEmpty())
            error_ = QStringLiteral("the compositor did not configure the window");
        return false;
    }
    return true;
}

void ReferenceWindow::close()
{
    connection_.reset();
}

QSize ReferenceWindow::logicalSize() const
{
    return connection_ ? connection_->configuredSize : QSize();
}

bool ReferenceWindow::show(const QImage &picture)
{
    if (!connection_)
        return roundTrip(); // fails and says why
    Connection &w = *connection_;
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const int stride = pixels.width() * kBytesPerPixel;
    SharedBuffer b;
    b.size = size_t(stride) * size_t(pixels.height());
    const int fd = memfd_create("velmora-reference-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(b.size)) != 0 ||
        (b.data = mmap(nullptr, b.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED) {
        error_ = QStringLiteral("cannot share %1 bytes with the compositor: %2").arg(b.size).arg(qt_error_string(errno));
        if (fd >= 0)
            ::close(fd);
        return false;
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
        wl_callback_add_listener(wl_surface_frame(w.surface), &Connection::frameListener, &w);
        wl_surface_commit(w.surface);
    };
    commit();
    if (w.size.isEmpty()) {
        if (!waitFor([&] { return !roundTrip() || (w.serial && !w.configuredSize.isEmpty()); }) ||
            w.configuredSize.isEmpty()) {
            if (error_.isEmpty())
                error_ = QStringLiteral("the compositor gave the window no size");
            return false;
        }
        commit();
    }
    if (!waitFor([&] { return !roundTrip() || w.framed; }) || !w.framed) {
        if (error_.isEmpty())
            error_ = QStringLiteral("the compositor drew no frame with the picture");
        return false;
    }
    return true;
}

std::optional<QPointF> ReferenceWindow::pointer()
{
    if (!roundTrip())
        return std::nullopt;
    return connection_->pointerAt;
}

} // namespace Harness
