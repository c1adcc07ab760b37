// The OpenSong reader: an OpenSong song file (XML, root element "song", no file
// extension) becomes a song with its chords.
#pragma once

#include "song/CreateSngUnit.h"
#include "song/ImportBaseClass.h"

#include <memory>

namespace lyrimax {

// Raised for a file whose root element is not "song"; the message names the file.
RTL_EXCEPTION_CLASS(EOpenSongException, rtl::Exception);

class TOpenSongImport : public TSongFileImport {
    RTL_CLASS(TOpenSongImport)
public:
    TOpenSongImport();
    ~TOpenSongImport() override;

    // Replaces the song by the one in the file. Raises EOpenSongException for another
    // root element; the XML and file layers' exceptions pass through.
    void LoadFromFile(const String& fileName) override;

};

}
