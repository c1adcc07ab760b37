/*
 * Records, as text lines, every call a conversion run makes to its window and readers, so tests
 * can compare what happened against an expected sequence. The window adds one line per call and
 * answers from OverwriteAnswer and ChosenFolder. The reader factory logs each creation and each
 * format test, and passes each reader a reference to its own Log, so creation, test and processing
 * lines interleave in one vector in call order. Each reader writes its format name, a colon and
 * the source bytes as the song file.
 */
#include "RunRecorder.h"

#include "platform/rtl/Files.h"
#include "song/SongFileName.h"
#include "Units/DUtil.h"

namespace lyrimax::test {

using dutil::ForceDirectories;
using rtl::ToUtf8;

bool TRecordingWindow::AskOverwrite(const String& text)
{
    Log.push_back("ask: " + ToUtf8(text));
    // The answer is fixed for the whole run: every overwrite question gets the same reply.
    return OverwriteAnswer;
}

void TRecordingWindow::ShowMessage(const String& text)
{
    Log.push_back("message: " + ToUtf8(text));
}

bool TRecordingWindow::SelectFolder(const String& caption, String& folder)
{
    Log.push_back("folder: " + ToUtf8(caption));
    // The out-parameter is overwritten even on cancel, with the empty ChosenFolder.
    folder = ChosenFolder;
    return !ChosenFolder.empty();
}

void TRecordingWindow::UpdateActionStates()
{
    Log.push_back("update");
}

void TRecordingWindow::ShowException(const rtl::Exception& error)
{
    Log.push_back("error: " + ToUtf8(error.Message()));
}

const char* FormatName(TSourceFormat format)
{
    switch (format) {
    case TSourceFormat::PowerPraise: return "PowerPraise";
    case TSourceFormat::OpenSong: return "OpenSong";
    case TSourceFormat::DreamBeam: return "DreamBeam";
    case TSourceFormat::OpenLyrics: return "OpenLyrics";
    case TSourceFormat::FoilPresenter: return "FoilPresenter";
    }
    return "?";
}

namespace {

class TRecordingReader : public ISongReader {
public:
    TRecordingReader(TSourceFormat format, std::vector<std::string>& log) : FFormat(format), FLog(log) { }

    void SetOutputDir(const String& folder) override { FOutputDir = folder; }

    void ProcessFile(const String& fileName) override
    {
        // Logged before the file is read, so a source that then raises still leaves its line, e.g.
        // "OpenSong /t/a.xml -> /t/out".
        FLog.push_back(std::string(FormatName(FFormat)) + " " + ToUtf8(fileName) + " -> " + ToUtf8(FOutputDir));
        std::string bytes = rtl::ReadFileBytes(fileName);
        // Both raising checks come before any folder is made, so a failing source creates nothing
        // through this reader.
        if (bytes.starts_with("BAD"))
            throw rtl::Exception(u"cannot read " + fileName);
        // A conversion helper's error, which knows nothing of the file it came from.
        if (bytes.starts_with("NUMBER"))
            throw rtl::EConvertError(u"'99999999999999999999' is not a valid integer value");
        // The output folder is made per file, so it only appears once a source gets past the
        // checks above.
        ForceDirectories(FOutputDir);
        String folder = FOutputDir;
        // Relies on SetOutputDir having given a non-empty folder, since back() needs a character;
        // a missing final "/" is added.
        if (folder.back() != u'/')
            folder += u'/';
        // With folder "/t/out" and an OpenSong source, the song lands in "/t/out/" plus
        // SongFileNameWithoutExt of the source plus ".sng", holding "OpenSong:" and the source
        // bytes.
        rtl::WriteFileReplacing(folder + SongFileNameWithoutExt(fileName) + u".sng",
                                std::string(FormatName(FFormat)) + ":" + bytes);
    }

private:
    TSourceFormat FFormat;
    std::vector<std::string>& FLog;
    String FOutputDir;
};

}

std::unique_ptr<ISongReader> TRecordingReaders::Create(TSourceFormat format)
{
    Log.push_back(std::string("create ") + FormatName(format));
    // The reader keeps a reference to this Log, so the factory must outlive every reader it
    // creates.
    return std::make_unique<TRecordingReader>(format, Log);
}

bool TRecordingReaders::IsValidFormat(TSourceFormat format, const String& fileName)
{
    Log.push_back(std::string("test ") + FormatName(format) + " " + ToUtf8(fileName));
    std::string bytes = rtl::ReadFileBytes(fileName);
    // A case-sensitive substring search in the raw bytes, not an XML parse; only DreamBeam and
    // OpenLyrics can pass, every other format answers false.
    if (format == TSourceFormat::DreamBeam)
        return bytes.find("<dreamsong") != std::string::npos;
    return format == TSourceFormat::OpenLyrics && bytes.find("<song") != std::string::npos;
}

}
