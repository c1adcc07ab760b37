// Any bytes as a PowerPraise file in the older ini layout: the reader must write a song
// file or raise one of the system's exceptions.
#include "fuzz/FuzzInput.h"
#include "song/ImportPowerPraisePPL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::String file = fuzz::WriteInputFile(data, size, ".ppl");
    try {
        lyrimax::TImportPowerPraisePPL reader;
        reader.LoadFromFileINI(file);
        reader.SaveToFileSNG(fuzz::ScratchFolder(file) + u"/output.sng");
    } catch (const rtl::Exception&) {
    }
    return 0;
}
