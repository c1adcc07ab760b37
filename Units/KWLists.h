// KWLists: list classes of the maker's utility units.
#pragma once

#include "platform/rtl/Classes.h"

#include <mutex>

namespace vlmac {

// A string list that several threads may use at once: every operation runs under one
// re-entrant lock, and strings are handed out as copies.
class TThreadStringList : public rtl::TObject {
    RTL_CLASS(TThreadStringList)
public:
    void Add(rtl::StringView S);
    void Clear();
    // Hold the lock across several operations (a Count / GetItems loop); nests.
    void Lock() { FLock.lock(); }
    void UnLock() { FLock.unlock(); }
    // A copy of string I; an index out of range raises the list's EListError.
    rtl::String GetItems(int I);
    void SetItems(int I, rtl::StringView Value);
    // All strings, each followed by the line break.
    rtl::String GetText();
    // Replaces every string by the lines of the value.
    void SetText(rtl::StringView Value);
    int GetCount();

private:
    std::recursive_mutex FLock;
    rtl::TStringList FStringList;
};

}
