// Any bytes as a FoilPresenter file through the whole conversion, line breaking
// included: the reader either writes a song file beside the input or raises one of the
// system's exceptions.
#include "fuzz/FuzzInput.h"
#include "song/Import_FoilPresenter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::String file = fuzz::WriteInputFile(data, size, ".foil");
    try {
        lyrimax::TFoilPresenterImport reader;
        reader.SetOutputDir(fuzz::ScratchFolder(file));
        reader.ProcessFile(file);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
