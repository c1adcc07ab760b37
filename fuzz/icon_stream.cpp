// Any bytes as an icon stream, then its width: loading either keeps the bytes or raises
// and leaves the icon as it was; asking the width checks the directory against the bytes
// and ends in the library's exception. Every device context and bitmap taken is given
// back.
#include "platform/fmx/BitmapCodec.h"
#include "vlmac/MacOS/Graphics.Icon.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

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
        // The screen context's shared bitmap is made once and kept.
        vlmac::ReleaseDC(0, vlmac::GetDC(0));
        return true;
    }();
    (void)started;
    const int handles = vlmac::GdiTable().HandleCount();
    {
        vlmac::TIcon icon;
        rtl::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
        try {
            icon.LoadFromStream(stream);
        } catch (const rtl::Exception&) {
            if (!icon.Empty())
                std::abort();
        }
        try {
            (void)icon.GetWidth();
        } catch (const rtl::Exception&) {
        }
    }
    if (vlmac::GdiTable().HandleCount() != handles)
        std::abort();
    return 0;
}
