// The base of the source readers: how one source file becomes one ".sng" file in the
// output folder, and the translation of short verse tags ("v1", "c", "pc2") into part
// headings that the OpenLyrics and FoilPresenter readers share.
#pragma once

#include "platform/rtl/Classes.h"
#include "song/CreateSngUnit.h"

#include <memory>

namespace lyrimax {

using rtl::String;
using rtl::StringView;

class TImportBase : public rtl::TObject {
    RTL_CLASS(TImportBase)
public:
    TImportBase() = default;
    TImportBase(const TImportBase&) = delete;
    TImportBase& operator=(const TImportBase&) = delete;

    // Reads the source file into the reader's song; raises when the file cannot be read
    // or is not of the reader's format.
    virtual void LoadFromFile(const String& fileName) = 0;
    // Writes the reader's song to that ".sng" file, replacing an existing one.
    virtual void SaveToFileSNG(const String& fileName) = 0;
    // Whether the file looks like this reader's format; a reader that is the only one
    // for its extension does not override it. Callable without an instance.
    static bool IsValidFormat(const String& fileName);

    // Converts one file: reads it, creates the output folder and writes
    // <OutputDir>/<source name without extension>.sng. Every exception passes through;
    // as reading comes first, a file that fails to read leaves nothing written.
    void ProcessFile(const String& fileName);

    // The folder the ".sng" files go to; taken as given (no check, no "/" added).
    const String& GetOutputDir() const { return FOutputDir; }
    void SetOutputDir(String value) { FOutputDir = std::move(value); }

private:
    String FOutputDir;
    String FMadeOutputDir; // the output folder ProcessFile last made sure of
};

// The readers that fill one song per file: a new song for every file read, written as
// the ".sng" file.
class TSongFileImport : public TImportBase {
    RTL_CLASS(TSongFileImport)
public:
    void SaveToFileSNG(const String& fileName) override;

protected:
    TSongFileImport();
    ~TSongFileImport() override;
    // Empties the song (no "#LangCount" line either) for `fileName`.
    TSimpleSNG& NewSong(const String& fileName);

    std::unique_ptr<TSimpleSNG> FSNG;
    String FFileName;
};

// The part heading for a verse tag: "v1" -> "Verse 1", "c" -> "Chorus", "pc2a" ->
// "Pre-Chorus 2a", "p1" -> "" (no such part). A tag whose number is no number
// ("v1.2", "v1x2") comes back unchanged: it is no part word, so the readers write it as
// a free part name instead of giving up on the whole file.
String VerseTagToPartName(StringView tag);

}
