// Animations: a value of an object changed over time by the event loop, and the
// animator that starts, stops and waits for them.
#pragma once

#include "platform/fmx/Controls.h"

#include <cstdint>
#include <memory>

namespace fmx {

enum class TInterpolationType : uint8_t { Linear };

// An animation of its parent object. Start runs it from the event loop's timer (about
// 60 steps a second) for Duration seconds; each step applies the share of the time gone
// (0..1) and calls OnProcess; the last step applies 1, stops and calls OnFinish.
class TAnimation : public TFmxObject {
    RTL_CLASS(TAnimation, TFmxObject)
public:
    explicit TAnimation(rtl::TComponent* owner);
    ~TAnimation() override;

    double GetDuration() const { return FDuration; }
    void SetDuration(double seconds) { FDuration = seconds; }
    TInterpolationType GetInterpolation() const { return FInterpolation; }
    void SetInterpolation(TInterpolationType value) { FInterpolation = value; }
    // The animation frees itself after its last step (after OnFinish).
    bool GetAutoFreeOnFinish() const { return FAutoFreeOnFinish; }
    void SetAutoFreeOnFinish(bool value) { FAutoFreeOnFinish = value; }
    bool Running() const { return FRunning; }
    // The share of the duration gone at the last step, 0..1.
    double NormalizedTime() const { return FTime; }

    // Applies the start (share 0) and runs; a zero or negative duration ends at once.
    void Start();
    // Applies the end, stops and calls OnFinish (nothing when not running).
    void Stop();
    // Stops where the animation is, without OnFinish.
    void StopAtCurrent();

    rtl::TNotifyEvent OnProcess;
    rtl::TNotifyEvent OnFinish;

    // False once the animation is freed: a waiter keeps a copy.
    std::shared_ptr<const bool> AliveFlag() const { return FAlive; }

protected:
    // Applies the value for the share of the time gone.
    virtual void ProcessAnimation() = 0;
    // Called by Start before the first step.
    virtual void FirstFrame() { }

private:
    void step(rtl::TObject*);
    void finish();

    double FDuration = 0.2;
    TInterpolationType FInterpolation = TInterpolationType::Linear;
    bool FAutoFreeOnFinish = false;
    bool FRunning = false;
    double FTime = 0;
    int64_t FStartTime = 0;
    TTimer* FTimer = nullptr;   // owned
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// Animates an integer property of its parent from StartValue (or the current value with
// StartFromCurrent) to StopValue, rounding each step. The properties are "Position.X"
// and "Position.Y" of a control; with any other name, or a parent that is no control,
// the steps change nothing.
class TIntAnimation : public TAnimation {
    RTL_CLASS(TIntAnimation, TAnimation)
public:
    using TAnimation::TAnimation;

    const rtl::String& GetPropertyName() const { return FPropertyName; }
    void SetPropertyName(const rtl::String& name) { FPropertyName = name; }
    int GetStartValue() const { return FStartValue; }
    void SetStartValue(int value) { FStartValue = value; }
    int GetStopValue() const { return FStopValue; }
    void SetStopValue(int value) { FStopValue = value; }
    bool GetStartFromCurrent() const { return FStartFromCurrent; }
    void SetStartFromCurrent(bool value) { FStartFromCurrent = value; }

protected:
    void FirstFrame() override;
    void ProcessAnimation() override;

private:
    bool readValue(int& value) const;
    void writeValue(int value) const;

    rtl::String FPropertyName;
    int FStartValue = 0;
    int FStopValue = 0;
    bool FStartFromCurrent = false;
};

class TAnimator {
public:
    // Stops (StopAtCurrent) every running animation among the target's children that
    // animates the property (names compared without regard to case).
    static void StopPropertyAnimation(TFmxObject& target, rtl::StringView propertyName);
    // Runs the event loop, waiting for its events, until the animation has stopped or
    // has been freed.
    static void WaitAnimation(const TAnimation& animation);
};

}
