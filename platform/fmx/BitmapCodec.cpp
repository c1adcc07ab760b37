#include "platform/fmx/BitmapCodec.h"

#include "platform/fmx/Bitmap.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace fmx {

namespace {

IBitmapPreDecoder* gPreDecoder = nullptr;

struct TObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using TPixbufPtr = std::unique_ptr<GdkPixbuf, TObjectUnref>;

struct TErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using TErrorPtr = std::unique_ptr<GError, TErrorFree>;

[[noreturn]] void raiseCodec(const char* what, GError* error)
{
    TErrorPtr owned(error);
    std::string text = what;
    if (owned && owned->message && *owned->message) {
        text += ": ";
        text += owned->message;
    }
    throw EBitmapCodecError(rtl::FromUtf8(text));
}

// The pixbuf's pixels (RGB or RGBA, 8 bits) into a new bitmap of its size.
std::unique_ptr<TBitmap> bitmapFromPixbuf(GdkPixbuf* pixbuf)
{
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || (channels != 3 && channels != 4))
        throw EBitmapCodecError(u"Unsupported pixel layout of a decoded image");
    auto bitmap = std::make_unique<TBitmap>(width, height);
    // Cairo makes no surface past its size limit; the bitmap is then empty, not of the
    // decoded size, and its pixels must not be written.
    TBitmapData data;
    if (bitmap->Width() != width || bitmap->Height() != height || !bitmap->Map(TMapAccess::Write, data))
        throw EBitmapCodecError(u"The decoded image is too large");
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        const guint8* source = pixels + static_cast<size_t>(y) * stride;
        uint8_t* target = data.Data + static_cast<size_t>(y) * data.Pitch;
        if (channels == 4) {
            std::memcpy(target, source, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            target[4 * x] = source[3 * x];
            target[4 * x + 1] = source[3 * x + 1];
            target[4 * x + 2] = source[3 * x + 2];
            target[4 * x + 3] = 0xFF;
        }
    }
    bitmap->Unmap(data);
    return bitmap;
}

std::unique_ptr<TBitmap> decodeWithPixbuf(const std::string& bytes)
{
    std::unique_ptr<GdkPixbufLoader, TObjectUnref> loader(gdk_pixbuf_loader_new());
    GError* error = nullptr;
    const bool written = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
        bytes.size(), &error);
    // Closing is required either way; its error matters only after a good write.
    GError* closeError = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader.get(), &closeError);
    if (!written) {
        if (closeError)
            g_error_free(closeError);
        raiseCodec("The image cannot be decoded", error);
    }
    if (!closed)
        raiseCodec("The image cannot be decoded", closeError);
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!pixbuf)
        raiseCodec("The image cannot be decoded", nullptr);
    return bitmapFromPixbuf(pixbuf);
}

}

void SetBitmapPreDecoder(IBitmapPreDecoder* decoder)
{
    gPreDecoder = decoder;
}

void LoadBitmapFromStream(TBitmap& bitmap, rtl::TStream& stream)
{
    const int64_t position = stream.GetPosition();
    const int64_t size = stream.GetSize();
    std::string bytes(static_cast<size_t>(std::max<int64_t>(0, size - position)), '\0');
    bytes.resize(static_cast<size_t>(std::max<int64_t>(0, stream.Read(bytes.data(), static_cast<int64_t>(bytes.size())))));
    if (gPreDecoder) {
        rtl::TMemoryStream copy(bytes);
        TBitmap surface(0, 0);
        if (gPreDecoder->DecodeBitmap(copy, surface)) {
            bitmap.CopyFrom(surface);
            return;
        }
    }
    if (bytes.empty())
        throw EBitmapCodecError(u"The image cannot be decoded: the stream is empty");
    bitmap.CopyFrom(*decodeWithPixbuf(bytes));
}

bool LoadBitmapThumbnail(TBitmap& bitmap, const rtl::String& fileName, int fitWidth, int fitHeight)
{
    const std::string path = rtl::ToSystemPath(fileName);
    int width = 0;
    int height = 0;
    if (!gdk_pixbuf_get_file_info(path.c_str(), &width, &height) || width <= 0 || height <= 0)
        return false;
    GError* error = nullptr;
    TPixbufPtr pixbuf;
    if (fitWidth > 0 && fitHeight > 0 && (width > fitWidth || height > fitHeight)) {
        const double scale = std::min(static_cast<double>(fitWidth) / width, static_cast<double>(fitHeight) / height);
        const int scaledWidth = std::max(1, static_cast<int>(std::nearbyint(width * scale)));
        const int scaledHeight = std::max(1, static_cast<int>(std::nearbyint(height * scale)));
        pixbuf.reset(gdk_pixbuf_new_from_file_at_scale(path.c_str(), scaledWidth, scaledHeight, false, &error));
    } else {
        pixbuf.reset(gdk_pixbuf_new_from_file(path.c_str(), &error));
    }
    if (error)
        g_error_free(error);
    if (!pixbuf)
        return false;
    bitmap.CopyFrom(*bitmapFromPixbuf(pixbuf.get()));
    return true;
}

void SaveBitmapToStream(const TBitmap& bitmap, rtl::TStream& stream, const rtl::String& extension)
{
    rtl::String kind = rtl::LowerCase(extension);
    if (!kind.empty() && kind.front() == u'.')
        kind.erase(0, 1);
    const char* type = nullptr;
    if (kind == u"png")
        type = "png";
    else if (kind == u"jpg" || kind == u"jpeg")
        type = "jpeg";
    else if (kind == u"bmp")
        type = "bmp";
    else
        throw EBitmapCodecError(rtl::Format(u"No encoder writes \"%s\" images", { extension }));

    const int width = std::max(1, bitmap.Width());
    const int height = std::max(1, bitmap.Height());
    TPixbufPtr pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, true, 8, width, height));
    if (!pixbuf)
        throw EBitmapCodecError(u"The image is too large to encode");
    gdk_pixbuf_fill(pixbuf.get(), 0);
    TBitmapData data;
    auto& source = const_cast<TBitmap&>(bitmap);
    if (source.Map(TMapAccess::Read, data)) {
        const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
        guint8* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
        for (int y = 0; y < data.Height; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * stride, data.Data + static_cast<size_t>(y) * data.Pitch,
                static_cast<size_t>(data.Width) * 4);
        source.Unmap(data);
    }
    gchar* buffer = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &length, type, &error, nullptr))
        raiseCodec("The image cannot be encoded", error);
    std::unique_ptr<gchar, decltype(&g_free)> owned(buffer, &g_free);
    stream.WriteBuffer(buffer, static_cast<int64_t>(length));
}

}
