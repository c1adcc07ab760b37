// VLMac.Graphics, the VCL canvas interface on platform canvases: what VCL-style code asks
// of a canvas (its font, pen and brush, a device-context handle, locking, measuring),
// offered for every platform canvas. All platform canvases of the program are
// TCanvasQuartzEx objects; the attribute members raise "Canvas is wrong class" for any
// other, the members that cast without a test raise the invalid-cast error.
#pragma once

#include "platform/fmx/Canvas.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Graphics.Attributes.h"

#include <memory>
#include <vector>

namespace vlmac {

class TBitmap;
class TGraphic;
class TCGLayerObject;

// The VCL text formats and their DT_* flags.
enum TTextFormats : uint8_t {
    tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
    tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading, tfSingleLine,
    tfTop, tfVerticalCenter, tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak, tfPrefixOnly, tfTabStop,
    tfWordEllipsis, tfComposited,
};

// A set of TTextFormats: member n is bit n.
class TTextFormat {
public:
    constexpr TTextFormat() = default;
    constexpr TTextFormat(std::initializer_list<TTextFormats> members)
    {
        for (TTextFormats m : members)
            FBits |= 1u << m;
    }
    constexpr bool Contains(TTextFormats m) const { return (FBits >> m & 1) != 0; }
    constexpr void Include(TTextFormats m) { FBits |= 1u << m; }
    friend constexpr bool operator==(TTextFormat, TTextFormat) = default;

private:
    uint32_t FBits = 0;
};

// One TTextFormat with its conversions to and from a DT_* flag word.
struct TTextFormatFlags {
    TTextFormat FValue;
    // The OR of the members' flags.
    static uint32_t ToFlags(TTextFormat value);
    // Every member whose non-zero flag is in the word, and tfLeft and tfTop always.
    static TTextFormat FromFlags(uint32_t flags);
};

enum class TCanvasOrientation : uint8_t { coLeftToRight, coRightToLeft };

// The platform's saved canvas state plus the device context's text alignment.
class TCanvasSaveStateEx : public fmx::TCanvasSaveState {
    RTL_CLASS(TCanvasSaveStateEx)
public:
    void SaveFrom(fmx::TCanvas& canvas) override;
    void RestoreTo(fmx::TCanvas& canvas) override;

private:
    uint32_t FTextAlign = 0;
};

// Saves a canvas's state when made and puts it back when it goes.
class TCanvasRecall {
public:
    explicit TCanvasRecall(fmx::TCanvas& canvas);
    ~TCanvasRecall();
    TCanvasRecall(const TCanvasRecall&) = delete;
    TCanvasRecall& operator=(const TCanvasRecall&) = delete;
    // Saves the canvas's present state instead.
    void Store() { FState.SaveFrom(FCanvas); }
    // Puts nothing back.
    void Forget() { FForgotten = true; }

private:
    fmx::TCanvas& FCanvas;
    TCanvasSaveStateEx FState;
    bool FForgotten = false;
};

// The platform canvas's scene guard, as this unit's drawing code names it.
using fmx::TCanvasSceneScope;

// TCanvasCHelper's members as functions over a platform canvas.
struct TCanvasCHelper {
    // The canvas's VCL-style brush, pen and font (made on the first read, owned by the
    // canvas); raise EVLMACNotImplemented "Canvas is wrong class" for a canvas that is
    // not a TCanvasQuartzEx. The setters assign the given object to the canvas's own.
    static TKWBrush& Brush(fmx::TCanvas& canvas);
    static TPen& Pen(fmx::TCanvas& canvas);
    static TFont& Font(fmx::TCanvas& canvas);
    static void SetBrush(fmx::TCanvas& canvas, TKWBrush* value);
    static void SetPen(fmx::TCanvas& canvas, TPen* value);
    static void SetFont(fmx::TCanvas& canvas, TFont* value);
    // The device-context handle (entered on first use), with the platform stroke, fill
    // and font following the selected pen, brush and font.
    static HDC Handle(fmx::TCanvas& canvas);
    static int32_t LockCount(fmx::TCanvas& canvas);
    static rtl::TPoint PenPos(fmx::TCanvas& canvas);
    static void SetPenPos(fmx::TCanvas& canvas, const rtl::TPoint& value);
    // 0; writes are ignored.
    static int32_t TextFlags(fmx::TCanvas&) { return 0; }
    static TCanvasOrientation CanvasOrientation(fmx::TCanvas&) { return TCanvasOrientation::coLeftToRight; }
    static TColor Pixels(fmx::TCanvas& canvas, int32_t X, int32_t Y);
    static void SetPixels(fmx::TCanvas& canvas, int32_t X, int32_t Y, TColor value);
    // The canvas lock (re-entrant); the canvas must be a TCanvasQuartzEx (assertion).
    static void Lock(fmx::TCanvas& canvas);
    static void Unlock(fmx::TCanvas& canvas);
    // A canvas of the registered class on the bitmap's platform bitmap.
    static std::unique_ptr<fmx::TCanvas> CreateForBitmap(TBitmap& Bmp);
    // The drawing context, null outside a scene.
    static cairo_t* GetCGContext(fmx::TCanvas& canvas)
    {
        return canvas.BeginSceneCount() > 0 ? canvas.Context() : nullptr;
    }

    static rtl::TSize TextExtent(fmx::TCanvas& canvas, rtl::StringView text);
    static int32_t TextWidth(fmx::TCanvas& canvas, rtl::StringView text);
    static int32_t TextHeight(fmx::TCanvas& canvas, rtl::StringView text);
    // The platform canvas's font through the same layouts.
    static float InheritedTextWidth(fmx::TCanvas& canvas, rtl::StringView text);
    static float InheritedTextHeight(fmx::TCanvas& canvas, rtl::StringView text);
    // The rectangle the text needs: a text of exactly U+200B gives (0, 0, 0, 0); a width
    // or height not above 0 starts as 1. Flags and alignments are not used.
    static void MeasureText(fmx::TCanvas& canvas, rtl::TRectF& ARect, rtl::StringView AText, bool WordWrap,
        uint32_t Flags = 0, TTextAlign ATextAlign = TTextAlign::Leading, TTextAlign AVTextAlign = TTextAlign::Leading);

    // Drawing (Graphics.Canvas.Drawing.cpp). Shapes fill with the brush and stroke with
    // the pen through pixel centres; the members marked "scene" assert an open scene
    // ("Missing call to BeginScene"). A canvas of another class raises the invalid-cast
    // error.
    // Filled, then stroked, inside (X1 + 0.5, Y1 + 0.5)-(X2 - 0.5, Y2 - 0.5).
    static void Ellipse(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    static void Ellipse(fmx::TCanvas& canvas, const rtl::TRect& R) { Ellipse(canvas, R.Left, R.Top, R.Right, R.Bottom); }
    // Corners of radii X3 / 2 and Y3 / 2; a clear brush fills nothing.
    static void RoundRect(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3);
    static void RoundRect(fmx::TCanvas& canvas, const rtl::TRect& R, int32_t CX, int32_t CY)
    {
        RoundRect(canvas, R.Left, R.Top, R.Right, R.Bottom, CX, CY);
    }
    static void Rectangle(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
    static void Rectangle(fmx::TCanvas& canvas, const rtl::TRect& R) { Rectangle(canvas, R.Left, R.Top, R.Right, R.Bottom); }
    // Scene; in the brush's colour.
    static void FrameRect(fmx::TCanvas& canvas, const rtl::TRect& R);
    // Scene; with the pen's platform stroke, no change events.
    static void FrameRect(fmx::TCanvas& canvas, const rtl::TRect& R, TPen& APen);
    // With the brush.
    static void FillRect(fmx::TCanvas& canvas, const rtl::TRectF& R);
    // Scene; with the brush.
    static void FillRect(fmx::TCanvas& canvas, const rtl::TRect& R);
    // Scene; with the given brush's platform fill.
    static void FillRect(fmx::TCanvas& canvas, const rtl::TRectF& R, TKWBrush& ABrush);
    static void FillRect(fmx::TCanvas& canvas, const rtl::TRect& R, TKWBrush& ABrush);
    // Fewer than two points draw nothing. Integer points are stroked through pixel
    // centres; float points as they are.
    static void Polygon(fmx::TCanvas& canvas, const std::vector<rtl::TPoint>& Points);
    static void Polygon(fmx::TCanvas& canvas, const std::vector<rtl::TPointF>& Points);
    static void Polyline(fmx::TCanvas& canvas, const std::vector<rtl::TPoint>& Points);
    static void MoveTo(fmx::TCanvas& canvas, int32_t X, int32_t Y);
    static void LineTo(fmx::TCanvas& canvas, int32_t X, int32_t Y);
    // Draws nothing.
    static void Arc(fmx::TCanvas& canvas, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3,
        int32_t X4, int32_t Y4);
    static void DrawFocusRect(fmx::TCanvas& canvas, const rtl::TRect& R);
    // The source rectangle of the other canvas scaled into Dest (StretchBlt, SRCCOPY).
    static void CopyRect(fmx::TCanvas& canvas, const rtl::TRect& Dest, fmx::TCanvas& Source, const rtl::TRect& SourceRect);
    // The source rectangle of the bitmap scaled into Dest, then its mask for Color
    // (the bitmap's own mask when Color is its transparent colour) with raster
    // operation 0xE20746, which puts no pixels here. Both canvases are locked meanwhile.
    // A null bitmap does nothing; a bsClear brush raises "BrushCopy (Brush.Style =
    // bsClear)".
    static void BrushCopy(fmx::TCanvas& canvas, const rtl::TRect& Dest, TBitmap* Bitmap, const rtl::TRect& Source,
        TColor Color);
    static void DrawBitmap(fmx::TCanvas& canvas, TBitmap& ABitmap, const rtl::TRectF& SrcRect,
        const rtl::TRectF& DstRect, float AOpacity, bool HighSpeed = false);
    // Scene.
    static void SetAntialias(fmx::TCanvas& canvas, bool Enable);
    // The clip's bounds; the whole canvas when unbounded, (0, 0, 0, 0) for a canvas of
    // another class. Scene.
    static rtl::TRect ClipRect(fmx::TCanvas& canvas);
    static void Refresh(fmx::TCanvas&) { }
    static void TextOut(fmx::TCanvas& canvas, float X, float Y, rtl::StringView Text);
    // DrawTextExW on Handle with the format's flags; with tfModifyString the text is
    // then cut at its first #0.
    static void TextRect(fmx::TCanvas& canvas, rtl::TRect& Rect, rtl::String& Text, TTextFormat TextFormat);
    // ExtTextOutW at (X, Y) clipped to the rectangle, opaque unless the brush is bsClear.
    static void TextRect(fmx::TCanvas& canvas, const rtl::TRect& Rect, int32_t X, int32_t Y, rtl::StringView Text);
    // Scene. The text aligned in the rectangle in the font's colour; a text of exactly
    // U+200B draws nothing. Opacity and flags are not used.
    static void FillText(fmx::TCanvas& canvas, const rtl::TRect& ARect, rtl::StringView AText, bool WordWrap,
        float AOpacity, uint32_t Flags, TTextAlign ATextAlign, TTextAlign AVTextAlign);
    // The graphic's Draw at (X, Y) in its size, inside a scene (one is begun and ended
    // when none is open).
    static void Draw(fmx::TCanvas& canvas, float X, float Y, TGraphic& Graphic);
    static void StretchDraw(fmx::TCanvas& canvas, const rtl::TRect& Rect, TGraphic& Graphic);
    // The layer with its top-left corner at (X, Y), at the opacity. Scene.
    static void DrawLayerAtPoint(fmx::TCanvas& canvas, float X, float Y, const TCGLayerObject& Layer, float Opacity);
};

}
