// Any bytes as an OpenLyrics file through the whole conversion.
#include "fuzz/FuzzInput.h"
#include "song/Import_OpenLP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::ConvertInput<lyrimax::TXMLOpenLyricImport>(data, size, ".xml");
}
