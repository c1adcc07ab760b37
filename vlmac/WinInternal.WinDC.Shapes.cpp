// VLMac.WinInternal.WinDC [shapes]: rectangles, ellipses, fills, frames and pixels, the
// 3-D edges and frame controls, and the block transfers. Shapes stroked along their
// bounding rectangle use it shrunk by half a pixel, so that a one-pixel outline lies on
// the outermost pixels inside it. Operations that draw directly keep a path being
// collected between BeginPath and EndPath.
#include "vlmac/WinInternal.WinDC.h"

#include "platform/fmx/Bitmap.h"
#include "platform/quartz/BitmapContext.h"
#include "platform/quartz/Image.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/GraphUtil.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Edges.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.Private.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinRegions.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vlmac {

using windc::SetSourceColor;
using windc::TPathKeeper;
using windc::TStateGuard;

namespace {

// Adds a rectangle path, not a new path, inset by half a pixel on every side, so a one-pixel
// stroke covers the outermost pixels inside the rectangle. For (0, 0, 10, 10) it adds a 9 x 9
// rectangle at (0.5, 0.5), and the stroke covers pixel columns and rows 0 to 9. The coordinates go
// through float first.
void insetRectangle(cairo_t* cr, double x1, double y1, double x2, double y2)
{
    cairo_rectangle(cr, float(x1) + 0.5f, float(y1) + 0.5f, (float(x2) - 0.5f) - (float(x1) + 0.5f),
        (float(y2) - 0.5f) - (float(y1) + 0.5f));
}

// The bitmap's pixels behind a pattern brush's handle: a bitmap object (type 6) or the
// copy a brush made by the entry points keeps (type 5); null for anything else.
cairo_surface_t* patternSurface(INT_PTR handle)
{
    TGdiTable& table = GdiTable();
    // The handle is cut to a DWORD for the table lookup, and the type found there picks the
    // accessor.
    switch (table.GetType(DWORD(handle))) {
    case otBitmap2:
        // A handle whose type matches but which has no object behind it gives null as well.
        if (TBitmapImpl2* bitmap = table.GetBitmap2(DWORD(handle)))
            return bitmap->Context().Surface();
        return nullptr;
    case otBitmap:
        if (TBitmap* bitmap = table.GetBitmap(DWORD(handle)))
            return bitmap->FMXBitmap().Surface();
        return nullptr;
    default:
        return nullptr;
    }
}

// Tiles of w x h from R's top-left corner, each the whole image scaled into it, cut at
// R's edges.
void TileImage(cairo_t* cr, double left, double top, double right, double bottom, cairo_surface_t* image,
    double w, double h)
{
    // Tiles narrower or shorter than one unit, a missing image or an empty image draw nothing.
    // This also keeps the scale below from dividing by zero.
    if (w < 1 || h < 1 || !image)
        return;
    const int imageWidth = cairo_image_surface_get_width(image);
    const int imageHeight = cairo_image_surface_get_height(image);
    if (imageWidth < 1 || imageHeight < 1)
        return;
    // The guard restores the clip and the source after painting, but cairo_save does not keep the
    // path. The cairo_new_path below discards any current path, so callers wrap this in a
    // TPathKeeper.
    TStateGuard state(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    // Painting is limited to R by the clip, which cuts the outermost tiles.
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    // The pattern matrix maps user space to image space. The translation applies first and the
    // scale second, so user point left + w lands on image column imageWidth. With an 8-pixel image
    // and w = 16, the scale is 0.5 and each tile spans 16 units starting at left.
    cairo_matrix_init_scale(&matrix, imageWidth / w, imageHeight / h);
    cairo_matrix_translate(&matrix, -left, -top);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    cairo_paint(cr);
    // cairo_set_source took its own reference, so the pattern may be released here. The source
    // goes when the guard restores.
    cairo_pattern_destroy(pattern);
}

}

namespace windc {

bool FillByRasterOperation(cairo_t* cr, double x, double y, double w, double h, DWORD rop)
{
    // Any other operation returns false so that the caller can go on and handle it.
    if (rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT)
        return false;
    // Without a context, the three fill operations still count as handled and nothing is drawn.
    if (!cr)
        return true;
    // The keeper is declared before the guard, so the state is restored first and the path second.
    // The keeper's cleared path makes the rectangle below the only thing filled.
    TPathKeeper keeper(cr);
    TStateGuard state(cr);
    // BLACKNESS uses 0; WHITENESS and DSTINVERT both use white.
    const double level = rop == BLACKNESS ? 0 : 1;
    cairo_set_source_rgba(cr, level, level, level, 1);
    // White through the difference operator turns every channel c into 1 - c.
    if (rop == DSTINVERT)
        cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    return true;
}

}

namespace {

// Draws the source rectangle of an image taken of the source context now (so a context
// copied onto itself reads its old pixels) scaled into the destination rectangle.
void copyImage(cairo_t* destination, cairo_t* source, double xs, double ys, double ws, double hs, double x,
    double y, double w, double h)
{
    // A failed snapshot, or a failed crop below, draws nothing.
    std::unique_ptr<quartz::TImage> image = quartz::TImage::CreateFromContext(source);
    if (!image)
        return;
    // A request for exactly the whole snapshot uses it uncropped. For a 100 x 50 source, (0, 0,
    // 100, 50) skips the crop and (10, 0, 20, 20) crops.
    if (!(xs == 0 && ys == 0 && ws == image->Width() && hs == image->Height())) {
        image = quartz::TImage::CreateWithImageInRect(*image, xs, ys, ws, hs);
        if (!image)
            return;
    }
    // Drawing happens inside a kept path and a saved state, so the destination's path and settings
    // are unchanged afterwards.
    TPathKeeper keeper(destination);
    TStateGuard state(destination);
    image->Draw(destination, x, y, w, h, 1);
}

}

// ---- shapes ------------------------------------------------------------------------

void TDCImpl::FillRectWithColor(double left, double top, double right, double bottom, COLORREF color)
{
    // Without a context nothing happens. Otherwise the colour is set inside the guard and the
    // rectangle is the only path filled.
    if (!FCGContext)
        return;
    TPathKeeper keeper(FCGContext);
    TStateGuard state(FCGContext);
    SetSourceColor(FCGContext, color);
    cairo_rectangle(FCGContext, left, top, right - left, bottom - top);
    cairo_fill(FCGContext);
}

BOOL TDCImpl::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    // The pen and brush are applied before the context check, so they are applied even when
    // nothing is drawn.
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return TRUE;
    // The interior is filled with the selected brush over the full rectangle, and only when the
    // background mode is not TRANSPARENT.
    if (FBkMode != TRANSPARENT)
        FillRect({ X1, Y1, X2, Y2 }, HBRUSH(FHBrush));
    TPathKeeper keeper(FCGContext);
    // The outline follows the inset rectangle, so a one-pixel pen covers pixels X1 to X2 - 1 and
    // Y1 to Y2 - 1.
    insetRectangle(FCGContext, X1, Y1, X2, Y2);
    strokeCurrent();
    return TRUE;
}

BOOL TDCImpl::RoundRect(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3)
{
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return TRUE;
    const double left = float(X1) + 0.5f, top = float(Y1) + 0.5f;
    const double right = float(X2) - 0.5f, bottom = float(Y2) - 0.5f;
    // The corner radii are half the absolute ellipse sizes, limited to half the inset box. For X1
    // = 0, X2 = 21 and X3 = 30, the box is 20 wide and rx = min(15, 10) = 10. The max with 0 keeps
    // the clamp's upper bound from going below its lower bound when the box is inverted; that case
    // gives a radius of 0.
    const double rx = std::clamp(std::fabs(double(X3)) / 2, 0.0, std::max(0.0, (right - left) / 2));
    const double ry = std::clamp(std::fabs(double(Y3)) / 2, 0.0, std::max(0.0, (bottom - top) / 2));
    cairo_new_sub_path(FCGContext);
    // A zero radius in either direction leaves a plain rectangle.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(FCGContext, left, top, right - left, bottom - top);
    } else {
        constexpr double pi = std::numbers::pi;
        // Each corner is an arc of the unit circle under a translation and a scale, which gives a
        // quarter ellipse. The save and restore undo the scale at once, because cairo stores the
        // path in device space and later strokes must not be scaled.
        const auto corner = [&](double cx, double cy, double from, double to) {
            cairo_save(FCGContext);
            cairo_translate(FCGContext, cx, cy);
            cairo_scale(FCGContext, rx, ry);
            cairo_arc(FCGContext, 0, 0, 1, from, to);
            cairo_restore(FCGContext);
        };
        // The corners go clockwise from the top-right one. cairo_arc joins each arc to the
        // previous one with a straight line, and those lines form the straight sides.
        corner(right - rx, top + ry, -pi / 2, 0);
        corner(right - rx, bottom - ry, 0, pi / 2);
        corner(left + rx, bottom - ry, pi / 2, pi);
        corner(left + rx, top + ry, pi, 3 * pi / 2);
        cairo_close_path(FCGContext);
    }
    DrawPathWithMode(true);
    return TRUE;
}

BOOL TDCImpl::Ellipse(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2)
{
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return TRUE;
    const double left = float(X1) + 0.5f, top = float(Y1) + 0.5f;
    const double width = (float(X2) - 0.5f) - left, height = (float(Y2) - 0.5f) - top;
    TPathKeeper keeper(FCGContext);
    // A box with no width or no height adds no path, so the fill and the stroke below see an empty
    // path. For X1 = 0 and X2 = 1, the width is 0.
    if (width > 0 && height > 0) {
        cairo_save(FCGContext);
        // The unit circle is moved to the box's centre and scaled to half the width and half the
        // height.
        cairo_translate(FCGContext, left + width / 2, top + height / 2);
        cairo_scale(FCGContext, width / 2, height / 2);
        cairo_arc(FCGContext, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(FCGContext);
        cairo_close_path(FCGContext);
    }
    // The fill comes first so that the outline lies over it.
    fillCurrent(true);
    strokeCurrent();
    return TRUE;
}

int32_t TDCImpl::FillRect(const rtl::TRect& lprc, HBRUSH Brush)
{
    TBrushImpl* brush = GdiTable().GetBrush(DWORD(Brush));
    // An unknown handle, a missing context or a BS_NULL brush draws nothing, yet still returns 1.
    if (!brush || !FCGContext || brush->GetlbStyle() == BS_NULL)
        return 1;
    // For a pattern brush, the hatch field holds the bitmap handle. The image is tiled at its own
    // size from the rectangle's top-left corner. A handle with no pixels draws nothing.
    if (brush->GetlbStyle() == BS_PATTERN) {
        cairo_surface_t* image = patternSurface(brush->GetlbHatch());
        if (image) {
            TPathKeeper keeper(FCGContext);
            TileImage(FCGContext, lprc.Left, lprc.Top, lprc.Right, lprc.Bottom, image,
                cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
        }
        return 1;
    }
    // Every other style fills with the brush's colour.
    FillRectWithColor(lprc.Left, lprc.Top, lprc.Right, lprc.Bottom, brush->GetColor());
    return 1;
}

int32_t TDCImpl::FrameRect(const rtl::TRect& lprc, HBRUSH Brush)
{
    TBrushImpl* brush = GdiTable().GetBrush(DWORD(Brush));
    if (!brush || !FCGContext || brush->GetlbStyle() == BS_NULL)
        return 1;
    // The frame is a solid one-pixel line in the brush's colour, whatever pen is selected. The
    // width and dash set here go away when the guard restores.
    TPathKeeper keeper(FCGContext);
    TStateGuard state(FCGContext);
    cairo_set_line_width(FCGContext, 1);
    cairo_set_dash(FCGContext, nullptr, 0, 0);
    SetSourceColor(FCGContext, brush->GetColor());
    insetRectangle(FCGContext, lprc.Left, lprc.Top, lprc.Right, lprc.Bottom);
    cairo_stroke(FCGContext);
    return 1;
}

BOOL TDCImpl::DrawFocusRect(const rtl::TRect& lprc)
{
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return TRUE;
    TPathKeeper keeper(FCGContext);
    TStateGuard state(FCGContext);
    // The difference operator with white inverts the pixels under the dash. Drawing the same
    // rectangle twice inverts them back, since 1 - (1 - c) = c.
    cairo_set_operator(FCGContext, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgba(FCGContext, 1, 1, 1, 1);
    const double dash[] = { 1, 1 };
    // A one-on, one-off dash with offset 0.5 marks every other pixel along the inset outline.
    cairo_set_dash(FCGContext, dash, 2, 0.5);
    insetRectangle(FCGContext, lprc.Left, lprc.Top, lprc.Right, lprc.Bottom);
    cairo_stroke(FCGContext);
    return TRUE;
}

COLORREF TDCImpl::SetPixel(int32_t X, int32_t Y, COLORREF Color)
{
    // With an otBitmap2 selected, the pixel is written straight into the bitmap. Otherwise a 1 x 1
    // fill goes through the context's transforms.
    if (GdiTable().GetType(DWORD(FHBitmap)) == otBitmap2) {
        // The bitmap's own pixel, without origins or world transform.
        if (TBitmapImpl2* bitmap = GdiTable().GetBitmap2(DWORD(FHBitmap)))
            bitmap->SetPixel(X, Y, TColor(Color));
        // Both paths return the requested colour, not the one it replaced, even when the bitmap
        // lookup fails.
        return Color;
    }
    FillRectWithColor(X, Y, double(X) + 1, double(Y) + 1, Color);
    return Color;
}

COLORREF TDCImpl::GetPixel(int32_t X, int32_t Y) const
{
    // Pixels can be read back only from a selected otBitmap2; in every other case the result is
    // CLR_INVALID.
    if (GdiTable().GetType(DWORD(FHBitmap)) != otBitmap2)
        return CLR_INVALID;
    TBitmapImpl2* bitmap = GdiTable().GetBitmap2(DWORD(FHBitmap));
    if (!bitmap)
        return CLR_INVALID;
    return COLORREF(bitmap->GetPixel(X, Y));
}

BOOL TDCImpl::ExtFloodFill(int32_t, int32_t, COLORREF, UINT)
{
    // Flood fill always fails and draws nothing.
    return FALSE;
}

// ---- edges and frame controls ------------------------------------------------------

void TDCImpl::edgeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color)
{
    // The current point moves to the line's end even when there is no context.
    FLastPoint = { x2, y2 };
    if (!FCGContext)
        return;
    TPathKeeper keeper(FCGContext);
    TStateGuard state(FCGContext);
    cairo_set_line_width(FCGContext, 1);
    cairo_set_dash(FCGContext, nullptr, 0, 0);
    SetSourceColor(FCGContext, color);
    // Adding 0.5 to the integer coordinates puts a one-pixel line on the pixel centres of its row
    // or column.
    cairo_move_to(FCGContext, x1 + 0.5, y1 + 0.5);
    cairo_line_to(FCGContext, x2 + 0.5, y2 + 0.5);
    cairo_stroke(FCGContext);
}

void TDCImpl::drawBorder(int32_t L, int32_t T, int32_t R, int32_t B, COLORREF first, COLORREF second, UINT sides)
{
    // The first colour is used for left and top, the second for right and bottom. Right and bottom
    // are drawn later, so the shared corners (R, T) and (L, B) end up in the second colour.
    // BF_RECT draws the same four lines in the same order as the bit tests below.
    if (sides == BF_RECT) {
        edgeLine(L, T, L, B, first);
        edgeLine(L, T, R, T, first);
        edgeLine(R, T, R, B, second);
        edgeLine(R, B, L, B, second);
        return;
    }
    if (sides & BF_LEFT)
        edgeLine(L, T, L, B, first);
    if (sides & BF_TOP)
        edgeLine(L, T, R, T, first);
    if (sides & BF_RIGHT)
        edgeLine(R, T, R, B, second);
    if (sides & BF_BOTTOM)
        edgeLine(R, B, L, B, second);
}

BOOL TDCImpl::DrawEdge(rtl::TRect& qrc, UINT edge, UINT grfFlags)
{
    // Only BF_RECT and BF_MIDDLE are handled; any other flag fails this check.
    rtl::Assert((grfFlags & ~(BF_RECT | BF_MIDDLE)) == 0, u"DrawEdge does not yet implement this flag.");
    // Each two-bit field of edge holds a raised and a sunken bit, for the outer and the inner
    // layer. Asking for both in one layer fails.
    if ((edge & 3) == 3 || ((edge >> 2) & 3) == 3)
        return FALSE;
    // With both layers present the border is two pixels deep, otherwise one. For qrc (0, 0, 10,
    // 10) with both, the middle is (2, 2, 8, 8).
    const bool both = (edge & 3) != 0 && (edge & 0xC) != 0;
    if (grfFlags & BF_MIDDLE) {
        // The inside of the borders, in the selected brush.
        const int32_t borders = both ? 2 : 1;
        const rtl::TRect middle { qrc.Left + borders, qrc.Top + borders, qrc.Right - borders, qrc.Bottom - borders };
        if (middle.Right > middle.Left && middle.Bottom > middle.Top)
            FillRect(middle, HBRUSH(FHBrush));
    }
    const UINT sides = grfFlags & BF_RECT;
    // An edge of no listed kind draws white here.
    const TEdgeColours outer = OuterEdgeColours(edge, kEdgeHighlight);
    // The outer border runs on the outermost pixels: Right - 1 and Bottom - 1, because the lines
    // include both their ends. qrc itself is never changed.
    drawBorder(qrc.Left, qrc.Top, qrc.Right - 1, qrc.Bottom - 1, outer.TopLeft, outer.BottomRight, sides);
    // A lone inner edge was drawn at the outer position above.
    if (!both)
        return TRUE;
    const TEdgeColours inner = InnerEdgeColours(edge);
    // The inner layer runs one pixel further in.
    drawBorder(qrc.Left + 1, qrc.Top + 1, qrc.Right - 2, qrc.Bottom - 2, inner.TopLeft, inner.BottomRight, sides);
    return TRUE;
}

void TDCImpl::DrawArrow(int32_t direction, const rtl::TPoint& P, int32_t size)
{
    // The direction indexes the four rows of kArrowCorners, so anything outside 0 to 3 draws
    // nothing.
    if (direction < 0 || direction > 3)
        return;
    rtl::TPoint corners[3];
    // Each corner is P plus size times that row's unit offset.
    for (int i = 0; i < 3; ++i)
        corners[i] = { P.X + size * kArrowCorners[size_t(direction)][i].X,
            P.Y + size * kArrowCorners[size_t(direction)][i].Y };
    // The triangle in the pen's colour, outlined with the pen.
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return;
    // The fill colour is overwritten with the pen's colour at full opacity, and it stays so in
    // FFillColor after this returns.
    std::copy(std::begin(FStrokeColor), std::end(FStrokeColor), std::begin(FFillColor));
    FFillColor[3] = 1;
    TPathKeeper keeper(FCGContext);
    cairo_move_to(FCGContext, corners[0].X + 0.5, corners[0].Y + 0.5);
    cairo_line_to(FCGContext, corners[1].X + 0.5, corners[1].Y + 0.5);
    cairo_line_to(FCGContext, corners[2].X + 0.5, corners[2].Y + 0.5);
    cairo_close_path(FCGContext);
    fillCurrent(true);
    strokeCurrent();
}

BOOL TDCImpl::DrawFrameControl(rtl::TRect* Rect, UINT uType, UINT uState)
{
    if (!Rect)
        return FALSE;
    if (uType == DFC_BUTTON) {
        // DFCS_ADJUSTRECT is masked off for the choice. Any other extra state bit lands in the
        // default case and throws.
        switch (uState & ~DFCS_ADJUSTRECT) {
        case DFCS_BUTTONCHECK:
            // The check box gets a white inside, then a sunken edge over it.
            FillRectWithColor(Rect->Left, Rect->Top, Rect->Right, Rect->Bottom, 0xFFFFFF);
            DrawEdge(*Rect, EDGE_SUNKEN, BF_RECT);
            break;
        case DFCS_BUTTONPUSH: DrawEdge(*Rect, EDGE_RAISED, BF_RECT); break;
        case DFCS_BUTTONPUSH | DFCS_PUSHED: DrawEdge(*Rect, EDGE_SUNKEN, BF_RECT); break;
        default: throw rtl::ENotImplemented(u"DrawFrameControl");
        }
        // The rectangle shrinks by 2, the depth of a two-layer edge.
        if (uState & DFCS_ADJUSTRECT)
            *Rect = { Rect->Left + 2, Rect->Top + 2, Rect->Right - 2, Rect->Bottom - 2 };
        return TRUE;
    }
    // Types other than DFC_BUTTON and DFC_SCROLL throw.
    if (uType != DFC_SCROLL)
        throw rtl::ENotImplemented(u"DrawFrameControl");
    // The button face first; a flat pushed button asks for a state buttons do not have.
    const UINT face = (uState & (DFCS_FLAT | DFCS_PUSHED)) == (DFCS_FLAT | DFCS_PUSHED) ? DFCS_PUSHED : 0;
    // The face is drawn without DFCS_ADJUSTRECT, so Rect is not shrunk before the arrow is placed.
    DrawFrameControl(Rect, DFC_BUTTON, face);
    // The arrow is sized from the shorter side. For a 15 x 15 box, s = 15 and size = 5, and the
    // arrow sits at (Left + 5, Top + 5). Left and right arrows move a further s / 6 = 2 right and
    // up.
    const int32_t W = Rect->Width(), H = Rect->Height();
    const int32_t s = std::min(W, H);
    const int32_t size = s / 3;
    switch (uState & 0xFF) {
    case DFCS_SCROLLUP: DrawArrow(2, { Rect->Left + W / 3, Rect->Top + H / 3 }, size); break;
    case DFCS_SCROLLDOWN: DrawArrow(3, { Rect->Left + W / 3, Rect->Top + H / 3 }, size); break;
    case DFCS_SCROLLLEFT: DrawArrow(0, { Rect->Left + W / 3 + s / 6, Rect->Top + H / 3 - s / 6 }, size); break;
    case DFCS_SCROLLRIGHT: DrawArrow(1, { Rect->Left + W / 3 + s / 6, Rect->Top + H / 3 - s / 6 }, size); break;
    default: throw rtl::ENotImplemented(u"DrawFrameControl (DFC_SCROLL)");
    }
    return TRUE;
}

// ---- block transfers ---------------------------------------------------------------

cairo_t* TDCImpl::GetCGContextOfDC(HDC handle)
{
    // Two kinds of device context handles exist: a canvas (otDC) and this class (otDC2). Any other
    // type, or a handle with no object behind it, gives null.
    TGdiTable& table = GdiTable();
    switch (table.GetType(DWORD(handle))) {
    case otDC:
        if (TCanvasQuartzEx* canvas = table.GetDC(DWORD(handle)))
            return canvas->CGContext();
        return nullptr;
    case otDC2:
        if (TDCImpl* dc = table.GetDC2(DWORD(handle)))
            return dc->FCGContext;
        return nullptr;
    default:
        return nullptr;
    }
}

BOOL TDCImpl::BitBlt(int32_t X, int32_t Y, int32_t Width, int32_t Height, HDC SrcDC, int32_t XSrc,
    int32_t YSrc, DWORD Rop)
{
    if (!FCGContext)
        return TRUE;
    // The three fill operations are done directly. Any operation other than SRCCOPY draws nothing
    // and still returns TRUE.
    if (windc::FillByRasterOperation(FCGContext, X, Y, Width, Height, Rop) || Rop != SRCCOPY)
        return TRUE;
    // A canvas source draws within a scene for the time of the copy.
    fmx::TCanvasSceneScope scene(CanvasIfDC(SrcDC));
    cairo_t* source = GetCGContextOfDC(SrcDC);
    // The source must resolve to a context here; the check fails otherwise.
    rtl::Assert(source != nullptr, kMissingSceneOrContext);
    // BitBlt copies with the same size at both ends, so nothing is stretched.
    copyImage(FCGContext, source, XSrc, YSrc, Width, Height, X, Y, Width, Height);
    return TRUE;
}

BOOL TDCImpl::StretchBlt(int32_t X, int32_t Y, int32_t Width, int32_t Height, TDCImpl* SrcDC, int32_t XSrc,
    int32_t YSrc, int32_t SrcWidth, int32_t SrcHeight, DWORD Rop)
{
    if (!FCGContext)
        return TRUE;
    if (windc::FillByRasterOperation(FCGContext, X, Y, Width, Height, Rop) || Rop != SRCCOPY)
        return TRUE;
    cairo_t* source = SrcDC ? SrcDC->FCGContext : nullptr;
    rtl::Assert(source != nullptr, u"Destination Context is nil.");
    // The source rectangle is scaled into the destination rectangle.
    copyImage(FCGContext, source, XSrc, YSrc, SrcWidth, SrcHeight, X, Y, Width, Height);
    return TRUE;
}

BOOL TDCImpl::ScrollDC(int32_t DX, int32_t DY, const rtl::TRect& Scroll, const rtl::TRect* Clip, HRGN Rgn,
    rtl::TRect* Update)
{
    if (!FCGContext)
        return TRUE;
    BOOL result = TRUE;
    // A rectangle may span the whole 32-bit range: its width or its moved place do not fit
    // in 32 bits. What is clipped and moved is the part within 2^22 of the origin, far
    // beyond any bitmap, whose sizes fit; the strips' places are worked out in 64 bits.
    // (cairo's fixed-point coordinates do not reach that far either.)
    const auto limited = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    const auto within = [](const rtl::TRect& r) {
        constexpr int32_t reach = 1 << 22;
        return rtl::TRect { std::clamp(r.Left, -reach, reach), std::clamp(r.Top, -reach, reach),
            std::clamp(r.Right, -reach, reach), std::clamp(r.Bottom, -reach, reach) };
    };
    // The rectangle used for the clip and the copy is Scroll limited to plus or minus 2^22 on
    // every side.
    const rtl::TRect moved = within(Scroll);
    {
        TStateGuard state(FCGContext);
        {
            // The keeper only covers building the clip, so the path comes back while the clip
            // stays until the outer guard restores.
            TPathKeeper keeper(FCGContext);
            cairo_rectangle(FCGContext, moved.Left, moved.Top, moved.Width(), moved.Height());
            cairo_clip(FCGContext);
            // A given Clip is intersected with the scroll rectangle, so the copy changes only
            // pixels inside both.
            if (Clip) {
                const rtl::TRect clip = within(*Clip);
                cairo_rectangle(FCGContext, clip.Left, clip.Top, clip.Width(), clip.Height());
                cairo_clip(FCGContext);
            }
        }
        // This device context as its own source, under a handle that does not own it.
        const DWORD self = GdiTable().EnterObject(otDC2, *this);
        if (self != 0) {
            try {
                // Only the pixels there are move: a block reaching past the bitmap would be
                // cut to it and stretched back to the block's size.
                const rtl::TRect source { std::max(moved.Left, 0), std::max(moved.Top, 0),
                    std::min(moved.Right, FWidth), std::min(moved.Bottom, FHeight) };
                if (source.Right > source.Left && source.Bottom > source.Top)
                    BitBlt(limited(int64_t(source.Left) + DX), limited(int64_t(source.Top) + DY), source.Width(),
                        source.Height(), HDC(self), source.Left, source.Top, SRCCOPY);
            } catch (...) {
                GdiTable().ReleaseHandle(self);
                throw;
            }
            GdiTable().ReleaseHandle(self);
        }
        // The strips the move uncovered.
        rtl::TRect H, V;
        // The uncovered strips come from the full Scroll rectangle. For Scroll (0, 0, 100, 50), DX
        // = 3 gives H = (0, 0, 3, 50) and DX = -3 gives (97, 0, 100, 50). DY works the same way
        // for V.
        if (DX > 0)
            H = { Scroll.Left, Scroll.Top, limited(int64_t(Scroll.Left) + DX), Scroll.Bottom };
        else if (DX < 0)
            H = { limited(int64_t(Scroll.Right) + DX), Scroll.Top, Scroll.Right, Scroll.Bottom };
        if (DY > 0)
            V = { Scroll.Left, Scroll.Top, Scroll.Right, limited(int64_t(Scroll.Top) + DY) };
        else if (DY < 0)
            V = { Scroll.Left, limited(int64_t(Scroll.Bottom) + DY), Scroll.Right, Scroll.Bottom };
        const auto isEmpty = [](const rtl::TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; };
        // Non-empty strips are cut to Clip; a strip left empty by the cut becomes the empty
        // rectangle {}.
        const auto intersect = [&](rtl::TRect& r) {
            if (!Clip || isEmpty(r))
                return;
            r = { std::max(r.Left, Clip->Left), std::max(r.Top, Clip->Top), std::min(r.Right, Clip->Right),
                std::min(r.Bottom, Clip->Bottom) };
            if (isEmpty(r))
                r = {};
        };
        intersect(H);
        intersect(V);
        // Update gets the bounding box of both strips. For H (0, 0, 3, 50) and V (0, 0, 100, 2),
        // that is (0, 0, 100, 50). With one strip empty it gets the other, and with both empty it
        // gets V.
        if (Update) {
            if (isEmpty(H))
                *Update = V;
            else if (isEmpty(V))
                *Update = H;
            else
                *Update = { std::min(H.Left, V.Left), std::min(H.Top, V.Top), std::max(H.Right, V.Right),
                    std::max(H.Bottom, V.Bottom) };
        }
        // A region handle is refilled with the strips. A handle that is not a region fails with
        // FALSE, but the pixels have already moved by then.
        if (Rgn != 0) {
            TWinRegion* region
                = GdiTable().GetType(DWORD(Rgn)) == otRegion ? GdiTable().GetRegion(DWORD(Rgn)) : nullptr;
            if (!region) {
                windc::FailInvalidHandle();
                result = FALSE;
            } else {
                region->Clear();
                if (!isEmpty(H))
                    region->Add(H);
                if (!isEmpty(V))
                    region->Add(V);
            }
        }
    }
    return result;
}

}
