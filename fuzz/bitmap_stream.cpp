// Any bytes beginning "BM" as a bitmap stream: the palette reader decodes them or
// declines them to the platform's decoders; loading either succeeds or raises, a failed
// load leaves the pixels as they were, and no drawing-object handle is left behind.
#include "platform/fmx/BitmapCodec.h"
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        vlmac::InitializeUnits();
        // Images of up to 1 Mi pixels: the same paths as larger ones, each input quick.
        fmx::SetMaxDecodedPixels(int64_t(1) << 20);
        std::atexit(vlmac::FinalizeUnits);
        return true;
    }();
    (void)started;
    // Other formats go straight to the platform's decoders, which are not ours to fuzz.
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return 0;
    const int handles = vlmac::GdiTable().HandleCount();
    {
        vlmac::TBitmap bitmap(3, 2);
        bitmap.Clear(0x336699);
        rtl::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
        try {
            bitmap.LoadFromStream(stream);
        } catch (const rtl::Exception&) {
            if (bitmap.Width() != 3 || bitmap.Height() != 2 || bitmap.GetPixels(2, 1) != 0x336699)
                std::abort();
            bitmap.ScanLineDone();
        }
        (void)bitmap.Handle();
    }
    if (vlmac::GdiTable().HandleCount() != handles)
        std::abort();
    return 0;
}
