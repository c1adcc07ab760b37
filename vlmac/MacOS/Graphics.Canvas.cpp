/*
 * Maps the VCL-style canvas interface onto TCanvasQuartzEx. The attribute getters hand out that
 * canvas's own VCL brush, pen and font, and the setters copy into them. Handle returns the device
 * context only after CanvasRequiredState has brought the platform stroke, fill and font in line
 * with those attributes. Text-format sets convert to and from DT_* words through one table indexed
 * by member. Measuring goes through the font layout manager. TCanvasSaveStateEx adds the context's
 * text alignment to the platform save state, and TCanvasRecall saves that state when it is made
 * and restores it when it is destroyed.
 */
#include "vlmac/MacOS/Graphics.Canvas.h"

#include "platform/fmx/Bitmap.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/Windows.h"

#include <array>

namespace vlmac {

namespace {

// DT_* flag of each TTextFormats member, in member order.
constexpr std::array<uint32_t, 24> textFormatFlags {
    0x8,        // tfBottom
    0x400,      // tfCalcRect
    0x1,        // tfCenter
    0x2000,     // tfEditControl
    0x8000,     // tfEndEllipsis
    0x4000,     // tfPathEllipsis
    0x40,       // tfExpandTabs
    0x200,      // tfExternalLeading
    0,          // tfLeft
    0x10000,    // tfModifyString
    0x100,      // tfNoClip
    0x800,      // tfNoPrefix
    0x2,        // tfRight
    0x20000,    // tfRtlReading
    0x20,       // tfSingleLine
    0,          // tfTop
    0x4,        // tfVerticalCenter
    0x10,       // tfWordBreak
    0x100000,   // tfHidePrefix
    0x80000,    // tfNoFullWidthCharBreak
    0x200000,   // tfPrefixOnly
    0x80,       // tfTabStop
    0x40000,    // tfWordEllipsis
    0,          // tfComposited
};
// One table entry for each enum member; adding a member without adding its flag fails to compile.
static_assert(textFormatFlags.size() == tfComposited + 1);

// Asserts on a canvas of another class, where attributeCanvas raises NotImplemented.
TCanvasQuartzEx& lockCanvas(fmx::TCanvas& canvas)
{
    auto* ex = dynamic_cast<TCanvasQuartzEx*>(&canvas);
    rtl::Assert(ex != nullptr);
    return *ex;
}

}

uint32_t TTextFormatFlags::ToFlags(TTextFormat value)
{
    uint32_t flags = 0;
    // {tfCenter, tfSingleLine} gives 0x1 | 0x20 = 0x21; members whose flag is 0 add nothing.
    for (size_t m = 0; m < textFormatFlags.size(); ++m)
        if (value.Contains(TTextFormats(m)))
            flags |= textFormatFlags[m];
    return flags;
}

TTextFormat TTextFormatFlags::FromFlags(uint32_t flags)
{
    // tfLeft and tfTop start in the set because their zero flags cannot be found in any word; zero
    // entries are skipped, since any word would match them. 0x21 gives {tfLeft, tfTop, tfCenter,
    // tfSingleLine}.
    TTextFormat value { tfLeft, tfTop };
    for (size_t m = 0; m < textFormatFlags.size(); ++m)
        if (textFormatFlags[m] != 0 && (flags & textFormatFlags[m]) == textFormatFlags[m])
            value.Include(TTextFormats(m));
    return value;
}

namespace {

TCanvasQuartzEx& attributeCanvas(fmx::TCanvas& canvas)
{
    auto* ex = dynamic_cast<TCanvasQuartzEx*>(&canvas);
    if (!ex)
        NotImplemented(u"Canvas is wrong class");
    return *ex;
}

}

TKWBrush& TCanvasCHelper::Brush(fmx::TCanvas& canvas)
{
    return attributeCanvas(canvas).VCLBrush();
}

TPen& TCanvasCHelper::Pen(fmx::TCanvas& canvas)
{
    return attributeCanvas(canvas).VCLPen();
}

TFont& TCanvasCHelper::Font(fmx::TCanvas& canvas)
{
    return attributeCanvas(canvas).VCLFont();
}

void TCanvasCHelper::SetBrush(fmx::TCanvas& canvas, TKWBrush* value)
{
    Brush(canvas).Assign(value);
}

void TCanvasCHelper::SetPen(fmx::TCanvas& canvas, TPen* value)
{
    Pen(canvas).Assign(value);
}

void TCanvasCHelper::SetFont(fmx::TCanvas& canvas, TFont* value)
{
    Font(canvas).Assign(value);
}

HDC TCanvasCHelper::Handle(fmx::TCanvas& canvas)
{
    auto* ex = dynamic_cast<TCanvasQuartzEx*>(&canvas);
    // The handle is read first (0 for a canvas of another class), and CanvasRequiredState then
    // brings the font, pen and brush into state before the caller uses it.
    const HDC handle = ex ? ex->Handle() : 0;
    CanvasRequiredState(canvas, csHandleValid | csFontValid | csPenValid | csBrushValid);
    return handle;
}

int32_t TCanvasCHelper::LockCount(fmx::TCanvas& canvas)
{
    return AsCanvasQuartzEx(canvas).LockCount();
}

rtl::TPoint TCanvasCHelper::PenPos(fmx::TCanvas& canvas)
{
    return AsCanvasQuartzEx(canvas).GetCurrentPosition();
}

void TCanvasCHelper::SetPenPos(fmx::TCanvas& canvas, const rtl::TPoint& value)
{
    // Moving the pen draws nothing.
    AsCanvasQuartzEx(canvas).MoveTo(value.X, value.Y);
}

TColor TCanvasCHelper::Pixels(fmx::TCanvas& canvas, int32_t X, int32_t Y)
{
    return AlphaColorToColor(AsCanvasQuartzEx(canvas).GetPixelAlphaC(X, Y));
}

void TCanvasCHelper::SetPixels(fmx::TCanvas& canvas, int32_t X, int32_t Y, TColor value)
{
    AsCanvasQuartzEx(canvas).SetPixelAlphaC(X, Y, ToAlphaColor(value));
}

void TCanvasCHelper::Lock(fmx::TCanvas& canvas)
{
    // Lock and Unlock must pair up; BrushCopy keeps that pairing even when an exception is thrown.
    LockCanvas(lockCanvas(canvas));
}

void TCanvasCHelper::Unlock(fmx::TCanvas& canvas)
{
    UnlockCanvas(lockCanvas(canvas));
}

std::unique_ptr<fmx::TCanvas> TCanvasCHelper::CreateForBitmap(TBitmap& Bmp)
{
    return fmx::TCanvasManager::CreateCanvasForBitmap(Bmp.FMXBitmap());
}

rtl::TSize TCanvasCHelper::TextExtent(fmx::TCanvas& canvas, rtl::StringView text)
{
    CanvasRequiredState(canvas, csHandleValid | csFontValid);
    // TextWidth and TextHeight each apply their own required state, and TextWidth also requires
    // the brush.
    return { TextWidth(canvas, text), TextHeight(canvas, text) };
}

int32_t TCanvasCHelper::TextWidth(fmx::TCanvas& canvas, rtl::StringView text)
{
    CanvasRequiredState(canvas, csHandleValid | csFontValid | csBrushValid);
    return GetFontLayoutManager().TextWidth(AsCanvasQuartzEx(canvas), text);
}

int32_t TCanvasCHelper::TextHeight(fmx::TCanvas& canvas, rtl::StringView text)
{
    CanvasRequiredState(canvas, csHandleValid | csFontValid);
    return GetFontLayoutManager().TextHeight(AsCanvasQuartzEx(canvas), text);
}

namespace {

TVLFontLayout& platformFontLayout(fmx::TCanvas& canvas)
{
    const fmx::TFont& font = canvas.Font();
    // Uses the platform canvas's own font, not the VCL-style Font, with its style bits converted.
    return *GetFontLayoutManager().GetFontLayout(font.Family, font.Size, TFontStyles::FromBits(font.Style));
}

}

float TCanvasCHelper::InheritedTextWidth(fmx::TCanvas& canvas, rtl::StringView text)
{
    return platformFontLayout(canvas).TextWidthF(text);
}

float TCanvasCHelper::InheritedTextHeight(fmx::TCanvas& canvas, rtl::StringView)
{
    // The text is ignored; the result is the layout's single height for the font.
    return float(platformFontLayout(canvas).TextHeight());
}

void TCanvasCHelper::MeasureText(fmx::TCanvas& canvas, rtl::TRectF& ARect, rtl::StringView AText, bool WordWrap,
    uint32_t, TTextAlign, TTextAlign)
{
    CanvasRequiredState(canvas, csHandleValid | csFontValid);
    if (AText == u"\u200B") {
        ARect = {};
        return;
    }
    // A width at or below 0 becomes 1: Left 5 and Right 3 give Right 6, so the layout starts from
    // a positive box.
    if (ARect.Width() <= 0)
        ARect.Right = ARect.Left + 1;
    if (ARect.Height() <= 0)
        ARect.Bottom = ARect.Top + 1;
    GetFontLayoutManager().MeasureText(AsCanvasQuartzEx(canvas), ARect, AText, WordWrap);
}

void TCanvasSaveStateEx::SaveFrom(fmx::TCanvas& canvas)
{
    fmx::TCanvasSaveState::SaveFrom(canvas);
    // Handle also brings the canvas's attributes into state before the alignment is read.
    FTextAlign = GetTextAlign(TCanvasCHelper::Handle(canvas));
}

void TCanvasSaveStateEx::RestoreTo(fmx::TCanvas& canvas)
{
    fmx::TCanvasSaveState::RestoreTo(canvas);
    // The base state is restored first, then the context's text alignment.
    SetTextAlign(TCanvasCHelper::Handle(canvas), FTextAlign);
}

TCanvasRecall::TCanvasRecall(fmx::TCanvas& canvas) : FCanvas(canvas)
{
    FState.SaveFrom(FCanvas);
}

TCanvasRecall::~TCanvasRecall()
{
    // After Forget, the saved state is dropped and the canvas stays as it is.
    if (FForgotten)
        return;
    try {
        FState.RestoreTo(FCanvas);
    } catch (...) {
        // A destructor never throws; the state stays as it is.
    }
}

}
