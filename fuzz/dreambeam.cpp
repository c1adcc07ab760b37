// Any bytes as a DreamBeam file through the whole conversion.
#include "fuzz/FuzzInput.h"
#include "song/Import_DreamBeam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::ConvertInput<lyrimax::TXMLDreamBeamSongImport>(data, size, ".xml");
}
