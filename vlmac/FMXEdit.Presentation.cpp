// [look] of VLMac.FMXEdit: the "Editstyle" style object, the elements the edit takes
// from it, the layout of the text line and the edit buttons, and painting.
#include "vlmac/FMXEdit.h"

#include "platform/fmx/Objects.h"

#include <algorithm>
#include <cmath>

namespace vlmac {

namespace {

// The field of the style: white, a one-pixel border, and a two-pixel focus outline while
// its edit has the focus, as GTK draws an entry; grey while its edit is disabled.
class TEditFrame : public fmx::TControl {
    RTL_CLASS(TEditFrame, fmx::TControl)
public:
    explicit TEditFrame(rtl::TComponent* owner) : TControl(owner) { }
    // Set by TFMXCustomEdit::ApplyStyle to the edit that took this style; while it is null the
    // frame paints as an unfocused, enabled field.
    fmx::TControl* Host = nullptr;

protected:
    // Paints in three layers, each over the last: the field from fmx::DrawField, then the grey
    // inside for a disabled host, then the focus outline for a focused host.
    void PlatformPaint() override
    {
        fmx::TCanvas* canvas = Canvas();
        if (!canvas)
            return;
        const rtl::TRectF r = LocalRect();
        const bool focused = Host && Host->IsFocused();
        fmx::DrawField(*canvas, r, focused);
        if (Host && !Host->AbsoluteEnabled()) {
            // The grey is filled one pixel in from every edge, so it covers the white inside but
            // leaves the field's border drawn by DrawField.
            fmx::TBrush grey(fmx::TBrushKind::Solid, 0xFFEBEBEA);
            canvas->FillRect({ r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1 }, grey);
        }
        if (focused) {
            fmx::TStrokeBrush border(fmx::TBrushKind::Solid, fmx::kFieldFocusColor);
            border.Thickness = 1;
            // The rectangle is inset by 1.5 pixels so that the one-pixel stroke, centred on it,
            // falls on whole pixels just inside the border.
            canvas->DrawRectOutline({ r.Left + 1.5f, r.Top + 1.5f, r.Right - 1.5f, r.Bottom - 1.5f }, border, 0.5f);
        }
    }
};

}

// Builds the style object registered as "Editstyle". The frame's children are looked up by name in
// TFMXCustomEdit::ApplyStyle: "buttons" and "content" give the layout, and "selection",
// "foreground" and "caretcolor" give the colours. The frame has no owner, so whoever calls this
// holds it.
fmx::TControl* CreateEditStyle()
{
    auto* frame = rtl::New<TEditFrame>(nullptr);
    frame->SetStyleName(u"background");
    auto* buttons = fmx::NewStyleElement<fmx::TControl>(frame, u"buttons");
    buttons->SetAlign(fmx::TAlignLayout::Right);
    // No buttons yet: RealignButtonsContainer later sets this width to the sum of the edit
    // buttons' widths.
    buttons->PlatformSetWidth(0);
    // Hit testing is off here and on "content" so that mouse input passes through to the edit
    // itself.
    buttons->SetHitTest(false);
    auto* content = fmx::NewStyleElement<fmx::TControl>(frame, u"content");
    // RealignContent reads these margins as the inset of the text line. A 100 x 22 edit with no
    // buttons gets content 100 - 5 - 5 = 90 wide and 22 - 2 - 2 = 18 high, at (5, 2).
    content->SetMargins({ 5, 2, 5, 2 });
    content->SetHitTest(false);
    // This is the same colour the constructor gives FSelectionFill, so the selection looks the
    // same before and after the style is applied.
    fmx::NewStyleElement<fmx::TBrushObject>(frame, u"selection")->Brush().Color = 0x802A8ADF;
    fmx::NewStyleElement<fmx::TBrushObject>(frame, u"foreground")->Brush().Color = fmx::TAlphaColors::Black;
    fmx::NewStyleElement<fmx::TColorObject>(frame, u"caretcolor")->SetColor(fmx::TAlphaColors::Black);
    return frame;
}

// ---- Style elements ----------------------------------------------------------------------

void TFMXCustomEdit::ApplyStyle()
{
    fmx::TTextSettings& user = *GetTextSettings();
    // The user settings are held in an update for the whole application of the style, and they
    // raise one Change at the end rather than one for each default that the style sets.
    user.BeginUpdate();
    TWinControl::ApplyStyle();
    // Gives the frame its host, so that it can paint the focus outline and the disabled grey.
    if (auto* frame = dynamic_cast<TEditFrame*>(GetResourceLink()))
        frame->Host = this;
    // Both layouts may be absent; "Editstyle" only provides "buttons". If either is missing,
    // RealignContent counts its width as zero.
    FButtonsLayout = dynamic_cast<fmx::TControl*>(FindStyleResource(u"buttons"));
    FLeftLayout = dynamic_cast<fmx::TControl*>(FindStyleResource(u"leftbuttons"));
    if (FButtonsLayout || FLeftLayout)
        RealignButtonsContainer();
    // Content is placed by hand in RealignContent, so its align is cleared. Its paint event draws
    // the text, prompt, bullets and selection through DoContentPaint.
    if (auto* content = dynamic_cast<fmx::TControl*>(FindStyleResource(u"content"))) {
        FContent = content;
        FContent->SetAlign(fmx::TAlignLayout::None);
        RealignContent();
        FContent->SetOnPaint(fmx::TOnPaintEvent(this, &TFMXCustomEdit::DoContentPaint));
    }
    if (auto* selection = dynamic_cast<fmx::TBrushObject*>(FindStyleResource(u"selection")))
        FSelectionFill->SetAlphaColor(selection->Brush().Color);
    if (auto* foreground = dynamic_cast<fmx::TBrushObject*>(FindStyleResource(u"foreground")))
        DefaultTextSettings().SetFontColor(foreground->Brush().Color);
    // A style without "caretcolor" falls back to black, so no caret colour from an earlier style
    // carries over.
    if (auto* caretColor = dynamic_cast<fmx::TColorObject*>(FindStyleResource(u"caretcolor")))
        FCaretDefaultColor = caretColor->GetColor();
    else
        FCaretDefaultColor = fmx::TAlphaColors::Black;
    if (FCaret)
        FCaret->SetColor(FCaretDefaultColor);
    DefaultTextSettings().SetHorzAlign(fmx::TTextAlign::Leading);
    user.Change();
    user.EndUpdate();
    FTextSettingsInfo->SetDesign(ComponentState() & rtl::csDesigning);
    // The content rectangle may have changed, so the text layout is rebuilt and the caret is
    // placed again.
    UpdateTextLayout();
    SetCaretPosition(FTextService->GetCaretPosition().X);
}

// The style elements go with the style. These pointers are cleared so that layout and painting,
// which check them for null, skip them until the next ApplyStyle.
void TFMXCustomEdit::FreeStyle()
{
    TWinControl::FreeStyle();
    FContent = nullptr;
    FButtonsLayout = nullptr;
    FLeftLayout = nullptr;
}

// ---- Layout ------------------------------------------------------------------------------

void TFMXCustomEdit::Realign()
{
    // The content is laid out before the base realign, which itself lays out the buttons container
    // first. The container is laid out again afterwards at the edit's settled height. The caret
    // follows because the content rectangle may have moved.
    RealignContent();
    TWinControl::Realign();
    RealignButtonsContainer();
    if (FTextService)
        SetCaretPosition(FTextService->GetCaretPosition().X);
}

void TFMXCustomEdit::SetParent(fmx::TFmxObject* Value)
{
    TWinControl::SetParent(Value);
    // Style lookup runs only once there is a parent; a removal leaves the current style in place.
    if (Value)
        ApplyStyleLookup();
}

void TFMXCustomEdit::DoAddObject(fmx::TFmxObject* Child)
{
    // Edit buttons (IEditControl children) added to the edit are moved into FButtonsContent and
    // take the arrow cursor. A child whose parent is already FButtonsContent is neither moved nor
    // added to the edit. Until FButtonsContent exists, such children go to the base class like any
    // other.
    if (dynamic_cast<IEditControl*>(Child) && FButtonsContent) {
        if (Child->GetParent() != FButtonsContent) {
            // It leaves the edit for the buttons container; the container tells us.
            Child->SetParent(FButtonsContent);
            if (auto* control = dynamic_cast<fmx::TControl*>(Child))
                control->SetCursor(fmx::crArrow);
            RealignContent();
        }
        return;
    }
    TWinControl::DoAddObject(Child);
}

// When an edit button leaves the container, its edit lays out its content again, so the text line
// takes back the freed width.
void TContentEdit::DoRemoveObject(fmx::TFmxObject* Child)
{
    TContent::DoRemoveObject(Child);
    if (dynamic_cast<IEditControl*>(Child))
        if (auto* edit = dynamic_cast<TFMXCustomEdit*>(GetParent()))
            edit->RealignContent();
}

// The layout's width is the sum of the IEditControl children's widths, and its height is the
// edit's. The container is set to the layout's bounds, and the buttons are placed left to right at
// full height. For example, buttons 20 and 16 wide give a width of 36, with the buttons at x 0 and
// x 20.
void TFMXCustomEdit::RealignButtonsContainer()
{
    if (!FButtonsLayout || !FButtonsContent)
        return;
    float w = 0;
    for (int i = 0; i < FButtonsContent->ChildrenCount(); ++i)
        if (auto* button = dynamic_cast<fmx::TControl*>(FButtonsContent->Children(i)))
            if (dynamic_cast<IEditControl*>(button))
                w += button->PlatformGetWidth();
    FButtonsLayout->PlatformSetWidth(w);
    FButtonsLayout->PlatformSetHeight(float(GetHeight()));
    // The style object lies on the edit at (0, 0): its coordinates are the edit's.
    const rtl::TRectF r = FButtonsLayout->GetBoundsRect();
    FButtonsContent->PlatformSetBounds(r.Left, r.Top, r.Width(), r.Height());
    float x = 0;
    for (int i = 0; i < FButtonsContent->ChildrenCount(); ++i)
        if (auto* button = dynamic_cast<fmx::TControl*>(FButtonsContent->Children(i))) {
            button->PlatformSetBounds(x, 0, button->PlatformGetWidth(), r.Height());
            x += button->PlatformGetWidth();
        }
}

void TFMXCustomEdit::RealignContent()
{
    RealignButtonsContainer();
    if (!FContent)
        return;
    // A missing layout counts as zero width.
    const float leftW = FLeftLayout ? FLeftLayout->PlatformGetWidth() : 0;
    const float rightW = FButtonsLayout ? FButtonsLayout->PlatformGetWidth() : 0;
    // A text height of zero means not yet measured; it stays zero while there is no content.
    if (FTextHeight <= 0)
        UpdateTextHeight();
    const rtl::TRectF m = FContent->GetMargins();
    // Only the left and top margins are clamped at zero; the right and bottom ones enter the sizes
    // as they are.
    const float mLeft = std::max(m.Left, 0.0f);
    const float mTop = std::max(m.Top, 0.0f);
    const float w = std::max(float(GetWidth()) - rightW - leftW - m.Right - mLeft, 0.0f);
    const float h = std::max(float(GetHeight()) - m.Bottom - mTop, 0.0f);
    // Round to nearest, ties to even.
    FLineHeight = std::max(std::min(FTextHeight + std::max(float(std::nearbyint(FTextHeight / 10)), 1.0f), h), 0.0f);
    switch (ResultingTextSettings().GetVertAlign()) {
    // With h = 18 and mTop = 2, a 14-high centred line starts at 2 + 2 = 4. A line as tall as h
    // starts at mTop whatever the alignment.
    case fmx::TTextAlign::Center:
        FLineTop = mTop + std::max((h - FLineHeight) / 2, 0.0f);
        break;
    case fmx::TTextAlign::Leading:
        FLineTop = mTop;
        break;
    case fmx::TTextAlign::Trailing:
        FLineTop = mTop + std::max(h - FLineHeight, 0.0f);
        break;
    }
    FContent->PlatformSetBounds(mLeft + leftW, mTop, w, h);
    UpdateTextLayout();
}

// Leaves zero when there is no content, so that RealignContent measures again once content exists.
void TFMXCustomEdit::UpdateTextHeight()
{
    FTextHeight = 0;
    if (FContent)
        FTextHeight = fmx::FontLineHeight(ResultingTextSettings().GetFont());
}

void TFMXCustomEdit::UpdateTextLayout()
{
    if (!FTextLayout)
        return;
    const fmx::TTextSettings& resulting = ResultingTextSettings();
    const rtl::TRectF content = ContentRect();
    FTextLayout->BeginUpdate();
    FTextLayout->SetHorizontalAlign(resulting.GetHorzAlign());
    FTextLayout->SetVerticalAlign(resulting.GetVertAlign());
    FTextLayout->SetFont(resulting.GetFont());
    FTextLayout->SetColor(resulting.GetFontColor());
    FTextLayout->SetTopLeft({ content.Left, content.Top });
    // With leading alignment the layout is left nearly unbounded, so a line longer than the box is
    // not cut off; it is scrolled through FFirstVisibleChar instead. Centred and trailing
    // alignment need the real box in order to place the text.
    fmx::TSizeF max { 65535, 65535 };
    if (resulting.GetHorzAlign() != fmx::TTextAlign::Leading)
        max.Width = content.Width();
    if (resulting.GetVertAlign() != fmx::TTextAlign::Leading)
        max.Height = content.Height();
    FTextLayout->SetMaxSize(max);
    FTextLayout->EndUpdate();
    // Lets the constructor skip a second layout pass.
    FTextLayoutUpdated = true;
}

void TFMXCustomEdit::TextSettingsChanged()
{
    // While the edit is loading, being designed or being destroyed, only the text layout is
    // refreshed. Otherwise a change that affects size measures the line again and re-lays out the
    // content before the repaint.
    const bool skip = ComponentState() & (rtl::csLoading | rtl::csDesigning | rtl::csDestroying);
    if (!skip) {
        if (FTextSettingsInfo && FTextSettingsInfo->IsAdjustChanged()) {
            UpdateTextHeight();
            RealignContent();
        }
        RepaintEdit();
    }
    UpdateTextLayout();
}

// The rectangle is in the edit's coordinates and runs from the x of the selection's left end to
// the x of its right end. Its top is truncated in the same way as the caret's, so the highlight
// and the caret line up.
rtl::TRectF TFMXCustomEdit::GetSelRect() const
{
    rtl::TRectF r = ContentRect();
    r.Top = std::trunc(FLineTop);
    r.Bottom = r.Top + FLineHeight;
    r.Left = GetCharX(GetSelStart());
    r.Right = GetCharX(GetSelStart() + GetSelLength());
    return r;
}

// ---- Painting ----------------------------------------------------------------------------

void TFMXCustomEdit::DoContentPaint(rtl::TObject*, fmx::TCanvas& Canvas, const rtl::TRectF& ARect)
{
    // ARect is the content's local rectangle, and r is that rectangle inset by the content's
    // padding. Text positions such as FLineTop and GetSelRect are in the edit's coordinates and
    // are moved by -content.Left/Top before drawing.
    if (!FContent || !FTextService)
        return;
    const fmx::TTextSettings& resulting = ResultingTextSettings();
    const rtl::TRectF padding = FContent->GetPadding();
    const rtl::TRectF r { ARect.Left + padding.Left, ARect.Top + padding.Top, ARect.Right - padding.Right,
        ARect.Bottom - padding.Bottom };
    fmx::TCanvasStateScope scope(Canvas);
    Canvas.IntersectClipRect(ARect);
    // The prompt shows only when there is neither text nor marked text from an input method.
    if (FTextService->GetText().empty() && !FTextService->HasMarkedText()) {
        // The prompt shows instead, in grey.
        if (!FTextPrompt.empty()) {
            fmx::TTextService prompt(this);
            prompt.SetText(FTextPrompt);
            prompt.DrawSingleLine(Canvas, r, 1, resulting.GetFont(), 0xFF8C8C8C, 1, resulting.GetHorzAlign(),
                resulting.GetVertAlign());
        }
        return;
    }
    Canvas.Fill().Kind = fmx::TBrushKind::Solid;
    Canvas.Fill().Color = resulting.GetFontColor();
    const rtl::TRectF content = ContentRect();
    if (FPassword) {
        // Bullets are squares cw - 1 wide, placed cw apart, centred on the line. With a font size
        // of 14, cw = 7, so each bullet is 6 wide with a one-pixel gap.
        const float cw = PasswordCharWidth();
        const float side = cw - 1;
        rtl::TRectF bullet { r.Left, 0, r.Left + side, 0 };
        bullet.Top = FLineTop - content.Top + (FLineHeight - side) / 2;
        bullet.Bottom = bullet.Top + side;
        const int n = int(FTextService->CombinedText().size());
        // Alignment moves the bullets only when all of them fit in r; otherwise they start at the
        // left.
        if (n * cw < r.Width()) {
            const float room = r.Width() - n * cw;
            if (resulting.GetHorzAlign() == fmx::TTextAlign::Center)
                bullet = fmx::OffsetRect(bullet, room / 2, 0);
            else if (resulting.GetHorzAlign() == fmx::TTextAlign::Trailing)
                bullet = fmx::OffsetRect(bullet, room, 0);
        }
        // FFirstVisibleChar is 1-based, so this draws n - FFirstVisibleChar + 1 bullets; with
        // FFirstVisibleChar 1 and three characters it draws three.
        for (int i = FFirstVisibleChar; i <= n; ++i) {
            Canvas.FillEllipse(bullet);
            bullet = fmx::OffsetRect(bullet, side + 1, 0);
        }
    } else {
        FTextService->DrawSingleLine(Canvas, r, FFirstVisibleChar, resulting.GetFont(), resulting.GetFontColor(), 1,
            resulting.GetHorzAlign(), resulting.GetVertAlign());
    }
    // The selection is painted after the text and only while the edit has the focus.
    if (hasFocus() && GetSelLength() > 0) {
        const rtl::TRectF sel = fmx::OffsetRect(GetSelRect(), -content.Left, -content.Top);
        Canvas.FillRect(sel, fmx::TBrush(fmx::TBrushKind::Solid, FSelectionFill->GetAlphaColor()));
    }
}

}
