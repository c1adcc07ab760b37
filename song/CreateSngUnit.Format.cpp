// TSimpleSNG: lyric normalisation, chord lines and key names.
#include "song/CreateSngUnit.h"

#include "Units/DUtil.h"

#include <algorithm>

namespace lyrimax {

using namespace dutil;

namespace {

constexpr StringView kPartSeparator = u"---";
constexpr StringView kChordLinePrefix = u"$$CHORDS=";
constexpr StringView kFreePartPrefix = u"$$M=";

// Texts a translated build shows for the part words; the readers accept them as headings.
constexpr const char16_t* rsChorus = u"Chorus";
constexpr const char16_t* rsVerse = u"Verse";
constexpr const char16_t* rsIntro = u"Intro";
constexpr const char16_t* rsCoda = u"Coda";
constexpr const char16_t* rsEnding = u"Ending";
constexpr const char16_t* rsBridge = u"Bridge";
constexpr const char16_t* rsInterlude = u"Interlude";

const std::vector<String>& partWords()
{
    static const std::vector<String> words {
        u"Pre-Chorus", u"Pre-Refrain", u"Pre-Bridge", u"Pre-Coda",            // pre-parts
        u"Refrain", u"Chorus", rsChorus,                                        // chorus
        u"Vers", u"Verse", u"Strophe", rsVerse,                                 // verse
        u"Intro", u"Coda", u"Ending", rsIntro, rsCoda, rsEnding,                // start and end
        u"Bridge", u"Interlude", u"Zwischenspiel", u"Misc", rsBridge, rsInterlude, // in between
        u"Part", u"Teil",                                                       // lettered parts
        u"Hidden", u"Invisible", u"Comment",                                    // not shown
        u"Unbenannt", u"Untitled", u"Unbekannt", u"Unknown", u"Dummy",          // no name
    };
    return words;
}

// Everything up to U+0020 is a blank, as Trim has it.
bool isBlankChar(Char c)
{
    return c <= u' ';
}

bool isBlank(StringView line)
{
    return std::all_of(line.begin(), line.end(), isBlankChar);
}

// Keeps the lines [first, last) of the list, moved to its start. Lines are moved up one
// by one and the rest cut from the end: time in proportion to the list, however many go.
void keepLines(rtl::TStringList& text, int first, int last)
{
    if (first > 0)
        for (int i = first; i < last; ++i)
            text.Exchange(i - first, i);
    for (int i = text.Count() - 1; i >= last - first; --i)
        text.Delete(i);
}

void deleteBlankEnds(rtl::TStringList& text)
{
    int first = 0;
    int last = text.Count();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    if (first > 0 || last < text.Count())
        keepLines(text, first, last);
}

bool isChordLine(StringView line)
{
    return StartsText(kChordLinePrefix, line);
}

bool isChordSeparator(Char c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0';
}

bool isAsciiDigit(Char c, Char from = u'0')
{
    return c >= from && c <= u'9';
}

String upperCase(Char c)
{
    return rtl::AnsiUpperCase(StringView(&c, 1));
}

}

void TSimpleSNG::FormatText()
{
    rtl::TStringList& text = *FText;
    deleteBlankEnds(text);
    for (int i = 0; i < text.Count(); ++i) {
        // Most lines end without blanks and stay as they are.
        const String& line = text[i];
        size_t end = line.size();
        while (end > 0 && isBlankChar(line[end - 1]))
            --end;
        if (end == 0)
            text.Put(i, String(kPartSeparator));
        else if (end != line.size())
            text.Put(i, line.substr(0, end));
    }
    // A run of separators becomes one: the lines that stay move up over the ones that go.
    const int count = text.Count();
    int kept = std::min(count, 1);
    for (int i = 1; i < count; ++i) {
        if (text[i] == kPartSeparator && text[kept - 1] == kPartSeparator)
            continue;
        if (kept != i)
            text.Exchange(kept, i);
        ++kept;
    }
    keepLines(text, 0, kept);
}

void TSimpleSNG::FormatChords()
{
    // A chord line belongs to the lyric line after it. Several chord lines in a row all
    // belong to the lyric line after the last of them: none may stay in the text, and
    // their chords keep their columns on that line. The lines that stay move up over the
    // chord lines in one pass; `kept` is the index the next of them gets.
    rtl::TStringList& text = *FText;
    const int count = text.Count();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const String& line = text[i];
        if (isChordLine(line)) {
            ParseChordLine(StringView(line).substr(kChordLinePrefix.size()), kept);
            continue;
        }
        if (kept != i)
            text.Exchange(kept, i);
        ++kept;
    }
    for (int i = count - 1; i >= kept; --i)
        text.Delete(i);
}

void TSimpleSNG::ParseChordLine(StringView chordText, int lineIndex)
{
    int line = lineIndex < 2 ? 1 : lineIndex;
    // Each chord is the run of characters between separators, at its 0-based column.
    size_t start = 0;
    for (size_t i = 0; i <= chordText.size(); ++i) {
        if (i < chordText.size() && !isChordSeparator(chordText[i]))
            continue;
        if (i > start)
            AddChord(static_cast<int>(start), line, chordText.substr(start, i - start));
        start = i + 1;
    }
}

void TSimpleSNG::AddChord(int column, int line, StringView chord)
{
    rtl::Assert(!chord.empty(), u"Cannot add an empty chord.");
    if (chord.find(u'/') == StringView::npos) {
        FChords->Add(column, line, false, NormaliseChord(chord));
        return;
    }
    String result;
    for (const String& part : SplitString(chord, u'/').Items) {
        if (!result.empty())
            result += u'/';
        result += NormaliseChord(part);
    }
    FChords->Add(column, line, false, result);
}

String TSimpleSNG::NormaliseChord(StringView chord)
{
    // German names: H is B, a lower-case root is minor, "is" raises and "es" lowers
    // ("<" is the file's flat sign).
    String s(chord);
    for (Char& c : s)
        if (c == u'H' || c == u'h')
            c = u'B';
    if (s.empty())
        return s;
    if (s[0] >= u'a' && s[0] <= u'h') {
        s[0] = static_cast<Char>(s[0] - u'a' + u'A');
        s.insert(1, u"m");
    }
    if (size_t p = rtl::Pos(u"is", s, 2); p != 0) {
        rtl::Delete(s, p, 2);
        rtl::Insert(u"#", s, 2);
    }
    if (size_t p = rtl::Pos(u"es", s, 2); p != 0) {
        rtl::Delete(s, p, 2);
        rtl::Insert(u"<", s, 2);
    }
    // Without regard to case. Only a "j" makes "maj", and most chords have none; any
    // character beyond ASCII goes the whole way, as folding decides what it matches.
    if (std::none_of(s.begin(), s.end(), [](Char c) { return c == u'j' || c == u'J' || c >= 0x80; }))
        return s;
    return ReplaceTextCF(s, u"maj", u"M");
}

String TSimpleSNG::NormaliseKey(StringView key)
{
    enum class Mode { None, Major, Minor } mode = Mode::None;
    String accidental;
    String lower = rtl::AnsiLowerCase(key);
    auto contains = [&](StringView what) { return lower.find(what) != String::npos; };
    if (contains(u"dur"))
        mode = Mode::Major;
    if (contains(u"moll"))
        mode = Mode::Minor;
    if (contains(u"is"))
        accidental = u"#";
    if (contains(u"es"))
        accidental = u"b";

    StringView s = key.substr(0, key.find(u'-'));
    s = s.substr(0, s.find(u' '));
    Char c1 = s.size() > 0 ? s[0] : 0;
    for (size_t i = 1; i <= 2 && i < s.size(); ++i) {
        Char c = s[i];
        if (c == u'#' || c == u'b')
            accidental = String(1, c);
        if ((c == u'm' || c == u'M') && mode == Mode::None)
            mode = Mode::Minor;
    }
    String root = c1 ? upperCase(c1) : String();
    if (mode == Mode::None)
        mode = (!c1 || root == StringView(&c1, 1)) ? Mode::Major : Mode::Minor;
    if (root == u"H")
        root = u"B";
    return root + accidental + (mode == Mode::Minor ? u"m" : u"");
}

String TSimpleSNG::PartHeadingLine(StringView name)
{
    return IsPartHeading(name) ? String(name) : String(kFreePartPrefix) + String(name);
}

bool TSimpleSNG::IsPartHeading(StringView line)
{
    if (StartsText(kFreePartPrefix, line))
        return false;
    if (CountChar(line, u' ') > 1)
        return false;
    TRecStringDynArray words = SplitString(line, u' ');
    if (words.Count == 0)
        return false;
    const String& first = words.Items[0];
    if (words.Count == 2) {
        const String& second = words.Items[1];
        // Lettered parts: "Part A", "Teil C".
        if (first.size() == 4 && MatchText(first, { u"Part", u"Teil" }) && !second.empty() && second[0] >= u'A' && second[0] <= u'Z')
            return true;
        String number = rtl::Trim(second);
        if (!number.empty() && !IsInteger(number))
            return false;
    }
    return MatchText(first, partWords());
}

void TSimpleSNG::FormatTextBrackets()
{
    rtl::TStringList& text = *FText;
    deleteBlankEnds(text);
    for (int i = 0; i < text.Count(); ++i) {
        String line = rtl::Trim(text[i]);
        if (line.size() > 2 && line.front() == u'[' && line.back() == u']')
            line = kPartSeparator;
        text.Put(i, line);
    }
    if (text.Count() > 0 && text[0] == kPartSeparator)
        text.Delete(0);
}

void TSimpleSNG::FormatPraiseBoxVersAndRefrain()
{
    rtl::TStringList result;
    for (int i = 0; i < FText->Count(); ++i) {
        const String& line = (*FText)[i];
        if (line.size() >= 3 && (line[0] == u'R' || line[0] == u'V') && isAsciiDigit(line[1], u'1') && line[2] == u':') {
            result.Add((line[0] == u'R' ? u"Refrain " : u"Vers ") + line.substr(1, 1));
            result.Add(rtl::TrimLeft(StringView(line).substr(3)));
        } else if (line.size() >= 2 && isAsciiDigit(line[0]) && line[1] == u':') {
            result.Add(u"Vers " + line.substr(0, 1));
            size_t rest = line.find_first_not_of(u' ', 2);
            result.Add(rest == String::npos ? String() : line.substr(rest));
        } else {
            result.Add(line);
        }
    }
    FText->Assign(&result);
}

}
