// VLMac.WinInternal, monitors: the display list of the Windows-style layer.
#pragma once

#include "platform/rtl/Classes.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vlmac {

class TDisplayInfoImpl : public rtl::TObject {
    RTL_CLASS(TDisplayInfoImpl)
public:
    int32_t MonitorWidthMM = 0;
    int32_t MonitorHeightMM = 0;
    rtl::String DeviceName;
    rtl::String DeviceString;
    DWORD StateFlags = 0;
};

// What the screen layer reports of one active display.
struct TPhysicalDisplay {
    double WidthMM = 0;
    double HeightMM = 0;
    uint32_t UnitNumber = 0;
};

class TWinInternalMonitorList : public rtl::TObject {
    RTL_CLASS(TWinInternalMonitorList)
public:
    // Rebuilds the list from the active displays, the primary one first: names
    // "\\.\DISPLAYn", state 5 for the primary and 1 for the others; writes each display's
    // size and unit number to standard output.
    void Refresh(std::span<const TPhysicalDisplay> displays);
    // Refresh from the window system's monitors: the primary one first, physical
    // millimetres, the index as unit number.
    void Refresh();
    int Count() const { return static_cast<int>(FItems.size()); }
    const TDisplayInfoImpl& Items(int index) const { return *FItems.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<TDisplayInfoImpl>> FItems;
};

}
