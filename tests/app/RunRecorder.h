// Stand-ins for the window and the readers that record what a conversion run does.
#pragma once

#include "app/ConversionRun.h"

#include <string>
#include <vector>

namespace lyrimax::test {

// The window: answers the questions as told and records every interaction in order
// ("ask: <text>", "message: <text>", "folder: <caption>", "update", "error: <message>").
class TRecordingWindow : public IConversionWindow {
public:
    bool AskOverwrite(const String& text) override;
    void ShowMessage(const String& text) override;
    bool SelectFolder(const String& caption, String& folder) override;
    void UpdateActionStates() override;
    void ShowException(const rtl::Exception& error) override;

    bool OverwriteAnswer = true;
    // Empty: the folder question is cancelled.
    String ChosenFolder;
    std::vector<std::string> Log;
};

// Readers that write "<format>:<source bytes>" as the song. A source whose bytes begin
// with "BAD" raises; ".xml" sources tell their format by the root element text they hold
// ("<dreamsong" or "<song"). Records "create <format>" and "<format> <file> -> <folder>".
class TRecordingReaders : public ISongReaderFactory {
public:
    std::unique_ptr<ISongReader> Create(TSourceFormat format) override;
    bool IsValidFormat(TSourceFormat format, const String& fileName) override;

    std::vector<std::string> Log;
};

const char* FormatName(TSourceFormat format);

}
