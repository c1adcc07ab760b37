#include "platform/fmx/BitmapCodec.h"

#include "platform/fmx/Bitmap.h"
#include "platform/fmx/GifEncoder.h"
#include "platform/rtl/LittleEndian.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace fmx {

namespace {

IBitmapPreDecoder* gPreDecoder = nullptr;
int64_t gMaxDecodedPixels = DefaultMaxDecodedPixels;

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

// The gdk-pixbuf loader for the formats we decode, told by their signatures. Naming the
// loader keeps every other format gdk-pixbuf knows away from outside bytes.
const char* pixbufLoaderFor(const std::string& bytes)
{
    auto startsWith = [&bytes](std::string_view signature) { return bytes.compare(0, signature.size(), signature) == 0; };
    if (startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (startsWith("GIF87a") || startsWith("GIF89a"))
        return "gif";
    if (startsWith("BM"))
        return "bmp";
    if (startsWith(std::string_view("\0\0\1\0", 4)) || startsWith(std::string_view("\0\0\2\0", 4)))
        return "ico";
    return nullptr;
}

// The BMP loader sizes its buffers from the file's own fields before it checks them: an
// info header, colour count or gap before the pixels that claims more than the file holds
// would have it allocate up to 16 GiB for a few dozen bytes. Such a file is damaged
// whatever it claims; a file cut short after an honest header is still decoded as far as
// it goes.
const char* damagedBitmapHeader(const std::string& bytes)
{
    constexpr size_t fileHeader = 14;
    if (bytes.size() < fileHeader + 4)
        return "the bitmap header is longer than the image";
    const uint32_t infoSize = rtl::ReadLE32(bytes, fileHeader);
    switch (infoSize) {
    case 12: case 16: case 40: case 52: case 56: case 64: case 108: case 124:
        break;
    default:
        return infoSize > bytes.size() - fileHeader ? "the bitmap header is longer than the image"
                                                    : "the bitmap header is of an unknown kind";
    }
    if (infoSize > bytes.size() - fileHeader)
        return "the bitmap header is longer than the image";
    const bool core = infoSize == 12;
    const int64_t width = core ? rtl::ReadLE16(bytes, 18) : static_cast<int32_t>(rtl::ReadLE32(bytes, 18));
    const int64_t height = core ? rtl::ReadLE16(bytes, 20) : static_cast<int32_t>(rtl::ReadLE32(bytes, 22));
    const unsigned bits = rtl::ReadLE16(bytes, core ? 24 : 28);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "the bitmap has an unknown pixel depth";
    if (width > MaxDecodedSide || width < -MaxDecodedSide || height > MaxDecodedSide || height < -MaxDecodedSide)
        return "the bitmap is larger than an image can be";
    const uint64_t colorsUsed = infoSize >= 40 ? rtl::ReadLE32(bytes, 46) : 0;
    if (colorsUsed > 256 || (bits <= 8 && colorsUsed > (1u << bits)))
        return "the bitmap has more colours than its depth holds";
    const uint64_t colors = colorsUsed != 0 ? colorsUsed : bits <= 8 ? (1u << bits) : 0;
    const uint64_t pixelsExpected = fileHeader + infoSize + colors * (core ? 3 : 4);
    if (rtl::ReadLE32(bytes, 10) > pixelsExpected && rtl::ReadLE32(bytes, 10) > bytes.size())
        return "the bitmap's pixels lie outside the file";
    return nullptr;
}

// The ICO loader reads its directory and sizes a buffer up to the chosen image's header
// from the offsets in it; each must lie inside the file.
const char* damagedIconHeader(const std::string& bytes)
{
    constexpr size_t iconDirectory = 6, iconEntry = 16, infoHeader = 40;
    const size_t count = bytes.size() >= iconDirectory ? rtl::ReadLE16(bytes, 4) : 0;
    if (count == 0 || iconDirectory + count * iconEntry > bytes.size())
        return "the icon directory is longer than the image";
    for (size_t entry = 0; entry < count; ++entry) {
        const uint64_t offset = rtl::ReadLE32(bytes, iconDirectory + entry * iconEntry + 12);
        if (offset + infoHeader > bytes.size())
            return "an icon image lies outside the file";
    }
    return nullptr;
}

const char* damagedHeader(const char* type, const std::string& bytes)
{
    if (std::strcmp(type, "bmp") == 0)
        return damagedBitmapHeader(bytes);
    if (std::strcmp(type, "ico") == 0)
        return damagedIconHeader(bytes);
    return nullptr;
}

// What the loader reports of the image's size before it allocates its pixels: larger
// than the decoding limits, the loader is told to stop (a size of 0 ends every loader we
// use); within them, the wished size scales the image down.
struct TSizeGate {
    int fitWidth = 0;
    int fitHeight = 0;
    bool reducesWhileDecoding = false;   // JPEG: decoded at 1/2, 1/4 or 1/8 when that is enough
    bool tooLarge = false;
};

bool withinLimits(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= MaxDecodedSide && height <= MaxDecodedSide
        && width * height <= gMaxDecodedPixels;
}

// The size the JPEG loader decodes at to give at least the wished size: the smallest of
// the source divided by 2, 4 or 8 that still covers it (libjpeg rounds up).
std::pair<int64_t, int64_t> jpegDecodeSize(int width, int height, int wishedWidth, int wishedHeight)
{
    int64_t decodedWidth = width, decodedHeight = height;
    for (int64_t denominator = 2; denominator <= 8; denominator *= 2) {
        const int64_t w = (width + denominator - 1) / denominator;
        const int64_t h = (height + denominator - 1) / denominator;
        if (w < wishedWidth || h < wishedHeight)
            break;
        decodedWidth = w;
        decodedHeight = h;
    }
    return { decodedWidth, decodedHeight };
}

void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data)
{
    auto* gate = static_cast<TSizeGate*>(data);
    int wishedWidth = width, wishedHeight = height;
    if (width > 0 && height > 0 && gate->fitWidth > 0 && gate->fitHeight > 0
        && (width > gate->fitWidth || height > gate->fitHeight)) {
        const double scale = std::min(static_cast<double>(gate->fitWidth) / width, static_cast<double>(gate->fitHeight) / height);
        wishedWidth = std::max(1, static_cast<int>(std::nearbyint(width * scale)));
        wishedHeight = std::max(1, static_cast<int>(std::nearbyint(height * scale)));
    }
    // The limits bound what the loader holds: the whole image, except where it decodes at
    // a reduced size; and the result.
    const auto [decodedWidth, decodedHeight] = gate->reducesWhileDecoding && width > 0 && height > 0
        ? jpegDecodeSize(width, height, wishedWidth, wishedHeight)
        : std::pair<int64_t, int64_t> { width, height };
    if (!withinLimits(decodedWidth, decodedHeight) || !withinLimits(wishedWidth, wishedHeight)) {
        gate->tooLarge = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
        return;
    }
    if (wishedWidth != width || wishedHeight != height)
        gdk_pixbuf_loader_set_size(loader, wishedWidth, wishedHeight);
}

// Decodes PNG, JPEG, GIF (its first frame), BMP or ICO bytes, scaled down to fit the
// wished size when one is given.
std::unique_ptr<TBitmap> decodeWithPixbuf(const std::string& bytes, int fitWidth = 0, int fitHeight = 0)
{
    const char* type = pixbufLoaderFor(bytes);
    if (!type)
        throw EBitmapCodecError(u"The image cannot be decoded: it is not a PNG, JPEG, GIF, BMP or ICO image");
    if (const char* damage = damagedHeader(type, bytes))
        throw EBitmapCodecError(rtl::FromUtf8(std::string("The image cannot be decoded: ") + damage));
    GError* error = nullptr;
    std::unique_ptr<GdkPixbufLoader, TObjectUnref> loader(gdk_pixbuf_loader_new_with_type(type, &error));
    if (!loader)
        raiseCodec("The image cannot be decoded", error);
    TSizeGate gate { fitWidth, fitHeight, std::strcmp(type, "jpeg") == 0 };
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(onSizePrepared), &gate);
    const bool written = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
        bytes.size(), &error);
    // Closing is required either way; its error matters only after a good write.
    GError* closeError = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader.get(), &closeError);
    if (gate.tooLarge) {
        g_clear_error(&error);
        g_clear_error(&closeError);
        throw EBitmapCodecError(u"The decoded image is too large");
    }
    if (!written) {
        g_clear_error(&closeError);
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

int64_t MaxDecodedPixels()
{
    return gMaxDecodedPixels;
}

void SetMaxDecodedPixels(int64_t pixels)
{
    gMaxDecodedPixels = pixels;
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
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(rtl::ToSystemPath(fileName).c_str(), &contents, &length, nullptr))
        return false;
    const std::string bytes(contents, length);
    g_free(contents);
    try {
        bitmap.CopyFrom(*decodeWithPixbuf(bytes, fitWidth, fitHeight));
    } catch (const EBitmapCodecError&) {
        return false;
    }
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
    else if (kind == u"gif")
        return SaveBitmapToGifStream(bitmap, stream);   // gdk-pixbuf writes no GIF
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
