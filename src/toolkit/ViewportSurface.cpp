#include "toolkit/ViewportSurface.h"

#include "toolkit/DisplayServer.h"
#include "toolkit/ScaledDamage.h"
#include "toolkit/WaylandOutputs.h"

#include <QImage>
#include <QWidget>

#include <utility>

#include <wayland-client.h>

#include "viewporter-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

namespace {

// A compositor may hold three buffers at once: the one on screen, the one
// it composes the next frame from, and the one just committed (KWin does);
// the fourth is the one to draw into, so that the present that ends a
// pattern finds one free.
constexpr std::size_t kMostBuffers = 4;
constexpr std::size_t kBuffersAtRest = 2;
constexpr int kBytesPerPixel = 4;

} // namespace

// One shared-memory buffer of the window's device size. Its pixels are
// QImage::Format_RGB32, which is the compositor's XRGB8888: opaque, so the
// compositor blends nothing.
struct ViewportSurface::Buffer {
    wl_buffer *buffer = nullptr;
    void *memory = MAP_FAILED;
    std::size_t bytes = 0;
    QImage image;
    // Given to the compositor and not yet released.
    bool busy = false;
    // What this buffer lacks of the window's latest picture.
    QRegion missing;

    ~Buffer()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (memory != MAP_FAILED)
            munmap(memory, bytes);
    }

    static void release(void *data, wl_buffer *) { static_cast<Buffer *>(data)->busy = false; }
    static constexpr wl_buffer_listener listener{release};

    static std::unique_ptr<Buffer> make(wl_shm *shm, wl_event_queue *queue, QSize size)
    {
        auto made = std::make_unique<Buffer>();
        const int stride = size.width() * kBytesPerPixel;
        made->bytes = std::size_t(stride) * std::size_t(size.height());
        const int fd = memfd_create("velmora-viewport", MFD_CLOEXEC);
        if (fd < 0)
            return nullptr;
        if (ftruncate(fd, off_t(made->bytes)) != 0) {
            close(fd);
            return nullptr;
        }
        made->memory = mmap(nullptr, made->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (made->memory == MAP_FAILED) {
            close(fd);
            return nullptr;
        }
        wl_shm_pool *pool = wl_shm_create_pool(shm, fd, int(made->bytes));
        made->buffer = wl_shm_pool_create_buffer(pool, 0, size.width(), size.height(), stride, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);
        close(fd);
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(made->buffer), queue);
        wl_buffer_add_listener(made->buffer, &listener, made.get());
        made->image = QImage(static_cast<uchar *>(made->memory), size.width(), size.height(), stride,
                             QImage::Format_RGB32);
        made->missing = QRegion(made->image.rect());
        return made;
    }
};

std::unique_ptr<ViewportSurface> ViewportSurface::create(wl_surface *surface)
{
    WaylandOutputs *outputs = WaylandOutputs::instance();
    wl_display *display = DisplayServer::waylandDisplay();
    if (!surface || !display || !outputs || !outputs->canShowThroughViewport())
        return nullptr;
    return std::unique_ptr<ViewportSurface>(new ViewportSurface(display, surface));
}

ViewportSurface::ViewportSurface(wl_display *display, wl_surface *surface)
    : display_(display), queue_(wl_display_create_queue(display)), surface_(surface)
{
    viewport_ = wp_viewporter_get_viewport(WaylandOutputs::instance()->viewporter(), surface_);
}

// The surface stays the toolkit's, which destroys it with the window.
ViewportSurface::~ViewportSurface()
{
    if (frame_)
        wl_callback_destroy(frame_);
    buffers_.clear();
    wp_viewport_destroy(viewport_);
    wl_display_flush(display_);
    wl_event_queue_destroy(queue_);
}

// Dispatches the releases already read, after reading what the socket holds
// now, without waiting for more.
void ViewportSurface::dispatchReleases()
{
    while (wl_display_prepare_read_queue(display_, queue_) != 0)
        wl_display_dispatch_queue_pending(display_, queue_);
    wl_display_flush(display_);
    pollfd socket{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&socket, 1, 0) > 0)
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
    wl_display_dispatch_queue_pending(display_, queue_);
}

// A released buffer, or a new one while there are fewer than kMostBuffers;
// null when the compositor holds them all.
ViewportSurface::Buffer *ViewportSurface::freeBuffer(QSize size)
{
    for (const auto &buffer : buffers_)
        if (!buffer->busy)
            return buffer.get();
    if (buffers_.size() >= kMostBuffers)
        return nullptr;
    std::unique_ptr<Buffer> made = Buffer::make(WaylandOutputs::instance()->shm(), queue_, size);
    if (!made)
        return nullptr;
    buffers_.push_back(std::move(made));
    return buffers_.back().get();
}

// The frame callback comes on the presenter's own queue, like the releases.
void ViewportSurface::requestFrame()
{
    if (frame_)
        return;
    auto *wrapped = static_cast<wl_surface *>(wl_proxy_create_wrapper(surface_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue_);
    frame_ = wl_surface_frame(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    static constexpr wl_callback_listener listener{frameShown};
    wl_callback_add_listener(frame_, &listener, this);
}

void ViewportSurface::frameShown(void *data, wl_callback *callback, uint32_t)
{
    wl_callback_destroy(callback);
    static_cast<ViewportSurface *>(data)->frame_ = nullptr;
}

bool ViewportSurface::wantsAnotherBuffer()
{
    dispatchReleases();
    return buffers_.size() < kMostBuffers &&
           std::all_of(buffers_.cbegin(), buffers_.cend(), [](const auto &buffer) { return buffer->busy; });
}

void ViewportSurface::addBuffer(QWidget *window)
{
    if (size_.isEmpty() || window->size() != size_ || !wantsAnotherBuffer())
        return;
    std::unique_ptr<Buffer> made = Buffer::make(WaylandOutputs::instance()->shm(), queue_, size_);
    if (!made)
        return;
    window->render(&made->image, QPoint(0, 0), QRegion(made->image.rect()),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    made->missing = QRegion();
    buffers_.push_back(std::move(made));
}

void ViewportSurface::releaseSpareBuffers()
{
    dispatchReleases();
    for (auto buffer = buffers_.begin(); buffer != buffers_.end() && buffers_.size() > kBuffersAtRest;)
        buffer = (*buffer)->busy ? std::next(buffer) : buffers_.erase(buffer);
}

void ViewportSurface::resize(QSize size, QSize logicalSize)
{
    if (size != size_)
        buffers_.clear();
    size_ = size;
    if (logicalSize != logicalSize_) {
        logicalSize_ = logicalSize;
        wp_viewport_set_destination(viewport_, logicalSize.width(), logicalSize.height());
    }
}

void ViewportSurface::present(QWidget *window, const QRegion &region, QSize logicalSize, Pacing pacing)
{
    const QSize size = window->size();
    if (size.isEmpty() || logicalSize.isEmpty())
        return;
    const bool resized = size != size_ || logicalSize != logicalSize_;
    resize(size, logicalSize);
    const QRegion fresh = resized ? QRegion(QRect(QPoint(0, 0), size)) : region & QRect(QPoint(0, 0), size);
    for (const auto &buffer : buffers_)
        buffer->missing += fresh;
    const QRegion changed = std::exchange(skipped_, QRegion()) + fresh;
    if (changed.isEmpty())
        return;
    if (!configured_) {
        skipped_ = changed;
        return;
    }
    dispatchReleases(); // releases and the last frame callback
    Buffer *buffer = pacing == Pacing::OncePerFrame && frame_ ? nullptr : freeBuffer(size);
    if (!buffer) {
        skipped_ = changed;
        return;
    }
    // The region's bounding rectangle is rendered from its top-left corner,
    // which is placed at the same point of the buffer.
    const QRegion missing = std::exchange(buffer->missing, QRegion());
    window->render(&buffer->image, missing.boundingRect().topLeft(), missing,
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // The toolkit asks for its own buffer scale, which this commit would
    // apply too.
    wl_surface_set_buffer_scale(surface_, 1);
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    for (const QRect &rect : changed) {
        const QRect damage = scaledDamage(rect, size, logicalSize);
        wl_surface_damage_buffer(surface_, damage.x(), damage.y(), damage.width(), damage.height());
    }
    requestFrame();
    wl_surface_commit(surface_);
    buffer->busy = true;
    wl_display_flush(display_);
}

