#include "platform/fmx/Bitmap.h"

#include <cairo.h>

namespace fmx {

TBitmap::TBitmap(int width, int height)
{
    SetSize(width, height);
}

TBitmap::TBitmap(native::TSurfacePtr surface)
{
    adoptSurface(std::move(surface));
}

TBitmap::~TBitmap() = default;

void TBitmap::adoptSurface(native::TSurfacePtr surface)
{
    // The canvas draws on the old pixels; it goes before them.
    FCanvas.reset();
    FSurface = std::move(surface);
    FWidth = FSurface ? cairo_image_surface_get_width(FSurface.get()) : 0;
    FHeight = FSurface ? cairo_image_surface_get_height(FSurface.get()) : 0;
}

void TBitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        adoptSurface(nullptr);
        return;
    }
    adoptSurface(native::TSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)));
}

TCanvas& TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = TCanvasManager::CreateCanvas(FWidth, FHeight);
        if (FSurface) {
            cairo_t* context = cairo_create(FSurface.get());
            FCanvas->SetContext(context);
            cairo_destroy(context);
        }
    }
    return *FCanvas;
}

TAlphaColor TBitmap::GetPixel(int x, int y) const
{
    if (!FSurface || x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        return TAlphaColors::Null;
    cairo_surface_flush(FSurface.get());
    const unsigned char* data = cairo_image_surface_get_data(FSurface.get());
    const int stride = cairo_image_surface_get_stride(FSurface.get());
    // ARGB32 in native byte order, premultiplied by alpha.
    const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    const uint32_t a = pixel >> 24;
    if (a == 0)
        return TAlphaColors::Null;
    auto unpremultiply = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
    return (a << 24) | (unpremultiply((pixel >> 16) & 0xFF) << 16) | (unpremultiply((pixel >> 8) & 0xFF) << 8)
           | unpremultiply(pixel & 0xFF);
}

void TBitmap::Clear(TAlphaColor color)
{
    TCanvas& canvas = Canvas();
    canvas.Clear(color);
    if (FSurface)
        cairo_surface_flush(FSurface.get());
}

void TBitmap::SaveToFile(const rtl::String& fileName) const
{
    // An empty bitmap has no pixels for a PNG file to hold.
    if (!FSurface
        || cairo_surface_write_to_png(FSurface.get(), rtl::ToSystemPath(fileName).c_str()) != CAIRO_STATUS_SUCCESS)
        throw rtl::EFCreateError(rtl::Format(u"Cannot create file \"%s\"", { fileName }));
}

}
