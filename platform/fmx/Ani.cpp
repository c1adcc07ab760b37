/*
 * Runs animations from a timer. Start applies the first frame and turns a TTimer on; each tick,
 * step turns the elapsed monotonic time into a share from 0 to 1 and applies it, and a share of 1
 * goes to finish. finish applies the end, stops the timer, calls OnFinish and may free the
 * animation. The shared alive flag lets TAnimator::WaitAnimation notice that the animation was
 * freed.
 */
#include "platform/fmx/Ani.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Timers.h"
#include "platform/rtl/SysUtils.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

namespace fmx {

namespace {

// About 60 steps a second.
constexpr uint32_t StepInterval = 16;

}

TAnimation::TAnimation(rtl::TComponent* owner) : TFmxObject(owner) { }

// Clearing the shared flag tells any waiter holding a copy to stop reading this object.
TAnimation::~TAnimation()
{
    *FAlive = false;
    if (FTimer)
        rtl::Free(std::exchange(FTimer, nullptr));
}

void TAnimation::Start()
{
    // A restart turns the timer off without OnFinish before the time is reset.
    if (FRunning)
        StopAtCurrent();
    FTime = 0;
    FirstFrame();
    FRunning = true;
    ProcessAnimation();
    // A zero or negative duration never makes a timer: the end is applied and OnFinish runs at
    // once.
    if (FDuration <= 0) {
        FTime = 1;
        finish();
        return;
    }
    // The time is in microseconds, and step divides by 1e6. For example, 100000 µs gone with a
    // duration of 0.2 gives a share of 0.5.
    FStartTime = g_get_monotonic_time();
    if (!FTimer) {
        FTimer = rtl::New<TTimer>(nullptr);
        FTimer->SetEnabled(false);
        FTimer->SetInterval(StepInterval);
        FTimer->SetOnTimer(rtl::TNotifyEvent(this, &TAnimation::step));
    }
    FTimer->SetEnabled(true);
}

void TAnimation::Stop()
{
    if (!FRunning)
        return;
    FTime = 1;
    finish();
}

void TAnimation::StopAtCurrent()
{
    FRunning = false;
    if (FTimer)
        FTimer->SetEnabled(false);
}

void TAnimation::step(rtl::TObject*)
{
    if (!FRunning)
        return;
    const double elapsed = double(g_get_monotonic_time() - FStartTime) / 1e6;
    // Clamping makes a tick that comes late past the duration count as exactly 1.
    FTime = std::clamp(elapsed / FDuration, 0.0, 1.0);
    if (FTime >= 1) {
        finish();
        return;
    }
    ProcessAnimation();
    if (OnProcess)
        OnProcess(this);
}

void TAnimation::finish()
{
    ProcessAnimation();
    if (OnProcess)
        OnProcess(this);
    FRunning = false;
    if (FTimer)
        FTimer->SetEnabled(false);
    if (OnFinish)
        OnFinish(this);
    // Last: nothing touches the animation after this (the timer that called the step
    // may be freed with it; the loop's source lets go of it on its own).
    if (FAutoFreeOnFinish)
        rtl::Free(this);
}

// ---- TIntAnimation ---------------------------------------------------------------------

bool TIntAnimation::readValue(int& value) const
{
    auto* control = dynamic_cast<TControl*>(GetParent());
    if (!control)
        return false;
    if (rtl::SameText(FPropertyName, u"Position.X"))
        value = int(std::lround(control->GetPosition().X));
    else if (rtl::SameText(FPropertyName, u"Position.Y"))
        value = int(std::lround(control->GetPosition().Y));
    else
        return false;
    return true;
}

void TIntAnimation::writeValue(int value) const
{
    auto* control = dynamic_cast<TControl*>(GetParent());
    if (!control)
        return;
    const TPointF p = control->GetPosition();
    if (rtl::SameText(FPropertyName, u"Position.X"))
        control->SetPosition({ float(value), p.Y });
    else if (rtl::SameText(FPropertyName, u"Position.Y"))
        control->SetPosition({ p.X, float(value) });
}

void TIntAnimation::FirstFrame()
{
    int current = 0;
    // If the value cannot be read, the set StartValue stays.
    if (FStartFromCurrent && readValue(current))
        FStartValue = current;
}

void TIntAnimation::ProcessAnimation()
{
    // Linear: the share of the time is the share of the way, in 64 bits so that no
    // span of two integers overflows.
    const double value = double(FStartValue) + (double(int64_t(FStopValue) - FStartValue)) * NormalizedTime();
    // For example, start 10, stop 20 and share 0.25 give 12.5, which lround makes 13.
    writeValue(int(std::lround(value)));
}

// ---- TAnimator -------------------------------------------------------------------------

void TAnimator::StopPropertyAnimation(TFmxObject& target, rtl::StringView propertyName)
{
    // Only direct children of type TIntAnimation are checked.
    for (int i = 0; i < target.ChildrenCount(); ++i)
        if (auto* animation = dynamic_cast<TIntAnimation*>(target.Children(i)))
            if (animation->Running() && rtl::SameText(animation->GetPropertyName(), propertyName))
                animation->StopAtCurrent();
}

void TAnimator::WaitAnimation(const TAnimation& animation)
{
    // The flag is copied first because the animation may free itself inside HandleMessage.
    const std::shared_ptr<const bool> alive = animation.AliveFlag();
    while (*alive && animation.Running())
        Application().HandleMessage();
}

}
