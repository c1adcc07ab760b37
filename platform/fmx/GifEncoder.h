// The GIF encoder (giflib): one image with a palette of at most 256 entries. An image of
// at most 256 colours (fully transparent pixels counting as one) keeps them exactly;
// more colours are reduced by median cut. Alpha is kept as GIF keeps it: a pixel with
// alpha below 128 is transparent, any other opaque.
#pragma once

#include "platform/rtl/Streams.h"

namespace fmx {

class TBitmap;

// Writes the bitmap as a GIF file at the stream's position. An empty bitmap is written
// as 1 x 1 transparent. Raises EBitmapCodecError for a side over 65535 pixels or when
// the encoder fails.
void SaveBitmapToGifStream(const TBitmap& bitmap, rtl::TStream& stream);

}
