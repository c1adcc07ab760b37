// Any bytes as a metafile: loading takes them unchecked, then the PDF reader gets them
// for the page count, the sizes and drawing the first pages into a small bitmap. Data
// the reader refuses gives no pages and draws nothing; nothing raises, and the bitmap's
// canvas can still draw afterwards.
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Metafile.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = [] {
        vlmac::InitializeUnits();
        std::atexit(vlmac::FinalizeUnits);
        return true;
    }();
    (void)started;
    const int handles = vlmac::GdiTable().HandleCount();
    {
        vlmac::TMetafile metafile;
        rtl::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
        metafile.LoadFromStream(stream);
        vlmac::TBitmap target(24, 24);
        const int pages = metafile.PageCount();
        for (int page = 1; page <= std::min(pages, 2); ++page) {
            metafile.SetCurrentPage(page);
            (void)metafile.Width();
            (void)metafile.Height();
            metafile.Draw(target.Canvas(), rtl::TRect { 0, 0, 24, 24 });
        }
        // Whatever the page did, the canvas still draws.
        target.Canvas().Clear(0xFF00FF00);
        if (target.FMXBitmap().GetPixel(12, 12) != 0xFF00FF00)
            std::abort();
        rtl::TMemoryStream saved;
        metafile.SaveToStream(saved);
        if (saved.Bytes() != std::string(reinterpret_cast<const char*>(data), size))
            std::abort();
    }
    if (vlmac::GdiTable().HandleCount() != handles)
        std::abort();
    return 0;
}
