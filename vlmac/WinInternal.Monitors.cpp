// The display list: rebuilt from the displays the screen layer reports, or from the
// window system's monitors.
#include "vlmac/WinInternal.Monitors.h"

#include "platform/native/Display.h"
#include "platform/rtl/String.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cstdio>

namespace vlmac {

void TWinInternalMonitorList::Refresh(std::span<const TPhysicalDisplay> displays)
{
    FItems.clear();
    for (size_t i = 0; i < displays.size(); ++i) {
        const TPhysicalDisplay& display = displays[i];
        auto info = std::make_unique<TDisplayInfoImpl>();
        info->StateFlags = i == 0 ? 4 : 0;   // primary
        info->MonitorWidthMM = static_cast<int32_t>(rtl::Round(display.WidthMM));
        info->MonitorHeightMM = static_cast<int32_t>(rtl::Round(display.HeightMM));
        info->DeviceName = u"\\\\.\\DISPLAY" + rtl::IntToStr(static_cast<int64_t>(i + 1));
        info->StateFlags += 1;               // attached to the desktop
        std::printf("%d %d\n%u\n", info->MonitorWidthMM, info->MonitorHeightMM, display.UnitNumber);
        FItems.push_back(std::move(info));
    }
}

void TWinInternalMonitorList::Refresh()
{
    // The primary display first, then the others in the window system's order; the
    // index stands for the unit number.
    std::vector<native::TMonitor> monitors = native::Monitors();
    std::stable_partition(monitors.begin(), monitors.end(), [](const native::TMonitor& m) { return m.Primary; });
    std::vector<TPhysicalDisplay> displays;
    for (size_t i = 0; i < monitors.size(); ++i)
        displays.push_back({ double(monitors[i].WidthMM), double(monitors[i].HeightMM), uint32_t(i) });
    Refresh(displays);
}

}
