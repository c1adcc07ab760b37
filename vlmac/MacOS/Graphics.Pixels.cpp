// VLMac.Graphics, pixels: the bitmap's pixel map, transparency and mask.
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.BitmapHelper.h"

#include "platform/fmx/Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cstring>

namespace vlmac {

namespace {

uint32_t wordAt(const uint8_t* p)
{
    uint32_t word;
    std::memcpy(&word, p, 4);   // little-endian: 0xAABBGGRR
    return word;
}

void putWord(uint8_t* p, uint32_t word)
{
    std::memcpy(p, &word, 4);
}

// Enters a new bitmap as type 5, owned by the table; 0 when the table is full.
HBITMAP enterOwned(std::unique_ptr<TBitmap> bitmap)
{
    const HBITMAP handle = bitmap->Handle();
    if (handle == 0)
        return 0;
    GdiTable().AdoptObject(DWORD(handle));
    bitmap.release();
    return handle;
}

}

// ---- the pixel map ---------------------------------------------------------------------

fmx::TBitmapData& TBitmap::openMap()
{
    if (!FMap) {
        auto map = std::make_unique<fmx::TBitmapData>();
        FMXBitmap().Map(fmx::TMapAccess::ReadWrite, *map);
        FMap = std::move(map);
    }
    return *FMap;
}

void TBitmap::BeforeDestruction()
{
    if (FMap) {
        ScanLineDone();
        throw EProgrammerNotFound(u"Unbalanced call to ScanLine / ScanLine Done");
    }
    TGraphic::BeforeDestruction();
}

uint8_t* TBitmap::GetScanline(int32_t Row)
{
    if (Row < 0 || Row >= GetHeight())
        throw EInvalidGraphicOperation(u"Scan line index out of range");
    fmx::TBitmapData& map = openMap();
    return map.Data ? map.Data + size_t(Row) * size_t(map.Pitch) : nullptr;
}

void TBitmap::ScanLineDone()
{
    if (!FMap)
        return;
    FMXBitmap().Unmap(*FMap);
    FMap.reset();
}

TColor TBitmap::GetPixels(int32_t X, int32_t Y)
{
    if (X < 0 || Y < 0 || X >= GetWidth() || Y >= GetHeight())
        return TColor(CLR_INVALID);
    return AlphaColorToColor(openMap().GetPixel(X, Y));
}

void TBitmap::SetPixels(int32_t X, int32_t Y, TColor Value)
{
    if (X < 0 || Y < 0 || X >= GetWidth() || Y >= GetHeight())
        return;
    openMap().SetPixel(X, Y, ToAlphaColor(Value));
}

int32_t TBitmap::BytesPerPixel() const
{
    return PixelFormatBytes(FMXPixelFormat());
}

fmx::TPixelFormat TBitmap::FMXPixelFormat() const
{
    return FMXBitmap().PixelFormat();
}

void TBitmap::Clear(TColor Color)
{
    ScanLineDone();
    FMXBitmap().Clear(ToAlphaColor(Color));
}

void TBitmap::ClearMakeTransparent()
{
    ScanLineDone();
    FMXBitmap().Clear(0);
}

// ---- transparency and mask -------------------------------------------------------------

TColor TBitmap::GetTransparentColor()
{
    TColor color;
    if (FTransparentColor != clDefault)
        color = ColorToRGB(FTransparentColor);
    else if (GetMonochrome())
        color = 0xFFFFFF;
    else
        color = TCanvasCHelper::Pixels(Canvas(), 0, GetHeight() - 1);
    return color | 0x02000000;
}

void TBitmap::SetTransparentColor(TColor Value)
{
    if (Value == FTransparentColor)
        return;
    FTransparentMode = Value == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    FTransparentColor = Value;
}

void TBitmap::SetTransparentMode(TTransparentMode Value)
{
    if (Value == FTransparentMode)
        return;
    if (Value == TTransparentMode::tmFixed)
        SetTransparentColor(GetTransparentColor());
    else
        SetTransparentColor(clDefault);
}

void TBitmap::Draw(fmx::TCanvas& ACanvas, const rtl::TRect& Rect)
{
    const rtl::TRectF destination { float(Rect.Left), float(Rect.Top), float(Rect.Right), float(Rect.Bottom) };
    const rtl::TRectF source { 0, 0, float(GetWidth()), float(GetHeight()) };
    if (!GetTransparent()) {
        ACanvas.DrawBitmap(FMXBitmap(), source, destination, 1, false);
        return;
    }
    // A copy whose pixels of the transparent colour are cleared.
    TBitmap copy;
    copy.Assign(this);
    const TAlphaColor key = ToAlphaColor(GetTransparentColor() & 0xFFFFFF);
    fmx::TBitmapData data;
    if (copy.Map(fmx::TMapAccess::ReadWrite, data)) {
        if (data.BytesPerPixel() == 4)
            for (int y = 0; y < data.Height; ++y)
                for (int x = 0; x < data.Width; ++x)
                    if (data.GetPixel(x, y) == key)
                        data.SetPixel(x, y, 0);
        copy.Unmap(data);
    }
    ACanvas.DrawBitmap(copy.FMXBitmap(), source, destination, 1, false);
}

HBITMAP CreateMaskBitmap(HBITMAP Bitmap, TColor Color)
{
    TBitmap* source = GdiTable().GetBitmap(DWORD(Bitmap));
    rtl::Assert(source != nullptr);
    auto mask = std::make_unique<TBitmap>(source->Width(), source->Height());
    rtl::Assert(source->FMXPixelFormat() == fmx::TPixelFormat::RGBA
                && mask->FMXPixelFormat() == fmx::TPixelFormat::RGBA);
    fmx::TBitmapData in;
    fmx::TBitmapData out;
    if (source->Map(fmx::TMapAccess::Read, in)) {
        if (mask->Map(fmx::TMapAccess::Write, out)) {
            const uint32_t match = uint32_t(Color) | 0xFF000000u;
            for (int y = 0; y < std::min(in.Height, out.Height); ++y)
                for (int x = 0; x < std::min(in.Width, out.Width); ++x) {
                    const uint8_t* p = in.Data + size_t(y) * in.Pitch + size_t(x) * 4;
                    putWord(out.Data + size_t(y) * out.Pitch + size_t(x) * 4,
                        wordAt(p) == match ? 0xFF0000FFu : 0xFF000000u);
                }
            mask->Unmap(out);
        }
        source->Unmap(in);
    }
    return enterOwned(std::move(mask));
}

void TBitmap::MaskHandleNeeded()
{
    if (FMaskValid && FMaskBitsValid)
        return;
    if (const HBITMAP old = std::exchange(FImage->FMaskHandle, 0); old != 0)
        DeleteObject(old);
    FImage->FMaskHandle = CreateMaskBitmap(Handle(), GetTransparentColor());
    FMaskValid = true;
    FMaskBitsValid = true;
}

HBITMAP TBitmap::GetMaskHandle()
{
    MaskHandleNeeded();
    return FImage->FMaskHandle;
}

void TBitmap::Mask(TColor TransparentColor)
{
    const HBITMAP mask = CreateMaskBitmap(Handle(), ColorToRGB(TransparentColor));
    Assign(GdiTable().GetBitmap(DWORD(mask)));
    DeleteObject(mask);
    Changed(this);
}

// ---- pixel blocks ----------------------------------------------------------------------

void TBitmap::DrawBitmap(int32_t X, int32_t Y, TBitmap& Bitmap)
{
    ScanLineDone();
    TBitmapHelper::DrawBitmap(FMXBitmap(), X, Y, Bitmap.FMXBitmap());
}

void TBitmap::DrawBlock(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight, TBitmap& SrcBitmap, int32_t SrcX,
    int32_t SrcY)
{
    ScanLineDone();
    TBitmapHelper::DrawBlock(FMXBitmap(), X, Y, AWidth, AHeight, SrcBitmap.FMXBitmap(), SrcX, SrcY);
}

void TBitmap::CopyFromBitmap(TBitmap& Source, const rtl::TRect& SrcRect, int32_t DstX, int32_t DstY)
{
    ScanLineDone();
    TBitmapHelper::CopyFromBitmap(FMXBitmap(), Source.FMXBitmap(), SrcRect, DstX, DstY);
}

int32_t BytesPerScanline(int32_t PixelsPerScanline, int32_t BitsPerPixel, int32_t Alignment)
{
    const int64_t alignment = Alignment > 0 ? Alignment : 1;
    const int64_t bits = int64_t(PixelsPerScanline) * BitsPerPixel;
    // The low bits are cleared, not divided away: a negative width rounds down, as the
    // callers that measure with it expect.
    return int32_t(((bits + alignment - 1) & ~(alignment - 1)) / 8);
}

}
