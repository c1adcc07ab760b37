// VLMac.NativeBitmap: the reader of uncompressed palette BMPs (1, 4 and 8 bits per
// pixel) that the platform's bitmap codec offers every image stream to first. What it
// declines (other depths, compressed or damaged files, other formats) goes to the
// platform's decoders.
#pragma once

#include <cstdint>

namespace fmx {
class TBitmap;
}
namespace rtl {
class TStream;
}

namespace vlmac {

// True when it filled the surface (resized to the image, pixels 0xAABBGGRR words);
// False leaves the stream to the platform. Reads from the stream's position and leaves
// the position where its reads ended. Declined: fewer than 14 bytes, not "BM", an info
// header other than 40 bytes, more than 8 bits per pixel, compressed 4- and 8-bit
// images, a width of 0 or less, a height of 0, images beyond the platform decoders'
// limits (fmx::MaxDecodedSide a side, fmx::MaxDecodedPixels() in all) and
// streams shorter than their colour table and rows. A pixel index beyond the colour
// table gives transparent black.
bool LoadPaletteBitmap(rtl::TStream& Stream, fmx::TBitmap& Surface);
// Bytes of one stored row: ((Width * BitsPerPixel + Alignment - 1) and not
// (Alignment - 1)) div 8.
int32_t ScanLineByteWidth(int32_t Width, int32_t BitsPerPixel, int32_t Alignment);
// A colour-table entry 0x00RRGGBB as the opaque pixel word 0xFFBBGGRR.
uint32_t PaletteEntryToColor(uint32_t Entry);

// Puts the reader in front of the platform's decoders; shut-down takes it away.
void InitializeNativeBitmap();
void FinalizeNativeBitmap();

}
