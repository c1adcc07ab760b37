// The two commands over small folder trees, with recording readers and window: which
// reader takes which file, what is asked and told, and what is written.
#include "app/ConversionRun.h"

#include "RunRecorder.h"
#include "TempTree.h"

#include <gtest/gtest.h>

using namespace lyrimax;
using lyrimax::test::TempTree;
using lyrimax::test::TRecordingReaders;
using lyrimax::test::TRecordingWindow;
using Lines = std::vector<std::string>;

namespace {

// Gives each test a fresh temporary tree, with sources under "in/" and "out" as the output folder,
// a recording window and recording readers whose Log vectors capture every call in order, and the
// English texts. Window, readers and texts are fields, so every run started in one test shares
// them and their logs grow across runs unless a test clears them.
class ConversionRunTest : public ::testing::Test {
protected:
    // Writes the sources (relative name -> bytes) under "in/" and returns their full paths.
    std::vector<String> Sources(std::initializer_list<std::pair<std::string, std::string>> files)
    {
        // The paths come back in the order the files were given; later tests rely on this when
        // they pick out single sources as sources[1] and sources[0].
        std::vector<String> paths;
        for (const auto& [name, bytes] : files) {
            tree.Write("in/" + name, bytes);
            paths.push_back(tree.Path("in/" + name));
        }
        return paths;
    }
    // Out has no trailing slash, yet the readers are told OutDir, which ends in "/". The run
    // therefore adds the separator itself, as the expected "-> " lines show.
    String Out() const { return tree.Path("out"); }
    // Builds the same path text as tree.Path, but as std::string, so that it can be joined into
    // the expected log lines.
    std::string In(const std::string& name) const { return (tree.Root() / "in" / name).string(); }
    std::string OutDir() const { return (tree.Root() / "out").string() + "/"; }

    // Makes a new TConversionRun for each call over the shared window, texts and readers, and
    // passes Out() as the output folder.
    void Start(std::vector<String> sources) { TConversionRun(window, texts, readers).Start(std::move(sources), Out()); }

    TempTree tree;
    TRecordingWindow window;
    TRecordingReaders readers;
    TEnglishRunTexts texts;
};

}

// The log shows four passes in a fixed order: ".ppl", then files without extension (OpenSong),
// then ".xml", then ".foil". Extensions match in any case, files keep list order within a pass,
// and a reader is created only once its pass has files. "f.rtf" reaches no reader, so eight
// sources give seven outputs. Each output is the source's name with ".sng" in place of the
// extension.
TEST_F(ConversionRunTest, FourPassesInOrderWithOneReaderEach)
{
    auto sources = Sources({ { "a.FOIL", "f1" }, { "b.xml", "<song>" }, { "c.ppl", "p1" }, { "d", "o1" },
                             { "e.PPL", "p2" }, { "f.rtf", "r" }, { "g.XmL", "<dreamsong>" }, { "h", "o2" } });
    Start(sources);
    const Lines expected {
        "create PowerPraise",
        "PowerPraise " + In("c.ppl") + " -> " + OutDir(),
        "PowerPraise " + In("e.PPL") + " -> " + OutDir(),
        "create OpenSong",
        "OpenSong " + In("d") + " -> " + OutDir(),
        "OpenSong " + In("h") + " -> " + OutDir(),
        // The first ".xml" file decides; the DreamBeam file after it goes to the same reader.
        "test DreamBeam " + In("b.xml"),
        "test OpenLyrics " + In("b.xml"),
        "create OpenLyrics",
        "OpenLyrics " + In("b.xml") + " -> " + OutDir(),
        "OpenLyrics " + In("g.XmL") + " -> " + OutDir(),
        "create FoilPresenter",
        "FoilPresenter " + In("a.FOIL") + " -> " + OutDir(),
    };
    // The log must match exactly, so an extra "create" for a pass with no files, or any call on
    // the .rtf source, would fail here.
    EXPECT_EQ(readers.Log, expected);
    EXPECT_EQ(window.Log, (Lines { "message: Import finished." }));
    EXPECT_EQ(tree.Files("out"), (Lines { "a.sng", "b.sng", "c.sng", "d.sng", "e.sng", "g.sng", "h.sng" }));
    // The recording reader writes its own name before the bytes. "g.XmL" holds a DreamBeam body,
    // yet OpenLyrics converted it, because the first XML file chose the reader for the whole pass.
    EXPECT_EQ(tree.Read("out/g.sng"), "OpenLyrics:<dreamsong>");
}

// In each case the first .xml file's body decides the reader for all three. In the DreamBeam case
// the log holds 5 lines: one test, one create and three conversions. In the OpenLyrics case it
// holds 6, because the DreamBeam test is tried and rejected before the OpenLyrics test.
TEST_F(ConversionRunTest, XmlReaderChosenByTheFirstXmlFile)
{
    struct Case {
        std::string first;
        const char* reader;
    };
    for (const Case& c : { Case { "<dreamsong/>", "create DreamBeam" }, Case { "<song/>", "create OpenLyrics" } }) {
        // Fresh recorders for each case, so that the counts see only this case's run. The tree is
        // shared, and the three sources are rewritten in place.
        TRecordingReaders caseReaders;
        TRecordingWindow caseWindow;
        auto sources = Sources({ { "1.xml", c.first }, { "2.xml", "<song/>" }, { "3.xml", "<dreamsong/>" } });
        TConversionRun(caseWindow, texts, caseReaders).Start(sources, Out());
        ASSERT_EQ(std::count(caseReaders.Log.begin(), caseReaders.Log.end(), std::string(c.reader)), 1) << c.first;
        // The two lengths follow the trace above: 5 when the DreamBeam test answers first, 6 when
        // the OpenLyrics test is also needed.
        EXPECT_EQ(caseReaders.Log.size(), c.reader == std::string("create DreamBeam") ? 5u : 6u) << c.first;
    }
}

// The XML pass comes third. By the time the unknown format throws, the PowerPraise and OpenSong
// passes have already written their outputs, and the Foil pass never runs. The exception leaves
// Start unshown, and no "Import finished" is posted.
TEST_F(ConversionRunTest, UnknownXmlFormatAfterTheFirstTwoPasses)
{
    auto sources = Sources({ { "x.xml", "<other/>" }, { "p.ppl", "p" }, { "o", "o" }, { "f.foil", "f" } });
    try {
        Start(sources);
        FAIL() << "no exception";
    } catch (const ELyrimaxException& e) {
        EXPECT_EQ(e.Message(), u"Unknown XML format");
    }
    // o.sng and p.sng are there and f.sng is not, which confirms both the pass order and that the
    // run stops at the failure.
    EXPECT_EQ(tree.Files("out"), (Lines { "o.sng", "p.sng" }));
    EXPECT_TRUE(window.Log.empty());
}

// All four sources use the OpenSong pass except "4.foil". The second fails, so the run stops after
// writing only the first.
TEST_F(ConversionRunTest, ReaderExceptionEndsTheRunNamingTheFile)
{
    struct Case {
        std::string bytes;
        std::string message; // with {file} for the failing source's path
    };
    // The recording reader answers "BAD" and "NUMBER" with the two failures below, and the test
    // checks the message and the exception class that each one ends with.
    const Case cases[] = {
        { "BAD", "cannot read {file}" },
        // An error that does not name the source gets it put in front, its class kept.
        { "NUMBER", "{file}: '99999999999999999999' is not a valid integer value" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // Clears the outputs and the reader log from the previous case, so that the file list and
        // log.back() describe only this case.
        std::filesystem::remove_all(tree.Root() / "out");
        readers.Log.clear();
        auto sources = Sources({ { "1", "one" }, { "2", c.bytes }, { "3", "three" }, { "4.foil", "f" } });
        std::string message = c.message;
        // Swaps the six-character "{file}" marker for the full path of source "2", the one that
        // fails.
        message.replace(message.find("{file}"), 6, In("2"));
        try {
            Start(sources);
            ADD_FAILURE() << "no exception";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(rtl::ToUtf8(e.Message()), message);
            // The class survives the prefixing: "BAD" stays a plain Exception, and "NUMBER" stays
            // EConvertError with the path put in front of its text.
            EXPECT_EQ(e.ClassName(), c.bytes == "BAD" ? u"Exception" : u"EConvertError");
        }
        // Only 1.sng exists. Source 2 failed, so 3 and 4.foil were never reached.
        EXPECT_EQ(tree.Files("out"), (Lines { "1.sng" }));
        EXPECT_EQ(readers.Log.back(), "OpenSong " + In("2") + " -> " + OutDir());
        EXPECT_TRUE(window.Log.empty());
    }
}

// Each answer gets its own tree, in which three outputs already exist. The question comes once,
// not once per clash. A "no" stops everything before any reader is created and leaves the old
// files as they were. A "yes" lets every convertible source overwrite its output.
TEST_F(ConversionRunTest, OverwriteQuestionComesOnceAndOnlyYesWrites)
{
    for (bool answer : { false, true }) {
        TempTree caseTree;
        TRecordingWindow caseWindow;
        TRecordingReaders caseReaders;
        caseWindow.OverwriteAnswer = answer;
        caseTree.Write("out/a.sng", "old a");
        caseTree.Write("out/b.sng", "old b");
        caseTree.Write("out/r.sng", "old r");
        std::vector<String> sources;
        for (const char* name : { "a.ppl", "b", "c.foil", "r.rtf" }) {
            caseTree.Write(std::string("in/") + name, "new");
            sources.push_back(caseTree.Path(std::string("in/") + name));
        }
        // This output folder ends in "/", unlike Out(), so a trailing separator is taken as well.
        TConversionRun(caseWindow, texts, caseReaders).Start(sources, caseTree.Path("out") + u"/");
        if (!answer) {
            EXPECT_EQ(caseWindow.Log, (Lines { "ask: This will override songs in the output folder." }));
            EXPECT_TRUE(caseReaders.Log.empty());
            EXPECT_EQ(caseTree.Files("out"), (Lines { "a.sng", "b.sng", "r.sng" }));
            EXPECT_EQ(caseTree.Read("out/a.sng"), "old a");
        } else {
            EXPECT_EQ(caseWindow.Log,
                      (Lines { "ask: This will override songs in the output folder.", "message: Import finished." }));
            EXPECT_EQ(caseTree.Read("out/a.sng"), "PowerPraise:new");
            EXPECT_EQ(caseTree.Read("out/c.sng"), "FoilPresenter:new");
            // r.rtf counts as a clash for the question, but no reader ever replaces its output.
            EXPECT_EQ(caseTree.Read("out/r.sng"), "old r"); // listed, never converted
        }
    }
}

TEST_F(ConversionRunTest, RtfOnlyOutputStillAsksAndSameNamesLetTheLaterPassWin)
{
    tree.Write("out/r.sng", "old");
    auto sources = Sources({ { "r.rtf", "r" }, { "s.foil", "foil" }, { "s.ppl", "ppl" } });
    Start(sources);
    EXPECT_EQ(window.Log.front(), "ask: This will override songs in the output folder.");
    // Written files such as s.sng show the run went on after the question, yet r.sng keeps its old
    // bytes.
    EXPECT_EQ(tree.Read("out/r.sng"), "old");
    EXPECT_EQ(tree.Read("out/s.sng"), "FoilPresenter:foil");
}

// An empty list creates no reader and still reports success. No output folder is made either.
TEST_F(ConversionRunTest, EmptyListStillFinishes)
{
    Start({});
    EXPECT_TRUE(readers.Log.empty());
    EXPECT_EQ(window.Log, (Lines { "message: Import finished." }));
    EXPECT_FALSE(tree.Exists("out")); // nothing to write, so no folder either
}

// .rtf files are never converted, so a list of them behaves like an empty list, whatever the case
// of the extension.
TEST_F(ConversionRunTest, RtfOnlyListMakesNoOutputFolder)
{
    Start(Sources({ { "notes.rtf", "r" }, { "More.RTF", "r" } }));
    EXPECT_TRUE(readers.Log.empty());
    EXPECT_EQ(window.Log, (Lines { "message: Import finished." }));
    EXPECT_FALSE(tree.Exists("out"));
}

// Song libraries number their songs: "1. Daj, Boże Święty" is an OpenSong song, and every
// such song keeps its whole name, so that they do not overwrite one another as "1.sng".
const char kDajUtf8[] = "1. Daj, Bo\xC5\xBC" "e \xC5\x9Awi\xC4\x99ty";

// Names with dots inside: only a recognised final extension picks a pass and gets stripped, so
// "My.Song.ppl" becomes "My.Song.sng". "Psalm 23.1" and the numbered names go to OpenSong and keep
// their whole name. "x.sqlite" and "Song.xml~" reach no reader at all.
TEST_F(ConversionRunTest, DottedNamesAreSongsAndKeepTheirWholeName)
{
    auto sources = Sources({ { kDajUtf8, "o1" }, { "1. Psalm", "o2" }, { "Psalm 23.1", "o3" }, { "My.Song.ppl", "p" },
                             { "79. Psalm.xml", "<song>" }, { "x.sqlite", "s" }, { "Song.xml~", "b" } });
    Start(sources);
    const Lines expected {
        "create PowerPraise",
        "PowerPraise " + In("My.Song.ppl") + " -> " + OutDir(),
        "create OpenSong",
        "OpenSong " + In(kDajUtf8) + " -> " + OutDir(),
        "OpenSong " + In("1. Psalm") + " -> " + OutDir(),
        "OpenSong " + In("Psalm 23.1") + " -> " + OutDir(),
        "test DreamBeam " + In("79. Psalm.xml"),
        "test OpenLyrics " + In("79. Psalm.xml"),
        "create OpenLyrics",
        "OpenLyrics " + In("79. Psalm.xml") + " -> " + OutDir(),
    };
    EXPECT_EQ(readers.Log, expected);
    EXPECT_EQ(window.Log, (Lines { "message: Import finished." }));
    // Files returns the names sorted, which is why the name beginning "1. D" comes before "1.
    // Psalm".
    EXPECT_EQ(tree.Files("out"), (Lines { std::string(kDajUtf8) + ".sng", "1. Psalm.sng", "79. Psalm.sng",
                                          "My.Song.sng", "Psalm 23.1.sng" }));

    // The overwrite check looks for the same names: only the dotted song's file is there.
    for (const std::string& file : tree.Files("out"))
        std::filesystem::remove(tree.Root() / "out" / file);
    // The output folder now holds the dotted song's whole-name file and a bare "1.sng", which is
    // what the song would be called if everything after the first dot were stripped.
    tree.Write("out/" + std::string(kDajUtf8) + ".sng", "older");
    tree.Write("out/1.sng", "a name the dotted songs used to take");
    window.Log.clear();
    window.OverwriteAnswer = false;
    // The outputs for "1. Psalm" and "Psalm 23.1" are absent, and "1.sng" does not count as
    // theirs, so the run asks nothing.
    Start({ sources[1], sources[2] });
    EXPECT_EQ(window.Log, (Lines { "message: Import finished." }));
    // This source's whole-name output exists, so the question comes. The answer is now "no", so
    // "1.sng" keeps its text.
    Start({ sources[0] });
    EXPECT_EQ(window.Log.back(), "ask: This will override songs in the output folder.");
    EXPECT_EQ(tree.Read("out/1.sng"), "a name the dotted songs used to take");
}

// Both commands refuse an empty output folder with an error that mentions it. The setup gives the
// run something to act on: a chosen folder and a clashing "a.sng" beside the source. The empty
// logs show the check comes before any question, folder prompt or reader.
TEST_F(ConversionRunTest, EmptyOutputFolderIsRejectedBeforeAnything)
{
    tree.Write("in/a.sng", "exists beside the source");
    auto sources = Sources({ { "a", "o" } });
    TConversionRun run(window, texts, readers);
    // The unary plus turns each capture-free lambda into a plain function pointer, so that both
    // share one type in the initializer list.
    for (auto command : { +[](TConversionRun& r, std::vector<String> s) { r.Start(std::move(s), u""); },
                          +[](TConversionRun& r, std::vector<String>) { r.ImportOpenSongFolder(u""); } }) {
        window.ChosenFolder = tree.Path("in");
        try {
            command(run, sources);
            FAIL() << "no exception";
        } catch (const ELyrimaxException& e) {
            EXPECT_NE(e.Message().find(u"output folder"), String::npos);
        }
    }
    EXPECT_TRUE(window.Log.empty());
    EXPECT_TRUE(readers.Log.empty());
}

TEST_F(ConversionRunTest, TextsComeFromTheLookup)
{
    // Overrides one text id and sends every other id to the English defaults.
    struct German : IRunTexts {
        String GetTextOrDefault(StringView id) const override
        {
            if (id == u"IDS_ImportFinished")
                return u"Import beendet.";
            return TEnglishRunTexts().GetTextOrDefault(id);
        }
    } german;
    // An empty run posts only the finished message, so the log shows which text the run looked up
    // for it.
    TConversionRun(window, german, readers).Start({}, Out());
    EXPECT_EQ(window.Log, (Lines { "message: Import beendet." }));
    EXPECT_EQ(TEnglishRunTexts().GetTextOrDefault(u"IDS_SelectFolder"), u"Select Folder");
}

// RunCommand turns an exception ending the command into an "error:" message and returns false. It
// returns true when the command finishes.
TEST_F(ConversionRunTest, RunCommandShowsWhatEndsACommand)
{
    auto sources = Sources({ { "x.xml", "<other/>" } });
    EXPECT_FALSE(RunCommand(window, [&] { Start(sources); }));
    EXPECT_EQ(window.Log, (Lines { "error: Unknown XML format" }));
    EXPECT_TRUE(RunCommand(window, [&] { Start({}); }));
}

// ---- The OpenSong-folder command ------------------------------------------------------------

TEST_F(ConversionRunTest, OpenSongFolderMirrorsTheTree)
{
    // The input has hidden files and folders, an .xml file that OpenSong does not take, and a
    // chain of folders L1 to L7 below "in". The expected files stop at song6, so the seventh level
    // is beyond the folder command's depth. Outputs mirror the subfolders under "out".
    tree.Write("in/top", "t");
    tree.Write("in/Sub/inner", "i");
    tree.Write("in/Sub/skip.xml", "x");
    tree.Write("in/.hidden", "h");
    tree.Write("in/.git/config", "h");
    std::string deep = "in";
    for (int level = 1; level <= 7; ++level) {
        deep += "/L" + std::to_string(level);
        tree.Write(deep + "/song" + std::to_string(level), "s");
    }
    window.ChosenFolder = tree.Path("in");
    TConversionRun(window, texts, readers).ImportOpenSongFolder(Out());

    // The order is the folder prompt, then "update", then the finished message.
    EXPECT_EQ(window.Log, (Lines { "folder: Select Folder", "update", "message: Import finished." }));
    EXPECT_EQ(readers.Log.front(), "create OpenSong");
    // One OpenSong reader serves the whole tree, however many folders it has.
    EXPECT_EQ(std::count(readers.Log.begin(), readers.Log.end(), std::string("create OpenSong")), 1);
    Lines expected { "L1/L2/L3/L4/L5/L6/song6.sng", "L1/L2/L3/L4/L5/song5.sng", "L1/L2/L3/L4/song4.sng",
                     "L1/L2/L3/song3.sng", "L1/L2/song2.sng", "L1/song1.sng", "Sub/inner.sng", "top.sng" };
    EXPECT_EQ(tree.Files("out"), expected);
    EXPECT_EQ(tree.Read("out/Sub/inner.sng"), "OpenSong:i");
}

// The folder command applies the same name rules as the list command: dotted song names are taken
// whole, and "x.sqlite" and "Song.xml~" are left out.
TEST_F(ConversionRunTest, OpenSongFolderTakesDottedNames)
{
    tree.Write(std::string("in/") + kDajUtf8, "d");
    tree.Write("in/Sub/Psalm 23.1", "p");
    tree.Write("in/Sub/x.sqlite", "s");
    tree.Write("in/Sub/Song.xml~", "b");
    window.ChosenFolder = tree.Path("in");
    TConversionRun(window, texts, readers).ImportOpenSongFolder(Out());
    EXPECT_EQ(window.Log, (Lines { "folder: Select Folder", "update", "message: Import finished." }));
    EXPECT_EQ(tree.Files("out"), (Lines { std::string(kDajUtf8) + ".sng", "Sub/Psalm 23.1.sng" }));
}

// Nothing has been chosen yet, so the prompt comes back empty and the command ends quietly, with
// neither an error nor "Import finished".
TEST_F(ConversionRunTest, OpenSongFolderCancelledOrUnreadable)
{
    TConversionRun run(window, texts, readers);
    run.ImportOpenSongFolder(Out()); // cancelled
    EXPECT_EQ(window.Log, (Lines { "folder: Select Folder" }));

    // A folder that cannot be read (gone, or not a folder) is an error that names it,
    // never "Import finished".
    tree.Write("file", "not a folder");
    // A missing path and a plain file both raise EInOutError with the path in quotes. The window
    // shows only the prompt, and neither a reader nor the output folder is ever created.
    for (const String& folder : { tree.Path("gone"), tree.Path("file") }) {
        window.Log.clear();
        window.ChosenFolder = folder;
        try {
            run.ImportOpenSongFolder(Out());
            FAIL() << "no exception";
        } catch (const rtl::EInOutError& e) {
            EXPECT_NE(e.Message().find(u"\"" + folder + u"\""), String::npos) << rtl::ToUtf8(e.Message());
        }
        EXPECT_EQ(window.Log, (Lines { "folder: Select Folder" }));
    }
    EXPECT_TRUE(readers.Log.empty());
    EXPECT_FALSE(tree.Exists("out"));
}

// The reader's exception leaves the command unhandled, and the window shows neither "update" nor
// the finished message.
TEST_F(ConversionRunTest, OpenSongFolderStopsAtAReaderException)
{
    tree.Write("in/bad", "BAD");
    window.ChosenFolder = tree.Path("in");
    EXPECT_THROW(TConversionRun(window, texts, readers).ImportOpenSongFolder(Out()), rtl::Exception);
    EXPECT_EQ(window.Log, (Lines { "folder: Select Folder" }));
}
