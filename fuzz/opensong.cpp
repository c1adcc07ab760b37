// Any bytes as an OpenSong file through the whole conversion.
#include "fuzz/FuzzInput.h"
#include "song/Import_OpenSong.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz::ConvertInput<lyrimax::TOpenSongImport>(data, size, "");
}
