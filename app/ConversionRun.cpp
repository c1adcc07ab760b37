#include "app/ConversionRun.h"

#include "app/KWDirectories.h"
#include "platform/rtl/Files.h"
#include "platform/xml/Xml.h"
#include "song/SongFileName.h"
#include "vlmac/Units.h"
#include "Units/DUtil.h"

#include <array>
#include <cerrno>

namespace lyrimax {

using namespace dutil;

// ---- Texts ------------------------------------------------------------------------------

namespace {

struct EnglishText {
    StringView id;
    StringView text;
};

constexpr std::array kEnglishTexts {
    EnglishText { u"IDS_OverrideInstruction", u"This will override songs in the output folder." },
    EnglishText { u"IDS_UnknownXMLFormat", u"Unknown XML format" },
    EnglishText { u"IDS_ImportFinished", u"Import finished." },
    EnglishText { u"IDS_SelectFolder", u"Select Folder" },
};

}

String TEnglishRunTexts::GetTextOrDefault(StringView id) const
{
    for (const EnglishText& entry : kEnglishTexts)
        if (entry.id == id)
            return String(entry.text);
    return String(id);
}

// ---- The run ----------------------------------------------------------------------------

namespace {

// The passes in the order they run, each with the extension of its files.
struct Pass {
    StringView extension; // upper case
    TSourceFormat format; // DreamBeam stands for "the ".xml" reader chosen by the first file"
};

constexpr std::array kPasses {
    Pass { u".PPL", TSourceFormat::PowerPraise },
    Pass { u"", TSourceFormat::OpenSong },
    Pass { u".XML", TSourceFormat::DreamBeam },
    Pass { u".FOIL", TSourceFormat::FoilPresenter },
};

String outputName(const String& outputFolder, const String& source)
{
    return outputFolder + SongFileNameWithoutExt(source) + u".sng";
}

// The folder part of a relative name, up to and including its last "/"; "" for none.
String folderPart(StringView relativeName)
{
    size_t slash = relativeName.rfind(u'/');
    return String(slash == StringView::npos ? StringView() : relativeName.substr(0, slash + 1));
}

// The reason a song's output folder cannot be made (a file of that name, or a file or
// missing permission on the way to it), as an error naming the folder. Nothing when the
// folder is there.
void checkOutputFolder(const String& outputFolder)
{
    String folder = outputFolder;
    if (folder.size() > 1 && folder.back() == u'/')
        folder.pop_back();
    if (ForceDirectories(folder))
        return;
    // The reason the failing level's mkdir gave.
    int error = errno;
    if (rtl::DirectoryExists(folder))
        return; // made meanwhile by someone else
    if (error == EEXIST)
        error = ENOTDIR; // a file stands where a folder has to be
    throw rtl::EInOutError(
        rtl::Format(u"Cannot create the output folder \"%s\". %s", { folder, rtl::SysErrorMessage(error) }), error);
}

// Converts one file. The reader makes the output folder once the file is read, right
// before its song is written, so that a run whose first file fails leaves no folder
// behind. When the folder could not be made, the write fails naming the song file; the
// folder is the better thing to name. Any other error ends the run with the song named
// (its source, or the song file being written), so the user knows which to look at.
void convert(ISongReader& reader, const String& file, const String& outputFolder)
{
    try {
        reader.ProcessFile(file);
    } catch (const rtl::EFCreateError&) {
        checkOutputFolder(outputFolder);
        throw;
    } catch (rtl::Exception& error) {
        // A message about the song file being written names the song already.
        const String& message = error.Message();
        if (message.find(file) == String::npos && message.find(outputName(outputFolder, file)) == String::npos)
            error.SetMessage(file + u": " + message);
        throw;
    }
}

}

TConversionRun::TConversionRun(IConversionWindow& window, const IRunTexts& texts, ISongReaderFactory& readers)
    : FWindow(window), FTexts(texts), FReaders(readers)
{
}

String TConversionRun::OutputFolder(const String& outputFolderText) const
{
    // An empty text would become "/", the root of the file system.
    if (outputFolderText.empty())
        throw ELyrimaxException(u"No output folder is given. Choose the folder the songs are written to.");
    if (outputFolderText.back() == u'/')
        return outputFolderText;
    return outputFolderText + u'/';
}

bool TConversionRun::ConfirmOverwrite(const std::vector<String>& sources, const String& outputFolder)
{
    // Every listed name counts, converted or not: a ".rtf" beside a same-named song asks too.
    // A folder that is not there holds no songs: one look instead of one for each name.
    bool anyExists = false;
    if (!sources.empty() && !rtl::DirectoryExists(outputFolder))
        return true;
    for (const String& source : sources)
        if (rtl::FileExists(outputName(outputFolder, source))) {
            anyExists = true;
            break;
        }
    return !anyExists || FWindow.AskOverwrite(FTexts.GetTextOrDefault(u"IDS_OverrideInstruction"));
}

void TConversionRun::RunPass(TSourceFormat format, const std::vector<String>& files, const String& outputFolder)
{
    std::unique_ptr<ISongReader> reader = FReaders.Create(format);
    reader->SetOutputDir(outputFolder);
    for (const String& file : files)
        convert(*reader, file, outputFolder);
}

TSourceFormat TConversionRun::ChooseXmlFormat(const String& firstXmlFile)
{
    if (FReaders.IsValidFormat(TSourceFormat::DreamBeam, firstXmlFile))
        return TSourceFormat::DreamBeam;
    if (FReaders.IsValidFormat(TSourceFormat::OpenLyrics, firstXmlFile))
        return TSourceFormat::OpenLyrics;
    // The format tests answer "no" for a file that is not XML at all; the user is better
    // served by the parser's reason, which names the file, than by "Unknown XML format".
    xml::TXmlDocument().LoadFromFile(firstXmlFile);
    throw ELyrimaxException(FTexts.GetTextOrDefault(u"IDS_UnknownXMLFormat"));
}

void TConversionRun::Start(std::vector<String> sources, const String& outputFolderText)
{
    // The readers stand on the library: the FoilPresenter reader measures its lines with
    // the graphics units. The run starts the library's units (a second start does
    // nothing); the program's start and the tests start the layers above.
    vlmac::InitializeUnits();
    const String outputFolder = OutputFolder(outputFolderText);
    if (!ConfirmOverwrite(sources, outputFolder))
        return;

    // Each source's pass, by its extension without regard to ASCII case.
    std::array<std::vector<String>, kPasses.size()> passFiles;
    for (String& source : sources) {
        const String extension = rtl::UpperCase(SongFileExt(source));
        for (size_t pass = 0; pass < kPasses.size(); ++pass)
            if (extension == kPasses[pass].extension) {
                passFiles[pass].push_back(std::move(source));
                break;
            }
    }

    for (size_t pass = 0; pass < kPasses.size(); ++pass) {
        const std::vector<String>& files = passFiles[pass];
        if (files.empty())
            continue;
        TSourceFormat format = kPasses[pass].format;
        if (format == TSourceFormat::DreamBeam)
            format = ChooseXmlFormat(files.front());
        RunPass(format, files, outputFolder);
    }
    FWindow.ShowMessage(FTexts.GetTextOrDefault(u"IDS_ImportFinished"));
}

void TConversionRun::ImportOpenSongFolder(const String& outputFolderText)
{
    const String outputFolder = OutputFolder(outputFolderText);
    String chosen;
    if (!FWindow.SelectFolder(FTexts.GetTextOrDefault(u"IDS_SelectFolder"), chosen))
        return;
    TDirectoryScan scan;
    scan.Scan(chosen, u".*", { dsScanSubDirs, dsRelativePaths }, 6);

    std::unique_ptr<ISongReader> reader = FReaders.Create(TSourceFormat::OpenSong);
    for (int i = 0; i < scan.Count(); ++i) {
        const String& relativeName = scan[i].GetFileName();
        if (!SongFileExt(relativeName).empty())
            continue;
        const String songFolder = outputFolder + folderPart(relativeName);
        reader->SetOutputDir(songFolder);
        convert(*reader, chosen + u'/' + relativeName, songFolder);
    }
    reader.reset();
    FWindow.UpdateActionStates();
    FWindow.ShowMessage(FTexts.GetTextOrDefault(u"IDS_ImportFinished"));
}

}
