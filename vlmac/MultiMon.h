// VLMac.MultiMon: the Win32-style monitor functions over the displays of the window
// system. A monitor handle is a display's index plus one; 0 is no monitor.
#pragma once

#include "platform/rtl/Types.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <functional>
#include <vector>

namespace vlmac {

using HMONITOR = uintptr_t;
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;

// One display: its frame and work area in screen coordinates (origin top left, as the
// window system gives them) and the window system's primary flag.
struct TMonitorInfo {
    rtl::TRect Bounds;
    rtl::TRect WorkArea;
    bool Primary = false;
};
using TMonitorSource = std::function<std::vector<TMonitorInfo>()>;
// Replaces the list of displays (an empty function: the window system's); returns the
// previous source. Tests give several displays this way.
TMonitorSource SetMonitorSource(TMonitorSource Source);
// The displays in the window system's order.
std::vector<TMonitorInfo> MonitorList();

// The first monitor whose frame holds the point; with none, MONITOR_DEFAULTTOPRIMARY and
// MONITOR_DEFAULTTONEAREST give the first monitor, other flags 0.
HMONITOR MonitorFromPoint(const rtl::TPoint& Point, DWORD Flags);
// MonitorFromPoint of the rectangle's centre.
HMONITOR MonitorFromRect(const rtl::TRect& Rect, DWORD Flags);
// MonitorFromRect of the frame of the window's form.
HMONITOR MonitorFromWindow(HWND Window, DWORD Flags);

}
