// Any bytes as a form resource (binary, or the text the form compiler takes) read into a
// new form that is never shown: the standard controls' property readers, and what their
// loading runs (alignment, styles, pictures from the library's resources). Reading either
// fills the form or raises the library's exception; the form and all it got go either way.
// The window layers need a display: tools/fuzz runs this target on a virtual one.
#include "fuzz/FuzzStartup.h"
#include "platform/fmx/Application.h"
#include "platform/native/Display.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextForm.h"
#include "vlmac/MacOS/Forms.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void startWindowLayers()
{
    static const bool started = [] {
        setenv("NO_AT_BRIDGE", "1", 0);
        if (!native::Initialize()) {
            std::fprintf(stderr, "fuzz_form_controls: no X display (run it under tools/with-xvfb)\n");
            std::abort();
        }
        fuzzsupport::StartLibraryOnce();
        fmx::Application().Initialize();
        return true;
    }();
    (void)started;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startWindowLayers();
    vlmac::TForm* form = nullptr;
    try {
        rtl::TMemoryStream in { std::string(reinterpret_cast<const char*>(data), size) };
        rtl::TMemoryStream binary;
        rtl::TStreamOriginalFormat format = rtl::sofUnknown;
        rtl::ObjectTextToBinary(in, binary, format);
        binary.SetPosition(0);
        form = rtl::New<vlmac::TForm>(nullptr, fmx::TCreateNew {});
        rtl::TReader reader(binary);
        reader.ReadRootComponent(form);
    } catch (const rtl::Exception&) {
    }
    rtl::Free(form);
    // Whatever the reading left for idle time (released controls) goes now.
    fmx::Application().ProcessMessages();
    return 0;
}
