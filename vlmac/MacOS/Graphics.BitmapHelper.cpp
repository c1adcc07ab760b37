// VLMac.Graphics, platform bitmaps: making them, and pixel blocks between them.
#include "vlmac/MacOS/Graphics.BitmapHelper.h"

#include "platform/fmx/Bitmap.h"

#include <algorithm>
#include <cstring>

namespace vlmac {

// A fresh platform bitmap is 1 x 1, the same size TBitmapImage starts with, so no caller is handed
// a bitmap of zero area.
std::unique_ptr<fmx::TBitmap> TBitmapHelper::Create()
{
    return std::make_unique<fmx::TBitmap>(1, 1);
}

std::unique_ptr<fmx::TBitmap> TBitmapHelper::Create(int32_t AWidth, int32_t AHeight)
{
    // Only an exact 0 is turned into 1 x 1; negative sides go to the platform constructor
    // unchanged.
    if (AWidth == 0 || AHeight == 0)
        return Create();
    return std::make_unique<fmx::TBitmap>(AWidth, AHeight);
}

TPixelFormat TBitmapHelper::PixelFormat(const fmx::TBitmap& bitmap)
{
    // RGBA is reported as pf24bit, as TBitmap::GetPixelFormat does, though each such pixel takes
    // four bytes.
    switch (bitmap.PixelFormat()) {
    case fmx::TPixelFormat::RGBA: return TPixelFormat::pf24bit;
    case fmx::TPixelFormat::A: return TPixelFormat::pf8bit;
    default: return TPixelFormat::pfCustom;
    }
}

void TBitmapHelper::Clear(fmx::TBitmap& bitmap)
{
    bitmap.Clear(0xFF000000);
}

void TBitmapHelper::DrawBitmap(fmx::TBitmap& bitmap, int32_t X, int32_t Y, fmx::TBitmap& Source)
{
    // Only bytes per pixel are compared, so two different formats of equal width pass and their
    // raw bytes are copied as they are.
    if (PixelFormatBytes(bitmap.PixelFormat()) != PixelFormatBytes(Source.PixelFormat()))
        throw EPixelFormatError(u"Pixelformat must be identical (TBitmapHelper.DrawBitmap)");
    CopyFromBitmap(bitmap, Source, { 0, 0, Source.Width(), Source.Height() }, X, Y);
}

void TBitmapHelper::DrawBlock(fmx::TBitmap& bitmap, int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight,
    fmx::TBitmap& SrcBitmap, int32_t SrcX, int32_t SrcY)
{
    if (PixelFormatBytes(bitmap.PixelFormat()) != PixelFormatBytes(SrcBitmap.PixelFormat()))
        throw EPixelFormatError(u"Pixelformat must be identical (TBitmapHelper.DrawBlock)");
    // Example: SrcX 10 with AWidth 30 copies the 20 columns 10..29, since the third slot is read
    // as Right.
    CopyFromBitmap(bitmap, SrcBitmap, { SrcX, SrcY, AWidth, AHeight }, X, Y);
}

void TBitmapHelper::CopyFromBitmap(fmx::TBitmap& bitmap, fmx::TBitmap& Source, const rtl::TRect& SrcRect,
    int32_t DstX, int32_t DstY)
{
    fmx::TBitmapData out;
    // When either map fails, nothing is copied and nothing is raised; the destination map is
    // closed before returning so that no map is left open.
    if (!bitmap.Map(fmx::TMapAccess::Write, out))
        return;
    fmx::TBitmapData in;
    if (!Source.Map(fmx::TMapAccess::Read, in)) {
        bitmap.Unmap(out);
        return;
    }
    // Everything in 64 bits: the rectangle and offsets may be anywhere.
    int64_t left = std::max<int64_t>(SrcRect.Left, 0);
    int64_t top = std::max<int64_t>(SrcRect.Top, 0);
    const int64_t right = std::min<int64_t>(SrcRect.Right, in.Width);
    const int64_t bottom = std::min<int64_t>(SrcRect.Bottom, in.Height);
    int64_t dstX = DstX;
    int64_t dstY = DstY;
    // A destination edge cut by this bitmap moves the source edge with it.
    if (dstX < 0) {
        left -= dstX;
        dstX = 0;
    }
    if (dstY < 0) {
        top -= dstY;
        dstY = 0;
    }
    // Example: SrcRect 0,0,100,100 from a 100 x 100 source to DstX -30 in an 80-wide bitmap makes
    // left 30, dstX 0 and width min(70, 80) = 70.
    const int64_t width = std::min(right - left, int64_t(out.Width) - dstX);
    const int64_t height = std::min(bottom - top, int64_t(out.Height) - dstY);
    if (width > 0 && height > 0) {
        // A full-size copy at the origin with equal pitches is done as one block copy of all rows,
        // row padding included.
        if (dstX == 0 && dstY == 0 && left == 0 && top == 0 && width == out.Width && height == out.Height
            && in.Pitch == out.Pitch) {
            std::memcpy(out.Data, in.Data, size_t(out.Pitch) * size_t(out.Height));
        } else {
            // Row by row, four bytes per pixel are assumed for both bitmaps; memmove, unlike
            // memcpy, allows the two ranges to overlap.
            for (int64_t y = 0; y < height; ++y)
                std::memmove(out.Data + size_t(dstY + y) * size_t(out.Pitch) + size_t(dstX) * 4,
                    in.Data + size_t(top + y) * size_t(in.Pitch) + size_t(left) * 4, size_t(width) * 4);
        }
    }
    Source.Unmap(in);
    bitmap.Unmap(out);
}

}
