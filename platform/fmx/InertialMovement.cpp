// The inertial-scrolling calculator, without animation.
#include "platform/fmx/InertialMovement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fmx {

namespace {

// How far a drag must go before it counts as a move rather than a press.
constexpr float kMoveThreshold = 3;

}

TAniCalculations::TAniCalculations(rtl::TPersistent* AOwner) : FOwner(AOwner) { }

// Returns the first target of that kind, or nullptr when there is none; any later target of the
// same kind is ignored.
const TAniCalculations::TTarget* TAniCalculations::FindTarget(TTargetType Kind) const
{
    for (const TTarget& target : FTargets)
        if (target.TargetType == Kind)
            return &target;
    return nullptr;
}

TPointF TAniCalculations::clamped(TPointF p) const
{
    const TTarget* low = FindTarget(TTargetType::Min);
    const TTarget* high = FindTarget(TTargetType::Max);
    // A Max target below the Min target (content smaller than the viewport) pins the
    // viewport to the Min target.
    if (high) {
        // Max is applied before Min, so Min wins a conflict: with Min (0, 0) and Max (-10, 50),
        // the point (5, 60) becomes (-10, 50) and then (0, 50).
        p.X = std::min(p.X, high->Point.X);
        p.Y = std::min(p.Y, high->Point.Y);
    }
    if (low) {
        p.X = std::max(p.X, low->Point.X);
        p.Y = std::max(p.Y, low->Point.Y);
    }
    return p;
}

void TAniCalculations::changed()
{
    // While an update is open, the change is only recorded, and EndUpdate raises a single
    // DoChanged for all of them.
    if (FUpdateCount > 0) {
        FChangedInUpdate = true;
        return;
    }
    DoChanged();
}

void TAniCalculations::SetViewportPosition(const TPointF& Value)
{
    const TPointF p = clamped(Value);
    // An unchanged position, for example a drag held against a limit, raises no change.
    if (p == FViewportPosition)
        return;
    FViewportPosition = p;
    changed();
}

void TAniCalculations::SetTargets(const std::vector<TTarget>& Targets)
{
    FTargets = Targets;
    // The current position is clamped again, so narrowing the targets can move the viewport.
    const TPointF p = clamped(FViewportPosition);
    if (p == FViewportPosition)
        return;
    FViewportPosition = p;
    changed();
}

void TAniCalculations::MouseDown(float X, float Y)
{
    FDown = true;
    FMoved = false;
    FDownPoint = { X, Y };
    // Moves are measured from the press point and applied to this saved position, so they do not
    // add up step by step.
    FDownPosition = FViewportPosition;
    // Start fires once per gesture, and only when some tracking is enabled; stop() fires the
    // matching DoStop.
    if (FTouchTracking != 0 && !FStarted) {
        FStarted = true;
        DoStart();
    }
}

void TAniCalculations::MouseMove(float X, float Y)
{
    if (!FDown)
        return;
    const float dx = X - FDownPoint.X;
    const float dy = Y - FDownPoint.Y;
    // A drag of (2, 2) has length 2.83 and is still a press. Once set, FMoved holds until the next
    // MouseDown.
    if (!FMoved && std::hypot(dx, dy) >= kMoveThreshold)
        FMoved = true;
    if (!FMoved || FTouchTracking == 0)
        return;
    // The content follows the pointer: the viewport moves the other way.
    TPointF p = FViewportPosition;
    if (FTouchTracking & ttHorizontal)
        p.X = FDownPosition.X - dx;
    if (FTouchTracking & ttVertical)
        p.Y = FDownPosition.Y - dy;
    SetViewportPosition(p);
}

void TAniCalculations::MouseUp(float X, float Y)
{
    if (!FDown)
        return;
    // The release point is applied as a final move before the press ends.
    MouseMove(X, Y);
    FDown = false;
    stop();
}

void TAniCalculations::MouseLeave()
{
    if (!FDown)
        return;
    // Unlike MouseUp, leaving applies no final position.
    FDown = false;
    stop();
}

void TAniCalculations::stop()
{
    if (!FStarted)
        return;
    FStarted = false;
    DoStop();
}

void TAniCalculations::MouseWheel(float X, float Y)
{
    // Wheel deltas move the viewport directly. They do not need a press or any tracking.
    SetViewportPosition({ FViewportPosition.X + X, FViewportPosition.Y + Y });
}

void TAniCalculations::SetShown(bool Value)
{
    if (Value == FShown)
        return;
    // Opacity is compared before and after, so toggling notifies only when it changes what is
    // visible.
    const float opacity = GetOpacity();
    FShown = Value;
    if (GetOpacity() != opacity)
        changed();
}

void TAniCalculations::SetAutoShowing(bool Value)
{
    if (Value == FAutoShowing)
        return;
    FAutoShowing = Value;
    changed();
}

void TAniCalculations::EndUpdate()
{
    // A surplus EndUpdate does nothing. Only the outermost one can fire the recorded change, and
    // the flag is cleared before firing.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    if (std::exchange(FChangedInUpdate, false))
        DoChanged();
}

void TAniCalculations::DoStart()
{
    if (FOnStart)
        FOnStart(this);
}

void TAniCalculations::DoStop()
{
    if (FOnStop)
        FOnStop(this);
}

void TAniCalculations::DoChanged()
{
    if (FOnChanged)
        FOnChanged(this);
}

}
