// [windowed] TWinControl: its window handle, children lists and tab order, painting,
// non-client frame, own scroll bars; the window lookups.
#include "vlmac/Controls.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Forms.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.Cursors.h"

#include <algorithm>

namespace vlmac {

namespace {

// Set through SetScrollBarClass. While it is null, updateScrollBar never creates a bar, though it
// can still remove one.
TScrollBarFactory scrollBarClass = nullptr;

void listAdd(std::vector<fmx::TFmxObject*>& list, fmx::TFmxObject* item)
{
    list.push_back(item);
}

TMessage clearedMessage(UINT Msg)
{
    TMessage message;
    message.Msg = Msg;
    return message;
}

// The standard fields of a bar's scroll information (asked with SB_CTL).
TScrollInfoMessage barInfo(TWinControl& bar)
{
    // cbSize must equal the struct size: SBMGetScrollInfo answers nothing otherwise, and
    // SBMSetScrollInfo asserts on it.
    TScrollInfoMessage info {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nBar = SB_CTL;
    bar.Perform(SBM_GETSCROLLINFO, 0, &info);
    return info;
}

}

TScrollBarFactory SetScrollBarClass(TScrollBarFactory factory)
{
    // Returns the previous factory, so a caller can put it back later.
    return std::exchange(scrollBarClass, factory);
}

UINT WinControlClassStyle(const TWinControl& Control)
{
    // Reads the class style kept from the params of the last CreateWindowHandle.
    return Control.FCreateParams.WindowClass.style;
}

void SetWinClassName(TCreateParams& Params, rtl::StringView ClassName)
{
    // Copies at most one less than the buffer's size and always writes the terminator. A
    // 100-character name in an N-character buffer keeps its first N-1 characters.
    const size_t count = std::min(ClassName.size(), std::size(Params.WinClassName) - 1);
    std::copy_n(ClassName.begin(), count, Params.WinClassName);
    Params.WinClassName[count] = 0;
}

void RemoveChildEntry(std::vector<fmx::TFmxObject*>& List, fmx::TFmxObject* Child)
{
    // Removing the most recently added child takes the quick path. Otherwise every occurrence is
    // erased, and a child not in the list leaves it unchanged.
    if (!List.empty() && List.back() == Child)
        List.pop_back();
    else
        std::erase(List, Child);
}

// ---- Construction and destruction -------------------------------------------------------

TWinControl::TWinControl(rtl::TComponent* AOwner) : TVclControl(AOwner)
{
    FBrush = new TKWBrush();
    // The brush follows FColor, and CMColorChanged keeps it in step afterwards.
    FBrush->SetColor(FColor);
    SetClipChildren(true);
    // -1 means no stored tab order, and FixupTabOrders skips negative values.
    FTabOrder = -1;
    // SetTabStop also sets CanFocus, so a new windowed control starts unfocusable.
    SetTabStop(false);
    FUseDockManager = false;
    FPadding = rtl::New<TPadding>(this);
    // Padding changes are copied to the platform padding through PaddingChanged.
    FPadding->OnChange = rtl::TNotifyEvent(this, &TWinControl::PaddingChanged);
    // No input method names on this platform: empty, as for a Japanese system.
    FImeName.clear();
    // This differs from 96, so DefineProperties writes PixelsPerInch for a designed root until the
    // value is set to 96.
    FPixelsPerInch = 99;
}

TWinControl::~TWinControl()
{
    // BeforeDestruction may already have freed the caret and dock list. Their fields are null
    // then, and deleting null does nothing.
    delete std::exchange(FDockClients, nullptr);
    delete std::exchange(FBrush, nullptr);
    rtl::Free(std::exchange(FPadding, nullptr));
    delete std::exchange(FCaret, nullptr);
}

void TWinControl::BeforeDestruction()
{
    // The caret, the dock clients and the window handle are released before the base's
    // BeforeDestruction runs.
    if (FCaret) {
        DestroyCaret();
        delete std::exchange(FCaret, nullptr);
    }
    Destroying();
    if (FDockSite) {
        FDockSite = false;
        delete std::exchange(FDockClients, nullptr);
    }
    if (FHandle)
        destroyHandleOnDestruction();
    TVclControl::BeforeDestruction();
}

void TWinControl::destroyHandleOnDestruction()
{
    // A failure must not leave the destruction: it is reported and freeing goes on.
    try {
        DestroyWindowHandle();
    } catch (...) {
        fmx::Application().HandleException(this);
        // The handle is zeroed so no later step of destruction uses the failed handle.
        FHandle = 0;
    }
}

void TWinControl::PaddingChanged(rtl::TObject*)
{
    // Converts the integer padding sides to the platform's float padding.
    fmx::TControl::SetPadding({ float(FPadding->GetLeft()), float(FPadding->GetTop()), float(FPadding->GetRight()),
        float(FPadding->GetBottom()) });
}

// ---- New virtual operations ----------------------------------------------------------------

void TWinControl::SetTabStop(bool Value)
{
    FTabStop = Value;
    SetCanFocus(Value);
}

void TWinControl::PaintWindow(HDC DC)
{
    // With csPrintClient set the message is WM_PRINTCLIENT, otherwise WM_PAINT. Either way the DC
    // rides in WParam.
    TMessage message = clearedMessage((FControlState & csPrintClient) ? WM_PRINTCLIENT : WM_PAINT);
    message.WParam = WPARAM(DC);
    DefaultHandler(message);
}

// Shrinks the rectangle by the padding: (0,0,100,50) with 5 on every side becomes (5,5,95,45).
void TWinControl::AdjustClientRect(rtl::TRect& Rect)
{
    Rect.Left += FPadding->GetLeft();
    Rect.Top += FPadding->GetTop();
    Rect.Right -= FPadding->GetRight();
    Rect.Bottom -= FPadding->GetBottom();
}

void TWinControl::CreateHandle()
{
    // A window is created only when none exists.
    if (FHandle == 0)
        CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params = TCreateParams {};
    // The caption points into FText and stays valid only while the text is unchanged, which is why
    // CreateWindowHandle drops it from its stored copy.
    Params.Caption = FText.c_str();
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (FControlStyle & csAcceptsControls) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    // A disabled control gets WS_DISABLED only outside design time, so it stays usable in a
    // designer.
    if (!(ComponentState() & rtl::csDesigning) && !fmx::TControl::GetEnabled())
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    Params.X = GetLeft();
    Params.Y = GetTop();
    Params.Width = GetWidth();
    Params.Height = GetHeight();
    Params.WndParent = 0;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.hbrBackground = 0;
    Params.WindowClass.hInstance = 0;   // the program's module
    // Longer class names are cut to fit WinClassName by SetWinClassName.
    SetWinClassName(Params, ClassName());
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    FHandle = CreateWindowExW(this, Params.ExStyle, Params.WinClassName, Params.Caption, Params.Style, Params.X,
        Params.Y, Params.Width, Params.Height, Params.WndParent, 0, Params.WindowClass.hInstance, Params.Param);
    // The stored copy serves WinControlClassStyle afterwards.
    FCreateParams = Params;
    // The caption pointed into the text of the moment; the copy keeps no pointer to it.
    FCreateParams.Caption = nullptr;
}

void TWinControl::CreateWnd()
{
    TCreateParams params;
    CreateParams(params);
    CreateWindowHandle(params);
    // Auto-sizing waits until the window exists, since AdjustSize repositions the window through
    // its handle.
    if (FAutoSize)
        AdjustSize();
}

void TWinControl::DestroyHandle()
{
    if (!FHandle)
        return;
    // Windowed children lose their handles first, depth-first, and then this control. Without a
    // handle of its own, the children are left alone.
    for (int i = 0; i < ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(Children(i)))
            child->DestroyHandle();
    DestroyWnd();
}

void DestroyWindowHandleOf(HWND& Handle, TControlState& State)
{
    // The flag marks the destroy in progress. On failure it is cleared and the exception goes on
    // with Handle unchanged; on success Handle becomes 0.
    State |= csDestroyingHandle;
    try {
        if (!DestroyWindow(Handle))
            rtl::RaiseLastOSError();
    } catch (...) {
        State &= ~csDestroyingHandle;
        throw;
    }
    State &= ~csDestroyingHandle;
    Handle = 0;
}

void TWinControl::DestroyWindowHandle()
{
    DestroyWindowHandleOf(FHandle, FControlState);
}

rtl::TRect TWinControl::GetControlExtents()
{
    // The union of the counted children's boxes (a child aligned with margins counts
    // with its margins); (MaxInt, MaxInt, 0, 0) without one.
    rtl::TRect extents { INT32_MAX, INT32_MAX, 0, 0 };
    bool any = false;
    for (int i = 0; i < ChildrenCount(); ++i) {
        auto* child = dynamic_cast<fmx::TControl*>(Children(i));
        // A child counts when visible, or at design time when the control's style lacks
        // csNoDesignVisible.
        if (!child || !(child->GetVisible() || ((ComponentState() & rtl::csDesigning) && !(FControlStyle & csNoDesignVisible))))
            continue;
        rtl::TRect box = fmx::CoveringRect(child->GetBoundsRect());
        if (auto* vcl = dynamic_cast<TVclControl*>(child)) {
            TMargins* m = vcl->GetMargins();
            box = { m->ControlLeft(), m->ControlTop(), m->ControlLeft() + m->ControlWidth(),
                m->ControlTop() + m->ControlHeight() };
        }
        // The first counted box replaces the start value and later boxes widen it: (10,10,50,30)
        // and (40,5,80,20) give (10,5,80,30).
        if (!any) {
            extents = box;
            any = true;
        } else {
            extents.Left = std::min(extents.Left, box.Left);
            extents.Top = std::min(extents.Top, box.Top);
            extents.Right = std::max(extents.Right, box.Right);
            extents.Bottom = std::max(extents.Bottom, box.Bottom);
        }
    }
    return extents;
}

void TWinControl::SetParentBackground(bool Value)
{
    // Nothing happens unless the flag changes. The repaint is needed because WMEraseBkgnd skips
    // its fill while the flag is set.
    if (bool(FControlStyle & csParentBackground) == Value)
        return;
    if (Value)
        FControlStyle |= csParentBackground;
    else
        FControlStyle &= ~csParentBackground;
    Invalidate();
}

void TWinControl::SetFocus()
{
    fmx::TControl::PlatformSetFocus();
}

// ---- Handle --------------------------------------------------------------------------------

HWND TWinControl::GetHandle()
{
    // The window is created on first request, so callers need not call HandleNeeded themselves.
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle == 0)
        CreateHandle();
}

void TWinControl::RecreateWnd()
{
    // Without a handle nothing happens, and the next HandleNeeded builds one from the current
    // params. With a handle, CMRecreateWnd rebuilds it.
    if (FHandle)
        Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::setRecreating(bool Value)
{
    // Sets or clears csRecreating on this control and every windowed descendant through
    // FWinControls.
    if (Value)
        FControlState |= csRecreating;
    else
        FControlState &= ~csRecreating;
    for (fmx::TFmxObject* child : FWinControls)
        static_cast<TWinControl*>(child)->setRecreating(Value);
}

void TWinControl::CMRecreateWnd(TMessage&)
{
    const bool wasFocused = Focused();
    setRecreating(true);
    try {
        // Handles of the whole windowed subtree are destroyed, and UpdateControlState brings them
        // back through UpdateShowing if the control shows. The flag is cleared even on an
        // exception. Focus returns only when it was here and a new handle exists.
        DestroyHandle();
        UpdateControlState();
    } catch (...) {
        setRecreating(false);
        throw;
    }
    setRecreating(false);
    if (wasFocused && FHandle)
        vlmac::SetFocus(FHandle);
}

void TWinControl::UpdateShowing()
{
    const bool designing = ComponentState() & rtl::csDesigning;
    // The control shows when visible and not hidden by the designer, or at design time when
    // neither hidden nor csNoDesignVisible. It never shows while reading state or being destroyed.
    bool showing = (fmx::TControl::GetVisible() && !(designing && (FControlState & csDesignerHide)))
        || (designing && !(FControlState & csDesignerHide) && !(FControlStyle & csNoDesignVisible));
    showing = showing && !(FControlState & csReadingState) && !(ComponentState() & rtl::csDestroying);
    if (showing) {
        if (!FHandle)
            CreateHandle();
        // A child's handler may free another child: each goes only while still a child.
        for (fmx::TFmxObject* child : std::vector<fmx::TFmxObject*>(FWinControls))
            if (std::find(FWinControls.begin(), FWinControls.end(), child) != FWinControls.end())
                static_cast<TWinControl*>(child)->UpdateShowing();
    }
    // CM_SHOWINGCHANGED goes out only with a handle and a real change. FPerformingShowingChanged
    // lets UpdateControlState tell that a notification is already running.
    if (FHandle && showing != FShowing) {
        FShowing = showing;
        FPerformingShowingChanged = true;
        try {
            Perform(CM_SHOWINGCHANGED, 0, 0);
        } catch (...) {
            FPerformingShowingChanged = false;
            throw;
        }
        FPerformingShowingChanged = false;
    }
}

void TWinControl::UpdateControlState()
{
    // Walks windowed ancestors and stops at the first one that is not a TWinControl. The first
    // hidden ancestor forces this control to not showing and ends the update.
    for (fmx::TFmxObject* p = GetParent(); auto* parent = dynamic_cast<TWinControl*>(p); p = p->GetParent()) {
        if (!parent->FShowing) {
            if (FShowing && !FPerformingShowingChanged) {
                FShowing = false;
                FPerformingShowingChanged = true;
                try {
                    Perform(CM_SHOWINGCHANGED, 0, 0);
                } catch (...) {
                    FPerformingShowingChanged = false;
                    throw;
                }
                FPerformingShowingChanged = false;
            }
            return;
        }
    }
    if (!(ComponentState() & rtl::csDestroying))
        UpdateShowing();
}

// ---- Children, broadcasting, alignment ----------------------------------------------------

void BroadcastToChildren(fmx::TFmxObject& Parent, TMessage& Message)
{
    // Stops at the first child that sets a non-zero Result. Objects that are not library controls
    // are searched depth-first under the same rule.
    for (int i = 0; i < Parent.ChildrenCount() && Message.Result == 0; ++i) {
        fmx::TFmxObject* child = Parent.Children(i);
        child->Dispatch(Message);
        // A library control passes the message on to its own children where its handler
        // wants that; the platform's objects between (a page's content) are gone through.
        if (Message.Result == 0 && !dynamic_cast<TVclControl*>(child))
            BroadcastToChildren(*child, Message);
    }
}

void TWinControl::Broadcast(TMessage& Message)
{
    BroadcastToChildren(*this, Message);
}

void TWinControl::BroadcastRecursive(TMessage Message, fmx::TFmxObject* Control)
{
    // Reaches Control and every descendant depth-first, whatever the result. The caller's message
    // never changes, and each child gets a copy taken after its parent's dispatch.
    Control->Dispatch(Message);
    for (int i = 0; i < Control->ChildrenCount(); ++i)
        BroadcastRecursive(Message, Control->Children(i));
}

void TWinControl::NotifyControls(UINT Msg)
{
    TMessage message = clearedMessage(Msg);
    Broadcast(message);
}

void TWinControl::DisableAlign()
{
    ++FAlignLevel;
}

void TWinControl::EnableAlign()
{
    // The count never goes below zero. A realign requested while disabled runs once, when the
    // outermost EnableAlign brings the level to zero.
    if (FAlignLevel > 0)
        --FAlignLevel;
    if (FAlignLevel == 0 && (FControlState & csAlignmentNeeded)) {
        FControlState &= ~csAlignmentNeeded;
        Realign();
    }
}

void TWinControl::Realign()
{
    // While alignment is disabled, only the need is recorded, for EnableAlign to act on.
    if (FAlignLevel > 0) {
        FControlState |= csAlignmentNeeded;
        return;
    }
    TVclControl::Realign();
}

void TWinControl::Update()
{
    // Paints any pending update at once, when a window exists.
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::ReplaceCaret(TWinCaret* Caret)
{
    // Takes ownership of the new caret and deletes the old one.
    delete std::exchange(FCaret, Caret);
}

void TWinControl::ICaret_ShowCaret()
{
    if (!FCaret)
        return;
    // A caret marked visible yet not displayed is hidden first. Show is then called whenever a
    // caret exists.
    if (FCaret->GetVisible() && !FCaret->GetDisplayed())
        FCaret->Hide();
    FCaret->Show();
}

void TWinControl::ICaret_HideCaret()
{
    if (FCaret)
        FCaret->Hide();
}

void TWinControl::PaintTo(fmx::TCanvas& Canvas, int X, int Y)
{
    // Paints into a rectangle at (X, Y) with the control's own width and height.
    fmx::TControl::PaintTo(Canvas, { float(X), float(Y), float(X + GetWidth()), float(Y + GetHeight()) });
}

void TWinControl::ScrollBy(int DeltaX, int DeltaY)
{
    // A visible window is scrolled as a whole. Children without a handle move by position.
    // Windowed children with handles move by SetWindowPos, and only when the window is not
    // visible.
    const bool isVisible = FHandle && IsWindowVisible(FHandle);
    if (isVisible)
        ScrollWindow(FHandle, DeltaX, DeltaY, nullptr, nullptr);
    for (int i = 0; i < ChildrenCount(); ++i) {
        auto* child = dynamic_cast<fmx::TControl*>(Children(i));
        if (!child)
            continue;
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (!windowed || !windowed->HandleAllocated()) {
            const fmx::TPointF p = child->GetPosition();
            child->SetPosition({ p.X + DeltaX, p.Y + DeltaY });
        } else if (!isVisible) {
            SetWindowPos(windowed->FHandle, 0, windowed->GetLeft() + DeltaX, windowed->GetTop() + DeltaY,
                windowed->GetWidth(), windowed->GetHeight(), 0x14);
        }
    }
    Realign();
}

IVclControl* TWinControl::GetControl(int Index) const
{
    // Null when the child at Index does not implement IVclControl.
    return dynamic_cast<IVclControl*>(fmx::TControl::Controls(Index));
}

rtl::TRect TWinControl::GetClientRect()
{
    RECT r {};
    // Creates the window if needed, since the rectangle comes from the handle.
    vlmac::GetClientRect(GetHandle(), &r);
    return { r.left, r.top, r.right, r.bottom };
}

bool TWinControl::IsControlMouseMsg(TMessage& Message)
{
    TVclControl* target = nullptr;
    // While this window holds the capture, only a captured child of this control receives the
    // message. Otherwise FControls is scanned from the last child added, and the first visible,
    // enabled child containing the point wins. Right and bottom edges are excluded: in
    // (0,0,10,10), x 9 hits and x 10 does not. False leaves the message to the caller.
    if (FHandle && GetCapture() == FHandle) {
        TVclControl* captured = GetCaptureControl();
        if (captured && captured->GetParent() == this)
            target = captured;
    } else {
        const TWMMouse mouse(Message);
        for (auto child = FControls.rbegin(); child != FControls.rend() && !target; ++child) {
            auto* control = dynamic_cast<TVclControl*>(*child);
            if (!control || !control->GetVisible() || !control->fmx::TControl::GetEnabled())
                continue;
            const rtl::TRect r = control->GetBoundsRect();
            if (mouse.XPos() >= r.Left && mouse.XPos() < r.Right && mouse.YPos() >= r.Top && mouse.YPos() < r.Bottom)
                target = control;
        }
    }
    if (!target)
        return false;
    target->Dispatch(Message);
    return true;
}

void TWinControl::DoAddObject(fmx::TFmxObject* Child)
{
    TVclControl::DoAddObject(Child);
    // Windowed children go to FWinControls and all others to FControls. listAdd does not check for
    // duplicates.
    if (dynamic_cast<TWinControl*>(Child)) {
        listAdd(FWinControls, Child);
    } else {
        listAdd(FControls, Child);
    }
}

void TWinControl::DoRemoveObject(fmx::TFmxObject* Child)
{
    TVclControl::DoRemoveObject(Child);
    // Scroll bar fields are cleared when their bar leaves, so later frame and scroll code never
    // uses a removed bar.
    if (Child == FVScrollBar)
        FVScrollBar = nullptr;
    if (Child == FHScrollBar)
        FHScrollBar = nullptr;
    RemoveChildEntry(FWinControls, Child);
    RemoveChildEntry(FControls, Child);
}

// ---- Dynamic methods -------------------------------------------------------------------

void TWinControl::GetSiteInfo(TVclControl* Client, rtl::TRect& InfluenceRect, rtl::TPoint MousePos, bool& CanDock)
{
    RECT r {};
    GetWindowRect(GetHandle(), &r);
    // The influence area reaches 10 beyond the window on each side. The handler may change it and
    // CanDock.
    InfluenceRect = { r.left - 10, r.top - 10, r.right + 10, r.bottom + 10 };
    if (FOnGetSiteInfo)
        FOnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::GetTabOrderList(std::vector<fmx::TControl*>& List)
{
    // Depth-first: each tab item comes first, then its own tab list, through a windowed child's
    // GetTabOrderList or the platform's CollectTabOrder.
    for (int i = 0; i < TabCount(); ++i) {
        auto* item = dynamic_cast<fmx::TControl*>(TabItem(i));
        if (!item)
            continue;
        List.push_back(item);
        if (auto* windowed = dynamic_cast<TWinControl*>(item))
            windowed->GetTabOrderList(List);
        else
            item->CollectTabOrder(List);
    }
}

bool TWinControl::VclCanFocus()
{
    // A parent form is required, and every control from this one up to that form, not counting the
    // form, must be visible and enabled.
    fmx::TCustomForm* form = GetParentForm(this, true);
    if (!form)
        return false;
    for (fmx::TFmxObject* p = this; p && p != form; p = p->GetParent())
        if (auto* control = dynamic_cast<fmx::TControl*>(p))
            if (!control->GetVisible() || !control->GetEnabled())
                return false;
    return true;
}

void TWinControl::FlipChildren(bool AllLevels)
{
    if (ChildrenCount() == 0)
        return;
    // Left- and right-aligned children are gathered before DoFlipChildren and swapped afterwards.
    // Alignment stays disabled, so one realign follows at the end.
    std::vector<fmx::TControl*> flipped;
    DisableAlign();
    try {
        for (int i = 0; i < ChildrenCount(); ++i)
            if (auto* child = dynamic_cast<fmx::TControl*>(Children(i)))
                if (child->GetAlign() == TAlignLayout::Left || child->GetAlign() == TAlignLayout::Right)
                    flipped.push_back(child);
        DoFlipChildren();
        for (auto child = flipped.rbegin(); child != flipped.rend(); ++child)
            (*child)->SetAlign((*child)->GetAlign() == TAlignLayout::Left ? TAlignLayout::Right : TAlignLayout::Left);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
    if (AllLevels)
        for (fmx::TFmxObject* child : std::vector<fmx::TFmxObject*>(FWinControls))
            if (std::find(FWinControls.begin(), FWinControls.end(), child) != FWinControls.end())
                static_cast<TWinControl*>(child)->FlipChildren(true);
}

void TWinControl::AdjustSize()
{
    // Skipped while loading. Otherwise the window takes the control's size and an alignment pass
    // is requested.
    if (ComponentState() & rtl::csLoading)
        return;
    if (FHandle)
        SetWindowPos(FHandle, 0, 0, 0, GetWidth(), GetHeight(), 0x16);
    RequestAlign();
}

bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight)
{
    const TAlignLayout align = GetAlign();
    const bool designing = ComponentState() & rtl::csDesigning;
    // Always returns true. With no handle, client alignment, or a childless control at design
    // time, the sizes stay as given.
    if (!FHandle || align == TAlignLayout::Client || (designing && ChildrenCount() == 0))
        return true;
    const rtl::TRect extents = GetControlExtents();
    rtl::TRect r = GetClientRect();
    AdjustClientRect(r);
    const bool horizontalFree = align == TAlignLayout::None || align == TAlignLayout::Left || align == TAlignLayout::Right;
    const bool verticalFree = align == TAlignLayout::None || align == TAlignLayout::Top || align == TAlignLayout::Bottom;
    DisableAlign();
    try {
        // No child counts: the extents are (MaxInt, MaxInt, 0, 0) and nothing moves.
        const bool none = extents.Left > extents.Right;
        // In a free direction, counted children shift so the extents start at the client edge.
        // With client left 0 and extents 20..70, each child moves left by 20.
        const int leftOffset = horizontalFree && !none ? extents.Left - r.Left : 0;
        const int topOffset = verticalFree && !none ? extents.Top - r.Top : 0;
        for (int i = 0; i < ChildrenCount(); ++i) {
            auto* child = dynamic_cast<fmx::TControl*>(Children(i));
            if (!child || !(child->GetVisible() || (designing && !(FControlStyle & csNoDesignVisible))))
                continue;
            // Each counted child moves by the offsets and keeps its size.
            const fmx::TRectF b = child->GetBoundsRect();
            child->fmx::TControl::PlatformSetBounds(b.Left - leftOffset, b.Top - topOffset, b.Width(), b.Height());
        }
    } catch (...) {
        FControlState &= ~csAlignmentNeeded;
        EnableAlign();
        throw;
    }
    FControlState &= ~csAlignmentNeeded;
    EnableAlign();
    if (horizontalFree) {
        if (extents.Right - extents.Left >= 1) {
            // The new size is the extents plus the non-client part: extents 50 wide, width 104 and
            // client 100 give 54. With no counted child the difference is negative, so the size
            // becomes 0.
            NewWidth = (extents.Right - extents.Left) + GetWidth() - r.Width();
            if (align == TAlignLayout::Right)
                RequestAlign();
        } else {
            NewWidth = 0;
        }
    }
    if (verticalFree) {
        if (extents.Bottom - extents.Top >= 1) {
            NewHeight = (extents.Bottom - extents.Top) + GetHeight() - r.Height();
            if (align == TAlignLayout::Bottom)
                RequestAlign();
        } else {
            NewHeight = 0;
        }
    }
    return true;
}

// ---- Properties ----------------------------------------------------------------------------

int TWinControl::GetTabOrder() const
{
    fmx::TFmxObject* parent = GetParent();
    // -1 without a parent, otherwise the parent's tab index, which is also -1 if absent.
    return parent ? parent->TabIndexOf(this) : -1;
}

void TWinControl::SetTabOrder(int Value)
{
    // While reading, the value is only stored, for FixupTabOrders to apply afterwards. Otherwise
    // the control moves at once.
    if (FControlState & csReadingState)
        FTabOrder = Value;
    else
        UpdateTabOrder(this, Value);
}

void TWinControl::UpdateTabOrder(fmx::TControl* Control, int Value)
{
    fmx::TFmxObject* parent = Control->GetParent();
    if (!parent || parent->TabCount() == 0)
        return;
    // Clamps into the parent's tab range: 5 with three items becomes 2, and -1 becomes 0. A
    // control missing from the tab list does not move.
    Value = std::clamp(Value, 0, parent->TabCount() - 1);
    const int current = parent->TabIndexOf(Control);
    if (current >= 0 && current != Value)
        parent->TabMove(current, Value);
}

std::vector<fmx::TFmxObject*> TWinControl::TabList() const
{
    // A snapshot of the parent's tab items in their current order.
    std::vector<fmx::TFmxObject*> list;
    for (int i = 0; i < TabCount(); ++i)
        list.push_back(TabItem(i));
    return list;
}

void TWinControl::FixupTabList()
{
    FixupTabOrders(*this);
}

void TWinControl::FixupTabOrders(fmx::TFmxObject& Parent)
{
    std::vector<TWinControl*> windowed;
    for (int i = 0; i < Parent.ChildrenCount(); ++i)
        if (auto* child = dynamic_cast<TWinControl*>(Parent.Children(i)))
            windowed.push_back(child);
    // Stored orders fill slots that are then applied from the lowest. Children A with 2, B with 0
    // and C with -1 give B at 0 and A at 2, and C stays where it is.
    std::vector<TWinControl*> list(windowed.size(), nullptr);
    for (TWinControl* child : windowed) {
        // A stored order out of range is ignored; of two equal ones the later wins.
        if (child->FTabOrder >= 0 && child->FTabOrder < int(list.size()))
            list[size_t(child->FTabOrder)] = child;
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i])
            UpdateTabOrder(list[i], int(i));
}

void TWinControl::SetDoubleBuffered(bool Value)
{
    if (Value == FDoubleBuffered)
        return;
    FDoubleBuffered = Value;
    // An explicit setting stops the control following its parent, and CMDoubleBufferedChanged
    // passes the change on to its children.
    FParentDoubleBuffered = false;
    Perform(CM_DOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::SetParentDoubleBuffered(bool Value)
{
    if (Value == FParentDoubleBuffered)
        return;
    FParentDoubleBuffered = Value;
    // Notifies only when parented and not reading, since a parent value is needed.
    if (GetParent() && !(ComponentState() & rtl::csReading))
        Perform(CM_PARENTDOUBLEBUFFEREDCHANGED, 0, 0);
}

void TWinControl::SetDockSite(bool Value)
{
    if (Value == FDockSite)
        return;
    FDockSite = Value;
    // The dock-site registry is not kept here; nothing docks.
    if (Value) {
        if (!FDockClients)
            FDockClients = new rtl::TList();
        CreateDockManager();
    } else {
        delete std::exchange(FDockClients, nullptr);
    }
}

void TWinControl::SetBevelEdges(TBevelEdges Value)
{
    if (Value == FBevelEdges)
        return;
    FBevelEdges = Value;
    // Each frame setter changes only on a new value and sends CM_BORDERCHANGED, so the frame is
    // recalculated.
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelCut(int Index, TBevelCut Value)
{
    // Index 0 selects the inner bevel, and any other index the outer one.
    TBevelCut& field = Index == 0 ? FBevelInner : FBevelOuter;
    if (Value == field)
        return;
    field = Value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelKind(TBevelKind Value)
{
    if (Value == FBevelKind)
        return;
    FBevelKind = Value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelWidth(int Value)
{
    if (Value == FBevelWidth)
        return;
    FBevelWidth = Value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBorderWidth(int Value)
{
    if (Value == FBorderWidth)
        return;
    FBorderWidth = Value;
    Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetCtl3D(bool Value)
{
    if (Value == FCtl3D)
        return;
    FCtl3D = Value;
    // An explicit setting stops the control following its parent's value.
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value)
{
    if (Value == FParentCtl3D)
        return;
    FParentCtl3D = Value;
    // Notifies only when parented and not reading.
    if (GetParent() && !(ComponentState() & rtl::csReading))
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

// ---- Platform steps --------------------------------------------------------------------

void TWinControl::SetParent(fmx::TFmxObject* Value)
{
    TVclControl::SetParent(Value);
    // While reading state, the parent-derived properties and the showing state wait; ReadState
    // refreshes part of them. CM_CONTROLCHANGE goes out in every case.
    if (!(FControlState & csReadingState)) {
        for (UINT msg : { CM_PARENTCOLORCHANGED, CM_PARENTFONTCHANGED, CM_PARENTSHOWHINTCHANGED,
                 CM_PARENTBIDIMODECHANGED, CM_PARENTDOUBLEBUFFEREDCHANGED, CM_PARENTTABLETOPTIONSCHANGED })
            Perform(msg, 0, 0);
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
        UpdateControlState();
    }
    Perform(CM_CONTROLCHANGE, WPARAM(static_cast<TVclControl*>(this)), 1);
}

void TWinControl::DefineProperties(rtl::TFiler& Filer)
{
    TVclControl::DefineProperties(Filer);
    // Written only for a designed root whose value is not 96.
    const bool writePixels = Filer.Root() == this && (ComponentState() & rtl::csDesigning) && FPixelsPerInch != 96;
    Filer.DefineProperty(
        u"PixelsPerInch", [this](rtl::TReader& reader) { FPixelsPerInch = reader.ReadInteger(); },
        [this](rtl::TWriter& writer) { writer.WriteInteger(FPixelsPerInch); }, writePixels);
    // Read only, with no writer, and the read sets sfDesignSize.
    Filer.DefineProperty(
        u"DesignSize",
        [this](rtl::TReader& reader) {
            reader.ReadListBegin();
            FDesignSize.X = reader.ReadInteger();
            FDesignSize.Y = reader.ReadInteger();
            reader.ReadListEnd();
            FScalingFlags |= sfDesignSize;
        },
        nullptr, false);
    // The position in the parent's tab order.
    Filer.DefineProperty(u"TabOrder", [this](rtl::TReader& reader) { SetTabOrder(reader.ReadInteger()); },
        [this](rtl::TWriter& writer) { writer.WriteInteger(GetTabOrder()); }, false);
}

void TWinControl::ReadState(rtl::TReader& Reader)
{
    // Children read with alignment disabled are aligned once afterwards. Stored tab orders are
    // then applied and the showing state updated.
    DisableAlign();
    try {
        TVclControl::ReadState(Reader);
    } catch (...) {
        EnableAlign();
        throw;
    }
    EnableAlign();
    FixupTabList();
    if (GetParent())
        Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    UpdateControlState();
}

void TWinControl::DialogKey(uint16_t& Key, TShiftState Shift)
{
    fmx::IRoot* root = Root();
    fmx::TControl* focused = root ? root->GetFocused() : nullptr;
    // Without a focused control the code stays 0, so Tab is not taken here and falls through to
    // the broadcast step.
    LRESULT code = 0;
    if (focused) {
        TMessage message = clearedMessage(WM_GETDLGCODE);
        focused->Dispatch(message);
        code = message.Result;
    }
    if (Key == VK_TAB && (code & DLGC_WANTTAB)) {
        // The focused control has had the key already (the form hands every key to it
        // before the dialog-key step): only a container whose focused part wants Tab
        // gets it here, and the focus stays.
        if (focused != this) {
            char16_t keyChar = char16_t(Key);
            WORD key = Key;
            DispatchKeyMessages(*this, Shift, keyChar, key, true, true, false);
        }
        // In the Tab case the key is consumed, even when this control itself has the focus.
        Key = 0;
        return;
    }
    if (code & DLGC_WANTALLKEYS)
        return;
    // The form hands the key to the focused control and then to each of its parents in
    // turn: the first library control of that chain broadcasts it over the form, once.
    for (fmx::TControl* below = focused; below && below != this; below = below->ParentControl())
        if (dynamic_cast<TWinControl*>(below))
            return;
    if (fmx::TCustomForm* form = GetParentForm(this, true)) {
        TMessage message = clearedMessage(CM_DIALOGKEY);
        message.WParam = Key;
        form->Dispatch(message);
        // A form answering 1 has used the key, so it is cleared.
        if (message.Result == 1)
            Key = 0;
    }
}

bool TWinControl::CanTakeFocus() const
{
    // A windowed control must also have TabStop set to take the focus.
    return TVclControl::CanTakeFocus() && FTabStop;
}

// ---- Message handlers ------------------------------------------------------------------

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); break;
    case SBM_SETSCROLLINFO: SBMSetScrollInfo(Message); break;
    case SBM_GETSCROLLINFO: SBMGetScrollInfo(Message); break;
    // CM_DIALOGKEY and CM_FOCUSCHANGED go to the children instead of the base, and
    // CM_SHOWINGCHANGED stops here.
    case CM_DIALOGKEY: Broadcast(Message); break;
    case CM_FOCUSCHANGED: Broadcast(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_SHOWINGCHANGED: break;
    case CM_RECREATEWND: CMRecreateWnd(Message); break;
    case CM_BORDERCHANGED: CMBorderChanged(Message); break;
    case CM_DOUBLEBUFFEREDCHANGED: CMDoubleBufferedChanged(Message); break;
    case CM_PARENTDOUBLEBUFFEREDCHANGED: CMParentDoubleBufferedChanged(Message); break;
    default: TVclControl::Dispatch(Message); break;
    }
}

void TWinControl::WMPaint(TMessage& Message)
{
    PaintHandler(Message);
}

void TWinControl::PaintHandler(TMessage& Message)
{
    // A DC given in WParam is used as is. Otherwise one comes from BeginPaint, and EndPaint
    // follows on every exit, including an exception.
    HDC dc = HDC(Message.WParam);
    if (fmx::TCanvas* canvas = PaintCanvas())
        TCanvasCHelper::SetFont(*canvas, FFont);
    PAINTSTRUCT ps {};
    const bool began = dc == 0;
    if (began)
        dc = BeginPaint(GetHandle(), &ps);
    try {
        SetTextAlign(dc, 0);
        PaintWindow(dc);
    } catch (...) {
        if (began)
            EndPaint(FHandle, &ps);
        throw;
    }
    if (began)
        EndPaint(FHandle, &ps);
}

void TWinControl::WMEraseBkgnd(TMessage& Message)
{
    if (!(FControlStyle & csParentBackground)) {
        // Fills the client area with the brush unless the parent's background shows through. With
        // double buffering on, it fills only when WParam equals LParam. Result 1 always reports
        // the background as erased.
        if (!FDoubleBuffered || Message.WParam == WPARAM(Message.LParam)) {
            const rtl::TRect client = GetClientRect();
            const RECT r { client.Left, client.Top, client.Right, client.Bottom };
            FillRect(HDC(Message.WParam), &r, FBrush->GetHandle());
        }
    }
    Message.Result = 1;
}

void TWinControl::WMCancelMode(TMessage& Message)
{
    // A captured child of this control gets the cancel first, then the base handles it for this
    // control.
    if (FHandle && GetCapture() == FHandle) {
        TVclControl* captured = GetCaptureControl();
        if (captured && captured != this && captured->GetParent() == this)
            captured->Perform(WM_CANCELMODE, 0, 0);
    }
    TVclControl::Dispatch(Message);
}

void TWinControl::WMNCCalcSize(TMessage& Message)
{
    // After the default handling, the client rectangle shrinks by the border on every side, by the
    // bevel on each chosen edge, and by any scroll bar. Border 2 with inner and outer bevels 1
    // wide on the left gives left + 4 and right - 2.
    DefaultHandler(Message);
    RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0];
    r = { r.left + FBorderWidth, r.top + FBorderWidth, r.right - FBorderWidth, r.bottom - FBorderWidth };
    if (FBevelKind != TBevelKind::bkNone) {
        const int size = (FBevelInner != TBevelCut::bvNone ? FBevelWidth : 0)
            + (FBevelOuter != TBevelCut::bvNone ? FBevelWidth : 0);
        if (FBevelEdges & beLeft)
            r.left += size;
        if (FBevelEdges & beTop)
            r.top += size;
        if (FBevelEdges & beRight)
            r.right -= size;
        if (FBevelEdges & beBottom)
            r.bottom -= size;
    }
    if (FVScrollBar)
        r.right -= FVScrollBar->GetWidth();
    if (FHScrollBar)
        r.bottom -= FHScrollBar->GetHeight();
}

void TWinControl::updateScrollBar(bool Vertical, const TScrollInfoMessage& Info)
{
    TWinControl*& bar = Vertical ? FVScrollBar : FHScrollBar;
    const TScrollInfoMessage current = bar ? barInfo(*bar) : TScrollInfoMessage {};
    // Without SIF_PAGE, the bar's current page is kept, or 0 when there is no bar.
    const int page = (Info.fMask & SIF_PAGE) ? int(Info.nPage) : (bar ? int(current.nPage) : 0);
    bool needed;
    // Explicit visibility wins, then SIF_DISABLENOSCROLL forces a bar, then the given range, else
    // the bar's current range. Page 10 with range 0..50 needs a bar; 0..10 does not, since 10 < 10
    // fails. The 64-bit sums keep extreme ranges from overflowing.
    if (Info.fMaskEx & vlmsi_Visible)
        needed = Info.bVisible;
    else if (Info.fMask & SIF_DISABLENOSCROLL)
        needed = true;
    else if (Info.fMask & SIF_RANGE)
        needed = int64_t(page) < int64_t(Info.nMax) - Info.nMin;
    else
        needed = bar && int64_t(page) < int64_t(current.nMax) - current.nMin;
    // A new bar needs a factory. A bar no longer needed is detached from its field before being
    // freed.
    if (needed && !bar && scrollBarClass) {
        bar = scrollBarClass(this, Vertical);
    } else if (!needed && bar) {
        TWinControl* doomed = std::exchange(bar, nullptr);
        rtl::Free(doomed);
    }
}

void TWinControl::forwardScrollInfo(TWinControl* Bar, TMessage& Message, TScrollInfoMessage& Info)
{
    if (!Bar)
        return;
    const int32_t given = Info.nBar;
    // The bar sees SB_CTL, as for its own scroll information. The caller's value comes back on
    // every exit.
    Info.nBar = SB_CTL;
    try {
        Bar->Dispatch(Message);
    } catch (...) {
        Info.nBar = given;
        throw;
    }
    Info.nBar = given;
}

void TWinControl::SBMSetScrollInfo(TMessage& Message)
{
    auto* info = reinterpret_cast<TScrollInfoMessage*>(Message.LParam);
    // Creation and removal happen for every named bar before the information is forwarded, so a
    // newly created bar receives it too.
    rtl::Assert(info && info->cbSize == sizeof(TScrollInfoMessage), u"Invalid scroll info size");
    const bool verticalBefore = FVScrollBar && FVScrollBar->GetVisible();
    const bool horizontalBefore = FHScrollBar && FHScrollBar->GetVisible();
    const int32_t bar = info->nBar;
    if (bar == SB_VERT || bar == SB_BOTH)
        updateScrollBar(true, *info);
    if (bar == SB_HORZ || bar == SB_BOTH)
        updateScrollBar(false, *info);
    if (bar == SB_HORZ || bar == SB_BOTH)
        forwardScrollInfo(FHScrollBar, Message, *info);
    if (bar == SB_VERT || bar == SB_BOTH)
        forwardScrollInfo(FVScrollBar, Message, *info);
    const bool verticalAfter = FVScrollBar && FVScrollBar->GetVisible();
    const bool horizontalAfter = FHScrollBar && FHScrollBar->GetVisible();
    // A change in bar visibility resizes the control. The counter stops nested resizes once it is
    // past 6.
    if ((verticalBefore != verticalAfter || horizontalBefore != horizontalAfter) && FInUpdateScrollBarRecursions <= 6) {
        ++FInUpdateScrollBarRecursions;
        try {
            PlatformResize();
        } catch (...) {
            --FInUpdateScrollBarRecursions;
            throw;
        }
        --FInUpdateScrollBarRecursions;
    }
}

void TWinControl::SBMGetScrollInfo(TMessage& Message)
{
    auto* info = reinterpret_cast<TScrollInfoMessage*>(Message.LParam);
    // Only the vertical or horizontal bar is answered, and only with the right size. A missing bar
    // reports itself hidden, at position 0, with range 0..0.
    if (!info || info->cbSize != sizeof(TScrollInfoMessage) || (info->nBar != SB_HORZ && info->nBar != SB_VERT))
        return;
    TWinControl* bar = info->nBar == SB_VERT ? FVScrollBar : FHScrollBar;
    if (bar) {
        forwardScrollInfo(bar, Message, *info);
        return;
    }
    if (info->fMaskEx & vlmsi_Visible)
        info->bVisible = false;
    if (info->fMask & SIF_POS)
        info->nPos = 0;
    if (info->fMask & SIF_RANGE)
        info->nMin = info->nMax = 0;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = 0;
}

void TWinControl::CMVisibleChanged(TMessage& Message)
{
    // After the base, CM_VISIBLECHANGEDRECURSIVE goes to this control and every descendant.
    TVclControl::Dispatch(Message);
    BroadcastRecursive(clearedMessage(CM_VISIBLECHANGEDRECURSIVE), this);
}

void TWinControl::CMColorChanged(TMessage& Message)
{
    // The brush takes the new colour before the children are told, so they see it in place.
    TVclControl::Dispatch(Message);
    FBrush->SetColor(FColor);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message)
{
    TVclControl::Dispatch(Message);
    // The paint canvas takes the new font, then the children hear of it.
    if (fmx::TCanvas* canvas = PaintCanvas())
        TCanvasCHelper::SetFont(*canvas, FFont);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMBorderChanged(TMessage& Message)
{
    DefaultHandler(Message);
    if (FHandle) {
        SetWindowPos(FHandle, 0, 0, 0, 0, 0, 0x37);
        if (GetVisible())
            Invalidate();
    }
}

void TWinControl::CMDoubleBufferedChanged(TMessage& Message)
{
    DefaultHandler(Message);
    // Children that follow their parent pick up the new value, and the control repaints.
    NotifyControls(CM_PARENTDOUBLEBUFFEREDCHANGED);
    Invalidate();
}

void TWinControl::CMParentDoubleBufferedChanged(TMessage&)
{
    // Only a control following its parent copies the value. SetDoubleBuffered clears the flag, so
    // it is set back afterwards.
    if (!FParentDoubleBuffered)
        return;
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent())) {
        SetDoubleBuffered(parent->GetDoubleBuffered());
        FParentDoubleBuffered = true;
    }
}

// ---- Lookups -------------------------------------------------------------------------------

TWinControl* FindControl(HWND Handle)
{
    // A zero handle, or one whose object is not a TWinControl, yields null.
    return Handle ? dynamic_cast<TWinControl*>(HWNDToObject(Handle)) : nullptr;
}

fmx::TCommonCustomForm* FindVCLWindow(const rtl::TPoint& Pos)
{
    // A window handle object yields its form, and a form yields itself. Any other object goes to
    // NotImplemented.
    const HWND handle = WindowFromPoint({ Pos.X, Pos.Y });
    if (!handle)
        return nullptr;
    rtl::TObject* object = HWNDToObject(handle);
    if (auto* platformHandle = dynamic_cast<fmx::TWindowHandle*>(object))
        return &platformHandle->Form();
    if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(object))
        return form;
    NotImplemented(u"FindVCLWindow");
}

fmx::TControl* FindDragTarget(const rtl::TPoint& Pos, bool)
{
    // The second parameter is unused. The screen point becomes form-local before the hit test.
    fmx::TCommonCustomForm* form = FindVCLWindow(Pos);
    if (!form)
        return nullptr;
    const fmx::TPointF local = form->ScreenToLocal({ float(Pos.X), float(Pos.Y) });
    return form->ObjectAtPoint(local);
}

HWND GetParentHandle(TVclControl* Control)
{
    // A windowed parent gives its handle, creating it if needed, and a form parent gives the
    // form's handle. Anything else gives 0.
    if (!Control)
        return 0;
    if (auto* parent = dynamic_cast<TWinControl*>(Control->GetParent()))
        return parent->GetHandle();
    if (auto* form = dynamic_cast<IVclForm*>(Control->GetParent()))
        return form->GetHandle();
    return 0;
}

rtl::TPoint ClientToWindow(HWND Handle, int X, int Y)
{
    // Turns a client point into coordinates relative to the window's corner. Client (5,5) at
    // screen (110,130), with the window at (100,100), gives (15,35).
    POINT p { X, Y };
    ClientToScreen(Handle, &p);
    RECT r {};
    GetWindowRect(Handle, &r);
    return { p.x - r.left, p.y - r.top };
}

}
