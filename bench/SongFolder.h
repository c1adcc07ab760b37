// Generated folders of song files, for timing conversion.
#pragma once

#include "platform/rtl/String.h"

#include <string>
#include <vector>

namespace lyrimax::bench {

class SongFolder {
public:
    enum Kind {
        // All five source formats taking turns, with the shapes other programs write too:
        // OpenSong songs named "12. ..." and indented OpenLyrics files.
        Mixed,
        // An OpenSong library as churches keep it: numbered, dotted, accented names in a
        // few song-book folders, songs with chords and several verses.
        OpenSongLibrary,
    };

    // Writes `songs` songs into "in" of a new temporary folder.
    SongFolder(int songs, Kind kind);
    ~SongFolder();
    SongFolder(const SongFolder&) = delete;
    SongFolder& operator=(const SongFolder&) = delete;

    const std::string& Root() const { return FRoot; }
    rtl::String InputFolder() const { return rtl::FromUtf8(FRoot + "/in"); }
    rtl::String OutputFolder() const { return rtl::FromUtf8(FRoot + "/out"); }
    // The Start lists of a Mixed folder (an OpenSong library goes through the folder
    // command). One Start run takes one ".xml" format, so the DreamBeam songs make a list
    // of their own; together the two lists hold every song.
    const std::vector<rtl::String>& MainList() const { return FMainList; }
    const std::vector<rtl::String>& DreamBeamList() const { return FDreamBeamList; }
    // Every source file, relative to "in" (UTF-8), and the bytes they hold in all.
    const std::vector<std::string>& Files() const { return FFiles; }
    int64_t Bytes() const { return FBytes; }
    // The source files whose ".sng" file is missing from "out" (relative names).
    std::vector<std::string> MissingSongs() const;

private:
    std::string FRoot;
    Kind FKind = Mixed;
    std::vector<rtl::String> FMainList;
    std::vector<rtl::String> FDreamBeamList;
    std::vector<std::string> FFiles;
    int64_t FBytes = 0;
};

}
