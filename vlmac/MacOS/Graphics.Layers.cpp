/*
 * Keeps a bitmap in a drawing layer for repeated drawing, rounds floating context rectangles to
 * integer ones, and copies bitmap pixels into a GdkPixbuf. TCGLayerObject creates its layer from
 * the reference canvas's context, then paints the bitmap through its own canvas over the layer's
 * context. That canvas must be destroyed before the layer it draws on.
 */
#include "vlmac/MacOS/Graphics.Layers.h"

#include "platform/fmx/Bitmap.h"
#include "platform/quartz/Image.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cmath>
#include <cstring>

namespace vlmac {

TCGLayerObject::TCGLayerObject(fmx::TCanvas& ARefCanvas, TBitmap& Bitmap)
{
    FLayerRef = quartz::TLayer::CreateWithContext(TCanvasCHelper::GetCGContext(ARefCanvas), Bitmap.Width(),
        Bitmap.Height());
    // This is only an assertion; the next line dereferences the layer.
    rtl::Assert(FLayerRef != nullptr);
    FCanvas = std::make_unique<TCanvasQuartzEx>(FLayerRef->Context(), Bitmap.Width(), Bitmap.Height());
    TCanvasCHelper::Draw(*FCanvas, 0, 0, Bitmap);
}

TCGLayerObject::~TCGLayerObject()
{
    // The canvas is released first, because it draws on the layer's context.
    FCanvas.reset();
    FLayerRef.reset();
}

cairo_t* TCGLayerObject::CGContext() const
{
    return FLayerRef->Context();
}

rtl::TRect CGRectToRect(const CGRect& rect)
{
    // Only the origin is checked for being finite. For example, (1.4, 2.6) with size 10 × 10 gives
    // (1, 3, 11, 13).
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y))
        return {};
    const auto round = [](double v) { return int32_t(rtl::Round(float(v))); };
    return { round(rect.x), round(rect.y), round(rect.x + rect.width), round(rect.y + rect.height) };
}

GdkPixbuf* BitmapToNSImage(TBitmap& ABitmap)
{
    fmx::TBitmapData data;
    if (!ABitmap.Map(fmx::TMapAccess::Read, data))
        return nullptr;
    GdkPixbuf* image = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, data.Width, data.Height);
    if (image) {
        guchar* pixels = gdk_pixbuf_get_pixels(image);
        const int stride = gdk_pixbuf_get_rowstride(image);
        // The shorter of the two row lengths is copied, so neither buffer is overrun.
        const size_t row = std::min<size_t>(size_t(data.Pitch), size_t(stride));
        for (int y = 0; y < data.Height; ++y)
            std::memcpy(pixels + size_t(y) * stride, data.Data + size_t(y) * data.Pitch, row);
        if (ABitmap.GetTransparent()) {
            rtl::Assert(data.Pitch == data.Width * 4);
            // Each pixel word's low 24 bits are compared with the transparent colour, and a match
            // clears all four bytes, alpha included.
            const uint32_t key = uint32_t(ABitmap.GetTransparentColor()) & 0xFFFFFF;
            for (int y = 0; y < data.Height; ++y)
                for (int x = 0; x < data.Width; ++x) {
                    guchar* p = pixels + size_t(y) * stride + size_t(x) * 4;
                    uint32_t word;
                    std::memcpy(&word, p, 4);
                    if ((word & 0xFFFFFF) == key)
                        std::memset(p, 0, 4);
                }
        }
    }
    // The bitmap is unmapped even when creating the pixbuf failed; in that case the result is
    // null.
    ABitmap.Unmap(data);
    return image;
}

}
