// Any bytes as a zip archive: opening either succeeds or raises, and listing and
// extracting every entry (with a small extract bound) stays in bounds and in memory.
#include "vlmac/ZipForge.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::TMemoryStream archive(std::string(reinterpret_cast<const char*>(data), size));
    vlmac::TZipForge zip(nullptr);
    try {
        zip.OpenReadOnly(archive);
        vlmac::TZFArchiveItem item;
        for (bool more = zip.FindFirst(u"*", item); more; more = zip.FindNext(item)) {
            rtl::TMemoryStream out;
            try {
                zip.ExtractToStream(item.StoredPath + item.FileName, out, 1 << 20);
            } catch (const rtl::Exception&) {
            }
        }
        (void)zip.FindFirst(u"*.*", item);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
