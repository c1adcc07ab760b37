// The start-up that the fuzz targets of the library's layers share: the units started
// once, decoded images limited to 1 Mi pixels (the same paths as larger ones, each input
// quick), and the units shut down when the process ends.
#pragma once

#include "platform/fmx/BitmapCodec.h"
#include "vlmac/Units.h"

#include <cstdint>
#include <cstdlib>

namespace fuzzsupport {

inline void StartLibraryOnce()
{
    static const bool started = [] {
        vlmac::InitializeUnits();
        fmx::SetMaxDecodedPixels(int64_t(1) << 20);
        std::atexit(vlmac::FinalizeUnits);
        return true;
    }();
    (void)started;
}

}
