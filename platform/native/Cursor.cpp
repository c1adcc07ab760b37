/*
 * Wraps GdkCursor objects made from a theme name, from RGBA pixels or from encoded image bytes,
 * and keeps the application's current cursor. FromImage decodes into tight RGBA rows and passes
 * them to FromPixels. FromPixels keeps those pixels and builds the GdkCursor when there is a
 * display. SetApplicationCursor records one cursor in module state and asks each window in
 * TNativeWindow::AllWindows to apply it. The destructor clears that record when the current cursor
 * dies. The pointer functions use the default display's seat. WindowAtPoint asks the X server for
 * its stacking order and maps the window hit back to one of ours.
 */
#include "platform/native/Cursor.h"

#include "platform/native/Window.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstring>

namespace native {

namespace {

// Not owned: it only points at a cursor that its owner keeps alive.
const TNativeCursor* applicationCursor = nullptr;

// The core X cursor that plays each theme name's role.
GdkCursorType coreCursorOf(const std::string& name)
{
    struct Row {
        const char* Name;
        GdkCursorType Type;
    };
    static constexpr Row rows[] = {
        { "default", GDK_LEFT_PTR },
        { "text", GDK_XTERM },
        { "crosshair", GDK_CROSSHAIR },
        { "ew-resize", GDK_SB_H_DOUBLE_ARROW },
        { "ns-resize", GDK_SB_V_DOUBLE_ARROW },
        { "not-allowed", GDK_CIRCLE },
        { "pointer", GDK_HAND2 },
        { "copy", GDK_PLUS },
    };
    for (const Row& row : rows)
        if (name == row.Name)
            return row.Type;
    // A name missing from the table gets the plain arrow.
    return GDK_LEFT_PTR;
}

}

TNativeCursor::~TNativeCursor()
{
    // Windows that show the cursor hold their own reference on it.
    if (applicationCursor == this)
        applicationCursor = nullptr;
    // Null when the cursor was made without a display.
    if (FCursor)
        g_object_unref(FCursor);
}

std::unique_ptr<TNativeCursor> TNativeCursor::FromName(const std::string& name)
{
    std::unique_ptr<TNativeCursor> cursor(new TNativeCursor);
    cursor->FName = name;
    GdkDisplay* display = gdk_display_get_default();
    // Without a display, the cursor keeps its name but has no GdkCursor.
    if (display) {
        GdkCursor* gdkCursor = gdk_cursor_new_from_name(display, name.c_str());
        // The theme lookup comes first; the core cursor is used only when the theme has no such
        // name.
        if (!gdkCursor)
            gdkCursor = gdk_cursor_new_for_display(display, coreCursorOf(name));
        cursor->FCursor = gdkCursor;
    }
    return cursor;
}

std::unique_ptr<TNativeCursor> TNativeCursor::FromPixels(int width, int height, std::vector<uint8_t> rgba, int hotX,
                                                         int hotY)
{
    // The buffer must hold at least width * height * 4 bytes: a 2x2 image needs 16. Extra bytes
    // are kept but not drawn.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        return nullptr;
    std::unique_ptr<TNativeCursor> cursor(new TNativeCursor);
    cursor->FWidth = width;
    cursor->FHeight = height;
    // Clamped into the image: with a width of 16, hotX 20 becomes 15 and -3 becomes 0.
    cursor->FHotX = std::clamp(hotX, 0, width - 1);
    cursor->FHotY = std::clamp(hotY, 0, height - 1);
    cursor->FPixels = std::move(rgba);
    GdkDisplay* display = gdk_display_get_default();
    if (display) {
        GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        // The pixbuf's rowstride may exceed width * 4, so rows are copied one at a time rather
        // than in one block.
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels + size_t(y) * size_t(stride), cursor->FPixels.data() + size_t(y) * size_t(width) * 4,
                        size_t(width) * 4);
        cursor->FCursor = gdk_cursor_new_from_pixbuf(display, pixbuf, cursor->FHotX, cursor->FHotY);
        // The pixbuf is released once the cursor has been made from it.
        g_object_unref(pixbuf);
    }
    return cursor;
}

std::unique_ptr<TNativeCursor> TNativeCursor::FromImage(const std::string& bytes, int hotX, int hotY)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    // Close runs even after a failed write, and both must succeed.
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
    GdkPixbuf* loaded = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    std::unique_ptr<TNativeCursor> cursor;
    if (loaded) {
        // Images without alpha gain a fully opaque channel, so each pixel has the four bytes
        // FromPixels expects.
        GdkPixbuf* pixbuf = gdk_pixbuf_add_alpha(loaded, FALSE, 0, 0, 0);
        const int width = gdk_pixbuf_get_width(pixbuf);
        const int height = gdk_pixbuf_get_height(pixbuf);
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        // Packed tightly, width * 4 bytes per row, which drops any rowstride padding.
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        for (int y = 0; y < height; ++y)
            std::memcpy(rgba.data() + size_t(y) * size_t(width) * 4, pixels + size_t(y) * size_t(stride),
                        size_t(width) * 4);
        g_object_unref(pixbuf);
        cursor = FromPixels(width, height, std::move(rgba), hotX, hotY);
    }
    // The loader owns the pixbuf it decoded, so releasing the loader releases that pixbuf too.
    g_object_unref(loader);
    return cursor;
}

void SetApplicationCursor(const TNativeCursor* cursor)
{
    applicationCursor = cursor;
    for (TNativeWindow* window : TNativeWindow::AllWindows())
        window->ApplyCursor();
}

const TNativeCursor* ApplicationCursor()
{
    return applicationCursor;
}

rtl::TPoint PointerPosition()
{
    GdkDisplay* display = gdk_display_get_default();
    // With no display or no pointer the position is (0, 0).
    if (!display)
        return {};
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return {};
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    return { x, y };
}

void WarpPointer(const rtl::TPoint& point)
{
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return;
    GdkSeat* seat = gdk_display_get_default_seat(display);
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer)
        return;
    gdk_device_warp(pointer, gdk_display_get_default_screen(display), point.X, point.Y);
    // Flushing sends the warp now rather than on the loop's next pass.
    gdk_display_flush(display);
}

namespace {

// The child of the root window that holds `window` (itself, or the frame around it).
::Window topLevelOf(Display* display, ::Window window)
{
    for (;;) {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        // A failed query, for example for a window that has gone, gives 0, which matches no hit.
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        // A parent equal to the root means this window is the top level: the window itself, or the
        // frame around it.
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

}

TNativeWindow* WindowAtPoint(const rtl::TPoint& point)
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    // The stacking query needs Xlib, so any display other than X11 gives nullptr.
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay))
        return nullptr;
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    ::Window root = GDK_WINDOW_XID(gdk_get_default_root_window());
    // Syncing first keeps errors from earlier requests out of the trap; errors raised in between,
    // such as for a window destroyed during the walk, are then ignored.
    gdk_display_sync(gdkDisplay);
    gdk_x11_display_error_trap_push(gdkDisplay);
    ::Window rootReturn = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    ::Window hit = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        // Children come bottom first: the topmost one that shows the point wins.
        for (unsigned i = count; i-- > 0 && !hit;) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(display, children[i], &a))
                continue;
            // Windows that are not viewable, and input-only windows, show nothing and cannot be
            // hit.
            if (a.map_state != IsViewable || a.c_class == InputOnly)
                continue;
            // x and y are the outer corner, so the border counts on both sides: a width of 100
            // with a border of 1 covers 102 pixels.
            const int width = a.width + 2 * a.border_width;
            const int height = a.height + 2 * a.border_width;
            if (point.X >= a.x && point.X < a.x + width && point.Y >= a.y && point.Y < a.y + height)
                hit = children[i];
        }
        if (children)
            XFree(children);
    }
    TNativeWindow* result = nullptr;
    if (hit) {
        for (TNativeWindow* window : TNativeWindow::AllWindows()) {
            auto* gdkWindow = static_cast<GdkWindow*>(window->GdkToplevelHandle());
            // Each of our windows is compared by its top-level ancestor, so a hit on a frame finds
            // the window inside it.
            if (gdkWindow && topLevelOf(display, GDK_WINDOW_XID(gdkWindow)) == hit) {
                result = window;
                break;
            }
        }
    }
    gdk_x11_display_error_trap_pop_ignored(gdkDisplay);
    return result;
}

}
