#pragma once
// The program's own view of a Wayland compositor, beside the toolkit's: the
// objects a window needs to be shown exactly at a fractional output scale,
// which the toolkit does not do itself (sub-surfaces, shared-memory buffers,
// viewports, the compositor's preferred fractional scale), and each output's
// mode and logical size, whose ratio is the output's exact scale where the
// compositor tells it no other way.
//
// The objects live on the toolkit's own display connection. After the first
// round trip their events go to the connection's default queue, which the
// toolkit dispatches on the main thread, so outputs added or changed later
// are seen there too.
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct wl_compositor;
struct wl_subcompositor;
struct wl_shm;
struct wl_registry;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct zxdg_output_manager_v1;
class QScreen;

class WaylandOutputs : public QObject {
    Q_OBJECT
public:
    // One wl_output as the compositor last described it.
    struct Output {
        WaylandOutputs *owner = nullptr;
        std::uint32_t globalName = 0;
        struct wl_output *output = nullptr;
        struct zxdg_output_v1 *xdgOutput = nullptr;
        QString name;
        QSize mode;           // the current mode, device pixels, before the output's transform
        bool rotated = false; // a transform of 90 or 270 degrees: the mode's width is the logical height
        QPoint logicalPosition;
        QSize logicalSize;
    };

    // The compositor's objects, bound on first use; null when the program
    // does not run on Wayland.
    static WaylandOutputs *instance();

    wl_compositor *compositor() const { return compositor_; }
    wl_subcompositor *subcompositor() const { return subcompositor_; }
    wl_shm *shm() const { return shm_; }
    wp_viewporter *viewporter() const { return viewporter_; }
    wp_fractional_scale_manager_v1 *fractionalScaleManager() const { return fractionalScaleManager_; }

    // Whether a window can be shown through a buffer of device pixels and a
    // viewport of its logical size.
    bool canShowThroughViewport() const;
    // Device pixels per logical pixel of the output `screen` shows, from its
    // mode and logical size; nothing when either is unknown.
    std::optional<double> modeScale(const QScreen *screen) const;

    // The scale an output's mode and logical size give: device width over
    // logical width (heights when rotated); nothing when either is unknown.
    static std::optional<double> modeScale(const Output &output);

signals:
    // An output's description changed (its mode, scale or logical size).
    void outputChanged();

private:
    WaylandOutputs() = default;
    bool bind();
    const Output *outputFor(const QScreen *screen) const;
    void addOutput(std::uint32_t name, std::uint32_t version);
    void describe(Output &output);

    struct Listeners;
    wl_registry *registry_ = nullptr;
    wl_compositor *compositor_ = nullptr;
    wl_subcompositor *subcompositor_ = nullptr;
    wl_shm *shm_ = nullptr;
    wp_viewporter *viewporter_ = nullptr;
    wp_fractional_scale_manager_v1 *fractionalScaleManager_ = nullptr;
    zxdg_output_manager_v1 *xdgOutputManager_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
};
