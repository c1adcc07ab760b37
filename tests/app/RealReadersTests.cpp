// Both commands with the real readers of song/: the files they write, and the ".xml"
// reader choice made by the readers' own format tests.
#include "app/ConversionRun.h"

#include "RunRecorder.h"
#include "TempTree.h"

#include <gtest/gtest.h>

using namespace lyrimax;
using lyrimax::test::TempTree;
using lyrimax::test::TRecordingWindow;
using Lines = std::vector<std::string>;

namespace {

const std::string kBom = "\xEF\xBB\xBF";

std::string openSong(const std::string& title)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<song><title>" + title +
           "</title><lyrics>[V1]\n line one\n line two</lyrics></song>\n";
}

}

TEST(RealReaders, OpenSongFolderWritesSongFiles)
{
    TempTree tree;
    tree.Write("in/Amazing", openSong("Amazing"));
    tree.Write("in/Hymns/Be Still", openSong("Be Still"));
    tree.Write("in/Hymns/notes.txt", "not a song");
    TRecordingWindow window;
    window.ChosenFolder = tree.Path("in");
    TEnglishRunTexts texts;
    TConversionRun(window, texts, SongReaders()).ImportOpenSongFolder(tree.Path("out"));

    EXPECT_EQ(window.Log, (Lines { "folder: Select Folder", "update", "message: Import finished." }));
    EXPECT_EQ(tree.Files("out"), (Lines { "Amazing.sng", "Hymns/Be Still.sng" }));
    std::string song = tree.Read("out/Hymns/Be Still.sng");
    EXPECT_TRUE(song.starts_with(kBom + "#")) << song;
    EXPECT_NE(song.find("Be Still"), std::string::npos) << song;
    EXPECT_NE(song.find("line two\n"), std::string::npos) << song;
}

TEST(RealReaders, StartConvertsOpenSongFilesAndStopsAtAnInvalidOne)
{
    TempTree tree;
    tree.Write("in/good", openSong("Good"));
    tree.Write("in/other", "<?xml version=\"1.0\"?><notasong/>");
    tree.Write("in/later", openSong("Later"));
    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    EXPECT_THROW(run.Start({ tree.Path("in/good"), tree.Path("in/other"), tree.Path("in/later") }, tree.Path("out")),
                 rtl::Exception);
    EXPECT_EQ(tree.Files("out"), (Lines { "good.sng" }));
    EXPECT_TRUE(window.Log.empty());
}
