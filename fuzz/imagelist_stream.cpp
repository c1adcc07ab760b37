// Any bytes as an image-list stream, read by ImageList_Read and by the image-list
// component in whichever layout the bytes show: each either gives a list or refuses the
// bytes (0, or the component's exception), and nothing of either is left behind.
#include "fuzz/FuzzStartup.h"
#include "platform/rtl/Streams.h"
#include "vlmac/ActiveX.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/WinInternal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::StartLibraryOnce();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const int handles = vlmac::GdiTable().HandleCount();
    {
        rtl::TMemoryStream stream(bytes);
        auto* adapter = new vlmac::TStreamAdapter(stream);
        const vlmac::HIMAGELIST list = vlmac::ImageList_Read(adapter);
        adapter->Release();
        if (list && !vlmac::ImageList_Destroy(list))
            std::abort();
    }
    {
        auto* list = rtl::New<vlmac::TImageList>(nullptr);
        rtl::TMemoryStream stream(bytes);
        try {
            list->ReadData(stream);
            (void)list->Count();
        } catch (const rtl::Exception&) {
        }
        rtl::Free(list);
    }
    if (vlmac::GdiTable().HandleCount() != handles)
        std::abort();
    return 0;
}
