// Readers take file names, so a fuzz input goes to one scratch file per process first.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "vlmac/Units.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

inline std::string& scratchFolderName()
{
    static std::string name;
    return name;
}

// Removes the scratch folder and what the readers wrote into it.
inline void removeScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolderName(), ignored);
}

// Writes the input to this process's scratch file and returns its name.
inline rtl::String WriteInputFile(const uint8_t* data, size_t size, const char* extension)
{
    static const std::string folder = [] {
        char path[] = "/tmp/lyrimax-fuzz-XXXXXX";
        if (!mkdtemp(path))
            std::abort();
        scratchFolderName() = path;
        std::atexit(removeScratchFolder);
        return std::string(path);
    }();
    std::string name = folder + "/input" + extension;
    FILE* file = std::fopen(name.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return rtl::FromUtf8(name);
}

// The folder of the scratch file, for readers that write their output beside it.
inline rtl::String ScratchFolder(const rtl::String& inputFile)
{
    return inputFile.substr(0, inputFile.rfind(u'/'));
}

// Any bytes as a source file through a reader's whole conversion: it either writes a song
// file beside the input or raises one of the system's exceptions.
template <class Reader>
int ConvertInput(const uint8_t* data, size_t size, const char* extension)
{
    // The library's units start once per process, as the program's main starts them.
    static const bool started = [] {
        vlmac::InitializeUnits();
        std::atexit(vlmac::FinalizeUnits);
        return true;
    }();
    (void)started;
    rtl::String file = WriteInputFile(data, size, extension);
    try {
        Reader reader;
        reader.SetOutputDir(ScratchFolder(file));
        reader.ProcessFile(file);
    } catch (const rtl::Exception&) {
    }
    return 0;
}

}
