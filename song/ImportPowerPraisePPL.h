// The PowerPraise reader: a ".ppl" song file, either in the XML layout (root element
// "ppl") or in the older ini layout, becomes a song. Two-language songs alternate their
// lines; slides inside a part are separated by "--".
#pragma once

#include "platform/rtl/IniFiles.h"
#include "song/CreateSngUnit.h"
#include "song/ImportBaseClass.h"

#include <memory>

namespace lyrimax {

using rtl::String;
using rtl::StringView;

// Raised for an XML file whose root element is not "ppl".
RTL_EXCEPTION_CLASS(EPPLException, rtl::Exception);

// The ini file of the older layout. Header values are decoded as the section lines are:
// by the byte-order mark, else as code page 1252.
class TIniFilePPL : public rtl::TIniFile {
    RTL_CLASS(TIniFilePPL)
public:
    explicit TIniFilePPL(const String& fileName);
    ~TIniFilePPL() override;

    // Appends the lines of every section named `section` (without regard to case), in
    // file order, each stripped of blanks and control characters; then drops empty lines
    // at both ends of the whole list. Any stripped line "[...]" starts a new section,
    // also in the middle of lyrics. The file is read again with LoadStringsDetectEncoding,
    // once, at the first call; the calls after it take the lines read then.
    void ReadEntireSection(StringView section, rtl::TStringList& lines);

private:
    struct TSectionLines;
    std::unique_ptr<TSectionLines> FSectionLines;
};

// Not one of the TImportBase readers, but offers the same operations.
class TImportPowerPraisePPL : public rtl::TObject {
    RTL_CLASS(TImportPowerPraisePPL)
public:
    TImportPowerPraisePPL();
    ~TImportPowerPraisePPL() override;
    TImportPowerPraisePPL(const TImportPowerPraisePPL&) = delete;
    TImportPowerPraisePPL& operator=(const TImportPowerPraisePPL&) = delete;

    // Replaces the song by the one in an XML-layout file. Raises EPPLException "<file>:
    // XML Root <> ppl" for another root element; the XML and file layers' exceptions pass
    // through.
    void LoadFromFile(const String& fileName);
    // The same for the bytes of that file, already read.
    void LoadFromBytes(std::string_view bytes, const String& fileName);
    // Replaces the song by the one in an ini-layout file. Raises EPPLException "%s is not a
    // valid PowerPraise file" for text without any ini section; a file that cannot be read
    // raises the file layer's error.
    void LoadFromFileINI(const String& fileName);
    // Writes the song read last to that ".sng" file.
    void SaveToFileSNG(const String& fileName);
    // Converts one file into <OutputDir>/<name without extension>.sng. A file whose first
    // character other than blanks (after any byte-order mark) is "<" is read as the XML
    // layout and its errors pass to the caller with nothing written; any other file is
    // read as the ini layout.
    void ProcessFile(const String& fileName);

    const String& GetOutputDir() const;
    void SetOutputDir(String value);

private:
    TSimpleSNG& NewSong(StringView editor);

    std::unique_ptr<TSimpleSNG> FSng;
    // The reader base's steps around reading, kept for the reader's life so that what
    // they remember (the output folder, the folder already made) lasts the whole run.
    std::unique_ptr<TImportBase> FFileSteps;
};

}
