/*
 * Copies the pixels of cairo image surfaces into ARGB32 surfaces owned by a TImage, crops them to
 * whole-pixel rectangles and draws them scaled into a rectangle. TLayer instead keeps a surface of
 * its own with a context, so it can be drawn into and then composited at a point. Both classes
 * hold one surface reference each and release it in their destructors.
 */
#include "platform/quartz/Image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace quartz {

namespace {

// A new ARGB32 image of the part (x, y, width, height) of a surface.
cairo_surface_t* copyOf(cairo_surface_t* source, int x, int y, int width, int height)
{
    // On failure cairo returns an error surface rather than null, and that surface must still be
    // destroyed.
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_t* cr = cairo_create(copy);
    // SOURCE replaces the destination pixels with the source's, alpha included, instead of
    // blending them over the new transparent surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Offsetting the source by (-x, -y) puts source pixel (x, y) at the copy's (0, 0). For x = 10,
    // y = 5, the copy starts at column 10, row 5.
    cairo_set_source_surface(cr, source, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Makes the painted pixels visible to anyone reading the copy's memory directly.
    cairo_surface_flush(copy);
    return copy;
}

}

TImage::TImage(cairo_surface_t* surface)
    : FSurface(surface), FWidth(cairo_image_surface_get_width(surface)),
      FHeight(cairo_image_surface_get_height(surface))
{
}

TImage::~TImage()
{
    if (FSurface)
        cairo_surface_destroy(FSurface);
}

std::unique_ptr<TImage> TImage::CreateFromContext(cairo_t* context)
{
    if (!context)
        return nullptr;
    cairo_surface_t* target = cairo_get_target(context);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    if (width <= 0 || height <= 0)
        return nullptr;
    // Pending drawing on the context must reach the target's memory before it is copied, or the
    // image would miss it.
    cairo_surface_flush(target);
    cairo_surface_t* copy = copyOf(target, 0, 0, width, height);
    return copy ? std::unique_ptr<TImage>(new TImage(copy)) : nullptr;
}

std::unique_ptr<TImage> TImage::CreateWithImageInRect(const TImage& image, double x, double y, double width,
    double height)
{
    // The rectangle is made integral (its covering pixels) and cut to the image.
    if (!(width > 0) || !(height > 0))
        return nullptr;
    // Floor and ceil take every pixel the rectangle touches, then the result is cut to the image.
    // For x = 1.5 and width 2 this gives left 1 and right 4, so 3 columns; for x = -2 and width 5
    // it gives left 0 and right 3.
    const double left = std::max(std::floor(x), 0.0);
    const double top = std::max(std::floor(y), 0.0);
    const double right = std::min(std::ceil(x + width), double(image.FWidth));
    const double bottom = std::min(std::ceil(y + height), double(image.FHeight));
    // A rectangle lying wholly outside the image ends up with no area here.
    if (right <= left || bottom <= top)
        return nullptr;
    cairo_surface_t* copy = copyOf(image.FSurface, int(left), int(top), int(right - left), int(bottom - top));
    return copy ? std::unique_ptr<TImage>(new TImage(copy)) : nullptr;
}

void TImage::Draw(cairo_t* context, double x, double y, double width, double height, double alpha) const
{
    if (!context || width == 0 || height == 0)
        return;
    // The save and restore keep the clip, transform and source from leaking into the caller's
    // context.
    cairo_save(context);
    cairo_new_path(context);
    cairo_rectangle(context, x, y, width, height);
    cairo_clip(context);
    cairo_translate(context, x, y);
    // The image's pixel size is mapped onto the rectangle: 100 pixels drawn into width 50 gives a
    // scale of 0.5. A negative width or height mirrors the image.
    cairo_scale(context, width / FWidth, height / FHeight);
    cairo_set_source_surface(context, FSurface, 0, 0);
    // PAD repeats the edge pixels, so filtering at the border does not fade into transparency. The
    // clip above keeps that padding inside the rectangle.
    cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(context, alpha);
    cairo_restore(context);
}

std::unique_ptr<TLayer> TLayer::CreateWithContext(cairo_t* reference, int width, int height)
{
    if (width < 1 || height < 1)
        return nullptr;
    // With a reference context, the layer matches the kind of its target, for example a PDF
    // surface; without one, it is an ARGB32 image.
    cairo_surface_t* surface = reference
        ? cairo_surface_create_similar(cairo_get_target(reference), CAIRO_CONTENT_COLOR_ALPHA, width, height)
        : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Both create calls return an error surface on failure, which is destroyed here.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    std::unique_ptr<TLayer> layer(new TLayer);
    layer->FSurface = surface;
    layer->FContext = cairo_create(surface);
    layer->FWidth = width;
    layer->FHeight = height;
    return layer;
}

TLayer::~TLayer()
{
    if (FContext)
        cairo_destroy(FContext);
    if (FSurface)
        cairo_surface_destroy(FSurface);
}

void TLayer::DrawAtPoint(cairo_t* context, double x, double y, double alpha) const
{
    if (!context)
        return;
    // Completes drawing done through the layer's own context before the surface is used as a
    // source.
    cairo_surface_flush(FSurface);
    cairo_save(context);
    // The layer's top-left corner lands at (x, y). Outside the layer the source is transparent, so
    // the paint changes only that area.
    cairo_set_source_surface(context, FSurface, x, y);
    cairo_paint_with_alpha(context, alpha);
    cairo_restore(context);
}

}
