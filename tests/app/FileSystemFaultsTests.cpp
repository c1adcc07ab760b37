// A conversion run against a hostile file system: an output folder that cannot be made,
// a song that cannot be written, a source that goes away before its turn, names that are
// not UTF-8. Each fault ends the run with a message naming the path; every song written
// before it stays whole, and no temporary file stays behind.
#include "app/ConversionRun.h"
#include "app/KWDirectories.h"

#include "RunRecorder.h"
#include "SongSources.h"
#include "TempTree.h"
#include "tests/FolderReadFault.h"
#include "tests/Unprivileged.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lyrimax;
using namespace lyrimax::test;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// A path inside the tree as messages show it.
std::string shown(const TempTree& tree, const std::string& relative)
{
    return (tree.Root() / relative).string();
}

// The safe save's temporary files: ".tmp-" and eight characters.
bool hasTemporaryFile(const TempTree& tree)
{
    for (const std::string& file : tree.Files())
        if (file.find(".tmp-") != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> songFiles(const TempTree& tree)
{
    std::vector<std::string> songs;
    for (const std::string& file : tree.Files())
        if (file.ends_with(".sng"))
            songs.push_back(file);
    return songs;
}

// The song file the run writes for that source when nothing is in the way.
std::string cleanConversion(const std::string& name, const std::string& bytes)
{
    TempTree tree;
    tree.Write("in/" + name, bytes);
    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    run.Start({ tree.Path("in/" + name) }, tree.Path("out"));
    std::vector<std::string> written = tree.Files("out");
    return written.size() == 1 ? tree.Read("out/" + written[0]) : "";
}

// Runs the OpenSong-folder command over `in` as the window runs commands, and returns its log.
Lines importFolder(const TempTree& tree, const std::string& in, const std::string& out, ISongReaderFactory& readers)
{
    TRecordingWindow window;
    window.ChosenFolder = tree.Path(in);
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, readers);
    RunCommand(window, [&] { run.ImportOpenSongFolder(tree.Path(out)); });
    return window.Log;
}

// The real readers, with a step of the test's own run before each file is converted
// (given the file and how many came before it in this factory's readers).
class THookedReaders : public ISongReaderFactory {
public:
    using Hook = std::function<void(const fs::path& source, int index)>;
    explicit THookedReaders(Hook hook) : FHook(std::move(hook)) { }

    std::unique_ptr<ISongReader> Create(TSourceFormat format) override
    {
        return std::make_unique<Reader>(SongReaders().Create(format), *this);
    }
    bool IsValidFormat(TSourceFormat format, const String& fileName) override
    {
        return SongReaders().IsValidFormat(format, fileName);
    }

private:
    class Reader : public ISongReader {
    public:
        Reader(std::unique_ptr<ISongReader> reader, THookedReaders& owner) : FReader(std::move(reader)), FOwner(owner) { }
        void SetOutputDir(const String& folder) override { FReader->SetOutputDir(folder); }
        void ProcessFile(const String& fileName) override
        {
            FOwner.FHook(rtl::ToSystemPath(fileName), FOwner.FCount++);
            FReader->ProcessFile(fileName);
        }

    private:
        std::unique_ptr<ISongReader> FReader;
        THookedReaders& FOwner;
    };

    Hook FHook;
    int FCount = 0;
};

// The real readers, except that the first file converted takes every other file of its
// folder away, as if they were deleted while the run was busy.
class TVanishingSources : public THookedReaders {
public:
    TVanishingSources()
        : THookedReaders([](const fs::path& source, int index) {
              if (index == 0)
                  for (const fs::directory_entry& entry : fs::directory_iterator(source.parent_path()))
                      if (entry.path() != source)
                          fs::remove(entry.path());
          })
    {
    }
};

// Limits the size of any file this process writes while it lives; a write beyond it
// fails with EFBIG instead of raising SIGXFSZ. Works for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        FHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FSaved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FSaved);
        std::signal(SIGXFSZ, FHandler);
    }

private:
    rlimit FSaved;
    void (*FHandler)(int);
};

// Both commands refuse an output folder that cannot be made, naming it and the reason,
// before any song is written and without asking anything more.
void expectOutputFolderRefused(const TempTree& tree, const std::string& output, const std::string& reason)
{
    tree.Write("in/song", OpenSongSource("Song"));
    tree.Write("in/praise.ppl", kPowerPraise);
    const Lines before = tree.Files();
    const std::string message = "Cannot create the output folder \"" + shown(tree, output) + "\". " + reason;

    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    EXPECT_EQ(StartAndCatch(run, { tree.Path("in/song"), tree.Path("in/praise.ppl") }, tree.Path(output)), message);
    EXPECT_TRUE(window.Log.empty());
    EXPECT_EQ(importFolder(tree, "in", output, SongReaders()), (Lines { "folder: Select Folder", "error: " + message }));
    EXPECT_EQ(tree.Files(), before);
}

}

TEST(FileSystemFaults, OutputFolderThatCannotBeMadeIsNamedBeforeAnySongIsWritten)
{
    struct Case {
        const char* what;
        const char* blocker; // a file written where a folder has to be
        const char* output;
    };
    const Case cases[] = {
        { "a file of that name", "out", "out" },
        { "a file on the way to it", "blocker", "blocker/out/songs" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        tree.Write(c.blocker, "precious");
        expectOutputFolderRefused(tree, c.output, "Not a directory");
        EXPECT_EQ(tree.Read(c.blocker), "precious");
    }
}

TEST(FileSystemFaults, FoldersWithoutWritePermission)
{
    RunAsOrdinaryUser([] {
        TempTree tree;
        tree.MakeFolder("locked");
        ::chmod((tree.Root() / "locked").c_str(), 0555);
        expectOutputFolderRefused(tree, "locked/out", "Permission denied");

        // An existing output folder that takes no new files: the first song is named.
        tree.Write("in/a", OpenSongSource("A"));
        tree.Write("out/a.sng", "older");
        ::chmod((tree.Root() / "out").c_str(), 0555);
        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, SongReaders());
        const std::string message = StartAndCatch(run, { tree.Path("in/a") }, tree.Path("out"));
        ::chmod((tree.Root() / "out").c_str(), 0755);
        ::chmod((tree.Root() / "locked").c_str(), 0755);
        EXPECT_EQ(message, "Cannot create file \"" + shown(tree, "out/a.sng") + "\". Permission denied");
        EXPECT_EQ(tree.Read("out/a.sng"), "older");
        EXPECT_FALSE(hasTemporaryFile(tree));
    });
}

TEST(FileSystemFaults, SongFileWithoutWritePermissionStaysAndIsNamed)
{
    RunAsOrdinaryUser([] {
        TempTree tree;
        tree.Write("in/a", OpenSongSource("A"));
        tree.Write("in/b", OpenSongSource("B"));
        tree.Write("out/b.sng", "kept");
        ::chmod((tree.Root() / "out/b.sng").c_str(), 0444);
        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, SongReaders());
        EXPECT_EQ(StartAndCatch(run, { tree.Path("in/a"), tree.Path("in/b") }, tree.Path("out")),
                  "Cannot create file \"" + shown(tree, "out/b.sng") + "\". Permission denied");
        EXPECT_EQ(window.Log, (Lines { "ask: This will override songs in the output folder." }));
        EXPECT_EQ(tree.Read("out/a.sng"), cleanConversion("a", OpenSongSource("A")));
        EXPECT_EQ(tree.Read("out/b.sng"), "kept");
        EXPECT_FALSE(hasTemporaryFile(tree));
    });
}

TEST(FileSystemFaults, SongThatCannotBeWrittenEndsTheRunAndEarlierSongsStayWhole)
{
    // "b" is long enough to pass the file-size limit below, "a" is not.
    const std::string longLyrics = OpenSongSource("B" + std::string(9000, 'b'));
    struct Case {
        const char* what;
        const char* message; // after the quoted song file name
        void (*prepare)(const TempTree&);
        rlim_t sizeLimit;    // 0: none
    };
    const Case cases[] = {
        { "a folder where the song goes", ". Is a directory",
          [](const TempTree& tree) { tree.MakeFolder("out/b.sng"); }, 0 },
        { "a write that runs out of room", ". File too large",
          [](const TempTree& tree) { tree.Write("out/b.sng", "older"); }, 4096 },
    };
    const char* prefix[] = { "Cannot create file \"", "Cannot write file \"" };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        TempTree tree;
        tree.Write("in/a", OpenSongSource("A"));
        tree.Write("in/b", longLyrics);
        tree.Write("in/c", OpenSongSource("C"));
        c.prepare(tree);

        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, SongReaders());
        std::string message;
        {
            std::optional<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            message = StartAndCatch(run, { tree.Path("in/a"), tree.Path("in/b"), tree.Path("in/c") }, tree.Path("out"));
        }
        EXPECT_EQ(message, prefix[i] + shown(tree, "out/b.sng") + "\"" + c.message);
        EXPECT_EQ(tree.Read("out/a.sng"), cleanConversion("a", OpenSongSource("A")));
        EXPECT_FALSE(tree.Exists("out/c.sng"));
        if (c.sizeLimit) {
            EXPECT_EQ(tree.Read("out/b.sng"), "older");
        }
        EXPECT_FALSE(hasTemporaryFile(tree));
    }
}

TEST(FileSystemFaults, SourceThatVanishedBeforeItsTurnIsNamed)
{
    struct Case {
        const char* what;
        const char* kept;     // converted before the vanished one
        std::string bytes;
        const char* vanished; // listed, then removed
    };
    const Case cases[] = {
        { "OpenSong", "a", OpenSongSource("A"), "b" },
        { "PowerPraise", "a.ppl", kPowerPraise, "b.ppl" },
        { "DreamBeam", "a.xml", kDreamBeam, "b.xml" },
        { "OpenLyrics", "a.xml", kOpenLyrics, "b.xml" },
        { "FoilPresenter", "a.foil", kFoilPresenter, "b.foil" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        tree.Write(std::string("in/") + c.kept, c.bytes);
        tree.Write(std::string("in/") + c.vanished, c.bytes);
        const std::vector<String> sources { tree.Path(std::string("in/") + c.kept),
                                            tree.Path(std::string("in/") + c.vanished) };
        fs::remove(tree.Root() / "in" / c.vanished);

        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, SongReaders());
        const std::string expected =
            "Cannot open file \"" + shown(tree, std::string("in/") + c.vanished) + "\". No such file or directory";
        EXPECT_EQ(StartAndCatch(run, sources, tree.Path("out")), expected);
        EXPECT_EQ(tree.Files("out"), Lines { "a.sng" });
        EXPECT_EQ(tree.Read("out/a.sng"), cleanConversion(c.kept, c.bytes));
        EXPECT_FALSE(hasTemporaryFile(tree));

        // The first ".xml" file chooses the reader for all: gone, it is named before any
        // ".xml" file is converted.
        if (std::string(c.vanished) == "b.xml") {
            fs::remove_all(tree.Root() / "out");
            EXPECT_EQ(StartAndCatch(run, { sources[1], sources[0] }, tree.Path("out")), expected);
            EXPECT_EQ(songFiles(tree), Lines {});
        }
    }
}

TEST(FileSystemFaults, SourceVanishingDuringTheFolderCommandIsNamed)
{
    TempTree tree;
    for (const char* name : { "one", "two", "three" })
        tree.Write(std::string("in/") + name, OpenSongSource("Same"));
    TVanishingSources readers;
    const Lines log = importFolder(tree, "in", "out", readers);

    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "folder: Select Folder");
    EXPECT_TRUE(log[1].starts_with("error: Cannot open file \"" + shown(tree, "in/"))) << log[1];
    EXPECT_TRUE(log[1].ends_with("\". No such file or directory")) << log[1];
    const Lines written = tree.Files("out");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(tree.Read("out/" + written[0]), cleanConversion("Same", OpenSongSource("Same")));
    EXPECT_FALSE(hasTemporaryFile(tree));
}

TEST(FileSystemFaults, FolderCommandEndsWhenAFolderReadFailsPartWay)
{
    // A song book on a share that drops away while its folder is read: the command names
    // the folder and shows no "Import finished"; it writes nothing, and the songs of an
    // earlier run stay as they were.
    TempTree tree;
    for (int i = 0; i < 300; ++i)
        tree.Write("in/Lieder/" + std::to_string(i) + ". Lied " + std::string(180, 'a'), OpenSongSource("Lied"));
    tree.Write("in/Psalm 23", OpenSongSource("Psalm"));
    tree.Write("out/Psalm 23.sng", "from an earlier run");
    RunWithFolderReadFailing(tree.Root() / "in/Lieder", 2, EIO, [&] {
        EXPECT_EQ(importFolder(tree, "in", "out", SongReaders()),
                  (Lines { "folder: Select Folder",
                           "error: Cannot read the folder \"" + shown(tree, "in/Lieder") + "\". Input/output error" }));
    });
    EXPECT_EQ(tree.Files("out"), (Lines { "Psalm 23.sng" }));
    EXPECT_EQ(tree.Read("out/Psalm 23.sng"), "from an earlier run");
}

TEST(FileSystemFaults, FolderCommandNamesASongWhoseFolderCannotBeSearched)
{
    // A song book that may be listed but not searched (r--), or whose disk fails the
    // status read of a song: the command names the song it cannot open and shows no
    // "Import finished" having done nothing.
    const auto expectSongNamed = [](const TempTree& tree, const std::string& reason) {
        EXPECT_EQ(importFolder(tree, "in", "out", SongReaders()),
                  (Lines { "folder: Select Folder",
                           "error: Cannot open file \"" + shown(tree, "in/Psalm 23") + "\". " + reason }));
    };
    RunAsOrdinaryUser([&] {
        TempTree tree;
        tree.Write("in/Psalm 23", OpenSongSource("Psalm"));
        ::chmod((tree.Root() / "in").c_str(), 0444);
        expectSongNamed(tree, "Permission denied");
        ::chmod((tree.Root() / "in").c_str(), 0755);
        EXPECT_EQ(songFiles(tree), Lines {});
    });

    TempTree tree;
    tree.Write("in/Psalm 23", OpenSongSource("Psalm"));
    RunWithStatusReadFailing(tree.Root() / "in", "Psalm 23", EIO, [&] {
        // The status alone fails: the song itself still opens and converts.
        EXPECT_EQ(importFolder(tree, "in", "out", SongReaders()),
                  (Lines { "folder: Select Folder", "update", "message: Import finished." }));
    });
    EXPECT_EQ(songFiles(tree), Lines { "out/Psalm 23.sng" });
}

TEST(FileSystemFaults, NamesThatAreNotUtf8AreFoundAndWritten)
{
    TempTree tree;
    // Latin-1 names, as older systems and copied media leave them.
    tree.Write("in/Gr\xFC\xDF" "e.ppl", kPowerPraise);
    tree.Write("in/K\xF6nig.xml", kDreamBeam);
    tree.Write("folder/M\xE4nner/Gr\xFC\xDF" "e", OpenSongSource("Men"));

    // Start over the names the scanner finds, as the window lists them.
    TDirectoryScan scan;
    scan.Scan(tree.Path("in"), u".*", TγScanOptions(), 0);
    std::vector<String> sources;
    for (int i = 0; i < scan.Count(); ++i)
        sources.push_back(scan[i].GetFileName());
    ASSERT_EQ(sources.size(), 2u);
    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    EXPECT_EQ(StartAndCatch(run, sources, tree.Path("out")), "");
    EXPECT_EQ(tree.Files("out"), (Lines { "Gr\xFC\xDF" "e.sng", "K\xF6nig.sng" }));
    EXPECT_EQ(tree.Read("out/Gr\xFC\xDF" "e.sng"), cleanConversion("praise.ppl", kPowerPraise));
    // DreamBeam takes the title from the file name, each byte that is not UTF-8 read as
    // a Windows (code page 1252) character; song text stays valid UTF-8.
    const std::string dream = tree.Read("out/K\xF6nig.sng");
    EXPECT_NE(dream.find("#Title=K\xC3\xB6nig\n"), std::string::npos) << dream;
    EXPECT_TRUE(rtl::IsValidUtf8(dream));

    EXPECT_EQ(importFolder(tree, "folder", "mirror", SongReaders()),
              (Lines { "folder: Select Folder", "update", "message: Import finished." }));
    EXPECT_EQ(tree.Files("mirror"), Lines { "M\xE4nner/Gr\xFC\xDF" "e.sng" });
    EXPECT_EQ(tree.Read("mirror/M\xE4nner/Gr\xFC\xDF" "e.sng"), cleanConversion("Men", OpenSongSource("Men")));
}

TEST(FileSystemFaults, SongWithTheLongestNameIsWrittenAndReplaced)
{
    // 123 two-byte letters: with ".sng" 250 bytes, five short of the longest name a
    // folder takes, so a temporary name derived from it would not fit.
    std::string name;
    for (int i = 0; i < 123; ++i)
        name += "\xC3\xA4";
    TempTree tree;
    tree.Write("in/" + name, OpenSongSource("Long"));
    tree.Write("in/" + name + ".ppl", kPowerPraise);
    TRecordingWindow window;
    TEnglishRunTexts texts;
    TConversionRun run(window, texts, SongReaders());
    // The first run writes, the second replaces: each converts both songs, one name.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tree.Write("in/" + name, OpenSongSource(round ? "Second" : "First"));
        EXPECT_EQ(StartAndCatch(run, { tree.Path("in/" + name + ".ppl"), tree.Path("in/" + name) }, tree.Path("out")), "");
        EXPECT_EQ(tree.Files("out"), Lines { name + ".sng" });
        EXPECT_EQ(tree.Read("out/" + name + ".sng"), cleanConversion("x", OpenSongSource(round ? "Second" : "First")));
        EXPECT_FALSE(hasTemporaryFile(tree));
    }
}

namespace {

// Opens the pipe for writing once and closes it when `done` has not come within ten
// seconds, so that a reader blocked in opening it goes on (and the test fails instead of
// hanging).
class PipeUnblocker {
public:
    explicit PipeUnblocker(std::filesystem::path pipe)
        : FThread([this, pipe] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!FDone && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!FDone) {
                int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                    ::close(fd);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        })
    {
    }
    ~PipeUnblocker()
    {
        FDone = true;
        FThread.join();
    }

private:
    std::atomic<bool> FDone { false };
    std::thread FThread;
};

}

TEST(FileSystemFaults, SourceThatIsNotARegularFileIsNamedAndNothingIsWritten)
{
    // A named pipe with a song's name, as a folder scan lists it: opening it for reading
    // would wait for a writer for ever.
    for (const char* name : { "pipe", "pipe.ppl", "pipe.xml", "pipe.foil" }) {
        SCOPED_TRACE(name);
        TempTree tree;
        tree.MakeFolder("in");
        const fs::path pipe = tree.Root() / "in" / name;
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, SongReaders());
        std::string message;
        {
            PipeUnblocker unblocker(pipe);
            message = StartAndCatch(run, { tree.Path(std::string("in/") + name) }, tree.Path("out"));
        }
        EXPECT_EQ(message, "Cannot open file \"" + shown(tree, std::string("in/") + name) + "\". Not a regular file");
        EXPECT_FALSE(tree.Exists("out"));
    }
}

TEST(FileSystemFaults, OutputFolderIsMadeOnlyWhenTheFirstSongIsWritten)
{
    struct Case {
        const char* what;
        const char* source;
        std::string bytes;
    };
    const Case cases[] = {
        { "a damaged OpenSong song", "in/broken", "<song><lyrics>" },
        { "a file that is no PowerPraise song", "in/notes.ppl", "just some notes" },
        { "an XML file of another kind", "in/other.xml", "<?xml version=\"1.0\"?>\n<catalog/>\n" },
        { "a missing FoilPresenter song", "in/missing.foil", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        tree.MakeFolder("in");
        if (!c.bytes.empty())
            tree.Write(c.source, c.bytes);
        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, SongReaders());
        EXPECT_NE(StartAndCatch(run, { tree.Path(c.source), tree.Path("in/later") }, tree.Path("out/songs")), "");
        EXPECT_FALSE(tree.Exists("out"));
    }

    // The folder command: a damaged first song, and a folder without songs.
    TempTree tree;
    tree.Write("damaged/a", "<song><lyrics>");
    tree.Write("empty/notes.txt", "no songs here");
    for (const char* folder : { "damaged", "empty" }) {
        SCOPED_TRACE(folder);
        importFolder(tree, folder, "out/songs", SongReaders());
        EXPECT_FALSE(tree.Exists("out"));
    }
}

TEST(FileSystemFaults, OutputFolderRemovedDuringTheRunIsMadeAgainAndTheSongWritten)
{
    // Someone tidies up the output folder while a long run is busy: the next song makes it
    // again and is written there, and the run finishes.
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        std::string bytes;
    };
    const Case cases[] = {
        { "OpenSong", "Psalm 23", "Psalm 24", OpenSongSource("Psalm") },
        { "PowerPraise", "Lied 1.ppl", "Lied 2.ppl", kPowerPraise },
        { "DreamBeam", "Lied 1.xml", "Lied 2.xml", kDreamBeam },
        { "OpenLyrics", "Lied 1.xml", "Lied 2.xml", kOpenLyrics },
        { "FoilPresenter", "Lied 1.foil", "Lied 2.foil", kFoilPresenter },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempTree tree;
        tree.Write(std::string("in/") + c.first, c.bytes);
        tree.Write(std::string("in/") + c.second, c.bytes);
        const fs::path out = tree.Root() / "out" / "Import";
        THookedReaders readers([&](const fs::path&, int index) {
            if (index == 1)
                fs::remove_all(tree.Root() / "out");
        });
        TRecordingWindow window;
        TEnglishRunTexts texts;
        TConversionRun run(window, texts, readers);
        EXPECT_EQ(StartAndCatch(run, { tree.Path(std::string("in/") + c.first), tree.Path(std::string("in/") + c.second) },
                                tree.Path("out/Import")),
                  "");
        EXPECT_EQ(window.Log, Lines { "message: Import finished." });
        const std::string second = fs::path(c.second).stem().string() + ".sng";
        EXPECT_EQ(tree.Files("out/Import"), Lines { second });
        EXPECT_EQ(tree.Read("out/Import/" + second), cleanConversion(c.second, c.bytes));
    }
}
