// [scrollbars] The scrolling windowed control with its scroll-bar objects.
#include "vlmac/MacOS/Forms.ScrollBars.h"
#include "vlmac/MacOS/Forms.ScrollBox.h"

#include "platform/fmx/StdCtrls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Colors.h"

namespace vlmac {

// ---- TControlScrollBar -------------------------------------------------------------------

void TControlScrollBar::Publish(rtl::TClassBuilder& builder)
{
    using T = TControlScrollBar;
    // Each Default names the value that is not written to a stream. Increment below is written
    // only while Smooth is off.
    builder.Integer(u"ButtonSize", &T::GetButtonSize, &T::SetButtonSize).Default(0);
    // A colour, so that a form text's colour names (clBtnFace) read.
    builder.Integer(u"Color", &T::GetColor, &T::SetColor, &TypeInfoColor()).Default(0xFFFFFF);
    builder.Integer(u"Increment", &T::GetIncrement, &T::SetIncrement)
        .Default(8)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->GetSmooth(); });
    builder.Integer(u"Margin", &T::GetMargin, &T::SetMargin).Default(0);
    builder.Boolean(u"ParentColor", &T::GetParentColor, &T::SetParentColor).Default(1);
    // Only a scroll box's bars have one: a frame's is not written (asking would fail).
    builder.Integer(u"Position", &T::GetPosition, &T::SetPosition)
        .Default(0)
        .Stored([](const rtl::TObject* o) { return dynamic_cast<TScrollBox*>(static_cast<const T*>(o)->FControl) != nullptr; });
    builder.Boolean(u"Smooth", &T::GetSmooth, &T::SetSmooth).Default(0);
    builder.Integer(u"Size", &T::GetSize, &T::SetSize).Default(0);
    static const rtl::TTypeInfo style =
        rtl::TTypeInfo::Enumeration(u"TScrollBarStyle", { u"ssRegular", u"ssFlat", u"ssHotTrack" });
    builder.Enumeration(u"Style", style, &T::GetStyle, &T::SetStyle).Default(int64_t(TScrollBarStyle::ssRegular));
    builder.Integer(u"ThumbSize", &T::GetThumbSize, &T::SetThumbSize).Default(0);
    builder.Boolean(u"Tracking", &T::GetTracking, &T::SetTracking).Default(0);
    builder.Boolean(u"Visible", &T::GetVisible, &T::SetVisible).Default(1);
    // Range can be read and set but is never written to a stream.
    builder.Integer(u"Range", &T::GetRange, &T::SetRange).Stored([](const rtl::TObject*) { return false; });
}

// FControl is the owner and is not owned here; TScrollingWinControl creates and deletes its two
// bars.
TControlScrollBar::TControlScrollBar(TScrollingWinControl* AControl, TScrollBarKind AKind)
    : FControl(AControl), FKind(AKind)
{
}

void TControlScrollBar::Assign(rtl::TPersistent* Source)
{
    // A source that is not a scroll bar goes to the base class's Assign.
    auto* other = dynamic_cast<TControlScrollBar*>(Source);
    if (!other) {
        rtl::TPersistent::Assign(Source);
        return;
    }
    // Visibility, range and position go through their setters, so a platform bar is updated; only
    // FIncrement is copied directly, and the other properties are not copied.
    SetVisible(other->GetVisible());
    SetRange(other->GetRange());
    SetPosition(other->GetPosition());
    FIncrement = other->FIncrement;
}

namespace {

// The scroll box's platform bar behind a scroll-bar object; nullptr while the box has
// none (before its style). Only a scroll box has platform bars: any other owner fails
// the check.
fmx::TScrollBar* platformBar(TScrollingWinControl* Control, TScrollBarKind Kind)
{
    // The assertion fires for an owner that is not a scroll box.
    auto* box = dynamic_cast<TScrollBox*>(Control);
    rtl::Assert(box != nullptr, u"TScrollBox needed");
    return Kind == TScrollBarKind::sbHorizontal ? box->HScrollBar() : box->VScrollBar();
}

}

int TControlScrollBar::GetPosition() const
{
    // Without a platform bar, this is the kept position if there is one, else 0. The bar's float
    // value is rounded: 12.6 reads as 13.
    const fmx::TScrollBar* bar = platformBar(FControl, FKind);
    if (!bar)
        return FPositionKept ? FPosition : 0;
    return int(rtl::Round(bar->GetValue()));
}

void TControlScrollBar::SetPosition(int Value)
{
    // With a bar, the value goes straight to it and any kept value is dropped; without one, it is
    // kept for ApplyKeptPosition.
    if (fmx::TScrollBar* bar = platformBar(FControl, FKind)) {
        FPositionKept = false;
        bar->SetValue(float(Value));
        return;
    }
    FPosition = Value;
    FPositionKept = true;
}

void TControlScrollBar::ApplyKeptPosition()
{
    // Replays a position set before the platform bar existed. It does nothing until there is both
    // a kept value and a bar, so repeated calls are harmless.
    if (!FPositionKept)
        return;
    if (fmx::TScrollBar* bar = platformBar(FControl, FKind)) {
        FPositionKept = false;
        bar->SetValue(float(FPosition));
    }
}

int TControlScrollBar::ScrollPos() const
{
    // A bar that is not visible reports 0.
    return FVisible ? GetPosition() : 0;
}

bool TControlScrollBar::IsScrollBarVisible() const
{
    // FVisible false returns before the owner's handle is read; otherwise the style bit for this
    // bar's kind decides.
    if (!FVisible)
        return false;
    const LONG style = GetWindowLong(FControl->GetHandle(), GWL_STYLE);
    constexpr LONG kHorizontal = 0x100000;
    constexpr LONG kVertical = 0x200000;
    return (style & (FKind == TScrollBarKind::sbHorizontal ? kHorizontal : kVertical)) != 0;
}

void TControlScrollBar::ChangeBiDiPosition()
{
    // Only a visible horizontal bar moves: to FRange when the owner uses right-to-left scroll
    // bars, else to 0.
    if (FKind == TScrollBarKind::sbHorizontal && IsScrollBarVisible())
        SetPosition(FControl->UseRightToLeftScrollBar() ? FRange : 0);
}

bool TControlScrollBar::NeedsScrollBarVisible() const
{
    // A range of 500 with a client width of 400 needs the bar; a range equal to the extent does
    // not.
    const int extent = FKind == TScrollBarKind::sbHorizontal ? FControl->GetClientWidth() : FControl->GetClientHeight();
    return FRange > extent;
}

void TControlScrollBar::SetButtonSize(int Value)
{
    if (Value == FButtonSize)
        return;
    // 0 asks for the system's size for one update of the owner's bars.
    FButtonSize = Value != 0 ? Value
                             : GetSystemMetrics(FKind == TScrollBarKind::sbHorizontal ? SM_CXHSCROLL : SM_CXVSCROLL);
    FUpdateNeeded = true;
    FControl->UpdateScrollBars();
    // Put back to 0 after the update, so the property keeps its stored default of 0.
    if (Value == 0)
        FButtonSize = 0;
}

void TControlScrollBar::SetColor(TColor Value)
{
    // Only stores the colour; nothing is repainted here.
    if (Value != FColor)
        FColor = Value;
}

void TControlScrollBar::SetParentColor(bool Value)
{
    if (Value == FParentColor)
        return;
    FParentColor = Value;
    // Turning ParentColor on resets FColor to 0xFFFFFF; turning it off keeps the current colour.
    if (Value)
        FColor = 0xFFFFFF;
}

// ---- TScrollingWinControl ----------------------------------------------------------------

void TScrollingWinControl::Publish(rtl::TClassBuilder& builder)
{
    using T = TScrollingWinControl;
    builder.Object(u"HorzScrollBar", &T::GetHorzScrollBar, &T::SetHorzScrollBar);
    builder.Object(u"VertScrollBar", &T::GetVertScrollBar, &T::SetVertScrollBar);
}

TScrollingWinControl::TScrollingWinControl(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FControlStyle |= csNeedsBorderPaint;
    // Both bars are owned by this control, and the destructor deletes them.
    FHorzScrollBar = new TControlScrollBar(this, TScrollBarKind::sbHorizontal);
    FVertScrollBar = new TControlScrollBar(this, TScrollBarKind::sbVertical);
    FAutoScroll = false;
}

TScrollingWinControl::~TScrollingWinControl()
{
    delete std::exchange(FHorzScrollBar, nullptr);
    delete std::exchange(FVertScrollBar, nullptr);
}

void TScrollingWinControl::UpdateScrollBars()
{
    // Guards against re-entry, since a bar's setter such as SetButtonSize calls UpdateScrollBars;
    // without a handle nothing is updated.
    if (FUpdatingScrollBars || !HandleAllocated())
        return;
    FUpdatingScrollBars = true;
    try {
        updateScrollBar(*FHorzScrollBar, FHorzScrollBar->NeedsScrollBarVisible());
        updateScrollBar(*FVertScrollBar, FVertScrollBar->NeedsScrollBarVisible());
    } catch (...) {
        FUpdatingScrollBars = false;
        throw;
    }
    FUpdatingScrollBars = false;
}

}
