#pragma once
// The program's own view of a Wayland compositor, beside the toolkit's: the
// objects a window needs to be shown exactly at a fractional output scale,
// which the toolkit does not do itself (shared-memory buffers, viewports,
// the compositor's preferred fractional scale), and what each
// output says of its scale: its mode, its whole scale and its logical size
// (see ScaleChoice); and where GNOME offers it, its shell extension, which
// places a modal dialog over its window (WaylandShell).
//
// The objects live on the toolkit's own display connection. After the first
// round trip their events go to the connection's default queue, which the
// toolkit dispatches on the main thread, so outputs added or changed later
// are seen there too.
#include "toolkit/ScaleChoice.h"

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct wl_compositor;
struct wl_shm;
struct wl_registry;
struct wp_viewporter;
struct wp_fractional_scale_manager_v1;
struct zxdg_output_manager_v1;
struct gtk_shell1;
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
        int scale = 0;        // wl_output.scale; 0 until told
        QPoint logicalPosition;
        QSize logicalSize;
    };

    // The compositor's objects, bound on first use; null when the program
    // does not run on Wayland.
    static WaylandOutputs *instance();

    wl_compositor *compositor() const { return compositor_; }
    wl_shm *shm() const { return shm_; }
    wp_viewporter *viewporter() const { return viewporter_; }
    wp_fractional_scale_manager_v1 *fractionalScaleManager() const { return fractionalScaleManager_; }
    // GNOME's shell extensions to xdg-shell; null elsewhere.
    gtk_shell1 *gtkShell() const { return gtkShell_; }

    // Whether a window can be shown through a buffer of device pixels and a
    // viewport of its logical size.
    bool canShowThroughViewport() const { return missingForViewport().isEmpty(); }
    // What the compositor lacks for that, by name ("wp_viewporter", ...).
    QStringList missingForViewport() const;
    // What the output `screen` shows says of its scale: its mode as laid
    // out, its whole scale and its logical size; nothing of it when the
    // output is not known.
    ScaleReports reports(const QScreen *screen) const;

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
    wl_shm *shm_ = nullptr;
    wp_viewporter *viewporter_ = nullptr;
    wp_fractional_scale_manager_v1 *fractionalScaleManager_ = nullptr;
    gtk_shell1 *gtkShell_ = nullptr;
    zxdg_output_manager_v1 *xdgOutputManager_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
};
