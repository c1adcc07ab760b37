// The OpenLyrics reader: an OpenLyrics song file as OpenLP exports it (".xml", root
// element "song" with "properties" and "lyrics") becomes a song. Each verse becomes one
// part whose lines stay together in one text entry, separated by CR LF.
#pragma once

#include "song/CreateSngUnit.h"
#include "song/ImportBaseClass.h"

#include <memory>

namespace lyrimax {

// This module's own exception class. It shares its name with the DreamBeam reader's
// class, but the two are distinct types in their own namespaces.
namespace openlp {
RTL_EXCEPTION_CLASS(EDreamBeamSongException, rtl::Exception);
}

class TXMLOpenLyricImport : public TSongFileImport {
    RTL_CLASS(TXMLOpenLyricImport)
public:
    TXMLOpenLyricImport();
    ~TXMLOpenLyricImport() override;

    // Replaces the song by the one in the file. Raises openlp::EDreamBeamSongException
    // "%s is not a valid openlyric file" for another root element; the XML and file
    // layers' exceptions pass through.
    void LoadFromFile(const String& fileName) override;
    // Whether the file is XML with the root element "song" (OpenSong files pass too).
    // A file that is not XML answers false; one that cannot be read raises.
    static bool IsValidFormat(const String& fileName);

};

}
