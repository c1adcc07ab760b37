/*
 * Wraps a cairo ARGB32 image surface as a bitmap, caching its width and height and listing every
 * canvas that draws on it. Whenever the pixels are replaced (construction, SetSize, CopyFrom),
 * adoptSurface updates the cached size and re-targets each bound canvas. Map copies the
 * premultiplied surface into a straight-alpha RGBA buffer held by TBitmapData. Unmap premultiplies
 * that buffer back, unless the access was Read or the size has changed, and then frees it. Reads
 * flush the surface first so pending cairo drawing is visible, and saving hands JPEG, BMP and GIF
 * to the codec and writes PNG through cairo.
 */
#include "platform/fmx/Bitmap.h"

#include "platform/fmx/BitmapCodec.h"

#include <cairo.h>

#include <algorithm>
#include <iterator>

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
    // Each pass of the loop below relies on BindBitmap(nullptr) taking that canvas off
    // FBoundCanvases; otherwise back() would return the same canvas forever.
    FCanvas.reset();
    // Canvases made on these pixels by others outlive them: they lose their target.
    while (!FBoundCanvases.empty())
        FBoundCanvases.back()->BindBitmap(nullptr);
}

void TBitmap::unbindCanvas(TCanvas* canvas)
{
    // Removes every occurrence of the canvas, and does nothing when it is not listed.
    std::erase(FBoundCanvases, canvas);
}

void TBitmap::adoptSurface(native::TSurfacePtr surface)
{
    FSurface = std::move(surface);
    // A null surface gives 0 x 0, which IsEmpty reports.
    FWidth = FSurface ? cairo_image_surface_get_width(FSurface.get()) : 0;
    FHeight = FSurface ? cairo_image_surface_get_height(FSurface.get()) : 0;
    // A copy: following may not change the list, but stay safe if it does.
    const std::vector<TCanvas*> canvases = FBoundCanvases;
    for (TCanvas* canvas : canvases)
        canvas->followBitmap();
}

void TBitmap::SetSize(int width, int height)
{
    // Any non-positive side empties the bitmap entirely: SetSize(0, 10) leaves it 0 x 0, not 0 x
    // 10.
    if (width <= 0 || height <= 0) {
        adoptSurface(nullptr);
        return;
    }
    adoptSurface(native::TSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)));
}

void TBitmap::CopyFrom(const TBitmap& source)
{
    // Copying onto itself would only reallocate the same pixels, so it returns at once.
    if (&source == this)
        return;
    if (!source.FSurface) {
        adoptSurface(nullptr);
        return;
    }
    // Flushing pushes pending drawing on the source into its pixels before they are painted.
    cairo_surface_flush(source.FSurface.get());
    native::TSurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, source.FWidth, source.FHeight));
    cairo_t* cr = cairo_create(copy.get());
    // SOURCE replaces instead of blending, so alpha and premultiplied colour are copied exactly.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.FSurface.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy.get());
    adoptSurface(std::move(copy));
}

void TBitmap::Assign(rtl::TPersistent* source)
{
    // A bitmap source copies size and pixels; any other kind goes to the base class.
    if (auto* bitmap = dynamic_cast<TBitmap*>(source)) {
        CopyFrom(*bitmap);
        return;
    }
    rtl::TPersistent::Assign(source);
}

TCanvas& TBitmap::Canvas()
{
    // The canvas is made on first use and kept until the bitmap is destroyed.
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
    // Undoes premultiplication with rounding. For example, pixel 0x80400000 has a = 128 and r =
    // 64, so (64*255 + 64) / 128 = 128, giving 0x80800000.
    auto unpremultiply = [a](uint32_t c) { return (c * 255 + a / 2) / a; };
    return (a << 24) | (unpremultiply((pixel >> 16) & 0xFF) << 16) | (unpremultiply((pixel >> 8) & 0xFF) << 8)
           | unpremultiply(pixel & 0xFF);
}

void TBitmap::Clear(TAlphaColor color)
{
    TCanvas& canvas = Canvas();
    // Calling Canvas() first makes the canvas if none exists yet; the flush afterwards makes the
    // cleared pixels readable directly.
    canvas.Clear(color);
    if (FSurface)
        cairo_surface_flush(FSurface.get());
}

int PixelFormatBytes(TPixelFormat format)
{
    // One entry per format, in the enumeration's order.
    static constexpr int bytes[] = {
        0,    // None
        4,    // RGB
        4,    // RGBA
        4,    // BGR
        4,    // BGRA
        8,    // RGBA16
        2,    // BGR_565
        2,    // BGRA4
        2,    // BGR4
        2,    // BGR5_A1
        2,    // BGR5
        4,    // BGR10_A2
        4,    // RGB10_A2
        1,    // L
        2,    // LA
        1,    // LA4
        2,    // L16
        1,    // A
        2,    // R16F
        4,    // RG16F
        8,    // RGBA16F
        4,    // R32F
        8,    // RG32F
        16,   // RGBA32F
    };
    // The build fails when the table and the enumerators up to RGBA32F differ in count; a value
    // past the table gives 0.
    static_assert(std::size(bytes) == size_t(TPixelFormat::RGBA32F) + 1);
    const size_t i = size_t(format);
    return i < std::size(bytes) ? bytes[i] : 0;
}

TAlphaColor TBitmapData::GetPixel(int x, int y) const
{
    if (!Data || x < 0 || y < 0 || x >= Width || y >= Height)
        return TAlphaColors::Null;
    const uint8_t* p = Data + size_t(y) * Pitch + size_t(x) * 4;
    // Byte 0 is R, so the bytes are reordered to 0xAARRGGBB.
    return TAlphaColor(p[3]) << 24 | TAlphaColor(p[0]) << 16 | TAlphaColor(p[1]) << 8 | p[2];
}

void TBitmapData::SetPixel(int x, int y, TAlphaColor color)
{
    if (!Data || x < 0 || y < 0 || x >= Width || y >= Height)
        return;
    uint8_t* p = Data + size_t(y) * Pitch + size_t(x) * 4;
    // Bytes are stored straight, not premultiplied; Unmap premultiplies them.
    p[0] = uint8_t(color >> 16);
    p[1] = uint8_t(color >> 8);
    p[2] = uint8_t(color);
    p[3] = uint8_t(color >> 24);
}

bool TBitmap::Map(TMapAccess access, TBitmapData& data)
{
    // Mapping data that is still mapped first closes the earlier map through Unmap.
    if (data.Data)
        Unmap(data);
    if (!FSurface)
        return false;
    cairo_surface_flush(FSurface.get());
    // Rows are packed at width * 4 bytes, while the cairo stride may be wider.
    const int pitch = FWidth * 4;
    data.FBuffer.assign(size_t(pitch) * FHeight, 0);
    const unsigned char* src = cairo_image_surface_get_data(FSurface.get());
    const int stride = cairo_image_surface_get_stride(FSurface.get());
    for (int y = 0; y < FHeight; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * stride);
        uint8_t* out = data.FBuffer.data() + size_t(y) * pitch;
        for (int x = 0; x < FWidth; ++x, out += 4) {
            // Cairo keeps native-endian premultiplied 0xAARRGGBB.
            const uint32_t pixel = row[x];
            const uint32_t a = pixel >> 24;
            uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            // Alpha 0 is skipped to avoid dividing by zero, and alpha 255 needs no change. The
            // clamp below catches a channel above its alpha: a = 128 and r = 200 give 398, which
            // is stored as 255.
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            out[0] = uint8_t(std::min(r, 255u));
            out[1] = uint8_t(std::min(g, 255u));
            out[2] = uint8_t(std::min(b, 255u));
            out[3] = uint8_t(a);
        }
    }
    data.Width = FWidth;
    data.Height = FHeight;
    data.PixelFormat = TPixelFormat::RGBA;
    data.Pitch = pitch;
    data.Data = data.FBuffer.data();
    data.FAccess = access;
    return true;
}

void TBitmap::Unmap(TBitmapData& data)
{
    if (!data.Data)
        return;
    // Only when the bitmap still has the mapped size: a resize in between made new pixels.
    if (data.FAccess != TMapAccess::Read && FSurface && data.Width == FWidth && data.Height == FHeight) {
        cairo_surface_flush(FSurface.get());
        unsigned char* dst = cairo_image_surface_get_data(FSurface.get());
        const int stride = cairo_image_surface_get_stride(FSurface.get());
        for (int y = 0; y < FHeight; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(dst + size_t(y) * stride);
            const uint8_t* in = data.Data + size_t(y) * data.Pitch;
            for (int x = 0; x < FWidth; ++x, in += 4) {
                const uint32_t a = in[3];
                uint32_t r = in[0], g = in[1], b = in[2];
                // Premultiplies with rounding: r = 128 and a = 128 give (16384 + 127) / 255 = 64.
                // Alpha 0 zeroes the colour, which is why transparent pixels lose it.
                if (a != 255) {
                    r = (r * a + 127) / 255;
                    g = (g * a + 127) / 255;
                    b = (b * a + 127) / 255;
                }
                row[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
        // Tells cairo that its pixels were changed outside its own drawing.
        cairo_surface_mark_dirty(FSurface.get());
    }
    data.FBuffer.clear();
    // The buffer's memory is released, not just emptied.
    data.FBuffer.shrink_to_fit();
    data.Data = nullptr;
    data.Width = data.Height = data.Pitch = 0;
    data.PixelFormat = TPixelFormat::None;
}

void TBitmap::SaveToFile(const rtl::String& fileName) const
{
    // An empty bitmap has no pixels for a file to hold.
    if (!FSurface)
        throw rtl::EFCreateError(rtl::Format(u"Cannot create file \"%s\"", { fileName }));
    // Searching for '/' as well keeps a dot in a directory name from counting: "dir.v/file" has no
    // extension and is written as PNG.
    const size_t dot = fileName.find_last_of(u"./");
    const rtl::String extension =
        dot != rtl::String::npos && fileName[dot] == u'.' ? rtl::LowerCase(fileName.substr(dot)) : rtl::String();
    if (extension == u".jpg" || extension == u".jpeg" || extension == u".bmp" || extension == u".gif") {
        rtl::TMemoryStream bytes;
        SaveBitmapToStream(*this, bytes, extension);
        try {
            bytes.SaveToFile(fileName);
        } catch (const rtl::Exception&) {
            throw rtl::EFCreateError(rtl::Format(u"Cannot create file \"%s\"", { fileName }));
        }
        return;
    }
    // PNG for ".png" and every other name.
    if (cairo_surface_write_to_png(FSurface.get(), rtl::ToSystemPath(fileName).c_str()) != CAIRO_STATUS_SUCCESS)
        throw rtl::EFCreateError(rtl::Format(u"Cannot create file \"%s\"", { fileName }));
}

}
