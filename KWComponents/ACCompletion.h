// The auto-complete edit's own completion, attached when no shell auto-complete object
// can be made: the matches of a typed text, from the edit's list or from the folder the
// text names. Folders are read in the background through GIO, so typing never waits on
// a slow or huge folder.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/String.h"

#include <functional>
#include <vector>

namespace kwcomponents {

enum class TACSource : uint8_t;

class TACCompletion {
public:
    // At most this many matches are offered, the first in the run-time library's
    // locale-aware order.
    static constexpr size_t MaxMatches = 300;

    TACCompletion() = default;
    ~TACCompletion();
    TACCompletion(const TACCompletion&) = delete;
    TACCompletion& operator=(const TACCompletion&) = delete;

    // List mode reads the strings of List (not owned; it must outlive the requests).
    void SetSource(TACSource Source, const rtl::TStringList* List);

    // Looks for the matches of Text. OnMatches gets them, with Text: at once for a list,
    // once the folder is read for the shell sources (an unreadable folder gives none). A
    // new request or Cancel drops the one still running.
    void Request(const rtl::String& Text);
    void Cancel();
    // A folder is being read.
    bool Pending() const { return FPending != nullptr; }

    std::function<void(const rtl::String& Text, const std::vector<rtl::String>& Matches)> OnMatches;

    // Whether Name begins with Typed, without regard to case.
    static bool BeginsWith(rtl::StringView Name, rtl::StringView Typed);

private:
    struct TFolderRead;
    friend struct TFolderRead;
    void finished(TFolderRead* Read, std::vector<rtl::String> Matches);

    TACSource FSource {};
    const rtl::TStringList* FList = nullptr;
    TFolderRead* FPending = nullptr;
};

}
