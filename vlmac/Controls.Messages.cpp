// [control] TVclControl's message handlers and dynamic methods.
#include "vlmac/Controls.h"

#include "platform/fmx/Forms.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/Menus.h"

namespace vlmac {

// Routes each message id to its handler; colour and font changes only repaint, and any id not
// listed goes to the intermediate's Dispatch. The handlers reach the platform's default through
// TStyledControlIntermediate::Dispatch directly, so they do not loop back through this switch.
void TVclControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP: WMKeyUp(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); break;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); break;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case WM_MOUSEHWHEEL: WMMouseHWheel(Message); break;
    case WM_MOUSELEAVE: WMMouseLeave(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_COLORCHANGED: Invalidate(); break;
    case CM_FONTCHANGED: Invalidate(); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_SYSFONTCHANGED: CMSysFontChanged(Message); break;
    case CM_CHANGED: CMChanged(Message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); break;
    case CM_DRAG: CMDrag(Message); break;
    default: TStyledControlIntermediate::Dispatch(Message); break;
    }
}

// ---- Helpers ---------------------------------------------------------------------------

rtl::TPoint TVclControl::MessagePosition(TMessage& Message)
{
    // 16-bit coordinates cannot hold a position in a control this large.
    if (GetWidth() > 32768 || GetHeight() > 32768) {
        // The point then comes from the current cursor, turned into client coordinates. For
        // example, x = 35000 packed into 16 bits reads back as -30536, so the message's own point
        // would be wrong.
        POINT cursor {};
        GetCursorPos(&cursor);
        return ScreenToClient({ cursor.x, cursor.y });
    }
    const TWMMouse mouse(Message);
    return { mouse.XPos(), mouse.YPos() };
}

// ExtraShift carries ssDouble for the double-click handlers. KeysToShiftState also adds ssAlt
// while Alt is held, since the Keys word has no Alt bit of its own.
void TVclControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState ExtraShift)
{
    if (FControlStyle & csNoStdEvents)
        return;
    const TShiftState shift = KeysToShiftState(WORD(TWMMouse(Message).Keys())) | ExtraShift;
    const rtl::TPoint p = MessagePosition(Message);
    MouseDown(Button, shift, p.X, p.Y);
}

// Unlike DoMouseDown, the point comes straight from the message and does not pass through
// MessagePosition.
void TVclControl::DoMouseUp(TMessage& Message, TMouseButton Button)
{
    if (FControlStyle & csNoStdEvents)
        return;
    const TWMMouse mouse(Message);
    MouseUp(Button, KeysToShiftState(WORD(mouse.Keys())), mouse.XPos(), mouse.YPos());
}

// The handler may change Key, and the value is written back so the caller sees it. A result of
// true means the handler set the key to 0, so the platform default is skipped. With csNoStdEvents
// the result is false and the key goes on to the default.
bool TVclControl::DoKeyDown(TMessage& Message)
{
    if (FControlStyle & csNoStdEvents)
        return false;
    TWMKey key(Message);
    WORD value = key.CharCode();
    KeyDown(value, FKeyEventShiftState);
    key.SetCharCode(value);
    return value == 0;
}

bool TVclControl::DoKeyUp(TMessage& Message)
{
    if (FControlStyle & csNoStdEvents)
        return false;
    TWMKey key(Message);
    WORD value = key.CharCode();
    KeyUp(value, FKeyEventShiftState);
    key.SetCharCode(value);
    return value == 0;
}

// Works like DoKeyDown for the character: a handler that sets it to 0 takes the character.
bool TVclControl::DoKeyPress(TMessage& Message)
{
    if (FControlStyle & csNoStdEvents)
        return false;
    TWMKey key(Message);
    char16_t value = char16_t(key.CharCode());
    KeyPress(value);
    key.SetCharCode(value);
    return value == 0;
}

// WParam holds the handle of a windowed control and stays 0 otherwise. Each screen coordinate is
// cut to 16 bits.
void TVclControl::SendContextMenu(const rtl::TPoint& ScreenPoint)
{
    TMessage message;
    message.Msg = WM_CONTEXTMENU;
    if (auto* windowed = dynamic_cast<TWinControl*>(this))
        message.WParam = WPARAM(windowed->GetHandle());
    message.LParam = MakeLParam(WORD(int16_t(ScreenPoint.X)), WORD(int16_t(ScreenPoint.Y)));
    Dispatch(message);
}

// ---- Message handlers ------------------------------------------------------------------

void TVclControl::WMCancelMode(TMessage& Message)
{
    // With capture held, capture is released, and a left button still down gets a left-button-up
    // whose LParam packs 0xFFFF in both halves. Without capture, only the flag is cleared.
    DefaultHandler(Message);
    if (GetMouseCapture()) {
        SetMouseCapture(false);
        if (FControlState & csLButtonDown)
            Perform(WM_LBUTTONUP, 0, LPARAM(-1));
    } else {
        FControlState &= ~csLButtonDown;
    }
}

void TVclControl::WMContextMenu(TMessage& Message)
{
    // A nonzero Result means the menu was already handled, so nothing more happens.
    if (Message.Result != 0)
        return;
    if (!designing()) {
        const TWMContextMenu menu(Message);
        rtl::TPoint pt { menu.XPos(), menu.YPos() };
        bool inside = true;
        // The point (-1, -1) carries no position: it counts as inside and reaches DoContextPopup
        // unchanged. Any other point becomes client coordinates and is tested against the
        // half-open client rectangle.
        if (pt.X != -1 || pt.Y != -1) {
            pt = ScreenToClient(pt);
            const rtl::TRect client = GetClientRect();
            inside = pt.X >= client.Left && pt.X < client.Right && pt.Y >= client.Top && pt.Y < client.Bottom;
        }
        if (inside) {
            bool handled = false;
            DoContextPopup(pt, handled);
            Message.Result = handled ? 1 : 0;
            if (handled)
                return;
            TPopupMenu* popup = GetPopupMenu();
            if (popup && popup->GetAutoPopup()) {
                // A popup with AutoPopup first ends the form's modes. It then opens at the
                // message's screen point, or at the control's client origin on screen when the
                // point is (-1, -1).
                SendCancelMode(this);
                popup->SetPopupComponent(this);
                const rtl::TPoint original { menu.XPos(), menu.YPos() };
                const rtl::TPoint at = (original.X == -1 && original.Y == -1) ? ClientToScreen(rtl::TPoint { 0, 0 }) : original;
                popup->Popup(at.X, at.Y);
                Message.Result = 1;
            }
            if (Message.Result != 0)
                return;
        }
    }
    // Reached at design time, outside the client area, or when neither OnContextPopup nor an
    // AutoPopup menu took the message.
    DefaultHandler(Message);
}

// The key events' handlers may free the control: a key it did not take then goes no
// further.
void TVclControl::WMKeyDown(TMessage& Message)
{
    TControlWatch watch(*this);
    if (!DoKeyDown(Message) && !watch.Destroyed())
        TStyledControlIntermediate::Dispatch(Message);
}

void TVclControl::WMKeyUp(TMessage& Message)
{
    TControlWatch watch(*this);
    if (!DoKeyUp(Message) && !watch.Destroyed())
        TStyledControlIntermediate::Dispatch(Message);
}

void TVclControl::WMChar(TMessage& Message)
{
    TControlWatch watch(*this);
    if (!DoKeyPress(Message) && !watch.Destroyed())
        TStyledControlIntermediate::Dispatch(Message);
}

void TVclControl::WMMouseMove(TMessage& Message)
{
    // The platform's default runs first, then OnMouseMove, unless csNoStdEvents is set.
    TStyledControlIntermediate::Dispatch(Message);
    if (FControlStyle & csNoStdEvents)
        return;
    const rtl::TPoint p = MessagePosition(Message);
    MouseMove(KeysToShiftState(WORD(TWMMouse(Message).Keys())), p.X, p.Y);
}

void TVclControl::WMLButtonDown(TMessage& Message)
{
    // The test is exact equality. Ctrl+Shift or Ctrl+Alt with the left button is an ordinary
    // press; so is a press while any other mouse button is down.
    const TWMMouse mouse(Message);
    const TShiftState shift = KeysToShiftState(WORD(mouse.Keys()));
    // Ctrl with the left button is a context click: only the context menu.
    if (shift == (fmx::ssCtrl | fmx::ssLeft)) {
        SendContextMenu(ClientToScreen({ mouse.XPos(), mouse.YPos() }));
        return;
    }
    // An automatic drag takes the press whole: no csLButtonDown, no capture and no OnMouseDown.
    if (FDragMode == TDragMode::dmAutomatic) {
        BeginAutoDrag();
        return;
    }
    FControlState |= csLButtonDown;
    SendCancelMode(this);
    TStyledControlIntermediate::Dispatch(Message);
    if ((FControlStyle & csCaptureMouse) || GetAutoCapture())
        SetMouseCapture(true);
    // Click can fire only when csClickEvents set csClicked here; WMLButtonUp checks and clears it.
    if (FControlStyle & csClickEvents)
        FControlState |= csClicked;
    DoMouseDown(Message, TMouseButton::mbLeft, 0);
}

void TVclControl::WMLButtonUp(TMessage& Message)
{
    // The flag is cleared before anything else, so handlers called below see the button as up.
    FControlState &= ~csLButtonDown;
    TStyledControlIntermediate::Dispatch(Message);
    if ((FControlStyle & csCaptureMouse) || GetAutoCapture())
        SetMouseCapture(false);
    if (FControlState & csClicked) {
        FControlState &= ~csClicked;
        const TWMMouse mouse(Message);
        const rtl::TRect client = GetClientRect();
        // Click needs the release inside the half-open client rectangle. With a client 100 wide, a
        // release at x = 100 or x = -5 gives no Click, so dragging off the control cancels the
        // click.
        if (mouse.XPos() >= client.Left && mouse.XPos() < client.Right && mouse.YPos() >= client.Top
            && mouse.YPos() < client.Bottom) {
            // OnClick may free the control: then there is nothing left to release.
            TControlWatch watch(*this);
            Click();
            if (watch.Destroyed())
                return;
        }
    }
    DoMouseUp(Message, TMouseButton::mbLeft);
}

void TVclControl::WMLButtonDblClk(TMessage& Message)
{
    // Unlike a single press, this uses DefaultHandler and sets no csLButtonDown. It captures only
    // for csCaptureMouse, not for AutoCapture, and fires the platform's double-click only for
    // csClickEvents.
    SendCancelMode(this);
    DefaultHandler(Message);
    if (FControlStyle & csCaptureMouse)
        SetMouseCapture(true);
    if (FControlStyle & csClickEvents)
        PlatformDblClick();
    DoMouseDown(Message, TMouseButton::mbLeft, fmx::ssDouble);
}

void TVclControl::WMRButtonDown(TMessage& Message)
{
    // Every right press asks for a context menu, after OnMouseDown, with the point turned into
    // screen coordinates.
    TStyledControlIntermediate::Dispatch(Message);
    DoMouseDown(Message, TMouseButton::mbRight, 0);
    const TWMMouse mouse(Message);
    SendContextMenu(ClientToScreen({ mouse.XPos(), mouse.YPos() }));
}

void TVclControl::WMRButtonUp(TMessage& Message)
{
    TStyledControlIntermediate::Dispatch(Message);
    DoMouseUp(Message, TMouseButton::mbRight);
}

void TVclControl::WMRButtonDblClk(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseDown(Message, TMouseButton::mbRight, fmx::ssDouble);
}

void TVclControl::WMMButtonDown(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseDown(Message, TMouseButton::mbMiddle, 0);
}

void TVclControl::WMMButtonDblClk(TMessage& Message)
{
    DefaultHandler(Message);
    DoMouseDown(Message, TMouseButton::mbMiddle, fmx::ssDouble);
}

void TVclControl::WMMouseWheel(TMessage& Message)
{
    // The low word of WParam becomes the shift state, and the high word, the delta, is kept.
    // CMMouseWheel reads the low word back as a TShiftState, so only shift flags that fit in 16
    // bits survive.
    const WORD keys = WORD(Message.WParam);
    Message.WParam = (Message.WParam & ~WPARAM(0xFFFF)) | WORD(KeysToShiftState(keys));
    MouseWheelHandler(Message);
}

void TVclControl::WMMouseHWheel(TMessage& Message)
{
    // The horizontal wheel stays with this control: it is never passed to the parent, unlike the
    // vertical one.
    const TWMMouseWheel wheel(Message);
    const bool handled = DoMouseHWheel(KeysToShiftState(WORD(wheel.Keys())), wheel.WheelDelta(),
        { wheel.XPos(), wheel.YPos() });
    Message.Result = handled ? 1 : 0;
}

void TVclControl::WMMouseLeave(TMessage& Message)
{
    // A copy is dispatched, so the caller's message keeps its id, and the copy's Result is not
    // written back.
    TMessage copy = Message;
    copy.Msg = CM_MOUSELEAVE;
    Dispatch(copy);
}

namespace {

// The control the form's pointer is over now.
bool underPointer(TVclControl& control)
{
    // False when the control has no parent form; only the top form's hovered object counts.
    fmx::TCommonCustomForm* form = GetParentForm(&control, true);
    return form && form->GetHovered() == &control;
}

}

// The messages also come without the pointer moving: a button pressed with Space looks
// hovered until the key goes up, a flat speed button asks again after a change. The
// events follow the pointer only.
void TVclControl::CMMouseEnter(TMessage& Message)
{
    // FMouseInside keeps OnMouseEnter from firing twice for one entry. The platform's default runs
    // whether or not the event fired.
    if (!FMouseInside && underPointer(*this)) {
        FMouseInside = true;
        if (FOnMouseEnter)
            FOnMouseEnter(this);
    }
    TStyledControlIntermediate::Dispatch(Message);
}

void TVclControl::CMMouseLeave(TMessage& Message)
{
    if (FMouseInside && !underPointer(*this)) {
        FMouseInside = false;
        if (FOnMouseLeave)
            FOnMouseLeave(this);
    }
    TStyledControlIntermediate::Dispatch(Message);
}

namespace {

// The nearest library control or form above the control, past the platform's own objects
// between (the content of a page control's page); nullptr when there is none.
fmx::TFmxObject* libraryAncestor(const TVclControl& control)
{
    // Platform objects in between are skipped. A platform form that is neither kind ends the
    // search with nullptr.
    for (fmx::TFmxObject* parent = control.GetParent(); parent; parent = parent->GetParent()) {
        if (dynamic_cast<TVclControl*>(parent) || dynamic_cast<IVclParentForm*>(parent))
            return parent;
        if (dynamic_cast<fmx::TCommonCustomForm*>(parent))
            return nullptr;
    }
    return nullptr;
}

}

void TVclControl::SendCancelMode(TVclControl* Sender)
{
    // Nothing happens when the top form does not implement IVclParentForm.
    if (auto* form = dynamic_cast<IVclParentForm*>(GetParentForm(this, true)))
        form->SendCancelMode(Sender);
}

void TVclControl::CMParentFontChanged(TMessage& Message)
{
    // A nonzero WParam means LParam holds the TFont to copy. Otherwise the font comes from the
    // nearest library control, and a form ancestor is not used.
    if (!FParentFont)
        return;
    if (Message.WParam != 0)
        SetFont(reinterpret_cast<TFont*>(Message.LParam));
    else if (auto* parent = dynamic_cast<TVclControl*>(libraryAncestor(*this)))
        SetFont(parent->GetFont());
    // Set again after the copy, so the control is still marked as following its parent, whatever
    // SetFont did to the flag.
    FParentFont = true;
}

void TVclControl::CMParentColorChanged(TMessage& Message)
{
    // A nonzero WParam means LParam holds the colour. Otherwise the colour comes from a library
    // control, then from a library form. With neither, the colour is left as it is.
    if (!FParentColor)
        return;
    fmx::TFmxObject* ancestor = libraryAncestor(*this);
    if (Message.WParam != 0)
        setColorInternal(TColor(Message.LParam), false);
    else if (auto* parent = dynamic_cast<TVclControl*>(ancestor))
        setColorInternal(parent->GetColor(), false);
    else if (auto* form = dynamic_cast<IVclParentForm*>(ancestor))
        setColorInternal(form->GetColor(), false);
    FParentColor = true;
}

void TVclControl::CMVisibleChanged(TMessage&)
{
    // At design time only csNoDesignVisible controls repaint. The second argument is true only for
    // a visible, opaque control.
    if (!designing() || (FControlStyle & csNoDesignVisible))
        InvalidateControl(true, fmx::TControl::GetVisible() && (FControlStyle & csOpaque));
}

void TVclControl::CMParentShowHintChanged(TMessage&)
{
    // Reads the direct parent, not libraryAncestor. The hint setting is copied only when the
    // parent and this control agree on design mode.
    if (!FParentShowHint)
        return;
    auto* parent = dynamic_cast<TVclControl*>(GetParent());
    if (parent && parent->designing() == designing())
        SetShowHint(parent->GetShowHint());
    FParentShowHint = true;
}

void TVclControl::CMSysFontChanged(TMessage&)
{
    // Without form services the font stays as it is; the flag is set again either way.
    if (FDesktopFont) {
        if (IFormServices* forms = FormServices())
            SetFont(forms->IconFont());
        FDesktopFont = true;
    }
}

void TVclControl::CMChanged(TMessage& Message)
{
    // The same message is passed up only to a windowed parent; otherwise it ends here.
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent()))
        parent->Dispatch(Message);
}

void TVclControl::CMBiDiModeChanged(TMessage& Message)
{
    // Repaints only under a Middle East locale with WParam 0.
    if (rtl::SysLocaleMiddleEast() && Message.WParam == 0)
        Invalidate();
}

void TVclControl::CMParentBiDiModeChanged(TMessage&)
{
    // The flag is set again only when the direct parent is a library control.
    if (!FParentBiDiMode)
        return;
    if (auto* parent = dynamic_cast<TVclControl*>(GetParent())) {
        SetBiDiMode(parent->GetBiDiMode());
        FParentBiDiMode = true;
    }
}

void TVclControl::CMMouseWheel(TMessage& Message)
{
    // The low word of WParam is the shift state, the high word a signed delta, and LParam two
    // signed screen coordinates. For example, WParam 0xFF880000 gives a delta of -120 with no
    // shift.
    Message.Result = 0;
    const TShiftState shift = WORD(Message.WParam);
    const int delta = int16_t(WORD(Message.WParam >> 16));
    const rtl::TPoint pos { int16_t(WORD(Message.LParam)), int16_t(WORD(uintptr_t(Message.LParam) >> 16)) };
    // An unhandled wheel bubbles to each library-control parent in turn, until one handles it or
    // none is left.
    if (DoMouseWheel(shift, delta, pos))
        Message.Result = 1;
    else if (auto* parent = dynamic_cast<TVclControl*>(GetParent()))
        Message.Result = parent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// ---- The platform's wheel ----------------------------------------------------------

void TVclControl::PlatformMouseWheel(TShiftState Shift, int WheelDelta, bool& Handled)
{
    // ssHorizontal picks the horizontal message. WParam packs the mouse keys low and the delta
    // high, and the point is the cursor position from Mouse(). Handled reports the message's
    // Result.
    TMessage message;
    message.Msg = (Shift & fmx::ssHorizontal) ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    message.WParam = WPARAM(ShiftStateToKeys(Shift)) | (WPARAM(WORD(int16_t(WheelDelta))) << 16);
    const rtl::TPoint cursor = Mouse().GetCursorPos();
    message.LParam = MakeLParam(WORD(int16_t(cursor.X)), WORD(int16_t(cursor.Y)));
    Dispatch(message);
    Handled = message.Result != 0;
}

// ---- Dynamic methods -----------------------------------------------------------------

void TVclControl::AdjustSize()
{
    // Re-applying the same bounds lets size rules run again; nothing happens while the control is
    // loading.
    if (!loading())
        SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
}

void TVclControl::SetZOrder(bool TopMost)
{
    if (TopMost)
        BringToFront();
    else
        SendToBack();
}

bool TVclControl::DoMouseWheel(TShiftState Shift, int WheelDelta, rtl::TPoint MousePos)
{
    // OnMouseWheel gets the first chance. If it does not handle the wheel, TakeWheelNotches works
    // with FWheelAccumulator, kept between calls, and the callback picks the down or up event by
    // direction.
    bool handled = false;
    if (FOnMouseWheel)
        FOnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (!handled)
        handled = TakeWheelNotches(FWheelAccumulator, WheelDelta, [&](bool down) {
            return down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
        });
    return handled;
}

bool TVclControl::DoMouseHWheel(TShiftState Shift, int WheelDelta, rtl::TPoint MousePos)
{
    bool handled = false;
    if (FOnMouseHWheel)
        FOnMouseHWheel(this, Shift, WheelDelta, MousePos, handled);
    if (!handled)
        handled = TakeWheelNotches(FHWheelAccumulator, WheelDelta, [&](bool down) {
            return down ? DoMouseHWheelDown(Shift, MousePos) : DoMouseHWheelUp(Shift, MousePos);
        });
    return handled;
}

bool TVclControl::DoMouseWheelDown(TShiftState Shift, rtl::TPoint MousePos)
{
    bool handled = false;
    if (FOnMouseWheelDown)
        FOnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TVclControl::DoMouseWheelUp(TShiftState Shift, rtl::TPoint MousePos)
{
    bool handled = false;
    if (FOnMouseWheelUp)
        FOnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

bool TVclControl::DoMouseHWheelDown(TShiftState Shift, rtl::TPoint MousePos)
{
    bool handled = false;
    if (FOnMouseHWheelDown)
        FOnMouseHWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TVclControl::DoMouseHWheelUp(TShiftState Shift, rtl::TPoint MousePos)
{
    bool handled = false;
    if (FOnMouseHWheelUp)
        FOnMouseHWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TVclControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The platform's own handling runs before OnMouseDown, and likewise for move and up below.
    fmx::TStyledControl::PlatformMouseDown(Button, Shift, float(X), float(Y));
    if (FOnMouseDown)
        FOnMouseDown(this, Button, Shift, X, Y);
}

void TVclControl::MouseMove(TShiftState Shift, int X, int Y)
{
    fmx::TStyledControl::PlatformMouseMove(Shift, float(X), float(Y));
    if (FOnMouseMove)
        FOnMouseMove(this, Shift, X, Y);
}

void TVclControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    fmx::TStyledControl::PlatformMouseUp(Button, Shift, float(X), float(Y));
    if (FOnMouseUp)
        FOnMouseUp(this, Button, Shift, X, Y);
}

void TVclControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (FOnKeyDown)
        FOnKeyDown(this, Key, Shift);
}

void TVclControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (FOnKeyUp)
        FOnKeyUp(this, Key, Shift);
}

void TVclControl::KeyPress(char16_t& Key)
{
    if (FOnKeyPress)
        FOnKeyPress(this, Key);
}

void TVclControl::DragOver(rtl::TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // Without a handler nothing is accepted. With one, Accept starts as true, so the handler must
    // clear it to refuse the drop.
    Accept = false;
    if (FOnDragOver) {
        Accept = true;
        FOnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TVclControl::DoEndDrag(rtl::TObject* Target, int X, int Y)
{
    if (FOnEndDrag)
        FOnEndDrag(this, Target, float(X), float(Y));
}

void TVclControl::DoStartDrag(rtl::TObject*& DragObject)
{
    if (FOnStartDrag)
        FOnStartDrag(this, DragObject);
}

void TVclControl::DoContextPopup(rtl::TPoint MousePos, bool& Handled)
{
    if (FOnContextPopup)
        FOnContextPopup(this, MousePos, Handled);
}

void TVclControl::MouseWheelHandler(TMessage& Message)
{
    // Only a message not yet handled goes on as CM_MOUSEWHEEL.
    if (Message.Result == 0)
        Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TVclControl::SetParentComponent(rtl::TComponent* Value)
{
    // The control leaves its current parent first. A null Value, or one that is not a platform
    // object, leaves it with no parent.
    if (GetParent())
        GetParent()->RemoveObject(this);
    if (auto* object = dynamic_cast<fmx::TFmxObject*>(Value))
        SetParent(object);
}

}
