// The timer component: calls OnTimer every Interval milliseconds while enabled, from
// the event loop on the main thread.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Events.h"

#include <cstdint>

namespace fmx {

class TTimer : public rtl::TComponent {
    RTL_CLASS(TTimer, rtl::TComponent)
public:
    explicit TTimer(rtl::TComponent* owner);
    ~TTimer() override;

    // Enabled by default, as the component is; it runs once it has a handler.
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool value);
    // Milliseconds; 0 stops the timer. Changing it starts the period again.
    uint32_t GetInterval() const { return FInterval; }
    void SetInterval(uint32_t value);
    const rtl::TNotifyEvent& GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(const rtl::TNotifyEvent& handler);

    // True while the event loop has a running period for the timer.
    bool IsRunning() const { return FTick != nullptr; }

protected:
    // Calls OnTimer; the loop calls this each period.
    virtual void DoOnTimer();

private:
    struct Tick;
    void update();
    void stop();

    bool FEnabled = true;
    uint32_t FInterval = 1000;
    rtl::TNotifyEvent FOnTimer;
    Tick* FTick = nullptr;   // owned by the loop's timeout source
};

}
