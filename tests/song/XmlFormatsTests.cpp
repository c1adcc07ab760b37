// Telling the two ".xml" formats apart, and the DreamBeam reader's UTF-8 repair.
#include "platform/rtl/Files.h"
#include "song/Import_DreamBeam.h"
#include "song/Import_OpenLP.h"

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
        const char16_t* expected;
    };
    static const Case kCases[] = {
        { u"Gr\u00C3\u00BC\u00C3\u0178e", u"Grüße" },   // UTF-8 bytes read as windows-1252
        { u"Grüße", u"Grüße" },                          // real Latin-1 text: not UTF-8
        { u"plain ASCII", u"plain ASCII" },
        { u"\u00C3\u00BC \u4E2D", u"\u00C3\u00BC \u4E2D" }, // a character outside the page
        { u"\u00C3", u"\u00C3" },                         // a lone lead byte is no UTF-8
    };
    for (const Case& c : kCases)
        EXPECT_EQ(lyrimax::RepairMisdeclaredUtf8(c.parsed, 1252), String(c.expected)) << rtl::ToUtf8(c.parsed);
}

}
