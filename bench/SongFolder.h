// A generated folder of song files of all five source formats, for timing conversion.
#pragma once

#include "platform/rtl/String.h"

#include <string>
#include <vector>

namespace lyrimax::bench {

class SongFolder {
public:
    // Writes `songs` songs into a new temporary folder, the formats taking turns.
    explicit SongFolder(int songs);
    ~SongFolder();
    SongFolder(const SongFolder&) = delete;
    SongFolder& operator=(const SongFolder&) = delete;

    const std::string& Root() const { return FRoot; }
    rtl::String OutputFolder() const { return rtl::FromUtf8(FRoot + "/out"); }
    // One Start run takes one ".xml" format, so the DreamBeam songs make a list of their
    // own; together the two lists hold every song.
    const std::vector<rtl::String>& MainList() const { return FMainList; }
    const std::vector<rtl::String>& DreamBeamList() const { return FDreamBeamList; }
    // Every source file (UTF-8 paths) and the bytes they hold in all.
    const std::vector<std::string>& Files() const { return FFiles; }
    int64_t Bytes() const { return FBytes; }

private:
    std::string FRoot;
    std::vector<rtl::String> FMainList;
    std::vector<rtl::String> FDreamBeamList;
    std::vector<std::string> FFiles;
    int64_t FBytes = 0;
};

}
