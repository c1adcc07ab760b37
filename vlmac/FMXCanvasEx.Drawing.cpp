// TCanvasQuartzEx: lines, frames, fills and text output.
#include "vlmac/FMXCanvasEx.h"

#include "vlmac/Windows.h"

#include <cairo.h>

namespace vlmac {

namespace {

// Only Center, Leading and Trailing pass; any other value goes to NotImplemented, so both
// alignments given to FillText must be one of these three.
void checkAlign(TTextAlign align)
{
    if (align != TTextAlign::Center && align != TTextAlign::Leading && align != TTextAlign::Trailing)
        NotImplemented(u"unknown TextAlign");
}

// Moves every edge inwards by the same amount: (0,0,10,10) inset by 0.5 becomes (0.5,0.5,9.5,9.5),
// so a one-pixel outline stroked along it covers the integer rectangle's outer pixels.
rtl::TRectF inset(const rtl::TRectF& r, float by)
{
    return { r.Left + by, r.Top + by, r.Right - by, r.Bottom - by };
}

rtl::TRectF toRectF(const rtl::TRect& r)
{
    return { float(r.Left), float(r.Top), float(r.Right), float(r.Bottom) };
}

// A solid fill of the rectangle straight on the context.
void fillSolid(cairo_t* cr, const CGRect& rect, const CGColor& color)
{
    // Saving and restoring the state keeps the source colour and path set here out of the canvas's
    // later drawing.
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.Red, color.Green, color.Blue, color.Alpha);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

}

// Draws from the last point to the new one, both shifted by half a pixel as in MoveTo: MoveTo(0,0)
// then LineTo(10,0) strokes from (0.5,0.5) to (10.5,0.5). The end becomes the last point, so
// successive calls chain.
void TCanvasQuartzEx::LineTo(int32_t X, int32_t Y)
{
    rtl::Assert(CGContext() != nullptr, kMissingScene);
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    const rtl::TPointF to { float(X) + 0.5f, float(Y) + 0.5f };
    DrawLine(to, FLastPoint, 1);
    FLastPoint = to;
    Changed();
}

void TCanvasQuartzEx::FrameRect(const rtl::TRect& rect)
{
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    // The frame takes the fill's kind and colour, not the pen's: the selected brush draws it.
    fmx::TStrokeBrush stroke(Fill().Kind, Fill().Color);
    DrawRectOutline(inset(toRectF(rect), 0.5f), stroke, 1);
    Changed();
}

void TCanvasQuartzEx::FrameRect(const rtl::TRect& rect, const fmx::TStrokeBrush& pen)
{
    // This overload skips RequiredState and the change events; it needs an open scene and uses the
    // given pen as it is.
    rtl::Assert(BeginSceneCount() > 0, kMissingScene);
    DrawRectOutline(inset(toRectF(rect), 0.5f), pen, 1);
}

void TCanvasQuartzEx::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    rtl::Assert(CGContext() != nullptr, kMissingScene);
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    const rtl::TRectF r { float(X1), float(Y1), float(X2), float(Y2) };
    // The fill goes first, so the outline is drawn over the fill's edge.
    if (Fill().Kind != fmx::TBrushKind::None)
        FillRect(r, 1);
    if (Stroke().Kind != fmx::TBrushKind::None && Stroke().Dash != fmx::TStrokeDash::Solid && FBkMode != TRANSPARENT) {
        // The gaps between the dashes show the background colour.
        fmx::TStrokeBrush background(fmx::TBrushKind::Solid, ToAlphaColor(TColor(FcrBackgroundClr)));
        FrameRect({ X1, Y1, X2, Y2 }, background);
    }
    // The pen's own outline always goes last, over any background frame.
    DrawRectOutline(inset(r, 0.5f), Stroke(), 1);
    Changed();
}

void TCanvasQuartzEx::FillRect2(const rtl::TRectF& rect, TAlphaColor color)
{
    cairo_t* cr = CGContext();
    // Without a context nothing is drawn, and no error is raised.
    if (!cr)
        return;
    const TCGComponents c = ColorToCGComponents(color, 1);
    fillSolid(cr, RectToCGRect(rect), { c.Red, c.Green, c.Blue, c.Alpha });
}

void TCanvasQuartzEx::FillRectNS(const rtl::TRect& rect, const native::TRGBAColor& color)
{
    cairo_t* cr = CGContext();
    if (!cr)
        return;
    fillSolid(cr, RectToCGRect(toRectF(rect)), AlphaColorToCGColor(color));
}

// Clears the area, then fills it with the colour; does nothing without a context.
void TCanvasQuartzEx::ClearRect(const rtl::TRectF& rect, TAlphaColor color)
{
    if (!CGContext())
        return;
    ClearRect(rect);
    FillRect2(rect, color);
}

void TCanvasQuartzEx::TextOut(float X, float Y, rtl::StringView text)
{
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    // Y becomes the top of the text: with an ascent of 12 and a height of 15, Y = 100 turns into
    // 88 for baseline alignment and 85 for bottom alignment.
    if ((FTextAlign & TA_BASELINE) == TA_BASELINE || (FTextAlign & TA_BOTTOM) != 0) {
        tagTEXTMETRICW metrics {};
        GetTextMetrics(metrics);
        Y -= (FTextAlign & TA_BASELINE) == TA_BASELINE ? float(metrics.tmAscent) : float(metrics.tmHeight);
    }
    // A box 100000 wide and high leaves the measuring room; the measured width then sets the shift
    // for centred or right-aligned text.
    rtl::TRectF r { X, Y, X + 100000, Y + 100000 };
    rtl::TRectF m = r;
    GetFontLayoutManager().MeasureText(*this, m, text, false);
    float shift = 0;
    // Centre is tested first because TA_CENTER contains the TA_RIGHT bit; testing right first
    // would treat centred text as right-aligned.
    if ((FTextAlign & TA_CENTER) == TA_CENTER)
        shift = m.Width() / 2;
    else if ((FTextAlign & TA_RIGHT) != 0)
        shift = m.Width();
    r = { r.Left - shift, r.Top, r.Right - shift, r.Bottom };
    m = { m.Left - shift, m.Top, m.Right - shift, m.Bottom };
    // An opaque background fills only the measured, shifted text area.
    if (FBkMode == OPAQUE)
        FillRect2(m, ToAlphaColor(TColor(FcrBackgroundClr)));
    const auto round = [](float v) { return int32_t(rtl::Round(v)); };
    // Alignment is already applied through the shift, so the text is drawn leading in both
    // directions.
    FillText({ round(r.Left), round(r.Top), round(r.Right), round(r.Bottom) }, text, false, 1,
        TColor(FcrForegroundClr), 0, TTextAlign::Leading, TTextAlign::Leading);
}

void TCanvasQuartzEx::FillText(const rtl::TRect& rect, rtl::StringView text, bool wordWrap, float, TColor color,
    uint32_t, TTextAlign horizontal, TTextAlign vertical)
{
    RequiredState(csHandleValid | csFontValid);
    cairo_t* cr = CGContext();
    rtl::Assert(cr != nullptr, kMissingScene);
    checkAlign(horizontal);
    checkAlign(vertical);
    TVLFontLayoutManager& manager = GetFontLayoutManager();
    // Saving and restoring around the call confines the clip to this text.
    cairo_save(cr);
    // Rotated text would be cut by a clip of the unrotated box.
    if (manager.GetFontLayout(*this)->GetOrientation() == 0) {
        cairo_new_path(cr);
        cairo_rectangle(cr, rect.Left, rect.Top, rect.Width(), rect.Height());
        cairo_clip(cr);
    }
    manager.TextRect(*this, rect, text, wordWrap, horizontal, vertical, color);
    cairo_restore(cr);
}

// Clips to the given rectangle and draws the text at X, Y; the float argument is not used.
void TCanvasQuartzEx::FillText(int32_t X, int32_t Y, const rtl::TRect& clip, rtl::StringView text, float,
    TColor color)
{
    RequiredState(csHandleValid | csFontValid);
    cairo_t* cr = CGContext();
    rtl::Assert(cr != nullptr, kMissingScene);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, clip.Left, clip.Top, clip.Width(), clip.Height());
    cairo_clip(cr);
    GetFontLayoutManager().TextOut(*this, X, Y, text, color);
    cairo_restore(cr);
}

}
