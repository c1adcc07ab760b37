/*
 * Wraps the GDK, GTK and Xlib calls the tests need behind plain types, so callers pass GdkPixbuf
 * and GdkWindow pointers as void* and X windows as unsigned long. Every function looks up the
 * default GDK display itself, so there is no shared state. The Xlib functions take the X Display
 * behind that GDK display, so they only work on the X11 backend.
 */
#include "tests/vlmac/GdkProbe.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <chrono>

namespace testsupport {

int PixbufWidth(const void* pixbuf)
{
    return gdk_pixbuf_get_width(static_cast<const GdkPixbuf*>(pixbuf));
}

int PixbufHeight(const void* pixbuf)
{
    return gdk_pixbuf_get_height(static_cast<const GdkPixbuf*>(pixbuf));
}

std::array<int, 4> PixbufPixel(const void* pixbuf, int x, int y)
{
    auto* image = static_cast<const GdkPixbuf*>(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(image);
    // The row offset uses the rowstride, because rows may be padded past width times channels. For
    // example, x=2 and y=1 on a 3-channel pixbuf with rowstride 12 start 12 + 6 = 18 bytes in. The
    // caller must keep x and y inside the pixbuf.
    const guchar* p = gdk_pixbuf_read_pixels(image) + y * gdk_pixbuf_get_rowstride(image) + x * channels;
    return { p[0], p[1], p[2], channels == 4 ? p[3] : 255 };
}

void* GdkWindowCursor(void* gdkWindow)
{
    return gdkWindow ? gdk_window_get_cursor(static_cast<GdkWindow*>(gdkWindow)) : nullptr;
}

bool WarpPointer(int x, int y)
{
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    gdk_device_warp(pointer, gdk_display_get_default_screen(display), x, y);
    // The sync flushes the warp to the X server before polling starts, so the loop reads the
    // server's answer rather than a stale position.
    gdk_display_sync(display);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        int px = -1, py = -1;
        gdk_device_get_position(pointer, nullptr, &px, &py);
        if (px == x && py == y)
            return true;
        // One non-blocking main-loop pass lets GDK handle pending events that may update the
        // pointer position; after 15 seconds the function gives up and returns false.
        g_main_context_iteration(nullptr, FALSE);
    }
    return false;
}

int XScreenWidth()
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    return DisplayWidth(display, DefaultScreen(display));
}

int XScreenHeight()
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    return DisplayHeight(display, DefaultScreen(display));
}

int XScreenCount()
{
    return ScreenCount(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
}

unsigned long MapForeignWindow(int x, int y, int width, int height)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;   // placed where asked, with or without a manager
    ::Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, unsigned(width), unsigned(height), 0,
                                    CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, window);
    // XSync waits until the server has created and mapped the window, so the window is already
    // there when the caller probes that point.
    XSync(display, False);
    return window;
}

void DestroyForeignWindow(unsigned long window)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    XDestroyWindow(display, window);
    // Syncing makes the window's removal visible to the next query at once.
    XSync(display, False);
}

}
