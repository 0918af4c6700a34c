#include "platform/linux/X11InputShape.h"

#include "platform/linux/XcbShell.h"

#include <xcb/shape.h>

#include <cstdlib>
#include <vector>

namespace X11InputShape {

bool available()
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c)
        return false;
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present;
}

namespace {

// The window and its ancestors below the root: the client and the frames around it.
QList<xcb_window_t> chainToRoot(xcb_connection_t *c, xcb_window_t window)
{
    QList<xcb_window_t> chain;
    xcb_window_t current = window;
    // A frame is a few levels deep at most; the bound guards against a broken tree.
    for (int depth = 0; depth < 8 && current != XCB_WINDOW_NONE; ++depth) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, current), nullptr);
        if (!tree)
            break;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        chain.append(current);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        current = parent;
    }
    return chain;
}

} // namespace

void apply(xcb_window_t window, bool passThrough)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || window == XCB_WINDOW_NONE || !available())
        return;
    for (xcb_window_t w : chainToRoot(c, window)) {
        if (passThrough)
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0, 0,
                                 nullptr);
        else
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0, XCB_PIXMAP_NONE);
    }
    xcb_flush(c);
}

void applyRectangles(xcb_window_t window, const QList<QRect> &rects)
{
    xcb_connection_t *c = XcbShell::connection();
    if (!c || window == XCB_WINDOW_NONE || !available())
        return;
    std::vector<xcb_rectangle_t> shape;
    shape.reserve(size_t(rects.size()));
    for (const QRect &r : rects)
        shape.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // An undecorated window sits at the origin of each frame around it.
    for (xcb_window_t w : chainToRoot(c, window))
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                             uint32_t(shape.size()), shape.data());
    xcb_flush(c);
}

} // namespace X11InputShape
