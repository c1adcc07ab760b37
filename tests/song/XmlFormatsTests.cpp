// Telling the two ".xml" formats apart, and the DreamBeam reader's UTF-8 repair.
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "song/Import_DreamBeam.h"
#include "song/Import_OpenLP.h"
#include "song/XmlSongFile.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using rtl::String;
namespace fs = std::filesystem;

String caseFile(const char* relative)
{
    return rtl::FromUtf8((fs::path(LYRIMAX_TEST_DATA) / relative).string());
}

struct FormatCase {
    const char* file;
    bool openLyrics;
    bool dreamBeam;
};

TEST(XmlFormats, IsValidFormatTellsTheLayoutsApart)
{
    static const FormatCase kCases[] = {
        { "openlyrics/basic.xml", true, false },
        { "openlyrics/latin1.xml", true, false },
        { "dreambeam/Amazing Grace.xml", false, true },
        { "dreambeam/multilang.xml", false, true },
        { "opensong/header-order", true, false },   // OpenSong files have the root "song" too
    };
    for (const FormatCase& c : kCases) {
        EXPECT_EQ(lyrimax::TXMLOpenLyricImport::IsValidFormat(caseFile(c.file)), c.openLyrics) << c.file;
        EXPECT_EQ(lyrimax::TXMLDreamBeamSongImport::IsValidFormat(caseFile(c.file)), c.dreamBeam) << c.file;
    }
}

TEST(XmlFormats, FilesThatAreNotXmlAreNeitherFormat)
{
    fs::path dir = fs::temp_directory_path() / "lyrimax-xmlformats";
    fs::create_directories(dir);
    String garbage = rtl::FromUtf8((dir / "garbage.xml").string());
    String empty = rtl::FromUtf8((dir / "empty.xml").string());
    rtl::WriteFileReplacing(garbage, std::string("\x00\xFF\x13 not xml at all", 18));
    rtl::WriteFileReplacing(empty, "");
    for (const String& file : { garbage, empty }) {
        EXPECT_FALSE(lyrimax::TXMLOpenLyricImport::IsValidFormat(file));
        EXPECT_FALSE(lyrimax::TXMLDreamBeamSongImport::IsValidFormat(file));
    }
    // A file that cannot be read is an error, not a "no".
    EXPECT_THROW(lyrimax::TXMLDreamBeamSongImport::IsValidFormat(rtl::FromUtf8((dir / "missing.xml").string())),
                 rtl::EFOpenError);
    fs::remove_all(dir);
}

TEST(DreamBeamText, RepairsOnlyTextThatIsUtf8BytesInDisguise)
{
    struct Case {
        const char16_t* parsed;
        unsigned codePage;   // the one the file was decoded with
        const char16_t* expected;
    };
    static const Case kCases[] = {
        { u"Gr\u00C3\u00BC\u00C3\u0178e", 1252, u"Grüße" },    // UTF-8 bytes read as windows-1252
        { u"\u00C3\u0081ngel", 1252, u"Ángel" },                  // 0x81, which Windows maps to U+0081
        { u"Gro\u00C3\u009Fer", rtl::CP_ISO_8859_1, u"Großer" },  // 0x9F read as ISO-8859-1
        { u"\u00C5\u0082\u00C3\u00B3d\u00C5\u00BA", rtl::CP_ISO_8859_1, u"łódź" },
        { u"Gro\u00C3\u009Fer", 1252, u"Gro\u00C3\u009Fer" },    // U+009F is no byte of windows-1252
        { u"Grüße", 1252, u"Grüße" },                           // real Latin-1 text: not UTF-8
        { u"plain ASCII", 1252, u"plain ASCII" },
        { u"\u00C3\u00BC \u4E2D", 1252, u"\u00C3\u00BC \u4E2D" },  // a character outside the page
        { u"\u00C3", 1252, u"\u00C3" },                          // a lone lead byte is no UTF-8
        { u"Gr\u00C3\u00BCn", rtl::CP_UTF8, u"Gr\u00C3\u00BCn" },   // decoded from UTF-8: as the file says
        { u"Gr\u00C3\u00BCn", 0, u"Gr\u00C3\u00BCn" },              // an encoding this system does not know
    };
    for (const Case& c : kCases)
        EXPECT_EQ(lyrimax::RepairMisdeclaredUtf8(c.parsed, c.codePage), String(c.expected))
            << rtl::ToUtf8(c.parsed) << " from code page " << c.codePage;
}

TEST(DreamBeamTitle, BytesOfTheFileNameThatAreNotUtf8ReadAsWindowsCharacters)
{
    struct Case {
        const char* name;  // the file name's bytes, without ".xml"
        const char* title; // UTF-8
    };
    const Case cases[] = {
        { "K\xF6nig", "K\xC3\xB6nig" },                       // Latin-1 / code page 1252
        { "\x80 und \x9C", "\xE2\x82\xAC und \xC5\x93" },       // where 1252 differs from Latin-1
        { "Gr\xC3\xBC\xDF" "e", "Gr\xC3\xBC\xC3\x9F" "e" },      // valid UTF-8 and a stray byte
        { "\xF0\x9F\x82\xA1 Karte", "\xF0\x9F\x82\xA1 Karte" }, // a pair whose second half looks like a byte
    };
    lyrimax::test::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const String source = folder.Write(std::string(c.name) + ".xml",
                                           "<DreamSong><Text1><Text>line</Text></Text1></DreamSong>");
        lyrimax::TXMLDreamBeamSongImport reader;
        reader.LoadFromFile(source);
        reader.SaveToFileSNG(folder.Text("song.sng"));
        const std::string song = rtl::ReadFileBytes(folder.Text("song.sng"));
        EXPECT_NE(song.find("#Title=" + std::string(c.title) + "\n"), std::string::npos) << song;
    }
}

TEST(XmlHeaderValue, IndentationAroundTheValueGoes)
{
    struct Case {
        const char16_t* element;
        const char16_t* value;
    };
    static const Case kCases[] = {
        { u"\n    Amazing Grace\n  ", u"Amazing Grace" },        // on its own indented line
        { u"\r\n\tAmazing Grace", u"Amazing Grace" },
        { u" Amazing Grace ", u" Amazing Grace " },               // blanks on the value's line stay
        { u"  Amazing Grace\n", u"  Amazing Grace" },
        { u"\n  Lobe den Herren\n  den K\u00F6nig\n", u"Lobe den Herren\n  den K\u00F6nig" }, // a break inside stays
        { u"\n   \n", u"" },
        { u"", u"" },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(lyrimax::HeaderValue(c.element), String(c.value)) << rtl::ToUtf8(c.element);
}

}
