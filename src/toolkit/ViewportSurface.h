#pragma once
// A window's pixels shown one buffer pixel to one device pixel on a Wayland
// output of fractional scale.
//
// The toolkit draws such a window at the output's scale rounded up to a
// whole number, and the compositor shrinks that picture onto the device
// pixels. A ViewportSurface takes the window's own surface over instead:
// the toolkit draws nothing there (the window's updates are off, see
// ViewportPresenter), and the surface carries buffers of the window's size in
// device pixels, attached at buffer scale 1, which a viewport shows at the
// window's logical size, so the compositor places every buffer pixel on one
// device pixel. Input comes to the surface as before.
//
// A buffer is attached only once the compositor has configured the window
// (configured()); what is presented before waits for that.
//
// Buffers are made as they are needed, up to four, and reused once the
// compositor releases them; nothing ever waits for a release. A present
// that finds every buffer held is left for the next one (hasSkipped). Once
// the window is at rest, all but two are let go (releaseSpareBuffers).
#include <QRegion>
#include <QSize>

#include <cstdint>

#include <memory>
#include <vector>

struct wl_buffer;
struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_surface;
struct wp_viewport;
class QWidget;

class ViewportSurface {
public:
    // On `surface`, the window's own. Null when the compositor lacks what it
    // needs (see WaylandOutputs::canShowThroughViewport).
    static std::unique_ptr<ViewportSurface> create(wl_surface *surface);
    ~ViewportSurface();
    ViewportSurface(const ViewportSurface &) = delete;
    ViewportSurface &operator=(const ViewportSurface &) = delete;

    // When a present reaches the compositor. One made while a pattern is
    // drawn goes out at most once a frame: while the compositor has not yet
    // shown the last buffer presented, the region waits for the next present
    // instead. The compositor shows at most one picture a frame, and one made
    // sooner would only cost a copy of the window and a texture upload to be
    // replaced unseen.
    enum class Pacing { Now, OncePerFrame };

    // Renders `region` of `window` (the whole of it when the window's size
    // changed), and whatever an earlier skipped present left, into a buffer
    // of `window`'s size and shows it at `logicalSize`. The window's
    // coordinates are device pixels. Skipped, and left for the next present,
    // when every buffer is held or the pacing says so.
    void present(QWidget *window, const QRegion &region, QSize logicalSize, Pacing pacing = Pacing::Now);

    // Whether a present skipped for want of a buffer (or for its pacing)
    // left something not yet shown. What waits for the window's first
    // configure is not counted: the configure brings a present of its own.
    bool hasSkipped() const { return configured_ && !skipped_.isEmpty(); }

    // The compositor has configured the window (its first configure, or a
    // new size or state): buffers may be attached from now on, and the next
    // present's commit applies the configure.
    void configured() { configured_ = true; }

    // Whether the compositor holds every buffer and another may be made.
    bool wantsAnotherBuffer();
    // Makes one more buffer while nothing waits for it, and renders `window`
    // into it whole, so that no present of a pattern waits for a buffer to
    // be made and its memory to be touched for the first time.
    void addBuffer(QWidget *window);
    // Lets go of the buffers the compositor has released, beyond the two
    // that a window at rest needs: the one on screen and one to draw the
    // next change into.
    void releaseSpareBuffers();

private:
    struct Buffer;
    ViewportSurface(wl_display *display, wl_surface *surface);
    Buffer *freeBuffer(QSize size);
    void dispatchReleases();
    void resize(QSize size, QSize logicalSize);
    void requestFrame();
    static void frameShown(void *data, wl_callback *callback, uint32_t time);

    wl_display *display_;
    // Buffer releases come on a queue of the presenter's own, which it reads
    // itself: the pattern being drawn keeps the main thread from the
    // toolkit's queue until it is complete.
    wl_event_queue *queue_;
    wl_surface *surface_; // the toolkit's
    wp_viewport *viewport_ = nullptr;
    bool configured_ = false;
    QSize size_;
    QSize logicalSize_;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    // Asked for with a commit while none was outstanding; null once the
    // compositor has drawn the surface after that commit. Commits made in
    // between ask for none: a present while drawing only waits until the
    // compositor has come round to a frame of its own since.
    wl_callback *frame_ = nullptr;
    // Changed since the buffer last shown, by presents that were skipped.
    QRegion skipped_;
};
