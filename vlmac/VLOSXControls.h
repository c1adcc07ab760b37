// VLMac.VLOSXControls: controls drawn from the library's own pictures: a spin button
// pair (up-down) and a slider (track bar).
#pragma once

#include "platform/fmx/Timers.h"
#include "vlmac/Controls.h"

#include <array>
#include <cstdint>

namespace vlmac {

class TPngImage;

// The messages an up-down sends to its own window; nothing handles them here.
constexpr UINT UDM_SETBUDDY = 0x0469;
constexpr UINT UDM_SETRANGE32 = 0x046F;
constexpr UINT UDM_SETPOS32 = 0x0471;
// A track bar's position, set without OnChange (WParam 1 repaints).
constexpr UINT TBM_SETPOS = 0x0405;

enum class TUDBtnType : uint8_t { btNext, btPrev };
enum class TUDAlignButton : uint8_t { udLeft, udRight };
enum class TUDOrientation : uint8_t { udHorizontal, udVertical };
enum class TUpDownDirection : uint8_t { updNone, updUp, updDown };

using TUDClickEvent = rtl::TEvent<void(rtl::TObject* Sender, TUDBtnType Button)>;
using TUDChangingEvent = rtl::TEvent<void(rtl::TObject* Sender, bool& AllowChange)>;
using TUDChangingEventEx =
    rtl::TEvent<void(rtl::TObject* Sender, bool& AllowChange, int16_t NewValue, TUpDownDirection Direction)>;

// Two stacked arrow buttons that step a position within Min..Max, repeat while held and
// ask before each change. Positions travel as signed 16-bit values.
class TVLCustomUpDown : public TCustomControl {
    RTL_CLASS(TVLCustomUpDown, TCustomControl)
public:
    // The size of its picture (15 x 23), 0..100, step 1. A missing picture raises
    // EPNGCouldNotLoadResource.
    explicit TVLCustomUpDown(rtl::TComponent* AOwner);
    ~TVLCustomUpDown() override;
    void BeforeDestruction() override;
    void Dispatch(TMessage& Message) override;
    void Paint() override;

    // ---- Dynamic methods
    // Asks OnChanging, then OnChangingEx with the value and direction of the change.
    virtual bool QueryChange();
    virtual void NotifyClick(TUDBtnType Button);

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // 1 upper button, 2 lower button, 0 neither.
    int HitTestButton(int X, int Y);
    // The repeat timer while a button is held (nullptr otherwise).
    fmx::TTimer* RepeatTimer() const { return FRepeatTimer; }
    // The picture shown: 0 none pressed, 1 upper, 2 lower.
    int ButtonState() const { return FButtonState; }

    int GetMin() const { return FMin; }
    void SetMin(int Value);
    int GetMax() const { return FMax; }
    void SetMax(int Value);
    int GetIncrement() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }
    int GetPosition() const { return FPosition; }
    // Asked for (outside design), then stored unclamped.
    void SetPosition(int Value);
    TWinControl* GetAssociate() const { return FAssociate; }
    // A sibling that is no up-down and no data-aware edit; anything else leaves none.
    void SetAssociate(TWinControl* Value);
    TUDAlignButton GetAlignButton() const { return FAlignButton; }
    void SetAlignButton(TUDAlignButton Value);
    bool GetArrowKeys() const { return FArrowKeys; }
    void SetArrowKeys(bool Value);
    bool GetThousands() const { return FThousands; }
    void SetThousands(bool Value);
    bool GetWrap() const { return FWrap; }
    void SetWrap(bool Value);
    TUDOrientation GetOrientation() const { return FOrientation; }
    // Swaps width and height (not while loading or updating).
    void SetOrientation(TUDOrientation Value);
    const TUDClickEvent& GetOnClick() const { return FOnClick; }
    void SetOnClick(const TUDClickEvent& e) { FOnClick = e; }
    const TUDChangingEvent& GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(const TUDChangingEvent& e) { FOnChanging = e; }
    const TUDChangingEventEx& GetOnChangingEx() const { return FOnChangingEx; }
    void SetOnChangingEx(const TUDChangingEventEx& e) { FOnChangingEx = e; }

protected:
    void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
    static void Publish(rtl::TClassBuilder& builder);

private:
    bool TryChange(int NewValue, int Delta);
    void StepUp();
    void StepDown();
    void StartRepeat(bool First);
    void StopRepeat();
    void RepeatTimerTick(rtl::TObject* Sender);
    void KeepAssociateBounds(TWinControl* Value);
    void CNVScroll(TMessage& Message);
    void sendToSelf(UINT Msg, WPARAM WParam, LPARAM LParam);
    void buddyChanged();
    bool loadingOrUpdating() const;

    bool FArrowKeys = true;
    TWinControl* FAssociate = nullptr;
    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    int FNewValue = 0;
    int FNewValueDelta = 0;
    int FPosition = 0;
    bool FThousands = true;
    bool FWrap = false;
    TUDClickEvent FOnClick;
    TUDAlignButton FAlignButton = TUDAlignButton::udRight;
    TUDOrientation FOrientation = TUDOrientation::udVertical;
    TUDChangingEvent FOnChanging;
    TUDChangingEventEx FOnChangingEx;
    int FButtonState = 0;
    int FMouseDownButton = 0;
    std::array<TPngImage*, 3> FImgButtonState {};
    fmx::TTimer* FRepeatTimer = nullptr;
};

// Whether the class or one of its ancestors has the name (without regard to case).
bool HasClassNamed(rtl::TClass Class, rtl::StringView Name);

enum class TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum class TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle : uint8_t { tsNone, tsAuto, tsManual };
enum class TPositionToolTip : uint8_t { ptNone, ptTop, ptLeft, ptBottom, ptRight };

// A slider: a groove, tick marks below it and a knob that the mouse drags between Min
// and Max.
class TVLTrackBar : public TCustomControl {
    RTL_CLASS(TVLTrackBar, TCustomControl)
public:
    // 150 x 45, 0..10. A missing picture raises EPNGCouldNotLoadResource.
    explicit TVLTrackBar(rtl::TComponent* AOwner);
    ~TVLTrackBar() override;
    void Dispatch(TMessage& Message) override;
    void Paint() override;

    // Calls OnChange.
    virtual void NotifyChange();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

    // ---- Geometry, in client pixels
    // ClientWidth - 17.
    int TrackLength();
    // (8, 7, TrackLength + 8, 12).
    rtl::TRect ChannelRect();
    // The pixel of a position along the groove; every position is pixel 8 (7 upright)
    // while the groove is shorter than one pixel.
    int PositionToPixel(int Value);
    // The position of a point, within Min..Max; Min while the groove is shorter than one
    // pixel.
    int PixelToPosition(int X, int Y);
    rtl::TRect ThumbRect();

    // Does nothing.
    void SetTick(int) { }

    int GetMin() const { return FMin; }
    // A value above Max is ignored.
    void SetMin(int Value);
    int GetMax() const { return FMax; }
    // A value below Min is ignored.
    void SetMax(int Value);
    int GetPosition() const { return FPosition; }
    // Limited to Min..Max; OnChange when it changed.
    void SetPosition(int Value);
    int GetFrequency() const { return FFrequency; }
    void SetFrequency(int Value);
    int GetLineSize() const { return FLineSize; }
    void SetLineSize(int Value) { FLineSize = Value; }
    int GetPageSize() const { return FPageSize; }
    void SetPageSize(int Value);
    int GetThumbLength() const { return FThumbLength; }
    void SetThumbLength(int Value);
    int GetSelStart() const { return FSelStart; }
    void SetSelStart(int Value) { FSelStart = Value; }
    int GetSelEnd() const { return FSelEnd; }
    void SetSelEnd(int Value) { FSelEnd = Value; }
    TPositionToolTip GetPositionToolTip() const { return FPositionToolTip; }
    void SetPositionToolTip(TPositionToolTip Value) { FPositionToolTip = Value; }
    bool GetSliderVisible() const { return FSliderVisible; }
    void SetSliderVisible(bool Value);
    bool GetShowSelRange() const { return FShowSelRange; }
    void SetShowSelRange(bool Value);
    TTickMark GetTickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTickStyle GetTickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);
    TTrackBarOrientation GetOrientation() const { return FOrientation; }
    // Swaps width and height (not while loading or updating).
    void SetOrientation(TTrackBarOrientation Value);
    const rtl::TNotifyEvent& GetOnChange() const { return FOnChange; }
    void SetOnChange(const rtl::TNotifyEvent& e) { FOnChange = e; }

protected:
    static void Publish(rtl::TClassBuilder& builder);

private:
    // Sets the range and the position; EInvalidOperation "%s property out of range" for
    // an inverted range.
    void ApplyRange(int APosition, int AMin, int AMax);
    // The scale of one pixel in positions, in single precision.
    float scale();
    int base() const { return FOrientation == TTrackBarOrientation::trHorizontal ? 8 : 7; }

    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
    TTickMark FTickMarks = TTickMark::tmBottomRight;
    TTickStyle FTickStyle = TTickStyle::tsAuto;
    int FLineSize = 1;
    int FPageSize = 2;
    int FThumbLength = 20;
    bool FSliderVisible = true;
    int FMin = 0;
    int FMax = 10;
    int FFrequency = 1;
    int FPosition = 0;
    TPositionToolTip FPositionToolTip = TPositionToolTip::ptNone;
    int FSelStart = 0;
    int FSelEnd = 0;
    bool FShowSelRange = true;
    rtl::TNotifyEvent FOnChange;
    std::array<TPngImage*, 3> FChannelPngs {};
    std::array<TPngImage*, 2> FThumb {};
    bool FMouseDown = false;
};

}
