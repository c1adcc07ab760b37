/*
 * The speed button turns mouse input and control messages into a painted state (FState) and, when
 * its group index is nonzero, a latched Down flag. MouseDown, MouseMove and MouseUp track a press
 * through FDragging and FState; a release inside then toggles Down through SetDown and calls
 * Click. SetDown and the AllowAllUp and GroupIndex setters broadcast CM_BUTTONPRESSED through the
 * parent, and each button of that group answers in ButtonPressed by releasing itself and copying
 * AllowAllUp. Paint picks the frame from FState, FFlat, FTransparent and FMouseInControl, then
 * hands the glyph and a caption shortened by FitButtonCaption to the glyph object.
 */
#include "vlmac/Buttons.h"

#include "vlmac/ActnList.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Patterns.h"
#include "vlmac/Messages.h"
#include "vlmac/Windows.h"

#include <algorithm>

namespace vlmac {

namespace {

// The edges of a flat button, by pressed; its fill, by transparent.
constexpr UINT PressedEdges[2] = { BDR_RAISEDINNER, BDR_SUNKENOUTER };
constexpr UINT EdgeFill[2] = { BF_MIDDLE, 0 };
// The glyph's state, by enabled.
constexpr TButtonState EnabledStates[2] = { TButtonState::bsDisabled, TButtonState::bsUp };

}

rtl::String FitButtonCaption(fmx::TCanvas& Canvas, const rtl::String& Caption, int Avail)
{
    rtl::String text = Caption;
    // A caption fits when it is no wider than Avail minus 2, for example 48 pixels against Avail
    // 50; if Avail is below 2 the limit is 0.
    if (text.empty() || std::max(Avail - 2, 0) >= TCanvasCHelper::TextWidth(Canvas, text))
        return text;
    text += u"...";
    // Each pass removes the character before "..." until the text fits or only "..." is left, so
    // the result can still be wider than Avail: "Hello..." (8 units) loses the 'o' at index 4 and
    // becomes "Hell...".
    while (TCanvasCHelper::TextWidth(Canvas, text) > Avail && text.size() > 3) {
        // The character just before the "...": both halves of a surrogate pair.
        size_t at = text.size() - 4;
        size_t count = 1;
        // Steps back one unit when the character ends a surrogate pair, so both units are erased
        // together.
        if (at > 0 && rtl::StartsSurrogatePair(text, at - 1)) {
            --at;
            count = 2;
        }
        text.erase(at, count);
    }
    return text;
}

TSpeedButton::TSpeedButton(rtl::TComponent* AOwner) : TGlyphButton(AOwner)
{
    // A new glyph bitmap drops the cached state images and repaints.
    FGlyph->OnChange = rtl::TNotifyEvent(this, &TSpeedButton::GlyphImageChanged);
    SetBounds(0, 0, 23, 22);
    // Plain assignment, so any style flags set by the base constructor are replaced.
    FControlStyle = csCaptureMouse | csDoubleClicks | csParentBackground;
    SetParentFont(true);
    SetColor(clBtnFace);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::Loaded()
{
    TGlyphButton::Loaded();
    // EnabledStates is indexed by the bool, so a disabled button builds its bsDisabled image and
    // an enabled one its bsUp image, matching the Enabled value just loaded.
    FGlyph->StateImageIndex(EnabledStates[GetEnabled()]);
}

void TSpeedButton::GlyphImageChanged(rtl::TObject*)
{
    FGlyph->ReleaseImages();
    Invalidate();
}

void TSpeedButton::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    // Paint also repairs FState: disabling forces bsDisabled and ends any drag, and re-enabling
    // restores bsExclusive for a latched grouped button or bsUp otherwise.
    if (!GetEnabled()) {
        FState = TButtonState::bsDisabled;
        FDragging = false;
    } else if (FState == TButtonState::bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? TButtonState::bsExclusive : TButtonState::bsUp;
    }
    TCanvasCHelper::SetFont(*canvas, GetFont());
    RECT paintRect { 0, 0, GetWidth(), GetHeight() };
    const bool pressed = FState == TButtonState::bsDown || FState == TButtonState::bsExclusive;
    const HDC dc = TCanvasCHelper::Handle(*canvas);
    if (FFlat) {
        // A flat button shows an edge only when pressed, hot, or at design time;
        // PressedEdges[pressed] picks sunken or raised, and EdgeFill[FTransparent] fills the
        // middle only when it is opaque.
        if (pressed || (FMouseInControl && FState != TButtonState::bsDisabled) || (ComponentState() & rtl::csDesigning)) {
            DrawEdge(dc, &paintRect, PressedEdges[pressed], EdgeFill[FTransparent] | BF_RECT);
        } else if (!FTransparent) {
            TCanvasCHelper::Brush(*canvas).SetColor(GetColor());
            TCanvasCHelper::FillRect(*canvas, rtl::TRect { paintRect.left, paintRect.top, paintRect.right, paintRect.bottom });
        }
        // Keeps the glyph and caption inside the one-pixel edge.
        InflateRect(&paintRect, -1, -1);
    } else {
        RECT frame = paintRect;
        DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
    }
    rtl::TPoint offset { 0, 0 };
    if (pressed) {
        // A latched button is filled with the pattern brush unless it is flat and under the
        // pointer.
        if (FState == TButtonState::bsExclusive && (!FFlat || !FMouseInControl)) {
            TCanvasCHelper::Brush(*canvas).SetBitmap(AllocPatternBitmap(clBtnFace, 0xFFFFFF));
            TCanvasCHelper::FillRect(*canvas, rtl::TRect { paintRect.left, paintRect.top, paintRect.right, paintRect.bottom });
        }
        // Pressed content is drawn one pixel right and down.
        offset = { 1, 1 };
    }
    // Glyph beside the caption takes width from it: width 100, glyph 16 and spacing 4 leave
    // 100-16-4-2 = 78; top or bottom layouts leave 98.
    int avail = GetWidth() - 2;
    if (FLayout == TButtonLayout::blGlyphLeft || FLayout == TButtonLayout::blGlyphRight)
        avail = GetWidth() - FGlyph->GetGlyph()->GetWidth() - FSpacing - 2;
    const rtl::String caption = FitButtonCaption(*canvas, GetText(), avail);
    FGlyph->Draw(*canvas, rtl::TRect { paintRect.left, paintRect.top, paintRect.right, paintRect.bottom }, offset,
        caption, FLayout, FMargin, FSpacing, FState, FTransparent, DrawTextBiDiModeFlags(0));
}

bool TSpeedButton::Inside(int X, int Y)
{
    // The bottom edge counts as inside, the right edge does not.
    return X >= 0 && X < GetClientWidth() && Y >= 0 && Y <= GetClientHeight();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGlyphButton::MouseDown(Button, Shift, X, Y);
    // Only a left press on an enabled button starts a drag.
    if (Button != TMouseButton::mbLeft || !GetEnabled())
        return;
    // A latched button keeps its bsExclusive look while pressed.
    if (!FDown) {
        FState = TButtonState::bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y)
{
    TGlyphButton::MouseMove(Shift, X, Y);
    if (FDragging) {
        // While dragging the state follows the pointer: a latched button stays bsExclusive, any
        // other shows bsDown inside and bsUp outside; it repaints only on a change.
        TButtonState state = FDown ? TButtonState::bsExclusive : TButtonState::bsUp;
        if (Inside(X, Y))
            state = FDown ? TButtonState::bsExclusive : TButtonState::bsDown;
        if (state != FState) {
            FState = state;
            Invalidate();
        }
    } else if (!FMouseInControl) {
        // RefreshHotState returns at once unless the button is flat and enabled.
        RefreshHotState();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // The base handler or Click can free the button, so the watch is checked after each of them
    // before any member is touched.
    TControlWatch watch(*this);
    TGlyphButton::MouseUp(Button, Shift, X, Y);
    if (watch.Destroyed() || !FDragging)
        return;
    FDragging = false;
    const bool doClick = Inside(X, Y);
    // Ungrouped buttons never latch; they go back up and lose the hot look.
    if (FGroupIndex == 0) {
        FState = TButtonState::bsUp;
        FMouseInControl = false;
        if (doClick)
            Invalidate();
    } else if (doClick) {
        // SetDown may refuse the toggle, for example releasing the only down button of a group
        // without AllowAllUp.
        SetDown(!FDown);
        if (FDown)
            Repaint();
    } else {
        // Released outside: a latched button is set back to bsExclusive and repainted.
        if (FDown)
            FState = TButtonState::bsExclusive;
        Repaint();
    }
    if (doClick) {
        Click();
        if (watch.Destroyed())
            return;
    }
    // After the click the pointer may be elsewhere, so the hot look is checked again.
    RefreshHotState();
}

void TSpeedButton::SetDown(bool Value)
{
    if (FGroupIndex == 0)
        Value = false;
    // A down button of a group without AllowAllUp ignores SetDown(false); for example group 1,
    // AllowAllUp off, Down on stays down.
    if (Value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = Value;
    if (Value) {
        if (FState == TButtonState::bsUp)
            Invalidate();
        FState = TButtonState::bsExclusive;
        // Releases the other down button of the same group.
        NotifyGroup();
    } else {
        FState = TButtonState::bsUp;
        Repaint();
    }
}

void TSpeedButton::NotifyGroup()
{
    if (FGroupIndex == 0 || !GetParent())
        return;
    TMessage message {};
    message.Msg = CM_BUTTONPRESSED;
    message.WParam = WPARAM(FGroupIndex);
    // WParam carries the group index and LParam the sender, which ButtonPressed uses to skip
    // itself.
    message.LParam = reinterpret_cast<LPARAM>(this);
    // The parent is a windowed control or a form.
    if (auto* control = dynamic_cast<TWinControl*>(GetParent()))
        control->Broadcast(message);
    else if (auto* form = dynamic_cast<IVclParentForm*>(GetParent()))
        form->Broadcast(message);
}

void TSpeedButton::ButtonPressed(TMessage& Message)
{
    auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
    // Ignored for another group, a null sender, or the message coming back to its sender.
    if (int(Message.WParam) != FGroupIndex || sender == this || !sender)
        return;
    // The receiver releases only when both it and the sender are down; it sends no notification of
    // its own and unchecks its action.
    if (sender->FDown && FDown) {
        FDown = false;
        FState = TButtonState::bsUp;
        if (auto* action = dynamic_cast<TCustomAction*>(GetAction()))
            action->SetChecked(false);
        Invalidate();
    }
    // Copied even when nothing is released, so the whole group shares the sender's AllowAllUp.
    FAllowAllUp = sender->FAllowAllUp;
}

void TSpeedButton::RefreshHotState()
{
    if (!FFlat || !GetEnabled())
        return;
    POINT position {};
    GetCursorPos(&position);
    fmx::TControl* under = FindDragTarget({ position.x, position.y }, true);
    // The flag is first set to the opposite of the answer, so that the guard of the dispatched
    // message's handler passes and that handler sets the real value and repaints. Pointer over
    // another control: the flag becomes true, then CM_MOUSELEAVE sets it to false.
    FMouseInControl = under != this;
    TMessage message {};
    message.Msg = FMouseInControl ? CM_MOUSELEAVE : CM_MOUSEENTER;
    Dispatch(message);
}

bool TSpeedButton::ChainVisible()
{
    // Walks this control and each parent; objects that are not controls are skipped, and any
    // invisible control makes the chain invisible.
    for (fmx::TFmxObject* object = this; object; object = object->GetParent())
        if (auto* control = dynamic_cast<fmx::TControl*>(object); control && !control->GetVisible())
            return false;
    return true;
}

void TSpeedButton::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
        TGlyphButton::Dispatch(Message);
        // The base handles the double click first; PlatformDblClick follows only for a latched
        // button.
        if (FDown)
            PlatformDblClick();
        return;
    case CM_DIALOGCHAR:
        // The accelerator clicks only an enabled button whose own chain of controls is visible and
        // which has a parent; Result 1 marks the key as handled, otherwise the base handler gets
        // it.
        if (IsAccel(WORD(Message.WParam), GetText()) && GetEnabled() && GetVisible() && GetParent() && ChainVisible()) {
            Click();
            Message.Result = 1;
            return;
        }
        break;
    case CM_ENABLEDCHANGED:
        // Builds the glyph image for the new enabled state before repainting.
        FGlyph->StateImageIndex(EnabledStates[GetEnabled()]);
        RefreshHotState();
        Repaint();
        return;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_MOUSEENTER:
        TGlyphButton::Dispatch(Message);
        if (FFlat && !FMouseInControl && GetEnabled() && GetDragMode() != TDragMode::dmAutomatic && GetCapture() == 0) {
            FMouseInControl = true;
            Repaint();
        }
        return;
    case CM_MOUSELEAVE:
        TGlyphButton::Dispatch(Message);
        if (FFlat && FMouseInControl && GetEnabled() && !FDragging) {
            FMouseInControl = false;
            Invalidate();
        }
        return;
    case CM_BUTTONPRESSED:
        ButtonPressed(Message);
        return;
    case CM_SYSCOLORCHANGE:
        // New system colours: drop the cached images and rebuild the image for the current state.
        FGlyph->ReleaseImages();
        FGlyph->StateImageIndex(FState);
        return;
    default:
        break;
    }
    TGlyphButton::Dispatch(Message);
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    if (Value == FAllowAllUp)
        return;
    FAllowAllUp = Value;
    // Broadcasting lets the other members of the group take the new value through ButtonPressed.
    NotifyGroup();
}

void TSpeedButton::SetGroupIndex(int Value)
{
    if (Value == FGroupIndex)
        return;
    FGroupIndex = Value;
    // A down button that joins a group releases that group's other down button.
    NotifyGroup();
}

void TSpeedButton::SetFlat(bool Value)
{
    if (Value == FFlat)
        return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value)
{
    FGlyph->AssignGlyph(Value);
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    // Opaque style only when the button paints its own background.
    if (Value)
        FControlStyle &= ~csOpaque;
    else
        FControlStyle |= csOpaque;
    Invalidate();
}

// ---- Actions -----------------------------------------------------------------------------------

TControlActionLink* TSpeedButton::CreateActionLink()
{
    return new TSpeedButtonActionLink(this);
}

void TSpeedButton::ActionChange(rtl::TObject* Sender, bool CheckDefaults)
{
    TGlyphButton::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    auto* link = GlyphActionLink();
    // Stops when the sender is not a TCustomAction, the button has no glyph link, or CheckDefaults
    // finds a glyph of the user's own.
    if (!action || !link || !link->TakeActionImageIndex(*action, CheckDefaults))
        return;
    // Only an ungrouped button takes the action's group index.
    if (FGroupIndex == 0)
        SetGroupIndex(action->GetGroupIndex());
    link->CopyImageIntoEmptyGlyph(*action);
}

bool TSpeedButton::GlyphIsStored()
{
    auto* link = GlyphActionLink();
    return !(link && link->GlyphIsActionImage());
}

TSpeedButtonActionLink::TSpeedButtonActionLink(rtl::TObject* AClient)
    : TGlyphButtonActionLink(AClient), FClient(dynamic_cast<TSpeedButton*>(AClient))
{
    // A null client leaves FClient null; a client of any other class raises.
    if (AClient && !FClient)
        throw rtl::EInvalidCast(u"Invalid class typecast");
}

bool TSpeedButtonActionLink::IsCheckedLinked()
{
    auto* action = dynamic_cast<rtl::TContainedAction*>(GetAction());
    // Checked reaches only a grouped button with AllowAllUp whose Down still equals the action's
    // Checked.
    return TGlyphButtonActionLink::IsCheckedLinked() && action && FClient->GetGroupIndex() != 0
        && FClient->GetAllowAllUp() && FClient->GetDown() == action->GetChecked();
}

bool TSpeedButtonActionLink::IsGroupIndexLinked()
{
    auto* action = dynamic_cast<rtl::TContainedAction*>(GetAction());
    return TGlyphButtonActionLink::IsGroupIndexLinked() && action && FClient
        && FClient->GetGroupIndex() == action->GetGroupIndex();
}

void TSpeedButtonActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        FClient->SetDown(Value);
}

void TSpeedButtonActionLink::SetGroupIndex(int Value)
{
    if (IsGroupIndexLinked())
        FClient->SetGroupIndex(Value);
}

}
