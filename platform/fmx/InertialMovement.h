// The calculator of inertial scrolling: where the viewport of a scrolling control
// stands, which bounds it keeps to (its targets), whether a drag is under way and
// whether auto-showing scroll bars are shown.
//
// This platform animates nothing: every move applies at once and the viewport never
// passes its Min and Max targets, so the velocity is always low and the bars' opacity
// is 0 or 1. The behaviour flags (Animation, BoundsAnimation, AutoShowing, touch
// tracking) are kept as set; touch tracking decides whether a drag moves the viewport,
// AutoShowing whether the bars are shown only while scrolling.
#pragma once

#include "platform/fmx/Types.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"

#include <vector>

namespace fmx {

enum TTouchTrackingFlag : uint8_t { ttVertical = 1 << 0, ttHorizontal = 1 << 1 };
using TTouchTracking = uint8_t;

class TAniCalculations : public rtl::TPersistent {
    RTL_CLASS(TAniCalculations, rtl::TPersistent)
public:
    enum class TTargetType : uint8_t { Other, Min, Max };
    struct TTarget {
        TTargetType TargetType = TTargetType::Other;
        TPointF Point;
        friend bool operator==(const TTarget&, const TTarget&) = default;
    };

    explicit TAniCalculations(rtl::TPersistent* AOwner);

    // ---- Position and bounds
    TPointF GetViewportPosition() const { return FViewportPosition; }
    // Kept within the Min and Max targets; a change is reported (DoChanged).
    void SetViewportPosition(const TPointF& Value);
    // Replaces the targets; a viewport outside the new Min and Max targets is brought
    // inside at once.
    void SetTargets(const std::vector<TTarget>& Targets);
    const std::vector<TTarget>& GetTargets() const { return FTargets; }
    int TargetCount() const { return int(FTargets.size()); }
    // The target of that kind, or nullptr.
    const TTarget* FindTarget(TTargetType Kind) const;

    // ---- Pointer input (the scrolling control's coordinates)
    // A press starts a drag; with touch tracking on, it also starts scrolling (DoStart).
    void MouseDown(float X, float Y);
    // While down: the drag counts as a move once it went past a few pixels, and the
    // viewport follows it in the tracked directions.
    void MouseMove(float X, float Y);
    void MouseUp(float X, float Y);
    void MouseLeave();
    // Moves the viewport by the offset at once.
    void MouseWheel(float X, float Y);

    bool GetDown() const { return FDown; }
    bool GetMoved() const { return FMoved; }
    // Nothing moves by itself here: always true.
    bool LowVelocity() const { return true; }

    // ---- Auto-showing bars
    bool GetShown() const { return FShown; }
    // A change of what is shown is reported (the bars' opacity follows).
    void SetShown(bool Value);
    // 1 unless the bars auto-show and are not shown now.
    float GetOpacity() const { return !FAutoShowing || FShown ? 1.0f : 0.0f; }

    // ---- Behaviour
    bool GetAveraging() const { return FAveraging; }
    void SetAveraging(bool Value) { FAveraging = Value; }
    bool GetAnimation() const { return FAnimation; }
    void SetAnimation(bool Value) { FAnimation = Value; }
    TTouchTracking GetTouchTracking() const { return FTouchTracking; }
    void SetTouchTracking(TTouchTracking Value) { FTouchTracking = Value; }
    bool GetBoundsAnimation() const { return FBoundsAnimation; }
    void SetBoundsAnimation(bool Value) { FBoundsAnimation = Value; }
    bool GetAutoShowing() const { return FAutoShowing; }
    void SetAutoShowing(bool Value);

    // Changes inside an update are reported once, at the last EndUpdate.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    const rtl::TNotifyEvent& GetOnStart() const { return FOnStart; }
    void SetOnStart(const rtl::TNotifyEvent& e) { FOnStart = e; }
    const rtl::TNotifyEvent& GetOnStop() const { return FOnStop; }
    void SetOnStop(const rtl::TNotifyEvent& e) { FOnStop = e; }
    const rtl::TNotifyEvent& GetOnChanged() const { return FOnChanged; }
    void SetOnChanged(const rtl::TNotifyEvent& e) { FOnChanged = e; }

    rtl::TPersistent* GetOwner() const override { return FOwner; }

protected:
    // Scrolling started and stopped (a drag with touch tracking), and the viewport or
    // the opacity changed; each calls its event.
    virtual void DoStart();
    virtual void DoStop();
    virtual void DoChanged();

private:
    TPointF clamped(TPointF p) const;
    void changed();
    void stop();

    rtl::TPersistent* FOwner;
    TPointF FViewportPosition;
    std::vector<TTarget> FTargets;
    TPointF FDownPoint;
    TPointF FDownPosition;
    bool FDown = false;
    bool FMoved = false;
    bool FStarted = false;
    bool FShown = false;
    bool FAveraging = false;
    bool FAnimation = false;
    TTouchTracking FTouchTracking = ttVertical | ttHorizontal;
    bool FBoundsAnimation = true;
    bool FAutoShowing = false;
    int FUpdateCount = 0;
    bool FChangedInUpdate = false;
    rtl::TNotifyEvent FOnStart;
    rtl::TNotifyEvent FOnStop;
    rtl::TNotifyEvent FOnChanged;
};

}
