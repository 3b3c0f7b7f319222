#pragma once
// A window's pixels shown one buffer pixel to one device pixel on a Wayland
// output of fractional scale.
//
// The toolkit draws such a window at the output's scale rounded up to a
// whole number, and the compositor shrinks that picture onto the device
// pixels. A ViewportSurface is a sub-surface of the window's own surface,
// stacked over all of it: its buffers are the window's size in device
// pixels, attached at buffer scale 1, and a viewport shows each at the
// window's logical size, so the compositor places every buffer pixel on one
// device pixel. It takes no input: pointer events go to the window's surface
// beneath it, as before.
//
// The window's own surface, wholly covered, shows one black pixel stretched
// by a viewport of its own to the window's logical size (coverWindow): the
// toolkit draws nothing there, so that its copy of the window, at the whole
// scale, costs no memory at all.
//
// The sub-surface is desynchronised: what is presented reaches the screen
// without waiting for the window's own commits, except the first buffer,
// which shows together with the window's first one.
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
struct wl_subsurface;
struct wl_surface;
struct wp_viewport;
class QWidget;

class ViewportSurface {
public:
    // Over `parent`, the window's own surface. Null when the compositor
    // lacks what it needs (see WaylandOutputs::canShowThroughViewport).
    static std::unique_ptr<ViewportSurface> create(wl_surface *parent);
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

    // Whether a skipped present left something not yet shown.
    bool hasSkipped() const { return !skipped_.isEmpty(); }

    // Gives the window's own surface its one-pixel picture at `logicalSize`
    // and commits it: after every configure of the window, which the
    // compositor may wait for before it shows the window's new state.
    void coverWindow(QSize logicalSize);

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
    ViewportSurface(wl_display *display, wl_surface *parent);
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
    wl_surface *parent_;
    wp_viewport *parentViewport_ = nullptr;
    std::unique_ptr<Buffer> parentPixel_;
    QSize parentSize_;
    wl_surface *surface_ = nullptr;
    wl_subsurface *subsurface_ = nullptr;
    wp_viewport *viewport_ = nullptr;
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
