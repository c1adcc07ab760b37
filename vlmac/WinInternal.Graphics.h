// VLMac.WinInternal.Graphics: the objects that the GDI table keeps behind brush, pen,
// font and bitmap-object handles, and the cursors.
//
// Sections (each topic has its own .cpp behind this header):
//   [objects]  drawing objects behind handles            WinInternal.Graphics.Objects.cpp
//   [cursors]  Windows cursor ids and resources to native cursors   WinInternal.Graphics.cpp
//
// TBrushImpl stands for brushes and pens alike (a LOGBRUSH plus the pen's attributes);
// TBrushImplStock and TPenImplStock are its stock flavours, whose values never change
// after construction. TFontImpl holds the members of a LOGFONT. TBitmapImpl2 is a
// device-independent bitmap on a bitmap context of its own.
//
// Cursors: a Windows cursor id or resource name becomes a native cursor: the standard
// ids map to the theme's cursors or to the module's own images; any other id or name is
// read from an RCDATA resource of the program.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/String.h"
#include "vlmac/MacOS/Graphics.Colors.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace quartz {
class TBitmapContext;
}

namespace native {
class TNativeCursor;
}

namespace vlmac {

// ---- [objects] -----------------------------------------------------------------------

// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

// TBrushImpl's attribute bits.
constexpr DWORD BRUSH_ATTR_STOCK = 0x200;          // a stock object: writes are ignored
constexpr DWORD BRUSH_ATTR_GEOMETRIC_PEN = 0x400;  // a brush standing for a pen
constexpr DWORD BRUSH_ATTR_PEN = 0x800;

// A brush or a pen behind its handle. Every setter stores its value only while the stock
// bit is clear in Attrs: a stock object ignores all writes, Attrs included.
class TBrushImpl : public rtl::TPersistent {
    RTL_CLASS(TBrushImpl, rtl::TPersistent)
public:
    // All zero, Alpha 255.
    TBrushImpl() = default;
    // A pattern brush's bitmap handle goes with it (a stock bitmap stays).
    ~TBrushImpl() override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor value) { store(FColor, value); }
    // The hatch style, or for BS_PATTERN the handle of the pattern bitmap, owned.
    INT_PTR GetlbHatch() const { return FHatch; }
    void SetlbHatch(INT_PTR value) { store(FHatch, value); }
    UINT GetlbStyle() const { return FStyle; }
    void SetlbStyle(UINT value) { store(FStyle, value); }
    BYTE GetAlpha() const { return FAlpha; }
    void SetAlpha(BYTE value) { store(FAlpha, value); }
    // User dash lengths, kept as a copy; nothing draws with them.
    const std::vector<DWORD>& GetStyles() const { return FStyles; }
    void SetStyles(const std::vector<DWORD>& value) { store(FStyles, value); }
    DWORD GetAttrs() const { return FAttrs; }
    void SetAttrs(DWORD value) { store(FAttrs, value); }
    DWORD GetPenWidth() const { return FPenWidth; }
    void SetPenWidth(DWORD value) { store(FPenWidth, value); }
    // PS_* style with its end-cap and join bits.
    DWORD GetPenStyle() const { return FPenStyle; }
    void SetPenStyle(DWORD value) { store(FPenStyle, value); }

    bool IsStock() const { return (FAttrs & BRUSH_ATTR_STOCK) != 0; }
    // Selected as a pen and described as an extended pen.
    bool IsGeometricPen() const { return (FAttrs & BRUSH_ATTR_GEOMETRIC_PEN) != 0; }

protected:
    // Every field but the dash lengths, which are a list of numbers no published kind holds.
    static void Publish(rtl::TClassBuilder& builder);

private:
    // The stock guard of every setter.
    template <class T>
    void store(T& field, const T& value)
    {
        if (!IsStock())
            field = value;
    }

    TColor FColor = 0;
    INT_PTR FHatch = 0;
    UINT FStyle = 0;
    BYTE FAlpha = 255;
    std::vector<DWORD> FStyles;
    DWORD FAttrs = 0;
    DWORD FPenWidth = 0;
    DWORD FPenStyle = 0;
};

class TBrushImplStock : public TBrushImpl {
    RTL_CLASS(TBrushImplStock, TBrushImpl)
public:
    TBrushImplStock(TColor color, INT_PTR hatch, UINT style);
};

class TPenImplStock : public TBrushImpl {
    RTL_CLASS(TPenImplStock, TBrushImpl)
public:
    TPenImplStock(TColor color, DWORD width, DWORD style);
};

// A font behind its handle: the members of a LOGFONT. Fonts have no stock guard.
class TFontImpl : public rtl::TPersistent {
    RTL_CLASS(TFontImpl, rtl::TPersistent)
public:
    // "Helvetica", CharSet 1, Height 11; everything else 0.
    TFontImpl();

    int64_t GetHeight() const { return FHeight; }   // negative: character height in pixels
    void SetHeight(int64_t value) { FHeight = value; }
    int64_t GetWidth() const { return FWidth; }
    void SetWidth(int64_t value) { FWidth = value; }
    int64_t GetEscapement() const { return FEscapement; }   // tenths of a degree
    void SetEscapement(int64_t value) { FEscapement = value; }
    int64_t GetOrientation() const { return FOrientation; }   // tenths of a degree
    void SetOrientation(int64_t value) { FOrientation = value; }
    int64_t GetWeight() const { return FWeight; }
    void SetWeight(int64_t value) { FWeight = value; }
    BYTE GetItalic() const { return FItalic; }
    void SetItalic(BYTE value) { FItalic = value; }
    BYTE GetUnderline() const { return FUnderline; }
    void SetUnderline(BYTE value) { FUnderline = value; }
    BYTE GetStrikeOut() const { return FStrikeOut; }
    void SetStrikeOut(BYTE value) { FStrikeOut = value; }
    BYTE GetCharSet() const { return FCharSet; }
    void SetCharSet(BYTE value) { FCharSet = value; }
    BYTE GetOutPrecision() const { return FOutPrecision; }
    void SetOutPrecision(BYTE value) { FOutPrecision = value; }
    BYTE GetClipPrecision() const { return FClipPrecision; }
    void SetClipPrecision(BYTE value) { FClipPrecision = value; }
    BYTE GetQuality() const { return FQuality; }
    void SetQuality(BYTE value) { FQuality = value; }
    BYTE GetPitchAndFamily() const { return FPitchAndFamily; }
    void SetPitchAndFamily(BYTE value) { FPitchAndFamily = value; }
    const rtl::String& GetFaceName() const { return FFaceName; }
    void SetFaceName(rtl::String value) { FFaceName = std::move(value); }

private:
    BYTE FOutPrecision = 0;
    int64_t FWidth = 0;
    BYTE FUnderline = 0;
    rtl::String FFaceName;
    BYTE FCharSet = 0;
    BYTE FPitchAndFamily = 0;
    BYTE FClipPrecision = 0;
    int64_t FEscapement = 0;
    int64_t FWeight = 0;
    BYTE FQuality = 0;
    BYTE FItalic = 0;
    BYTE FStrikeOut = 0;
    int64_t FOrientation = 0;
    int64_t FHeight = 0;
};

struct TBitmapCreationParams {
    int32_t Width;
    int32_t Height;
    int32_t WidthBytes;
    int32_t Planes;
    int32_t BitCount;
    int32_t Scale;
    const void* Bits;   // initial pixels or null
};

// The same first members, then those taken over from the BITMAPINFOHEADER.
struct TBitmapCreationParamsDIBSection : TBitmapCreationParams {
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

constexpr UINT DIB_RGB_COLORS = 0;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Bytes of one row: width x bits per pixel (24 counting as 32) rounded up to a multiple
// of `alignment` bits. Computed in 64 bits.
int64_t BitmapStride(int64_t width, int32_t bitsPerPixel, int32_t alignment);

// A device-independent bitmap: a bitmap context of Scale x Width by Scale x Height
// pixels. Pixels are always 32 bits wide, whatever BitsPerPixel says; the bytes behind
// Data are in the context's order (see platform/quartz/BitmapContext.h), while GetPixel
// and SetPixel speak TColor (red in the lowest byte).
class TBitmapImpl2 : public rtl::TPersistent {
    RTL_CLASS(TBitmapImpl2, rtl::TPersistent)
public:
    ~TBitmapImpl2() override;

    // Width or height below 1 makes both 1. 1 bit per pixel: rows of WidthBytes x Scale x
    // 4 bytes; 32: rows of WidthBytes. Raises ENotImplemented for other bit counts and
    // EOutOfMemory "CGBitmapContextCreate failed" when no context can be made; rows too
    // short for the width, and initial bits for a bitmap that is not 32 bits per pixel,
    // are assertion failures.
    static std::unique_ptr<TBitmapImpl2> CreateBitmap(const TBitmapCreationParams& P);
    // As CreateBitmap with rows of BitmapStride(Width x Scale, BitCount, 32); the bits
    // pointer receives Data. Palette usage or a section raise ENotImplemented.
    static std::unique_ptr<TBitmapImpl2> CreateDIBSection(const TBitmapCreationParamsDIBSection& P, UINT usage,
        void** bits, HANDLE section, DWORD offset);
    // 32 bits per pixel, Scale 1; the DC is not looked at.
    static std::unique_ptr<TBitmapImpl2> CreateCompatibleBitmap(HDC DC, int32_t width, int32_t height);

    int32_t GetWidth() const { return FWidth; }
    int32_t GetHeight() const { return FHeight; }
    int32_t GetPlanes() const { return FPlanes; }
    int32_t GetBitsPerPixel() const { return FBitsPerPixel; }
    int32_t GetScale() const { return FScale; }
    quartz::TBitmapContext& Context() const { return *FContext; }
    uint8_t* Data() const;

    // Copies rows as they come (no flip, no format conversion) from `bits`, whose rows
    // are BitmapStride(info width x Scale, info bit count, 32) bytes, to the same rows of
    // the bitmap. A first line outside the bitmap sets nothing; the count is clamped to
    // the rows from first to the last. Returns the number of lines set. Palette usage
    // and another bit count are assertion failures.
    int32_t SetDIBits(int32_t first, int32_t count, const void* bits, const tagBITMAPINFO& info, UINT usage);
    // The colour of a pixel; CLR_INVALID (-1) outside the bitmap.
    TColor GetPixel(int32_t X, int32_t Y) const;
    // Sets a pixel; nothing happens outside the bitmap.
    void SetPixel(int32_t X, int32_t Y, TColor value);

    // Own device contexts that have the bitmap selected draw through its context: while
    // any has, DeleteObject refuses the bitmap.
    void Selected() { ++FSelections; }
    void Deselected() { --FSelections; }
    bool IsSelected() const { return FSelections > 0; }

private:
    TBitmapImpl2() = default;
    // The step CreateBitmap and CreateDIBSection share: the bitmap of the given size and
    // format, 1 x 1 when either side is below 1, with its context made for a row base
    // (CreateBitmap: widthBytes; a DIB section: the 32-bit aligned stride of the size it
    // got): for 1 bit per pixel the base x Scale x 4 bytes, at least Width x Scale; for
    // 32 bits (and 24 in a DIB section) the base, at least Width x Scale x 4
    // (assertions). Other bit counts raise; no context raises EOutOfMemory.
    static std::unique_ptr<TBitmapImpl2> create(int32_t width, int32_t height, int32_t planes, int32_t bitCount,
        int32_t scale, bool dibSection, int64_t widthBytes);
    void createContext(int64_t bytesPerRow);
    // Byte offset of a pixel, or -1 outside the bitmap or its memory.
    int64_t pixelOffset(int32_t X, int32_t Y) const;

    int32_t FWidth = 0;
    int32_t FHeight = 0;
    int32_t FPlanes = 0;
    int32_t FBitsPerPixel = 0;
    int32_t FScale = 1;
    int32_t FSelections = 0;
    std::unique_ptr<quartz::TBitmapContext> FContext;
};

// ---- [cursors] -----------------------------------------------------------------------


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
