// The panel.
#include "vlmac/ExtCtrls.h"

#include "platform/rtl/TypInfo.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Themes.h"

namespace vlmac {

namespace {

// Implements the panel, a windowed container that paints an outer bevel, a border, an inner bevel,
// a filled face and an optional single-line caption, in that order. The bevel and border settings
// are read in several places that must agree: Paint draws them, AdjustClientRect and the Padding
// set by SetBorderWidth shrink the area left for child controls, and WMWindowPosChanged
// invalidates only the frame strips when a full repaint is not needed. The border style is applied
// through CreateParams, so changing it recreates the window. The Publish methods list the streamed
// properties of TCustomPanel and add the remaining ones for TPanel.
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// Combined with DT_SINGLELINE in Paint, so tab characters in the caption are expanded.
constexpr UINT DT_EXPANDTABS = 0x40;

// The Win32 WINDOWPOS record that WM_WINDOWPOSCHANGED points to.
struct TWindowPosRecord {
    HWND hwnd;
    HWND hwndInsertAfter;
    // The field order and 32-bit sizes must match the Win32 record, because WMWindowPosChanged
    // reads it straight from LParam.
    int32_t x;
    int32_t y;
    int32_t cx;
    int32_t cy;
    UINT flags;
};

}

TCustomPanel::TCustomPanel(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // The style is assigned outright, replacing whatever the base constructor set.
    FControlStyle = csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks
        | csReplicatable | csPannable | csGestures;
    // With themes on, the panel draws over its parent's background instead of being opaque.
    if (ThemeServices().ThemesEnabled()) {
        FControlStyle &= ~csOpaque;
        FControlStyle |= csParentBackground;
    }
    SetBounds(GetLeft(), GetTop(), 185, 41);
    FAlignment = TAlignment::taCenter;
    FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
    // The bevel and the colour go through their setters, which realign and invalidate; the other
    // fields are stored directly. Defaults are 185 by 41, a centred caption and a raised outer
    // bevel of width 1.
    SetBevelOuter(TBevelCut::bvRaised);
    SetBevelWidth(1);
    FBorderStyle = TPanelBorderStyle::bsNone;
    SetColor(clBtnFace);
    FFullRepaint = true;
    // SetParentBackground(true) clears csOpaque even when themes are off and marks the value as
    // explicitly set.
    SetParentBackground(true);
    FShowCaption = true;
    SetClipChildren(true);
}

void TCustomPanel::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); break;
    case CM_CTL3DCHANGED:
        // A Ctl3D change matters only for a single border, whose window style CreateParams picks
        // from Ctl3D, so the window is recreated.
        if (NewStyleControls && FBorderStyle == TPanelBorderStyle::bsSingle)
            RecreateWnd();
        DefaultHandler(Message);
        break;
    // The caption is painted by the panel, so a text change needs a repaint.
    case CM_TEXTCHANGED: Invalidate(); break;
    case CM_ISTOOLCONTROL:
        // Answers 1 unless Locked is set; a locked panel leaves Result untouched.
        if (!FLocked)
            Message.Result = 1;
        break;
    case CM_BORDERCHANGED:
        // The base handling runs first, then a repaint draws the new frame.
        TCustomControl::Dispatch(Message);
        Invalidate();
        break;
    default: TCustomControl::Dispatch(Message); break;
    }
}

void TCustomPanel::realignAndRepaint()
{
    // Bevel and border changes alter the client area, so the children are realigned before the
    // repaint.
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment Value)
{
    // There is no equality check, so every assignment repaints.
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment Value)
{
    FVerticalAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    realignAndRepaint();
}

void TCustomPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    realignAndRepaint();
}

void TCustomPanel::SetBevelWidth(int Value)
{
    FBevelWidth = Value;
    realignAndRepaint();
}

void TCustomPanel::SetBorderWidth(int Value)
{
    FBorderWidth = Value;
    // The border becomes Padding on all four sides, so the child layout keeps clear of it.
    GetPadding()->SetBounds(Value, Value, Value, Value);
    realignAndRepaint();
}

void TCustomPanel::SetBorderStyle(TPanelBorderStyle Value)
{
    if (Value == FBorderStyle)
        return;
    FBorderStyle = Value;
    // CreateParams builds the border style into the window style, so the window has to be
    // recreated.
    RecreateWnd();
}

void TCustomPanel::SetShowCaption(bool Value)
{
    if (Value == FShowCaption)
        return;
    FShowCaption = Value;
    Invalidate();
}

bool TCustomPanel::CanAutoSize(int& NewWidth, int& NewHeight)
{
    // Auto-size is refused while FAutoSizeDocking is set; otherwise the base class decides.
    return !FAutoSizeDocking && TCustomControl::CanAutoSize(NewWidth, NewHeight);
}

void TCustomPanel::AdjustColors(TBevelCut Bevel, TColor& TopColor, TColor& BottomColor)
{
    // Any value other than bvLowered gets white on the top and left and the shadow colour on the
    // bottom and right.
    TopColor = clWhite;
    BottomColor = clBtnShadow;
    if (Bevel == TBevelCut::bvLowered)
        std::swap(TopColor, BottomColor);
}

void TCustomPanel::Frame3D(fmx::TCanvas& Canvas, rtl::TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    TPen& pen = TCanvasCHelper::Pen(Canvas);
    pen.SetWidth(1);
    // Width nested one-pixel frames are drawn from the outside in, and Rect is left as the area
    // inside them. Example: {0, 0, 100, 40} with Width 1 draws on 0..99 by 0..39 and returns {1,
    // 1, 99, 39}.
    Rect.Bottom -= 1;
    Rect.Right -= 1;
    for (int i = 0; i < Width; ++i) {
        const rtl::TPoint tl { Rect.Left, Rect.Top }, tr { Rect.Right, Rect.Top };
        const rtl::TPoint br { Rect.Right, Rect.Bottom }, bl { Rect.Left, Rect.Bottom };
        pen.SetColor(TopColor);
        TCanvasCHelper::Polyline(Canvas, { bl, tl, tr });
        pen.SetColor(BottomColor);
        TCanvasCHelper::Polyline(Canvas, { tr, br, { bl.X - 1, bl.Y } });
        Rect = { Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1 };
    }
    Rect.Bottom += 1;
    Rect.Right += 1;
}

void TCustomPanel::Paint()
{
    fmx::TCanvas* canvas = GetCanvas();
    if (!canvas)
        return;
    // For the default 185 by 41 panel, with a raised outer bevel of width 1 and no border, rect
    // becomes {1, 1, 184, 40} after the outer frame, and that area is then filled.
    rtl::TRect rect { 0, 0, GetWidth(), GetHeight() };
    TColor top, bottom;
    if (FBevelOuter != TBevelCut::bvNone) {
        AdjustColors(FBevelOuter, top, bottom);
        Frame3D(*canvas, rect, top, bottom, FBevelWidth);
    }
    // With themes on and a parent background, the border width is only stepped over, not painted,
    // and the face is not filled, so the parent shows through.
    const bool themedBackground = ThemeServices().ThemesEnabled() && (FControlStyle & csParentBackground);
    if (themedBackground)
        rect = { rect.Left + FBorderWidth, rect.Top + FBorderWidth, rect.Right - FBorderWidth, rect.Bottom - FBorderWidth };
    else
        Frame3D(*canvas, rect, GetColor(), GetColor(), FBorderWidth);
    if (FBevelInner != TBevelCut::bvNone) {
        AdjustColors(FBevelInner, top, bottom);
        Frame3D(*canvas, rect, top, bottom, FBevelWidth);
    }
    if (!themedBackground) {
        TKWBrush& brush = TCanvasCHelper::Brush(*canvas);
        brush.SetColor(GetColor());
        TCanvasCHelper::FillRect(*canvas, rect);
    }
    // The caption is drawn with a clear brush in the panel's font as a single line, placed by both
    // alignments and adjusted for the bidirectional mode.
    if (FShowCaption && !GetText().empty()) {
        TCanvasCHelper::Brush(*canvas).SetStyle(bsClear);
        TCanvasCHelper::Font(*canvas).Assign(GetFont());
        UINT flags = DT_EXPANDTABS | DT_SINGLELINE;
        switch (FVerticalAlignment) {
        case TVerticalAlignment::taAlignTop: flags |= DT_TOP; break;
        case TVerticalAlignment::taAlignBottom: flags |= DT_BOTTOM; break;
        case TVerticalAlignment::taVerticalCenter: flags |= DT_VCENTER; break;
        }
        switch (FAlignment) {
        case TAlignment::taLeftJustify: flags |= DT_LEFT; break;
        case TAlignment::taRightJustify: flags |= DT_RIGHT; break;
        case TAlignment::taCenter: flags |= DT_CENTER; break;
        }
        flags = DrawTextBiDiModeFlags(flags);
        RECT r { rect.Left, rect.Top, rect.Right, rect.Bottom };
        const rtl::String caption = GetText();
        // A length of -1 makes DrawTextW read the caption up to its terminator.
        DrawTextW(TCanvasCHelper::Handle(*canvas), caption.c_str(), -1, &r, flags);
    }
}

void TCustomPanel::AdjustClientRect(rtl::TRect& Rect)
{
    // The windowed control's rectangle already lies inside Padding, which BorderWidth
    // sets on every side: the border is not taken off twice.
    TCustomControl::AdjustClientRect(Rect);
    // Each bevel that is present takes FBevelWidth off every side. Example: a raised outer bevel
    // and a lowered inner bevel of width 2 inset the rectangle by 4.
    int inset = 0;
    if (FBevelOuter != TBevelCut::bvNone)
        inset += FBevelWidth;
    if (FBevelInner != TBevelCut::bvNone)
        inset += FBevelWidth;
    Rect = { Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset };
}

void TCustomPanel::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    // A single border uses WS_BORDER, which is swapped for the client-edge extended style when
    // new-style controls and Ctl3D are both on.
    if (FBorderStyle == TPanelBorderStyle::bsSingle)
        Params.Style |= WS_BORDER;
    if (NewStyleControls && GetCtl3D() && FBorderStyle == TPanelBorderStyle::bsSingle) {
        Params.Style &= ~WS_BORDER;
        Params.ExStyle |= WS_EX_CLIENTEDGE;
    }
    // Without the class redraw bits a resize does not repaint the whole window; WMWindowPosChanged
    // decides what to invalidate instead.
    Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::SetParentBackground(bool Value)
{
    // Opacity is kept as the inverse of ParentBackground.
    if (Value)
        FControlStyle &= ~csOpaque;
    else
        FControlStyle |= csOpaque;
    FParentBackgroundSet = true;
    TCustomControl::SetParentBackground(Value);
}

void TCustomPanel::WMWindowPosChanged(TMessage& Message)
{
    // A full repaint is needed when FullRepaint is on or a caption is showing, since an aligned
    // caption moves with the size.
    if (FFullRepaint || (FShowCaption && !GetText().empty())) {
        Invalidate();
    } else {
        // Otherwise only the frame width matters: the border plus one FBevelWidth for each bevel
        // present.
        int p = FBorderWidth;
        if (FBevelInner != TBevelCut::bvNone)
            p += FBevelWidth;
        if (FBevelOuter != TBevelCut::bvNone)
            p += FBevelWidth;
        // Only strips p + 1 pixels deep along the right and bottom edges are invalidated, each
        // when the record's cx or cy differs from the current size. Example: p = 1 and width 185
        // invalidate x from 183 to 185.
        if (const auto* pos = reinterpret_cast<const TWindowPosRecord*>(Message.LParam); p > 0 && pos) {
            const int width = GetWidth(), height = GetHeight();
            if (pos->cx != width) {
                const RECT r { width - p - 1, 0, width, height };
                vlmac::InvalidateRect(GetHandle(), &r, TRUE);
            }
            if (pos->cy != height) {
                const RECT r { 0, height - p - 1, width, height };
                vlmac::InvalidateRect(GetHandle(), &r, TRUE);
            }
        }
    }
    // The default handler runs in every case, after any invalidation.
    DefaultHandler(Message);
}

void TCustomPanel::Publish(rtl::TClassBuilder& builder)
{
    // Caption is streamed through the control's text.
    builder.Text(u"Caption", &TVclControl::GetText, &TVclControl::SetText);
    builder.Enumeration(u"BevelOuter", TypeInfoBevelCut(), &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter)
        .Default(int64_t(TBevelCut::bvRaised));
    builder.Integer(u"BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
    builder.Integer(u"BorderWidth", &TCustomPanel::GetBorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
    builder.Boolean(u"ShowCaption", &TCustomPanel::GetShowCaption, &TCustomPanel::SetShowCaption).Default(1);
    builder.Boolean(u"FullRepaint", &TCustomPanel::GetFullRepaint, &TCustomPanel::SetFullRepaint).Default(1);
    builder.Boolean(u"Locked", &TCustomPanel::GetLocked, &TCustomPanel::SetLocked).Default(0);
}

void TPanel::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TPanel>);
    // Built once on the first call as a function-local static and shared by later Publish calls.
    static const rtl::TTypeInfo verticalAlignment = rtl::TTypeInfo::Enumeration(u"TVerticalAlignment",
        { u"taAlignTop", u"taAlignBottom", u"taVerticalCenter" });
    builder.Enumeration(u"Alignment", TypeInfoAlignment(), &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment)
        .Default(int64_t(TAlignment::taCenter));
    builder.Enumeration(u"BevelInner", TypeInfoBevelCut(), &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner)
        .Default(int64_t(TBevelCut::bvNone));
    builder.Enumeration(u"BorderStyle", TypeInfoBorderStyle(), &TCustomPanel::GetBorderStyle,
        &TCustomPanel::SetBorderStyle)
        .Default(int64_t(TPanelBorderStyle::bsNone));
    builder.Enumeration(u"VerticalAlignment", verticalAlignment, &TCustomPanel::GetVerticalAlignment,
        &TCustomPanel::SetVerticalAlignment)
        .Default(int64_t(TVerticalAlignment::taVerticalCenter));
    // Color defaults to clBtnFace to match the constructor, and ParentBackground defaults to true.
    PublishCommon(builder, u"Color").Default(clBtnFace);
    PublishCommon(builder, u"ParentBackground").Default(1);
    // The panel takes a colour of its own when made, so a parent's colour is what differs.
    PublishCommon(builder, u"ParentColor").Default(0);
    PublishCommon(builder, { u"AutoSize", u"BevelEdges", u"BevelKind", u"BiDiMode", u"Constraints", u"Ctl3D",
        u"DoubleBuffered", u"DragCursor", u"DragKind", u"DragMode", u"Enabled", u"Font", u"Padding",
        u"ParentBiDiMode", u"ParentCtl3D", u"ParentDoubleBuffered", u"ParentFont",
        u"ParentShowHint", u"ShowHint", u"TabOrder", u"TabStop", u"Touch", u"Visible", u"OnCanResize",
        u"OnClick", u"OnConstrainedResize", u"OnContextPopup", u"OnDblClick", u"OnDragDrop", u"OnDragOver",
        u"OnEndDock", u"OnEndDrag", u"OnEnter", u"OnExit", u"OnGesture", u"OnMouseActivate", u"OnMouseDown",
        u"OnMouseEnter", u"OnMouseLeave", u"OnMouseMove", u"OnMouseUp", u"OnResize", u"OnStartDock",
        u"OnStartDrag" });
}

}
