// The song model: header tags, properties and the song file byte for byte.
#include "song/CreateSngUnit.h"
#include "tests/TempFolder.h"
#include "tests/Unprivileged.h"

#include <gtest/gtest.h>

#include "platform/rtl/Files.h"

#include <fcntl.h>
#include <filesystem>
#include <csignal>
#include <regex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using lyrimax::test::RunAsOrdinaryUser;
using lyrimax::test::TempFolder;

namespace {

using lyrimax::TSimpleSNG;
using rtl::String;
using rtl::StringView;

// The UTF-8 byte-order mark that every expected song file begins with; each expected byte string
// below is built as kBom plus the text.
const std::string kBom = "\xEF\xBB\xBF";

// Copies the header tag lines in their stored order, so a vector comparison checks the order as
// well as the lines.
std::vector<String> tagLines(const TSimpleSNG& song)
{
    std::vector<String> lines;
    for (int i = 0; i < song.Tags().Count(); ++i)
        lines.push_back(song.Tags()[i]);
    return lines;
}

// Sorted so comparisons do not depend on the order in which the directory is listed; the save
// tests use it to show that no temporary file was left beside the song.
std::vector<std::string> folderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}

// A new song already holds a "#LangCount=1" tag, and Clear removes it. So a cleared song writes
// only the mark and the "---" line that ends the header.
TEST(SongFile, NewAndClearedSongs)
{
    TSimpleSNG song;
    EXPECT_EQ(song.SongFileBytes(), kBom + "#LangCount=1\n---\n");
    song.Clear();
    EXPECT_EQ(song.SongFileBytes(), kBom + "---\n");
}

// Chords go into one encoded "#Chords" tag line after the ordinary tags. Text entries follow
// "---", one per line with LF. An empty entry becomes an empty line and a "---" entry is written
// as it stands.
TEST(SongFile, WholeSongWithChordsAndText)
{
    TSimpleSNG song;
    song.Clear();
    song.SetTitle(u"Großer Gott");
    song.SetAuthor(u"Ignaz Franz");
    song.Chords().Add(4, 3, false, u"G");
    song.Text().Add(u"Verse 1");
    song.Text().Add(u"Großer Gott,\r\nwir loben dich"); // a two-line entry keeps its CR LF
    song.Text().Add(u"---");
    song.Text().Add(u"");
    EXPECT_EQ(song.SongFileBytes(), kBom +
                  "#Title=Gro\xC3\x9F" "er Gott\n"
                  "#Author=Ignaz Franz\n"
                  "#Chords=NCwzLEcN\n"
                  "---\n"
                  "Verse 1\n"
                  "Gro\xC3\x9F" "er Gott,\r\nwir loben dich\n"
                  "---\n"
                  "\n");
}

// Tags keep the order in which they were first set. Replacing a value keeps its place, but
// removing a tag and setting it again appends it at the end.
TEST(SongTags, SetClearAndResetKeepFirstSetOrder)
{
    TSimpleSNG song;
    song.Clear();
    song.SetTitle(u"A");
    song.SetAuthor(u"X");
    song.SetTitle(u"B"); // replaced in place
    EXPECT_EQ(tagLines(song), (std::vector<String> { u"#Title=B", u"#Author=X" }));

    song.SetTitle(u""); // removed
    song.SetCCLI(u"123");
    song.SetTitle(u"C"); // set again: now last
    EXPECT_EQ(song.SongFileBytes(), kBom + "#Author=X\n#CCLI=123\n#Title=C\n---\n");

    song.SetLangCount(2); // a new song's LangCount line went with Clear, so it comes last
    EXPECT_EQ(song.SongFileBytes(), kBom + "#Author=X\n#CCLI=123\n#Title=C\n#LangCount=2\n---\n");
}

// Getter, setter and key come from one table because the member names and the keys differ.
// GetMusik writes "#Melody" and GetCopyright writes "#(c)", so the key column is what the file
// shows.
TEST(SongTags, EachPropertyWritesItsKey)
{
    struct Property {
        String (TSimpleSNG::*get)() const;
        void (TSimpleSNG::*set)(StringView);
        const char16_t* key;
    };
    const Property properties[] = {
        { &TSimpleSNG::GetEditor, &TSimpleSNG::SetEditor, u"#Editor" },
        { &TSimpleSNG::GetOTitle, &TSimpleSNG::SetOTitle, u"#OTitle" },
        { &TSimpleSNG::GetAuthor, &TSimpleSNG::SetAuthor, u"#Author" },
        { &TSimpleSNG::GetMusik, &TSimpleSNG::SetMusik, u"#Melody" },
        { &TSimpleSNG::GetTranslation, &TSimpleSNG::SetTranslation, u"#Translation" },
        { &TSimpleSNG::GetRights, &TSimpleSNG::SetRights, u"#Rights" },
        { &TSimpleSNG::GetCopyright, &TSimpleSNG::SetCopyright, u"#(c)" },
        { &TSimpleSNG::GetNatCopyRight, &TSimpleSNG::SetNatCopyRight, u"#NatCopyright" },
        { &TSimpleSNG::GetKeywords, &TSimpleSNG::SetKeywords, u"#Keywords" },
        { &TSimpleSNG::GetBible, &TSimpleSNG::SetBible, u"#Bible" },
        { &TSimpleSNG::GetSongBook, &TSimpleSNG::SetSongBook, u"#SongBook" },
        { &TSimpleSNG::GetCCLI, &TSimpleSNG::SetCCLI, u"#CCLI" },
        { &TSimpleSNG::GetQuickFind, &TSimpleSNG::SetQuickFind, u"#QuickFind" },
        { &TSimpleSNG::GetID, &TSimpleSNG::SetID, u"#ID" },
        { &TSimpleSNG::GetChurchSongID, &TSimpleSNG::SetChurchSongID, u"#ChurchSongID" },
        { &TSimpleSNG::GetVerseOrder, &TSimpleSNG::SetVerseOrder, u"#VerseOrder" },
        { &TSimpleSNG::GetCategories, &TSimpleSNG::SetCategories, u"#Categories" },
        { &TSimpleSNG::GetAddCopyrightInfo, &TSimpleSNG::SetAddCopyrightInfo, u"#AddCopyrightInfo" },
        { &TSimpleSNG::GetBackgroundImage, &TSimpleSNG::SetBackgroundImage, u"#BackgroundImage" },
    };
    for (const Property& p : properties) {
        TSimpleSNG song;
        // Clear drops the new song's LangCount line, so the tag list holds only the one line the
        // setter writes.
        song.Clear();
        (song.*p.set)(u"v=1");
        EXPECT_EQ(tagLines(song), std::vector<String> { String(p.key) + u"=v=1" }) << rtl::ToUtf8(p.key);
        EXPECT_EQ((song.*p.get)(), u"v=1") << rtl::ToUtf8(p.key);
        (song.*p.set)(u"");
        EXPECT_EQ(song.Tags().Count(), 0) << rtl::ToUtf8(p.key);
    }
}

// A lookup matches the key without regard to case and splits at the first '=', so "#(c)=a=b" reads
// as "a=b". A setter replaces the matched line in place, writing the key in its own spelling.
TEST(SongTags, LookupsIgnoreCaseAndKeepEquals)
{
    TSimpleSNG song;
    song.Clear();
    song.Tags().Add(u"#(c)=a=b");
    song.Tags().Add(u"#Songbook=EG 331");
    EXPECT_EQ(song.GetCopyright(), u"a=b");
    EXPECT_EQ(song.GetSongBook(), u"EG 331");
    song.SetSongBook(u"GL 380"); // the same line, now spelled as the setter spells it
    EXPECT_EQ(song.SongFileBytes(), kBom + "#(c)=a=b\n#SongBook=GL 380\n---\n");
}

// CR LF, a lone CR and a lone LF each become one "<br>". "\n\r" is LF followed by CR, so it gives
// two, and a value that starts with a break starts with "<br>".
TEST(SongTags, LineBreaksInValuesBecomeBr)
{
    TSimpleSNG song;
    song.Clear();
    song.SetCopyright(u"a\r\nb\rc\nd\n\re");
    song.SetTitle(u"\nT");
    EXPECT_EQ(song.SongFileBytes(), kBom + "#(c)=a<br>b<br>c<br>d<br><br>e\n#Title=<br>T\n---\n");
}

// GetTitle changes the tag list. Without a "#Title" line it removes "#Titel" and appends "#Title"
// with that value at the end, which is why Author now comes first.
TEST(SongTags, OldTitleKeyIsRenamedOnRead)
{
    TSimpleSNG song;
    song.Clear();
    song.Tags().Add(u"#Titel=X");
    song.Tags().Add(u"#Author=Y");
    EXPECT_EQ(song.GetTitle(), u"X");
    EXPECT_EQ(tagLines(song), (std::vector<String> { u"#Author=Y", u"#Title=X" }));

    // With a "#Title" line the old one stays untouched.
    TSimpleSNG both;
    both.Clear();
    both.Tags().Add(u"#Titel=old");
    both.Tags().Add(u"#Title=new");
    EXPECT_EQ(both.GetTitle(), u"new");
    EXPECT_EQ(both.Tags().Count(), 2);

    // An empty "#Title" line takes the old value where it stands.
    TSimpleSNG empty;
    empty.Clear();
    empty.Tags().Add(u"#Title=");
    empty.Tags().Add(u"#Author=Y");
    // The old key is matched without regard to case; its value fills the empty "#Title" line where
    // that line stands, and the old line goes.
    empty.Tags().Add(u"#titel=X");
    EXPECT_EQ(empty.GetTitle(), u"X");
    EXPECT_EQ(tagLines(empty), (std::vector<String> { u"#Title=X", u"#Author=Y" }));

    // Neither line: nothing is added.
    TSimpleSNG none;
    EXPECT_EQ(none.GetTitle(), u"");
    // This song was not cleared, so its default LangCount line is the only tag.
    EXPECT_EQ(tagLines(none), std::vector<String> { u"#LangCount=1" });
}

// Only a whole integer literal counts; anything else gives the default 1. A '$' prefix reads as
// hexadecimal, so "$A" is 10. A leading blank fails, and so do an empty value and letters. The key
// matches in any case.
TEST(SongTags, LangCountReadsIntegerLiteralsOnly)
{
    struct Case {
        const char16_t* line;
        int expected;
    };
    const Case cases[] = {
        { nullptr, 1 }, { u"#LangCount=2", 2 }, { u"#LangCount=abc", 1 }, { u"#LangCount=", 1 },
        { u"#langcount=3", 3 }, { u"#LangCount=$A", 10 }, { u"#LangCount= 2", 1 },
    };
    for (const Case& c : cases) {
        TSimpleSNG song;
        song.Clear();
        if (c.line)
            song.Tags().Add(c.line);
        EXPECT_EQ(song.GetLangCount(), c.expected) << (c.line ? rtl::ToUtf8(c.line) : "(none)");
    }
}

// SetKey stores a normalised key name: "fis-moll" becomes "F#m", and both "Es" and "Es-Dur" become
// "Eb". The Key line was set before Title and is replaced in place, so it stays first; an empty
// key removes it.
TEST(SongTags, KeyIsStoredNormalised)
{
    TSimpleSNG song;
    song.Clear();
    song.SetKey(u"fis-moll");
    EXPECT_EQ(song.GetKey(), u"F#m");
    song.SetTitle(u"T");
    song.SetKey(u"Es");
    song.SetKey(u"Es-Dur");
    EXPECT_EQ(song.SongFileBytes(), kBom + "#Key=Eb\n#Title=T\n---\n");
    song.SetKey(u"");
    EXPECT_EQ(tagLines(song), std::vector<String> { u"#Title=T" });
}

// Assigning a song to a string list replaces the list's old content with the tags, the separator
// and the text, without the chords. Assigning a song to another song raises EConvertError with
// this message.
TEST(SongModel, AssignToStringListOnly)
{
    TSimpleSNG song;
    song.SetTitle(u"T");
    song.Chords().Add(0, 1, false, u"C");
    song.Text().Add(u"Line");
    rtl::TStringList list;
    list.Add(u"old");
    list.Assign(&song);
    EXPECT_EQ(list.Text(), u"#LangCount=1\n#Title=T\n---\nLine\n"); // no chords

    TSimpleSNG other;
    try {
        other.Assign(&song);
        FAIL() << "no exception";
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a TSimpleSNG to a TSimpleSNG");
    }
}

// ---- Files ------------------------------------------------------------------------------

TEST(SongSave, SaveToFileWritesTheBytes)
{
    TempFolder tmp;
    TSimpleSNG song;
    song.Text().Add(u"Line");
    song.SaveToFile(tmp.Text("a.sng"));
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("a.sng")), kBom + "#LangCount=1\n---\nLine\n");

    song.Text().Put(0, u"Changed");
    song.SaveToFile(tmp.Text("a.sng")); // an existing file is replaced
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("a.sng")), kBom + "#LangCount=1\n---\nChanged\n");
    EXPECT_EQ(folderNames(tmp.Path().string()), std::vector<std::string> { "a.sng" });
}

// OverwriteQuestion is asked only when the target exists. Returning false keeps the first
// version's bytes even though the song has changed.
TEST(SongSave, OverwriteRefusedLeavesTheFile)
{
    struct Cautious : TSimpleSNG {
        bool OverwriteQuestion(const String& fileName) override
        {
            asked = fileName;
            return false;
        }
        String asked;
    };
    TempFolder tmp;
    Cautious song;
    song.SaveToFile(tmp.Text("new.sng")); // no file yet: written without asking
    EXPECT_EQ(song.asked, u"");
    song.Text().Add(u"more");
    song.SaveToFile(tmp.Text("new.sng"));
    EXPECT_EQ(song.asked, tmp.Text("new.sng"));
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("new.sng")), kBom + "#LangCount=1\n---\n");
}

TEST(SongSave, WriteIntoMissingFolderRaisesTheCreateError)
{
    TempFolder tmp;
    TSimpleSNG song;
    // A regular file where the folder should be stops the write even for root.
    lyrimax::TSimpleSNG().SaveToFile(tmp.Text("file"));
    String target = tmp.Text("file/song.sng");
    try {
        song.SaveToFile(target);
        FAIL() << "no exception";
    } catch (const rtl::EFCreateError& e) {
        EXPECT_EQ(e.Message(), u"Cannot create file \"" + target + u"\". Not a directory");
    }
}

// Writes a song, takes write permission from the folder or the song file itself, and
// expects the next write to raise the create error and leave the old song alone. Runs as
// an ordinary user: permission bits do not stop root.
static void expectWriteRefusedKeepingTheOldSong(bool lockFolder)
{
    RunAsOrdinaryUser([lockFolder] {
        TempFolder tmp;
        String target = tmp.Text("song.sng");
        TSimpleSNG old;
        old.Text().Add(u"old");
        old.SaveToFile(target);
        // Locks either the whole folder or only the song file; the second case lets the folder
        // take new files but not replace this one.
        const std::string locked = lockFolder ? tmp.Path().string() : rtl::ToSystemPath(target);
        // Mode 0555 removes every write bit, so creating or replacing the song must fail for a
        // user who is not root.
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);

        TSimpleSNG song;
        song.Text().Add(u"new");
        try {
            song.SaveToFile(target);
            FAIL() << "no exception";
        } catch (const rtl::EFCreateError& e) {
            EXPECT_EQ(e.Message(), u"Cannot create file \"" + target + u"\". Permission denied");
        }
        ::chmod(locked.c_str(), 0755);
        EXPECT_EQ(rtl::ReadFileBytes(target), kBom + "#LangCount=1\n---\nold\n");
        EXPECT_EQ(folderNames(tmp.Path().string()), std::vector<std::string> { "song.sng" }); // no temporary left
    });
}

TEST(SongSave, WriteIntoReadOnlyFolderLeavesTheOldSong)
{
    expectWriteRefusedKeepingTheOldSong(true);
}

TEST(SongSave, ReadOnlySongFileIsNotReplaced)
{
    // The folder takes new files, so a rename could replace the song; permission says no.
    expectWriteRefusedKeepingTheOldSong(false);
}

TEST(SongSave, RerunLeavesASongThatHoldsTheSameBytes)
{
    // A second run writes what is there already: the file stays as it is, times, inode
    // and links included. A song of the same size with other bytes is replaced.
    TempFolder tmp;
    const std::string path = (tmp.Path() / "song.sng").string();
    TSimpleSNG song;
    song.Text().Add(u"Line");
    song.SaveToFile(tmp.Text("song.sng"));
    // A hard link shows whether the song was replaced. A replaced song gets a new inode, while
    // link.sng keeps the old bytes.
    ASSERT_EQ(::link(path.c_str(), (tmp.Path() / "link.sng").c_str()), 0);
    // Sets the access and modification times to a fixed past second, so an unchanged mtime after
    // the rerun shows the file was not written.
    const timespec old[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    struct stat before {}, after {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    song.SaveToFile(tmp.Text("song.sng"));
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(after.st_mtim.tv_sec, 1000000000);
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("song.sng")), kBom + "#LangCount=1\n---\nLine\n");

    // "Line" and "Lane" have the same length, so the file is compared by its bytes, not its size:
    // the song gets a new inode while the link keeps "Line".
    song.Text().Put(0, u"Lane");
    song.SaveToFile(tmp.Text("song.sng"));
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("song.sng")), kBom + "#LangCount=1\n---\nLane\n");
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("link.sng")), kBom + "#LangCount=1\n---\nLine\n");
    EXPECT_EQ(folderNames(tmp.Path().string()), (std::vector<std::string> { "link.sng", "song.sng" }));
}

// Saving the same bytes over a song without write permission still raises, so the same-bytes
// shortcut does not skip the permission check.
TEST(SongSave, RerunOverAReadOnlySongWithTheSameBytesStillRaises)
{
    RunAsOrdinaryUser([] {
        TempFolder tmp;
        String target = tmp.Text("song.sng");
        TSimpleSNG song;
        song.Text().Add(u"same");
        song.SaveToFile(target);
        ASSERT_EQ(::chmod(rtl::ToSystemPath(target).c_str(), 0444), 0);
        try {
            song.SaveToFile(target);
            FAIL() << "no exception";
        } catch (const rtl::EFCreateError& e) {
            EXPECT_EQ(e.Message(), u"Cannot create file \"" + target + u"\". Permission denied");
        }
        EXPECT_EQ(rtl::ReadFileBytes(target), kBom + "#LangCount=1\n---\nsame\n");
    });
}

TEST(SongSave, NewFileModeFollowsTheUmaskAndAnOldOneKeepsItsMode)
{
    TempFolder tmp;
    // With umask 027, a new file's 0666 becomes 0640, which is what the first stat must show.
    const mode_t saved = ::umask(027);
    TSimpleSNG song;
    song.SaveToFile(tmp.Text("new.sng"));
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat((tmp.Path() / "new.sng").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // After a chmod to 0604, replacing the song keeps that mode instead of the umask's 0640.
    ASSERT_EQ(::chmod((tmp.Path() / "new.sng").c_str(), 0604), 0);
    song.Text().Add(u"again");
    song.SaveToFile(tmp.Text("new.sng"));
    ASSERT_EQ(::stat((tmp.Path() / "new.sng").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("new.sng")), kBom + "#LangCount=1\n---\nagain\n");
}

TEST(SongSave, TargetsInTheWayOfANewFile)
{
    // A new file cannot be linked over anything: a link that leads nowhere, or a song that
    // appears at the name, is replaced as a whole the way an existing song is.
    TempFolder tmp;
    // A link that leads nowhere stands at the target name. symlink_status looks at the name
    // itself, so the check proves the link was replaced by a regular file and not followed.
    ASSERT_EQ(::symlink("nowhere", (tmp.Path() / "dangling.sng").c_str()), 0);
    TSimpleSNG song;
    song.Text().Add(u"song");
    song.SaveToFile(tmp.Text("dangling.sng"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(tmp.Path() / "dangling.sng")));
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("dangling.sng")), kBom + "#LangCount=1\n---\nsong\n");

    // New, existing and new again: each way is taken after the other.
    for (const char* name : { "a.sng", "dangling.sng", "b.sng", "b.sng", "c.sng" }) {
        song.Text().Put(0, rtl::FromUtf8(name));
        song.SaveToFile(tmp.Text(name));
        EXPECT_EQ(rtl::ReadFileBytes(tmp.Text(name)), kBom + "#LangCount=1\n---\n" + name + "\n");
    }
    EXPECT_EQ(folderNames(tmp.Path().string()), (std::vector<std::string> { "a.sng", "b.sng", "c.sng", "dangling.sng" }));
}

TEST(SongSave, FailedWriteLeavesTheOldSong)
{
    // A file-size limit makes the write itself fail, whoever runs the test.
    TempFolder tmp;
    String target = tmp.Text("song.sng");
    TSimpleSNG old;
    old.Text().Add(u"old");
    old.SaveToFile(target);

    TSimpleSNG song;
    song.Text().Add(String(8000, u'x'));
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that going over the size limit returns a write error instead of ending
    // the test process.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is less than the 8000-character line, so the write fails partway. Both the limit
    // and the handler are restored before the checks, because EXPECT_THROW does not return early.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(song.SaveToFile(target), rtl::EWriteError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(rtl::ReadFileBytes(target), kBom + "#LangCount=1\n---\nold\n");
    EXPECT_EQ(folderNames(tmp.Path().string()), std::vector<std::string> { "song.sng" }); // no temporary left
}

// SaveToDir names the file after the title. Commas, '!' and '?' are dropped; letters such as
// "ÄÖÜäöü" and digits stay; '·', 'é', 'Ж', the emoji and the tab go. Dots and slashes go too, so
// "../etc/passwd" becomes "etcpasswd" inside the folder. The 60-character title is cut to 50
// characters, trailing blank included. Without a title, the first text line is used.
TEST(SongSave, SaveToDirNamesTheFileAfterTheTitle)
{
    struct Case {
        const char16_t* title;     // nullptr: none
        const char16_t* firstLine;
        const char* fileName;      // nullptr: "Unbenannt " and a number
    };
    const Case cases[] = {
        { u"Großer Gott, wir loben Dich!", u"x", "Gro\xC3\x9F" "er Gott wir loben Dich.sng" },
        { u"ÄÖÜäöü\u00B7é\u0416\U0001F600\t1", u"x", "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC" "1.sng" },
        { u"../etc/passwd", u"x", "etcpasswd.sng" },
        { u"123456789 123456789 123456789 123456789 123456789 123456789 ", u"x",
          "123456789 123456789 123456789 123456789 123456789 .sng" },
        { nullptr, u"First line: here", "First line here.sng" },
        { u"???", u"x", nullptr },
        { nullptr, u"---", nullptr },
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        TSimpleSNG song;
        if (c.title)
            song.SetTitle(c.title);
        song.Text().Add(c.firstLine);
        // The missing "out" and "sub" folders are both created.
        song.SaveToDir(tmp.Text("out/sub"));
        std::vector<std::string> names = folderNames(tmp.Path().string() + "/out/sub");
        ASSERT_EQ(names.size(), 1u);
        if (c.fileName)
            EXPECT_EQ(names[0], c.fileName);
        else
            EXPECT_TRUE(std::regex_match(names[0], std::regex("Unbenannt [0-9]{1,6}\\.sng"))) << names[0];
    }
}

// A song without text lines creates the folder, even when the path ends in a slash, but writes no
// file.
TEST(SongSave, SaveToDirWithoutLyricsOnlyMakesTheFolder)
{
    TempFolder tmp;
    TSimpleSNG song;
    song.SetTitle(u"T");
    song.SaveToDir(tmp.Text("made/"));
    EXPECT_TRUE(rtl::DirectoryExists(tmp.Text("made")));
    EXPECT_TRUE(folderNames(tmp.Path().string() + "/made").empty());
}

// The old "#Titel" line names the file and is written back as "#Title". Because the rename appends
// it, it comes after LangCount.
TEST(SongSave, SaveToDirUsesAnOldTitleLine)
{
    TempFolder tmp;
    TSimpleSNG song;
    song.Tags().Add(u"#Titel=Alt");
    song.Text().Add(u"x");
    song.SaveToDir(tmp.Text() + u"/");
    EXPECT_EQ(rtl::ReadFileBytes(tmp.Text("Alt.sng")), kBom + "#LangCount=1\n#Title=Alt\n---\nx\n");
}
