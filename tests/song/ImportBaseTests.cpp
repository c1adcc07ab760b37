// The reader base: verse tags, output names, and what a failed conversion leaves behind.
#include "song/Import_OpenSong.h"
#include "song/SongFileName.h"
#include "platform/rtl/Files.h"
#include "tests/song/ReaderTestFiles.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using lyrimax::TImportBase;
using lyrimax::TOpenSongImport;
using lyrimax::VerseTagToPartName;
using lyrimax::test::ReadBytes;
using lyrimax::test::TempFolder;
using lyrimax::test::WriteBytes;
using rtl::String;

// ---- VerseTagToPartName ---------------------------------------------------------------

struct TagCase {
    const char16_t* tag;
    const char16_t* partName;
};

const TagCase kTagCases[] = {
    { u"", u"" },
    { u"v1", u"Verse 1" },
    { u"V", u"Verse" },
    { u"c", u"Chorus" },
    { u"C2", u"Chorus 2" },
    { u"v01", u"Verse 1" },
    { u"v0", u"Verse" },             // number 0 is no number
    { u"c2a", u"Chorus 2a" },        // a trailing lower-case letter is a suffix
    { u"c1x", u"Chorus 1x" },
    { u"b", u"Bridge" },
    { u"i", u"Intro" },
    { u"in", u"Intro" },             // Intro is tried before Interlude
    { u"inter3", u"Interlude 3" },
    { u"e", u"Ending" },
    { u"r2", u"Refrain 2" },
    { u"Verse3", u"Verse 3" },
    { u"1", u"Chorus 1" },           // no letters: the first rule holds
    { u"pc1", u"Pre-Chorus 1" },
    { u"prechorus", u"Pre-Chorus" },
    { u"precd2", u"Pre-Coda 2" },    // "precd" is tried before "prec"
    { u"pb", u"Pre-Bridge" },
    { u"pr3", u"Pre-Refrain 3" },
    { u"P1", u"Part A 1" },
    { u"PE", u"Part E" },
    { u"p1", u"" },                  // "PA".."PE" compare with regard to case
    { u"ta", u"Teil A" },
    { u"TD2", u"Teil D 2" },
    { u"cd", u"Coda" },
    { u"u", u"Unknown" },
    { u"x1b", u"b" },                // the suffix goes onto an empty name too
    { u"x", u"" },
    { u"v 1", u"" },                 // a blank before the number
    { u"verse one", u"" },
    // A number part that is no number names a free part: the tag itself comes back
    // instead of an exception that would end the whole run.
    { u"v1.2", u"v1.2" },
    { u"v1x2", u"v1x2" },
    { u"c1X", u"c1X" },
    { u"v1 2", u"v1 2" },
    { u"v99999999999", u"v99999999999" },
};

TEST(VerseTagToPartName, TranslatesTags)
{
    for (const TagCase& c : kTagCases)
        EXPECT_EQ(VerseTagToPartName(c.tag), String(c.partName)) << rtl::ToUtf8(c.tag);
}

TEST(VerseTagToPartName, FreeNamesAreNoPartHeadings)
{
    // The readers prefix "$$M=" to whatever IsPartHeading rejects.
    for (const char16_t* tag : { u"v1.2", u"c1X", u"v1 2" })
        EXPECT_FALSE(lyrimax::TSimpleSNG::IsPartHeading(VerseTagToPartName(tag))) << rtl::ToUtf8(tag);
}

// ---- Song file names ------------------------------------------------------------------

struct SongNameCase {
    const char16_t* path;
    const char16_t* extension;
    const char16_t* withoutExt;
};

const SongNameCase kSongNameCases[] = {
    { u"/a/Song.xml", u".xml", u"Song" },
    { u"/a/Song.FOIL", u".FOIL", u"Song" },
    { u"/a/My.Song.ppl", u".ppl", u"My.Song" },         // only the last extension goes
    { u"/a/Song", u"", u"Song" },
    { u"/a.d/Song", u"", u"Song" },                      // a dot in a folder is no extension
    { u"/a/1. Daj, Bo\u017Ce \u015Awi\u0119ty", u"", u"1. Daj, Bo\u017Ce \u015Awi\u0119ty" }, // a blank after the dot
    { u"/a/79. Psalm", u"", u"79. Psalm" },
    { u"/a/Psalm 23.1", u"", u"Psalm 23.1" },           // all digits
    { u"/a/Psalm 23.150", u"", u"Psalm 23.150" },
    { u"/a/Song.", u"", u"Song." },                      // nothing after the dot
    { u"/a/x.sqlite", u".sqlite", u"x" },
    { u"/a/Song.xml~", u".xml~", u"Song" },
    { u"/a/Song.backup", u".backup", u"Song" },
    { u"/a/Song.v2", u".v2", u"Song" },                  // digits with a letter are an extension
    { u"/a/Song.abcdefghij", u".abcdefghij", u"Song" },  // ten characters
    { u"/a/Song.abcdefghijk", u"", u"Song.abcdefghijk" },  // eleven are a name
    { u"/a/Song.\u00E4\u00F6\u00FC\u00E4\u00F6\u00FC\u00E4\u00F6\u00FC\u00E4", u".\u00E4\u00F6\u00FC\u00E4\u00F6\u00FC\u00E4\u00F6\u00FC\u00E4", u"Song" },
    { u"/a/Song.\U0001D11E\U0001D11E", u".\U0001D11E\U0001D11E", u"Song" }, // a surrogate pair is one character
    { u"/a/.hidden", u".hidden", u"" },                  // a name that begins with its only dot
    { u"/a/", u"", u"" },
};

TEST(SongFileName, ExtensionIsALastDotPartThatLooksLikeOne)
{
    for (const SongNameCase& c : kSongNameCases) {
        SCOPED_TRACE(rtl::ToUtf8(c.path));
        EXPECT_EQ(String(lyrimax::SongFileExt(c.path)), String(c.extension));
        EXPECT_EQ(lyrimax::SongFileNameWithoutExt(c.path), String(c.withoutExt));
        // The byte form agrees.
        EXPECT_EQ(std::string(lyrimax::SongFileNameWithoutExt(std::string_view(rtl::ToUtf8(c.path)))), rtl::ToUtf8(c.withoutExt));
    }
}

// ---- ProcessFile ----------------------------------------------------------------------

// Records what ProcessFile asks of a reader.
class RecordingReader : public TImportBase {
public:
    void LoadFromFile(const String& fileName) override
    {
        Loaded = fileName;
        OutputDirExistedWhileLoading = rtl::DirectoryExists(GetOutputDir());
        if (FailToLoad)
            throw rtl::EFOpenError(u"cannot read " + fileName);
    }
    void SaveToFileSNG(const String& fileName) override { Saved = fileName; }

    bool FailToLoad = false;
    String Loaded, Saved;
    bool OutputDirExistedWhileLoading = false;
};

TEST(ProcessFile, NamesTheOutputAfterTheSource)
{
    TempFolder scratch;
    const String out = scratch.Text("out");
    struct {
        String source, outputDir, written;
    } const cases[] = {
        { u"/a/b/Amazing Grace.xml", out, out + u"/Amazing Grace.sng" },
        { u"/a/b/Amazing Grace.xml", out + u"/", out + u"/Amazing Grace.sng" },
        { u"/songs/Holy", out, out + u"/Holy.sng" },
        { u"/songs/A.B.xml", out, out + u"/A.B.sng" },
        { u"/songs/Upper.PPL", out, out + u"/Upper.sng" },
        // Dots that start no extension stay in the name, so such songs do not meet in "1.sng".
        { u"/songs/1. Daj, Bo\u017Ce \u015Awi\u0119ty", out, out + u"/1. Daj, Bo\u017Ce \u015Awi\u0119ty.sng" },
        { u"/songs/79. Psalm.xml", out, out + u"/79. Psalm.sng" },
        { u"/songs/Psalm 23.1", out, out + u"/Psalm 23.1.sng" },
    };
    for (const auto& c : cases) {
        RecordingReader reader;
        reader.SetOutputDir(c.outputDir);
        reader.ProcessFile(c.source);
        EXPECT_EQ(reader.Loaded, c.source);
        EXPECT_EQ(reader.Saved, c.written) << rtl::ToUtf8(c.source);
    }
}

TEST(ProcessFile, CreatesTheOutputFolderOnlyAfterReading)
{
    TempFolder scratch;
    RecordingReader reader;
    reader.SetOutputDir(scratch.Text("new/sub"));
    reader.ProcessFile(u"/songs/Holy");
    EXPECT_FALSE(reader.OutputDirExistedWhileLoading);
    EXPECT_TRUE(fs::is_directory(scratch.Path() / "new/sub"));

    RecordingReader failing;
    failing.FailToLoad = true;
    failing.SetOutputDir(scratch.Text("other"));
    EXPECT_THROW(failing.ProcessFile(u"/songs/Holy"), rtl::EFOpenError);
    EXPECT_FALSE(fs::exists(scratch.Path() / "other"));
    EXPECT_EQ(failing.Saved, u"");
}

TEST(ProcessFile, BaseFormatCheckSaysNo)
{
    EXPECT_FALSE(TImportBase::IsValidFormat(u"/songs/Holy"));
    EXPECT_FALSE(TOpenSongImport::IsValidFormat(u"/songs/Holy"));
}

// ---- A real reader's failures ---------------------------------------------------------

const char kSong[] = "<song><title>Holy</title><lyrics>[V1]\n Holy, holy</lyrics></song>";

// Runs ProcessFile and gives the exception's message, "" when none was raised.
template <class E = rtl::Exception>
std::string processFailure(TImportBase& reader, const String& source)
{
    try {
        reader.ProcessFile(source);
    } catch (const E& e) {
        return rtl::ToUtf8(e.Message());
    }
    return "";
}

TEST(OpenSongProcessFile, UnreadableSourceNamesTheFileAndWritesNothing)
{
    TempFolder scratch;
    fs::create_directory(scratch.Path() / "a folder");
    fs::create_directory(scratch.Path() / "out");
    WriteBytes(scratch.Path() / "out/missing.sng", "older");
    WriteBytes(scratch.Path() / "out/a folder.sng", "older");
    for (const char* source : { "missing", "a folder" }) {
        TOpenSongImport reader;
        reader.SetOutputDir(scratch.Text("out"));
        const std::string path = (scratch.Path() / source).string();
        std::string message = processFailure<rtl::EFOpenError>(reader, rtl::FromUtf8(path));
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(ReadBytes(scratch.Path() / "out" / (std::string(source) + ".sng")), "older");
    }
    EXPECT_EQ(scratch.Names("out"), (std::vector<std::string> { "a folder.sng", "missing.sng" }));
}

TEST(OpenSongProcessFile, MissingOutputFolderIsCreated)
{
    TempFolder scratch;
    WriteBytes(scratch.Path() / "Holy", kSong);
    TOpenSongImport reader;
    reader.SetOutputDir(scratch.Text("x/y/z"));
    reader.ProcessFile(scratch.Text("Holy"));
    EXPECT_TRUE(fs::is_regular_file(scratch.Path() / "x/y/z/Holy.sng"));
}

TEST(OpenSongProcessFile, OutputFolderThatCannotBeMadeNamesTheSongFile)
{
    TempFolder scratch;
    WriteBytes(scratch.Path() / "Holy", kSong);
    WriteBytes(scratch.Path() / "blocker", "a file where a folder should go");
    TOpenSongImport reader;
    reader.SetOutputDir(scratch.Text("blocker/out"));
    std::string message = processFailure<rtl::EFCreateError>(reader, scratch.Text("Holy"));
    EXPECT_NE(message.find((scratch.Path() / "blocker/out/Holy.sng").string()), std::string::npos)
        << message;
    EXPECT_EQ(ReadBytes(scratch.Path() / "blocker"), "a file where a folder should go");
}

TEST(OpenSongProcessFile, EmptyOutputFolderFailsBeforeWriting)
{
    TempFolder scratch;
    WriteBytes(scratch.Path() / "Holy", kSong);
    TOpenSongImport reader;
    EXPECT_EQ(processFailure<rtl::EInOutError>(reader, scratch.Text("Holy")), "Unable to create directory");
    EXPECT_EQ(scratch.Names(), std::vector<std::string> { "Holy" });
}

TEST(OpenSongProcessFile, ReplacesAnOlderSongFile)
{
    TempFolder scratch;
    WriteBytes(scratch.Path() / "Holy", kSong);
    WriteBytes(scratch.Path() / "Holy.sng", "older");
    TOpenSongImport reader;
    reader.SetOutputDir(scratch.Text());
    reader.ProcessFile(scratch.Text("Holy"));
    EXPECT_TRUE(ReadBytes(scratch.Path() / "Holy.sng").starts_with("\xEF\xBB\xBF#Title=Holy\n"));
    EXPECT_EQ(scratch.Names(), (std::vector<std::string> { "Holy", "Holy.sng" }));
}

TEST(OpenSongProcessFile, EachFileStartsANewSong)
{
    TempFolder scratch;
    WriteBytes(scratch.Path() / "First", kSong);
    WriteBytes(scratch.Path() / "Second", "<song><lyrics>Amen</lyrics></song>");
    WriteBytes(scratch.Path() / "Third", "<dreamsong/>");
    TOpenSongImport reader;
    reader.SetOutputDir(scratch.Text());
    reader.ProcessFile(scratch.Text("First"));
    reader.ProcessFile(scratch.Text("Second"));
    EXPECT_EQ(ReadBytes(scratch.Path() / "Second.sng"),
        "\xEF\xBB\xBF#Editor=OpenSong Import 1.1\n---\nAmen\n");
    EXPECT_THROW(reader.ProcessFile(scratch.Text("Third")), lyrimax::EOpenSongException);
    // What the reader holds after a failed read is an empty song, never the last one.
    reader.SaveToFileSNG(scratch.Text("after.sng"));
    EXPECT_EQ(ReadBytes(scratch.Path() / "after.sng"), "\xEF\xBB\xBF---\n");
}

}
