#include "platform/fmx/Canvas.h"

#include <cairo.h>

#include <numbers>

namespace fmx {

namespace {

TCanvasManager::TCanvasFactory registeredFactory = nullptr;

}

TCanvas::TCanvas(int width, int height) : FWidth(width), FHeight(height) { }

TCanvas::~TCanvas()
{
    if (FContext)
        cairo_destroy(FContext);
}

void TCanvas::SetSize(int width, int height)
{
    FWidth = width;
    FHeight = height;
}

void TCanvas::SetContext(cairo_t* context)
{
    if (context)
        cairo_reference(context);
    if (FContext)
        cairo_destroy(FContext);
    FContext = context;
    FSceneCount = 0;
    FSaved.clear();
}

bool TCanvas::BeginScene()
{
    if (!FContext)
        return false;
    if (FSceneCount++ == 0)
        SaveState();
    return true;
}

void TCanvas::EndScene()
{
    if (FSceneCount == 0)
        return;
    if (--FSceneCount == 0) {
        RestoreState();
        cairo_surface_flush(cairo_get_target(FContext));
    }
}

void TCanvas::setSource(const TBrush& brush, float opacity)
{
    const TAlphaColor c = brush.Color;
    cairo_set_source_rgba(FContext, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          ((c >> 24) & 0xFF) / 255.0 * opacity);
}

void TCanvas::fillPath(float opacity)
{
    if (FFill.Kind == TBrushKind::None) {
        cairo_new_path(FContext);
        return;
    }
    setSource(FFill, opacity);
    cairo_fill(FContext);
}

void TCanvas::strokePath(float opacity)
{
    if (FStroke.Kind == TBrushKind::None || FStroke.Thickness <= 0) {
        cairo_new_path(FContext);
        return;
    }
    setSource(FStroke, opacity);
    cairo_set_line_width(FContext, FStroke.Thickness);
    cairo_stroke(FContext);
}

void TCanvas::Clear(TAlphaColor color)
{
    if (!FContext)
        return;
    cairo_save(FContext);
    cairo_set_operator(FContext, CAIRO_OPERATOR_SOURCE);
    setSource(TBrush(TBrushKind::Solid, color), 1);
    cairo_paint(FContext);
    cairo_restore(FContext);
}

void TCanvas::FillRect(const TRectF& rect, float opacity)
{
    if (!FContext)
        return;
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    fillPath(opacity);
}

void TCanvas::DrawRect(const TRectF& rect, float opacity)
{
    if (!FContext)
        return;
    // Inset by half the line, so a 1-pixel frame covers whole pixels inside the rectangle.
    const double half = FStroke.Thickness / 2;
    cairo_rectangle(FContext, rect.Left + half, rect.Top + half, rect.Width() - 2 * half, rect.Height() - 2 * half);
    strokePath(opacity);
}

void TCanvas::DrawLine(const TPointF& from, const TPointF& to, float opacity)
{
    if (!FContext)
        return;
    cairo_move_to(FContext, from.X, from.Y);
    cairo_line_to(FContext, to.X, to.Y);
    strokePath(opacity);
}

namespace {

void ellipsePath(cairo_t* cr, const TRectF& r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, (r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
    cairo_scale(cr, r.Width() / 2.0, r.Height() / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

}

void TCanvas::FillEllipse(const TRectF& rect, float opacity)
{
    if (!FContext)
        return;
    ellipsePath(FContext, rect);
    fillPath(opacity);
}

void TCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    if (!FContext)
        return;
    const float half = FStroke.Thickness / 2;
    ellipsePath(FContext, { rect.Left + half, rect.Top + half, rect.Right - half, rect.Bottom - half });
    strokePath(opacity);
}

void TCanvas::SaveState()
{
    if (!FContext)
        return;
    cairo_save(FContext);
    FSaved.push_back({ FFill, FStroke });
}

void TCanvas::RestoreState()
{
    if (!FContext || FSaved.empty())
        return;
    cairo_restore(FContext);
    FFill = FSaved.back().Fill;
    FStroke = FSaved.back().Stroke;
    FSaved.pop_back();
}

void TCanvas::IntersectClipRect(const TRectF& rect)
{
    if (!FContext)
        return;
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_clip(FContext);
}

void TCanvas::Translate(float dx, float dy)
{
    if (FContext)
        cairo_translate(FContext, dx, dy);
}

std::unique_ptr<TCanvas> TCanvasManager::CreateCanvas(int width, int height)
{
    if (registeredFactory)
        return registeredFactory(width, height);
    return std::make_unique<TCanvas>(width, height);
}

TCanvasManager::TCanvasFactory TCanvasManager::SetDefaultCanvasClass(TCanvasFactory factory)
{
    TCanvasFactory previous = registeredFactory;
    registeredFactory = factory;
    return previous;
}

}
