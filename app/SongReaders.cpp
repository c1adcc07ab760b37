/*
 * Turns each source format into a new reader object wrapped in an adapter that implements
 * ISongReader. Every Create call returns a fresh reader that the caller owns. SongReaders hands
 * out a single factory for the whole program, and the factory keeps no state between calls.
 */
#include "app/SongReaders.h"

#include "song/ImportPowerPraisePPL.h"
#include "song/Import_DreamBeam.h"
#include "song/Import_FoilPresenter.h"
#include "song/Import_OpenLP.h"
#include "song/Import_OpenSong.h"

namespace lyrimax {

namespace {

// One song/ reader behind the run's reader interface.
template <typename Reader>
class TReaderAdapter final : public ISongReader {
public:
    // Both calls forward straight to the wrapped reader, which is default-constructed with the
    // adapter and destroyed along with it.
    void SetOutputDir(const String& folder) override { FReader.SetOutputDir(folder); }
    void ProcessFile(const String& fileName) override { FReader.ProcessFile(fileName); }

private:
    Reader FReader;
};

class TSongReaders final : public ISongReaderFactory {
public:
    std::unique_ptr<ISongReader> Create(TSourceFormat format) override
    {
        // The switch covers all five enumerators, so the throw below runs only for a value outside
        // the enum, such as an integer cast to TSourceFormat.
        switch (format) {
        case TSourceFormat::PowerPraise:
            return std::make_unique<TReaderAdapter<TImportPowerPraisePPL>>();
        case TSourceFormat::OpenSong:
            return std::make_unique<TReaderAdapter<TOpenSongImport>>();
        case TSourceFormat::DreamBeam:
            return std::make_unique<TReaderAdapter<TXMLDreamBeamSongImport>>();
        case TSourceFormat::OpenLyrics:
            return std::make_unique<TReaderAdapter<TXMLOpenLyricImport>>();
        case TSourceFormat::FoilPresenter:
            return std::make_unique<TReaderAdapter<TFoilPresenterImport>>();
        }
        throw rtl::EArgumentException(u"Unknown source format");
    }

    bool IsValidFormat(TSourceFormat format, const String& fileName) override
    {
        switch (format) {
        case TSourceFormat::DreamBeam:
            return TXMLDreamBeamSongImport::IsValidFormat(fileName);
        case TSourceFormat::OpenLyrics:
            return TXMLOpenLyricImport::IsValidFormat(fileName);
        default:
            // Only the two ".xml" readers tell their files apart; the others take any
            // file of their extension.
            return false;
        }
    }
};

}

ISongReaderFactory& SongReaders()
{
    // The factory is built on the first call and then shared by every later call until the program
    // exits.
    static TSongReaders readers;
    return readers;
}

}
