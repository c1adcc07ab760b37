// Loads arbitrary bytes as a text file with encoding detection.
#include "Units/KWFileUtils.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rtl::String file = fuzz::WriteInputFile(data, size, ".txt");
    rtl::TStringList lines;
    try {
        vlmac::LoadStringsDetectEncoding(lines, file);
    } catch (const rtl::Exception&) {
    }
    return 0;
}
