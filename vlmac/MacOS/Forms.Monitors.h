// VLMac.Forms, monitors: the monitor interface and its display record.
#pragma once

#include "platform/rtl/Types.h"

#include <cstdint>
#include <memory>

namespace vlmac {

// The monitor interface: one display's frame and work area (screen coordinates, origin
// at the top left as the window system gives them).
class IMonitor {
public:
    virtual ~IMonitor() = default;
    virtual int Left() const = 0;
    virtual int Height() const = 0;
    virtual int Top() const = 0;
    virtual int Width() const = 0;
    virtual rtl::TRect BoundsRect() const = 0;
    virtual rtl::TRect WorkareaRect() const = 0;
    // The window system's primary flag.
    virtual bool Primary() const = 0;
    virtual int MonitorNum() const = 0;
};
using IMonitorPtr = std::shared_ptr<IMonitor>;

class TMonitor final : public IMonitor {
public:
    TMonitor(const rtl::TRect& Bounds, const rtl::TRect& WorkArea, bool IsPrimary, int Num)
        : FBoundsRect(Bounds), FWorkAreaRect(WorkArea), FPrimary(IsPrimary), FMonitorNum(Num) { }
    int Left() const override { return FBoundsRect.Left; }
    int Height() const override { return FBoundsRect.Height(); }
    int Top() const override { return FBoundsRect.Top; }
    int Width() const override { return FBoundsRect.Width(); }
    rtl::TRect BoundsRect() const override { return FBoundsRect; }
    rtl::TRect WorkareaRect() const override { return FWorkAreaRect; }
    bool Primary() const override { return FPrimary; }
    int MonitorNum() const override { return FMonitorNum; }

private:
    rtl::TRect FBoundsRect;
    rtl::TRect FWorkAreaRect;
    bool FPrimary;
    int FMonitorNum;
};

enum class TMonitorDefaultTo : uint8_t { mdNearest, mdNull, mdPrimary };

}
