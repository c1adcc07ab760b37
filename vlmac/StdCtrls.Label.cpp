// The label.
#include "vlmac/StdCtrls.h"
#include "vlmac/StdCtrls.Private.h"

#include "platform/fmx/Canvas.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

#include <algorithm>

namespace vlmac {

namespace {

// Tab-expansion flag for the draw-text calls; Paint and FitBoundsToText set it, and DrawLabelText
// clears it again whenever an ellipsis is drawn.
constexpr UINT DT_EXPANDTABS = 0x40;


}

TCustomLabel::TCustomLabel(rtl::TComponent* AOwner) : TGraphicControl(AOwner)
{
    // The default size is 65 by 17 and the position is kept; FitBoundsToText replaces the size
    // whenever AutoSize is on and the label is not being read.
    SetBounds(GetLeft(), GetTop(), 65, 17);
    FLabelAutoSize = true;
    FShowAccelChar = true;
    // Transparent is the absence of csOpaque (see SetTransparent), so a new label starts
    // transparent.
    FControlStyle &= ~csOpaque;
    // DrawLabelText measures and draws through FDrawTextProc, so a replacement procedure changes
    // both painting and the auto-size result.
    FDrawTextProc = TFNDrawText(this, &TCustomLabel::DefaultDrawText);
}

void TCustomLabel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case CM_FONTCHANGED:
        // The base handler runs first so the new font is in place before the text is measured
        // again.
        TGraphicControl::Dispatch(Message);
        FitBoundsToText();
        break;
    case CM_TEXTCHANGED:
        // The base handler is not called for a text change; the label repaints and refits itself.
        Invalidate();
        FitBoundsToText();
        break;
    default: TGraphicControl::Dispatch(Message); break;
    }
}

void TCustomLabel::Loaded()
{
    TGraphicControl::Loaded();
    // FitBoundsToText does nothing while csReading is set, so the streamed text and font are
    // measured once here, after loading.
    FitBoundsToText();
}

void TCustomLabel::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TGraphicControl::Notification(AComponent, Operation);
    // Pairs with the FreeNotification in SetFocusControl, so the label never keeps a pointer to a
    // freed control.
    if (Operation == rtl::TOperation::opRemove && AComponent == FFocusControl)
        FFocusControl = nullptr;
}

void TCustomLabel::SetAutoSize(bool Value)
{
    if (Value == FLabelAutoSize)
        return;
    FLabelAutoSize = Value;
    // AutoSize and an ellipsis exclude each other: this setter resets the ellipsis, and
    // SetEllipsisPosition turns AutoSize off.
    FEllipsisPosition = TEllipsisPosition::epNone;
    FitBoundsToText();
}

fmx::TCanvas& TCustomLabel::LabelCanvas()
{
    // During painting the paint canvas has a context; at any other time, such as FitBoundsToText
    // called from a setter, a measuring canvas stands in, so measuring works outside Paint.
    if (fmx::TCanvas* canvas = PaintCanvas(); canvas && canvas->Context())
        return *canvas;
    return fmx::TCanvasManager::MeasureCanvas();
}

int TCustomLabel::DefaultDrawText(HDC DC, const rtl::String& Text, rtl::TRect& Rect, UINT Flags)
{
    // The rectangle is copied into a RECT and back so that a DT_CALCRECT call returns the measured
    // size to the caller.
    RECT r { Rect.Left, Rect.Top, Rect.Right, Rect.Bottom };
    const int result = DrawTextW(DC, Text.c_str(), int(Text.size()), &r, Flags);
    Rect = { r.left, r.top, r.right, r.bottom };
    return result;
}

void TCustomLabel::Paint()
{
    fmx::TCanvas& canvas = LabelCanvas();
    rtl::TRect rect = GetClientRect();
    // The background is filled only for an opaque label; the clear brush set next keeps the text
    // drawing from filling behind the glyphs.
    if (!GetTransparent()) {
        TKWBrush& brush = TCanvasCHelper::Brush(canvas);
        brush.SetColor(GetColor());
        brush.SetStyle(bsSolid);
        TCanvasCHelper::FillRect(canvas, rect);
    }
    TCanvasCHelper::Brush(canvas).SetStyle(bsClear);
    UINT flags = DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
    switch (FAlignment) {
    case TAlignment::taLeftJustify: flags |= DT_LEFT; break;
    case TAlignment::taRightJustify: flags |= DT_RIGHT; break;
    case TAlignment::taCenter: flags |= DT_CENTER; break;
    }
    if (FLayout != TTextLayout::tlTop) {
        rtl::TRect calc = rect;
        // The text is measured on a copy so that rect keeps the label's full area for the offset.
        DrawLabelText(calc, flags | DT_CALCRECT);
        // The label's own height: the canvas may be its parent's, larger than the label.
        const int h = rect.Bottom - rect.Top;
        // For example, with h = 40 and a measured bottom of 16, tlBottom gives an offset of 24 and
        // tlCenter gives 12; text taller than the label gives a negative offset and moves up.
        const int offset = FLayout == TTextLayout::tlBottom ? h - calc.Bottom : (h - calc.Bottom) / 2;
        // The rectangle moves down by the offset and keeps its height.
        rect = { rect.Left, rect.Top + offset, rect.Right, rect.Bottom + offset };
    }
    DrawLabelText(rect, flags);
}

void TCustomLabel::DrawLabelText(rtl::TRect& Rect, UINT Flags)
{
    rtl::String text = LabelText();
    // An empty text is measured as a space, so auto-size yields one line's height rather than
    // zero; a lone "&" with prefixes shown gets a character after it.
    if (((Flags & DT_CALCRECT) && text.empty()) || (FShowAccelChar && text == u"&"))
        text += u" ";
    fmx::TCanvas& canvas = LabelCanvas();
    // EndScene is called only when this call began the scene, both on the normal path and when an
    // exception is rethrown.
    const bool began = canvas.BeginScene();
    try {
        if (!text.empty()) {
            if (!FShowAccelChar)
                Flags |= DT_NOPREFIX;
            Flags = DrawTextBiDiModeFlags(Flags);
            TFont& font = TCanvasCHelper::Font(canvas);
            // The font is copied on each call because the canvas may be the shared measuring
            // canvas or another control's canvas.
            font.Assign(GetFont());
            const HDC dc = TCanvasCHelper::Handle(canvas);
            // An ellipsis applies only with AutoSize off; an auto-sized label is resized to the
            // whole text instead.
            if (FEllipsisPosition != TEllipsisPosition::epNone && !FLabelAutoSize) {
                rtl::String shown = text;
                Flags &= ~DT_EXPANDTABS;
                switch (FEllipsisPosition) {
                case TEllipsisPosition::epPathEllipsis: Flags |= DT_PATH_ELLIPSIS; break;
                case TEllipsisPosition::epEndEllipsis: Flags |= DT_END_ELLIPSIS; break;
                case TEllipsisPosition::epWordEllipsis: Flags |= DT_WORD_ELLIPSIS; break;
                default: break;
                }
                // Trimming runs only for wrapped text with an end or word ellipsis; other ellipsis
                // kinds are left to the draw-text call.
                if (FWordWrap
                    && (FEllipsisPosition == TEllipsisPosition::epEndEllipsis
                        || FEllipsisPosition == TEllipsisPosition::epWordEllipsis)) {
                    // Whole words go from the end until the text and "..." fit the height.
                    while (!text.empty()) {
                        rtl::TRect measured = Rect;
                        // The width of "..." is reserved so that the trimmed text plus the dots
                        // fit on the measured lines.
                        measured.Right -= TCanvasCHelper::TextWidth(canvas, u"...");
                        FDrawTextProc(dc, shown, measured, Flags | DT_CALCRECT);
                        const int h = measured.Bottom - measured.Top;
                        // The loop stops once the wrapped height fits the client height, or is no
                        // taller than the font height (a single line); std::abs is used because
                        // the font height may be negative.
                        if (!(h > GetClientHeight() && h > std::abs(font.GetHeight())))
                            break;
                        size_t delim = text.find_last_of(u" \t");
                        // For "one two three" the last space is at 7, so delim becomes 7 and the
                        // text becomes "one two"; with no space or tab the last code unit is
                        // dropped.
                        delim = delim == rtl::String::npos ? text.size() : delim + 1;   // 1-based
                        delim -= 1;
                        // A cut that would leave a lone high surrogate at the end removes it too,
                        // so a surrogate pair is never split.
                        if (delim > 0 && rtl::IsHighSurrogate(text[delim - 1]))
                            delim -= 1;
                        text = text.substr(0, delim);
                        shown = text + u"...";
                    }
                }
                // Without trimming, shown equals the text; if trimming emptied the text, nothing
                // is drawn.
                if (!text.empty())
                    text = shown;
            }
            if (!text.empty()) {
                // Measuring is never doubled: only a real paint of a disabled label goes through
                // DrawDisabledText's two passes.
                if (GetEnabled() || (Flags & DT_CALCRECT)) {
                    FDrawTextProc(dc, text, Rect, Flags);
                } else {
                    // The handle is asked for again so the font's new colour is selected.
                    DrawDisabledText(font, Rect,
                        [&](rtl::TRect& r) { FDrawTextProc(TCanvasCHelper::Handle(canvas), text, r, Flags); });
                }
            }
        }
    } catch (...) {
        if (began)
            canvas.EndScene();
        throw;
    }
    if (began)
        canvas.EndScene();
}

void TCustomLabel::FitBoundsToText()
{
    // Skipped while the label is being read (Loaded refits it) and while AutoSize is off.
    if ((ComponentState() & rtl::csReading) || !FLabelAutoSize)
        return;
    rtl::TRect rect = GetClientRect();
    // The current client width bounds the wrapping when WordWrap is on; the measured Right and
    // Bottom become the new width and height.
    DrawLabelText(rect, DT_EXPANDTABS | DT_CALCRECT | (FWordWrap ? DT_WORDBREAK : 0));
    int x = GetLeft();
    if (FAlignment == TAlignment::taRightJustify)
        x += GetWidth() - rect.Right;
    SetBounds(x, GetTop(), rect.Right, rect.Bottom);
}

void TCustomLabel::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value)
{
    if (Value == FLayout)
        return;
    FLayout = Value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value)
{
    if (Value == FShowAccelChar)
        return;
    FShowAccelChar = Value;
    Invalidate();
}

void TCustomLabel::SetGlowSize(int Value)
{
    if (Value == FGlowSize)
        return;
    FGlowSize = Value;
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    // Wrapping changes the measured size, so the label refits before it repaints.
    FitBoundsToText();
    Invalidate();
}

void TCustomLabel::SetEllipsisPosition(TEllipsisPosition Value)
{
    if (Value == FEllipsisPosition)
        return;
    FEllipsisPosition = Value;
    // AutoSize is switched off without a refit; the label keeps its current size and the ellipsis
    // is drawn within it.
    FLabelAutoSize = false;
    Invalidate();
}

void TCustomLabel::SetTransparent(bool Value)
{
    // GetTransparent and csOpaque hold the same state in opposite senses, so only a real change
    // touches the style and repaints.
    if (Value != GetTransparent()) {
        if (Value)
            FControlStyle &= ~csOpaque;
        else
            FControlStyle |= csOpaque;
        Invalidate();
    }
    // FTransparentSet is set on every call, including a call with the current value.
    FTransparentSet = true;
}

void TCustomLabel::SetFocusControl(TWinControl* Value)
{
    FFocusControl = Value;
    // The new control reports its removal back through Notification.
    if (Value)
        Value->FreeNotification(this);
}

void TCustomLabel::Publish(rtl::TClassBuilder& builder)
{
    builder.Text(u"Caption", &TVclControl::GetText, &TVclControl::SetText);
    // The AutoSize and ShowAccelChar defaults match the constructor's values.
    builder.Boolean(u"AutoSize", &TCustomLabel::GetLabelAutoSize, &TCustomLabel::SetAutoSize).Default(1);
    builder.Boolean(u"WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap).Default(0);
    builder.Boolean(u"ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(1);
    builder.Boolean(u"Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent);
    builder.Integer(u"GlowSize", &TCustomLabel::GetGlowSize, &TCustomLabel::SetGlowSize).Default(0);
}

namespace {

const rtl::TTypeInfo& typeInfoTextLayout()
{
    // Built once, on first use; each name's position in the list is the enum value it stands for,
    // which the Default values in PublishLabelList rely on.
    static const rtl::TTypeInfo type =
        rtl::TTypeInfo::Enumeration(u"TTextLayout", { u"tlTop", u"tlCenter", u"tlBottom" });
    return type;
}

const rtl::TTypeInfo& typeInfoEllipsisPosition()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TEllipsisPosition",
        { u"epNone", u"epPathEllipsis", u"epEndEllipsis", u"epWordEllipsis" });
    return type;
}

}

void TLabel::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TLabel>);
    // The concrete label adds its factory, and the shared list supplies the properties.
    PublishLabelList(builder);
}

void TCustomLabel::PublishLabelList(rtl::TClassBuilder& builder)
{
    builder.Enumeration(u"Alignment", TypeInfoAlignment(), &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment)
        .Default(int64_t(TAlignment::taLeftJustify));
    builder.Enumeration(u"EllipsisPosition", typeInfoEllipsisPosition(), &TCustomLabel::GetEllipsisPosition,
        &TCustomLabel::SetEllipsisPosition)
        .Default(int64_t(TEllipsisPosition::epNone));
    builder.Object(u"FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
    builder.Enumeration(u"Layout", typeInfoTextLayout(), &TCustomLabel::GetLayout, &TCustomLabel::SetLayout)
        .Default(int64_t(TTextLayout::tlTop));
    // Inherited properties are published by name, without their own accessors here.
    PublishCommon(builder, { u"ParentColor", u"ParentFont", u"ParentShowHint", u"ParentBiDiMode", u"Visible",
        u"StyleElements", u"DragCursor", u"DragKind", u"DragMode", u"BiDiMode", u"Color", u"Constraints",
        u"Enabled", u"Font", u"ShowHint", u"Touch", u"StyleName", u"OnClick", u"OnContextPopup", u"OnDragDrop",
        u"OnDragOver", u"OnEndDock", u"OnEndDrag", u"OnMouseActivate", u"OnMouseDown", u"OnMouseMove",
        u"OnMouseUp", u"OnMouseEnter", u"OnMouseLeave", u"OnStartDock", u"OnStartDrag" });
}

}
