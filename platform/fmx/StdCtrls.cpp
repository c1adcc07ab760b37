// The scroll-bar track.
#include "platform/fmx/StdCtrls.h"

#include "platform/fmx/Canvas.h"

#include <algorithm>
#include <cmath>

namespace fmx {

namespace {

// GTK's scroll-bar colours (the Adwaita theme): trough, slider, slider held.
constexpr TAlphaColor kTrough = 0xFFE1E2E4;
constexpr TAlphaColor kSlider = 0xFF8E9192;
constexpr TAlphaColor kSliderPressed = 0xFF5B5D5E;
// The smallest thumb length, unless the track itself is shorter.
constexpr float kMinThumb = 12;

}

TCustomTrack::TCustomTrack(rtl::TComponent* owner) : TControl(owner) { }

void TCustomTrack::SetMin(float value)
{
    if (value == FMin)
        return;
    FMin = value;
    // The value is clamped again into the range from FMin to largest() whenever a bound changes.
    // This happens without OnChange.
    FValue = std::clamp(FValue, FMin, largest());
    Repaint();
}

void TCustomTrack::SetMax(float value)
{
    if (value == FMax)
        return;
    FMax = value;
    FValue = std::clamp(FValue, FMin, largest());
    Repaint();
}

void TCustomTrack::SetViewportSize(float value)
{
    if (value == FViewportSize)
        return;
    // A negative viewport is stored as 0, which makes the thumb fall back to the fixed length.
    FViewportSize = std::max(value, 0.0f);
    FValue = std::clamp(FValue, FMin, largest());
    Repaint();
}

void TCustomTrack::SetOrientation(TOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    Repaint();
}

void TCustomTrack::SetValue(float value)
{
    // Clamping happens before the comparison, so an out-of-range value that clamps to the current
    // one does nothing. SetValue itself never raises OnChange.
    value = std::clamp(value, FMin, largest());
    if (value == FValue)
        return;
    FValue = value;
    Repaint();
}

void TCustomTrack::changeValue(float value)
{
    const float before = FValue;
    SetValue(value);
    // OnChange fires only when the clamped value really moved.
    if (FValue != before && FOnChange)
        FOnChange(this);
}

float TCustomTrack::length() const
{
    return FOrientation == TOrientation::Vertical ? PlatformGetHeight() : PlatformGetWidth();
}

float TCustomTrack::thumbLength() const
{
    const float range = FMax - FMin;
    if (range <= 0 || FViewportSize <= 0)
        return std::min(length(), kMinThumb);
    // The thumb gets the track's share that the viewport is of the range. For example, length 200,
    // viewport 10 and range 100 give 20. The result is held between the minimum thumb and the
    // whole track.
    return std::clamp(length() * FViewportSize / range, std::min(kMinThumb, length()), length());
}

TRectF TCustomTrack::ThumbRect() const
{
    const float thumb = thumbLength();
    const float travel = length() - thumb;
    const float span = largest() - FMin;
    // The value's place within FMin to largest() is mapped onto the travel left beside the thumb.
    // For example, with travel 180, FMin 0, largest() 90 and value 45, start is 90.
    const float start = span > 0 ? travel * (FValue - FMin) / span : 0;
    if (FOrientation == TOrientation::Vertical)
        return { 0, start, PlatformGetWidth(), start + thumb };
    return { start, 0, start + thumb, PlatformGetHeight() };
}

void TCustomTrack::TrackMouseDown(float x, float y)
{
    const TRectF thumb = ThumbRect();
    const float at = FOrientation == TOrientation::Vertical ? y : x;
    const float thumbStart = FOrientation == TOrientation::Vertical ? thumb.Top : thumb.Left;
    const float thumbEnd = FOrientation == TOrientation::Vertical ? thumb.Bottom : thumb.Right;
    // A press on the thumb starts a drag and records where inside the thumb it was grabbed.
    if (at >= thumbStart && at < thumbEnd) {
        FThumbPressed = true;
        FGrabOffset = at - thumbStart;
        Repaint();
        return;
    }
    // A press beside the thumb pages toward the press by one viewport, or by a tenth of the range
    // when there is no viewport. changeValue clamps the result.
    const float page = FViewportSize > 0 ? FViewportSize : (FMax - FMin) / 10;
    changeValue(at < thumbStart ? FValue - page : FValue + page);
}

void TCustomTrack::TrackMouseMove(float x, float y)
{
    if (!FThumbPressed)
        return;
    const float at = FOrientation == TOrientation::Vertical ? y : x;
    const float travel = length() - thumbLength();
    const float span = largest() - FMin;
    // This inverts ThumbRect's mapping, using the grab offset so the thumb does not jump under the
    // pointer. The result is rounded to a whole value.
    const float value = travel > 0 ? FMin + (at - FGrabOffset) * span / travel : FMin;
    if (FTracking)
        changeValue(std::round(value));
    else
        SetValue(std::round(value));
}

void TCustomTrack::TrackMouseUp(float x, float y)
{
    if (!FThumbPressed)
        return;
    // The final position is applied first. Without tracking, OnChange then fires even if the value
    // did not change.
    TrackMouseMove(x, y);
    FThumbPressed = false;
    // Without tracking the value is reported once, at the release.
    if (!FTracking && FOnChange)
        FOnChange(this);
    Repaint();
}

void TCustomTrack::PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    // The base handler runs first; only the left button drives the track.
    TControl::PlatformMouseDown(button, shift, x, y);
    if (button == TMouseButton::mbLeft)
        TrackMouseDown(x, y);
}

void TCustomTrack::PlatformMouseMove(TShiftState shift, float x, float y)
{
    TControl::PlatformMouseMove(shift, x, y);
    TrackMouseMove(x, y);
}

void TCustomTrack::PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    TControl::PlatformMouseUp(button, shift, x, y);
    if (button == TMouseButton::mbLeft)
        TrackMouseUp(x, y);
}

void TCustomTrack::PlatformPaint()
{
    TCanvas* canvas = Canvas();
    if (!canvas)
        return;
    canvas->Fill().Kind = TBrushKind::Solid;
    canvas->Fill().Color = kTrough;
    canvas->FillRect(LocalRect());
    TRectF thumb = ThumbRect();
    // The slider stands a pixel off the trough's edges, with round ends.
    if (FOrientation == TOrientation::Vertical)
        thumb = { thumb.Left + 1, thumb.Top + 1, thumb.Right - 1, thumb.Bottom - 1 };
    else
        thumb = { thumb.Left + 1, thumb.Top + 1, thumb.Right - 1, thumb.Bottom - 1 };
    // A thumb less than two pixels across in either direction leaves nothing after the inset and
    // is not drawn.
    if (thumb.Width() <= 0 || thumb.Height() <= 0)
        return;
    // A radius of half the shorter side makes the ends fully round.
    const float radius = std::min(thumb.Width(), thumb.Height()) / 2;
    canvas->Fill().Color = FThumbPressed ? kSliderPressed : kSlider;
    canvas->FillRect(thumb, radius, radius, AllCorners);
}

}
