/*
 * Fills solid rectangles in a widget's X window with core X requests, bypassing the widget's own
 * painting. A check of the window's visual comes first and yields a graphics context tied to that
 * window; the fills then reuse this context and remember its foreground, so that runs of one
 * colour cost one request each.
 */
#include "toolkit/X11DirectFill.h"

#include "toolkit/DisplayServer.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

X11DirectFill::~X11DirectFill()
{
    if (gc_ == 0)
        return;
    if (xcb_connection_t *connection = DisplayServer::x11Connection())
        xcb_free_gc(connection, gc_);
}

bool X11DirectFill::init()
{
    xcb_connection_t *conn = DisplayServer::x11Connection();
    if (!conn || !window_->isVisible())
        return false;
    const auto window = static_cast<xcb_window_t>(window_->winId());
    // Waits for a round trip to the server, which is why the outcome is kept in state_ and not
    // asked for at every fill.
    xcb_get_window_attributes_reply_t *attributes =
        xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr);
    if (!attributes)
        return false;
    const xcb_visualid_t visual = attributes->visual;
    std::free(attributes);

    int depth = 0;
    bool plainRgb = false;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(conn)); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t *v = visuals.data;
                if (v->visual_id != visual)
                    continue;
                depth = depths.data->depth;
                plainRgb = v->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v->red_mask == 0xFF0000 &&
                           v->green_mask == 0x00FF00 && v->blue_mask == 0x0000FF;
            }
        }
    }
    if (!plainRgb || (depth != 24 && depth != 32))
        return false;
    // At depth 32 the top byte is alpha, so it is set to keep fills opaque: 0x80FF0000 becomes
    // pixel 0xFFFF0000, at depth 24 0x00FF0000.
    alphaBits_ = depth == 32 ? 0xFF000000u : 0;
    if (gc_ != 0)
        xcb_free_gc(conn, gc_);
    drawable_ = window;
    gc_ = xcb_generate_id(conn);
    const uint32_t values[] = {0, 0}; // foreground, no graphics exposures
    xcb_create_gc(conn, gc_, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
    // Must match the foreground given above: at depth 24 a first black fill is pixel 0 and sends
    // no change.
    gcPixel_ = 0;
    gcPixelValid_ = true;
    return true;
}

bool X11DirectFill::available()
{
    // A new window id calls for a new context, since X ties one to the depth and root it was
    // created for.
    if (state_ == State::Untried ||
        (state_ == State::Available && drawable_ != static_cast<std::uint32_t>(window_->winId())))
        state_ = init() ? State::Available : State::Unavailable;
    return state_ == State::Available;
}

void X11DirectFill::fill(const QRect &rect, QRgb rgb)
{
    xcb_connection_t *conn = DisplayServer::x11Connection();
    const std::uint32_t pixel = (rgb & 0xFFFFFFu) | alphaBits_;
    if (!gcPixelValid_ || pixel != gcPixel_) {
        xcb_change_gc(conn, gc_, XCB_GC_FOREGROUND, &pixel);
        gcPixel_ = pixel;
        gcPixelValid_ = true;
    }
    // The protocol carries positions as signed 16-bit numbers, so `rect` must lie within -32768 to
    // 32767.
    const xcb_rectangle_t r{static_cast<int16_t>(rect.x()), static_cast<int16_t>(rect.y()),
                            static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rect.height())};
    xcb_poly_fill_rectangle(conn, drawable_, gc_, 1, &r);
}
