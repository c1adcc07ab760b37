// Any bytes as the "Data" property of a picture: reading either gives a graphic of a
// registered class (or none) or raises and leaves the picture's graphic as it was.
#include "fuzz/FuzzStartup.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Picture.h"
#include "vlmac/WinInternal.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Hands the bytes to the picture's "Data" reader as the form reader would.
class TDataFiler : public rtl::TFiler {
public:
    explicit TDataFiler(rtl::TStream& stream) : rtl::TFiler(stream, 16) { }
    void DefineProperty(const rtl::String&, const rtl::TReaderProc&, const rtl::TWriterProc&, bool) override { }
    void DefineBinaryProperty(const rtl::String& name, const rtl::TStreamProc& readData, const rtl::TStreamProc&,
        bool) override
    {
        if (name == u"Data")
            readData(Stream());
    }
};

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::StartLibraryOnce();
    const int handles = vlmac::GdiTable().HandleCount();
    {
        vlmac::TPicture picture;
        vlmac::TBitmap old(2, 2);
        picture.SetGraphic(&old);
        vlmac::TGraphic* before = picture.GetGraphic();
        rtl::TMemoryStream stream(std::string(reinterpret_cast<const char*>(data), size));
        TDataFiler filer(stream);
        try {
            picture.DefineProperties(filer);
        } catch (const rtl::Exception&) {
            if (picture.GetGraphic() != before || before->Width() != 2)
                std::abort();
        }
    }
    if (vlmac::GdiTable().HandleCount() != handles)
        std::abort();
    return 0;
}
