// The scroll bar, its style and the own scroll bars of windowed controls.
#include "vlmac/StdCtrls.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/VCLListBox.h"

#include <algorithm>
#include <cmath>

namespace vlmac {

namespace {

// The style of scroll bars: a horizontal and a vertical track filling the control.
fmx::TControl* makeScrollBarStyle()
{
    // Both tracks are created and fill the control; showScrollInfo shows only the one matching the
    // bar's kind.
    auto* root = rtl::New<fmx::TControl>(nullptr);
    root->SetStyleName(u"SmallScrollBarstyle");
    for (const char16_t* name : { u"htrack", u"vtrack" }) {
        auto* track = rtl::New<fmx::TScrollBar>(root);
        track->SetStyleName(name);
        track->SetParent(root);
        track->SetAlign(fmx::TAlignLayout::Contents);
        // The orientation comes from the part name: "vtrack" is vertical, "htrack" horizontal.
        track->SetOrientation(name[0] == u'v' ? fmx::TOrientation::Vertical : fmx::TOrientation::Horizontal);
    }
    return root;
}

// The own bars of windowed controls: a vertical one along the right edge, a horizontal
// one along the bottom.
TWinControl* makeOwnScrollBar(TWinControl* Owner, bool Vertical)
{
    // The bar is kept out of the tab order; without Vertical it keeps the constructor's horizontal
    // kind.
    auto* bar = rtl::New<TScrollBar>(Owner);
    bar->SetTabStop(false);
    if (Vertical)
        bar->SetKind(TScrollBarKind::sbVertical);
    bar->SetParent(Owner);
    bar->SetAlign(Vertical ? TAlignLayout::Right : TAlignLayout::Bottom);
    return bar;
}

// The own-scroll-bar factory in place before InitializeStdCtrls, restored by FinalizeStdCtrls.
TScrollBarFactory previousScrollBarClass = nullptr;

fmx::TCustomTrack* trackPart(fmx::TStyledControl& control, const char16_t* name)
{
    fmx::TFmxObject* part = control.FindStyleResource(name);
    // A style with a single part named "track" serves both kinds.
    if (!part)
        part = control.FindStyleResource(u"track");
    // Null when neither part exists or the part is not a track; every caller checks for that.
    return dynamic_cast<fmx::TCustomTrack*>(part);
}

}

TScrollBar::TScrollBar(rtl::TComponent* AOwner) : TWinControl(AOwner)
{
    FIsStyledControl = true;
    // The height comes from the system's horizontal scroll bar height; SetKind swaps width and
    // height for a vertical bar.
    SetBounds(GetLeft(), GetTop(), 121, GetSystemMetrics(SM_CYHSCROLL));
    SetTabStop(true);
    FControlStyle = csFramed | csOpaque | csDoubleClicks;
    FKind = TScrollBarKind::sbHorizontal;
    FPosition = 0;
    FMin = 0;
    FMax = 100;
    FSmallChange = 1;
    FLargeChange = 1;
    FScrollinfo.cbSize = sizeof(tagSCROLLINFO);
    // FScrollinfo starts with the same range as FMin and FMax, 0 to 100.
    FScrollinfo.nMax = 100;
    // A drag of the thumb goes on outside the bar.
    SetAutoCapture(true);
}

void TScrollBar::AfterConstruction()
{
    TWinControl::AfterConstruction();
    // The style is looked up once the object is fully constructed, so ApplyStyle can find and
    // connect the track.
    ApplyStyleLookup();
}

bool TScrollBar::CanObserve(int ID) const
{
    return ID == rtl::TObserverMapping::EditLinkID || ID == rtl::TObserverMapping::PositionLinkID;
}

void TScrollBar::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
        // DoScroll may change the position through SetPosition; the links are told afterwards.
        DoScroll(Message);
        // The user moved the position: the links follow it.
        rtl::EditLinkChanged(*this);
        if (rtl::IPositionLinkObserver* link = rtl::PositionLinkObserver(*this))
            link->PosChanged();
        break;
    case SBM_SETSCROLLINFO: SBMSetScrollInfo(Message); break;
    case SBM_GETSCROLLINFO: SBMGetScrollInfo(Message); break;
    case WM_ERASEBKGND:
        // The style's track, painted before, covers the whole bar: nothing to erase.
        Message.Result = 1;
        break;
    default: TWinControl::Dispatch(Message); break;
    }
}

void TScrollBar::CreateWnd()
{
    const rtl::TRect bounds = GetBoundsRect();
    TWinControl::CreateWnd();
    // The bounds are saved before the window is made and put back afterwards, so creating the
    // handle does not change the bar's size.
    SetBoundsRect(bounds);
    const HWND handle = GetHandle();
    SetScrollRange(handle, SB_CTL, FMin, FMax, FALSE);
    SCROLLINFO info {};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_PAGE;
    info.nPage = UINT(FPageSize);
    SetScrollInfo(handle, SB_CTL, &info, FALSE);
    // Range and page are set without redraw; only this last call redraws.
    SetScrollPos(handle, SB_CTL, FPosition, TRUE);
}

void TScrollBar::ApplyStyle()
{
    TWinControl::ApplyStyle();
    showScrollInfo();
    // FTrackChanging is true while connectTrack runs, so a nested ApplyStyle does not reconnect
    // the track.
    if (!FTrackChanging)
        connectTrack();
}

void TScrollBar::showScrollInfo()
{
    // Both tracks get the same state from FScrollinfo, not from FMin, FMax and FPosition; only the
    // one matching FKind is shown.
    if (fmx::TCustomTrack* h = trackPart(*this, u"htrack")) {
        h->SetOrientation(fmx::TOrientation::Horizontal);
        h->SetMax(float(FScrollinfo.nMax));
        h->SetMin(float(FScrollinfo.nMin));
        h->SetValue(float(FScrollinfo.nPos));
        h->SetViewportSize(float(FScrollinfo.nPage));
        h->PlatformSetVisible(FKind == TScrollBarKind::sbHorizontal);
    }
    if (fmx::TCustomTrack* v = trackPart(*this, u"vtrack")) {
        v->SetOrientation(fmx::TOrientation::Vertical);
        v->SetMax(float(FScrollinfo.nMax));
        v->SetMin(float(FScrollinfo.nMin));
        v->SetValue(float(FScrollinfo.nPos));
        v->SetViewportSize(float(FScrollinfo.nPage));
        v->PlatformSetVisible(FKind == TScrollBarKind::sbVertical);
    }
}

void TScrollBar::FreeStyle()
{
    // The track is disconnected first, so its range and value are read back into the fields before
    // the style parts are freed.
    disconnectTrack();
    TWinControl::FreeStyle();
}

void TScrollBar::connectTrack()
{
    FTrackChanging = true;
    try {
        // Any earlier track hands its state back before a new part is chosen by kind.
        disconnectTrack();
        FTrack = trackPart(*this, FKind == TScrollBarKind::sbVertical ? u"vtrack" : u"htrack");
        if (FTrack) {
            FTrack->SetMin(float(FScrollinfo.nMin));
            FTrack->SetMax(float(FScrollinfo.nMax));
            FTrack->SetValue(float(FScrollinfo.nPos));
            // The handler is attached last, so setting the range and value does not call
            // TrackChanged.
            FTrack->SetOnChange(rtl::TNotifyEvent(this, &TScrollBar::TrackChanged));
        }
    } catch (...) {
        FTrackChanging = false;
        throw;
    }
    FTrackChanging = false;
}

void TScrollBar::disconnectTrack()
{
    if (!FTrack)
        return;
    const bool was = FTrackChanging;
    FTrackChanging = true;
    // The handler is removed before the values are read, so no change events fire; the flag is
    // restored so a call from connectTrack leaves it set.
    FTrack->SetOnChange({});
    FMax = int(FTrack->GetMax());
    FMin = int(FTrack->GetMin());
    // Track values are floats; 41.6 becomes position 42.
    FPosition = int(std::lround(FTrack->GetValue()));
    FTrack = nullptr;
    FTrackChanging = was;
}

void TScrollBar::TrackChanged(rtl::TObject*)
{
    // The guard stops Change, or a handler it calls, from re-entering when the track value changes
    // again.
    if (FInTrackChanged || !FTrack)
        return;
    FInTrackChanged = true;
    try {
        const int value = int(std::lround(FTrack->GetValue()));
        // Change runs only when the rounded value differs, so sub-unit movements of the track
        // raise no events.
        if (value != FPosition) {
            FPosition = value;
            FScrollinfo.nPos = value;
            FScrollinfo.nTrackPos = value;
            Change();
        }
    } catch (...) {
        FInTrackChanged = false;
        throw;
    }
    FInTrackChanged = false;
}

void TScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TWinControl::MouseDown(Button, Shift, X, Y);
    // The style lookup runs before forwarding, so FTrack is set for a press that comes before any
    // style was applied.
    ApplyStyleLookup();
    if (Button == TMouseButton::mbLeft && FTrack)
        FTrack->TrackMouseDown(float(X), float(Y));
}

void TScrollBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TWinControl::MouseMove(Shift, X, Y);
    if (FTrack)
        FTrack->TrackMouseMove(float(X), float(Y));
}

void TScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base MouseUp may run handlers that free the bar; the watch tells whether FTrack may
    // still be touched.
    TControlWatch watch(*this);
    TWinControl::MouseUp(Button, Shift, X, Y);
    if (!watch.Destroyed() && Button == TMouseButton::mbLeft && FTrack)
        FTrack->TrackMouseUp(float(X), float(Y));
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    // A range whose maximum is below the minimum or the page size throws before anything changes.
    if (AMax < AMin || AMax < FPageSize)
        throw rtl::EInvalidOperation(u"Scrollbar property out of range");
    // The position is clamped to the new range: SetParams(150, 0, 100) stores position 100.
    APosition = std::clamp(APosition, AMin, AMax);
    if (FMin != AMin || FMax != AMax) {
        FMin = AMin;
        FMax = AMax;
        if (HandleAllocated()) {
            // The range is redrawn only when the position stays the same; otherwise SetScrollPos
            // below redraws.
            SetScrollRange(GetHandle(), SB_CTL, AMin, AMax, FPosition == APosition);
        } else {
            // The window copies these when it is made; the track shows them meanwhile.
            FScrollinfo.nMin = AMin;
            FScrollinfo.nMax = AMax;
            showScrollInfo();
        }
    }
    if (FPosition != APosition) {
        FPosition = APosition;
        if (HandleAllocated()) {
            SetScrollPos(GetHandle(), SB_CTL, FPosition, TRUE);
        } else {
            FScrollinfo.nPos = FPosition;
            showScrollInfo();
        }
        // Any position change also enables the bar before OnChange and the parent are told.
        SetEnabled(true);
        Change();
    }
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    if (Value == FKind)
        return;
    FKind = Value;
    if (!(ComponentState() & rtl::csLoading))
        SetBounds(GetLeft(), GetTop(), GetHeight(), GetWidth());
    RecreateWnd();
    if (GetResourceLink())
        ApplyStyle();
}

void TScrollBar::Change()
{
    Changed();
    if (FOnChange)
        FOnChange(this);
    auto* parent = dynamic_cast<TVclControl*>(GetParent());
    if (!parent)
        return;
    // The code is thumb-track while the track reports tracking, thumb-position otherwise; for
    // position 42 and no tracking, WParam is SB_THUMBPOSITION with 42 in the high word, of which
    // only 16 bits fit.
    const WORD code = (FTrack && FTrack->GetTracking()) ? SB_THUMBTRACK : SB_THUMBPOSITION;
    TMessage message {};
    message.Msg = FKind == TScrollBarKind::sbHorizontal ? WM_HSCROLL : WM_VSCROLL;
    message.WParam = WPARAM(code) | (WPARAM(WORD(FPosition)) << 16);
    message.LParam = LPARAM(GetHandle());
    parent->Dispatch(message);
}

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos)
{
    if (FOnScroll)
        FOnScroll(this, ScrollCode, ScrollPos);
}

void TScrollBar::DoScroll(TMessage& Message)
{
    const int code = int(Message.WParam & 0xFFFF);
    int position = FPosition;
    switch (code) {
    // Line and page steps are multiplied by FRTLFactor; for position 95, LargeChange 10 and a
    // factor of 1, SB_PAGEDOWN gives 105, clamped to 100 below.
    case SB_LINEUP: position = FPosition - FSmallChange * FRTLFactor; break;
    case SB_LINEDOWN: position = FPosition + FSmallChange * FRTLFactor; break;
    case SB_PAGEUP: position = FPosition - FLargeChange * FRTLFactor; break;
    case SB_PAGEDOWN: position = FPosition + FLargeChange * FRTLFactor; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        SCROLLINFO info {};
        info.cbSize = sizeof(SCROLLINFO);
        info.fMask = SIF_ALL;
        GetScrollInfo(GetHandle(), SB_CTL, &info);
        // Thumb messages take the window's track position rather than a step.
        position = info.nTrackPos;
        break;
    }
    case SB_TOP: position = FMin; break;
    case SB_BOTTOM: position = FMax; break;
    default: break;
    }
    position = std::clamp(position, FMin, FMax);
    // Codes above 8 are passed to OnScroll as 8.
    Scroll(TScrollCode(std::min(code, 8)), position);
    SetPosition(position);
}

void TScrollBar::SBMSetScrollInfo(TMessage& Message)
{
    auto* info = reinterpret_cast<TScrollInfoMessage*>(Message.LParam);
    if (!info)
        return;
    // A thumb in the mouse's hold is not moved from outside.
    if (FTrack && FTrack->IsThumbPressed())
        return;
    if (info->fMask & SIF_RANGE) {
        FScrollinfo.nMin = info->nMin;
        FScrollinfo.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        FScrollinfo.nPage = info->nPage;
    if (info->fMask & SIF_POS)
        FScrollinfo.nPos = std::clamp(info->nPos, FScrollinfo.nMin, std::max(FScrollinfo.nMin, FScrollinfo.nMax));
    // fMaskEx is read only when the caller passed the extended structure's size.
    if (info->cbSize == sizeof(TScrollInfoMessage) && (info->fMaskEx & vlmsi_Visible))
        SetVisible(info->bVisible);
    // The result is the stored position; FMin, FMax and FPosition are not changed by this message.
    Message.Result = FScrollinfo.nPos;
    // The track shows the new state (also without redraw: a later drag starts from it).
    showScrollInfo();
}

void TScrollBar::SBMGetScrollInfo(TMessage& Message)
{
    auto* info = reinterpret_cast<TScrollInfoMessage*>(Message.LParam);
    if (!info)
        return;
    if (info->fMask & SIF_RANGE) {
        info->nMin = FScrollinfo.nMin;
        info->nMax = FScrollinfo.nMax;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = FScrollinfo.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = FScrollinfo.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = FScrollinfo.nPos;
    if (info->cbSize == sizeof(TScrollInfoMessage) && (info->fMaskEx & vlmsi_Visible))
        info->bVisible = GetVisible();
}

void TScrollBar::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TScrollBar>);
    builder.Integer(u"Max", &TScrollBar::GetMax, &TScrollBar::SetMax).Default(100);
    builder.Integer(u"Min", &TScrollBar::GetMin, &TScrollBar::SetMin).Default(0);
    builder.Integer(u"Position", &TScrollBar::GetPosition, &TScrollBar::SetPosition).Default(0);
    builder.Integer(u"PageSize", &TScrollBar::GetPageSize, &TScrollBar::SetPageSize).Default(0);
    builder.Integer(u"SmallChange", &TScrollBar::GetSmallChange, &TScrollBar::SetSmallChange).Default(1);
    builder.Integer(u"LargeChange", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange).Default(1);
    static const rtl::TTypeInfo kind =
        rtl::TTypeInfo::Enumeration(u"TScrollBarKind", { u"sbHorizontal", u"sbVertical" });
    builder.Enumeration(u"Kind", kind, &TScrollBar::GetKind, &TScrollBar::SetKind)
        .Default(int64_t(TScrollBarKind::sbHorizontal));
    builder.Boolean(u"Smooth", &TScrollBar::GetSmooth, &TScrollBar::SetSmooth).Default(0);
    builder.Boolean(u"Tracking", &TScrollBar::GetTracking, &TScrollBar::SetTracking).Default(0);
    // The large step under its older name.
    builder.Integer(u"Increment", &TScrollBar::GetLargeChange, &TScrollBar::SetLargeChange).Default(8);
    builder.Event(u"OnChange", &TScrollBar::GetOnChange, &TScrollBar::SetOnChange);
    builder.Event(u"OnScroll", &TScrollBar::GetOnScroll, &TScrollBar::SetOnScroll);
    PublishCommon(builder, { u"BiDiMode", u"Constraints", u"Ctl3D", u"DoubleBuffered", u"DragCursor", u"DragKind",
        u"DragMode", u"Enabled", u"ParentBiDiMode", u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentShowHint",
        u"ShowHint", u"TabOrder", u"Visible", u"OnContextPopup", u"OnDragDrop", u"OnDragOver", u"OnEndDock",
        u"OnEndDrag", u"OnEnter", u"OnExit", u"OnKeyDown", u"OnKeyPress", u"OnKeyUp", u"OnMouseEnter",
        u"OnMouseLeave", u"OnStartDock", u"OnStartDrag" });
    // TabStop is published with a default of true, matching the constructor.
    PublishCommon(builder, u"TabStop").Default(1);
}

// ---- [unit] ----------------------------------------------------------------------------

void RegisterButtonStyles(bool Register);

void InitializeStdCtrls()
{
    // Styles and classes are registered first; the scroll bar style and the own-scroll-bar factory
    // come last, and FinalizeStdCtrls undoes them in the reverse order.
    RegisterButtonStyles(true);
    // The classes form resources name.
    rtl::RegisterClasses({ TListBox::StaticClassType(), TPanel::StaticClassType(), TLabel::StaticClassType(),
        TButton::StaticClassType(), TCheckBox::StaticClassType(), TRadioButton::StaticClassType(),
        TScrollBar::StaticClassType() });
    InitializeStdCtrlsEdit();
    InitializeStdCtrlsMore();
    fmx::TStyleManager::RegisterStyle(u"SmallScrollBarstyle", makeScrollBarStyle);
    // SetScrollBarClass returns the factory it replaces, which is kept for FinalizeStdCtrls.
    previousScrollBarClass = SetScrollBarClass(makeOwnScrollBar);
}

void FinalizeStdCtrls()
{
    for (rtl::TClass type : { TListBox::StaticClassType(), TPanel::StaticClassType(), TLabel::StaticClassType(),
             TButton::StaticClassType(), TCheckBox::StaticClassType(), TRadioButton::StaticClassType(),
             TScrollBar::StaticClassType() })
        rtl::UnRegisterClass(type);
    FinalizeStdCtrlsMore();
    SetScrollBarClass(previousScrollBarClass);
    // Cleared after restoring, so a second finalize restores no stale factory.
    previousScrollBarClass = nullptr;
    fmx::TStyleManager::UnregisterStyle(u"SmallScrollBarstyle");
    RegisterButtonStyles(false);
}

}
