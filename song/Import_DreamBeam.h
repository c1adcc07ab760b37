// The DreamBeam reader: a DreamBeam song file (".xml", root element "dreamsong") becomes
// a song: title, lyrics and copyright from the "Text0", "Text1" and "Text2" blocks, the
// background image, and two languages when "MultiLang" says so.
#pragma once

#include "song/CreateSngUnit.h"
#include "song/ImportBaseClass.h"

#include <memory>

namespace lyrimax {

RTL_EXCEPTION_CLASS(EDreamBeamSongException, rtl::Exception);

class TXMLDreamBeamSongImport : public TSongFileImport {
    RTL_CLASS(TXMLDreamBeamSongImport)
public:
    TXMLDreamBeamSongImport();
    ~TXMLDreamBeamSongImport() override;

    // Replaces the song by the one in the file. Raises EDreamBeamSongException "%s is not
    // a valid DreamBeam file" for another root element, and "%s uses a DreamBeam layout
    // that is not supported" for the layout of DreamBeam 0.5 and later ("SongLyrics"
    // instead of "Text0" to "Text2"); the XML and file layers' exceptions pass through.
    void LoadFromFile(const String& fileName) override;
    // Whether the file is XML with the root element "dreamsong". Loading errors pass through.
    static bool IsValidFormat(const String& fileName);

};

// Repairs text that holds UTF-8 bytes read one byte per character (a file saved as UTF-8
// under another encoding declaration): when every character is one byte of the 8-bit
// code page the text was decoded with, and those bytes are UTF-8 with at least one
// multi-byte sequence, the text is decoded as UTF-8; any other text, and any text decoded
// from UTF-8 or UTF-16 (code page 0 stands for an unknown one), is returned as it stands.
String RepairMisdeclaredUtf8(StringView text, unsigned codePage);

}
