// Any bytes as an OpenSong file through the whole conversion: the reader either writes a
// song file beside the input or raises one of the system's exceptions.
#include "fuzz/FuzzInput.h"
#include "song/Import_OpenSong.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::String file = fuzz::WriteInputFile(data, size, "");
    try {
        lyrimax::TOpenSongImport reader;
        reader.SetOutputDir(fuzz::ScratchFolder(file));
        reader.ProcessFile(file);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
