// Standard platform controls that styles are made of: the track of a scroll bar (a bar
// with a thumb that can be dragged).
#pragma once

#include "platform/fmx/Controls.h"

#include <algorithm>

namespace fmx {

enum class TOrientation : uint8_t { Horizontal, Vertical };

// A bar with a thumb: the value runs from Min to Max - ViewportSize, the thumb's length
// is the viewport's share of the range. Dragging the thumb changes the value and
// reports it through OnChange. Drawn like GTK's overlay-free scroll bars: a light trough
// and a rounded grey slider, without arrow buttons.
class TCustomTrack : public TControl {
    RTL_CLASS(TCustomTrack, TControl)
public:
    explicit TCustomTrack(rtl::TComponent* owner);

    float GetMin() const { return FMin; }
    void SetMin(float value);
    float GetMax() const { return FMax; }
    void SetMax(float value);
    // Kept within Min .. Max - ViewportSize (Min when the viewport covers the range).
    float GetValue() const { return FValue; }
    void SetValue(float value);
    float GetViewportSize() const { return FViewportSize; }
    void SetViewportSize(float value);
    TOrientation GetOrientation() const { return FOrientation; }
    void SetOrientation(TOrientation value);
    // The value follows the thumb while it is dragged (on), or only on release (off).
    bool GetTracking() const { return FTracking; }
    void SetTracking(bool value) { FTracking = value; }
    // The thumb is held by the mouse.
    bool IsThumbPressed() const { return FThumbPressed; }
    // The thumb's rectangle in the track's coordinates.
    TRectF ThumbRect() const;

    // Mouse input in the track's coordinates; a styled control whose style holds the
    // track hands its own mouse events on. A press on the thumb grabs it; a press
    // beside it pages towards the press.
    void TrackMouseDown(float x, float y);
    void TrackMouseMove(float x, float y);
    void TrackMouseUp(float x, float y);

    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }

protected:
    void PlatformPaint() override;
    void PlatformMouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void PlatformMouseMove(TShiftState shift, float x, float y) override;
    void PlatformMouseUp(TMouseButton button, TShiftState shift, float x, float y) override;

    // Sets the value and reports a change through OnChange.
    void changeValue(float value);

private:
    float length() const;
    float thumbLength() const;
    float largest() const { return std::max(FMin, FMax - FViewportSize); }

    float FMin = 0;
    float FMax = 100;
    float FValue = 0;
    float FViewportSize = 0;
    TOrientation FOrientation = TOrientation::Horizontal;
    bool FTracking = true;
    bool FThumbPressed = false;
    float FGrabOffset = 0;
    rtl::TNotifyEvent FOnChange;
};

// The scroll-bar track of styles. Unlike the bare track, setting its value reports the
// change through OnChange, as moving the thumb does.
class TScrollBar : public TCustomTrack {
    RTL_CLASS(TScrollBar, TCustomTrack)
public:
    using TCustomTrack::TCustomTrack;
    void SetValue(float value) { changeValue(value); }
    // The step of one line.
    float GetSmallChange() const { return FSmallChange; }
    void SetSmallChange(float value) { FSmallChange = value; }
    // Kept for designers: the bar cannot be picked while it is locked.
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool value) { FLocked = value; }

private:
    float FSmallChange = 5;
    bool FLocked = false;
};

}
