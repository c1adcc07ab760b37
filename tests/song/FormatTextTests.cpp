// Lyric normalisation: text passes, chord lines, chord and key names, part headings.
#include "song/CreateSngUnit.h"

#include <gtest/gtest.h>

namespace {

using lyrimax::TSimpleSNG;
using rtl::String;
using Lines = std::vector<String>;

void setLines(TSimpleSNG& song, const Lines& lines)
{
    song.Text().Clear();
    for (const String& line : lines)
        song.Text().Add(line);
}

Lines lines(const TSimpleSNG& song)
{
    Lines out;
    for (int i = 0; i < song.Text().Count(); ++i)
        out.push_back(song.Text()[i]);
    return out;
}

struct Chord {
    int Char;
    int Line;
    String Text;
    bool operator==(const Chord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Chord& c)
{
    return out << "(" << c.Char << "," << c.Line << "," << rtl::ToUtf8(c.Text) << ")";
}

std::vector<Chord> chords(const TSimpleSNG& song)
{
    std::vector<Chord> out;
    for (int i = 0; i < song.Chords().Count(); ++i) {
        const auto& item = song.Chords().Items(i);
        EXPECT_FALSE(item.HalfStep);
        out.push_back({ item.Char, item.Line, item.Chord });
    }
    return out;
}

struct TextCase {
    Lines input;
    Lines expected;
};

struct Mapping {
    const char16_t* input;
    const char16_t* expected;
};

void runMappings(String (*normalise)(rtl::StringView), std::initializer_list<Mapping> cases)
{
    for (const Mapping& c : cases)
        EXPECT_EQ(normalise(c.input), c.expected) << rtl::ToUtf8(c.input);
}

void runTextCases(void (TSimpleSNG::*pass)(), const std::vector<TextCase>& cases)
{
    for (size_t i = 0; i < cases.size(); ++i) {
        TSimpleSNG song;
        setLines(song, cases[i].input);
        (song.*pass)();
        EXPECT_EQ(lines(song), cases[i].expected) << "case " << i;
    }
}

}

TEST(FormatText, BlankLinesBecomeSingleSeparators)
{
    runTextCases(&TSimpleSNG::FormatText, {
        { { u"", u"A  ", u" ", u"", u"B", u"" }, { u"A", u"---", u"B" } },
        { { u"A", u"---", u"", u"B" }, { u"A", u"---", u"B" } },
        { { u"\t", u" \r" }, {} },
        { {}, {} },
        { { u"---", u"A", u"---" }, { u"---", u"A", u"---" } }, // the reader's own separators stay
        { { u"  A\t", u"B \x01" }, { u"  A", u"B" } },           // only the right end is trimmed
        { { u"A", u"---", u"---", u" ", u"---", u"B" }, { u"A", u"---", u"B" } },
        { { u"A", u"--", u"B" }, { u"A", u"--", u"B" } },        // slide breaks are no separators
    });
}

TEST(FormatText, BracketsAndPraiseBoxPasses)
{
    runTextCases(&TSimpleSNG::FormatTextBrackets, {
        { { u"", u"[Verse 1]", u"  Line  ", u"[C]", u"[]", u"", u"Last", u" " },
          { u"Line", u"---", u"[]", u"", u"Last" } },
        { { u"Line", u"[x]" }, { u"Line", u"---" } },
        { { u" " }, {} },
    });
    runTextCases(&TSimpleSNG::FormatPraiseBoxVersAndRefrain, {
        { { u"R1: Halleluja", u"2:Text", u"V9:\t x", u"R0: no", u"r1: no", u"X", u"0:  a " },
          { u"Refrain 1", u"Halleluja", u"Vers 2", u"Text", u"Vers 9", u"x", u"R0: no", u"r1: no", u"X", u"Vers 0", u"a " } },
        { { u"1:", u"R1:" }, { u"Vers 1", u"", u"Refrain 1", u"" } },
        // After a bare number only blanks go; after "R1:" or "V1:" control characters too.
        { { u"3:\tx", u"V2:\x01y" }, { u"Vers 3", u"\tx", u"Vers 2", u"y" } },
    });
}

TEST(FormatChords, ChordLineMovesToTheChordList)
{
    TSimpleSNG song;
    setLines(song, { u"Verse 1", u"$$CHORDS=C   G", u"Amazing grace" });
    song.FormatChords();
    EXPECT_EQ(lines(song), (Lines { u"Verse 1", u"Amazing grace" }));
    EXPECT_EQ(chords(song), (std::vector<Chord> { { 0, 1, u"C" }, { 4, 1, u"G" } }));
}

TEST(FormatChords, LineIndexesAndSeparators)
{
    struct Case {
        Lines input;
        Lines text;
        std::vector<Chord> chords;
    };
    const Case cases[] = {
        // Before index 0 or 1: line 1 either way.
        { { u"$$chords=D", u"a" }, { u"a" }, { { 0, 1, u"D" } } },
        // Tab and no-break space separate; each chord keeps its first character's column.
        { { u"x", u"y", u"$$CHORDS= Am\tC\u00A0 fis7", u"z" }, { u"x", u"y", u"z" },
          { { 1, 2, u"Am" }, { 4, 2, u"C" }, { 7, 2, u"F#m7" } } },
        // Several chord lines: one for each lyric line.
        { { u"$$CHORDS=C", u"a", u"$$CHORDS=G", u"b", u"c", u"$$CHORDS=  F" }, { u"a", u"b", u"c" },
          { { 0, 1, u"C" }, { 0, 1, u"G" }, { 2, 3, u"F" } } },
        // Two in a row: both go to the lyric line after the second; neither stays in the text.
        { { u"Verse", u"$$CHORDS=C  D", u"$$CHORDS=   Em", u"$$CHORDS=G", u"Lyric" }, { u"Verse", u"Lyric" },
          { { 0, 1, u"C" }, { 3, 1, u"D" }, { 3, 1, u"Em" }, { 0, 1, u"G" } } },
        { { u"a", u"b", u"$$CHORDS=C", u"$$CHORDS=D" }, { u"a", u"b" }, { { 0, 2, u"C" }, { 0, 2, u"D" } } },
        // A chord line with no chords, and "/" parts each normalised.
        { { u"$$CHORDS=   ", u"a", u"$$CHORDS=C/E a/c h/", u"b" }, { u"a", u"b" },
          { { 0, 1, u"C/E" }, { 4, 1, u"Am/Cm" }, { 8, 1, u"B/" } } },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        TSimpleSNG song;
        setLines(song, cases[i].input);
        song.FormatChords();
        EXPECT_EQ(lines(song), cases[i].text) << "case " << i;
        EXPECT_EQ(chords(song), cases[i].chords) << "case " << i;
    }
}

TEST(FormatChords, EmptyChordIsAnAssertion)
{
    TSimpleSNG song;
    try {
        song.AddChord(0, 1, u"");
        FAIL() << "no exception";
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message().substr(0, 26), u"Cannot add an empty chord.");
    }
}

TEST(FormatChords, NormaliseChordNames)
{
    runMappings(&TSimpleSNG::NormaliseChord, {
        { u"fis", u"F#m" }, { u"Fes", u"F<" }, { u"Es", u"Es" }, { u"Cmaj7", u"CM7" }, { u"CMAJ7", u"CM7" },
        { u"h7", u"B7" }, { u"H", u"B" }, { u"d", u"Dm" }, { u"fis7", u"F#m7" }, { u"Cis", u"C#" },
        { u"Ges", u"G<" }, { u"", u"" }, { u"x", u"x" }, { u"is", u"is" }, { u"Cisis", u"C#is" },
        // The minor "m" goes in before "is" / "es" are looked for, and "#" / "<" go right
        // after the root, ahead of that "m".
        { u"dis", u"D#m" }, { u"des", u"D<m" }, { u"es", u"Ems" }, { u"Eses", u"E<s" }, { u"amaj7", u"AmM7" },
        { u"Hmaj7", u"BM7" },
    });
}

TEST(FormatChords, NormaliseKeys)
{
    runMappings(&TSimpleSNG::NormaliseKey, {
        { u"D-Dur", u"D" }, { u"fis-moll", u"F#m" }, { u"Es-Dur", u"Eb" }, { u"e", u"Em" }, { u"F#", u"F#" },
        { u"Bbm", u"Bbm" }, { u"h-Moll", u"Bm" }, { u"", u"" }, { u"Es", u"Eb" }, { u"C", u"C" }, { u"c", u"Cm" },
        { u"Am", u"Am" }, { u"a-Dur", u"A" }, { u"H", u"B" }, { u"G major", u"G" }, { u"CM7", u"Cm" },
        { u"Cis", u"C#" }, { u"1", u"1" },
        // Only the text before the first "-", then before the first blank, gives the root
        // and its marks; "dur", "moll", "is" and "es" count anywhere.
        { u"Gis Dur", u"G#" }, { u"hes", u"Bbm" }, { u"Hb", u"Bb" }, { u"g#", u"G#m" }, { u"D/F#", u"D" },
        { u"Ab-moll", u"Abm" }, { u"e-Dur", u"E" }, { u"DES", u"Db" },
    });
}

TEST(FormatChords, PartHeadings)
{
    struct Case {
        const char16_t* line;
        bool heading;
    };
    const Case cases[] = {
        { u"Verse", true }, { u"verse 2", true }, { u"Refrain 10", true }, { u"Part B", true }, { u"Intro", true },
        { u"Teil 2", true }, { u"Comment", true }, { u"PRE-CHORUS 1", true }, { u"Zwischenspiel", true },
        { u"Strophe $A", true }, { u"Vers ", true }, { u"Dummy", true },
        { u"Verse two", false }, { u"Verse 1 a", false }, { u"My Verse", false }, { u"$$M=Verse", false },
        { u"$$m=Chorus", false }, { u"Teil b", false }, { u"Parts B", false }, { u"", false }, { u" Verse", false },
        { u"Verse 1.5", false }, { u"Chorus  1", false }, { u"Amazing grace", false },
        // The number is any integer literal, read after stripping control characters.
        { u"Verse +2", true }, { u"Chorus 1\t", true }, { u"Chorus \t", true }, { u"Part 1", true },
        { u"Part B2", true }, { u"PART b", false }, { u"Teil\u00A02", false }, { u"Verse 0x1", false },
        { u"Ending", true }, { u"interlude 3", true }, { u"Misc", true }, { u"Pre-coda", true }, { u"Hidden", true },
        { u"Untitled", true }, { u"Unbekannt 1", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSimpleSNG::IsPartHeading(c.line), c.heading) << rtl::ToUtf8(c.line);
}
