// The chords of one song, kept apart from its lyric text: each chord sits at a column
// of a lyric line. The list writes and reads the "#Chords=" block of a song file.
#pragma once

#include "platform/rtl/Classes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lyrimax {

using rtl::String;
using rtl::StringView;

// One chord: at 0-based column `Char` of lyric line `Line`, half a character further
// right when `HalfStep` is set.
class TChordItem : public rtl::TObject {
    RTL_CLASS(TChordItem)
public:
    TChordItem() = default;
    TChordItem(int32_t aChar, int32_t aLine, bool aHalfStep, String aChord)
        : Char(aChar), Line(aLine), HalfStep(aHalfStep), Chord(std::move(aChord)) { }

    int32_t Char = 0;
    int32_t Line = 0;
    bool HalfStep = false;
    String Chord;
};

// Owns its items: removing an item or clearing the list frees it.
class TChordList : public rtl::TObject {
    RTL_CLASS(TChordList)
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TChordItem& Items(int index) const;
    void Clear() { FItems.clear(); }

    // Appends the item's values; returns its index.
    int Add(std::unique_ptr<TChordItem> item);
    // Appends a new item unless `chord` is blank after trimming (then -1, nothing added).
    // The chord text is stored as given, untrimmed.
    int Add(int32_t aChar, int32_t aLine, bool halfStep, StringView chord);
    // Removes every item at that column and line.
    void Delete(int32_t aChar, int32_t aLine);
    // Removes the items of `aLine`; the items of later lines move up one line.
    void DeleteLine(int32_t aLine);
    // Items at `aLine` or later move down one line.
    void InsertLine(int32_t aLine);
    // The last item; the list must not be empty.
    TChordItem& Last() const;
    // By line, then column, then without half step before with it (not stable).
    void Sort();

    // The text of the "#Chords=" line: Base64 of the records "col[.5],line,chord" CR,
    // in the system's default 8-bit code page; "" for an empty list.
    String SaveToMime() const;
    // The same text appended to `out` (it is ASCII); nothing for an empty list.
    void AppendMime(std::string& out) const;
    // Clears, reads a block of either layout, then sorts.
    void LoadFromMime(StringView mime);
    // Clear and read the packed layout: records number "%" chord "&".
    void LoadFromMimeOld(StringView mime);
    // Clear and read the layout SaveToMime writes.
    void LoadFromMimeNew(StringView mime);

private:
    // Kept by value, one allocation fewer for each chord of a song. Items() hands them
    // out for change also through a constant list, as the list always has.
    mutable std::vector<TChordItem> FItems;
};

}
