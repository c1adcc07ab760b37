/*
 * Tests for the settings stores. TVLMacIniFile with an empty name uses one user-defaults store per
 * program, kept under the XDG config folder as lines of the form section.ident=value; with a file
 * name it uses a property-list file in which only the ident is the key, and it reads integers,
 * reals and booleans leniently. The tests check that unusual values come back unchanged from both
 * stores, that a file that cannot be parsed is neither read nor overwritten, and that nesting
 * depth is limited. TIniFileEx converts an existing .ini file to UTF-16 with a mark when it opens
 * the file, and for .url files it keeps non-ASCII values in .A and .W shadow sections.
 */
#include "Units/KWFileUtils.Settings.h"

#include "platform/rtl/Files.h"
#include "vlmac/Windows.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string_view>

using lyrimax::test::TempFolder;
using namespace vlmac;

namespace {

std::string latin1(const char* utf8)
{
    // Code page 1252 bytes give an ini file that has no mark but does contain non-ASCII bytes.
    return rtl::UnicodeToCodePage(rtl::FromUtf8(utf8), 1252);
}

// A settings file whose one value is `depth` arrays inside each other, holding a string.
std::string nestedArrays(int depth)
{
    // The arrays form the value of key a inside a root dictionary, so only the depth makes the
    // file invalid.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>a</key>";
    for (int i = 0; i < depth; ++i)
        text += "<array>";
    text += "<string>deep</string>";
    for (int i = 0; i < depth; ++i)
        text += "</array>";
    return text + "</dict></plist>\n";
}

}

TEST(UserDefaults, RoundTripUnderSectionDotIdentKeys)
{
    // The store lives under the XDG config folder, which the test program made for this
    // process alone before GLib first read it.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    {
        // An empty name selects the per-program user-defaults store rather than a file.
        TVLMacIniFile ini(u"");
        ini.WriteString(u"Main", u"Title", u"Grüße");
        ini.WriteInteger(u"Main", u"Width", 640);
        ini.WriteBool(u"Main", u"Visible", true);
        // A section name with "=", brackets and spaces, and a value with a line feed, must both
        // come back unchanged.
        ini.WriteString(u"Odd = [Section]", u"ident", u"value\nwith break");
        ini.WriteString(u"Main", u"Count", u"  12 apples");
        ini.WriteString(u"Main", u"Answer", u"yes");

        EXPECT_EQ(ini.ReadString(u"Main", u"Title", u"d"), u"Grüße");
        EXPECT_EQ(ini.ReadString(u"Main", u"Missing", u"d"), u"d");
        EXPECT_EQ(ini.ReadInteger(u"Main", u"Width", 0), 640);
        EXPECT_EQ(ini.ReadString(u"Main", u"Width", u""), u"640");
        // Leading spaces are skipped and reading stops at the first non-digit, so "  12 apples"
        // gives 12.
        EXPECT_EQ(ini.ReadInteger(u"Main", u"Count", 0), 12);
        EXPECT_EQ(ini.ReadInteger(u"Main", u"Title", 7), 0);    // a value without a number is 0
        EXPECT_EQ(ini.ReadInteger(u"Main", u"Missing", 7), 7);
        EXPECT_TRUE(ini.ReadBool(u"Main", u"Visible", false));
        EXPECT_TRUE(ini.ReadBool(u"Main", u"Answer", false));
        // Text such as "Grüße" reads as false, not as the default; only a missing ident gives the
        // default.
        EXPECT_FALSE(ini.ReadBool(u"Main", u"Title", true));
        EXPECT_TRUE(ini.ReadBool(u"Main", u"Missing", true));
        EXPECT_EQ(ini.ReadString(u"Odd = [Section]", u"ident", u""), u"value\nwith break");
    }
    // One store per program: another object sees the values, and the file has them.
    TVLMacIniFile again(u"");
    EXPECT_EQ(again.ReadString(u"Main", u"Title", u""), u"Grüße");
    rtl::String file = TVLMacIniFile::UserDefaultsFileName();
    // The store's file lies inside the XDG config folder taken from the environment.
    EXPECT_EQ(file.substr(0, rtl::FromUtf8(config).size()), rtl::FromUtf8(config));
    std::string text = rtl::ReadFileBytes(file);
    // Each key is stored as the section and the ident joined by a dot.
    EXPECT_NE(text.find("Main.Width=640"), std::string::npos) << text;
}

TEST(PropertyListFile, IdentsAreTheKeysAndTheFileIsAPropertyList)
{
    TempFolder dir;
    rtl::String name = dir.Text("settings.plist");
    {
        TVLMacIniFile ini(name);
        ini.WriteString(u"S1", u"Name", u"first");
        ini.WriteString(u"S2", u"Name", u"second & <last>");
        // The section is ignored: the write under S2 replaced S1's value under Name, and any
        // section reads it back.
        EXPECT_EQ(ini.ReadString(u"Other", u"Name", u""), u"second & <last>");
        ini.WriteInteger(u"S", u"Width", 5);
        // WriteInteger stores a string element, and ReadInteger does not parse strings here, so
        // the default comes back.
        EXPECT_EQ(ini.ReadInteger(u"S", u"Width", 42), 42);   // stored as text, not as a number
        ini.WriteBool(u"S", u"On", true);
        EXPECT_TRUE(ini.ReadBool(u"S", u"On", false));
    }
    // The file parses as a property list whose top-level keys are the idents.
    auto list = TPropertyList::Parse(rtl::ReadFileBytes(name));
    ASSERT_TRUE(list.has_value());
    ASSERT_NE(list->ObjectForKey(u"Name"), nullptr);
    EXPECT_EQ(list->ObjectForKey(u"Name")->Text, u"second & <last>");
    EXPECT_EQ(list->ObjectForKey(u"Width")->Text, u"5");
}

TEST(PropertyListFile, ReadsTheValueKindsAndKeepsWhatItDoesNotWrite)
{
    TempFolder dir;
    rtl::String name = dir.Text("prefs.plist");
    // Written directly with value kinds the class never writes itself, to check both reading and
    // preserving them.
    rtl::WriteFileReplacing(name,
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                            "<plist version=\"1.0\"><dict>\n"
                            "<key>Count</key><integer>4294967303</integer>\n"
                            "<key>Scale</key><real>-2.75</real>\n"
                            "<key>Flag</key><true/>\n"
                            "<key>Off</key><false/>\n"
                            "<key>Text</key><string>Ja &amp; nein</string>\n"
                            "<key>List</key><array><string>a</string><integer>1</integer></array>\n"
                            "<key>Blob</key><data>AAEC</data>\n"
                            "</dict></plist>\n");
    {
        TVLMacIniFile ini(name);
        // 4294967303 is 2^32 + 7, so keeping the low 32 bits leaves 7.
        EXPECT_EQ(ini.ReadInteger(u"", u"Count", 0), 7);   // 64-bit value cut to 32 bits
        // A real is cut toward zero, so -2.75 gives -2.
        EXPECT_EQ(ini.ReadInteger(u"", u"Scale", 0), -2);
        // A true element reads as 1.
        EXPECT_EQ(ini.ReadInteger(u"", u"Flag", 0), 1);
        EXPECT_EQ(ini.ReadInteger(u"", u"Text", 9), 9);
        // ReadString accepts only string elements, so an integer gives the default.
        EXPECT_EQ(ini.ReadString(u"", u"Count", u"d"), u"d");
        EXPECT_EQ(ini.ReadString(u"", u"Text", u"d"), u"Ja & nein");
        EXPECT_TRUE(ini.ReadBool(u"", u"Flag", false));
        EXPECT_FALSE(ini.ReadBool(u"", u"Off", true));
        EXPECT_FALSE(ini.ReadBool(u"", u"Text", true));
        EXPECT_TRUE(ini.ReadBool(u"", u"List", true));    // no truth value: the default
        // Writing one key rewrites the file, and the checks after this block show every other key
        // and kind kept.
        ini.WriteString(u"", u"Added", u"new");
    }
    auto list = TPropertyList::Parse(rtl::ReadFileBytes(name));
    ASSERT_TRUE(list.has_value());
    // The large integer keeps its original text, not the 32-bit value read above.
    EXPECT_EQ(list->ObjectForKey(u"Count")->Text, u"4294967303");
    EXPECT_EQ(list->ObjectForKey(u"List")->Items.size(), 2u);
    EXPECT_EQ(list->ObjectForKey(u"Blob")->Kind, TPlistValue::pkData);
    EXPECT_EQ(list->ObjectForKey(u"Added")->Text, u"new");
}

TEST(PropertyListFile, AFileThatIsNoPropertyListReadsDefaultsAndTakesNoWrites)
{
    TempFolder dir;
    // Each content is rejected as a whole: plain text, a root that is not a dictionary, a value
    // without a key, an integer with trailing letters, an unknown element, an unclosed document,
    // and nesting past the limit.
    const std::string notLists[] = {
        "plain text",
        "<plist><array><string>x</string></array></plist>",   // root is no dictionary
        "<plist><dict><string>value without key</string></dict></plist>",
        "<plist><dict><key>n</key><integer>12x</integer></dict></plist>",
        "<plist><dict><key>a</key><unknown/></dict></plist>",
        "<plist><dict><key>a</key>",
        nestedArrays(400000),   // nested deeper than any settings file needs
    };
    for (const std::string& content : notLists) {
        rtl::String name = dir.Text("broken.plist");
        rtl::WriteFileReplacing(name, content);
        {
            TVLMacIniFile ini(name);
            EXPECT_EQ(ini.ReadString(u"", u"a", u"d"), u"d");
            // The write is not visible even to the same object, and once the object is gone the
            // file still holds exactly its original bytes.
            ini.WriteString(u"", u"a", u"x");
            EXPECT_EQ(ini.ReadString(u"", u"a", u"d"), u"d");
        }
        EXPECT_EQ(rtl::ReadFileBytes(name), content);
    }
}

TEST(PropertyListFile, NestedValuesWithinTheLimitAreReadAndWrittenBack)
{
    TempFolder dir;
    rtl::String name = dir.Text("nested.plist");
    // 200 levels stay within the limit, and rewriting the file after one write keeps every level.
    rtl::WriteFileReplacing(name, nestedArrays(200));
    {
        TVLMacIniFile ini(name);
        ini.WriteString(u"", u"Added", u"new");
    }
    auto list = TPropertyList::Parse(rtl::ReadFileBytes(name));
    ASSERT_TRUE(list.has_value());
    const TPlistValue* value = list->ObjectForKey(u"a");
    // value is null only when key a is missing, which the check after the loop catches.
    for (int level = 0; level < 200 && value; ++level) {
        ASSERT_EQ(value->Kind, TPlistValue::pkArray) << level;
        ASSERT_EQ(value->Items.size(), 1u) << level;
        value = &value->Items[0];
    }
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Text, u"deep");
    EXPECT_EQ(list->ObjectForKey(u"Added")->Text, u"new");
}

// A value read back in a new object had its carriage returns turned into line feeds and
// lost everything after U+0000, in both modes.
TEST(VLMacIniFile, ValuesComeBackAsWrittenWithBreaksAndNul)
{
    using namespace std::string_view_literals;
    // CRLF, a lone CR, embedded and trailing NULs, and text that already looks like escapes must
    // each read back unchanged from both stores.
    const rtl::String values[] = {
        rtl::String(u"Strophe 1\r\nZeile 2\r\n"sv),
        rtl::String(u"alte Mac-Zeile\rnoch eine\r"sv),
        rtl::String(u"vor\0nach\0"sv),
        rtl::String(u" \t\\0 & <&#0;> \\r\n\r\0Grüße"sv),
    };
    TempFolder dir;
    const rtl::String name = dir.Text("Einstellungen für Lieder.plist");
    {
        TVLMacIniFile file(name);
        TVLMacIniFile defaults(u"");
        for (size_t i = 0; i < std::size(values); ++i) {
            file.WriteString(u"Liste", u"Wert." + rtl::IntToStr(int(i)), values[i]);
            defaults.WriteString(u"Liste", u"Wert." + rtl::IntToStr(int(i)), values[i]);
        }
    }
    // New objects read the values back from the two stores.
    TVLMacIniFile file(name);
    TVLMacIniFile defaults(u"");
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(i);
        const rtl::String ident = u"Wert." + rtl::IntToStr(int(i));
        EXPECT_EQ(file.ReadString(u"Liste", ident, u"d"), values[i]);
        EXPECT_EQ(defaults.ReadString(u"Liste", ident, u"d"), values[i]);
    }
    // Both stores stay readable as what they are.
    const std::string xml = rtl::ReadFileBytes(name);
    EXPECT_EQ(xml.find('\0'), std::string::npos);
    // The property list holds no raw NUL and writes CR as the reference &#13;, so it still parses.
    EXPECT_NE(xml.find("&#13;"), std::string::npos) << xml;
    EXPECT_TRUE(TPropertyList::Parse(xml).has_value());
    const std::string keys = rtl::ReadFileBytes(TVLMacIniFile::UserDefaultsFileName());
    EXPECT_EQ(keys.find('\0'), std::string::npos);
    EXPECT_EQ(keys.find('\r'), std::string::npos);
    // The defaults file writes NUL as \0 and keeps CR out, so the literal backslash-zero in the
    // last value has to stay distinct from an escaped NUL, which the round trip above checks.
    EXPECT_NE(keys.find("Liste.Wert.2=vor\\0nach\\0\n"), std::string::npos) << keys;
}

// A reference to U+0000 written by another program reads as U+0000; a private-use
// character in the file stays what it is.
TEST(PropertyListFile, ReferencesToNulAreRead)
{
    // &#0; and &#x00; both give U+0000, in a key as well as in a value; &amp;#0; is an escaped
    // ampersand and stays the text "&#0;"; the private-use character U+E000 passes through
    // unchanged.
    auto list = TPropertyList::Parse("<plist><dict><key>a</key><string>x&#0;y&#x00;z\xee\x80\x80</string>"
                                     "<key>b&#0;</key><string>&amp;#0;</string></dict></plist>");
    ASSERT_TRUE(list.has_value());
    ASSERT_NE(list->ObjectForKey(u"a"), nullptr);
    // The length is given so that the NULs count as part of the string.
    EXPECT_EQ(list->ObjectForKey(u"a")->Text, rtl::String(u"x\0y\0z\uE000", 6));
    ASSERT_NE(list->ObjectForKey(rtl::String(u"b\0", 2)), nullptr);
    EXPECT_EQ(list->ObjectForKey(rtl::String(u"b\0", 2))->Text, u"&#0;");
}

TEST(VLMacIniFile, SectionOperationsAreNotAvailable)
{
    TempFolder dir;
    TVLMacIniFile ini(dir.Text("x.plist"));
    rtl::TStringList list;
    // Listing, reading or erasing sections and deleting a key all raise EVLMACNotImplemented for
    // this class.
    EXPECT_THROW(ini.ReadSections(list), EVLMACNotImplemented);
    EXPECT_THROW(ini.ReadSection(u"S", list), EVLMACNotImplemented);
    EXPECT_THROW(ini.EraseSection(u"S"), EVLMACNotImplemented);
    EXPECT_THROW(ini.DeleteKey(u"S", u"I"), EVLMACNotImplemented);
}

TEST(IniFileEx, IniFilesAreConvertedToUtf16First)
{
    TempFolder dir;
    rtl::String name = dir.Text("song.INI");
    // The file starts without a mark, in code page 1252 bytes.
    rtl::WriteFileReplacing(name, latin1("[Main]\r\nTitle=Lied für dich\r\n"));
    {
        TIniFileEx ini(name);
        EXPECT_EQ(ini.ReadString(u"Main", u"Title", u""), u"Lied für dich");
    }
    std::string bytes = rtl::ReadFileBytes(name);
    // Opening rewrote the file as UTF-16 little-endian with a mark, and CRLF became LF.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(rtl::TEncoding::Unicode().GetString(bytes.substr(2)), u"[Main]\nTitle=Lied für dich\n");

    rtl::String fresh = dir.Text("new.ini");
    {
        TIniFileEx ini(fresh);
        ini.WriteString(u"A", u"B", u"ä");
        // UpdateFile writes the new file, and a fresh object then reads the non-ASCII value back.
        ini.UpdateFile();
    }
    TIniFileEx reread(fresh);
    EXPECT_EQ(reread.ReadString(u"A", u"B", u""), u"ä");

    rtl::String untouched = dir.Text("other.cfg");
    rtl::WriteFileReplacing(untouched, "[A]\nB=1\n");
    TIniFileEx other(untouched);
    // Only a .ini extension triggers the conversion, compared without regard to case as song.INI
    // shows; this file keeps its bytes.
    EXPECT_EQ(rtl::ReadFileBytes(untouched), "[A]\nB=1\n");
}

TEST(IniFileEx, MissingIniFileIsCreatedHoldingTheMark)
{
    TempFolder dir;
    rtl::String name = dir.Text("empty.ini");
    TIniFileEx ini(name);
    // A missing .ini file is created holding only the UTF-16 mark.
    EXPECT_EQ(rtl::ReadFileBytes(name), "\xFF\xFE");
}

TEST(IniFileEx, UrlFilesKeepWideValuesInShadowSections)
{
    TempFolder dir;
    rtl::String name = dir.Text("link.url");
    {
        TIniFileEx url(name);
        url.WriteString(u"InternetShortcut", u"URL", u"http://example.org/");
        rtl::TStringList sections;
        url.ReadSections(sections);
        // An ASCII value needs no shadows, so only the one section exists.
        EXPECT_EQ(sections.Count(), 1);

        url.WriteString(u"InternetShortcut", u"URL", u"http://example.org/Lieder/Grüße");
        // A non-ASCII value also goes unchanged to the .A section and in UTF-7 to the .W section,
        // while ReadSections still lists only the plain section.
        EXPECT_EQ(url.ReadString(u"InternetShortcut.A", u"URL", u""), u"http://example.org/Lieder/Grüße");
        EXPECT_EQ(url.ReadString(u"InternetShortcut.W", u"URL", u""), u"http://example.org/Lieder/Gr+APwA3w-e");
        url.ReadSections(sections);
        ASSERT_EQ(sections.Count(), 1);
        EXPECT_EQ(sections[0], u"InternetShortcut");
        url.UpdateFile();
    }
    {
        // A plain value changed by a program that knows nothing of the shadows wins.
        TIniFileEx url(name);
        EXPECT_EQ(url.ReadString(u"InternetShortcut", u"URL", u""), u"http://example.org/Lieder/Grüße");
        // The base class's WriteString changes only the plain value, the way a program unaware of
        // the shadows would, and ReadString then prefers that value over the shadows.
        url.rtl::TIniFile::WriteString(u"InternetShortcut", u"URL", u"http://changed/");
        EXPECT_EQ(url.ReadString(u"InternetShortcut", u"URL", u""), u"http://changed/");
        // Back to ASCII: the shadow entries go.
        url.WriteString(u"InternetShortcut", u"URL", u"http://plain/");
        EXPECT_EQ(url.ReadString(u"InternetShortcut.W", u"URL", u"none"), u"none");
        url.WriteString(u"InternetShortcut", u"Name", u"Lied Nr. ½");
        // Deleting a key removes its shadow entries too.
        url.DeleteKey(u"InternetShortcut", u"Name");
        EXPECT_EQ(url.ReadString(u"InternetShortcut.A", u"Name", u"none"), u"none");
    }
}

TEST(IniFileEx, SubSectionsLeaveTheShadowsOutToo)
{
    TempFolder dir;
    TIniFileEx url(dir.Text("folders.url"));
    url.WriteString(u"Songs\\Advent", u"URL", u"http://a/");
    url.WriteString(u"songs\\Advent\\Old", u"URL", u"http://b/");
    url.WriteString(u"Songs\\Ostern", u"URL", u"http://c/Grüße");   // makes "Songs\Ostern.A" and ".W"
    url.WriteString(u"Psalmen", u"URL", u"http://d/");
    rtl::TStringList sub;
    // Prefixes match without regard to case, each direct child is listed once even when deeper
    // sections share it, and shadow sections are left out.
    url.ReadSections(u"Songs", sub);
    ASSERT_EQ(sub.Count(), 2);
    EXPECT_EQ(sub[0], u"Advent");
    EXPECT_EQ(sub[1], u"Ostern");
    url.ReadSections(u"Songs\\Advent", sub);
    ASSERT_EQ(sub.Count(), 1);
    EXPECT_EQ(sub[0], u"Old");
    url.ReadSections(u"Nothing", sub);
    EXPECT_EQ(sub.Count(), 0);
}

TEST(UTF7, EncodesAndDecodesAsRfc2152)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        { u"Hi Mom -\u263A-!", u"Hi Mom -+Jjo--!" },
        { u"\u65E5\u672C\u8A9E", u"+ZeVnLIqe-" },
        { u"A\u2262\u0391.", u"A+ImIDkQ-." },
        { u"1 + 1", u"1 +- 1" },
        { u"\U0001F3B5", u"+2DzftQ-" },
        { u"a~b\\c", u"a+AH4-b+AFw-c" },
        { u"", u"" },
    };
    for (auto [text, encoded] : cases) {
        EXPECT_EQ(EncodeUTF7(text), encoded);
        EXPECT_EQ(DecodeUTF7(encoded), text);
    }
    EXPECT_EQ(DecodeUTF7(u"A+ImIDkQ."), u"A\u2262\u0391.");   // a run may end without "-"
}
