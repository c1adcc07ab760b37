/*
 * Draws on a cairo context. Each shape method builds a cairo path, then fillPath or strokePath
 * turns a brush into a cairo source and uses up the path. Scenes nest over a single saved state:
 * the first BeginScene calls SaveState, and the last EndScene restores that state and flushes the
 * target surface. A canvas bound to a bitmap creates its context from the bitmap's surface.
 * followBitmap rebuilds that context and reopens as many scenes as were open before.
 * TCanvasManager makes canvases through an optional registered factory function and keeps a 1×1
 * bitmap, made on first use, whose canvas is used for measuring.
 */
#include "platform/fmx/Canvas.h"

#include "platform/fmx/Bitmap.h"

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace fmx {

namespace {

// Stays null until SetDefaultCanvasClass stores a factory; while it is null, CreateCanvas makes a
// plain TCanvas.
TCanvasManager::TCanvasFactory registeredFactory = nullptr;

struct TSharedCanvases {
    std::unique_ptr<TBitmap> MeasureBitmap;
};
// A function-local static, so the holder is created on the first call rather than during static
// initialisation.
TSharedCanvases& sharedCanvases()
{
    static TSharedCanvases shared;
    return shared;
}

}

// ---- brushes --------------------------------------------------------------------------

void TBrush::SetBitmap(const TBitmap* bitmap)
{
    // A null bitmap, or one without a surface, drops the pixels, and a Bitmap brush then paints
    // nothing.
    if (!bitmap || !bitmap->Surface()) {
        FBitmap.reset();
        return;
    }
    cairo_surface_t* source = bitmap->Surface();
    // Flushing first makes drawing still pending on the source part of the copy.
    cairo_surface_flush(source);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap->Width(), bitmap->Height());
    cairo_t* cr = cairo_create(copy);
    // SOURCE copies each pixel as is, alpha included, instead of compositing it.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    // The shared_ptr destroys the copy when the last brush holding it goes; later drawing on the
    // bitmap does not reach the brush.
    FBitmap = TBrushPixels(copy, cairo_surface_destroy);
}

void TStrokeBrush::SetCustomDash(std::vector<float> lengths, float offset)
{
    Dash = TStrokeDash::Custom;
    CustomDash = std::move(lengths);
    DashOffset = offset;
}

// strokePath multiplies these lengths by the thickness: Dash with thickness 2 becomes 6 on, 2 off.
std::vector<float> TStrokeBrush::DashLengths(TStrokeDash dash)
{
    // The fixed patterns, in units of the thickness.
    switch (dash) {
    case TStrokeDash::Solid: return {};
    case TStrokeDash::Dash: return { 3, 1 };
    case TStrokeDash::Dot: return { 1, 1 };
    case TStrokeDash::DashDot: return { 3, 1, 1, 1 };
    case TStrokeDash::DashDotDot: return { 3, 1, 1, 1, 1, 1 };
    // Custom lengths are kept in CustomDash, and strokePath reads them from there.
    case TStrokeDash::Custom: return {};
    }
    return {};
}

// ---- canvas ---------------------------------------------------------------------------

TCanvas::TCanvas(int width, int height) : FWidth(width), FHeight(height) { }

TCanvas::TCanvas(cairo_t* context, int width, int height) : FWidth(width), FHeight(height)
{
    // SetContext adds its own reference, so the caller keeps the reference it already had.
    SetContext(context);
}

// Unbinding takes this canvas out of the bitmap's list of bound canvases, and only then is the
// context reference released.
TCanvas::~TCanvas()
{
    // A context shared with another canvas gets back the states this one saved on it.
    while (FSceneCount > 0)
        EndScene();
    if (FBitmap)
        FBitmap->unbindCanvas(this);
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
    // The new context gets its reference before the old one is released, so passing the current
    // context again keeps it alive.
    if (context)
        cairo_reference(context);
    if (FContext)
        cairo_destroy(FContext);
    FContext = context;
    // The count and the saved states are dropped without restoring, because those saves were made
    // on the old context.
    FSceneCount = 0;
    FSaved.clear();
}

void TCanvas::BindBitmap(TBitmap* bitmap)
{
    if (FBitmap)
        FBitmap->unbindCanvas(this);
    FBitmap = bitmap;
    // unbindCanvas later removes this entry again.
    if (FBitmap)
        FBitmap->FBoundCanvases.push_back(this);
    followBitmap();
}

void TCanvas::followBitmap()
{
    // The scenes are closed on the old context, which restores its state, and then reopened in the
    // same number on the new one.
    const int scenes = FSceneCount;
    while (FSceneCount > 0)
        EndScene();
    cairo_surface_t* surface = FBitmap ? FBitmap->Surface() : nullptr;
    if (surface) {
        // cairo_create returns one reference and SetContext takes a second, so the destroy below
        // leaves the canvas as the only owner.
        cairo_t* context = cairo_create(surface);
        SetContext(context);
        cairo_destroy(context);
    } else {
        SetContext(nullptr);
    }
    // Without a bitmap the size becomes 0×0.
    SetSize(FBitmap ? FBitmap->Width() : 0, FBitmap ? FBitmap->Height() : 0);
    for (int i = 0; i < scenes; ++i)
        BeginScene();
}

bool TCanvas::BeginScene()
{
    if (!FContext)
        return false;
    // Only the outermost scene saves state. Begin, Begin, End, End saves once and restores once.
    if (FSceneCount++ == 0)
        SaveState();
    return true;
}

void TCanvas::EndScene()
{
    // An EndScene with no open scene does nothing, so the count never goes below zero.
    if (FSceneCount == 0)
        return;
    if (--FSceneCount == 0) {
        RestoreState();
        // The flush comes after the outermost scene, so the finished pixels are on the surface for
        // anyone who reads it.
        cairo_surface_flush(cairo_get_target(FContext));
    }
}

void TCanvas::setSource(const TBrush& brush, float opacity)
{
    // The repeating pattern tiles from the current user-space origin. Opacity is not applied here;
    // fillPath applies it with paint_with_alpha.
    if (brush.Kind == TBrushKind::Bitmap && brush.BitmapPixels()) {
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(brush.BitmapPixels().get());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_set_source(FContext, pattern);
        cairo_pattern_destroy(pattern);
        return;
    }
    // The colour is packed as alpha, red, green, blue from the high byte down. For example,
    // 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255 ≈ 0.5, which is then multiplied by
    // the opacity.
    const TAlphaColor c = brush.Color;
    cairo_set_source_rgba(FContext, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          ((c >> 24) & 0xFF) / 255.0 * opacity);
}

void TCanvas::fillPath(const TBrush& brush, float opacity)
{
    // Even when nothing is painted, the path is discarded so it does not join the next shape's
    // path.
    if (brush.Kind == TBrushKind::None || (brush.Kind == TBrushKind::Bitmap && !brush.BitmapPixels())) {
        cairo_new_path(FContext);
        return;
    }
    // A surface source has no alpha of its own, so the shape becomes a clip and is painted with
    // alpha. The restore removes the clip again.
    if (brush.Kind == TBrushKind::Bitmap && opacity < 1) {
        cairo_save(FContext);
        cairo_clip(FContext);
        setSource(brush, opacity);
        cairo_paint_with_alpha(FContext, opacity);
        cairo_restore(FContext);
        return;
    }
    setSource(brush, opacity);
    cairo_fill(FContext);
}

void TCanvas::strokePath(const TStrokeBrush& stroke, float opacity)
{
    // A zero or negative thickness strokes nothing.
    if (stroke.Kind == TBrushKind::None || stroke.Thickness <= 0
        || (stroke.Kind == TBrushKind::Bitmap && !stroke.BitmapPixels())) {
        cairo_new_path(FContext);
        return;
    }
    setSource(stroke, opacity);
    cairo_set_line_width(FContext, stroke.Thickness);
    // Every cap other than Round maps to butt.
    cairo_set_line_cap(FContext, stroke.Cap == TStrokeCap::Round ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    switch (stroke.Join) {
    case TStrokeJoin::Miter: cairo_set_line_join(FContext, CAIRO_LINE_JOIN_MITER); break;
    case TStrokeJoin::Round: cairo_set_line_join(FContext, CAIRO_LINE_JOIN_ROUND); break;
    case TStrokeJoin::Bevel: cairo_set_line_join(FContext, CAIRO_LINE_JOIN_BEVEL); break;
    }
    const std::vector<float> lengths
        = stroke.Dash == TStrokeDash::Custom ? stroke.CustomDash : TStrokeBrush::DashLengths(stroke.Dash);
    // Cairo refuses a pattern of only zero lengths or with a negative one: such a
    // pattern strokes solid.
    const bool usable = !lengths.empty()
                        && std::all_of(lengths.begin(), lengths.end(), [](float l) { return l >= 0; })
                        && std::any_of(lengths.begin(), lengths.end(), [](float l) { return l > 0; });
    // Lengths are scaled by the thickness: DashDot {3,1,1,1} at thickness 2 becomes {6,2,2,2}.
    // Only Custom has an offset, and it is scaled the same way.
    if (usable) {
        std::vector<double> dashes;
        dashes.reserve(lengths.size());
        for (float length : lengths)
            dashes.push_back(double(length) * stroke.Thickness);
        const double offset = stroke.Dash == TStrokeDash::Custom ? double(stroke.DashOffset) * stroke.Thickness : 0;
        cairo_set_dash(FContext, dashes.data(), int(dashes.size()), offset);
    } else {
        cairo_set_dash(FContext, nullptr, 0, 0);
    }
    cairo_stroke(FContext);
    // The dash is part of the context state and would otherwise carry over to the next stroke.
    cairo_set_dash(FContext, nullptr, 0, 0);
}

void TCanvas::Clear(TAlphaColor color)
{
    if (!FContext)
        return;
    // The save and restore keep the operator change local to this call.
    cairo_save(FContext);
    // SOURCE replaces the pixels, alpha included, so a transparent colour clears the canvas
    // instead of doing nothing.
    cairo_set_operator(FContext, CAIRO_OPERATOR_SOURCE);
    setSource(TBrush(TBrushKind::Solid, color), 1);
    cairo_paint(FContext);
    cairo_restore(FContext);
}

void TCanvas::FillRect(const TRectF& rect, float opacity)
{
    FillRect(rect, FFill, opacity);
}

void TCanvas::FillRect(const TRectF& rect, const TBrush& brush, float opacity)
{
    if (!FContext)
        return;
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    fillPath(brush, opacity);
}

void TCanvas::DrawRect(const TRectF& rect, float opacity)
{
    if (!FContext)
        return;
    // Inset by half the line, so a 1-pixel frame covers whole pixels inside the rectangle.
    const double half = FStroke.Thickness / 2;
    // With rect 0,0,10,10 and thickness 1, the path is 0.5,0.5,9,9, and the stroke covers pixels 0
    // through 9.
    cairo_rectangle(FContext, rect.Left + half, rect.Top + half, rect.Width() - 2 * half, rect.Height() - 2 * half);
    strokePath(FStroke, opacity);
}

void TCanvas::DrawRectOutline(const TRectF& rect, const TStrokeBrush& stroke, float opacity)
{
    if (!FContext)
        return;
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    strokePath(stroke, opacity);
}

void TCanvas::DrawLine(const TPointF& from, const TPointF& to, float opacity)
{
    if (!FContext)
        return;
    cairo_move_to(FContext, from.X, from.Y);
    cairo_line_to(FContext, to.X, to.Y);
    strokePath(FStroke, opacity);
}

namespace {

// A size of zero or less adds no path, so the fill or stroke that follows finds the path empty.
void ellipsePath(cairo_t* cr, const TRectF& r)
{
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    cairo_save(cr);
    cairo_translate(cr, (r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0);
    cairo_scale(cr, r.Width() / 2.0, r.Height() / 2.0);
    // The unit circle is drawn under the scaled matrix. cairo stores the path in device space, so
    // it keeps the ellipse shape after the restore, and the stroke width is not scaled.
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
}

}

void TCanvas::FillEllipse(const TRectF& rect, float opacity)
{
    if (!FContext)
        return;
    ellipsePath(FContext, rect);
    fillPath(FFill, opacity);
}

void TCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    if (!FContext)
        return;
    // Inset by half the thickness, as DrawRect does, so the stroke stays inside the rectangle.
    const float half = FStroke.Thickness / 2;
    ellipsePath(FContext, { rect.Left + half, rect.Top + half, rect.Right - half, rect.Bottom - half });
    strokePath(FStroke, opacity);
}

namespace {

// A rectangle with elliptic corners: each corner in the set is a quarter ellipse.
void roundRectPath(cairo_t* cr, const TRectF& r, float rx, float ry, TCorners corners)
{
    const double w = r.Width();
    const double h = r.Height();
    // Radii are limited to half the side. On a rectangle 20 wide, rx 15 becomes 10, so the two
    // arcs meet in the middle.
    rx = std::clamp(rx, 0.0f, float(w / 2));
    ry = std::clamp(ry, 0.0f, float(h / 2));
    // A zero radius or an empty corner set gives a plain rectangle.
    if (rx <= 0 || ry <= 0 || corners == 0) {
        cairo_rectangle(cr, r.Left, r.Top, w, h);
        return;
    }
    // Each call adds either a quarter ellipse centred at (cx, cy), starting at angle start, or a
    // straight line to the square corner (px, py). With y pointing down, the angles run clockwise
    // from top right (−π/2) round to top left (π).
    auto corner = [&](bool round, double cx, double cy, double px, double py, double start) {
        if (!round) {
            cairo_line_to(cr, px, py);
            return;
        }
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, start, start + std::numbers::pi / 2);
        cairo_restore(cr);
    };
    // A new sub-path keeps the first arc from joining a current point left over from earlier.
    cairo_new_sub_path(cr);
    corner(corners & TopRight, r.Right - rx, r.Top + ry, r.Right, r.Top, -std::numbers::pi / 2);
    corner(corners & BottomRight, r.Right - rx, r.Bottom - ry, r.Right, r.Bottom, 0);
    corner(corners & BottomLeft, r.Left + rx, r.Bottom - ry, r.Left, r.Bottom, std::numbers::pi / 2);
    corner(corners & TopLeft, r.Left + rx, r.Top + ry, r.Left, r.Top, std::numbers::pi);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const TPolygon& points, bool closed)
{
    // The earlier path is discarded; with no current point, the first line_to acts as a move_to.
    cairo_new_path(cr);
    for (const TPointF& p : points)
        cairo_line_to(cr, p.X, p.Y);
    if (closed)
        cairo_close_path(cr);
}

}

void TCanvas::FillRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity)
{
    if (!FContext)
        return;
    roundRectPath(FContext, rect, xRadius, yRadius, corners);
    fillPath(FFill, opacity);
}

void TCanvas::DrawRect(const TRectF& rect, float xRadius, float yRadius, TCorners corners, float opacity)
{
    if (!FContext)
        return;
    roundRectPath(FContext, rect, xRadius, yRadius, corners);
    strokePath(FStroke, opacity);
}

void TCanvas::FillPolygon(const TPolygon& points, float opacity)
{
    // Fewer than two points draw nothing.
    if (!FContext || points.size() < 2)
        return;
    polygonPath(FContext, points, true);
    fillPath(FFill, opacity);
}

void TCanvas::DrawPolygon(const TPolygon& points, float opacity)
{
    if (!FContext || points.size() < 2)
        return;
    polygonPath(FContext, points, true);
    strokePath(FStroke, opacity);
}

void TCanvas::DrawPolyline(const TPolygon& points, float opacity)
{
    if (!FContext || points.size() < 2)
        return;
    polygonPath(FContext, points, false);
    strokePath(FStroke, opacity);
}

void TCanvas::DrawBitmap(const TBitmap& bitmap, const TRectF& srcRect, const TRectF& dstRect, float opacity,
    bool highSpeed)
{
    cairo_surface_t* source = bitmap.Surface();
    // Source sizes of zero or less are rejected because they divide the scale below. For the
    // destination, only zero sizes are rejected; a negative one gives a negative scale factor.
    if (!FContext || !source || srcRect.Width() <= 0 || srcRect.Height() <= 0 || dstRect.Width() == 0
        || dstRect.Height() == 0)
        return;
    cairo_surface_flush(source);
    // Drawing a surface onto itself is not defined in cairo: read from a copy.
    cairo_surface_t* copy = nullptr;
    if (source == cairo_get_target(FContext)) {
        // The copy has the bitmap's full size, so the source offsets below still apply to it.
        copy = cairo_surface_create_similar_image(source, CAIRO_FORMAT_ARGB32, bitmap.Width(), bitmap.Height());
        cairo_t* cr = cairo_create(copy);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, source, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        source = copy;
    }
    cairo_save(FContext);
    cairo_new_path(FContext);
    cairo_rectangle(FContext, dstRect.Left, dstRect.Top, dstRect.Width(), dstRect.Height());
    cairo_clip(FContext);
    cairo_translate(FContext, dstRect.Left, dstRect.Top);
    // A source 10 wide drawn into a destination 20 wide scales by 2. Offsetting the source by
    // −srcRect.Left puts the source's top-left corner at the destination's top-left corner.
    cairo_scale(FContext, dstRect.Width() / srcRect.Width(), dstRect.Height() / srcRect.Height());
    cairo_set_source_surface(FContext, source, -srcRect.Left, -srcRect.Top);
    cairo_pattern_t* pattern = cairo_get_source(FContext);
    cairo_pattern_set_filter(pattern, highSpeed ? CAIRO_FILTER_FAST : CAIRO_FILTER_GOOD);
    // PAD repeats the edge pixels outside the surface, so interpolation at the edges does not
    // blend toward transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(FContext, std::clamp(opacity, 0.0f, 1.0f));
    cairo_restore(FContext);
    // The restore has already released the source pattern that referenced the copy.
    if (copy)
        cairo_surface_destroy(copy);
}

void TCanvas::ClearRect(const TRectF& rect)
{
    if (!FContext)
        return;
    cairo_save(FContext);
    // CLEAR makes the filled area transparent whatever the source is.
    cairo_set_operator(FContext, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(FContext);
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_fill(FContext);
    cairo_restore(FContext);
}

void TCanvas::SetBlendMode(TBlendMode mode)
{
    // Every mode other than Difference maps to OVER. The operator is part of cairo's state, so
    // SaveState and RestoreState carry it.
    if (FContext)
        cairo_set_operator(FContext, mode == TBlendMode::Difference ? CAIRO_OPERATOR_DIFFERENCE : CAIRO_OPERATOR_OVER);
}

TBlendMode TCanvas::BlendMode() const
{
    // Every other operator reads back as Normal.
    return FContext && cairo_get_operator(FContext) == CAIRO_OPERATOR_DIFFERENCE ? TBlendMode::Difference
                                                                                  : TBlendMode::Normal;
}

void TCanvas::SetClipRects(const std::vector<TRectF>& rects)
{
    if (!FContext)
        return;
    // With no saved state, the whole clip is removed.
    if (FSaved.empty()) {
        cairo_reset_clip(FContext);
    } else {
        // Back to the clip of the last saved state, keeping what else was set since.
        cairo_matrix_t matrix;
        cairo_get_matrix(FContext, &matrix);
        const cairo_operator_t op = cairo_get_operator(FContext);
        const cairo_antialias_t antialias = cairo_get_antialias(FContext);
        // The restore and save pair leaves cairo's save depth unchanged, so the next RestoreState
        // still pairs with its own save. Only the matrix, operator and antialias are carried over;
        // the other context settings return to their saved values.
        cairo_restore(FContext);
        cairo_save(FContext);
        cairo_set_matrix(FContext, &matrix);
        cairo_set_operator(FContext, op);
        cairo_set_antialias(FContext, antialias);
    }
    // An empty list of rectangles clips everything out.
    cairo_new_path(FContext);
    for (const TRectF& r : rects)
        cairo_rectangle(FContext, r.Left, r.Top, r.Width(), r.Height());
    cairo_clip(FContext);
}

void TCanvas::SaveState()
{
    if (!FContext)
        return;
    cairo_save(FContext);
    // Each entry matches one cairo_save, so RestoreState pops both together.
    FSaved.push_back({ FFill, FStroke, FFont });
}

void TCanvas::RestoreState()
{
    // A RestoreState without a matching save is ignored.
    if (!FContext || FSaved.empty())
        return;
    cairo_restore(FContext);
    FFill = FSaved.back().Fill;
    FStroke = FSaved.back().Stroke;
    FFont = FSaved.back().Font;
    FSaved.pop_back();
}

void TCanvas::IntersectClipRect(const TRectF& rect)
{
    if (!FContext)
        return;
    // The new clip is the intersection with the current clip; only a restore widens it again.
    cairo_rectangle(FContext, rect.Left, rect.Top, rect.Width(), rect.Height());
    cairo_clip(FContext);
}

void TCanvas::Translate(float dx, float dy)
{
    if (FContext)
        cairo_translate(FContext, dx, dy);
}

void TCanvasSaveState::SaveFrom(TCanvas& canvas)
{
    // Only the brushes and font are copied; the transform, clip and blend mode are not. A bitmap
    // brush's pixels are shared, not duplicated.
    FFill = canvas.Fill();
    FStroke = canvas.Stroke();
    FFont = canvas.Font();
    FAssigned = true;
}

void TCanvasSaveState::RestoreTo(TCanvas& canvas)
{
    // If nothing was ever saved, this does nothing.
    if (!FAssigned)
        return;
    canvas.Fill() = FFill;
    canvas.Stroke() = FStroke;
    canvas.Font() = FFont;
}

// ---- canvas manager -------------------------------------------------------------------

std::unique_ptr<TCanvas> TCanvasManager::CreateCanvas(int width, int height)
{
    if (registeredFactory)
        return registeredFactory(width, height);
    return std::make_unique<TCanvas>(width, height);
}

std::unique_ptr<TCanvas> TCanvasManager::CreateCanvasForBitmap(TBitmap& bitmap)
{
    // BindBitmap sets the context and the size again from the bitmap.
    std::unique_ptr<TCanvas> canvas = CreateCanvas(bitmap.Width(), bitmap.Height());
    canvas->BindBitmap(&bitmap);
    return canvas;
}

TCanvasManager::TCanvasFactory TCanvasManager::SetDefaultCanvasClass(TCanvasFactory factory)
{
    // The previous factory is returned so that the caller can put it back.
    TCanvasFactory previous = registeredFactory;
    registeredFactory = factory;
    return previous;
}

TCanvas& TCanvasManager::MeasureCanvas()
{
    TSharedCanvases& shared = sharedCanvases();
    // The 1×1 bitmap is made on the first call, and its own canvas is returned.
    if (!shared.MeasureBitmap)
        shared.MeasureBitmap = std::make_unique<TBitmap>(1, 1);
    return shared.MeasureBitmap->Canvas();
}

void TCanvasManager::UnInitialize()
{
    // The next MeasureCanvas call makes a new bitmap; canvas references returned earlier belong to
    // the freed one.
    sharedCanvases().MeasureBitmap.reset();
}

}
