// Any bytes as a structured-storage file: loading either succeeds or raises EReadError,
// and what loads writes back to the same bytes.
#include "Units/KWFileUtils.Storage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    vlmac::TStructuredStorage storage;
    try {
        storage.LoadFromBytes(bytes);
    } catch (const rtl::EReadError&) {
        return 0;
    }
    // What loads survives a save and a reload unchanged.
    vlmac::TStructuredStorage copy;
    copy.LoadFromBytes(storage.SaveToBytes());
    if (copy.SaveToBytes() != storage.SaveToBytes())
        std::abort();
    return 0;
}
