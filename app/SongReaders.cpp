#include "app/SongReaders.h"

#include "song/Import_OpenSong.h"

namespace lyrimax {

namespace {

// One song/ reader behind the run's reader interface.
template <typename Reader>
class TReaderAdapter final : public ISongReader {
public:
    void SetOutputDir(const String& folder) override { FReader.SetOutputDir(folder); }
    void ProcessFile(const String& fileName) override { FReader.ProcessFile(fileName); }

private:
    Reader FReader;
};

class TSongReaders final : public ISongReaderFactory {
public:
    std::unique_ptr<ISongReader> Create(TSourceFormat format) override
    {
        switch (format) {
        case TSourceFormat::OpenSong:
            return std::make_unique<TReaderAdapter<TOpenSongImport>>();
        default:
            throw rtl::Exception(u"This kind of song file cannot be read yet.");
        }
    }

    bool IsValidFormat(TSourceFormat format, const String& fileName) override
    {
        switch (format) {
        default:
            return false;
        }
    }
};

}

ISongReaderFactory& SongReaders()
{
    static TSongReaders readers;
    return readers;
}

}
