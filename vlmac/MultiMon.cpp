/*
 * Answers Win32-style monitor queries from a display list that comes from a replaceable source
 * function or, when none is set, from the native displays. MonitorFromWindow reduces a window to
 * its frame, MonitorFromRect reduces a rectangle to its centre, and MonitorFromPoint scans the
 * list in order.
 */
#include "vlmac/MultiMon.h"

#include "platform/fmx/Forms.h"
#include "platform/native/Display.h"
#include "vlmac/Windows.h"

namespace vlmac {

namespace {

TMonitorSource& monitorSource()
{
    // Starts empty, so the native list is used until SetMonitorSource installs a function.
    static TMonitorSource source;
    return source;
}

bool contains(const rtl::TRect& r, const rtl::TPoint& p)
{
    // Half-open on the right and bottom: with frames 0..1920 and 1920..3840, x = 1920 falls in the
    // second.
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

}

TMonitorSource SetMonitorSource(TMonitorSource Source)
{
    return std::exchange(monitorSource(), std::move(Source));
}

std::vector<TMonitorInfo> MonitorList()
{
    if (monitorSource())
        return monitorSource()();
    std::vector<TMonitorInfo> result;
    for (const native::TMonitor& m : native::Monitors())
        result.push_back({ m.Bounds, m.WorkArea, m.Primary });
    return result;
}

HMONITOR MonitorFromPoint(const rtl::TPoint& Point, DWORD Flags)
{
    const std::vector<TMonitorInfo> monitors = MonitorList();
    // Handles count from 1, which keeps 0 free for no monitor; where frames overlap, the earlier
    // display wins.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (contains(monitors[i].Bounds, Point))
            return HMONITOR(i + 1);
    if ((Flags == MONITOR_DEFAULTTOPRIMARY || Flags == MONITOR_DEFAULTTONEAREST) && !monitors.empty())
        return 1;
    return 0;
}

HMONITOR MonitorFromRect(const rtl::TRect& Rect, DWORD Flags)
{
    // Integer halves: Rect 100,100 to 301,200 gives the point 200,150.
    return MonitorFromPoint({ Rect.Left + Rect.Width() / 2, Rect.Top + Rect.Height() / 2 }, Flags);
}

HMONITOR MonitorFromWindow(HWND Window, DWORD Flags)
{
    rtl::TRect frame;
    if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(HWNDToObject(Window))) {
        // A form with a native handle uses that window's bounds; a handle that maps to no form
        // leaves frame default-constructed.
        frame = form->GetHandle() ? form->GetHandle()->Wnd().GetBounds() : form->GetBoundsRect();
    }
    return MonitorFromRect(frame, Flags);
}

}
