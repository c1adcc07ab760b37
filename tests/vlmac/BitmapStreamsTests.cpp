// Bitmaps from streams, files, the clipboard and resources: the palette BMP reader, the
// platform decoders behind it, the encoders and thumbnails.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/BitmapCodec.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/Streams.h"
#include "tests/TempFolder.h"
#include "tests/vlmac/TestResources.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/NativeBitmap.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace vlmac;

namespace {

// Fixture for every test here: units are initialised before each test and finalised after it. The
// test resources are registered in between, so names such as palette8 and Glyph.Plain can be
// found.
class BitmapStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeUnits();
        testsupport::RegisterTestResources();
    }
    void TearDown() override { FinalizeUnits(); }
};

// Writes v little-endian, low byte first, as BMP fields are stored: 0x1234 becomes the bytes 0x34,
// 0x12.
void put16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void put32(std::string& out, uint32_t v)
{
    // Shifts of 0, 8, 16 and 24 put the low byte first: 40 becomes 28 00 00 00.
    for (int s = 0; s < 32; s += 8)
        out.push_back(char(v >> s & 0xFF));
}

// A BMP file as programs write them: file header, info header of headerSize bytes,
// the colour table (0x00RRGGBB entries), then the rows padded to 4 bytes.
struct BmpSpec {
    // Bits per pixel, written unchecked into the bit-count field, so depths such as 7 can be built
    // too.
    int Bits = 8;
    int32_t Width = 1;
    // Signed as in the format: a negative height stores the rows top-down, a positive one
    // bottom-up.
    int32_t Height = 1;
    // Colour-table words, written as they are; their count alone sets where the pixels begin.
    std::vector<uint32_t> Palette;
    // Row bytes in file order. They are not checked against Width and Height, so a spec can
    // promise more pixels than it carries.
    std::vector<std::vector<uint8_t>> Rows;
    // Written to the colours-used field; 0 there means the depth's full table.
    uint32_t ColorsUsed = 0;
    uint32_t Compression = 0;
    // Info-header bytes beyond the 40 written here are zero-filled.
    uint32_t HeaderSize = 40;
};

// Builds the whole file in memory. The size and offset fields are derived from what is actually
// written, so only the width, height, depth, compression and colours-used fields can disagree with
// the bytes.
std::string MakeBmp(const BmpSpec& spec)
{
    std::string pixels;
    for (const auto& row : spec.Rows) {
        pixels.append(row.begin(), row.end());
        // Pads each row to a multiple of 4: a 3-byte row gets 1 byte and a 4-byte row gets none.
        // The outer % 4 turns the 4 into 0.
        pixels.append((4 - row.size() % 4) % 4, '\0');
    }
    std::string file = "BM";
    // Pixel offset = 14-byte file header + info header + 4 bytes per entry. For a 40-byte header
    // and Grey256 that is 14 + 40 + 1024 = 1078.
    const uint32_t offset = 14 + spec.HeaderSize + 4 * uint32_t(spec.Palette.size());
    put32(file, offset + uint32_t(pixels.size()));
    put32(file, 0);
    put32(file, offset);
    put32(file, spec.HeaderSize);
    // The casts keep the two's-complement bits, so negative widths and heights reach the file as
    // they are.
    put32(file, uint32_t(spec.Width));
    put32(file, uint32_t(spec.Height));
    put16(file, 1);
    put16(file, uint16_t(spec.Bits));
    // Compression code from the spec: the tests use 0 for none, 1 for RLE and 3 for bit fields.
    put32(file, spec.Compression);
    // Image-size field: the padded pixel bytes actually appended.
    put32(file, uint32_t(pixels.size()));
    // Horizontal and vertical resolution fields, which the tests never vary.
    put32(file, 2835);
    put32(file, 2835);
    put32(file, spec.ColorsUsed);
    put32(file, 0);
    // Zero bytes up to HeaderSize: a 124-byte header gets 84 of them.
    file.append(spec.HeaderSize - 40, '\0');
    // Each 0x00RRGGBB word lands little-endian as the bytes B, G, R, 0, the order the format
    // stores colour-table entries in.
    for (uint32_t entry : spec.Palette)
        put32(file, entry);
    return file + pixels;
}

// The pixel as the 32-bit word of its R, G, B, A bytes (0xAABBGGRR).
uint32_t Word(fmx::TBitmap& bitmap, int x, int y)
{
    // Maps the surface for reading only. Unmap below releases the mapping before the word is
    // returned.
    fmx::TBitmapData data;
    EXPECT_TRUE(bitmap.Map(fmx::TMapAccess::Read, data));
    uint32_t word = 0;
    // Rows start Pitch bytes apart, which may be more than 4 * Width. memcpy reads the four bytes
    // without an aligned load.
    std::memcpy(&word, data.Data + y * data.Pitch + 4 * x, 4);
    bitmap.Unmap(data);
    return word;
}

// Every pixel, row by row and top row first. If the surface cannot be mapped the vector is empty,
// so comparisons fail on their size.
std::vector<uint32_t> AllWords(fmx::TBitmap& bitmap)
{
    std::vector<uint32_t> words;
    fmx::TBitmapData data;
    if (!bitmap.Map(fmx::TMapAccess::Read, data))
        return words;
    for (int y = 0; y < data.Height; ++y)
        for (int x = 0; x < data.Width; ++x) {
            uint32_t word = 0;
            std::memcpy(&word, data.Data + y * data.Pitch + 4 * x, 4);
            words.push_back(word);
        }
    bitmap.Unmap(data);
    return words;
}

// Grey ramp: entry i holds i in all three channels, so index 0x80 gives 0x00808080. It fills a
// full 8-bit table.
const std::vector<uint32_t> Grey256 = [] {
    std::vector<uint32_t> table;
    for (uint32_t i = 0; i < 256; ++i)
        table.push_back(i << 16 | i << 8 | i);
    return table;
}();

}

// Each case must be refused by LoadPaletteBitmap. The same bytes then go to
// TBitmap::LoadFromStream: PlatformWidth gives the width a platform decoder yields, and 0 means it
// must throw and leave the bitmap as it was.
TEST_F(BitmapStreams, PaletteReaderDeclinesWhatItDoesNotDecode)
{
    // A valid 2 x 1 8-bit grey image: 14 + 40 + 1024 bytes, then one row of 2 bytes padded to 4,
    // 1082 in all.
    const std::string bmp8 = MakeBmp({ .Bits = 8, .Width = 2, .Height = 1, .Palette = Grey256, .Rows = { { 1, 2 } } });
    // The "13 bytes" case stops one byte short of the 14-byte file header, and "truncated table"
    // cuts at byte 154, inside the 1024-byte table. int32_t(0x80000000) is the smallest int32_t.
    struct Case {
        const char* Name;
        std::string Bytes;
        int PlatformWidth;   // 0: no decoder takes it
    } cases[] = {
        { "13 bytes", bmp8.substr(0, 13), 0 },
        { "not BM", "XX" + bmp8.substr(2), 0 },
        { "24 bits", MakeBmp({ .Bits = 24, .Width = 1, .Height = 1, .Rows = { { 0x10, 0x20, 0x30 } } }), 1 },
        { "32 bits", MakeBmp({ .Bits = 32, .Width = 1, .Height = 1, .Rows = { { 0x10, 0x20, 0x30, 0xFF } } }), 1 },
        { "124-byte header",
            MakeBmp({ .Bits = 24, .Width = 1, .Height = 1, .Rows = { { 1, 2, 3 } }, .HeaderSize = 124 }), 1 },
        { "RLE",
            MakeBmp({ .Bits = 8, .Width = 2, .Height = 1, .Palette = Grey256, .Rows = { { 2, 7, 0, 1 } },
                .Compression = 1 }),
            2 },
        // The platform's decoder takes what is there.
        { "truncated rows", bmp8.substr(0, bmp8.size() - 1), 2 },
        { "truncated table", bmp8.substr(0, 14 + 40 + 100), 2 },
        { "huge width",
            MakeBmp({ .Bits = 8, .Width = 0x7FFFFFFF, .Height = 1, .Palette = Grey256, .Rows = { { 1, 2 } } }), 0 },
        { "huge height", MakeBmp({ .Bits = 1, .Width = 1, .Height = int32_t(0x80000000), .Rows = { { 0 } } }), 0 },
        { "zero width", MakeBmp({ .Bits = 8, .Width = 0, .Height = 1, .Palette = Grey256, .Rows = { { 0 } } }), 0 },
        { "negative width", MakeBmp({ .Bits = 8, .Width = -5, .Height = 1, .Palette = Grey256, .Rows = { { 0 } } }),
            0 },
        { "zero height", MakeBmp({ .Bits = 8, .Width = 1, .Height = 0, .Palette = Grey256 }), 0 },
        // The platform's decoder takes it, truncated, but no surface is that tall.
        { "taller than a surface",
            MakeBmp({ .Bits = 8, .Width = 2, .Height = 0x800002, .Palette = Grey256, .Rows = { { 1, 2 } } }), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own stream for each reader, so the second read starts at byte 0
        // wherever the first one stopped.
        rtl::TMemoryStream stream(c.Bytes);
        fmx::TBitmap surface(0, 0);
        EXPECT_FALSE(LoadPaletteBitmap(stream, surface));
        TBitmap bitmap(3, 3);
        // Clear(0x00FF00) fills the bitmap green; read back as a word that is R 0, G 0xFF, B 0, A
        // 0xFF, the 0xFF00FF00 checked below.
        bitmap.Clear(0x00FF00);
        rtl::TMemoryStream again(c.Bytes);
        if (c.PlatformWidth != 0) {
            bitmap.LoadFromStream(again);
            EXPECT_EQ(c.PlatformWidth, bitmap.Width());
        } else {
            // rtl::Exception is caught here, so the codec's own errors count as long as they are
            // rtl::Exceptions.
            EXPECT_THROW(bitmap.LoadFromStream(again), rtl::Exception);
            // A stream no decoder takes leaves the pixels.
            ASSERT_EQ(3, bitmap.Width());
            EXPECT_EQ(0xFF00FF00u, Word(bitmap.FMXBitmap(), 2, 2));
        }
    }
}

// What reaches the platform's decoders is bounded before they allocate: header fields
// pointing past the bytes, and sizes beyond a surface or the pixel budget.
TEST_F(BitmapStreams, PlatformDecodersRefuseDamagedAndOversizedImages)
{
    // Bytes 14 to 17 follow the 14-byte file header and hold the info header's size field, which
    // the next line overwrites.
    std::string longHeader = MakeBmp({ .Bits = 24, .Width = 1, .Height = 1, .Rows = { { 1, 2, 3 } } });
    longHeader.replace(14, 4, "\x00\x08\x00\xF6", 4);   // an info header of 4 GiB
    // Icon directory: reserved 0, type 1, one entry, each a little-endian 16-bit value.
    std::string icon("\0\0\1\0\1\0", 6);
    // Entry: 16 x 16, no colour count, reserved 0, one plane, 32 bits per pixel.
    icon += std::string("\x10\x10\0\0\1\0\x20\0", 8);
    // The entry's byte size, 40; the offset that follows is what points outside the file.
    put32(icon, 40);
    put32(icon, 0x7FFFFFF0);   // the image's offset, far past the file
    struct Case {
        const char* Name;
        std::string Bytes;
        // A substring the error message must contain, not the whole message.
        const char16_t* Reason;
    } cases[] = {
        { "info header longer than the file", longHeader, u"the bitmap header is longer than the image" },
        { "icon entry outside the file", icon, u"an icon image lies outside the file" },
        { "icon directory longer than the file", icon.substr(0, 12), u"the icon directory is longer than the image" },
        // (The palette reader takes 256 of an 8-bit image's; the platform's never see it.)
        { "a colour count beyond the depth",
            MakeBmp({ .Bits = 24, .Width = 1, .Height = 1, .Rows = { { 1, 2, 3 } }, .ColorsUsed = 0xFFFFFFFF }),
            u"more colours than its depth holds" },
        { "a depth of 7 bits", MakeBmp({ .Bits = 7, .Width = 1, .Height = 1, .Rows = { { 1 } } }),
            u"unknown pixel depth" },
        { "an info header of 41 bytes", MakeBmp({ .Bits = 24, .Width = 1, .Height = 1, .Rows = { { 1, 2, 3 } },
            .HeaderSize = 41 }), u"unknown kind" },
        { "pixels far past the end", [] {
             std::string bytes = MakeBmp({ .Bits = 24, .Width = 1, .Height = 1, .Rows = { { 1, 2, 3 } } });
             // Bytes 10 to 13 are the file header's pixel offset, set far beyond the file's size.
             bytes.replace(10, 4, "\x00\x00\x00\x40", 4);
             return bytes;
         }(), u"pixels lie outside the file" },
        { "a format we do not decode", "P3\n1 1\n255\n0 0 0\n", u"it is not a PNG, JPEG, GIF, BMP or ICO image" },
        { "wider than a surface",
            MakeBmp({ .Bits = 24, .Width = 40000, .Height = 1, .Rows = { { 1, 2, 3 } } }), u"larger than an image can be" },
        { "more pixels than the budget",
            MakeBmp({ .Bits = 24, .Width = 10000, .Height = 10000, .Rows = { { 1, 2, 3 } } }), u"too large" },
    };
    // Each case must raise EBitmapCodecError. Any other exception type escapes the try and fails
    // the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap(3, 3);
        bitmap.Clear(0x00FF00);
        rtl::TMemoryStream stream(c.Bytes);
        try {
            bitmap.LoadFromStream(stream);
            // ADD_FAILURE rather than FAIL, so the checks that the bitmap is unchanged still run.
            ADD_FAILURE() << "no exception";
        } catch (const fmx::EBitmapCodecError& error) {
            // Prints the message as UTF-8 when the reason is not found in it.
            EXPECT_NE(rtl::String::npos, error.Message().find(c.Reason)) << rtl::ToUtf8(error.Message());
        }
        ASSERT_EQ(3, bitmap.Width());
        EXPECT_EQ(0xFF00FF00u, Word(bitmap.FMXBitmap(), 2, 2));
    }
}

// LoadPaletteBitmap must accept each case and yield the given size and words. Worked cases: a
// colours-used count above 256 for 8 bits reads as 256. An index past a one-entry table gives word
// 0. A 4-bit row 0x21 0x0F reads the nibbles 2, 1, 0 high first and drops the last one.
TEST_F(BitmapStreams, PaletteReaderDecodesPaletteImages)
{
    // In "1 bit, 10 wide" the file's second row, 0x00 0xC0, is the top row: eight black then two
    // white. 0xA5 0x40 gives white, black, white, black, black, white, black, white, black, white.
    struct Case {
        const char* Name;
        BmpSpec Spec;
        int Width, Height;
        std::vector<uint32_t> Expected;   // top row first
    } cases[] = {
        { "8 bits, colours used 0: 256 entries",
            { .Bits = 8, .Width = 2, .Height = 1, .Palette = Grey256, .Rows = { { 0, 255 } } }, 2, 1,
            { 0xFF000000, 0xFFFFFFFF } },
        { "8 bits, colours used 300 counts as 0",
            { .Bits = 8, .Width = 2, .Height = 1, .Palette = Grey256, .Rows = { { 0x80, 0x10 } }, .ColorsUsed = 300 },
            2, 1, { 0xFF808080, 0xFF101010 } },
        { "8 bits, index beyond the table: transparent black",
            { .Bits = 8, .Width = 2, .Height = 1, .Palette = { 0x0000FF }, .Rows = { { 0, 9 } }, .ColorsUsed = 1 },
            2, 1, { 0xFFFF0000, 0 } },
        { "1 bit, 10 wide, bottom-up",
            { .Bits = 1, .Width = 10, .Height = 2, .Palette = { 0x000000, 0xFFFFFF },
                .Rows = { { 0xA5, 0x40 }, { 0x00, 0xC0 } } },
            10, 2,
            { 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF,
                0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF } },
        { "4 bits, odd width",
            { .Bits = 4, .Width = 3, .Height = 1, .Palette = { 0x0000FF, 0x00FF00, 0xFF0000 }, .Rows = { { 0x21, 0x0F } },
                .ColorsUsed = 3 },
            3, 1, { 0xFF0000FF, 0xFF00FF00, 0xFFFF0000 } },
        { "top-down keeps the row order",
            { .Bits = 8, .Width = 1, .Height = -2, .Palette = { 0x0000FF, 0x00FF00 }, .Rows = { { 0 }, { 1 } },
                .ColorsUsed = 2 },
            1, 2, { 0xFFFF0000, 0xFF00FF00 } },
        { "palette byte order",
            { .Bits = 8, .Width = 1, .Height = 1, .Palette = { 0x00302010 }, .Rows = { { 0 } }, .ColorsUsed = 1 }, 1, 1,
            { 0xFF102030 } },
        { "bit fields masks skipped",
            { .Bits = 1, .Width = 1, .Height = 1, .Palette = { 0, 0, 0, 0x00FF0000, 0x0000FF00 }, .Rows = { { 0x80 } },
                .ColorsUsed = 2, .Compression = 3 },
            1, 1, { 0xFF000000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string bytes = MakeBmp(c.Spec);
        rtl::TMemoryStream stream(bytes);
        fmx::TBitmap surface(0, 0);
        // ASSERT, so a refused case does not go on to compare sizes and pixels of an empty
        // surface.
        ASSERT_TRUE(LoadPaletteBitmap(stream, surface));
        ASSERT_EQ(c.Width, surface.Width());
        ASSERT_EQ(c.Height, surface.Height());
        EXPECT_EQ(c.Expected, AllWords(surface));
    }
    // Row bytes round the bits up to the given multiple: 10 pixels at 1 bit are 10 bits and round
    // to 32, 4 bytes; 5 at 8 bits are 40 bits and round to 64, 8 bytes.
    EXPECT_EQ(4, ScanLineByteWidth(10, 1, 32));
    EXPECT_EQ(8, ScanLineByteWidth(5, 8, 32));
    // Palette entry 0x00302010 is R 0x30, G 0x20, B 0x10, so the word is 0xFF102030.
    EXPECT_EQ(0xFF102030u, PaletteEntryToColor(0x00302010));
}

// A stream already at its end gives a 1 x 1 bitmap in place of the 5 x 4 one, without an
// exception.
TEST_F(BitmapStreams, LoadFromStreamAtTheEndGivesOneByOne)
{
    TBitmap bitmap(5, 4);
    rtl::TMemoryStream stream(std::string("BMxx"));
    // Seeking to the end leaves nothing to read, though the bytes begin with BM.
    stream.Seek(0, rtl::TSeekOrigin::soEnd);
    bitmap.LoadFromStream(stream);
    EXPECT_EQ(1, bitmap.Width());
    EXPECT_EQ(1, bitmap.Height());
}

TEST_F(BitmapStreams, RoundTripsThroughTheEncoders)
{
    // Opaque, fully transparent and half transparent pixels.
    TBitmap source(16, 8);
    // Channels vary by column and row. Byte 0 (R) is x * 16, byte 1 (G) is y * 32 and byte 2 (B)
    // is 128 + x * 4.
    fmx::TBitmapData data;
    ASSERT_TRUE(source.Map(fmx::TMapAccess::Write, data));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = data.Data + y * data.Pitch + 4 * x;
            p[0] = uint8_t(x * 16);
            p[1] = uint8_t(y * 32);
            p[2] = uint8_t(128 + x * 4);
            // Columns 0 to 11 are opaque, 12 and 13 clear, and 14 and 15 at alpha 0x80.
            p[3] = x < 12 ? 0xFF : (x < 14 ? 0 : 0x80);
        }
    source.Unmap(data);
    // The expected words are read back from the surface rather than recomputed, so they already
    // hold the surface's storage rounding.
    const std::vector<uint32_t> original = AllWords(source.FMXBitmap());

    struct Case {
        const char* Name;
        // The encoder is called through a member-function pointer, so one loop serves all three
        // formats.
        void (TBitmap::*Save)(rtl::TStream&);
        int Tolerance;        // per channel, opaque pixels
        bool KeepsAlpha;
    } cases[] = {
        { "PNG", &TBitmap::SaveToStreamPng, 0, true },
        { "BMP", &TBitmap::SaveToStreamBMP, 0, false },
        // JPEG at the encoder's default quality (75) on steps of 16 across 16 pixels.
        { "JPEG", &TBitmap::SaveToStreamJPG, 48, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        rtl::TMemoryStream stream;
        (source.*c.Save)(stream);
        // Rewind, since saving leaves the position at the end of the encoded bytes.
        stream.SetPosition(0);
        TBitmap copy;
        copy.LoadFromStream(stream);
        ASSERT_EQ(16, copy.Width());
        ASSERT_EQ(8, copy.Height());
        const std::vector<uint32_t> loaded = AllWords(copy.FMXBitmap());
        for (size_t i = 0; i < original.size(); ++i) {
            const uint32_t a = original[i];
            const uint32_t b = loaded[i];
            const unsigned alpha = a >> 24;
            // Formats without alpha are checked only on opaque source pixels, and those must come
            // back opaque within the tolerance.
            if (alpha == 0xFF || !c.KeepsAlpha) {
                // BMP and JPEG drop alpha, so non-opaque source pixels carry no expectation for
                // them.
                if (alpha != 0xFF)
                    continue;
                for (int shift = 0; shift < 24; shift += 8)
                    EXPECT_LE(std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)), c.Tolerance) << i;
                EXPECT_EQ(0xFFu, b >> 24);
            } else if (alpha == 0) {
                EXPECT_EQ(0u, b) << i;
            } else {
                // Premultiplied storage at alpha 0x80 rounds each channel by at most 2.
                EXPECT_EQ(alpha, b >> 24);
                for (int shift = 0; shift < 24; shift += 8)
                    EXPECT_LE(std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)), 2) << i;
            }
        }
    }
}

// Each case is drawn from its pixel rule, saved as GIF and loaded back. Source alpha below 0x80
// must decode fully clear. Every other pixel must come back opaque with its worst channel within
// Tolerance.
TEST_F(BitmapStreams, GifKeepsUpTo256ColoursExactly)
{
    // RGBA words of each pixel, by a rule over the pixel number.
    struct Case {
        const char* Name;
        int Width, Height;
        uint32_t (*Pixel)(int i);
        int Tolerance;   // per channel, opaque pixels
    } cases[] = {
        // 255 colours and transparent pixels: 256 palette entries.
        { "255 colours and clear", 32, 16,
            [](int i) {
                // k runs 0 to 254 and wraps. Pixels 2n and 2n + 1 share the same k.
                const uint32_t k = uint32_t(i / 2 % 255);
                // Odd pixels are opaque colours derived from k; even pixels are word 0, fully
                // clear.
                return i % 2 ? k | (255 - k) << 8 | (k * 7 % 256) << 16 | 0xFF000000u : 0u;
            },
            0 },
        // 256 opaque colours, no transparency.
        { "256 colours", 16, 16,
            [](int i) { return uint32_t(i) | uint32_t(i * 3 % 256) << 8 | uint32_t(255 - i) << 16 | 0xFF000000u; }, 0 },
        // Alpha from 128 up is opaque, below it clear; the colour under it is kept.
        { "alpha threshold", 4, 1,
            [](int i) { return i < 2 ? 0x80336699u : (i == 2 ? 0x7F336699u : 0x01FFFFFFu); }, 0 },
        // A smooth ramp of 4096 colours is cut to 256 by median cut: each channel stays
        // within 12 of its value (11 measured).
        { "4096 colours", 64, 64,
            [](int i) { return uint32_t(i % 64 * 4) | uint32_t(i / 64 * 4) << 8 | uint32_t((i % 64 + i / 64) * 2) << 16
                                | 0xFF000000u; },
            12 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap source(c.Width, c.Height);
        fmx::TBitmapData data;
        ASSERT_TRUE(source.Map(fmx::TMapAccess::Write, data));
        for (int i = 0; i < c.Width * c.Height; ++i) {
            const uint32_t word = c.Pixel(i);
            // i / Width is the row and i % Width the column: at width 32, pixel 33 lands at row 1,
            // column 1.
            std::memcpy(data.Data + i / c.Width * data.Pitch + 4 * (i % c.Width), &word, 4);
        }
        source.Unmap(data);
        const std::vector<uint32_t> original = AllWords(source.FMXBitmap());

        rtl::TMemoryStream stream;
        source.SaveToStreamGIF(stream);
        // Both GIF signature versions begin with these four bytes.
        ASSERT_EQ(0, std::memcmp(stream.Memory(), "GIF8", 4));
        stream.SetPosition(0);
        TBitmap copy;
        copy.LoadFromStream(stream);
        ASSERT_EQ(c.Width, copy.Width());
        ASSERT_EQ(c.Height, copy.Height());
        const std::vector<uint32_t> loaded = AllWords(copy.FMXBitmap());
        // Only the largest channel error over all opaque pixels is compared, so a bad quantiser
        // reports once rather than per pixel.
        int worst = 0;
        for (size_t i = 0; i < original.size(); ++i) {
            const uint32_t a = original[i];
            const uint32_t b = loaded[i];
            // Below the threshold only the alpha is checked; the colour under a clear pixel is not
            // compared.
            if (a >> 24 < 0x80) {
                EXPECT_EQ(0u, b >> 24) << i;
                continue;
            }
            EXPECT_EQ(0xFFu, b >> 24) << i;
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
        }
        EXPECT_LE(worst, c.Tolerance);
    }

    // Files named .gif are GIF files, and "gif" names the encoder; an empty bitmap is one
    // clear pixel.
    lyrimax::test::TempFolder folder;
    TBitmap opaque(3, 2);
    // TColor 0x336699 is B 0x33, G 0x66, R 0x99, so the loaded word is 0xFF336699.
    opaque.Clear(0x336699);
    // Upper-case extension: choosing the encoder by name ignores case.
    opaque.SaveToFile(folder.Text("Bild.GIF"));
    TBitmap loaded;
    loaded.LoadFromFile(folder.Text("Bild.GIF"));
    EXPECT_EQ(3, loaded.Width());
    EXPECT_EQ(0xFF336699u, Word(loaded.FMXBitmap(), 2, 1));
    fmx::TBitmap empty(0, 0);
    rtl::TMemoryStream one;
    // An empty 0 x 0 surface saved under the format name "gif" must still decode, as one clear
    // pixel.
    fmx::SaveBitmapToStream(empty, one, u"gif");
    one.SetPosition(0);
    loaded.LoadFromStream(one);
    EXPECT_EQ(1, loaded.Width());
    EXPECT_EQ(0u, Word(loaded.FMXBitmap(), 0, 0));
}

TEST_F(BitmapStreams, DataPropertyReadsBackWhatItWrites)
{
    TBitmap source(3, 2);
    source.Clear(0x336699);
    rtl::TMemoryStream stream;
    source.WriteData(stream);
    // ReadData must stop at the image's end and not consume the 4 bytes after it.
    stream.WriteBuffer("tail", 4);   // what follows in a form stream is not the image's
    stream.SetPosition(0);
    TBitmap copy;
    copy.ReadData(stream);
    EXPECT_EQ(3, copy.Width());
    EXPECT_EQ(2, copy.Height());
    EXPECT_EQ(0x336699, copy.GetPixels(1, 1));
    copy.ScanLineDone();
    // The position stops exactly before the tail, so ReadData takes only the bytes WriteData
    // wrote.
    EXPECT_EQ(stream.GetSize() - 4, stream.GetPosition());
}

TEST_F(BitmapStreams, ClipboardFormats)
{
    TBitmap source(4, 3);
    source.Clear(0x0000FF);
    uint16_t format = 0;
    HANDLE data = 0;
    HPALETTE palette = 0;
    // The bitmap goes out as clipboard format 2 with a global memory handle holding PNG bytes, and
    // no palette.
    source.SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(2, format);
    ASSERT_NE(0u, data);
    // The handle's memory is read between GlobalLock and GlobalUnlock; the caller still owns it
    // and frees it at the end.
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(data));
    ASSERT_NE(nullptr, bytes);
    // The eight-byte PNG file signature.
    EXPECT_EQ(0, std::memcmp(bytes, "\x89PNG\r\n\x1A\n", 8));
    GlobalUnlock(data);

    TBitmap copy;
    copy.LoadFromClipboardFormat(2, data, 0);
    EXPECT_EQ(4, copy.Width());
    EXPECT_EQ(0x0000FF, copy.GetPixels(3, 2));
    copy.ScanLineDone();
    try {
        // Format 13 is refused with this exact message.
        copy.LoadFromClipboardFormat(13, data, 0);
        FAIL() << "no exception";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(u"Unsupported clipboard format", e.Message());
    }
    // A null handle is refused with the same exception type.
    EXPECT_THROW(copy.LoadFromClipboardFormat(2, 0, 0), EInvalidGraphic);
    GlobalFree(data);
}

TEST_F(BitmapStreams, BitmapResources)
{
    // An 8-bit resource with two colours used: 0x3366CC and 0xFFEE00, rows bottom-up
    // (0, 1) and (1, 1).
    TBitmap bitmap;
    bitmap.LoadFromResourceName(0, u"palette8");
    ASSERT_EQ(2, bitmap.Width());
    ASSERT_EQ(2, bitmap.Height());
    // Rows are bottom-up, so the first stored row is y = 1. 0x3366CC read as a word is 0xFFCC6633.
    EXPECT_EQ(0xFFCC6633u, Word(bitmap.FMXBitmap(), 0, 1));
    EXPECT_EQ(0xFF00EEFFu, Word(bitmap.FMXBitmap(), 1, 1));
    EXPECT_EQ(0xFF00EEFFu, Word(bitmap.FMXBitmap(), 0, 0));
    EXPECT_THROW(bitmap.LoadFromResourceName(0, u"NoSuchBitmap"), rtl::EResNotFound);

    // Headers that do not fit the resource's bytes.
    const std::string good = MakeBmp({ .Bits = 8, .Width = 1, .Height = 1, .Palette = { 0xFF }, .Rows = { { 0 } },
                                         .ColorsUsed = 1 })
                                 .substr(14);
    std::string hugeHeader = good;
    // Byte 3 is the top byte of the header size, making it far larger than the bytes.
    hugeHeader[3] = char(0x7F);
    std::string manyColours = good;
    // Byte 32 starts the colours-used field. Setting its third byte turns 1 into 0x00100001,
    // 1,048,577 entries.
    manyColours[32 + 2] = char(0x10);
    struct Case {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        { "header size beyond the bytes", hugeHeader },
        { "colour table beyond the bytes", manyColours },
        { "too short for a header", good.substr(0, 3) },
        { "header size 20", std::string("\x14\0\0\0", 4) + good.substr(4) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        rtl::TMemoryStream stream(c.Bytes);
        try {
            // Each damaged header throws EInvalidGraphic with this message. The bitmap keeps the 2
            // x 2 palette8 image.
            bitmap.LoadDIBResource(stream, int64_t(c.Bytes.size()));
            FAIL() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(u"Bitmap image is not valid", e.Message());
        }
        EXPECT_EQ(2, bitmap.Width());
    }
}

// A raw-data resource led by its length, as the library's own are, was refused as no
// bitmap. Both layouts read as the same bitmap.
TEST_F(BitmapStreams, RawDataResourcesWithAndWithoutTheirLength)
{
    // One resource carries its length before the bitmap and one does not. Both must load to the
    // same pixels.
    for (const char16_t* name : { u"Glyph.Plain", u"Glyph.Prefixed" }) {
        SCOPED_TRACE(rtl::ToUtf8(name));
        TBitmap bitmap;
        bitmap.LoadFromResourceName(0, name);
        ASSERT_EQ(3, bitmap.Width());
        ASSERT_EQ(2, bitmap.Height());
        // Red TColor 0x0000FF read as a word is 0xFF0000FF.
        EXPECT_EQ(0xFF0000FFu, Word(bitmap.FMXBitmap(), 0, 0));   // red, top left
        EXPECT_EQ(0xFFFF0000u, Word(bitmap.FMXBitmap(), 2, 0));   // blue
        EXPECT_EQ(0xFF00FFFFu, Word(bitmap.FMXBitmap(), 2, 1));   // yellow, bottom right
    }
}

TEST_F(BitmapStreams, Thumbnails)
{
    lyrimax::test::TempFolder folder;
    {
        TBitmap big(4000, 3000);
        big.Clear(0x00FF00);
        big.SaveToFile(folder.Text("big.png"));
        TBitmap small(200, 100);
        small.Clear(0xFF0000);
        small.SaveToFile(folder.Text("small.bmp"));
    }
    struct Case {
        const char* File;
        bool UseEmbedded;
        int Width, Height;
    } cases[] = {
        { "big.png", false, 400, 300 },
        { "big.png", true, 400, 300 },
        { "small.bmp", false, 200, 100 },
        { "missing.png", false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        TBitmap bitmap(7, 7);
        // Fitted inside 400 x 400 keeping the aspect: 4000 x 3000 scales by 0.1 to 400 x 300. 200
        // x 100 already fits and stays. A missing file gives an empty bitmap rather than an
        // exception.
        bitmap.LoadThumbnailFromFile(folder.Text(c.File), 400, 400, c.UseEmbedded);
        EXPECT_EQ(c.Width, bitmap.Width());
        EXPECT_EQ(c.Height, bitmap.Height());
        EXPECT_TRUE(c.Width != 0 || bitmap.Empty());
    }
    // A file with the .png name but text content: the thumbnail must come out empty without
    // throwing.
    std::ofstream(folder.Path() / "junk.png") << "not an image";
    TBitmap bitmap;
    bitmap.LoadThumbnailFromFile(folder.Text("junk.png"), 40, 40, false);
    EXPECT_TRUE(bitmap.Empty());
}

// The decoding limit was held against the photo, not against what is decoded of it: a
// valid photo above the limit gave an empty thumbnail, though the JPEG decoder reads it at
// a fraction of its size. The limit still holds for what is decoded whole and for the
// result.
TEST_F(BitmapStreams, ThumbnailsOfPhotosAboveTheDecodingLimit)
{
    lyrimax::test::TempFolder folder;
    {
        TBitmap photo(1600, 1200);
        photo.Clear(0x3366CC);
        photo.SaveToFile(folder.Text("Foto vom Gemeindefest.jpg"));
        photo.SaveToFile(folder.Text("Foto vom Gemeindefest.png"));
    }
    // The global limit is saved and restored at the end. The loop uses only EXPECTs, so the
    // restore is always reached.
    const int64_t limit = fmx::MaxDecodedPixels();
    // 1 << 20 is 1,048,576. The fitted results 400 x 300 (120,000) and 800 x 600 (480,000) stay
    // below it. In 5000 the photo is not enlarged, and its 1,920,000 pixels are above the limit.
    fmx::SetMaxDecodedPixels(int64_t(1) << 20);   // below the photo's 1,920,000 pixels
    struct Case {
        const char* File;
        float Fit;
        int Width, Height;
    } cases[] = {
        { "Foto vom Gemeindefest.jpg", 400, 400, 300 },
        { "Foto vom Gemeindefest.jpg", 800, 800, 600 },
        { "Foto vom Gemeindefest.jpg", 5000, 0, 0 },   // the result is above the limit
        { "Foto vom Gemeindefest.png", 400, 0, 0 },    // decoded whole before it is scaled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.File << " in " << c.Fit);
        TBitmap bitmap(7, 7);
        bitmap.LoadThumbnailFromFile(folder.Text(c.File), c.Fit, c.Fit, false);
        EXPECT_EQ(c.Width, bitmap.Width());
        EXPECT_EQ(c.Height, bitmap.Height());
    }
    fmx::SetMaxDecodedPixels(limit);
}

TEST_F(BitmapStreams, SaveToFileChoosesTheEncoderByExtension)
{
    lyrimax::test::TempFolder folder;
    TBitmap bitmap(2, 2);
    bitmap.Clear(0x123456);
    struct Case {
        const char* Name;
        std::string Magic;
    } cases[] = { { "a.PNG", "\x89PNG" }, { "a.bmp", "BM" }, { "a.jpeg", "\xFF\xD8" }, { "a.jpg", "\xFF\xD8" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bitmap.SaveToFile(folder.Text(c.Name));
        rtl::TMemoryStream bytes;
        bytes.LoadFromFile(folder.Text(c.Name));
        // Only the first Magic.size() bytes are compared, then the file must load back 2 wide.
        EXPECT_EQ(c.Magic, bytes.Bytes().substr(0, c.Magic.size()));
        TBitmap copy;
        copy.LoadFromFile(folder.Text(c.Name));
        EXPECT_EQ(2, copy.Width());
    }
}

TEST_F(BitmapStreams, DebugSaveWritesAFreshFile)
{
    TBitmap bitmap(2, 2);
    testing::internal::CaptureStdout();
    bitmap.DebugSave();
    const std::string line = testing::internal::GetCapturedStdout();
    const size_t at = line.find("DebugSave: ");
    ASSERT_NE(std::string::npos, at);
    // 11 is the length of "DebugSave: ", so name starts at the path.
    std::string name = line.substr(at + 11);
    // The printed line ends in a newline, which is not part of the path.
    while (!name.empty() && name.back() == '\n')
        name.pop_back();
    TBitmap copy;
    copy.LoadFromFile(rtl::FromSystemPath(name));
    EXPECT_EQ(2, copy.Width());
    // The file DebugSave wrote is deleted once it has been read back.
    std::remove(name.c_str());
}
