// VLMac.Graphics, platform bitmaps: the operations the bitmap code does on platform
// bitmaps (TBitmapHelper).
#pragma once

#include "platform/rtl/Types.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

#include <cstdint>
#include <memory>

namespace fmx {
class TBitmap;
}

namespace vlmac {

// Operations on platform bitmaps.
struct TBitmapHelper {
    // 1 x 1; or the size, 1 x 1 when either side is 0.
    static std::unique_ptr<fmx::TBitmap> Create();
    static std::unique_ptr<fmx::TBitmap> Create(int32_t AWidth, int32_t AHeight);
    // pf24bit for RGBA (the platform's 32-bit pixels), pf8bit for A, pfCustom otherwise.
    static TPixelFormat PixelFormat(const fmx::TBitmap& bitmap);
    // Opaque black.
    static void Clear(fmx::TBitmap& bitmap);
    static void DrawBitmap(fmx::TBitmap& bitmap, int32_t X, int32_t Y, fmx::TBitmap& Source);
    // AWidth and AHeight are the right and bottom edges of the source rectangle.
    static void DrawBlock(fmx::TBitmap& bitmap, int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight,
        fmx::TBitmap& SrcBitmap, int32_t SrcX, int32_t SrcY);
    // The source rectangle, cut to the source, to (DstX, DstY); only the part inside
    // this bitmap is written, the source advancing with a cut destination edge.
    static void CopyFromBitmap(fmx::TBitmap& bitmap, fmx::TBitmap& Source, const rtl::TRect& SrcRect, int32_t DstX,
        int32_t DstY);
};

}
