#include "platform/rtl/Classes.h"
#include "platform/rtl/Encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>

using namespace rtl;
using namespace std::string_view_literals;

TEST(Utf, RoundTripsAndRepairs)
{
    EXPECT_EQ(FromUtf8("Gro\xC3\x9F \xF0\x9F\x8E\xB5"), String(u"Groß 🎵"));
    EXPECT_EQ(ToUtf8(u"Groß 🎵"), "Gro\xC3\x9F \xF0\x9F\x8E\xB5");
    EXPECT_EQ(FromUtf8("a\xFF" "b"), String(u"a\uFFFDb"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));   // overlong "/"
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
    EXPECT_EQ(ToUtf8(String(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(Format, TypesWidthsAndErrors)
{
    EXPECT_EQ(Format(u"'%s' is not a valid integer value", { u"x" }), u"'x' is not a valid integer value");
    EXPECT_EQ(Format(u"%d|%5d|%-4d|%.3d|%x|%%", { 7, 42, 3, 5, 255 }), u"7|   42|3   |005|FF|%");
    EXPECT_EQ(Format(u"%1:s %0:s", { u"a", u"b" }), u"b a");
    EXPECT_THROW(Format(u"%d", { u"text" }), EConvertError);
    EXPECT_THROW(Format(u"%s %s", { u"one" }), EConvertError);
}

// Values beyond the 64-bit range were converted unchecked (undefined; on this machine
// the smallest number came back for the largest value).
TEST(Round, HalvesToEvenAndEndsOfTheRange)
{
    const std::pair<double, int64_t> cases[] = {
        { 2.5, 2 },
        { 3.5, 4 },
        { -2.5, -2 },
        { 1e20, INT64_MAX },
        { -1e20, INT64_MIN },
        { 9223372036854775808.0, INT64_MAX },
        { -9223372036854775808.0, INT64_MIN },
        { 9223372036854774784.0, 9223372036854774784 },   // the largest double below 2^63
        { std::numeric_limits<double>::infinity(), INT64_MAX },
        { -std::numeric_limits<double>::infinity(), INT64_MIN },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(Round(value), rounded) << value;
}

TEST(StrToInt, AcceptsRuntimeLiterals)
{
    EXPECT_EQ(StrToInt(u"$10"), 16);
    EXPECT_EQ(StrToInt(u"-2147483648"), INT32_MIN);
    EXPECT_EQ(StrToInt(u"0x1F"), 31);
    EXPECT_EQ(StrToInt(u"$FFFFFFFF"), -1);
    EXPECT_EQ(StrToInt(u" 12"), 12);
    EXPECT_EQ(StrToInt(u"x1F"), 31);   // a lone "x" starts hexadecimal too
    EXPECT_EQ(StrToInt(u"X10"), 16);
    EXPECT_EQ(StrToInt(u"-$10"), -16);
    EXPECT_EQ(StrToInt(u"-x10"), -16);
    EXPECT_EQ(StrToInt(u"-$80000000"), INT32_MIN);
    try {
        StrToInt(u"2147483648");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"'2147483648' is not a valid integer value");
    }
    for (const char16_t* bad : { u"", u"-", u"12a", u"1.5", u"$", u"12 ", u"x", u"0x", u"- 5", u"\t1", u"$100000000",
                                 u"$-1", u"+-1", u"\u0661" }) {
        int32_t v;
        EXPECT_FALSE(TryStrToInt(bad, v)) << ToUtf8(bad);
    }
}

TEST(Text, TrimCopyPosReplace)
{
    EXPECT_EQ(Trim(u" \t a b \r\n"), u"a b");
    // Everything up to U+0020 is a blank; a no-break space or U+0085 is text.
    EXPECT_EQ(Trim(u"\x01\x1F\u00A0a\u0085 \x7F"), u"\u00A0a\u0085 \x7F");
    EXPECT_EQ(TrimLeft(u"\0 \x1F" u"a \x01"sv), u"a \x01");
    EXPECT_EQ(TrimRight(u"\x01 a\0\x1F "sv), u"\x01 a");
    EXPECT_EQ(Trim(u" \x01 "), u"");
    EXPECT_EQ(Copy(u"abcdef", 2, 3), u"bcd");
    EXPECT_EQ(Copy(u"abc", 5, 1), u"");
    EXPECT_EQ(Pos(u"c", u"abcabc", 4), 6u);
    EXPECT_EQ(StringReplace(u"aXbxc", u"x", u"-", rfReplaceAll | rfIgnoreCase), u"a-b-c");
    EXPECT_EQ(StringReplace(u"Straße STRASSE", u"ÄSSE", u"!", rfReplaceAll | rfIgnoreCase), u"Straße STRASSE");
    EXPECT_EQ(StringReplace(u"Größe GRÖSSE", u"grö", u"x", rfReplaceAll | rfIgnoreCase), u"xße xSSE");
    EXPECT_EQ(StringReplace(u"aaa", u"a", u"b", rfIgnoreCase), u"baa");
    EXPECT_TRUE(SameText(u"ÄRGER", u"ärger"));
    EXPECT_LT(CompareStr(u"@0001", u"00001"), 0);
}

TEST(SameText, PlainAsciiAndFullFoldingAgree)
{
    // ASCII texts compare without the folding library; as soon as one side has another
    // character the full folding decides, whatever the ASCII part before it.
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool same;
    };
    static const Case kCases[] = {
        { u"", u"", true },
        { u"#Title", u"#TITLE", true },
        { u"#Title", u"#Titel", false },
        { u"abc", u"ab", false },
        { u"ab", u"abc", false },
        { u"@[", u"`{", false },                    // next to the letters, not letters
        { u"Strasse", u"STRAẞE", true },            // the capital sharp s folds to "ss"
        { u"straße", u"STRASSE", true },
        { u"STRAS", u"straß", false },
        { u"sß", u"ßs", true },                     // both fold to "sss"
        { u"ss", u"ßx", false },
        { u"\u212Aelvin", u"kelvin", true },        // the Kelvin sign folds to "k"
        { u"\u017Fun", u"SUN", true },              // the long s folds to "s"
        { u"ÄRGER", u"ärger", true },
        { u"abc\u00E9", u"ABC\u00C9", true },
        { u"abd\u00E9", u"ABC\u00C9", false },
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(SameText(c.a, c.b), c.same) << rtl::ToUtf8(c.a) << " / " << rtl::ToUtf8(c.b);
        EXPECT_EQ(SameText(c.b, c.a), c.same) << rtl::ToUtf8(c.b) << " / " << rtl::ToUtf8(c.a);
    }
    // Replacing without regard to case finds ASCII and other letters alike.
    EXPECT_EQ(StringReplace(u"CMAJ7 Cmaj7 c\u212Aj", u"maj", u"M", rfReplaceAll | rfIgnoreCase), u"CM7 CM7 c\u212Aj");
    EXPECT_EQ(StringReplace(u"\u017Fus SUS", u"sus", u"-", rfReplaceAll | rfIgnoreCase), u"- -");
}

TEST(StringList, NamesValuesAndText)
{
    TStringList list;
    list.Add(u"#Title=A=B");
    list.SetValue(u"#title", u"C");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], u"#title=C");
    list.Put(0, u"#Title=A=B");
    EXPECT_EQ(list.Values(u"#TITLE"), u"A=B");
    list.SetValue(u"#Title", u"");
    EXPECT_EQ(list.Count(), 0);

    // Entries without "=" have no name and are passed over; the first match wins; an
    // empty value for a missing name adds nothing.
    list.SetText(u"#Title\n=x\n#\u00C4rger=1\n#\u00E4rger=2\n#Key=");
    EXPECT_EQ(list.IndexOfName(u"#Title"), -1);
    EXPECT_EQ(list.Names(0), u"");
    EXPECT_EQ(list.ValueFromIndex(0), u"");
    EXPECT_EQ(list.Values(u""), u"x");
    EXPECT_EQ(list.Values(u"#\u00E4RGER"), u"1");
    EXPECT_EQ(list.Values(u"#Key"), u"");
    EXPECT_EQ(list.IndexOfName(u"#key"), 4);
    list.SetValue(u"#Missing", u"");
    EXPECT_EQ(list.Count(), 5);
    list.SetValue(u"#Title", u"T");
    EXPECT_EQ(list[5], u"#Title=T");
    EXPECT_EQ(list.IndexOf(u"#TITLE"), 0);

    list.SetText(u"a\r\nb\rc\n\nd");
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Text(), u"a\nb\nc\n\nd\n");
}

TEST(Persistent, AssignErrorNamesBothClasses)
{
    TStringList list;
    TPersistent other;
    try {
        list.Assign(&other);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a TPersistent to a TStringList");
    }
}

TEST(CodePage, Windows1252AndLocaleTable)
{
    EXPECT_EQ(UnicodeToCodePage(u"Gr\u00FC\u00DF \u20AC \u4E2D", 1252), "Gr\xFC\xDF \x80 ?");
    EXPECT_EQ(CodePageToUnicode("Gr\xFC\xDF \x80", 1252), u"Grüß €");
    // The five bytes the page leaves unassigned are the C1 controls, as Windows has them,
    // both ways.
    EXPECT_EQ(CodePageToUnicode("\x81\x8D\x8F\x90\x9D", 1252), u"\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(UnicodeToCodePage(u"\u0081\u008D\u008F\u0090\u009D", 1252), "\x81\x8D\x8F\x90\x9D");
    EXPECT_TRUE(CodePageCanEncode(u"\u0081\u20AC\u0178\u00FF", 1252));
    EXPECT_FALSE(CodePageCanEncode(u"\u0080", 1252));
    EXPECT_EQ(UnicodeToCodePage(u"a\U0001F600b\u0080", 1252), "a?b?");
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.push_back(static_cast<char>(b));
    EXPECT_EQ(UnicodeToCodePage(CodePageToUnicode(everyByte, 1252), 1252), everyByte);
    EXPECT_EQ(CodePageForLocale("de_DE.UTF-8"), 1252u);
    EXPECT_EQ(CodePageForLocale("ru_RU.UTF-8"), 1251u);
    EXPECT_EQ(CodePageForLocale("zh_TW"), 950u);
    EXPECT_EQ(CodePageForLocale("zh_CN.GB18030"), 936u);
    EXPECT_EQ(CodePageForLocale("C"), 1252u);
    EXPECT_EQ(CodePageForLocale("sr_RS.UTF-8@latin"), 1250u); // the script as glibc writes it
    EXPECT_EQ(CodePageForLocale("sr_RS@latin"), 1250u);
    EXPECT_EQ(CodePageForLocale("uz_UZ.UTF-8@cyrillic"), 1251u);
    EXPECT_EQ(CodePageForLocale("sr-Latn_RS"), 1250u);
    EXPECT_EQ(CodePageForLocale("tr_TR.UTF-8"), 1254u);
    EXPECT_EQ(CodePageForLocale("de_DE@euro"), 1252u);
    EXPECT_EQ(CodePageForLocale("zh-Hans_HK"), 936u);
    EXPECT_EQ(CodePageForLocale("zh_HK.UTF-8"), 950u);
    EXPECT_EQ(CodePageForLocale("zh"), 1252u);
}

TEST(CodePage, ALoneSurrogateIsOneUnknownCharacterAndTheNextUnitStays)
{
    struct Case {
        const char16_t* text;
        const char* bytes;   // in each page below
        bool canEncode;
    };
    const Case cases[] = {
        { u"\xD800" u"A", "?A", false },          // a high half before a letter
        { u"\xDBFF" u"\u00E4", "?\xE4", false },  // before a letter beyond ASCII
        { u"\xD800\xD800\xDC00", "??", false },   // before a whole pair
        { u"A\xDC00" u"B", "A?B", false },        // a low half alone
        { u"A\xD800", "A?", false },             // a high half at the end
        { u"\U0001F600" u"A", "?A", false },     // a whole pair: one character the page lacks
        { u"\u00E4A", "\xE4" "A", true },
    };
    for (unsigned codePage : { 1252u, 28591u }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << codePage << " " << c.bytes);
            EXPECT_EQ(UnicodeToCodePage(c.text, codePage), c.bytes);
            EXPECT_EQ(CodePageCanEncode(c.text, codePage), c.canEncode);
        }
    }
}

TEST(CodePage, EncodingNames)
{
    struct Case {
        const char* name;
        unsigned codePage;
    } cases[] = {
        { "windows-1252", 1252 }, { "Windows-1250", 1250 }, { "CP1252", 1252 }, { "cp1251", 1251 },
        { "ISO-8859-1", CP_ISO_8859_1 }, { "iso-8859-2", 28592 }, { "ISO_8859-15", 28605 }, { "latin1", CP_ISO_8859_1 },
        { "UTF-8", CP_UTF8 }, { "utf8", CP_UTF8 }, { "UTF-16", CP_UTF16LE }, { "UTF-16BE", CP_UTF16BE },
        { "", 0 }, { "x-no-such", 0 }, { "windows-", 0 }, { "windows-12520", 0 }, { "iso-8859-17", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePageForEncodingName(c.name), c.codePage) << c.name;
    // ISO-8859-2 through glibc under its own name.
    EXPECT_EQ(CodePageToUnicode("\xB3\xF3" "d\xBC", 28592), u"\u0142\u00F3d\u017A");
}

TEST(StringList, SortedListsFindInsertAndRefuse)
{
    struct Case {
        rtl::TDuplicates duplicates;
        int countAfter;
        bool raises;
    };
    static const Case cases[] = {
        { rtl::TDuplicates::dupIgnore, 3, false },
        { rtl::TDuplicates::dupAccept, 4, false },
        { rtl::TDuplicates::dupError, 3, true },
    };
    for (const Case& c : cases) {
        rtl::TStringList list;
        list.Add(u"pear");
        list.Add(u"Apple");
        list.Add(u"fig");
        list.SetSorted(true);
        EXPECT_EQ(list[0], u"Apple");
        list.Duplicates = c.duplicates;
        if (c.raises)
            EXPECT_THROW(list.Add(u"FIG"), rtl::EListError);
        else
            list.Add(u"FIG");
        EXPECT_EQ(list.Count(), c.countAfter);
        int index = -1;
        EXPECT_TRUE(list.Find(u"fig", index));
        EXPECT_EQ(index, 1) << "the first match";
        EXPECT_FALSE(list.Find(u"banana", index));
        EXPECT_EQ(index, 1);
        EXPECT_THROW(list.Insert(0, u"x"), rtl::EListError);
    }
}
