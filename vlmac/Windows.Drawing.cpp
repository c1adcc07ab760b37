// VLMac.Windows [drawing]: lines, shapes, fills, frames, edges, frame controls, pixels and
// the rectangle helpers, on canvas device contexts and own ones.
#include "vlmac/Windows.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"

#include <cairo.h>

#include <algorithm>
#include <vector>

namespace vlmac {

namespace {

// Functions of own device contexts only: a canvas device context (or any handle that
// is not an own one) fails the type assertion; a stale one gives null.
TDCImpl* requireOwnDC(HDC hdc)
{
    return GdiTable().GetDC2(DWORD(hdc));
}

// Win32 points as the own device context takes them.
std::vector<rtl::TPoint> points(const POINT* apt, int64_t count)
{
    // A null array or a count of 0 or less gives an empty vector.
    std::vector<rtl::TPoint> result;
    if (apt && count > 0) {
        result.reserve(size_t(count));
        for (int64_t i = 0; i < count; ++i)
            result.push_back({ apt[i].x, apt[i].y });
    }
    return result;
}

// A stroke as a one-pixel solid VCL-style pen of the colour gives it.
fmx::TStrokeBrush solidPen(COLORREF color)
{
    // Only the 24 colour bits reach TColor, so any flags in the top byte are dropped. 0x010000FF
    // becomes 0x0000FF.
    fmx::TStrokeBrush pen(fmx::TBrushKind::Solid, ToAlphaColor(TColor(color & 0xFFFFFF)));
    pen.Thickness = 1;
    return pen;
}

}

// ---- lines and curves ------------------------------------------------------------------

BOOL MoveToEx(HDC hdc, int x, int y, POINT* lppt)
{
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        if (lppt) {
            // The position before the move is read first, so lppt gets the old point, not (x, y).
            const rtl::TPoint previous = dc->GetLastPoint();
            *lppt = { previous.X, previous.Y };
        }
        return dc->MoveTo(x, y);
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return FALSE;
    if (lppt) {
        const rtl::TPoint previous = canvas->GetLastPoint();
        *lppt = { previous.X, previous.Y };
    }
    canvas->MoveTo(x, y);
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        // The own device context's result is not used; an own device context always gives TRUE
        // here.
        dc->LineTo(x, y);
        return TRUE;
    }
    TCanvasQuartzEx* canvas = CanvasIfDC(hdc);
    if (!canvas)
        return FALSE;
    canvas->LineTo(x, y);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt)
{
    if (TDCImpl* dc = OwnDCOf(hdc))
        return dc->Polygon(points(apt, cpt).data(), cpt);
    TCanvasQuartzEx* canvas = CanvasIfDC(hdc);
    if (!canvas)
        return FALSE;
    fmx::TPolygon points;
    points.reserve(size_t(std::max(cpt, 0)));
    for (int i = 0; i < cpt; ++i)
        points.push_back({ float(apt[i].x) + 0.5f, float(apt[i].y) + 0.5f });
    // The canvas's handle and selected pen must be in place before drawing, or the polygon would
    // use a stale stroke.
    canvas->RequiredState(csHandleValid | csPenValid);
    canvas->DrawPolygon(points, 1);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    if (TDCImpl* dc = OwnDCOf(hdc))
        return dc->Polyline(points(apt, cpt).data(), cpt);
    TCanvasQuartzEx* canvas = CanvasIfDC(hdc);
    if (!canvas)
        return FALSE;
    std::vector<rtl::TPoint> points;
    points.reserve(size_t(std::max(cpt, 0)));
    for (int i = 0; i < cpt; ++i)
        points.push_back({ apt[i].x, apt[i].y });
    // Integer points go to the helper unchanged; unlike Polygon, there is no half-pixel shift
    // here.
    TCanvasCHelper::Polyline(*canvas, points);
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt)
{
    // Bezier curves, AngleArc, RoundRect and ExtFloodFill exist only on own device contexts.
    TDCImpl* dc = requireOwnDC(hdc);
    return dc ? dc->PolyBezier(points(apt, cpt).data(), cpt) : FALSE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt)
{
    TDCImpl* dc = requireOwnDC(hdc);
    return dc ? dc->PolyBezierTo(points(apt, cpt).data(), cpt) : FALSE;
}

BOOL AngleArc(HDC hdc, int x, int y, DWORD r, float StartAngle, float SweepAngle)
{
    TDCImpl* dc = requireOwnDC(hdc);
    return dc ? dc->AngleArc(x, y, r, StartAngle, SweepAngle) : FALSE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    TDCImpl* dc = requireOwnDC(hdc);
    return dc ? dc->RoundRect(left, top, right, bottom, width, height) : FALSE;
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type)
{
    TDCImpl* dc = requireOwnDC(hdc);
    return dc ? dc->ExtFloodFill(x, y, color, type) : FALSE;
}

BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (TDCImpl* dc = OwnDCOf(hdc))
        return dc->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    TCanvasQuartzEx* canvas = CanvasIfDC(hdc);
    if (!canvas)
        return FALSE;
    canvas->Arc(x1, y1, x2, y2, x3, y3, x4, y4);
    return TRUE;
}

BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2)
{
    if (TDCImpl* dc = OwnDCOf(hdc))
        return dc->ArcTo(left, top, right, bottom, xr1, yr1, xr2, yr2);
    TCanvasQuartzEx* canvas = CanvasIfDC(hdc);
    if (!canvas)
        return FALSE;
    // A line runs from the current position to the first radial point, then the arc is drawn. The
    // position is then left at the second radial point, so later LineTo calls continue from there.
    canvas->LineTo(xr1, yr1);
    canvas->Arc(left, top, right, bottom, xr1, yr1, xr2, yr2);
    canvas->MoveTo(xr2, yr2);
    return TRUE;
}

BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        // The own device context's result is not used; the own path always gives TRUE.
        dc->Chord(x1, y1, x2, y2, x3, y3, x4, y4);
        return TRUE;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (canvas)
        canvas->Chord(x1, y1, x2, y2, x3, y3, x4, y4);
    return FALSE;
}

BOOL Pie(HDC, int, int, int, int, int, int, int, int)
{
    NotImplemented(u"Pi");
}

// ---- shapes and fills ------------------------------------------------------------------

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    // Anything that is not a device context fails before either kind of device context is tried.
    if (!GdiTable().IsDC(DWORD(hdc)))
        return FALSE;
    if (TDCImpl* dc = OwnDCOf(hdc)) {
        dc->Rectangle(left, top, right, bottom);
        return TRUE;
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return FALSE;
    canvas->Rectangle(left, top, right, bottom);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return FALSE;
    TCanvasCHelper::Ellipse(*canvas, left, top, right, bottom);
    return TRUE;
}

namespace {

// The canvas and brush FillRect and FrameRect work with; both null unless hDC is a
// device context with a canvas, the brush exists and there is a rectangle.
struct TBrushTarget {
    TCanvasQuartzEx* Canvas = nullptr;
    TBrushImpl* Brush = nullptr;
};

// The brush is looked up before the device context is checked. A missing brush, rectangle or
// canvas gives an empty target, and callers test only its Canvas.
TBrushTarget brushTarget(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    TBrushImpl* brush = GdiTable().GetBrush(DWORD(hbr));
    if (!GdiTable().IsDC(DWORD(hDC)) || !brush || !lprc)
        return {};
    TCanvasQuartzEx* canvas = CanvasOf(hDC);
    return canvas ? TBrushTarget { canvas, brush } : TBrushTarget {};
}

}

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    if (TDCImpl* dc = OwnDCOf(hDC)) {
        // The own path checks the brush and rectangle itself, because brushTarget is used only for
        // canvases.
        if (!GdiTable().GetBrush(DWORD(hbr)) || !lprc)
            return 0;
        return dc->FillRect(RectOf(*lprc), hbr);
    }
    const auto [canvas, brush] = brushTarget(hDC, lprc, hbr);
    if (!canvas)
        return 0;
    cairo_t* cr = canvas->CGContext();
    rtl::Assert(cr != nullptr, kMissingSceneOrContext);
    const rtl::TRectF rect { float(lprc->left), float(lprc->top), float(lprc->right), float(lprc->bottom) };
    // For a pattern brush, lbHatch holds a bitmap handle. If it is not a bitmap, the fill gets no
    // bitmap.
    if (brush->GetlbStyle() == BS_PATTERN) {
        // The pattern bitmap tiles from the canvas origin.
        TBitmap* pattern = GdiTable().GetType(DWORD(brush->GetlbHatch())) == otBitmap
            ? GdiTable().GetBitmap(DWORD(brush->GetlbHatch()))
            : nullptr;
        fmx::TBrush fill(fmx::TBrushKind::Bitmap, 0);
        fill.SetBitmap(pattern ? &pattern->FMXBitmap() : nullptr);
        canvas->FillRect(rect, fill, 1);
        return 1;
    }
    const COLORREF color = brush->GetColor();
    // The save and restore around the fill keep the canvas's cairo source and state as they were.
    cairo_save(cr);
    // A COLORREF keeps red in its low byte, so 0x0000FF gives a red of 1.0 and blue and green of
    // 0.
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
    cairo_new_path(cr);
    // Width and height are worked out in double so right − left cannot overflow int.
    // (10,20,110,70) gives a 100×50 rectangle.
    cairo_rectangle(cr, lprc->left, lprc->top, double(lprc->right) - lprc->left, double(lprc->bottom) - lprc->top);
    cairo_fill(cr);
    cairo_restore(cr);
    return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    if (TDCImpl* dc = OwnDCOf(hDC)) {
        if (!GdiTable().GetBrush(DWORD(hbr)) || !lprc)
            return 0;
        return dc->FrameRect(RectOf(*lprc), hbr);
    }
    const auto [canvas, brush] = brushTarget(hDC, lprc, hbr);
    if (!canvas)
        return 0;
    // A null brush draws nothing but still reports success. Other brushes frame with a one-pixel
    // solid line in the brush's colour.
    if (brush->GetlbStyle() != BS_NULL)
        canvas->FrameRect(RectOf(*lprc), solidPen(brush->GetColor()));
    return 1;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    if (TDCImpl* dc = OwnDCOf(hDC))
        return lprc ? dc->DrawFocusRect(RectOf(*lprc)) : FALSE;
    TCanvasQuartzEx* canvas = CanvasOf(hDC);
    if (!canvas || !lprc)
        return FALSE;
    // A dotted pen's platform stroke carries no dash: the frame is solid black.
    canvas->FrameRect(RectOf(*lprc), solidPen(0));
    return TRUE;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    if (!lprc)
        return FALSE;
    // Inverts the destination in place with DSTINVERT; no source is needed. (2,3,12,8) becomes a
    // 10×5 block at (2,3). BitBlt's result is ignored, so any non-null rectangle gives TRUE.
    BitBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, 0, 0, 0, DSTINVERT);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    if (TDCImpl* dc = OwnDCOf(hdc))
        return dc->SetPixel(x, y, color);
    TCanvasQuartzEx* canvas = CanvasIfDC(hdc);
    if (!canvas)
        return CLR_INVALID;
    canvas->SetPixel(x, y, TColor(color));
    // The canvas path returns the colour asked for, not one read back from the pixel.
    return color;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    if (TDCImpl* dc = OwnDCOf(hdc))
        return dc->GetPixel(x, y);
    TCanvasQuartzEx* canvas = CanvasIfDC(hdc);
    if (!canvas)
        return CLR_INVALID;
    return COLORREF(canvas->GetPixel(x, y));
}

// ---- rectangles ------------------------------------------------------------------------

BOOL SetRect(RECT* lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (!lprc)
        return FALSE;
    *lprc = { xLeft, yTop, xRight, yBottom };
    return TRUE;
}

BOOL InflateRect(RECT* lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    // A negative amount shrinks the rectangle. (0,0,10,10) inflated by −2 becomes (2,2,8,8).
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT* lprc, int dx, int dy)
{
    if (!lprc)
        return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* lprc)
{
    // A null pointer counts as empty, and so does zero width or height. (5,5,5,9) is empty.
    return !lprc || lprc->right <= lprc->left || lprc->bottom <= lprc->top ? TRUE : FALSE;
}

BOOL IntersectRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    // (0,0,10,10) and (5,5,20,20) give (5,5,10,10). Disjoint rectangles give an empty result,
    // which is zeroed below.
    const RECT r { std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
        std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom) };
    if (IsRectEmpty(&r)) {
        *lprcDst = {};
        return FALSE;
    }
    *lprcDst = r;
    return TRUE;
}

// ---- icons -----------------------------------------------------------------------------

HICON CreateIcon(HINSTANCE, int, int, BYTE, BYTE, const BYTE*, const BYTE*)
{
    NotImplemented(u"CreateIcon");
}

BOOL DestroyIcon(HICON)
{
    NotImplemented(u"DestroyIcon");
}

BOOL DrawIconEx(HDC, int, int, HICON, int, int, UINT, HBRUSH, UINT)
{
    NotImplemented(u"DrawIconEx");
}

HICON CopyIcon(HICON)
{
    NotImplemented(u"CopyIcon");
}

BOOL GetIconInfo(HICON, void*)
{
    NotImplemented(u"GetIconInfo");
}

}
