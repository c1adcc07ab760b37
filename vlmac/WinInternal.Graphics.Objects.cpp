/*
 * Implements the brush, pen and font objects behind GDI handles, and a bitmap object backed by a
 * CoreGraphics bitmap context. Brushes expose their fields as published properties, and stock
 * brushes and pens are marked by attribute bits. Bitmaps are built by create, which fixes the
 * size, scale and row length and then makes the context; Data exposes that context's pixel buffer.
 * Each write here marks the context dirty, and pixel reads and writes flush it first.
 */
#include "vlmac/WinInternal.Graphics.h"

#include "platform/quartz/BitmapContext.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/WinInternal.h"

#include <algorithm>
#include <cstring>

namespace vlmac {

// ---- TBrushImpl -----------------------------------------------------------------------

void TBrushImpl::Publish(rtl::TClassBuilder& builder)
{
    using T = TBrushImpl;
    // Color carries colour type info so it reads and writes as a colour; the other properties are
    // plain integers.
    builder.Integer(u"Color", &T::GetColor, &T::SetColor, &TypeInfoColor());
    builder.Integer(u"lbHatch", &T::GetlbHatch, &T::SetlbHatch);
    builder.Integer(u"lbStyle", &T::GetlbStyle, &T::SetlbStyle);
    builder.Integer(u"Alpha", &T::GetAlpha, &T::SetAlpha);
    builder.Integer(u"Attrs", &T::GetAttrs, &T::SetAttrs);
    builder.Integer(u"PenWidth", &T::GetPenWidth, &T::SetPenWidth);
    builder.Integer(u"PenStyle", &T::GetPenStyle, &T::SetPenStyle);
}

TBrushImpl::~TBrushImpl()
{
    // A pattern brush's hatch is the handle of its pattern, which is deleted together with the
    // brush.
    if (FStyle == BS_PATTERN && FHatch != 0)
        GdiTable().DeleteHandle(static_cast<DWORD>(FHatch));
}

TBrushImplStock::TBrushImplStock(TColor color, INT_PTR hatch, UINT style)
{
    SetColor(color);
    SetlbHatch(hatch);
    SetlbStyle(style);
    SetAttrs(BRUSH_ATTR_STOCK);
}

TPenImplStock::TPenImplStock(TColor color, DWORD width, DWORD style)
{
    SetColor(color);
    SetPenWidth(width);
    SetPenStyle(style);
    // Pens are brush objects flagged with BRUSH_ATTR_PEN, which is why the GDI table answers a pen
    // handle with a TBrushImpl.
    SetAttrs(BRUSH_ATTR_PEN | BRUSH_ATTR_STOCK);
}

TFontImpl::TFontImpl()
    : FFaceName(u"Helvetica"), FCharSet(1), FHeight(11)
{
}

// ---- TBitmapImpl2 ---------------------------------------------------------------------

int64_t BitmapStride(int64_t width, int32_t bitsPerPixel, int32_t alignment)
{
    // 24-bit pixels are stored as 32-bit words. With alignment 32, width 10 at 24 bits gives 320
    // bits, or 40 bytes, and width 3 at 1 bit rounds 3 bits up to 32, or 4 bytes.
    if (bitsPerPixel == 24)
        bitsPerPixel = 32;
    const int64_t bits = width * bitsPerPixel;
    // An alignment of 0 or below leaves the bits unaligned, and the division by 8 then drops a
    // partial byte.
    const int64_t aligned = alignment > 0 ? (bits + alignment - 1) / alignment * alignment : bits;
    return aligned / 8;
}

namespace {

// CoreGraphics' "no alpha, fourth byte unused" layout.
constexpr uint32_t kBitmapInfo = quartz::kCGImageAlphaNoneSkipLast;

[[noreturn]] void BitCountNotImplemented()
{
    throw rtl::ENotImplemented(u"TBitmapImpl2.CreateBitmap BitCount");
}

}

TBitmapImpl2::~TBitmapImpl2() = default;

uint8_t* TBitmapImpl2::Data() const
{
    return FContext ? FContext->Data() : nullptr;
}

void TBitmapImpl2::createContext(int64_t bytesPerRow)
{
    // The context is sized in device pixels: scale 2 on a 10 x 5 bitmap makes a 20 x 10 context
    // with 8 bits per component.
    const int64_t scale = FScale;
    // A row length of 0 or below makes no context, and the check below reports that as out of
    // memory.
    if (bytesPerRow > 0)
        FContext = quartz::TBitmapContext::Create(size_t(scale * FWidth), size_t(scale * FHeight), 8,
            size_t(bytesPerRow), kBitmapInfo);
    if (!FContext)
        throw rtl::EOutOfMemory(u"CGBitmapContextCreate failed");
}

std::unique_ptr<TBitmapImpl2> TBitmapImpl2::create(int32_t width, int32_t height, int32_t planes, int32_t bitCount,
    int32_t scale, bool dibSection, int64_t widthBytes)
{
    rtl::Assert(scale >= 1);
    std::unique_ptr<TBitmapImpl2> bitmap(new TBitmapImpl2);
    bitmap->FPlanes = planes;
    bitmap->FBitsPerPixel = bitCount;
    bitmap->FScale = scale;
    // Either side below 1 makes the bitmap 1 x 1: two negative sizes must not pass as a
    // positive area.
    const bool tooSmall = width < 1 || height < 1;
    // Without this, width -3 and height -4 would multiply to a positive area of 12.
    bitmap->FWidth = tooSmall ? 1 : width;
    bitmap->FHeight = tooSmall ? 1 : height;
    // A DIB section's rows are measured for the size the bitmap gets.
    int64_t bytesPerRow = dibSection ? BitmapStride(int64_t(bitmap->FWidth) * scale, bitCount, 32) : widthBytes;
    const int64_t pixels = int64_t(bitmap->FWidth) * scale;
    switch (bitCount) {
    case 1:
        // A 1-bit row length is multiplied by scale x 4 for the 32-bit context: widthBytes 2 at
        // scale 2 becomes 16 bytes.
        bytesPerRow = bytesPerRow * scale * 4;
        rtl::Assert(bytesPerRow >= pixels);
        break;
    case 24:
        // 24 bits is accepted only for DIB sections, whose stride was already measured as 32 bits
        // per pixel.
        if (!dibSection)
            BitCountNotImplemented();
        [[fallthrough]];
    case 32:
        // A 32-bit row needs 4 bytes per device pixel: width 10 at scale 2 needs at least 80.
        rtl::Assert(bytesPerRow >= pixels * 4);
        break;
    default:
        BitCountNotImplemented();
    }
    bitmap->createContext(bytesPerRow);
    return bitmap;
}

std::unique_ptr<TBitmapImpl2> TBitmapImpl2::CreateBitmap(const TBitmapCreationParams& P)
{
    std::unique_ptr<TBitmapImpl2> bitmap = create(P.Width, P.Height, P.Planes, P.BitCount, P.Scale, false,
        P.WidthBytes);
    if (P.Bits) {
        rtl::Assert(P.BitCount == 32);
        // Width 10, height 5 and scale 2 give 10 x 2 x 2 x 5 x 4 = 800 bytes, and the copy is
        // capped at the context's buffer size.
        const int64_t bytes = int64_t(bitmap->FWidth) * P.Scale * P.Scale * bitmap->FHeight * 4;
        std::memcpy(bitmap->Data(), P.Bits, size_t(std::min<int64_t>(bytes, int64_t(bitmap->FContext->DataSize()))));
        bitmap->FContext->MarkDirty();
    }
    return bitmap;
}

std::unique_ptr<TBitmapImpl2> TBitmapImpl2::CreateDIBSection(const TBitmapCreationParamsDIBSection& P, UINT usage,
    void** bits, HANDLE section, DWORD offset)
{
    if (usage != DIB_RGB_COLORS)
        throw rtl::ENotImplemented(u"CreateDibSection: Palette images not supported");
    if (section != 0 || offset != 0)
        throw rtl::ENotImplemented(u"CreateDIBSection: hSection, dwOffset not implemented (must be 0)");
    std::unique_ptr<TBitmapImpl2> bitmap = create(P.Width, P.Height, P.Planes, P.BitCount, P.Scale, true, 0);
    // The caller gets the context's own buffer, so its writes change the bitmap directly.
    if (bits)
        *bits = bitmap->Data();
    if (P.Bits) {
        tagBITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(tagBITMAPINFOHEADER);
        // The header carries the requested width and height, not the 1 x 1 that a non-positive
        // size became.
        info.bmiHeader.biWidth = P.Width;
        info.bmiHeader.biHeight = P.Height;
        info.bmiHeader.biPlanes = WORD(P.Planes);
        info.bmiHeader.biBitCount = WORD(P.BitCount);
        bitmap->SetDIBits(0, bitmap->FHeight, P.Bits, info, DIB_RGB_COLORS);
    }
    return bitmap;
}

std::unique_ptr<TBitmapImpl2> TBitmapImpl2::CreateCompatibleBitmap(HDC, int32_t width, int32_t height)
{
    // Rows of width x 4 bytes, in 64 bits: a huge width fails to make a context instead
    // of wrapping round.
    const int64_t rowBytes = int64_t(width) * 4;
    // Width 600,000,000 gives 2,400,000,000 row bytes, which is clamped to INT32_MAX.
    TBitmapCreationParams params { width, height, int32_t(std::clamp<int64_t>(rowBytes, INT32_MIN, INT32_MAX)),
        1, 32, 1, nullptr };
    return CreateBitmap(params);
}

int32_t TBitmapImpl2::SetDIBits(int32_t first, int32_t count, const void* bits, const tagBITMAPINFO& info, UINT usage)
{
    rtl::Assert(usage == DIB_RGB_COLORS);
    // Nothing is copied, and 0 is returned, for a start row outside the bitmap or for no source.
    if (first < 0 || first >= FHeight || !bits)
        return 0;
    const int64_t scale = FScale;
    // Source rows follow the DIB rule of 32-bit alignment at the bitmap's scale: biWidth 10 at 32
    // bits and scale 2 gives 80 bytes.
    const int64_t sourceRow = BitmapStride(int64_t(info.bmiHeader.biWidth) * scale, info.bmiHeader.biBitCount, 32);
    // The bitmap's rows as its context lays them out: the row length it was made with.
    const int64_t targetRow = int64_t(FContext->BytesPerRow());
    // Lines are limited to the rows left from first: first 3 and count 10 on a height of 5 copies
    // 2.
    const int32_t lines = int32_t(std::clamp<int64_t>(count, 0, int64_t(FHeight) - first));
    rtl::Assert(info.bmiHeader.biBitCount == FBitsPerPixel, u"not implemented");
    if (sourceRow <= 0)
        return 0;

    auto* source = static_cast<const uint8_t*>(bits);
    uint8_t* target = Data();
    const int64_t size = int64_t(FContext->DataSize());
    // Each row copies the shorter of the two row lengths, so neither row overruns.
    const int64_t rowBytes = std::min(sourceRow, targetRow);
    for (int64_t line = first; line < int64_t(first) + lines; ++line) {
        const int64_t at = line * targetRow;
        // A row that reaches the buffer's end is cut there, and copying stops once a row would
        // start past it.
        const int64_t n = std::min(rowBytes, size - at);
        if (n <= 0)
            break;
        std::memcpy(target + at, source + line * sourceRow, size_t(n));
    }
    FContext->MarkDirty();
    return lines;
}

int64_t TBitmapImpl2::pixelOffset(int32_t X, int32_t Y) const
{
    // Coordinates are in logical pixels; a point off the bitmap, or a missing context, gives -1.
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight || !FContext)
        return -1;
    // Every pixel is a 32-bit word, whatever BitsPerPixel says.
    const int64_t scale = FScale;
    // The first device pixel of a logical one: X 2 and Y 1 at scale 2 with 80-byte rows give 16 +
    // 160 = 176.
    const int64_t offset = 4 * int64_t(X) * scale + int64_t(Y) * int64_t(FContext->BytesPerRow()) * scale;
    if (offset + 4 > int64_t(FContext->DataSize()))
        return -1;
    return offset;
}

TColor TBitmapImpl2::GetPixel(int32_t X, int32_t Y) const
{
    const int64_t offset = pixelOffset(X, Y);
    if (offset < 0)
        return TColor(CLR_INVALID);
    // Flushed first, so the buffer holds what was drawn on the context.
    FContext->Flush();
    uint32_t pixel;
    std::memcpy(&pixel, Data() + offset, 4);
    // The context's word is 0xXXRRGGBB; a TColor has red in the lowest byte.
    return TColor(((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16));
}

void TBitmapImpl2::SetPixel(int32_t X, int32_t Y, TColor value)
{
    const int64_t offset = pixelOffset(X, Y);
    if (offset < 0)
        return;
    const auto color = uint32_t(value);
    // The reverse swap: TColor 0x332211 writes the word 0x00112233, so GetPixel returns the same
    // colour, and the TColor's top byte is dropped.
    const uint32_t pixel = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    FContext->Flush();
    std::memcpy(Data() + offset, &pixel, 4);
    FContext->MarkDirty();
}

}
