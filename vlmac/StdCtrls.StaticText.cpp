// [static] of VLMac.StdCtrls: the static text.
#include "vlmac/StdCtrls.h"
#include "vlmac/StdCtrls.Private.h"

#include "platform/fmx/Canvas.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Colors.h"

namespace vlmac {

namespace {

// The DrawText flag that Paint combines with DT_WORDBREAK so that tabs in the caption are
// expanded.
constexpr UINT DT_EXPANDTABS = 0x40;

// The published BorderStyle enumeration is built once, on the first call, as a function-local
// static. Its names follow the order of TStaticBorderStyle, so Default(0) in Publish means
// sbsNone.
const rtl::TTypeInfo& TypeInfoStaticBorderStyle()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TStaticBorderStyle",
        { u"sbsNone", u"sbsSingle", u"sbsSunken" });
    return type;
}

}

TCustomStaticText::TCustomStaticText(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // The style set has no csOpaque, so a new control is transparent. This matches the Default(1)
    // of Transparent in Publish.
    FControlStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks | csReplicatable | csGestures;
    SetBounds(GetLeft(), GetTop(), 65, 17);
    // FAutoSize must be set before the fit, because FitToTextExtent returns early when it is off.
    // The 65 x 17 bounds remain only when the fit returns early.
    FAutoSize = true;
    FShowAccelChar = true;
    FitToTextExtent();
}

void TCustomStaticText::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_DIALOGCHAR:
        if (FFocusControl && GetEnabled() && FShowAccelChar && IsAccel(WORD(Message.WParam), GetText())) {
            if (FFocusControl->VclCanFocus()) {
                FFocusControl->SetFocus();
                Message.Result = 1;
            }
            // The key matched the caption's accelerator, so the message stops here even when the
            // focus control cannot take the focus. Result is set to 1 only when the focus moved.
            return;
        }
        TCustomControl::Dispatch(Message);
        return;
    case CM_FONTCHANGED:
        // The base handling runs first, so the fit measures with the new font.
        TCustomControl::Dispatch(Message);
        FitToTextExtent();
        return;
    case CM_TEXTCHANGED:
        // Only the default handler runs for a text change. The size then follows the new text, and
        // the control repaints.
        DefaultHandler(Message);
        FitToTextExtent();
        Invalidate();
        return;
    default:
        TCustomControl::Dispatch(Message);
    }
}

void TCustomStaticText::Loaded()
{
    // Fits skipped while the resource was read are made up for here, with the loaded text and
    // font.
    TCustomControl::Loaded();
    FitToTextExtent();
}

void TCustomStaticText::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    // This pairs with FreeNotification in SetFocusControl, so CM_DIALOGCHAR never reaches a freed
    // focus control.
    if (Operation == rtl::TOperation::opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

void TCustomStaticText::FitToTextExtent()
{
    if ((ComponentState() & rtl::csReading) || !FAutoSize)
        return;
    // The caption is measured on the screen DC with the control's font selected.
    // GetTextExtentPoint32 measures a single line and does not wrap. For example, a 40 x 13 extent
    // with 1-pixel borders gives bounds of 44 x 17.
    const HDC dc = GetDC(0);
    const HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    const rtl::String text = GetText();
    SIZE size {};
    GetTextExtentPoint32(dc, text.c_str(), int(text.size()), &size);
    // The previous object is selected back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    SetBounds(GetLeft(), GetTop(), size.cx + 4 * GetSystemMetrics(SM_CXBORDER),
        size.cy + 4 * GetSystemMetrics(SM_CYBORDER));
}

fmx::TCanvas& TCustomStaticText::textCanvas()
{
    // A canvas with a context means a paint is in progress; otherwise the shared measuring canvas
    // is used.
    if (fmx::TCanvas* canvas = PaintCanvas(); canvas && canvas->Context())
        return *canvas;
    return fmx::TCanvasManager::MeasureCanvas();
}

void TCustomStaticText::Paint()
{
    fmx::TCanvas& canvas = textCanvas();
    rtl::TRect rect = GetClientRect();
    // The background is filled only when csOpaque is set.
    if (!GetTransparent()) {
        TKWBrush& brush = TCanvasCHelper::Brush(canvas);
        brush.SetColor(GetColor());
        brush.SetStyle(bsSolid);
        TCanvasCHelper::FillRect(canvas, rect);
    }
    // A clear brush draws the text with no box behind it, over the fill or over what lies behind
    // the control.
    TCanvasCHelper::Brush(canvas).SetStyle(bsClear);
    UINT flags = DT_WORDBREAK | DT_EXPANDTABS;
    switch (FAlignment) {
    case TAlignment::taLeftJustify: flags |= DT_LEFT; break;
    case TAlignment::taRightJustify: flags |= DT_RIGHT; break;
    case TAlignment::taCenter: flags |= DT_CENTER; break;
    }
    // Centred in the control's own height. (The canvas painted on is the form's here:
    // centring in its height would put the text below the control, out of sight.)
    const int offset = (GetClientHeight() - rect.Bottom) / 2;
    rect = { rect.Left, rect.Top + offset, rect.Right, rect.Bottom + offset };
    DrawStaticText(rect, flags);
}

void TCustomStaticText::DrawStaticText(rtl::TRect& Rect, UINT Flags)
{
    rtl::String text = GetText();
    // A lone "&" with accelerators shown would only mark a prefix, so a space is added to give it
    // something to draw. An empty caption measured with DT_CALCRECT also gets a space, so it still
    // measures one line.
    if (((Flags & DT_CALCRECT) && text.empty()) || (FShowAccelChar && text == u"&"))
        text += u" ";
    if (text.empty())
        return;
    // With accelerators off, "&" is drawn literally.
    if (!FShowAccelChar)
        Flags |= DT_NOPREFIX;
    Flags = DrawTextBiDiModeFlags(Flags);
    fmx::TCanvas& canvas = textCanvas();
    TCanvasSceneScope scene(canvas);
    TFont& font = TCanvasCHelper::Font(canvas);
    font.Assign(GetFont());
    // The handle is asked for at each drawing so that a new font colour is selected.
    auto draw = [&](rtl::TRect& r) {
        RECT win { r.Left, r.Top, r.Right, r.Bottom };
        DrawTextW(TCanvasCHelper::Handle(canvas), text.c_str(), int(text.size()), &win, Flags);
        // The rectangle is copied back from the RECT, so a DT_CALCRECT call returns the measured
        // size in Rect.
        r = { win.left, win.top, win.right, win.bottom };
    };
    // A measurement ignores the enabled state; only drawing uses the disabled look.
    if (GetEnabled() || (Flags & DT_CALCRECT))
        draw(Rect);
    else
        DrawDisabledText(font, Rect, draw);
}

void TCustomStaticText::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

void TCustomStaticText::SetStaticAutoSize(bool Value)
{
    if (Value == FAutoSize)
        return;
    FAutoSize = Value;
    // Turning AutoSize off keeps the current bounds.
    if (Value)
        FitToTextExtent();
}

void TCustomStaticText::SetShowAccelChar(bool Value)
{
    if (Value == FShowAccelChar)
        return;
    FShowAccelChar = Value;
    Invalidate();
}

void TCustomStaticText::SetFocusControl(TWinControl* Value)
{
    if (FFocusControl == Value)
        return;
    // The old control is unregistered before the new one is registered, so Notification only ever
    // concerns the current focus control.
    if (FFocusControl)
        FFocusControl->RemoveFreeNotification(this);
    FFocusControl = Value;
    if (Value)
        Value->FreeNotification(this);
}

void TCustomStaticText::SetTransparent(bool Value)
{
    if (Value == GetTransparent())
        return;
    // Transparency is simply the absence of csOpaque, which Paint checks before filling.
    if (Value)
        FControlStyle &= ~csOpaque;
    else
        FControlStyle |= csOpaque;
    Invalidate();
}

void TCustomStaticText::Publish(rtl::TClassBuilder& builder)
{
    builder.Text(u"Caption", &TVclControl::GetText, &TVclControl::SetText);
    builder.Enumeration(u"Alignment", TypeInfoAlignment(), &TCustomStaticText::GetAlignment,
        &TCustomStaticText::SetAlignment).Default(0);
    builder.Boolean(u"AutoSize", &TCustomStaticText::GetStaticAutoSize, &TCustomStaticText::SetStaticAutoSize)
        .Default(1);
    builder.Enumeration(u"BorderStyle", TypeInfoStaticBorderStyle(), &TCustomStaticText::GetBorderStyle,
        &TCustomStaticText::SetBorderStyle).Default(0);
    builder.Object(u"FocusControl", &TCustomStaticText::GetFocusControl, &TCustomStaticText::SetFocusControl);
    builder.Boolean(u"ShowAccelChar", &TCustomStaticText::GetShowAccelChar, &TCustomStaticText::SetShowAccelChar)
        .Default(1);
    builder.Boolean(u"Transparent", &TCustomStaticText::GetTransparent, &TCustomStaticText::SetTransparent)
        .Default(1);
}

void TStaticText::Publish(rtl::TClassBuilder& builder)
{
    // The factory lets form resources create TStaticText. The inherited properties are published
    // by name.
    builder.Factory(rtl::ComponentFactory<TStaticText>);
    PublishCommon(builder, { u"BevelEdges", u"BevelInner", u"BevelKind", u"BevelOuter", u"BiDiMode", u"Color",
        u"Constraints", u"DragCursor", u"DragKind", u"DragMode", u"Enabled", u"Font", u"ParentBiDiMode",
        u"ParentColor", u"ParentDoubleBuffered", u"ParentFont", u"ParentShowHint", u"ShowHint", u"TabOrder",
        u"TabStop", u"Touch", u"Visible", u"StyleElements", u"OnClick", u"OnContextPopup", u"OnDblClick",
        u"OnDragDrop", u"OnDragOver", u"OnEndDock", u"OnEndDrag", u"OnGesture", u"OnMouseActivate",
        u"OnMouseDown", u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnStartDock",
        u"OnStartDrag" });
}

}
