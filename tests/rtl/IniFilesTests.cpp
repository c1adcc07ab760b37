/*
 * Tests the in-memory INI file against files written byte for byte into a temporary folder. Each
 * test writes its bytes through IniFileOnDisk, opens TMemIniFile on the resulting name, and reads
 * or writes through it. The tests cover case-insensitive and blank-trimmed lookups, section names
 * folded beyond ASCII, decoding by byte order mark or fallback code page, writes that keep the
 * file's encoding, number and flag parsing with defaults, and a missing file that reads as empty.
 */
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace rtl;

namespace {

// A file in a fresh folder, removed with the folder afterwards.
class IniFileOnDisk {
public:
    explicit IniFileOnDisk(std::string_view bytes)
    {
        // mkdtemp replaces the trailing Xs in place with a unique name, so the pattern must be a
        // writable buffer, which is why data() of a std::string is used.
        std::string pattern = (std::filesystem::temp_directory_path() / "lyrimax-ini-XXXXXX").string();
        FFolder = ::mkdtemp(pattern.data());
        FName = FromUtf8((FFolder / "test.ini").string());
        WriteFileReplacing(FName, bytes);
    }
    // remove_all takes the folder together with test.ini and anything else written into it.
    ~IniFileOnDisk() { std::filesystem::remove_all(FFolder); }
    const String& Name() const { return FName; }

private:
    std::filesystem::path FFolder;
    String FName;
};

}

TEST(MemIniFile, LookupsIgnoreCaseAndBlanks)
{
    // The file mixes CRLF and LF line endings. A key before any section belongs to no section.
    // Blanks around names and values are trimmed, a line starting with a semicolon is a comment,
    // only the first equals sign splits a line, and the bracketed name is trimmed.
    IniFileOnDisk file("orphan=before any section\r\n"
                       "[Main]\r\n"
                       "  Title  =  Amazing Grace  \r\n"
                       "; Title=commented out\r\n"
                       "Empty=\r\n"
                       "Formula=a=b\r\n"
                       "[ Format ]\n"
                       "Background=none\n"
                       "[main]\n"
                       "Category=Hymns\n");
    TMemIniFile ini(file.Name());
    EXPECT_EQ(ini.ReadString(u"MAIN", u"title", u"?"), u"Amazing Grace");
    EXPECT_EQ(ini.ReadString(u"Main", u"Empty", u"?"), u"");
    EXPECT_EQ(ini.ReadString(u"Main", u"Formula", u"?"), u"a=b");
    EXPECT_EQ(ini.ReadString(u"format", u"BACKGROUND", u"?"), u"none");
    // [main] reopens the section first spelled Main instead of starting a new one.
    EXPECT_EQ(ini.ReadString(u"Main", u"Category", u"?"), u"Hymns") << "a repeated section continues the first";
    EXPECT_EQ(ini.ReadString(u"Main", u"orphan", u"?"), u"?");
    EXPECT_EQ(ini.ReadString(u"Missing", u"Title", u"fallback"), u"fallback");

    TStringList sections;
    ini.ReadSections(sections);
    // There are two sections, not three: the later [main] merged into Main, which keeps its first
    // spelling and position.
    ASSERT_EQ(sections.Count(), 2);
    EXPECT_EQ(sections[0], u"Main");
    EXPECT_EQ(sections[1], u"Format");
}

TEST(MemIniFile, SectionNamesBeyondAsciiMeetTheirCaseFoldedForms)
{
    // "STRASSE" is "Straße" folded; the Kelvin sign folds to "k".
    IniFileOnDisk file("\xEF\xBB\xBF[Stra\xC3\x9F" "e]\nA=1\n[STRASSE]\nB=2\n[\xE2\x84\xAA]\nC=3\n[k]\nD=4\n"
                       "[Lied 1]\nE=5\n[LIED 1]\nF=6\n");
    TMemIniFile ini(file.Name());
    TStringList sections;
    ini.ReadSections(sections);
    // Six headers collapse into three sections, each named as first spelled. The UTF-8 byte order
    // mark at the start does not end up in the first name. A read by any folded form finds keys
    // from both headers, so B, written under STRASSE, is found through the other spelling.
    ASSERT_EQ(sections.Count(), 3);
    EXPECT_EQ(sections[0], u"Stra\u00DFe");
    EXPECT_EQ(sections[1], u"\u212A");
    EXPECT_EQ(sections[2], u"Lied 1");
    EXPECT_EQ(ini.ReadString(u"strasse", u"A", u"?"), u"1");
    EXPECT_EQ(ini.ReadString(u"Stra\u00DFe", u"B", u"?"), u"2");
    EXPECT_EQ(ini.ReadString(u"K", u"C", u"?"), u"3");
    EXPECT_EQ(ini.ReadString(u"\u212A", u"D", u"?"), u"4");
    EXPECT_EQ(ini.ReadString(u"lied 1", u"F", u"?"), u"6");
}

TEST(MemIniFile, ByteOrderMarkOrFallbackCodePageDecodes)
{
    struct Case {
        std::string bytes;
        unsigned fallback;
    };
    // A byte order mark overrides the fallback code page: the UTF-8 mark with fallback 1252, the
    // little-endian UTF-16 mark FF FE, and the big-endian mark FE FF with a UTF-8 fallback. The
    // first and last cases have no mark, so their fallback decides. The explicit length 16 keeps
    // the embedded zero bytes, which a plain literal would stop at.
    const Case cases[] = {
        { "[S]\nV=\xC3\xA4\n", CP_UTF8 },
        { "\xEF\xBB\xBF[S]\nV=\xC3\xA4\n", 1252 },
        { std::string("\xFF\xFE[\0S\0]\0\n\0V\0=\0\xE4\0", 16), 1252 },
        { std::string("\xFE\xFF\0[\0S\0]\0\n\0V\0=\0\xE4", 16), CP_UTF8 },
        { "[S]\nV=\xE4\n", 1252 },
    };
    for (const Case& c : cases) {
        IniFileOnDisk file(c.bytes);
        TMemIniFile ini(file.Name(), c.fallback);
        // Streaming the bytes identifies which case failed.
        EXPECT_EQ(ini.ReadString(u"s", u"v", u"?"), u"\u00E4") << c.bytes;
    }
}

TEST(MemIniFile, WritesKeepTheFileEncoding)
{
    // The file starts as little-endian UTF-16 with its mark and holds only [S]. The length 10
    // keeps the zero bytes.
    IniFileOnDisk file(std::string("\xFF\xFE[\0S\0]\0\n\0", 10));
    {
        TMemIniFile ini(file.Name());
        ini.WriteString(u"S", u"Name", u"\u00E4");
        ini.WriteInteger(u"Other", u"Count", 42);
        ini.WriteBool(u"Other", u"Flag", true);
        // Writing the same key in another case replaces the value in place and takes the new
        // spelling NAME, as the expected text shows.
        ini.WriteString(u"s", u"NAME", u"x");  // replaces in place
        // The closing scope ends this object before the bytes are read back.
        ini.UpdateFile();
    }
    std::string bytes = ReadFileBytes(file.Name());
    ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
    // The expected text shows sections in creation order, keys in insertion order, true written as
    // 1, LF line ends, and an empty line after each section.
    EXPECT_EQ(TEncoding::Unicode().GetString(bytes.substr(2)), u"[S]\nNAME=x\n\n[Other]\nCount=42\nFlag=1\n\n");

    TMemIniFile again(file.Name());
    EXPECT_EQ(again.ReadInteger(u"other", u"count", 0), 42);
    EXPECT_TRUE(again.ReadBool(u"other", u"flag", false));
    EXPECT_TRUE(again.ValueExists(u"S", u"name"));
    // DeleteKey and EraseSection act on the in-memory copy with case-insensitive names. No
    // UpdateFile follows, so the file keeps what was written above.
    again.DeleteKey(u"S", u"Name");
    EXPECT_FALSE(again.ValueExists(u"S", u"name"));
    again.EraseSection(u"OTHER");
    EXPECT_FALSE(again.SectionExists(u"Other"));
}

TEST(MemIniFile, NumbersAndFlagsFallBack)
{
    IniFileOnDisk file("[N]\nHex=$1F\nText=abc\nZero=0\n");
    TMemIniFile ini(file.Name());
    // A leading $ marks hexadecimal, so $1F reads as 31. Text that is not a number gives the
    // default.
    EXPECT_EQ(ini.ReadInteger(u"N", u"Hex", -1), 31);
    EXPECT_EQ(ini.ReadInteger(u"N", u"Text", -1), -1);
    // Zero reads as false despite a true default, and a missing key gives the default.
    EXPECT_FALSE(ini.ReadBool(u"N", u"Zero", true));
    EXPECT_TRUE(ini.ReadBool(u"N", u"Text", true));
    EXPECT_FALSE(ini.ReadBool(u"N", u"Missing", false));
}

TEST(MemIniFile, MissingFileIsEmpty)
{
    // A path inside a folder that does not exist reads as an empty file instead of raising.
    TIniFile ini(u"/nonexistent/folder/none.ini");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.Count(), 0);
    EXPECT_EQ(ini.ClassName(), u"TIniFile");
}
