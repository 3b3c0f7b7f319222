#pragma once
// TForm: the borderless top-level window. Its client area is kept in an image
// of exactly the client size; painting copies that image one to one, so the
// colour drawn is the colour shown, and any part of the window the window
// system exposes again gets its pixels back. The image is made when something
// first needs its pixels (the canvas draws, or it is read); until then the
// whole client area is the background colour. The launcher covers the client
// area, so a start-up that shows only the launcher never makes it.
#include "toolkit/Canvas.h"
#include "toolkit/ClickRule.h"
#include "toolkit/Color.h"
#include "toolkit/ColorHolder.h"
#include "toolkit/NotifyEvent.h"

#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ScreenPresenter;

class TForm : public QWidget, public TColorHolder {
    Q_OBJECT
public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    TNotifyEvent OnClick;
    TNotifyEvent OnResize;
    TNotifyEvent OnShow;

    // The background colour; setting it fills the whole client area with it.
    TColor Color() const { return color_; }
    void setColor(TColor color);
    TColor backgroundColor() const override { return color_; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // No border: the outer size is the client size.
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    int Width() const { return width(); }
    int Height() const { return height(); }

    TCanvas Canvas;
    const QImage &surface() const { return ensureSurface(); }
    ScreenPresenter *presenter() const { return presenter_.get(); }

    // Bounds the window takes whenever it is neither full screen nor maximised.
    void setNormalBounds(const QRect &bounds) { normalBounds_ = bounds; }
    // Shows the window borderless over the whole screen where the user is:
    // on X11 the screen under the mouse pointer, on Wayland the output the
    // compositor chooses (the focused one).
    void showFullScreenOnPointerScreen();
    // Paints everything pending (background, uncovered areas) onto the screen
    // and sends it to the display server now, so that drawing that follows
    // is not painted over later.
    void ShowBackgroundNow();
    void Close() { close(); }
    // Runs `action` from the event loop once the window has first been shown
    // and painted on screen: for work the first picture need not wait for.
    void afterFirstPaint(std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QImage &ensureSurface() const;
    void resizeSurface();
    void followScreen(QScreen *screen);
    void showAgainAtNewScale();

    TColor color_ = clWhite;
    // Made on first use by ensureSurface(), which a const reader may call.
    mutable QImage surface_;
    mutable std::unique_ptr<uchar[]> surfaceBits_;
    std::vector<std::function<void()>> afterFirstPaint_;
    std::unique_ptr<ScreenPresenter> presenter_;
    ClickRule click_;
    QRect normalBounds_;
    // The native window has been exposed since it was last asked to show
    // full screen.
    bool exposed_ = false;
    // A window manager took full screen away before the window was exposed:
    // it is asked for again at the first expose.
    bool askFullScreenOnExpose_ = false;
    QMetaObject::Connection screenGeometryConnection_;
};
