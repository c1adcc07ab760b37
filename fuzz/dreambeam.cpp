// Reads arbitrary bytes as a DreamBeam file; exceptions are the expected outcome.
#include "fuzz/FuzzInput.h"
#include "song/Import_DreamBeam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::String file = fuzz::WriteInputFile(data, size, ".xml");
    try {
        lyrimax::TXMLDreamBeamSongImport reader;
        reader.LoadFromFile(file);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
