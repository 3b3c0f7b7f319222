/*
 * Times the first window map of a starting program and hashes the screen's pixels, over two
 * separate X connections. open() must succeed before the rest is used. watchForMap() starts a
 * thread that has events_ to itself until stopListening() joins it, and firstMap() joins it before
 * reading the result. screenPrint() uses only screen_ and the shared image, so it can run while
 * the thread listens.
 */
#include "support/X11StartupWatch.h"

#include <QHashFunctions>

#include <algorithm>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

// Xlib last: its macros (None, Bool, Status, ...) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace Bench {

namespace {

// Longest single wait of the listener, and so about the longest that stopListening() is held up by
// a thread that sees no event.
constexpr int kListenerPollMs = 5;

} // namespace

struct X11StartupWatch::SharedImage {
    XShmSegmentInfo segment{};
    XImage *image = nullptr;
    bool attached = false;
};

X11StartupWatch::X11StartupWatch() : shared_(std::make_unique<SharedImage>()) {}

X11StartupWatch::~X11StartupWatch()
{
    // The thread has to end before its connection is closed. The tests below also let an open()
    // that failed halfway be undone.
    stopListening();
    if (shared_->attached) {
        XShmDetach(screen_, &shared_->segment);
        XSync(screen_, False);
    }
    if (shared_->image) {
        // The pixels belong to the shared segment, which shmdt() releases below, not to the image.
        shared_->image->data = nullptr;
        XDestroyImage(shared_->image);
    }
    if (shared_->segment.shmaddr)
        shmdt(shared_->segment.shmaddr);
    if (events_)
        XCloseDisplay(events_);
    if (screen_)
        XCloseDisplay(screen_);
}

bool X11StartupWatch::open(const QString &display)
{
    const QByteArray name = display.toLocal8Bit();
    screen_ = XOpenDisplay(name.constData());
    events_ = XOpenDisplay(name.constData());
    if (!screen_ || !events_ || !XShmQueryExtension(screen_))
        return false;
    const int screen = DefaultScreen(screen_);
    XShmSegmentInfo &segment = shared_->segment;
    shared_->image = XShmCreateImage(screen_, DefaultVisual(screen_, screen), unsigned(DefaultDepth(screen_, screen)),
                                     ZPixmap, nullptr, &segment, unsigned(DisplayWidth(screen_, screen)),
                                     unsigned(DisplayHeight(screen_, screen)));
    if (!shared_->image)
        return false;
    // The row length includes any padding: 1920 x 1080 at four bytes a pixel takes 7680 * 1080 =
    // 8294400 bytes.
    const std::size_t bytes = std::size_t(shared_->image->bytes_per_line) * std::size_t(shared_->image->height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0)
        return false;
    void *memory = shmat(segment.shmid, nullptr, 0);
    // Marked for removal now: freed once both sides have let go of it.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (memory == reinterpret_cast<void *>(-1))
        return false;
    segment.shmaddr = shared_->image->data = static_cast<char *>(memory);
    segment.readOnly = False;
    shared_->attached = XShmAttach(screen_, &segment);
    XSync(screen_, False);
    return shared_->attached;
}

void X11StartupWatch::watchForMap()
{
    stopListening();
    mapped_ = false;
    stop_ = false;
    XSelectInput(events_, DefaultRootWindow(events_), SubstructureNotifyMask);
    // The selection is in force, and nothing older is queued, before the
    // program can start.
    XSync(events_, True);
    listener_ = std::thread([this] {
        pollfd fd{ConnectionNumber(events_), POLLIN, 0};
        while (!stop_) {
            // XPending() also takes in what has reached the socket. The queue must be empty before
            // poll() waits, since events Xlib has already read would not wake it.
            while (XPending(events_) > 0) {
                XEvent event;
                XNextEvent(events_, &event);
                if (event.type == MapNotify && !mapped_) {
                    // Written before the flag and read only after the join, so this plain field
                    // needs no lock.
                    mapTime_ = Clock::now();
                    mapped_ = true;
                }
            }
            if (!mapped_)
                poll(&fd, 1, kListenerPollMs);
            else
                return;
        }
    });
}

void X11StartupWatch::stopListening()
{
    stop_ = true;
    if (listener_.joinable())
        listener_.join();
    // With the thread joined, the connection can be used from here again; the events still queued
    // are thrown away.
    if (events_) {
        XSelectInput(events_, DefaultRootWindow(events_), NoEventMask);
        XSync(events_, True);
    }
}

std::optional<X11StartupWatch::Clock::time_point> X11StartupWatch::firstMap()
{
    stopListening();
    if (!mapped_)
        return std::nullopt;
    return mapTime_;
}

quint64 X11StartupWatch::screenPrint()
{
    XImage *image = shared_->image;
    // Zero stands for a failed read.
    if (!XShmGetImage(screen_, DefaultRootWindow(screen_), image, 0, 0, AllPlanes))
        return 0;
    return qHashBits(image->data, std::size_t(image->bytes_per_line) * std::size_t(image->height));
}

} // namespace Bench
