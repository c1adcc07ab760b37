// VLMac.WinInternal.Graphics, cursors: turns a Windows cursor id or resource name into
// a native cursor: the standard ids map to the theme's cursors or to the module's own
// images; any other id or name is read from an RCDATA resource of the program.
#pragma once

#include "platform/rtl/String.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace native {
class TNativeCursor;
}

namespace vlmac {

// A cursor resource decoded to pixels.
struct TCursorImage {
    int Width = 0;
    int Height = 0;
    int HotX = 0;
    int HotY = 0;
    std::vector<uint8_t> Rgba;   // Width * Height * 4, straight alpha, top row first
};

enum class TCursorDecodeResult {
    Ok,
    Invalid,     // too short for what its header says, or no pixels: no cursor of its own
    DeepColor,   // more than one bit per pixel: not supported
};

// Decodes a cursor resource: hot spot (two 16-bit values), BITMAPINFOHEADER, the 1-bit
// colour table, then the XOR and AND masks bottom-up. XOR 1 makes a pixel white, AND 0
// makes it opaque; only the whole bytes of each row count. Reads only within `data`.
TCursorDecodeResult DecodeCursorResource(std::string_view data, TCursorImage& image);

// The module's own cursor of that name ("Wait", "SizeAll", "SizeNWSE", "SizeNESW",
// "AppStarting", "Help", "None"; exact case). Any other name writes "LoadBuiltInCursor:
// Unknown Cursor" to standard output and gives nullptr.
std::unique_ptr<native::TNativeCursor> LoadBuiltInCursor(rtl::StringView name);

// The cursor of an id (a value up to 0xFFFE) or a resource name (a larger value: the
// address of a zero-terminated name). Ids and names without a cursor of their own give
// the arrow, as does a missing or damaged resource; a resource of more than one bit
// per pixel writes "Cursor.BitCount > 1 is not implemented." and gives nullptr.
std::unique_ptr<native::TNativeCursor> LoadNSCursor(HINSTANCE instance, LPCWSTR cursorName);

}
