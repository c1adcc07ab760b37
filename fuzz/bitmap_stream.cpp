// Any bytes beginning "BM" as a bitmap stream: the palette reader decodes them or
// declines them to the platform's decoders; loading either succeeds or raises, a failed
// load leaves the pixels as they were, and no drawing-object handle is left behind.
#include "fuzz/FuzzStartup.h"
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/WinInternal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::StartLibraryOnce();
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
