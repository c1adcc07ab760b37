// TCanvasCHelper: the drawing members.
#include "vlmac/MacOS/Graphics.Canvas.h"

#include "platform/fmx/Bitmap.h"
#include "platform/quartz/Image.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Layers.h"
#include "vlmac/Windows.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vlmac {

namespace {

// Asserts that at least one BeginScene is open, failing with kMissingScene; the members that call
// it need the scene's drawing context.
void sceneCheck(fmx::TCanvas& canvas)
{
    rtl::Assert(canvas.BeginSceneCount() > 0, kMissingScene);
}

// The rectangle of the pixels' centres: half a pixel in from every side.
rtl::TRectF centres(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    // Example: (0, 0, 10, 4) gives (0.5, 0.5, 9.5, 3.5), so a one-unit stroke centred on the left
    // and right edges covers exactly pixel columns 0 and 9.
    return { float(X1) + 0.5f, float(Y1) + 0.5f, float(X2) - 0.5f, float(Y2) - 0.5f };
}

}

void TCanvasCHelper::Ellipse(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    // Handle, pen and brush are brought into state before FillEllipse and DrawEllipse read the
    // platform fill and stroke.
    CanvasRequiredState(canvas, csHandleValid | csPenValid | csBrushValid);
    const rtl::TRectF r = centres(X1, Y1, X2, Y2);
    // The fill comes first so that the outline lies on top of the fill's edge.
    canvas.FillEllipse(r, 1);
    // The path itself, not inset once more by half the line.
    const float half = canvas.Stroke().Thickness / 2;
    // With Thickness 2, half is 1, so (0.5, 0.5, 9.5, 3.5) is stroked as (-0.5, -0.5, 10.5, 4.5).
    canvas.DrawEllipse({ r.Left - half, r.Top - half, r.Right + half, r.Bottom + half }, 1);
}

void TCanvasCHelper::RoundRect(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3,
    int32_t Y3)
{
    CanvasRequiredState(canvas, csHandleValid | csPenValid | csBrushValid);
    const rtl::TRectF r = centres(X1, Y1, X2, Y2);
    // X3 and Y3 are corner diameters; float division keeps the half, e.g. X3 = 7 gives a radius of
    // 3.5.
    const float rx = float(X3) / 2;
    const float ry = float(Y3) / 2;
    // A clear brush is selected as a null one: the fill kind says so.
    if (canvas.Fill().Kind != fmx::TBrushKind::None)
        canvas.FillRect(r, rx, ry, fmx::AllCorners, 1);
    // The outline is drawn even when the fill was skipped.
    canvas.DrawRect(r, rx, ry, fmx::AllCorners, 1);
}

void TCanvasCHelper::Rectangle(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    AsCanvasQuartzEx(canvas).Rectangle(X1, Y1, X2, Y2);
}

void TCanvasCHelper::FrameRect(fmx::TCanvas& canvas, const rtl::TRect& R)
{
    // The scene is asserted before the Quartz canvas is touched.
    sceneCheck(canvas);
    AsCanvasQuartzEx(canvas).FrameRect(R);
}

void TCanvasCHelper::FrameRect(fmx::TCanvas& canvas, const rtl::TRect& R, TPen& APen)
{
    AsCanvasQuartzEx(canvas).FrameRect(R, APen.FMXPen());
}

void TCanvasCHelper::FillRect(fmx::TCanvas& canvas, const rtl::TRectF& R, TKWBrush& ABrush)
{
    sceneCheck(canvas);
    CanvasRequiredState(canvas, csBrushValid);
    // The given brush's platform brush is passed to the call, so the canvas's own fill is left as
    // it is.
    canvas.FillRect(R, ABrush.FMXBrush(), 1);
}

void TCanvasCHelper::FillRect(fmx::TCanvas& canvas, const rtl::TRect& R, TKWBrush& ABrush)
{
    // No half-pixel inset here: fills cover whole pixels, so (0, 0, 10, 4) fills 10 by 4 pixels.
    FillRect(canvas, rtl::TRectF { float(R.Left), float(R.Top), float(R.Right), float(R.Bottom) }, ABrush);
}

void TCanvasCHelper::FillRect(fmx::TCanvas& canvas, const rtl::TRectF& R)
{
    CanvasRequiredState(canvas, csBrushValid);
    // Uses the canvas's current fill, which CanvasRequiredState has just matched to the VCL-style
    // brush.
    canvas.FillRect(R, 1);
}

void TCanvasCHelper::FillRect(fmx::TCanvas& canvas, const rtl::TRect& R)
{
    sceneCheck(canvas);
    FillRect(canvas, rtl::TRectF { float(R.Left), float(R.Top), float(R.Right), float(R.Bottom) });
}

void TCanvasCHelper::Polygon(fmx::TCanvas& canvas, const std::vector<rtl::TPoint>& Points)
{
    CanvasRequiredState(canvas, csHandleValid | csPenValid | csBrushValid);
    // The required state has already been applied when fewer than two points return here.
    if (Points.size() < 2)
        return;
    // The fill keeps the integer corners so that the filled area meets pixel edges, while the
    // outline moves each point by half a pixel so that the stroke runs through pixel centres; (3,
    // 4) fills from (3, 4) and strokes through (3.5, 4.5).
    fmx::TPolygon fill;
    fmx::TPolygon outline;
    for (const rtl::TPoint& p : Points) {
        fill.push_back({ float(p.X), float(p.Y) });
        outline.push_back({ float(p.X) + 0.5f, float(p.Y) + 0.5f });
    }
    canvas.FillPolygon(fill, 1);
    canvas.DrawPolygon(outline, 1);
}

void TCanvasCHelper::Polygon(fmx::TCanvas& canvas, const std::vector<rtl::TPointF>& Points)
{
    CanvasRequiredState(canvas, csHandleValid | csPenValid | csBrushValid);
    if (Points.size() < 2)
        return;
    // Float points reach the fill and the stroke unchanged; any half-pixel offset is up to the
    // caller.
    const fmx::TPolygon points(Points.begin(), Points.end());
    canvas.FillPolygon(points, 1);
    canvas.DrawPolygon(points, 1);
}

void TCanvasCHelper::Polyline(fmx::TCanvas& canvas, const std::vector<rtl::TPoint>& Points)
{
    CanvasRequiredState(canvas, csHandleValid | csPenValid | csBrushValid);
    if (Points.size() < 2)
        return;
    fmx::TPolygon line;
    for (const rtl::TPoint& p : Points)
        line.push_back({ float(p.X) + 0.5f, float(p.Y) + 0.5f });
    // Stroked only; the line is neither closed nor filled.
    canvas.DrawPolyline(line, 1);
}

void TCanvasCHelper::MoveTo(fmx::TCanvas& canvas, int32_t X, int32_t Y)
{
    // The pen position is kept by the Quartz canvas; PenPos reads it and LineTo draws from it.
    AsCanvasQuartzEx(canvas).MoveTo(X, Y);
}

void TCanvasCHelper::LineTo(fmx::TCanvas& canvas, int32_t X, int32_t Y)
{
    AsCanvasQuartzEx(canvas).LineTo(X, Y);
}

void TCanvasCHelper::Arc(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3,
    int32_t Y3, int32_t X4, int32_t Y4)
{
    AsCanvasQuartzEx(canvas).Arc(X1, Y1, X2, Y2, X3, Y3, X4, Y4);
}

void TCanvasCHelper::DrawFocusRect(fmx::TCanvas& canvas, const rtl::TRect& R)
{
    // Handle brings the font and pen into state as well as the handle and brush.
    CanvasRequiredState(canvas, csHandleValid | csBrushValid);
    const RECT r { R.Left, R.Top, R.Right, R.Bottom };
    ::vlmac::DrawFocusRect(Handle(canvas), &r);
}

void TCanvasCHelper::CopyRect(fmx::TCanvas& canvas, const rtl::TRect& Dest, fmx::TCanvas& Source,
    const rtl::TRect& SourceRect)
{
    const HDC source = Handle(Source);
    // Unequal sizes scale: a 10 by 10 source rectangle into a 20 by 20 destination doubles it on
    // both axes.
    StretchBlt(Handle(canvas), Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), source, SourceRect.Left,
        SourceRect.Top, SourceRect.Width(), SourceRect.Height(), SRCCOPY);
}

void TCanvasCHelper::BrushCopy(fmx::TCanvas& canvas, const rtl::TRect& Dest, TBitmap* Bitmap,
    const rtl::TRect& Source, TColor Color)
{
    // A null bitmap returns before anything is locked.
    if (!Bitmap)
        return;
    fmx::TCanvas& source = Bitmap->Canvas();
    // Locked as canvas, then source; release unlocks them in the reverse order.
    Lock(canvas);
    Lock(source);
    std::unique_ptr<TBitmap> maskBitmap;
    HDC maskDC = 0;
    HGDIOBJ previousMask = 0;
    // Also when the brush style raised.
    const auto release = [&] {
        if (maskDC != 0) {
            if (previousMask != 0)
                SelectObject(maskDC, previousMask);
            DeleteDC(maskDC);
        }
        maskBitmap.reset();
        Unlock(source);
        Unlock(canvas);
    };
    try {
        // When Color is the bitmap's transparent colour, its existing mask is selected into a
        // memory DC; otherwise a copy of the bitmap is masked for Color, and that copy's canvas
        // handle becomes the mask source.
        if (Bitmap->GetTransparentColor() == Color) {
            maskDC = CreateCompatibleDC(0);
            previousMask = SelectObject(maskDC, Bitmap->MaskHandle());
        } else {
            maskBitmap = std::make_unique<TBitmap>();
            maskBitmap->Assign(Bitmap);
            maskBitmap->Mask(Color);
        }
        if (Brush(canvas).GetStyle() == bsClear)
            NotImplemented(u"BrushCopy (Brush.Style = bsClear)");
        const HDC dc = Handle(canvas);
        const HDC mask = maskBitmap ? Handle(maskBitmap->Canvas()) : maskDC;
        // First pass: the source pixels are copied, scaled, into Dest.
        StretchBlt(dc, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), Handle(source), Source.Left, Source.Top,
            Source.Width(), Source.Height(), SRCCOPY);
        // The previous text and background colours returned here are set back after the second
        // blit, so the canvas's colours are unchanged on return.
        const COLORREF textColor = SetTextColor(dc, 0);
        const COLORREF backColor = SetBkColor(dc, 0xFFFFFF);
        // Second pass: the same source rectangle of the mask is scaled into the same destination.
        StretchBlt(dc, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), mask, Source.Left, Source.Top,
            Source.Width(), Source.Height(), 0xE20746);
        SetTextColor(dc, textColor);
        SetBkColor(dc, backColor);
    } catch (...) {
        release();
        throw;
    }
    release();
}

void TCanvasCHelper::DrawBitmap(fmx::TCanvas& canvas, TBitmap& ABitmap, const rtl::TRectF& SrcRect,
    const rtl::TRectF& DstRect, float AOpacity, bool HighSpeed)
{
    // Goes straight to the platform call with the bitmap's platform bitmap; no attribute state is
    // applied.
    canvas.DrawBitmap(ABitmap.FMXBitmap(), SrcRect, DstRect, AOpacity, HighSpeed);
}

void TCanvasCHelper::SetAntialias(fmx::TCanvas& canvas, bool Enable)
{
    auto* ex = dynamic_cast<TCanvasQuartzEx*>(&canvas);
    rtl::Assert(ex != nullptr);
    // The context is null outside a scene, which the next assertion catches.
    cairo_t* cr = ex->CGContext();
    rtl::Assert(cr != nullptr, kMissingScene);
    // CAIRO_ANTIALIAS_NONE turns smoothing off; CAIRO_ANTIALIAS_DEFAULT gives the choice back to
    // the backend.
    cairo_set_antialias(cr, Enable ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

rtl::TRect TCanvasCHelper::ClipRect(fmx::TCanvas& canvas)
{
    auto* ex = dynamic_cast<TCanvasQuartzEx*>(&canvas);
    if (!ex)
        return {};
    cairo_t* cr = ex->CGContext();
    rtl::Assert(cr != nullptr, kMissingScene);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The extents are in user space, so they follow any transform on the context.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Non-finite extents mean that the clip has no bound, so the whole canvas size stands in for
    // it.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return { 0, 0, canvas.Width(), canvas.Height() };
    // Each extent is rounded separately, e.g. 10.2 to 10 and 99.7 to 100.
    const auto round = [](double v) { return int32_t(rtl::Round(float(v))); };
    return { round(x1), round(y1), round(x2), round(y2) };
}

void TCanvasCHelper::TextOut(fmx::TCanvas& canvas, float X, float Y, rtl::StringView Text)
{
    AsCanvasQuartzEx(canvas).TextOut(X, Y, Text);
}

void TCanvasCHelper::TextRect(fmx::TCanvas& canvas, rtl::TRect& Rect, rtl::String& Text, TTextFormat TextFormat)
{
    CanvasRequiredState(canvas, csHandleValid | csFontValid | csBrushValid);
    RECT r { Rect.Left, Rect.Top, Rect.Right, Rect.Bottom };
    // The length is capped at INT32_MAX so that its conversion to int cannot overflow.
    DrawTextExW(Handle(canvas), Text.c_str(), int(std::min<size_t>(Text.size(), INT32_MAX)), &r,
        TTextFormatFlags::ToFlags(TextFormat), nullptr);
    // DrawTextExW may change r, as tfCalcRect does, so the result is copied back into Rect.
    Rect = { r.left, r.top, r.right, r.bottom };
    // With tfModifyString the text may have been written in place; cutting at the first #0 makes
    // the string's length match it.
    if (TextFormat.Contains(tfModifyString)) {
        const size_t zero = Text.find(u'\0');
        if (zero != rtl::String::npos)
            Text.resize(zero);
    }
}

void TCanvasCHelper::TextRect(fmx::TCanvas& canvas, const rtl::TRect& Rect, int32_t X, int32_t Y,
    rtl::StringView Text)
{
    CanvasRequiredState(canvas, csHandleValid | csFontValid | csBrushValid);
    // The text is always clipped to the rectangle; ETO_OPAQUE also fills the rectangle's
    // background.
    UINT options = ETO_CLIPPED;
    if (Brush(canvas).GetStyle() != bsClear)
        options |= ETO_OPAQUE;
    const RECT r { Rect.Left, Rect.Top, Rect.Right, Rect.Bottom };
    ExtTextOutW(Handle(canvas), X, Y, options, &r, Text.data(), UINT(std::min<size_t>(Text.size(), INT32_MAX)),
        nullptr);
}

void TCanvasCHelper::FillText(fmx::TCanvas& canvas, const rtl::TRect& ARect, rtl::StringView AText, bool WordWrap,
    float AOpacity, uint32_t Flags, TTextAlign ATextAlign, TTextAlign AVTextAlign)
{
    // An exact U+200B returns before any state is applied or scene checked, so this call does not
    // assert even outside a scene.
    if (AText == u"\u200B")
        return;
    CanvasRequiredState(canvas, csHandleValid | csFontValid | csBrushValid);
    sceneCheck(canvas);
    AsCanvasQuartzEx(canvas).FillText(ARect, AText, WordWrap, AOpacity, Font(canvas).GetColor(), Flags, ATextAlign,
        AVTextAlign);
}

void TCanvasCHelper::Draw(fmx::TCanvas& canvas, float X, float Y, TGraphic& Graphic)
{
    // A scene of our own when none is open, ended also when the graphic raises.
    TCanvasSceneScope scene(canvas.BeginSceneCount() == 0 ? &canvas : nullptr);
    const auto round = [](float v) { return int32_t(rtl::Round(v)); };
    // X = 2.4 with width 10 gives Left round(2.4) = 2 and Right round(12.4) = 12.
    Graphic.Draw(canvas, { round(X), round(Y), round(X + float(Graphic.Width())), round(Y + float(Graphic.Height())) });
}

void TCanvasCHelper::StretchDraw(fmx::TCanvas& canvas, const rtl::TRect& Rect, TGraphic& Graphic)
{
    // Unlike Draw, no scene is opened and the rectangle is passed as it is.
    Graphic.Draw(canvas, Rect);
}

void TCanvasCHelper::DrawLayerAtPoint(fmx::TCanvas& canvas, float X, float Y, const TCGLayerObject& Layer,
    float Opacity)
{
    // Only the handle state is needed: the layer draws into the cairo context itself, not through
    // the pen or brush.
    CanvasRequiredState(canvas, csHandleValid);
    cairo_t* cr = AsCanvasQuartzEx(canvas).CGContext();
    rtl::Assert(cr != nullptr, kMissingScene);
    Layer.Layer()->DrawAtPoint(cr, X, Y, Opacity);
}

}
