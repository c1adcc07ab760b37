// VLMac.WinInternal.WinDC [lines]: the selected pen and brush as stroke and fill
// settings, the current position, polylines, polygons, Bezier curves, arcs and path
// brackets. Points go to cairo as their pixel centres (+0.5) so that one-pixel lines
// cover whole pixels; positions read back subtract the half again.
#include "vlmac/WinInternal.WinDC.h"

#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.Matrix.h"
#include "vlmac/WinInternal.WinDC.Private.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace vlmac {

namespace {

// Dash lengths of the pen styles 1 to 4, in logical units.
struct TDash {
    double lengths[6];
    int count;
};
constexpr TDash kDashes[] = {
    { { 18, 6 }, 2 },                   // PS_DASH
    { { 3, 3 }, 2 },                    // PS_DOT
    { { 9, 6, 3, 6 }, 4 },              // PS_DASHDOT
    { { 9, 3, 3, 3, 3, 3 }, 6 },        // PS_DASHDOTDOT
};

void moveToCentre(cairo_t* cr, const rtl::TPoint& p)
{
    cairo_move_to(cr, p.X + 0.5, p.Y + 0.5);
}

void lineToCentre(cairo_t* cr, const rtl::TPoint& p)
{
    cairo_line_to(cr, p.X + 0.5, p.Y + 0.5);
}

// The path's current point minus the half pixel, rounded half to even.
rtl::TPoint currentPosition(cairo_t* cr)
{
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    return RoundToPoint(x - 0.5, y - 0.5);
}

}

void TDCImpl::ApplyPen()
{
    TGdiTable& table = GdiTable();
    const int32_t type = table.GetType(DWORD(FHPen));
    TBrushImpl* pen = nullptr;
    if (type == otBrush) {
        pen = table.GetBrush(DWORD(FHPen));
        rtl::Assert(pen && pen->IsGeometricPen());
    } else {
        rtl::Assert(type == otPen);
        pen = table.GetPen(DWORD(FHPen));
        rtl::Assert(pen != nullptr);
    }
    const COLORREF color = pen->GetColor();
    const UINT style = pen->GetPenStyle() & PS_STYLE_MASK;
    FStrokeColor[0] = (color & 0xFF) / 255.0;
    FStrokeColor[1] = ((color >> 8) & 0xFF) / 255.0;
    FStrokeColor[2] = ((color >> 16) & 0xFF) / 255.0;
    FStrokeColor[3] = style == PS_NULL ? 0 : 1;
    if (!FCGContext)
        return;
    if (style >= PS_DASH && style <= PS_DASHDOTDOT) {
        const TDash& dash = kDashes[style - PS_DASH];
        cairo_set_dash(FCGContext, dash.lengths, dash.count, 0.5);
    } else if (style <= PS_INSIDEFRAME) {
        cairo_set_dash(FCGContext, nullptr, 0, 0);
    }
    // Width 0 is the thinnest line the target shows, one pixel.
    cairo_set_line_width(FCGContext, std::max<double>(pen->GetPenWidth(), 1));
}

void TDCImpl::ApplyBrushFill()
{
    TBrushImpl* brush = GdiTable().GetBrush(DWORD(FHBrush));
    if (!brush)
        return;
    const COLORREF color = brush->GetColor();
    FFillColor[0] = (color & 0xFF) / 255.0;
    FFillColor[1] = ((color >> 8) & 0xFF) / 255.0;
    FFillColor[2] = ((color >> 16) & 0xFF) / 255.0;
    FFillColor[3] = brush->GetlbStyle() == BS_NULL ? 0 : 1;
}

void TDCImpl::strokeCurrent()
{
    cairo_set_source_rgba(FCGContext, FStrokeColor[0], FStrokeColor[1], FStrokeColor[2], FStrokeColor[3]);
    cairo_stroke(FCGContext);
}

void TDCImpl::fillCurrent(bool preserve)
{
    cairo_set_fill_rule(FCGContext, FPolyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgba(FCGContext, FFillColor[0], FFillColor[1], FFillColor[2], FFillColor[3]);
    if (preserve)
        cairo_fill_preserve(FCGContext);
    else
        cairo_fill(FCGContext);
}

void TDCImpl::DrawPathWithMode(bool fill)
{
    if (FPathDrawing)
        return;
    if (fill)
        fillCurrent(true);
    strokeCurrent();
}

BOOL TDCImpl::MoveTo(int32_t X, int32_t Y)
{
    FLastPoint = { X, Y };
    if (FCGContext)
        moveToCentre(FCGContext, FLastPoint);
    return TRUE;
}

BOOL TDCImpl::MoveToEx(int32_t X, int32_t Y, rtl::TPoint* p4)
{
    if (p4)
        *p4 = FLastPoint;
    FLastPoint = { X, Y };
    return TRUE;
}

BOOL TDCImpl::LineTo(int32_t X, int32_t Y)
{
    if (!FCGContext)
        return FALSE;
    if (FPathDrawing) {
        lineToCentre(FCGContext, { X, Y });
    } else {
        ApplyPen();
        cairo_new_path(FCGContext);
        moveToCentre(FCGContext, FLastPoint);
        lineToCentre(FCGContext, { X, Y });
        strokeCurrent();
    }
    FLastPoint = { X, Y };
    return TRUE;
}

BOOL TDCImpl::Polyline(const rtl::TPoint* Points, int32_t Count)
{
    if (Count < 2 || !Points)
        return FALSE;
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    moveToCentre(FCGContext, Points[0]);
    for (int32_t i = 1; i < Count; ++i)
        lineToCentre(FCGContext, Points[i]);
    DrawPathWithMode(false);
    return TRUE;
}

BOOL TDCImpl::PolyLineTo(const rtl::TPoint* Points, UINT Count)
{
    if (Count < 2 || !Points)
        return FALSE;
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    moveToCentre(FCGContext, FLastPoint);
    for (UINT i = 0; i < Count; ++i)
        lineToCentre(FCGContext, Points[i]);
    FLastPoint = currentPosition(FCGContext);
    DrawPathWithMode(false);
    return TRUE;
}

BOOL TDCImpl::PolyPolyline(const rtl::TPoint* PointStructs, const DWORD* Points, DWORD p4)
{
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    size_t next = 0;
    for (DWORD i = 0; i < p4; ++i) {
        const std::span<const rtl::TPoint> line(PointStructs + next, Points[i]);
        next += Points[i];
        if (line.empty())
            continue;
        // Straight through the points as given: no half-pixel offset here.
        cairo_move_to(FCGContext, line[0].X, line[0].Y);
        for (size_t j = 1; j < line.size(); ++j)
            cairo_line_to(FCGContext, line[j].X, line[j].Y);
    }
    DrawPathWithMode(false);
    return TRUE;
}

BOOL TDCImpl::Polygon(const rtl::TPoint* Points, int32_t Count)
{
    if (Count < 2 || !Points)
        return FALSE;
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    moveToCentre(FCGContext, Points[0]);
    for (int32_t i = 1; i < Count; ++i)
        lineToCentre(FCGContext, Points[i]);
    cairo_close_path(FCGContext);
    DrawPathWithMode(true);
    return TRUE;
}

// Cubic curves through the points taken three at a time, from the path's current point.
void TDCImpl::addCurves(const rtl::TPoint* points, UINT count)
{
    for (UINT i = 0; i + 2 < count; i += 3)
        cairo_curve_to(FCGContext, points[i].X + 0.5, points[i].Y + 0.5, points[i + 1].X + 0.5,
            points[i + 1].Y + 0.5, points[i + 2].X + 0.5, points[i + 2].Y + 0.5);
}

BOOL TDCImpl::PolyBezier(const rtl::TPoint* Points, UINT Count)
{
    if (Count < 4 || (Count - 1) % 3 != 0 || !Points)
        return FALSE;
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    moveToCentre(FCGContext, Points[0]);
    addCurves(Points + 1, Count - 1);
    DrawPathWithMode(false);
    return TRUE;
}

BOOL TDCImpl::PolyBezierTo(const rtl::TPoint* Points, UINT Count)
{
    if (Count < 3 || Count % 3 != 0 || !Points)
        return FALSE;
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    moveToCentre(FCGContext, FLastPoint);
    addCurves(Points, Count);
    FLastPoint = Points[Count - 1];
    DrawPathWithMode(false);
    return TRUE;
}

void TDCImpl::addEllipticArc(double left, double top, double right, double bottom, int32_t startX,
    int32_t startY, int32_t endX, int32_t endY, bool counterClockwiseOnScreen)
{
    const float width = float(right - left);
    const float height = float(bottom - top);
    const double cx = float(left) + width / 2;
    const double cy = float(top) + height / 2;
    const double rx = width / 2;
    const double ry = height / 2;
    // The ellipse is a circle of the smaller radius stretched along the longer axis.
    T2DMatrix M = IdentityMatrix();
    if (ry > rx && rx != 0)
        M = MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-cx, -cy), ScalingMatrix(1, ry / rx)),
            TranslationMatrix(cx, cy));
    else if (rx > ry && ry != 0)
        M = MultiplyMatrix(MultiplyMatrix(TranslationMatrix(-cx, -cy), ScalingMatrix(rx / ry, 1)),
            TranslationMatrix(cx, cy));
    const T2DMatrix inverse = InvertMatrix(M);
    const auto angleOf = [&](int32_t x, int32_t y) {
        const rtl::TPoint p = M == IdentityMatrix() ? rtl::TPoint { x, y } : TransformPoint(rtl::TPoint { x, y }, inverse);
        return double(std::atan2(float(p.Y - cy), float(p.X - cx)));
    };
    const double startAngle = angleOf(startX, startY);
    const double endAngle = angleOf(endX, endY);
    const double radius = std::min(rx, ry);
    // The path takes the stretch; the pen, stroked later, does not.
    cairo_save(FCGContext);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, M._11, M._12, M._21, M._22, M._31, M._32);
    cairo_transform(FCGContext, &matrix);
    if (counterClockwiseOnScreen)
        cairo_arc_negative(FCGContext, cx, cy, radius, startAngle, endAngle);
    else
        cairo_arc(FCGContext, cx, cy, radius, startAngle, endAngle);
    cairo_restore(FCGContext);
}

BOOL TDCImpl::Arc(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX, int32_t startY,
    int32_t endX, int32_t endY)
{
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    addEllipticArc(left, top, right, bottom, startX, startY, endX, endY, FArcDirection == AD_COUNTERCLOCKWISE);
    strokeCurrent();
    return TRUE;
}

BOOL TDCImpl::ArcTo(int32_t RLeft, int32_t RTop, int32_t RRight, int32_t RBottom, int32_t startX, int32_t startY,
    int32_t endX, int32_t endY)
{
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    moveToCentre(FCGContext, FLastPoint);
    addEllipticArc(RLeft, RTop, RRight, RBottom, startX, startY, endX, endY, FArcDirection == AD_COUNTERCLOCKWISE);
    FLastPoint = currentPosition(FCGContext);
    strokeCurrent();
    return TRUE;
}

BOOL TDCImpl::Chord(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t X3, int32_t Y3, int32_t X4, int32_t Y4)
{
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    cairo_new_sub_path(FCGContext);
    addEllipticArc(X1, Y1, X2, Y2, X3, Y3, X4, Y4, true);
    cairo_close_path(FCGContext);
    DrawPathWithMode(true);
    return TRUE;
}

BOOL TDCImpl::AngleArc(int32_t CenterX, int32_t CenterY, DWORD dwRadius, float eStartAngle, float eSweepAngle)
{
    // cairo asserts on a NaN angle, which ends the process.
    if (!std::isfinite(eStartAngle) || !std::isfinite(eSweepAngle))
        return FALSE;
    ApplyPen();
    if (!FCGContext)
        return TRUE;
    cairo_new_sub_path(FCGContext);
    if (FLastPoint != rtl::TPoint { CenterX, CenterY })
        moveToCentre(FCGContext, FLastPoint);
    constexpr double toRadians = std::numbers::pi / 180;
    // Every turn past the first covers the same pixels again, and cairo's time grows with
    // the square of the turns: one turn plus the rest draws the same and ends at the same
    // point.
    double sweep = eSweepAngle;
    if (std::abs(sweep) > 360)
        sweep = std::copysign(360 + std::fmod(std::abs(sweep), 360.0), sweep);
    const double start = std::fmod(double(eStartAngle), 360.0);
    cairo_arc_negative(FCGContext, CenterX, CenterY, dwRadius, -start * toRadians, -(start + sweep) * toRadians);
    double x = 0, y = 0;
    cairo_get_current_point(FCGContext, &x, &y);
    FLastPoint = RoundToPoint(x, y);
    strokeCurrent();
    return TRUE;
}

BOOL TDCImpl::BeginPath()
{
    FPathDrawing = true;
    if (FCGContext) {
        cairo_new_path(FCGContext);
        moveToCentre(FCGContext, FLastPoint);
    }
    return TRUE;
}

BOOL TDCImpl::EndPath()
{
    FPathDrawing = false;
    if (FCGContext)
        cairo_close_path(FCGContext);
    return TRUE;
}

BOOL TDCImpl::StrokePath()
{
    ApplyPen();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    strokeCurrent();
    return TRUE;
}

BOOL TDCImpl::StrokeAndFillPath()
{
    ApplyPen();
    ApplyBrushFill();
    if (!FCGContext)
        return TRUE;   // as drawing on no context does: nothing
    fillCurrent(true);
    strokeCurrent();
    return TRUE;
}

}
