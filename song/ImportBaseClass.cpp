#include "song/ImportBaseClass.h"

#include "Units/DUtil.h"
#include "platform/rtl/Files.h"
#include "song/SongFileName.h"

#include <array>

namespace lyrimax {

using namespace dutil;

namespace {

// The localisable part names of this unit (shipped in English only).
constexpr StringView rsChorus = u"Chorus";
constexpr StringView rsVerse = u"Verse";
constexpr StringView rsIntro = u"Intro";
constexpr StringView rsCoda = u"Coda";
constexpr StringView rsEnding = u"Ending";
constexpr StringView rsBridge = u"Bridge";
constexpr StringView rsInterlude = u"Interlude";

enum class TagMatch {
    NameStartsWithLetters,       // the pattern begins with the tag's letters, any case
    NameStartsWithLettersCased,  // the same with regard to case
    LettersStartWithPattern,     // the letters begin with one of the patterns, any case
};

struct TagRule {
    TagMatch match;
    std::array<StringView, 3> patterns;  // unused slots stay empty
    StringView partName;
};

// Tried in order; the first rule that holds names the part. An empty letter part
// satisfies every NameStartsWith rule, so a bare number ("1") is a chorus.
constexpr TagRule kTagRules[] = {
    { TagMatch::NameStartsWithLetters, { rsChorus }, rsChorus },
    { TagMatch::NameStartsWithLetters, { u"Refrain" }, u"Refrain" },
    { TagMatch::NameStartsWithLetters, { rsVerse }, rsVerse },
    { TagMatch::NameStartsWithLetters, { rsIntro }, rsIntro },
    { TagMatch::NameStartsWithLetters, { rsCoda }, rsCoda },
    { TagMatch::NameStartsWithLetters, { rsEnding }, rsEnding },
    { TagMatch::NameStartsWithLetters, { rsBridge }, rsBridge },
    { TagMatch::NameStartsWithLetters, { rsInterlude }, rsInterlude },
    { TagMatch::NameStartsWithLettersCased, { u"PA" }, u"Part A" },
    { TagMatch::NameStartsWithLettersCased, { u"PB" }, u"Part B" },
    { TagMatch::NameStartsWithLettersCased, { u"PC" }, u"Part C" },
    { TagMatch::NameStartsWithLettersCased, { u"PD" }, u"Part D" },
    { TagMatch::NameStartsWithLettersCased, { u"PE" }, u"Part E" },
    { TagMatch::NameStartsWithLetters, { u"ta" }, u"Teil A" },
    { TagMatch::NameStartsWithLetters, { u"tb" }, u"Teil B" },
    { TagMatch::NameStartsWithLetters, { u"tc" }, u"Teil C" },
    { TagMatch::NameStartsWithLetters, { u"td" }, u"Teil D" },
    { TagMatch::NameStartsWithLetters, { u"te" }, u"Teil E" },
    { TagMatch::NameStartsWithLetters, { u"cd" }, rsCoda },
    { TagMatch::NameStartsWithLetters, { u"ch" }, u"Chorus" },
    // "precd" must be tried before "prec" of the next row.
    { TagMatch::LettersStartWithPattern, { u"pcod", u"precd", u"pcd" }, u"Pre-Coda" },
    { TagMatch::LettersStartWithPattern, { u"pcho", u"prec", u"pc" }, u"Pre-Chorus" },
    { TagMatch::LettersStartWithPattern, { u"pbri", u"preb", u"pb" }, u"Pre-Bridge" },
    { TagMatch::LettersStartWithPattern, { u"pref", u"prer", u"pr" }, u"Pre-Refrain" },
    { TagMatch::NameStartsWithLetters, { u"u" }, u"Unknown" },
};

bool ruleHolds(const TagRule& rule, StringView letters)
{
    switch (rule.match) {
    case TagMatch::NameStartsWithLetters:
        return StartsText(letters, rule.patterns[0]);
    case TagMatch::NameStartsWithLettersCased:
        return rtl::StartsStr(letters, rule.patterns[0]);
    case TagMatch::LettersStartWithPattern:
        for (StringView pattern : rule.patterns)
            if (!pattern.empty() && StartsText(pattern, letters))
                return true;
        return false;
    }
    return false;
}

StringView partNameForLetters(StringView letters)
{
    for (const TagRule& rule : kTagRules)
        if (ruleHolds(rule, letters))
            return rule.partName;
    return {};
}

bool isAsciiDigit(Char c) { return c >= u'0' && c <= u'9'; }

}

bool TImportBase::IsValidFormat(const String&)
{
    return false;
}

void TImportBase::ProcessFile(const String& fileName)
{
    // Reading first: a file that cannot be read must not leave a folder or a file behind.
    LoadFromFile(fileName);
    // Made once per folder rather than looked up again for every song of a run; an empty
    // folder raises here instead of becoming the root. A folder that cannot be made is
    // not reported here: it fails at the write below, whose message names the file.
    if (FOutputDir.empty() || FOutputDir != FMadeOutputDir)
        FMadeOutputDir = ForceDirectories(FOutputDir) ? FOutputDir : String();
    String outputName = FOutputDir;
    if (outputName.back() != u'/')
        outputName += u'/';
    outputName += SongFileNameWithoutExt(fileName);
    outputName += u".sng";
    try {
        SaveToFileSNG(outputName);
    } catch (const rtl::EFCreateError&) {
        // The folder made for an earlier song may have been removed since (a user tidying
        // up during a long run): make it again and write the song there.
        if (rtl::DirectoryExists(FOutputDir) || !ForceDirectories(FOutputDir))
            throw;
        FMadeOutputDir = FOutputDir;
        SaveToFileSNG(outputName);
    }
}

String VerseTagToPartName(StringView tag)
{
    // An empty letter part alone would make a chorus; an empty tag is no part at all.
    if (tag.empty())
        return {};
    size_t digitAt = StringView::npos;
    for (size_t i = 0; i < tag.size(); ++i) {
        if (tag[i] == u' ')
            return {};
        if (isAsciiDigit(tag[i])) {
            digitAt = i;
            break;
        }
    }
    StringView letters = tag.substr(0, digitAt);
    String name(partNameForLetters(letters));
    if (digitAt == StringView::npos)
        return name;

    StringView rest = tag.substr(digitAt);
    String suffix;
    if (rest.back() >= u'a' && rest.back() <= u'z') {
        suffix = rest.back();
        rest.remove_suffix(1);
    }
    int32_t number;
    try {
        number = StrToInt32Ex(rest);
    } catch (const rtl::EConvertError&) {
        // A tag such as "v1.2" names no numbered part; as a whole it still names the
        // part for the reader, which is better than losing the file over it.
        return String(tag);
    }
    if (number != 0 && !name.empty()) {
        name += u' ';
        name += rtl::IntToStr(number);
    }
    name += suffix;
    return name;
}

TSongFileImport::TSongFileImport()
    : FSNG(std::make_unique<TSimpleSNG>())
{
}

TSongFileImport::~TSongFileImport() = default;

TSimpleSNG& TSongFileImport::NewSong(const String& fileName)
{
    // One song object serves every file of the reader: emptied, it is what a new song
    // is after Clear, and its lists keep the room the songs before needed.
    FSNG->Clear();
    FFileName = fileName;
    return *FSNG;
}

void TSongFileImport::SaveToFileSNG(const String& fileName)
{
    FSNG->SaveToFile(fileName);
}

}
