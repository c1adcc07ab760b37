// The source readers as the conversion run sees them: one reader object converts all
// files of its pass into its output folder.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <memory>

namespace lyrimax {

using rtl::String;
using rtl::StringView;

enum class TSourceFormat { PowerPraise, OpenSong, DreamBeam, OpenLyrics, FoilPresenter };

// A reader's Create, OutputDir and ProcessFile; destruction frees it.
class ISongReader {
public:
    virtual ~ISongReader() = default;
    virtual void SetOutputDir(const String& folder) = 0;
    // Reads one source file and writes <output folder>/<its name without extension>.sng,
    // creating the output folder; raises the reader's exception for a file it cannot read.
    virtual void ProcessFile(const String& fileName) = 0;
};

class ISongReaderFactory {
public:
    virtual ~ISongReaderFactory() = default;
    virtual std::unique_ptr<ISongReader> Create(TSourceFormat format) = 0;
    // The reader class's format test (DreamBeam and OpenLyrics tell their ".xml" files apart).
    virtual bool IsValidFormat(TSourceFormat format, const String& fileName) = 0;
};

// The readers of song/.
ISongReaderFactory& SongReaders();

}
