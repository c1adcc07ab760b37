// The bitmap codec: decoding image streams into platform bitmaps and encoding platform
// bitmaps as PNG, JPEG or BMP files. Every stream is first offered to the pre-decoder
// that the library above installs (its own reader of palette BMPs); what that declines
// goes to gdk-pixbuf (PNG, JPEG, GIF's first frame, BMP and ICO, told by their signatures).
#pragma once

#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace fmx {

class TBitmap;

// The largest image any decoder produces: the longest side a surface can have, and
// 64 Mi pixels (256 MiB of 32-bit pixels) in all. A few bytes of a compressed image can
// declare far more.
inline constexpr int MaxDecodedSide = 32767;
inline constexpr int64_t DefaultMaxDecodedPixels = int64_t(1) << 26;
int64_t MaxDecodedPixels();
// Fuzz targets lower the pixel limit so that each input stays quick under the sanitizers.
void SetMaxDecodedPixels(int64_t pixels);

// A stream no decoder accepts, or a bitmap no encoder can write: the message is the
// decoder's or encoder's reason.
RTL_EXCEPTION_CLASS(EBitmapCodecError, rtl::Exception);

// A decoder put in front of the platform's: it gets a memory copy of the image, rewound.
class IBitmapPreDecoder {
public:
    virtual ~IBitmapPreDecoder() = default;
    // True when it filled the surface; False leaves the image to the platform decoders
    // (whatever it did to the surface is then discarded).
    virtual bool DecodeBitmap(rtl::TStream& stream, TBitmap& surface) = 0;
};

// The pre-decoder (not owned); null removes it.
void SetBitmapPreDecoder(IBitmapPreDecoder* decoder);

// Decodes the image from the stream's position to its end into the bitmap (size and
// pixels). On failure raises EBitmapCodecError and the bitmap keeps its pixels; an image
// beyond the limits above raises "The decoded image is too large".
void LoadBitmapFromStream(TBitmap& bitmap, rtl::TStream& stream);

// The image file at the path, scaled down to fit within fitWidth x fitHeight (aspect
// kept, never enlarged; a non-positive fit leaves the size). False, and the bitmap
// unchanged, when the file cannot be decoded.
bool LoadBitmapThumbnail(TBitmap& bitmap, const rtl::String& fileName, int fitWidth, int fitHeight);

// Encodes the bitmap for the file extension (".png", ".jpg", ".jpeg", ".bmp", ".gif", case
// ignored, the dot optional) into the stream at its position. An empty bitmap is
// written as 1 x 1 transparent. Raises EBitmapCodecError for an extension no encoder
// writes.
void SaveBitmapToStream(const TBitmap& bitmap, rtl::TStream& stream, const rtl::String& extension);

}
