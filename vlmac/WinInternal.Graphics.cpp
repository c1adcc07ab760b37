/*
 * Turns a Windows cursor id or resource name into a native cursor. LoadNSCursor first looks an id
 * up in idCursors, which sends it to a theme cursor by name or to LoadBuiltInCursor, whose images
 * come from the module's resources, registered on first use. Anything the table does not settle is
 * read as an RCDATA resource: an id becomes a name of "C" plus the id, and a name is used as
 * given. DecodeCursorResource then turns that resource's 1-bit masks into RGBA pixels for a native
 * cursor. A missing or undecodable resource gives the theme's arrow, while a deeper-colour
 * resource gives nullptr.
 */
#include "vlmac/WinInternal.Graphics.h"

#include "platform/native/Cursor.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/Windows.h"

#include <cstdio>
#include <optional>
#include <string>

// builtInImage calls this once, before its first resource read, so that the built-in images can be
// found under BuiltInFolder.
extern "C" void lyrimax_vlmac_cursors_register_resource(void);

namespace vlmac {

namespace {

// Where the module keeps its own cursor images (vlmac/cursors in the source tree).
constexpr char BuiltInFolder[] = "/lyrimax/vlmac/cursors/";

// Flushes after each line so the message shows at once, even when stdout is buffered.
void writeLine(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Assembles `bytes` bytes (at most 4) least significant first; the bytes 0x20 0x00 at `offset`
// give 32. The caller must keep offset + bytes within data.
uint32_t readLE(std::string_view data, size_t offset, size_t bytes)
{
    uint32_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint32_t(uint8_t(data[offset + i])) << (8 * i);
    return value;
}

// Registration happens lazily on the first call and is remembered in a static flag; each call then
// asks for the file under BuiltInFolder.
std::optional<std::string> builtInImage(const char* file)
{
    static bool registered = false;
    if (!registered) {
        lyrimax_vlmac_cursors_register_resource();
        registered = true;
    }
    return rtl::ResourceData(std::string(BuiltInFolder) + file);
}

// The built-in cursors: name, image file, hot spot.
struct TBuiltIn {
    rtl::StringView Name;
    const char* File;
    int HotX;
    int HotY;
};
// LoadBuiltInCursor matches names here exactly and scans in order; the hot spots are pixel
// positions in each image.
constexpr TBuiltIn builtIns[] = {
    { u"Wait", "Wait.png", 10, 10 },
    { u"SizeAll", "SizeAll.png", 10, 10 },
    { u"SizeNWSE", "SizeNWSE.png", 10, 10 },
    { u"SizeNESW", "SizeNESW.png", 10, 10 },
    { u"AppStarting", "Wait.png", 10, 10 },   // the same picture as "Wait"
    { u"Help", "Help.png", 10, 10 },
    { u"None", "None.gif", 0, 0 },
};

// What an id of the table gives: a theme cursor by name, a built-in, or nothing here.
struct TIdCursor {
    WORD Id;
    const char* SystemName;        // nullptr: not a theme cursor
    rtl::StringView BuiltInName;   // empty: not a built-in
};
// The first row with a matching id wins. A SystemName goes straight to the theme; otherwise
// BuiltInName goes to LoadBuiltInCursor, and a failure there falls through to the resource lookup.
constexpr TIdCursor idCursors[] = {
    { 0, nullptr, u"None" },
    { 32512, "default", u"" },      // IDC_ARROW
    { 32513, "text", u"" },         // IDC_IBEAM
    { 32514, nullptr, u"Wait" },    // IDC_WAIT
    { 32515, "crosshair", u"" },    // IDC_CROSS
    { 32640, nullptr, u"SizeAll" }, // IDC_SIZE
    { 32641, nullptr, u"Icon" },    // IDC_ICON: no such built-in (the unknown-cursor line)
    { 32642, nullptr, u"SizeNWSE" },
    { 32643, nullptr, u"SizeNESW" },
    { 32644, "ew-resize", u"" },    // IDC_SIZEWE
    { 32645, "ns-resize", u"" },    // IDC_SIZENS
    { 32646, nullptr, u"SizeAll" }, // IDC_SIZEALL
    { 32648, "not-allowed", u"" },  // IDC_NO
    { 32649, "pointer", u"" },      // IDC_HAND
    { 32650, nullptr, u"AppStarting" },
    { 32651, nullptr, u"Help" },
    { 32763, "copy", u"" },
    { 32764, "ns-resize", u"" },
    { 32765, "ew-resize", u"" },
    { 32766, "copy", u"" },
    { 32767, "not-allowed", u"" },
};

// The fallback wherever a resource is missing or cannot be made into a cursor.
std::unique_ptr<native::TNativeCursor> arrow()
{
    return native::TNativeCursor::FromName("default");
}

}

TCursorDecodeResult DecodeCursorResource(std::string_view data, TCursorImage& image)
{
    constexpr size_t HotSpotSize = 4;
    constexpr size_t HeaderSize = 40;
    constexpr size_t ColourTableSize = 8;
    // 44 bytes cover the hot spot and every header field read below, so readLE stays inside data.
    if (data.size() < HotSpotSize + HeaderSize)
        return TCursorDecodeResult::Invalid;
    const int hotX = int(readLE(data, 0, 2));
    const int hotY = int(readLE(data, 2, 2));
    // Header fields sit after the 4-byte hot spot: width at 8, height at 12, bit count at 18.
    const auto biWidth = int32_t(readLE(data, 8, 4));
    const auto biHeight = int32_t(readLE(data, 12, 4));
    unsigned bitCount = readLE(data, 18, 2);
    // A bit count of 0 is read as 1, so such a resource decodes as a monochrome cursor.
    if (bitCount == 0)
        bitCount = 1;
    if (bitCount != 1)
        return TCursorDecodeResult::DeepColor;
    const int64_t width = biWidth;
    // biHeight counts both masks stacked, so a 32 x 64 header gives a 32-pixel-high cursor.
    const int64_t height = biHeight / 2;
    if (width <= 0 || height <= 0)
        return TCursorDecodeResult::Invalid;
    // Rows are padded to 32 bits: width 20 or 32 gives 4 bytes. For 32 x 32 the masks are 128
    // bytes each, XOR at 52, AND at 180, so 308 bytes are needed.
    const int64_t rowBytes = (width + 31) / 32 * 4;
    const int64_t maskBytes = height * rowBytes;
    const int64_t xorOffset = int64_t(HotSpotSize + HeaderSize + ColourTableSize);
    const int64_t andOffset = xorOffset + maskBytes;
    if (andOffset + maskBytes > int64_t(data.size()))
        return TCursorDecodeResult::Invalid;

    image.Width = int(width);
    image.Height = int(height);
    image.HotX = hotX;
    image.HotY = hotY;
    // Zero-filled first, so pixels no mask bit touches, such as those past the last whole byte of
    // a row, stay transparent black.
    image.Rgba.assign(size_t(width * height * 4), 0);
    for (int64_t r = 0; r < height; ++r) {
        const int64_t maskRow = height - 1 - r;   // the masks are stored bottom-up
        const auto* xorRow = reinterpret_cast<const uint8_t*>(data.data() + xorOffset + maskRow * rowBytes);
        const auto* andRow = reinterpret_cast<const uint8_t*>(data.data() + andOffset + maskRow * rowBytes);
        uint8_t* out = image.Rgba.data() + size_t(r * width * 4);
        for (int64_t b = 0; b < width / 8; ++b)
            for (int bit = 0; bit < 8; ++bit) {
                uint8_t* pixel = out + (b * 8 + bit) * 4;
                // Bit 7 of each byte is the leftmost of its eight pixels.
                const uint8_t mask = uint8_t(0x80 >> bit);
                if (xorRow[b] & mask)
                    pixel[0] = pixel[1] = pixel[2] = 255;
                if (!(andRow[b] & mask))
                    pixel[3] = 255;
            }
    }
    return TCursorDecodeResult::Ok;
}

// Found by exact name; a known name whose image cannot be read gives nullptr without writing the
// message.
std::unique_ptr<native::TNativeCursor> LoadBuiltInCursor(rtl::StringView name)
{
    for (const TBuiltIn& builtIn : builtIns) {
        if (name != builtIn.Name)
            continue;
        std::optional<std::string> bytes = builtInImage(builtIn.File);
        return bytes ? native::TNativeCursor::FromImage(*bytes, builtIn.HotX, builtIn.HotY) : nullptr;
    }
    writeLine("LoadBuiltInCursor: Unknown Cursor");
    return nullptr;
}

std::unique_ptr<native::TNativeCursor> LoadNSCursor(HINSTANCE instance, LPCWSTR cursorName)
{
    const auto value = reinterpret_cast<uintptr_t>(cursorName);
    const bool isId = IS_INTRESOURCE(cursorName);
    if (isId) {
        for (const TIdCursor& row : idCursors) {
            if (row.Id != value)
                continue;
            if (row.SystemName)
                return native::TNativeCursor::FromName(row.SystemName);
            if (std::unique_ptr<native::TNativeCursor> cursor = LoadBuiltInCursor(row.BuiltInName))
                return cursor;
            // An id row that gave no cursor stops the scan and goes on to the resource lookup.
            break;
        }
        // Looked up again as the resource named "UpArrow", through the name path below.
        if (value == 32516)   // IDC_UPARROW
            return LoadNSCursor(instance, u"UpArrow");
    }

    // Id 100, for example, is looked up as the resource "C100".
    const rtl::String resourceName = isId ? u"C" + rtl::IntToStr(int64_t(value)) : rtl::String(cursorName);
    std::optional<std::string> resource = rtl::FindResource(instance, resourceName, rtl::RT_RCDATA);
    if (!resource)
        return arrow();
    TCursorImage image;
    switch (DecodeCursorResource(*resource, image)) {
    case TCursorDecodeResult::Ok:
        if (auto cursor = native::TNativeCursor::FromPixels(image.Width, image.Height, std::move(image.Rgba),
                                                           image.HotX, image.HotY))
            return cursor;
        // Pixels that decoded but made no native cursor still give the arrow.
        return arrow();
    case TCursorDecodeResult::DeepColor:
        writeLine("Cursor.BitCount > 1 is not implemented.");
        // Unlike the other failures, a deep-colour resource gives no cursor at all.
        return nullptr;
    case TCursorDecodeResult::Invalid:
        break;
    }
    return arrow();
}

}
