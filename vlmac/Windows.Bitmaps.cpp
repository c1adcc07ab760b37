// VLMac.Windows [bitmaps]: bitmaps behind handles, their bits, and block transfers
// between device contexts.
#include "vlmac/Windows.h"

#include "platform/fmx/Bitmap.h"
#include "platform/quartz/Image.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.Private.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/WinInternal.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vlmac {

namespace {

// Enters a new bitmap as type 5, owned by the table; 0 with last error 14 when full, or
// when the platform could not make the pixels of a bitmap that has a size (too large).
HBITMAP enterBitmap(std::unique_ptr<TBitmapImpl> bitmap, bool sized)
{
    if (sized && (bitmap->FMXBitmap().Width() == 0 || bitmap->FMXBitmap().Height() == 0)) {
        SetLastError(ERROR_OUTOFMEMORY);
        return 0;
    }
    const HBITMAP handle = bitmap->Handle();
    if (handle == 0) {
        SetLastError(ERROR_OUTOFMEMORY);
        return 0;
    }
    GdiTable().AdoptObject(DWORD(handle));
    bitmap.release();
    return handle;
}

// A row of `width` pixels of `bitsPerPixel`, padded to 16 bits.
size_t rowBytes16(int64_t width, unsigned bitsPerPixel)
{
    return size_t((width * bitsPerPixel + 15) / 16 * 2);
}

// The drawing context of a device context: a canvas's while it has a scene open, an
// own device context's target.
cairo_t* contextOf(HDC hdc)
{
    return TDCImpl::GetCGContextOfDC(hdc);
}

bool is32BitRgb(const tagBITMAPINFO* info, UINT usage)
{
    return info && info->bmiHeader.biPlanes == 1 && info->bmiHeader.biBitCount == 32
           && info->bmiHeader.biCompression == 0 && usage == DIB_RGB_COLORS;
}

// Copies `count` pixels between the caller's blue, green, red order (of `callerBytes`
// bytes each: 3, or 4 with alpha) and the mapped bitmap's red, green, blue, alpha. Three
// bytes become an opaque pixel.
void bgrToRgba(uint8_t* rgba, const uint8_t* bgr, size_t count, size_t callerBytes)
{
    for (size_t i = 0; i < count; ++i, rgba += 4, bgr += callerBytes) {
        rgba[0] = bgr[2];
        rgba[1] = bgr[1];
        rgba[2] = bgr[0];
        rgba[3] = callerBytes == 4 ? bgr[3] : 0xFF;
    }
}

void rgbaToBgra(uint8_t* bgra, const uint8_t* rgba, size_t count)
{
    for (size_t i = 0; i < count; ++i, bgra += 4, rgba += 4) {
        bgra[0] = rgba[2];
        bgra[1] = rgba[1];
        bgra[2] = rgba[0];
        bgra[3] = rgba[3];
    }
}

// Copies 32-bit rows between caller memory (rows of |biWidth| pixels, blue first as in
// Win32) and the mapped pixels (red first): at most the bitmap's rows and the lines asked
// for, each at most the shorter row.
void copyRows(const fmx::TBitmapData& data, uint8_t* caller, const tagBITMAPINFO& info, UINT lines, bool toBitmap)
{
    const size_t callerRow = size_t(std::llabs(int64_t(info.bmiHeader.biWidth))) * 4;
    const size_t pixels = std::min(callerRow, size_t(data.Pitch)) / 4;
    const size_t rows = std::min(size_t(lines), size_t(data.Height));
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* mapped = data.Data + y * size_t(data.Pitch);
        uint8_t* bits = caller + y * callerRow;
        if (toBitmap)
            bgrToRgba(mapped, bits, pixels, 4);
        else
            rgbaToBgra(bits, mapped, pixels);
    }
}

}

// ---- bitmaps ---------------------------------------------------------------------------

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    auto bitmap = std::make_unique<TBitmapImpl>(nWidth, nHeight);
    if (nWidth > 0 && nHeight > 0 && bitmap->FMXBitmap().Width() == 0)
        return enterBitmap(std::move(bitmap), true);   // too large: fails before its bits are read
    if (nBitCount == 1)
        bitmap->SetMonochrome(true);
    else if (nBitCount != 24 && nBitCount != 32)
        NotImplemented(u"CreateBitmap BitCount not supported");
    int64_t width = nWidth;
    int64_t height = nHeight;
    if (width == 0 || height == 0)
        width = height = 1;
    if (lpBits && nBitCount == 1) {
        const HBITMAP own = bitmap->Handle();
        CreateBitmap_SetBitmapBits(own, DWORD(rowBytes16(bitmap->Width(), 1) * size_t(bitmap->Height())), 1, lpBits);
    } else if (lpBits) {
        fmx::TBitmapData data;
        if (bitmap->Map(fmx::TMapAccess::Write, data)) {
            // The caller's rows are padded to 16 bits; nothing is read past the rows
            // expected, nothing written past the bitmap.
            const size_t callerRow = rowBytes16(width, nBitCount);
            const size_t expected = callerRow * std::max<UINT>(nPlanes, 1) * size_t(std::llabs(height));
            const auto* bits = static_cast<const uint8_t*>(lpBits);
            if (nBitCount == 32) {
                const size_t count = std::min(expected, size_t(data.Pitch) * size_t(data.Height)) / 4;
                bgrToRgba(data.Data, bits, count, 4);
            } else {
                // Each three-byte pixel becomes one opaque pixel.
                const size_t rows = std::min(expected / callerRow, size_t(data.Height));
                const size_t pixels = std::min(callerRow / 3, size_t(data.Width));
                for (size_t y = 0; y < rows; ++y)
                    bgrToRgba(data.Data + y * size_t(data.Pitch), bits + y * callerRow, pixels, 3);
            }
            bitmap->Unmap(data);
        }
    }
    return enterBitmap(std::move(bitmap), nWidth > 0 && nHeight > 0);
}

void CreateBitmap_SetBitmapBits(HBITMAP hbm, DWORD size, UINT bitsPerPixel, const void* data)
{
    TBitmap* bitmap = GdiTable().GetType(DWORD(hbm)) == otBitmap ? GdiTable().GetBitmap(DWORD(hbm)) : nullptr;
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return;
    }
    fmx::TBitmapData pixels;
    if (!bitmap->Map(fmx::TMapAccess::Write, pixels))
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bitsPerPixel == 24 || bitsPerPixel == 32) {
        rtl::Assert(size == size_t(pixels.Pitch) * size_t(pixels.Height));
        bgrToRgba(pixels.Data, bytes, size / 4, 4);
    } else if (bitsPerPixel == 1) {
        const size_t row = rowBytes16(pixels.Width, 1);
        rtl::Assert(size == row * size_t(pixels.Height));
        // The data's rows are bottom-up; a set bit is white.
        for (int i = 0; i < pixels.Height; ++i) {
            const uint8_t* in = bytes + size_t(i) * row;
            const int y = pixels.Height - 1 - i;
            for (int j = 0; j < pixels.Width / 8; ++j)
                for (int bit = 0; bit < 8; ++bit) {
                    const bool set = (in[j] >> (7 - bit) & 1) != 0;
                    pixels.SetPixel(j * 8 + bit, y, set ? 0xFFFFFFFF : 0xFF000000);
                }
        }
    } else {
        ReportUnsupported(u"CreateBitmap_SetBitmapBits: Bitcount");
    }
    bitmap->Unmap(pixels);
}

HBITMAP CreateCompatibleBitmap(HDC, int cx, int cy)
{
    rtl::Assert(cx != 0 && cy != 0, u"CreateCompatibleBitmap must not be called width Width or Height = 0");
    return enterBitmap(std::make_unique<TBitmapImpl>(cx, std::abs(cy)), cx > 0);
}

HBITMAP CreateDIBitmap(HDC hdc, const tagBITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
    const tagBITMAPINFO* pbmi, UINT iUsage)
{
    rtl::Assert(iUsage == DIB_RGB_COLORS, u"CreateDIBitmap: wUsage must be DIB_RGB_COLORS");
    const HBITMAP bitmap = CreateCompatibleBitmap(hdc, pbmih->biWidth, pbmih->biHeight);
    if (!bitmap)
        return 0;
    // A top-down header has a negative height: its rows are as many.
    try {
        if (flInit == CBM_INIT && pbmi)
            SetDIBits(hdc, bitmap, 0, UINT(std::llabs(int64_t(pbmi->bmiHeader.biHeight))), pjBits, pbmi, iUsage);
    } catch (...) {
        DeleteObject(bitmap); // bits of a format it does not take: no bitmap
        throw;
    }
    return bitmap;
}

int SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const tagBITMAPINFO* lpbmi,
    UINT ColorUse)
{
    if (GdiTable().GetType(DWORD(hbm)) == otBitmap2) {
        TBitmapImpl2* bitmap2 = GdiTable().GetBitmap2(DWORD(hbm));
        return bitmap2 && lpbmi ? bitmap2->SetDIBits(int32_t(start), int32_t(cLines), lpBits, *lpbmi, ColorUse) : 0;
    }
    TBitmap* bitmap = GdiTable().GetBitmap(DWORD(hbm));
    if (!is32BitRgb(lpbmi, ColorUse))
        NotImplemented(u"SetDIBits format not implemented");
    fmx::TBitmapData data;
    if (bitmap && lpBits && bitmap->Map(fmx::TMapAccess::Write, data)) {
        copyRows(data, static_cast<uint8_t*>(const_cast<void*>(lpBits)), *lpbmi, cLines, true);
        bitmap->Unmap(data);
    }
    return int(cLines);
}

int GetDIBits(HDC hdc, HBITMAP hbm, UINT, UINT cLines, void* lpvBits, tagBITMAPINFO* lpbmi, UINT usage)
{
    CanvasOf(hdc);   // the handle must be a canvas device context: the table asserts it
    TBitmap* bitmap = GdiTable().GetBitmap(DWORD(hbm));
    if (!is32BitRgb(lpbmi, usage))
        NotImplemented(u"GetDIBits format not implemented");
    if (lpbmi->bmiHeader.biHeight > 0)
        NotImplemented(u"GetDIBits bottom up not implemented");
    if (!lpvBits)
        NotImplemented(u"GetDIBits format not implemented (Bits = nil)");
    fmx::TBitmapData data;
    if (bitmap && bitmap->Map(fmx::TMapAccess::Read, data)) {
        copyRows(data, static_cast<uint8_t*>(lpvBits), *lpbmi, cLines, false);
        bitmap->Unmap(data);
    }
    return int(cLines);
}

LONG GetBitmapBits(HBITMAP, LONG, void*)
{
    NotImplemented(u"GetBitmapBits");
}

UINT RealizePalette(HDC)
{
    NotImplemented(u"RealizePalette");
}

HPALETTE SelectPalette(HDC, HPALETTE, BOOL)
{
    NotImplemented(u"SelectPalette");
}

// ---- block transfers -------------------------------------------------------------------

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    if (GdiTable().GetType(DWORD(hdc)) == otBitmap) {
        TBitmap* bitmap = GdiTable().GetBitmap(DWORD(hdc));
        hdc = bitmap ? TCanvasCHelper::Handle(bitmap->Canvas()) : 0;
    }
    if (windc::FillByRasterOperation(contextOf(hdc), x, y, cx, cy, rop))
        return TRUE;
    if (rop != SRCCOPY)
        return TRUE;
    TCanvasQuartzEx* source = CanvasIfDC(hdcSrc);
    TCanvasSceneScope scene(source);
    cairo_t* destination = contextOf(hdc);
    cairo_t* sourceContext = contextOf(hdcSrc);
    rtl::Assert(sourceContext != nullptr, kMissingSceneOrContext);
    // The source's pixels as they are now, so a copy onto itself reads the old ones.
    std::unique_ptr<quartz::TImage> image = quartz::TImage::CreateFromContext(sourceContext);
    if (image && (x1 != 0 || y1 != 0))
        image = quartz::TImage::CreateWithImageInRect(*image, x1, y1, cx, cy);
    if (image && destination)
        image->Draw(destination, x, y, cx, cy);
    return TRUE;
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
    int wSrc, int hSrc, DWORD rop)
{
    if (TDCImpl* dc = OwnDCOf(hdcDest)) {
        TDCImpl* source = GdiTable().IsDC(DWORD(hdcSrc)) ? GdiTable().GetDC2(DWORD(hdcSrc)) : nullptr;
        return dc->StretchBlt(xDest, yDest, wDest, hDest, source, xSrc, ySrc, wSrc, hSrc, rop);
    }
    TCanvasQuartzEx* canvas = CanvasOf(hdcDest);
    TCanvasQuartzEx* source = hdcSrc != 0 ? CanvasOf(hdcSrc) : nullptr;
    cairo_t* destination = canvas ? canvas->CGContext() : nullptr;
    rtl::Assert(destination != nullptr, kMissingSceneOrContext);
    if (windc::FillByRasterOperation(destination, xDest, yDest, wDest, hDest, rop) || rop != SRCCOPY)
        return TRUE;
    TCanvasSceneScope scene(source);
    cairo_t* sourceContext = source ? source->CGContext() : nullptr;
    rtl::Assert(sourceContext != nullptr, kMissingSceneOrContext);
    std::unique_ptr<quartz::TImage> image = quartz::TImage::CreateFromContext(sourceContext);
    const bool whole = xSrc == 0 && ySrc == 0 && wDest >= 0 && hDest >= 0 && image && image->Width() == wDest
                       && image->Height() == hDest;
    if (image && !whole)
        image = quartz::TImage::CreateWithImageInRect(*image, xSrc, ySrc, wSrc, hSrc);
    if (image)
        image->Draw(destination, xDest, yDest, wDest, hDest);
    return TRUE;
}

}
