// Both commands with the real readers of song/: the files they write, and the ".xml"
// reader choice made by the readers' own format tests.
#include "app/ConversionRun.h"
#include "platform/xml/Xml.h"

#include "RunRecorder.h"
#include "SongSources.h"
#include "TempTree.h"

#include <gtest/gtest.h>

using namespace lyrimax;
using namespace lyrimax::test;
using Lines = std::vector<std::string>;

// Each case lists one XML song first and the other format second. The first file picks the reader,
// so the second file fails with that reader's complaint. Swapping the order checks that each
// reader can be the one chosen.
TEST(RealReaders, FirstXmlFileChoosesTheReaderForAll)
{
    struct Case {
        std::string first, second;
        const char* secondFails; // the chosen reader's complaint about the other format
        const char* firstWrites;
    };
    // firstWrites is text that only the first song's conversion puts into 1.sng.
    const Case cases[] = {
        { kOpenLyrics, kDreamBeam, "is not a valid openlyric file", "Lyrics Song" },
        { kDreamBeam, kOpenLyrics, "is not a valid DreamBeam file", "dream line" },
    };
    for (const Case& c : cases) {
        TempTree tree;
        tree.Write("in/1.xml", c.first);
        // The upper-case extension still sends the file to the chosen XML reader, since the error
        // is that reader's complaint.
        tree.Write("in/2.XML", c.second);
        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, SongReaders());
        // StartAndCatch returns the error text, which must name the file "2.XML" as well as give
        // the complaint.
        std::string error = StartAndCatch(run, { tree.Path("in/1.xml"), tree.Path("in/2.XML") }, tree.Path("out"));
        EXPECT_NE(error.find(c.secondFails), std::string::npos) << error;
        EXPECT_NE(error.find("2.XML"), std::string::npos) << error;
        // The failure on the second file leaves the first song written and nothing for the second.
        EXPECT_EQ(tree.Files("out"), (Lines { "1.sng" }));
        EXPECT_NE(tree.Read("out/1.sng").find(c.firstWrites), std::string::npos) << tree.Read("out/1.sng");
    }
}

// The unreadable XML file is listed first, yet the OpenSong and PowerPraise songs are still
// written before "Unknown XML format" ends the run. The FoilPresenter song, converted later, is
// not reached.
TEST(RealReaders, UnknownXmlFormatComesAfterTheFirstTwoPasses)
{
    TempTree tree;
    tree.Write("in/odd.xml", "<?xml version=\"1.0\"?><hymn/>");
    tree.Write("in/song", OpenSongSource("Song"));
    tree.Write("in/praise.ppl", kPowerPraise);
    tree.Write("in/late.foil", kFoilPresenter);
    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    const std::vector<String> sources { tree.Path("in/odd.xml"), tree.Path("in/song"), tree.Path("in/praise.ppl"),
                                        tree.Path("in/late.foil") };
    EXPECT_EQ(StartAndCatch(run, sources, tree.Path("out")), "Unknown XML format");
    // Only the two earlier formats reach the output folder; late.foil has no song.
    EXPECT_EQ(tree.Files("out"), (Lines { "praise.sng", "song.sng" }));
    EXPECT_NE(tree.Read("out/praise.sng").find("Praise Song"), std::string::npos) << tree.Read("out/praise.sng");
    // The error comes only as the returned text, with nothing asked or shown in the window.
    EXPECT_TRUE(window.Log.empty());

    // Without the odd file the same list converts in full.
    EXPECT_EQ(StartAndCatch(run, { sources.begin() + 1, sources.end() }, tree.Path("out")), "");
    // The same run object is used again over a folder that already holds two songs, and all three
    // formats are written.
    EXPECT_EQ(tree.Files("out"), (Lines { "late.sng", "praise.sng", "song.sng" }));
    EXPECT_NE(tree.Read("out/late.sng").find("Foil Song"), std::string::npos) << tree.Read("out/late.sng");
}

// A first XML file that is cut off raises the parser's own EXmlError, not a run error. Its message
// is the file path followed by the parser's reason.
TEST(RealReaders, FirstXmlFileNotWellFormedRaisesTheParsersReason)
{
    TempTree tree;
    // Cut off while it was copied from a USB stick.
    tree.Write("in/Großer Gott.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<DreamSong>\r\n  <Text0>\r\n    <Text>Gro");
    tree.Write("in/good.xml", kDreamBeam);
    tree.Write("in/song", OpenSongSource("Song"));
    tree.Write("in/praise.ppl", kPowerPraise);
    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    const std::vector<String> sources { tree.Path("in/Großer Gott.xml"), tree.Path("in/good.xml"), tree.Path("in/song"),
                                        tree.Path("in/praise.ppl") };
    try {
        run.Start(sources, tree.Path("out"));
        // Start must not return normally for this list.
        FAIL() << "no exception";
    } catch (const xml::EXmlError& e) {
        EXPECT_EQ(rtl::ToUtf8(e.Message()),
                  rtl::ToUtf8(tree.Path("in/Großer Gott.xml")) + ": Premature end of data in tag Text line 4 (line 4)");
    }
    // good.xml is not converted because the broken first XML file fails before any XML song is
    // written. The other two formats still are.
    EXPECT_EQ(tree.Files("out"), (Lines { "praise.sng", "song.sng" }));
    EXPECT_TRUE(window.Log.empty());
}

TEST(RealReaders, OpenSongFolderWritesSongFiles)
{
    TempTree tree;
    tree.Write("in/Amazing", OpenSongSource("Amazing"));
    tree.Write("in/Hymns/Be Still", OpenSongSource("Be Still"));
    tree.Write("in/Hymns/notes.txt", "not a song");
    TRecordingWindow window;
    window.ChosenFolder = tree.Path("in");
    TEnglishRunTexts texts;
    // The command converts subfolders into matching output subfolders. notes.txt yields no song
    // and no error.
    TConversionRun(window, texts, SongReaders()).ImportOpenSongFolder(tree.Path("out"));

    EXPECT_EQ(window.Log, (Lines { "folder: Select Folder", "update", "message: Import finished." }));
    EXPECT_EQ(tree.Files("out"), (Lines { "Amazing.sng", "Hymns/Be Still.sng" }));
    std::string song = tree.Read("out/Hymns/Be Still.sng");
    // Each written song starts with the byte order mark followed by '#'.
    EXPECT_TRUE(song.starts_with(kBom + "#")) << song;
    EXPECT_NE(song.find("Be Still"), std::string::npos) << song;
    EXPECT_NE(song.find("line two\n"), std::string::npos) << song;
}

TEST(RealReaders, StartConvertsOpenSongFilesAndStopsAtAnInvalidOne)
{
    TempTree tree;
    tree.Write("in/good", OpenSongSource("Good"));
    tree.Write("in/other", "<?xml version=\"1.0\"?><notasong/>");
    tree.Write("in/later", OpenSongSource("Later"));
    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    // The run stops at the file that is no OpenSong song and throws rtl::Exception, so "later" is
    // never converted.
    EXPECT_THROW(run.Start({ tree.Path("in/good"), tree.Path("in/other"), tree.Path("in/later") }, tree.Path("out")),
                 rtl::Exception);
    EXPECT_EQ(tree.Files("out"), (Lines { "good.sng" }));
    EXPECT_TRUE(window.Log.empty());
}
