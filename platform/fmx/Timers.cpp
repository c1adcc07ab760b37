#include "platform/fmx/Timers.h"

#include "platform/fmx/Application.h"
#include "platform/native/Callbacks.h"

#include <glib.h>

namespace fmx {

// The data of one running period. The loop's source owns it, so a timer freed inside
// its own OnTimer only clears Timer, and the source ends after the call returns.
struct TTimer::Tick {
    TTimer* Timer;
    guint Source = 0;

    static gboolean fire(gpointer data)
    {
        auto* tick = static_cast<Tick*>(data);
        native::Guarded([&] {
            if (tick->Timer)
                tick->Timer->DoOnTimer();
        });
        Application().WakeIdle();
        return tick->Timer ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
    }
    static void release(gpointer data) { delete static_cast<Tick*>(data); }
};

TTimer::TTimer(rtl::TComponent* owner) : TComponent(owner) { }

TTimer::~TTimer()
{
    stop();
}

void TTimer::SetEnabled(bool value)
{
    if (value == FEnabled)
        return;
    FEnabled = value;
    update();
}

void TTimer::SetInterval(uint32_t value)
{
    if (value == FInterval)
        return;
    FInterval = value;
    update();
}

void TTimer::SetOnTimer(const rtl::TNotifyEvent& handler)
{
    FOnTimer = handler;
    update();
}

void TTimer::DoOnTimer()
{
    if (FOnTimer)
        FOnTimer(this);
}

void TTimer::stop()
{
    if (!FTick)
        return;
    FTick->Timer = nullptr;
    // Removing the source that is firing right now is allowed; GLib keeps its data
    // until the call returns.
    g_source_remove(FTick->Source);
    FTick = nullptr;
}

void TTimer::update()
{
    stop();
    if (!FEnabled || FInterval == 0 || !FOnTimer)
        return;
    FTick = new Tick { this };
    FTick->Source = g_timeout_add_full(G_PRIORITY_DEFAULT, FInterval, Tick::fire, FTick, Tick::release);
}

}
