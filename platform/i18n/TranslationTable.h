// The translation table of the localisation component: sections in their stored order,
// each holding entries of a key and one text per language (the first language first).
//
// Stored form (as form resources carry it): UTF-16LE text in lines ended by CR LF. A line
// holding only a name opens a section; an entry is one line: the key, then each text,
// every one of them followed by U+0001. A line break inside a text is U+0019 U+001A.
#pragma once

#include "platform/rtl/String.h"

#include <string>
#include <string_view>
#include <vector>

namespace i18n {

// The sections the component reads.
inline constexpr char16_t SectionCaptions[] = u"stCaptions_Unicode";
inline constexpr char16_t SectionFonts[] = u"stFonts_Unicode";
inline constexpr char16_t SectionDialogCaptions[] = u"stDlgsCaptions_Unicode";
inline constexpr char16_t SectionStrings[] = u"stStrings_Unicode";
inline constexpr char16_t SectionOtherStrings[] = u"stOtherStrings_Unicode";
inline constexpr char16_t SectionCharSets[] = u"stCharSets_Unicode";

struct TTranslationEntry {
    rtl::String Key;
    std::vector<rtl::String> Texts;

    // The text of a language counted from 1; empty when the entry has none.
    const rtl::String& Text(int language) const;
    bool operator==(const TTranslationEntry&) const = default;
};

struct TTranslationSection {
    rtl::String Name;
    std::vector<TTranslationEntry> Entries;

    // The entry of that key, without regard to case; null when there is none.
    const TTranslationEntry* Find(rtl::StringView key) const;
    bool operator==(const TTranslationSection&) const = default;
};

class TTranslationTable {
public:
    // Reads the stored form. Damaged data (an odd byte count, a line not ended by CR LF,
    // an empty line, an entry before any section, an entry whose last text has no
    // separator) raises rtl::EReadError saying what is wrong; nothing is read past the
    // end.
    static TTranslationTable FromStored(std::string_view bytes);
    std::string ToStored() const;

    std::vector<TTranslationSection> Sections;

    // The section of that name, without regard to case; null when there is none.
    const TTranslationSection* FindSection(rtl::StringView name) const;
    bool operator==(const TTranslationTable&) const = default;
};

}
