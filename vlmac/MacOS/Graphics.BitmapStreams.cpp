// TBitmap: loading from streams, files, the clipboard and resources; saving as PNG,
// JPEG and BMP.
#include "vlmac/MacOS/Graphics.Bitmap.h"

#include "platform/fmx/Bitmap.h"
#include "platform/fmx/BitmapCodec.h"
#include "platform/fmx/GifEncoder.h"
#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "vlmac/Windows.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

namespace vlmac {

namespace {

// Every size and short-read check below raises this one error.
[[noreturn]] void invalidBitmap()
{
    throw EInvalidGraphic(u"Bitmap image is not valid");
}



}

void TBitmap::LoadFromStream(rtl::TStream& Stream)
{
    // Reads from the current position to the end; a position past the end gives a negative size,
    // which ReadBitmapStream raises on.
    ReadBitmapStream(Stream, Stream.GetSize() - Stream.GetPosition());
}

void TBitmap::ReadBitmapStream(rtl::TStream& Stream, int64_t Size)
{
    // An open scan-line map is written back and closed before the decoder replaces the pixels.
    ScanLineDone();
    if (Size == 0) {
        SetSize(1, 1);
        return;
    }
    if (Size < 0)
        invalidBitmap();
    // Only the image's own bytes: data that follows in the stream is not the image's.
    const int64_t available = std::max<int64_t>(0, Stream.GetSize() - Stream.GetPosition());
    // Example: Size 100 with 60 bytes left reads 60; the buffer is then cut to what Read returned,
    // or to 0 when Read returns a negative count.
    std::string bytes(static_cast<size_t>(std::min(Size, available)), '\0');
    bytes.resize(static_cast<size_t>(std::max<int64_t>(0, Stream.Read(bytes.data(), static_cast<int64_t>(bytes.size())))));
    rtl::TMemoryStream image(std::move(bytes));
    // The decoder reads a private copy, so the caller's stream advances only by the bytes taken
    // here, whatever the decoder reads.
    fmx::LoadBitmapFromStream(FMXBitmap(), image);
    // Reached only when decoding did not raise; afterwards, SetSize to the current size returns
    // early instead of clearing.
    FSizeIsZero = false;
}

void TBitmap::ReadData(rtl::TStream& Stream)
{
    int32_t length = 0;
    // Four raw bytes in host order, as WriteData writes them; a negative length makes
    // ReadBitmapStream raise.
    Stream.ReadBuffer(&length, 4);
    ReadBitmapStream(Stream, length);
}

void TBitmap::WriteData(rtl::TStream& Stream)
{
    rtl::TMemoryStream image;
    SaveToStream(image);
    // The length is narrowed to the 32-bit field that ReadData reads back.
    const auto length = static_cast<int32_t>(image.GetSize());
    Stream.WriteBuffer(&length, 4);
    Stream.WriteBuffer(image.Memory(), image.GetSize());
}

void TBitmap::SaveToStream(rtl::TStream& Stream)
{
    SaveToStreamBMP(Stream);
}

void TBitmap::SaveToStreamPng(rtl::TStream& Stream)
{
    // Each save first closes an open scan-line map, so bytes written through GetScanline are part
    // of what gets encoded.
    ScanLineDone();
    fmx::SaveBitmapToStream(FMXBitmap(), Stream, u".png");
}

void TBitmap::SaveToStreamJPG(rtl::TStream& Stream)
{
    ScanLineDone();
    fmx::SaveBitmapToStream(FMXBitmap(), Stream, u".jpg");
}

void TBitmap::SaveToStreamGIF(rtl::TStream& Stream)
{
    ScanLineDone();
    fmx::SaveBitmapToGifStream(FMXBitmap(), Stream);
}

void TBitmap::SaveToStreamBMP(rtl::TStream& Stream)
{
    ScanLineDone();
    fmx::SaveBitmapToStream(FMXBitmap(), Stream, u".bmp");
}

void TBitmap::SaveToFile(const rtl::String& Filename)
{
    ScanLineDone();
    FMXBitmap().SaveToFile(Filename);
}

void TBitmap::LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE)
{
    if (AFormat != CF_BITMAP || AData == 0)
        throw EInvalidGraphic(u"Unsupported clipboard format");
    const auto block = static_cast<HGLOBAL>(AData);
    const void* data = GlobalLock(block);
    // A block that cannot be locked leaves the bitmap untouched, without raising.
    if (!data)
        return;
    // The bytes are copied out so the block is unlocked before the decoder runs, which may raise.
    std::string bytes(static_cast<const char*>(data), GlobalSize(block));
    GlobalUnlock(block);
    ScanLineDone();
    rtl::TMemoryStream image(std::move(bytes));
    fmx::LoadBitmapFromStream(FMXBitmap(), image);
    FSizeIsZero = false;
}

void TBitmap::SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE&)
{
    Format = CF_BITMAP;
    rtl::TMemoryStream png;
    SaveToStreamPng(png);
    // When the block cannot be locked, Data still receives the handle but no bytes are copied into
    // it.
    const HGLOBAL block = GlobalAlloc(0x2002, static_cast<size_t>(png.GetSize()));
    Data = static_cast<HANDLE>(block);
    if (void* target = GlobalLock(block)) {
        std::copy_n(png.Memory(), png.GetSize(), static_cast<char*>(target));
        GlobalUnlock(block);
    }
}

void TBitmap::LoadFromResourceName(uintptr_t Instance, rtl::StringView ResName)
{
    // A bitmap resource is used in preference to raw data of the same name; its bytes lack a file
    // header, which LoadDIBResource builds.
    if (std::optional<std::string> bytes = rtl::FindResource(Instance, ResName, rtl::RT_BITMAP)) {
        const auto size = static_cast<int64_t>(bytes->size());
        rtl::TMemoryStream stream(std::move(*bytes));
        LoadDIBResource(stream, size);
        return;
    }
    rtl::TResourceStream stream(Instance, ResName, rtl::RT_RCDATA);
    // Raw-data resources come in two layouts: the bitmap file alone, or led by its length
    // in four bytes, as the library's own resources are. A leading number that equals
    // the rest's size is that length; a bitmap file cannot start so (its first bytes are
    // its signature).
    uint32_t length = 0;
    // Example: a 1004-byte resource whose first four bytes read 1000 as little-endian is taken as
    // length-prefixed, and the 1000 bytes after them are decoded.
    if (stream.GetSize() >= 4 && stream.Read(&length, 4) == 4 && int64_t(rtl::ReadLE32(
            reinterpret_cast<const uint8_t*>(&length))) == stream.GetSize() - 4) {
        ReadBitmapStream(stream, stream.GetSize() - 4);
        return;
    }
    // Otherwise the whole resource, read from its start, is the image file.
    stream.SetPosition(0);
    ReadBitmapStream(stream, stream.GetSize());
}

void TBitmap::LoadFromResourceID(uintptr_t Instance, int32_t ResID)
{
    // Example: ResID 7 looks up the name "#7".
    LoadFromResourceName(Instance, u"#" + rtl::IntToStr(ResID));
}

void TBitmap::LoadDIBResource(rtl::TStream& Stream, int64_t ImageSize)
{
    const int64_t start = Stream.GetPosition();
    // The size is cut to what the stream still holds, so a larger stated size cannot read past the
    // end.
    ImageSize = std::min(ImageSize, Stream.GetSize() - start);
    uint32_t headerSize = 0;
    if (ImageSize < 4 || Stream.Read(&headerSize, 4) != 4)
        invalidBitmap();
    if (headerSize == 12) {
        // The older core header: 16-bit sizes and 3-byte colour entries.
        std::array<uint8_t, 8> core {};
        if (ImageSize < 12 || Stream.Read(core.data(), 8) != 8)
            invalidBitmap();
        // The 8 bytes after the size word are width, height, planes and bit count, so bytes 6..7
        // hold the bit count; 8 bits gives a colour table of 256 x 3 = 768 bytes.
        const int bitCount = core[6] | core[7] << 8;
        const int64_t colors = bitCount <= 8 ? int64_t(1) << bitCount : 0;
        if (12 + colors * 3 > ImageSize)
            invalidBitmap();
        std::string file;
        file.reserve(static_cast<size_t>(14 + ImageSize));
        // A 14-byte BMP file header goes in front: signature, total size, a reserved zero and the
        // pixel-data offset.
        rtl::AppendLE16(file, 0x4D42);
        rtl::AppendLE32(file, static_cast<uint32_t>(14 + ImageSize));
        rtl::AppendLE32(file, 0);
        // The pixels start after the 14-byte file header, the 12-byte core header and the colour
        // table.
        rtl::AppendLE32(file, static_cast<uint32_t>(14 + 12 + colors * 3));
        // The stream goes back to the start so that the header's own four size bytes are copied
        // after the new file header too.
        Stream.SetPosition(start);
        const size_t headerEnd = file.size();
        file.resize(headerEnd + static_cast<size_t>(ImageSize));
        if (Stream.Read(file.data() + headerEnd, ImageSize) != ImageSize)
            invalidBitmap();
        rtl::TMemoryStream image(std::move(file));
        LoadFromStream(image);
        return;
    }
    // The info header must fit the resource; 40 bytes is the smallest such header.
    if (headerSize < 40 || headerSize > ImageSize)
        invalidBitmap();
    std::vector<uint8_t> header(headerSize);
    std::copy_n(reinterpret_cast<const uint8_t*>(&headerSize), 4, header.begin());
    if (Stream.Read(header.data() + 4, headerSize - 4) != headerSize - 4)
        invalidBitmap();
    ImageSize -= headerSize;
    // These are the field offsets of the 40-byte info header: bit count at 14, compression at 16,
    // image size at 20, colours used at 32.
    const int bitCount = header[14] | header[15] << 8;
    const uint32_t compression = rtl::ReadLE32(header.data() + 16);
    const uint32_t sizeImage = rtl::ReadLE32(header.data() + 20);
    const uint32_t colorsUsed = rtl::ReadLE32(header.data() + 32);

    std::string file;
    rtl::AppendLE16(file, 0x4D42);
    // For compression 0 or 3 the pixel offset is computed, with 54 counting the 14-byte file
    // header and 40 header bytes; example: 8 bits and colorsUsed 0 give 256 entries and offset 256
    // x 4 + 54 = 1078.
    if (compression == 0 || compression == 3) {
        int64_t colors = colorsUsed;
        if (colors == 0 && bitCount <= 8)
            colors = int64_t(1) << bitCount;
        if (colors * 4 > ImageSize)
            invalidBitmap();
        rtl::AppendLE32(file, static_cast<uint32_t>(colors * 4 + 54 + sizeImage));
        rtl::AppendLE32(file, 0);
        rtl::AppendLE32(file, static_cast<uint32_t>(colors * 4 + 54));
    } else {
        // Other compressions get the total size and a pixel-data offset of zero.
        rtl::AppendLE32(file, static_cast<uint32_t>(ImageSize + headerSize));
        rtl::AppendLE32(file, 0);
        rtl::AppendLE32(file, 0);
    }
    file.append(reinterpret_cast<const char*>(header.data()), header.size());
    const size_t dataStart = file.size();
    file.resize(dataStart + static_cast<size_t>(ImageSize));
    if (Stream.Read(file.data() + dataStart, ImageSize) != ImageSize)
        invalidBitmap();
    rtl::TMemoryStream image(std::move(file));
    LoadFromStream(image);
}

void TBitmap::LoadThumbnailFromFile(const rtl::String& AFileName, float AFitWidth, float AFitHeight, bool UseEmbedded)
{
    ScanLineDone();
    // The fit sizes are rounded to the nearest integer, with ties going to even in the default
    // rounding mode; for example, 100.5 gives 100.
    int fitWidth = static_cast<int>(std::nearbyint(AFitWidth));
    int fitHeight = static_cast<int>(std::nearbyint(AFitHeight));
    if (UseEmbedded)
        fitWidth = fitHeight = static_cast<int>(std::nearbyint(std::max(AFitWidth, AFitHeight)));
    if (!fmx::LoadBitmapThumbnail(FMXBitmap(), AFileName, fitWidth, fitHeight))
        FMXBitmap().SetSize(0, 0);
    FSizeIsZero = false;
}

void TBitmap::DebugSave()
{
    std::array<WCHAR, MAX_PATH + 1> folder {};
    const DWORD length = GetTempPathW(MAX_PATH, folder.data());
    std::string name = rtl::ToSystemPath(rtl::String(folder.data(), std::min<DWORD>(length, MAX_PATH)));
    if (name.empty())
        name = "/tmp/";
    // mkostemps replaces the six X's and, with a suffix length of 4, leaves ".png" untouched.
    name += "VLMacBitmap-XXXXXX.png";
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return;
    rtl::TMemoryStream png;
    try {
        // When the encoder raises, the file just made is removed and nothing is printed.
        SaveToStreamPng(png);
    } catch (const rtl::Exception&) {
        ::close(fd);
        ::unlink(name.c_str());
        return;
    }
    const char* data = png.Memory();
    int64_t left = png.GetSize();
    // write may accept fewer bytes than asked, so it loops; an error or a zero-byte write stops
    // it, keeping what was written so far.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    ::close(fd);
    const std::time_t now = std::time(nullptr);
    std::array<char, 32> stamp {};
    std::tm local {};
    localtime_r(&now, &local);
    // The 32-byte buffer holds the 19-character stamp and its terminator.
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H:%M:%S", &local);
    std::printf("%s DebugSave: %s\n", stamp.data(), name.c_str());
    std::fflush(stdout);
}

}
