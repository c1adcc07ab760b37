// Any bytes as a file-drop block from another program: counting and copying the names
// reads nothing outside the block, whatever its header says.
#include "vlmac/ShellAPI.h"
#include "vlmac/Windows.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vlmac::HGLOBAL block = vlmac::GlobalAlloc(0, size);
    if (size > 0)
        std::memcpy(vlmac::GlobalLock(block), data, size);
    try {
        vlmac::UINT count = vlmac::DragQueryFile(block, 0xFFFFFFFF, nullptr, 0);
        vlmac::WCHAR name[260];
        for (vlmac::UINT i = 0; i < count && i < 64; ++i) {
            vlmac::UINT length = vlmac::DragQueryFile(block, i, nullptr, 0);
            vlmac::DragQueryFile(block, i, name, length < 260 ? 260 : 0);
        }
    } catch (const rtl::EAssertionFailed&) {
        // 8-bit names are refused by assertion.
    }
    vlmac::GlobalFree(block);
    return 0;
}
