/*
 * Decodes BMP files with a 40-byte info header and 1, 4 or 8 bits per pixel into a 32-bit surface,
 * as the bitmap pre-decoder of fmx. InitializeNativeBitmap installs a file-scope decoder whose
 * DecodeBitmap forwards to LoadPaletteBitmap, and FinalizeNativeBitmap removes it.
 * LoadPaletteBitmap validates the headers, checks the stream holds the palette, masks and rows
 * before allocating, then maps the surface and expands each pixel index through the palette.
 */
#include "vlmac/NativeBitmap.h"

#include "platform/fmx/Bitmap.h"
#include "platform/fmx/BitmapCodec.h"
#include "platform/rtl/LittleEndian.h"
#include "platform/rtl/Streams.h"

#include <array>
#include <cstring>
#include <vector>

namespace vlmac {

namespace {


bool readExactly(rtl::TStream& stream, void* buffer, int64_t count)
{
    // A short read counts as failure, so no caller parses a partly filled buffer.
    return stream.Read(buffer, count) == count;
}

class TPaletteBitmapDecoder final : public fmx::IBitmapPreDecoder {
public:
    bool DecodeBitmap(rtl::TStream& stream, fmx::TBitmap& surface) override
    {
        return LoadPaletteBitmap(stream, surface);
    }
};

// Static storage keeps the address that InitializeNativeBitmap hands to fmx valid for the whole
// program.
TPaletteBitmapDecoder paletteDecoder;

}

int32_t ScanLineByteWidth(int32_t Width, int32_t BitsPerPixel, int32_t Alignment)
{
    // Rounds the bit count up to a multiple of Alignment, which must be a power of two: Width 5 at
    // 4 bits with 32 gives 20 + 31 = 51, masked to 32 bits, so 4 bytes.
    const int64_t bits = static_cast<int64_t>(Width) * BitsPerPixel + Alignment - 1;
    return static_cast<int32_t>((bits & ~static_cast<int64_t>(Alignment - 1)) / 8);
}

uint32_t PaletteEntryToColor(uint32_t Entry)
{
    // Swaps the red and blue bytes and forces alpha to opaque: entry 0x00112233 becomes
    // 0xFF332211.
    return 0xFF000000u | (Entry & 0x0000FF00u) | (Entry & 0xFFu) << 16 | (Entry >> 16 & 0xFFu);
}

bool LoadPaletteBitmap(rtl::TStream& Stream, fmx::TBitmap& Surface)
{
    const int64_t available = Stream.GetSize() - Stream.GetPosition();
    if (available <= 13)
        return false;
    std::array<uint8_t, 14> fileHeader {};
    if (!readExactly(Stream, fileHeader.data(), 14) || rtl::ReadLE16(fileHeader.data()) != 0x4D42)
        return false;
    std::array<uint8_t, 40> info {};
    if (!readExactly(Stream, info.data(), 4))
        return false;
    // Only peeks at the header size, stepping back so the full 40-byte read starts at the header;
    // other header sizes are rejected.
    Stream.Seek(-4, rtl::TSeekOrigin::soCurrent);
    if (rtl::ReadLE32(info.data()) != 40)
        return false;
    if (!readExactly(Stream, info.data(), 40))
        return false;
    // Signed fields: a negative height marks rows stored top-down.
    const int64_t width = static_cast<int32_t>(rtl::ReadLE32(info.data() + 4));
    const int64_t heightField = static_cast<int32_t>(rtl::ReadLE32(info.data() + 8));
    const int bitCount = rtl::ReadLE16(info.data() + 14);
    const uint32_t compression = rtl::ReadLE32(info.data() + 16);
    const uint32_t colorsUsed = rtl::ReadLE32(info.data() + 32);
    const int64_t height = heightField < 0 ? -heightField : heightField;
    const bool topDown = heightField < 0;
    if (bitCount >= 9)
        return false;
    // The product is 64-bit, so oversized headers are rejected before any allocation.
    if (width <= 0 || height == 0 || width > fmx::MaxDecodedSide || height > fmx::MaxDecodedSide
        || width * height > fmx::MaxDecodedPixels())
        return false;
    if ((bitCount == 4 || bitCount == 8) && compression != 0)
        return false;

    const int64_t rowBytes = ScanLineByteWidth(static_cast<int32_t>(width), bitCount, 32);
    // A count above 256 or of zero falls back to the full table: 4 bits gives 16 entries.
    int64_t colorCount = colorsUsed > 256 ? 0 : colorsUsed;
    if (colorCount == 0)
        colorCount = int64_t(1) << bitCount;
    // Compression 3 carries three 4-byte masks after the header; they are read and discarded.
    const int64_t maskBytes = compression == 3 ? 12 : 0;
    const int64_t pixelBytes = height * rowBytes;
    // A truncated file fails here, before any vector is sized from header values.
    if (Stream.GetSize() - Stream.GetPosition() < colorCount * 4 + maskBytes + pixelBytes)
        return false;

    std::vector<uint8_t> entries(static_cast<size_t>(colorCount) * 4);
    if (!readExactly(Stream, entries.data(), colorCount * 4))
        return false;
    std::vector<uint32_t> colors(static_cast<size_t>(colorCount));
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = PaletteEntryToColor(rtl::ReadLE32(entries.data() + 4 * i));
    if (maskBytes) {
        std::array<uint8_t, 12> masks {};
        if (!readExactly(Stream, masks.data(), maskBytes))
            return false;
    }
    std::vector<uint8_t> rows(static_cast<size_t>(pixelBytes));
    if (!readExactly(Stream, rows.data(), pixelBytes))
        return false;

    Surface.SetSize(static_cast<int>(width), static_cast<int>(height));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8)
        return true;   // a depth without a pixel layout: the size, no pixels
    fmx::TBitmapData data;
    // On failure, the surface keeps its new size.
    if (!Surface.Map(fmx::TMapAccess::Write, data))
        return false;
    // An index beyond the table gives transparent black.
    auto color = [&](unsigned index) { return index < colors.size() ? colors[index] : 0u; };
    for (int64_t i = 0; i < height; ++i) {
        const uint8_t* source = rows.data() + i * rowBytes;
        // Bottom-up files store the last row first: with height 3, stored row 0 goes to row 2.
        const int64_t targetRow = topDown ? i : height - 1 - i;
        uint8_t* target = data.Data + targetRow * data.Pitch;
        for (int64_t x = 0; x < width; ++x) {
            unsigned index = 0;
            if (bitCount == 1)
                index = source[x >> 3] >> (7 - (x & 7)) & 1u;
            else if (bitCount == 4)
                index = (x & 1) ? source[x >> 1] & 0x0Fu : source[x >> 1] >> 4;
            else
                index = source[x];
            const uint32_t pixel = color(index);
            // Each pixel takes 4 bytes, and rows advance by Pitch, which may exceed 4 × width.
            std::memcpy(target + 4 * x, &pixel, 4);
        }
    }
    Surface.Unmap(data);
    return true;
}

void InitializeNativeBitmap()
{
    fmx::SetBitmapPreDecoder(&paletteDecoder);
}

void FinalizeNativeBitmap()
{
    fmx::SetBitmapPreDecoder(nullptr);
}

}
