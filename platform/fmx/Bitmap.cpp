#include "platform/fmx/Bitmap.h"

#include <cairo.h>

#include <algorithm>

namespace fmx {

TBitmap::TBitmap(int width, int height)
{
    SetSize(width, height);
}

TBitmap::TBitmap(native::TSurfacePtr surface)
{
    adoptSurface(std::move(surface));
}

TBitmap::~TBitmap()
{
    FCanvas.reset();
    // Canvases made on these pixels by others outlive them: they lose their target.
    while (!FBoundCanvases.empty())
        FBoundCanvases.back()->BindBitmap(nullptr);
}

void TBitmap::unbindCanvas(TCanvas* canvas)
{
    std::erase(FBoundCanvases, canvas);
}

void TBitmap::adoptSurface(native::TSurfacePtr surface)
{
    FSurface = std::move(surface);
    FWidth = FSurface ? cairo_image_surface_get_width(FSurface.get()) : 0;
    FHeight = FSurface ? cairo_image_surface_get_height(FSurface.get()) : 0;
    // A copy: following may not change the list, but stay safe if it does.
    const std::vector<TCanvas*> canvases = FBoundCanvases;
    for (TCanvas* canvas : canvases)
        canvas->followBitmap();
}

void TBitmap::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        adoptSurface(nullptr);
        return;
    }
    adoptSurface(native::TSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)));
}

void TBitmap::CopyFrom(const TBitmap& source)
{
    if (&source == this)
        return;
    if (!source.FSurface) {
        adoptSurface(nullptr);
        return;
    }
    cairo_surface_flush(source.FSurface.get());
    native::TSurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, source.FWidth, source.FHeight));
    cairo_t* cr = cairo_create(copy.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.FSurface.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy.get());
    adoptSurface(std::move(copy));
}

void TBitmap::Assign(rtl::TPersistent* source)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        CopyFrom(*bitmap);
        return;
    }
    rtl::TPersistent::Assign(source);
}

TCanvas& TBitmap::Canvas()
{
    if (!FCanvas)
        FCanvas = TCanvasManager::CreateCanvasForBitmap(*this);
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
