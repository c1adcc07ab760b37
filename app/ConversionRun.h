// The conversion run: the converter window's two commands that turn source song files
// into ".sng" files.
//
// Start converts a list of source files into the output folder in four passes by
// extension (".ppl", none, ".xml", ".foil"), one reader object per pass, after at most one
// overwrite question. The OpenSong-folder command mirrors a folder tree of OpenSong songs
// into the output folder. Both touch the window only through IConversionWindow and
// IRunTexts, so the same logic runs before the window exists, under tests and in the
// benchmark.
#pragma once

#include "app/SongReaders.h"

#include <vector>

namespace lyrimax {

// The exception class of the converter window's unit.
RTL_EXCEPTION_CLASS(ELyrimaxException, rtl::Exception);

// What a run asks of the window: its dialogs and its action states.
class IConversionWindow {
public:
    virtual ~IConversionWindow() = default;
    // The overwrite question (a confirmation with Yes and No); true only for Yes.
    virtual bool AskOverwrite(const String& text) = 0;
    // The finished message.
    virtual void ShowMessage(const String& text) = 0;
    // The folder question; true with the chosen folder, false when cancelled.
    virtual bool SelectFolder(const String& caption, String& folder) = 0;
    // Brings the window's actions up to date after the OpenSong-folder command.
    virtual void UpdateActionStates() = 0;
    // Shows the message of an exception that ended a command, as the application's
    // exception handling does.
    virtual void ShowException(const rtl::Exception& error) = 0;
};

// Texts by identifier: the window's translation table in its active language, the
// English text where that language has none.
class IRunTexts {
public:
    virtual ~IRunTexts() = default;
    virtual String GetTextOrDefault(StringView id) const = 0;
};

// The English texts of the run's identifiers; an unknown identifier gives itself.
class TEnglishRunTexts : public IRunTexts {
public:
    String GetTextOrDefault(StringView id) const override;
};

class TConversionRun {
public:
    TConversionRun(IConversionWindow& window, const IRunTexts& texts, ISongReaderFactory& readers);

    // The Start command over a copy of `sources` (full paths, in list order).
    // An empty output folder text raises ELyrimaxException before anything is asked or
    // written. The output folder is made when the first song has been read and is about
    // to be written, so a run that converts nothing leaves none; one that cannot be made
    // raises EInOutError naming it. Names take their extension by SongFileExt. Readers'
    // exceptions pass through and end the run, their message naming the source file
    // (prefixed with "<file>: " when the reader's own does not); so does ELyrimaxException with
    // "IDS_UnknownXMLFormat" when the first ".xml" source is XML of neither format, and
    // xml::EXmlError naming it and the parser's reason when it is not well-formed XML,
    // both after the ".ppl" and OpenSong passes have written their files.
    void Start(std::vector<String> sources, const String& outputFolderText);

    // The OpenSong-folder command: asks for a folder and converts every file without
    // extension in it and six levels of subfolders below it into the same relative
    // subfolder of the output folder, each folder made when its first song is written.
    // No overwrite question. A chosen folder that cannot be read raises EInOutError naming
    // it before any song is read, and so does a folder below it that fails to read for
    // another reason than permission, and an output folder that cannot be made; an empty
    // output folder text raises ELyrimaxException before the folder is asked for.
    void ImportOpenSongFolder(const String& outputFolderText);

private:
    String OutputFolder(const String& outputFolderText) const;
    bool ConfirmOverwrite(const std::vector<String>& sources, const String& outputFolder);
    void RunPass(TSourceFormat format, const std::vector<String>& files, const String& outputFolder);
    TSourceFormat ChooseXmlFormat(const String& firstXmlFile);

    IConversionWindow& FWindow;
    const IRunTexts& FTexts;
    ISongReaderFactory& FReaders;
};

// Runs a command as an event handler runs under the application's exception handling:
// an rtl::Exception that leaves it is shown through the window. True when the command
// ended normally.
template <typename Command>
bool RunCommand(IConversionWindow& window, Command&& command)
{
    try {
        command();
        return true;
    } catch (const rtl::Exception& error) {
        window.ShowException(error);
        return false;
    }
}

}
