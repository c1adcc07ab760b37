// The up-down and the track bar, drawn from the library's own pictures.
#include "vlmac/VLOSXControls.h"

#include "platform/fmx/TypeInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/pngimage.h"

#include <algorithm>
#include <cmath>

extern "C" void lyrimax_vlmac_pictures_register_resource(void);

namespace vlmac {

namespace {

// The pictures' bundle joins the program's resources before the first lookup.
TPngImage* loadPicture(const char16_t* name)
{
    // The static flag makes registration happen once, on the first call.
    static bool registered = false;
    if (!registered) {
        lyrimax_vlmac_pictures_register_resource();
        registered = true;
    }
    auto* picture = rtl::New<TPngImage>();
    // On a failed load the picture is freed before the exception goes on; otherwise the caller
    // owns it and frees it with rtl::Free.
    try {
        picture->LoadFromResourceName(0, name);
    } catch (...) {
        rtl::Free(picture);
        throw;
    }
    return picture;
}

// The rectangle is half-open, so the right and bottom edges are excluded. With a height of 22,
// HitTestButton gives rows 0 to 10 to the upper half and rows 11 to 21 to the lower half.
bool inRect(int X, int Y, int Left, int Top, int Right, int Bottom)
{
    return Left <= X && X < Right && Top <= Y && Y < Bottom;
}

bool stateHas(const rtl::TComponent& component, uint32_t flags)
{
    // True when any of the given flags is set.
    return component.ComponentState() & flags;
}

// Each type description is built once on first use; its names are listed in the order of the
// enumeration's values.
const rtl::TTypeInfo& typeInfoAlignButton()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TUDAlignButton", { u"udLeft", u"udRight" });
    return type;
}

const rtl::TTypeInfo& typeInfoUDOrientation()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TUDOrientation", { u"udHorizontal", u"udVertical" });
    return type;
}

const rtl::TTypeInfo& typeInfoTrackBarOrientation()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TTrackBarOrientation", { u"trHorizontal", u"trVertical" });
    return type;
}

const rtl::TTypeInfo& typeInfoTickMark()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TTickMark", { u"tmBottomRight", u"tmTopLeft", u"tmBoth" });
    return type;
}

const rtl::TTypeInfo& typeInfoTickStyle()
{
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TTickStyle", { u"tsNone", u"tsAuto", u"tsManual" });
    return type;
}

const rtl::TTypeInfo& typeInfoPositionToolTip()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TPositionToolTip",
        { u"ptNone", u"ptTop", u"ptLeft", u"ptBottom", u"ptRight" });
    return type;
}

// Ticks are drawn only for spans up to this many steps; crossing it remakes the window.
constexpr int64_t TickLimit = 10000;

}

bool HasClassNamed(rtl::TClass Class, rtl::StringView Name)
{
    // Walks the class and each ancestor, comparing names ignoring case; a null class gives false.
    for (rtl::TClass c = Class; c; c = c->Parent())
        if (rtl::SameText(c->Name(), Name))
            return true;
    return false;
}

// ---- TVLCustomUpDown -------------------------------------------------------------------

TVLCustomUpDown::TVLCustomUpDown(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    SetParentBackground(true);
    // Index 0 is the released picture, 1 the upper button pressed and 2 the lower button pressed,
    // matching the values HitTestButton returns and Paint indexes with FButtonState.
    const char16_t* names[3] = { u"OSX_UpDown", u"OSX_UpDown_Up", u"OSX_UpDown_Down" };
    try {
        for (size_t i = 0; i < FImgButtonState.size(); ++i)
            FImgButtonState[i] = loadPicture(names[i]);
    } catch (...) {
        for (TPngImage*& picture : FImgButtonState)
            rtl::Free(std::exchange(picture, nullptr));
        throw;
    }
    // The control takes the size of the released picture.
    SetBounds(GetLeft(), GetTop(), FImgButtonState[0]->Width(), FImgButtonState[0]->Height());
    FArrowKeys = true;
    FWrap = false;
    FPosition = 0;
    FMin = 0;
    FMax = 100;
    FIncrement = 1;
    FAlignButton = TUDAlignButton::udRight;
    FOrientation = TUDOrientation::udVertical;
    FThousands = true;
    // Double clicks and gestures are cleared so that each press reaches MouseDown.
    FControlStyle &= ~(csDoubleClicks | csGestures);
}

TVLCustomUpDown::~TVLCustomUpDown()
{
    for (TPngImage*& picture : FImgButtonState)
        rtl::Free(std::exchange(picture, nullptr));
}

void TVLCustomUpDown::BeforeDestruction()
{
    // The repeat timer is freed before destruction goes on, so no tick reaches a control being
    // torn down.
    StopRepeat();
    TCustomControl::BeforeDestruction();
}

void TVLCustomUpDown::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SIZE:
        TCustomControl::Dispatch(Message);
        // The whole client is invalidated without erasing, because the picture is always drawn
        // from the origin.
        if (HandleAllocated())
            vlmac::InvalidateRect(GetHandle(), nullptr, FALSE);
        break;
    case CM_MOUSELEAVE:
        // The pressed picture stays until the release.
        StopRepeat();
        // The base handler still gets the message after the repeat has stopped.
        TCustomControl::Dispatch(Message);
        break;
    case CM_ALLCHILDRENFLIPPED:
        // Flipping swaps the button side; SetAlignButton then recreates the window.
        SetAlignButton(FAlignButton == TUDAlignButton::udRight ? TUDAlignButton::udLeft : TUDAlignButton::udRight);
        break;
    case CN_VSCROLL: CNVScroll(Message); break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

void TVLCustomUpDown::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    // FButtonState is 0, 1 or 2 and picks the matching picture.
    TCanvasCHelper::Draw(*canvas, 0, 0, *FImgButtonState[size_t(FButtonState)]);
}

int TVLCustomUpDown::HitTestButton(int X, int Y)
{
    const int w = GetWidth(), h = GetHeight();
    // With a height of 22, Y from 0 to 10 gives 1 (up) and Y from 11 to 21 gives 2 (down); a point
    // outside both halves gives 0.
    if (inRect(X, Y, 0, 0, w, h / 2))
        return 1;
    if (inRect(X, Y, 0, h / 2, w, h))
        return 2;
    return 0;
}

// QueryChange reads the candidate from these fields rather than from parameters.
bool TVLCustomUpDown::TryChange(int NewValue, int Delta)
{
    FNewValue = NewValue;
    FNewValueDelta = Delta;
    return QueryChange();
}

bool TVLCustomUpDown::QueryChange()
{
    bool allowChange = true;
    TUpDownDirection direction = TUpDownDirection::updNone;
    // A move past Min downward or past Max upward reports updNone, as does a zero delta.
    if ((FNewValue < FMin && FNewValueDelta < 0) || (FNewValue > FMax && FNewValueDelta > 0))
        direction = TUpDownDirection::updNone;
    else if (FNewValueDelta < 0)
        direction = TUpDownDirection::updDown;
    else if (FNewValueDelta > 0)
        direction = TUpDownDirection::updUp;
    // Both handlers share allowChange, so OnChangingEx sees OnChanging's answer and may override
    // it.
    if (FOnChanging)
        FOnChanging(this, allowChange);
    if (FOnChangingEx)
        FOnChangingEx(this, allowChange, int16_t(uint16_t(uint32_t(FNewValue))), direction);
    return allowChange;
}

void TVLCustomUpDown::NotifyClick(TUDBtnType Button)
{
    if (FOnClick)
        FOnClick(this, Button);
}

void TVLCustomUpDown::StepUp()
{
    // Summing in 64 bits keeps FPosition plus FIncrement from overflowing int; a step past Max is
    // dropped, so at 100 with Max 100 nothing happens.
    const int64_t next = int64_t(FPosition) + FIncrement;
    if (next > FMax)
        return;
    if (TryChange(int(next), FIncrement)) {
        // The new position travels as a signed 16-bit Pos, as the scroll message has it.
        const WPARAM wParam = WPARAM(SB_THUMBPOSITION) | (WPARAM(uint16_t(uint32_t(next))) << 16);
        // Perform routes through Dispatch to CNVScroll, which stores the position and fires
        // OnClick.
        Perform(CN_VSCROLL, wParam, 0);
    }
}

void TVLCustomUpDown::StepDown()
{
    // Mirrors StepUp: subtracts in 64 bits and does nothing when the result would fall below Min.
    const int64_t next = int64_t(FPosition) - FIncrement;
    if (next < FMin)
        return;
    if (TryChange(int(next), -FIncrement)) {
        const WPARAM wParam = WPARAM(SB_THUMBPOSITION) | (WPARAM(uint16_t(uint32_t(next))) << 16);
        Perform(CN_VSCROLL, wParam, 0);
    }
}

void TVLCustomUpDown::CNVScroll(TMessage& Message)
{
    // The base handler runs first; only SB_THUMBPOSITION in the low word moves the position.
    TCustomControl::Dispatch(Message);
    if ((Message.WParam & 0xFFFF) != WPARAM(SB_THUMBPOSITION))
        return;
    // The high word is sign-extended, so 0xFFFF reads as -1.
    const int pos = int16_t(uint16_t((Message.WParam >> 16) & 0xFFFF));
    // An unchanged position fires no click.
    if (pos > FPosition) {
        FPosition = pos;
        NotifyClick(TUDBtnType::btNext);
    } else if (pos < FPosition) {
        FPosition = pos;
        NotifyClick(TUDBtnType::btPrev);
    }
}

void TVLCustomUpDown::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != TMouseButton::mbLeft)
        return;
    // FMouseDownButton remembers which button the press began on, while FButtonState follows the
    // picture shown as the pointer moves.
    FButtonState = FMouseDownButton = HitTestButton(X, Y);
    Invalidate();
    // One step happens at once; the repeat then waits 500 ms before its next step.
    if (FButtonState == 1)
        StepUp();
    else if (FButtonState == 2)
        StepDown();
    if (FButtonState != 0)
        StartRepeat(true);
    else
        StopRepeat();
}

void TVLCustomUpDown::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Only a press that began on a button is tracked.
    if (FMouseDownButton != 1 && FMouseDownButton != 2)
        return;
    if (HitTestButton(X, Y) != FMouseDownButton) {
        // The pointer left the pressed button: the released look, no repeat.
        FButtonState = 0;
        StopRepeat();
    } else if (FButtonState != FMouseDownButton) {
        // Back on it: the repeat goes on at its fast pace, without a step now.
        StartRepeat(false);
        FButtonState = FMouseDownButton;
    }
    Invalidate();
}

void TVLCustomUpDown::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The watch lets the method see whether a handler destroyed the control during the base call,
    // in which case no field is touched.
    TControlWatch watch(*this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed() || Button != TMouseButton::mbLeft)
        return;
    FButtonState = 0;
    FMouseDownButton = 0;
    Invalidate();
    StopRepeat();
}

void TVLCustomUpDown::StartRepeat(bool First)
{
    // Any running timer is replaced; the new one is owned by this control.
    StopRepeat();
    FRepeatTimer = rtl::New<fmx::TTimer>(this);
    FRepeatTimer->SetInterval(First ? 500 : 100);
    FRepeatTimer->SetOnTimer(rtl::TNotifyEvent(this, &TVLCustomUpDown::RepeatTimerTick));
    FRepeatTimer->SetEnabled(true);
}

void TVLCustomUpDown::StopRepeat()
{
    if (FRepeatTimer)
        rtl::Free(std::exchange(FRepeatTimer, nullptr));
}

void TVLCustomUpDown::RepeatTimerTick(rtl::TObject*)
{
    // The first tick shortens the interval, so a held button steps at once, again after 500 ms,
    // then every 100 ms.
    if (FRepeatTimer)
        FRepeatTimer->SetInterval(100);
    if (FButtonState == 1)
        StepUp();
    else if (FButtonState == 2)
        StepDown();
}

void TVLCustomUpDown::sendToSelf(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Without a handle only the field changes; the range, position and buddy are sent when the
    // messages are next sent with a handle.
    if (HandleAllocated())
        SendMessage(GetHandle(), Msg, WParam, LParam);
}

bool TVLCustomUpDown::loadingOrUpdating() const
{
    return stateHas(*this, rtl::csLoading | rtl::csUpdating);
}

void TVLCustomUpDown::SetMin(int Value)
{
    if (Value == FMin)
        return;
    FMin = Value;
    // The whole range is sent each time, with the other bound unchanged.
    sendToSelf(UDM_SETRANGE32, WPARAM(FMin), LPARAM(FMax));
}

void TVLCustomUpDown::SetMax(int Value)
{
    if (Value == FMax)
        return;
    FMax = Value;
    sendToSelf(UDM_SETRANGE32, WPARAM(FMin), LPARAM(FMax));
}

void TVLCustomUpDown::SetPosition(int Value)
{
    if (Value == FPosition)
        return;
    // While designing, OnChanging is not asked and an edit associate shows the new value.
    const bool designingNow = stateHas(*this, rtl::csDesigning);
    // A rejected change leaves FPosition as it was.
    if (!designingNow && !TryChange(Value, Value - FPosition))
        return;
    FPosition = Value;
    if (designingNow)
        if (auto* edit = dynamic_cast<TCustomEdit*>(FAssociate))
            edit->SetText(rtl::IntToStr(FPosition));
    sendToSelf(UDM_SETPOS32, 0, LPARAM(FPosition));
}

void TVLCustomUpDown::buddyChanged()
{
    // The buddy is detached before the window is recreated with the new setting.
    sendToSelf(UDM_SETBUDDY, 0, 0);
    RecreateWnd();
}

void TVLCustomUpDown::SetAlignButton(TUDAlignButton Value)
{
    if (Value == FAlignButton)
        return;
    FAlignButton = Value;
    buddyChanged();
}

void TVLCustomUpDown::SetArrowKeys(bool Value)
{
    if (Value == FArrowKeys)
        return;
    FArrowKeys = Value;
    buddyChanged();
}

void TVLCustomUpDown::SetThousands(bool Value)
{
    if (Value == FThousands)
        return;
    FThousands = Value;
    buddyChanged();
}

void TVLCustomUpDown::SetWrap(bool Value)
{
    if (Value == FWrap)
        return;
    FWrap = Value;
    buddyChanged();
}

void TVLCustomUpDown::SetOrientation(TUDOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    if (!loadingOrUpdating())
        SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    buddyChanged();
}

void TVLCustomUpDown::SetAssociate(TWinControl* Value)
{
    // The current associate goes first, whether or not the new one is taken.
    sendToSelf(UDM_SETBUDDY, 0, 0);
    FAssociate = nullptr;
    // Null, a control with another parent, another up-down, or a class named TDBEdit or TDBMemo
    // (or one derived from them) is refused, leaving FAssociate null.
    if (!Value || Value->GetParent() != GetParent() || dynamic_cast<TVLCustomUpDown*>(Value)
        || HasClassNamed(Value->ClassType(), u"TDBEdit") || HasClassNamed(Value->ClassType(), u"TDBMemo"))
        return;
    if (HandleAllocated()) {
        KeepAssociateBounds(Value);
        SendMessage(GetHandle(), UDM_SETBUDDY, WPARAM(Value->GetHandle()), 0);
    }
    FAssociate = Value;
    // FreeNotification makes Notification clear FAssociate when the associate is destroyed.
    FreeNotification(Value);
    // An edit associate shows the current position at once.
    if (auto* edit = dynamic_cast<TCustomEdit*>(Value))
        edit->SetText(rtl::IntToStr(FPosition));
}

void TVLCustomUpDown::KeepAssociateBounds(TWinControl* Value)
{
    const int w0 = Value->GetWidth(), l0 = Value->GetLeft();
    SendMessage(GetHandle(), UDM_SETBUDDY, WPARAM(Value->GetHandle()), 0);
    const int w1 = Value->GetWidth(), l1 = Value->GetLeft();
    // Each value ends at twice its old value minus the one after attaching: a width of 100
    // narrowed to 85 becomes 115, and a left of 10 moved to 12 becomes 8.
    Value->SetWidth(2 * w0 - w1);
    Value->SetLeft(2 * l0 - l1);
}

void TVLCustomUpDown::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // Only the removal of the current associate detaches the buddy.
    if (Operation == rtl::TOperation::opRemove && AComponent && AComponent == FAssociate) {
        sendToSelf(UDM_SETBUDDY, 0, 0);
        FAssociate = nullptr;
    }
}

void TVLCustomUpDown::Publish(rtl::TClassBuilder& builder)
{
    // Each default here matches the value the constructor sets.
    builder.Enumeration(u"AlignButton", typeInfoAlignButton(), &TVLCustomUpDown::GetAlignButton,
        &TVLCustomUpDown::SetAlignButton).Default(int64_t(TUDAlignButton::udRight));
    builder.Object(u"Associate", &TVLCustomUpDown::GetAssociate, &TVLCustomUpDown::SetAssociate);
    builder.Boolean(u"ArrowKeys", &TVLCustomUpDown::GetArrowKeys, &TVLCustomUpDown::SetArrowKeys).Default(1);
    builder.Integer(u"Min", &TVLCustomUpDown::GetMin, &TVLCustomUpDown::SetMin).Default(0);
    builder.Integer(u"Max", &TVLCustomUpDown::GetMax, &TVLCustomUpDown::SetMax).Default(100);
    builder.Integer(u"Increment", &TVLCustomUpDown::GetIncrement, &TVLCustomUpDown::SetIncrement).Default(1);
    builder.Enumeration(u"Orientation", typeInfoUDOrientation(), &TVLCustomUpDown::GetOrientation,
        &TVLCustomUpDown::SetOrientation).Default(int64_t(TUDOrientation::udVertical));
    builder.Integer(u"Position", &TVLCustomUpDown::GetPosition, &TVLCustomUpDown::SetPosition).Default(0);
    builder.Boolean(u"Thousands", &TVLCustomUpDown::GetThousands, &TVLCustomUpDown::SetThousands).Default(1);
    builder.Boolean(u"Wrap", &TVLCustomUpDown::GetWrap, &TVLCustomUpDown::SetWrap).Default(0);
    builder.Event(u"OnChanging", &TVLCustomUpDown::GetOnChanging, &TVLCustomUpDown::SetOnChanging);
    builder.Event(u"OnChangingEx", &TVLCustomUpDown::GetOnChangingEx, &TVLCustomUpDown::SetOnChangingEx);
    builder.Event(u"OnClick", &TVLCustomUpDown::GetOnClick, &TVLCustomUpDown::SetOnClick);
}

// ---- TVLTrackBar -----------------------------------------------------------------------

TVLTrackBar::TVLTrackBar(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // Default size 150 by 45, with tab stop on and double clicks and gestures off.
    SetBounds(GetLeft(), GetTop(), 150, 45);
    SetTabStop(true);
    FControlStyle &= ~(csDoubleClicks | csGestures);
    SetParentBackground(true);
    // Left cap, stretched middle and right cap of the groove.
    const char16_t* channel[3] = { u"OSX_Trackbar_Left", u"OSX_Trackbar_Main", u"OSX_Trackbar_Right" };
    try {
        for (size_t i = 0; i < FChannelPngs.size(); ++i)
            FChannelPngs[i] = loadPicture(channel[i]);
        FThumb[0] = loadPicture(u"OSX_Trackbar_Thumb");
        FThumb[1] = loadPicture(u"OSX_Trackbar_Thumb_Down");
    } catch (...) {
        // The channel and thumb pictures loaded so far are freed before the exception goes on.
        for (TPngImage*& picture : FChannelPngs)
            rtl::Free(std::exchange(picture, nullptr));
        for (TPngImage*& picture : FThumb)
            rtl::Free(std::exchange(picture, nullptr));
        throw;
    }
}

TVLTrackBar::~TVLTrackBar()
{
    for (TPngImage*& picture : FChannelPngs)
        rtl::Free(std::exchange(picture, nullptr));
    for (TPngImage*& picture : FThumb)
        rtl::Free(std::exchange(picture, nullptr));
}

void TVLTrackBar::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case TBM_SETPOS: {
        // The low 32 bits of LParam are read as signed and clamped to Min..Max; 50 with range
        // 0..10 stores 10. Only a WParam of 1 repaints.
        const int newPos = std::clamp(int(int32_t(uint32_t(uint64_t(Message.LParam)))), FMin, FMax);
        if (newPos != FPosition) {
            FPosition = newPos;
            if (Message.WParam == 1)
                Invalidate();
        }
        break;
    }
    case CN_HSCROLL:
    case CN_VSCROLL:
        // Both scroll notifications fire OnChange and report 0.
        NotifyChange();
        Message.Result = 0;
        break;
    case CM_GESTUREMANAGERCHANGED:
        // Nothing is done while the control is being destroyed.
        if (stateHas(*this, rtl::csDestroying))
            break;
        // The platform offers no gesture manager here.
        FControlStyle &= ~csGestures;
        if (HandleAllocated())
            RecreateWnd();
        break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

void TVLTrackBar::NotifyChange()
{
    if (FOnChange)
        FOnChange(this);
}

int TVLTrackBar::TrackLength()
{
    // The groove starts at x 8 and ends 9 pixels before the right edge, so a client width of 150
    // gives 133.
    return GetClientWidth() - 17;
}

rtl::TRect TVLTrackBar::ChannelRect()
{
    // Left 8, top 7, right TrackLength plus 8, bottom 12; width 150 gives right 141.
    return { 8, 7, TrackLength() + 8, 12 };
}

float TVLTrackBar::scale()
{
    // The span in 64 bits (Max - Min can pass the 32-bit range), the ratio kept in
    // single precision.
    const int64_t span = int64_t(FMax) - int64_t(FMin);
    // Steps per pixel: range 0..10 over 133 pixels gives about 0.0752. Callers check for a length
    // of at least one first.
    return float(double(span) / double(TrackLength()));
}

int TVLTrackBar::PositionToPixel(int Value)
{
    const int length = TrackLength();
    int offset = 0;
    // A groove shorter than one pixel would divide by zero or map backwards.
    if (FMax != FMin && length >= 1) {
        const long double s = scale();
        // Range 0..10 over 133 pixels maps value 3 to 3 divided by 0.0752, about 39.9, rounded to
        // 40, before base() is added.
        long double q = (static_cast<long double>(Value) - static_cast<long double>(FMin)) / s;
        q = std::clamp(q, 0.0L, static_cast<long double>(length));
        offset = int(std::nearbyint(q));   // halves to even
    }
    return offset + base();
}

int TVLTrackBar::PixelToPosition(int X, int Y)
{
    const int length = TrackLength();
    if (length < 1)
        return FMin;
    // The offset is measured from the groove's start, x 8 or y 7. Range 0..10 over 133 pixels maps
    // X 75 to offset 67, about 5.04 steps, rounded to 5.
    const int offset = FOrientation == TTrackBarOrientation::trHorizontal ? X - 8 : Y - 7;
    const long double span = static_cast<long double>(int64_t(FMax) - int64_t(FMin));
    long double steps = std::nearbyint(static_cast<long double>(scale()) * offset);
    // A pointer before or past the ends pins the result to Min or Max.
    steps = std::clamp(steps, 0.0L, span);
    return int(int64_t(FMin) + int64_t(steps));
}

rtl::TRect TVLTrackBar::ThumbRect()
{
    // The pressed picture is used while dragging.
    TPngImage& picture = *FThumb[FMouseDown ? 1 : 0];
    // The picture is shifted 8 pixels back, so it starts 8 pixels before the position's pixel.
    rtl::TRect r { -8, 0, picture.Width() - 8, picture.Height() };
    const int p = PositionToPixel(FPosition);
    if (FOrientation == TTrackBarOrientation::trHorizontal)
        r = { r.Left + p, r.Top, r.Right + p, r.Bottom };
    else
        r = { r.Left, r.Top + p, r.Right, r.Bottom + p };
    return r;
}

void TVLTrackBar::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    // The groove (horizontal in both orientations), no background of its own.
    const rtl::TRect channel = ChannelRect();
    TCanvasCHelper::Draw(*canvas, float(channel.Left), float(channel.Top), *FChannelPngs[0]);
    // The right cap's right edge sits at the groove's right end.
    TCanvasCHelper::Draw(*canvas, float(channel.Right - FChannelPngs[2]->Width()), float(channel.Top),
        *FChannelPngs[2]);
    const rtl::TRect middle { channel.Left + FChannelPngs[0]->Width(), channel.Top,
        channel.Right - FChannelPngs[2]->Width(), channel.Bottom };
    // The middle is drawn only when the caps leave room for it.
    if (middle.Right > middle.Left)
        TCanvasCHelper::StretchDraw(*canvas, middle, *FChannelPngs[1]);
    // The ticks below the groove, horizontal only; none past the limit of steps.
    const int64_t span = int64_t(FMax) - int64_t(FMin);
    // FFrequency above zero guards the division. Range 0..10 with frequency 3 draws ticks at 0, 3,
    // 6 and 9, then one at 10 because 10 is not a multiple of 3.
    if (FTickStyle == TTickStyle::tsAuto && FFrequency > 0 && span / FFrequency <= TickLimit
        && FOrientation == TTrackBarOrientation::trHorizontal) {
        TPen& pen = TCanvasCHelper::Pen(*canvas);
        pen.SetStyle(psSolid);
        pen.SetColor(clBlack);
        pen.SetWidth(1);
        const auto tick = [&](int64_t value) {
            const int x = PositionToPixel(int(value));
            TCanvasCHelper::MoveTo(*canvas, x, channel.Bottom + 3);
            TCanvasCHelper::LineTo(*canvas, x, channel.Bottom + 6);
        };
        // The counter is 64-bit so adding FFrequency near the int limit cannot overflow.
        for (int64_t i = FMin; i <= FMax; i += FFrequency)
            tick(i);
        if (span % FFrequency != 0)
            tick(FMax);
    }
    if (FSliderVisible) {
        const rtl::TRect thumb = ThumbRect();
        TCanvasCHelper::Draw(*canvas, float(thumb.Left), float(thumb.Top), *FThumb[FMouseDown ? 1 : 0]);
    }
}

void TVLTrackBar::ApplyRange(int APosition, int AMin, int AMax)
{
    if (AMax < AMin)
        throw rtl::EInvalidOperation(rtl::Format(u"%s property out of range", { ClassName() }));
    // The position is pulled into the new range first.
    APosition = std::clamp(APosition, AMin, AMax);
    const bool wide = int64_t(AMax) - int64_t(AMin) > TickLimit;
    // Crossing TickLimit either way stores both bounds and recreates the window; the checks below
    // then find them equal and skip their Invalidate.
    if (wide != (int64_t(FMax) - int64_t(FMin) > TickLimit)) {
        FMin = AMin;
        FMax = AMax;
        RecreateWnd();
    }
    if (FMin != AMin) {
        FMin = AMin;
        Invalidate();
    }
    if (FMax != AMax) {
        FMax = AMax;
        Invalidate();
    }
    // Only a change of position fires OnChange; a range change that leaves the position alone
    // fires nothing.
    if (FPosition != APosition) {
        FPosition = APosition;
        Invalidate();
        NotifyChange();
    }
}

void TVLTrackBar::SetPosition(int Value)
{
    ApplyRange(Value, FMin, FMax);
}

void TVLTrackBar::SetMin(int Value)
{
    // A Min above Max is ignored without error, so ApplyRange's exception is never reached from
    // here; SetMax does the same for a Max below Min.
    if (Value <= FMax)
        ApplyRange(FPosition, Value, FMax);
}

void TVLTrackBar::SetMax(int Value)
{
    if (Value >= FMin)
        ApplyRange(FPosition, FMin, Value);
}

void TVLTrackBar::SetFrequency(int Value)
{
    if (Value == FFrequency)
        return;
    FFrequency = Value;
    Invalidate();
}

void TVLTrackBar::SetPageSize(int Value)
{
    if (Value == FPageSize)
        return;
    FPageSize = Value;
    Invalidate();
}

void TVLTrackBar::SetThumbLength(int Value)
{
    if (Value == FThumbLength)
        return;
    FThumbLength = Value;
    Invalidate();
}

void TVLTrackBar::SetSliderVisible(bool Value)
{
    if (Value == FSliderVisible)
        return;
    FSliderVisible = Value;
    // Changing slider visibility recreates the window rather than just repainting.
    RecreateWnd();
}

void TVLTrackBar::SetShowSelRange(bool Value)
{
    if (Value == FShowSelRange)
        return;
    FShowSelRange = Value;
    RecreateWnd();
}

void TVLTrackBar::SetTickMarks(TTickMark Value)
{
    if (Value == FTickMarks)
        return;
    FTickMarks = Value;
    RecreateWnd();
}

void TVLTrackBar::SetTickStyle(TTickStyle Value)
{
    if (Value == FTickStyle)
        return;
    FTickStyle = Value;
    RecreateWnd();
}

void TVLTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    if (Value == FOrientation)
        return;
    FOrientation = Value;
    if (!stateHas(*this, rtl::csLoading | rtl::csUpdating))
        SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    RecreateWnd();
}

void TVLTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Any mouse button takes focus; only the left one moves the thumb.
    SetFocus();
    if (Button != TMouseButton::mbLeft)
        return;
    FMouseDown = true;
    // The thumb jumps to the pointer and OnChange fires, even when the position did not change.
    FPosition = PixelToPosition(X, Y);
    Invalidate();
    NotifyChange();
}

void TVLTrackBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    // Dragging happens only after a left press on this control.
    if (!FMouseDown)
        return;
    FPosition = PixelToPosition(X, Y);
    Invalidate();
    NotifyChange();
}

void TVLTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TControlWatch watch(*this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // A release with no matching press, or after a handler destroyed the control, changes nothing.
    if (watch.Destroyed() || Button != TMouseButton::mbLeft || !FMouseDown)
        return;
    FMouseDown = false;
    FPosition = PixelToPosition(X, Y);
    Invalidate();
    NotifyChange();
}

void TVLTrackBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Integer(u"LineSize", &TVLTrackBar::GetLineSize, &TVLTrackBar::SetLineSize).Default(1);
    builder.Integer(u"Max", &TVLTrackBar::GetMax, &TVLTrackBar::SetMax).Default(10);
    builder.Integer(u"Min", &TVLTrackBar::GetMin, &TVLTrackBar::SetMin).Default(0);
    builder.Enumeration(u"Orientation", typeInfoTrackBarOrientation(), &TVLTrackBar::GetOrientation,
        &TVLTrackBar::SetOrientation).Default(0);
    builder.Integer(u"PageSize", &TVLTrackBar::GetPageSize, &TVLTrackBar::SetPageSize).Default(2);
    builder.Integer(u"Frequency", &TVLTrackBar::GetFrequency, &TVLTrackBar::SetFrequency).Default(1);
    builder.Integer(u"Position", &TVLTrackBar::GetPosition, &TVLTrackBar::SetPosition).Default(0);
    builder.Enumeration(u"PositionToolTip", typeInfoPositionToolTip(), &TVLTrackBar::GetPositionToolTip,
        &TVLTrackBar::SetPositionToolTip).Default(0);
    builder.Boolean(u"SliderVisible", &TVLTrackBar::GetSliderVisible, &TVLTrackBar::SetSliderVisible).Default(1);
    builder.Integer(u"SelEnd", &TVLTrackBar::GetSelEnd, &TVLTrackBar::SetSelEnd).Default(0);
    builder.Integer(u"SelStart", &TVLTrackBar::GetSelStart, &TVLTrackBar::SetSelStart).Default(0);
    builder.Boolean(u"ShowSelRange", &TVLTrackBar::GetShowSelRange, &TVLTrackBar::SetShowSelRange).Default(1);
    builder.Integer(u"ThumbLength", &TVLTrackBar::GetThumbLength, &TVLTrackBar::SetThumbLength).Default(20);
    builder.Enumeration(u"TickMarks", typeInfoTickMark(), &TVLTrackBar::GetTickMarks, &TVLTrackBar::SetTickMarks)
        .Default(0);
    builder.Enumeration(u"TickStyle", typeInfoTickStyle(), &TVLTrackBar::GetTickStyle, &TVLTrackBar::SetTickStyle)
        .Default(int64_t(TTickStyle::tsAuto));
    builder.Event(u"OnChange", &TVLTrackBar::GetOnChange, &TVLTrackBar::SetOnChange);
}

}
