#include "platform/native/Display.h"

#include <gtk/gtk.h>

namespace native {

namespace {

bool initialized = false;

rtl::TRect rectOf(const GdkRectangle& r)
{
    return { r.x, r.y, r.x + r.width, r.y + r.height };
}

}

bool Initialize()
{
    if (initialized)
        return true;
    // Our drawing reads pixels back from X (window captures) and the key mapping is
    // X's: the X11 backend is the one we stand on, even on a Wayland session.
    gdk_set_allowed_backends("x11");
    initialized = gtk_init_check(nullptr, nullptr);
    return initialized;
}

bool IsInitialized()
{
    return initialized;
}

std::vector<TMonitor> Monitors()
{
    std::vector<TMonitor> result;
    GdkDisplay* display = gdk_display_get_default();
    if (!display)
        return result;
    int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle geometry, workArea;
        gdk_monitor_get_geometry(monitor, &geometry);
        gdk_monitor_get_workarea(monitor, &workArea);
        TMonitor info;
        info.Bounds = rectOf(geometry);
        info.WorkArea = rectOf(workArea);
        info.Primary = gdk_monitor_is_primary(monitor);
        info.WidthMM = gdk_monitor_get_width_mm(monitor);
        info.HeightMM = gdk_monitor_get_height_mm(monitor);
        result.push_back(info);
    }
    bool anyPrimary = false;
    for (const TMonitor& m : result)
        anyPrimary = anyPrimary || m.Primary;
    if (!anyPrimary && !result.empty())
        result.front().Primary = true;
    return result;
}

}
