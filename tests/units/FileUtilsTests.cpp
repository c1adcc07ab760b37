/*
 * Unit tests for the file helpers: detecting a text encoding when loading lines or probing a
 * stream, the results and last-error codes of ReplaceFile and ReplaceOrRenameFile, saving through
 * a temporary sibling file before replacing the target, and a string list that sorts in logical
 * order without regard to case. Each test builds its files in a fresh TempFolder, so the folder's
 * name listing shows exactly which files a call leaves behind. The helpers below read files back
 * as raw bytes, flatten a TStringList into a vector for comparison, and produce UTF-16 bytes in
 * either byte order.
 */
#include "Units/KWFileUtils.h"

#include "platform/rtl/Files.h"
#include "vlmac/Windows.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

using namespace vlmac;
namespace fs = std::filesystem;

namespace {

using lyrimax::test::TempFolder;

// Stored as the thread's last error before a call; a case that still expects this value afterwards
// shows the call did not change the last error.
constexpr DWORD kSentinel = 0xDEADBEEF;


// Raw bytes with no decoding, so expectations compare the exact file content.
std::string contentOf(const String& name)
{
    return rtl::ReadFileBytes(name);
}

// A vector lets gtest compare all lines at once and print both sides when they differ.
std::vector<String> linesOf(const rtl::TStringList& list)
{
    std::vector<String> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// The cases put the mark in front themselves, so each case decides whether a mark is present.
std::string utf16(std::u16string_view text, bool bigEndian)
{
    return (bigEndian ? rtl::TEncoding::BigEndianUnicode() : rtl::TEncoding::Unicode()).GetBytes(text);
}

}

// ---- Text files -------------------------------------------------------------------------

TEST(LoadStringsDetectEncoding, EveryEncodingGivesTheSameLines)
{
    // The text mixes a CRLF break with a lone LF and ends on a break, which must not produce an
    // empty last line; ß and the euro sign need non-ASCII bytes in every encoding.
    const std::u16string text = u"Gro\u00DFer Gott \u20AC\r\nwir loben dich\n";
    const std::vector<String> expected = { u"Gro\u00DFer Gott \u20AC", u"wir loben dich" };
    // The unmarked case holds the same text as code page 1252 bytes, so a file without a mark has
    // to be read as 1252 to give the same lines.
    const std::pair<const char*, std::string> files[] = {
        { "utf-8 mark", "\xEF\xBB\xBF" + rtl::ToUtf8(text) },
        { "utf-16le mark", "\xFF\xFE" + utf16(text, false) },
        { "utf-16be mark", "\xFE\xFF" + utf16(text, true) },
        { "no mark: code page 1252", "Gro\xDF" "er Gott \x80\r\nwir loben dich\n" },
    };
    TempFolder folder;
    for (const auto& [label, bytes] : files) {
        rtl::TStringList list;
        LoadStringsDetectEncoding(list, folder.Write("song.txt", bytes));
        EXPECT_EQ(linesOf(list), expected) << label;
    }
}

TEST(LoadStringsDetectEncoding, MarksLineBreaksAndShortFiles)
{
    struct Case {
        std::string bytes;
        std::vector<String> lines;
    };
    // A final break adds no empty line, but a blank line in the middle does, and a lone CR also
    // counts as a break. Two bytes of the three-byte UTF-8 mark are too few and fall back to 1252,
    // while the UTF-16 mark followed by two zero bytes gives one NUL character.
    const Case cases[] = {
        { "a\r\nb\rc\n", { u"a", u"b", u"c" } },
        { "a\r\nb\rc", { u"a", u"b", u"c" } },
        { "a\n\nb", { u"a", u"", u"b" } },
        { "", {} },
        { "\xFF\xFE", {} },                             // a mark and nothing else
        { "\xEF\xBB", { u"\u00EF\u00BB" } },            // too short for a mark: code page 1252
        { std::string("\xFF\xFE\0\0", 4), { String(1, u'\0') } },  // read as UTF-16 little-endian
        { "\x80\x8A\x9F", { u"\u20AC\u0160\u0178" } },  // 1252's own characters in 0x80-0x9F
        { "\xEF\xBB\xBF\xC3\xA4", { u"\u00E4" } },      // the mark is not part of the first line
    };
    TempFolder folder;
    for (const Case& c : cases) {
        rtl::TStringList list;
        // Every case starts with "old" in the list, and no expected result contains it, so loading
        // replaces the list instead of appending to it.
        list.Add(u"old");
        LoadStringsDetectEncoding(list, folder.Write("case.txt", c.bytes));
        EXPECT_EQ(linesOf(list), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST(LoadStringsDetectEncoding, UnreadableFileKeepsTheList)
{
    TempFolder folder;
    rtl::TStringList list;
    list.Add(u"kept");
    // The missing file raises EFOpenError before the list is touched, so "kept" survives.
    EXPECT_THROW(LoadStringsDetectEncoding(list, folder.Text("missing.txt")), rtl::EFOpenError);
    EXPECT_EQ(linesOf(list), std::vector<String> { u"kept" });
}

TEST(StreamEncoding, DetectsAtThePositionAndRestoresIt)
{
    struct Case {
        std::string bytes;
        const rtl::TEncoding* expected;
    };
    const Case cases[] = {
        { "xx\xEF\xBB\xBFtext", &rtl::TEncoding::UTF8() },
        { "xx\xFF\xFEt\0", &rtl::TEncoding::Unicode() },
        { "xx\xFE\xFF\0t", &rtl::TEncoding::BigEndianUnicode() },
        { "xx\xFE", &rtl::TEncoding::ANSI() },
        { "xx", &rtl::TEncoding::ANSI() },
    };
    // Detection starts at the current position, not at the start of the stream, and the position
    // is restored afterwards, so the caller reads from the mark onwards. A lone first byte of a
    // mark, or no bytes at all, gives ANSI.
    for (const Case& c : cases) {
        rtl::TMemoryStream stream(c.bytes);
        stream.SetPosition(2);
        // Compared by address: the result must be the very object returned by the TEncoding
        // accessor.
        EXPECT_EQ(&GetStreamEncoding(stream), c.expected) << testing::PrintToString(c.bytes);
        EXPECT_EQ(stream.GetPosition(), 2);
    }

    TempFolder folder;
    // GetFileEncoding applies the same detection to the first bytes of a file and raises
    // EFOpenError when the file cannot be opened.
    EXPECT_EQ(&GetFileEncoding(folder.Write("u16.ini", "\xFF\xFE[\0")), &rtl::TEncoding::Unicode());
    EXPECT_THROW(GetFileEncoding(folder.Text("missing.ini")), rtl::EFOpenError);
}

// ---- File replacement -------------------------------------------------------------------

TEST(ReplaceFile, OutcomesAndLastErrors)
{
    // Bit flags, combined per case, that choose which files exist before the call;
    // ReplacedIsFolder puts a non-empty folder under the replaced name.
    enum Setup { Replaced = 1, Replacement = 2, ReplacedIsFolder = 4 };
    struct Case {
        const char* label;
        int setup;
        const char* backup;  // nullptr: none; "missing/bak" lies in a folder that does not exist
        BOOL result;
        DWORD error;
        const char* replacedAfter;  // content under the replaced name afterwards; "" when absent
        const char* backupAfter;
    };
    // On success the last error stays kSentinel, and a backup, when one is asked for, holds the
    // old content. Every failure leaves the target as it was, including a backup path in a folder
    // that does not exist.
    const Case cases[] = {
        { "no backup", Replaced | Replacement, nullptr, TRUE, kSentinel, "new", "" },
        { "with backup", Replaced | Replacement, "bak", TRUE, kSentinel, "new", "old" },
        { "nothing to replace", Replacement, nullptr, FALSE, ERROR_FILE_NOT_FOUND, "", "" },
        { "backup not writable", Replaced | Replacement, "missing/bak", FALSE, ERROR_ACCESS_DENIED, "old", "" },
        // The old file must survive a replacement that cannot be moved.
        { "replacement missing", Replaced, nullptr, FALSE, ERROR_UNABLE_TO_MOVE_REPLACEMENT, "old", "" },
        { "replacement missing, backup", Replaced, "bak", FALSE, ERROR_UNABLE_TO_MOVE_REPLACEMENT, "old", "" },
        { "replaced is a folder", ReplacedIsFolder | Replacement, nullptr, FALSE, ERROR_UNABLE_TO_REMOVE_REPLACED, "", "" },
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so no file left by one case affects the next.
        TempFolder folder;
        String replaced = folder.Text("target.cfg");
        String replacement = folder.Text("target.$$$");
        if (c.setup & Replaced)
            folder.Write("target.cfg", "old");
        if (c.setup & ReplacedIsFolder)
            fs::create_directories(fs::path(rtl::ToUtf8(replaced)) / "inside");
        if (c.setup & Replacement)
            folder.Write("target.$$$", "new");
        String backup = c.backup ? folder.Text(c.backup) : String();

        SetLastError(kSentinel);
        // The flags and the last two arguments stay 0 and nullptr in every case; only whether a
        // backup name is passed varies.
        EXPECT_EQ(ReplaceFile(replaced.c_str(), replacement.c_str(), c.backup ? backup.c_str() : nullptr, 0, nullptr, nullptr),
                  c.result)
            << c.label;
        EXPECT_EQ(GetLastError(), c.error) << c.label;
        // An absent file compares as empty content, which is why the table writes "" for a missing
        // file.
        EXPECT_EQ(rtl::FileExists(replaced) ? contentOf(replaced) : "", c.replacedAfter) << c.label;
        EXPECT_EQ(c.backup && rtl::FileExists(backup) ? contentOf(backup) : "", c.backupAfter) << c.label;
        if (c.result) {
            // After success the replacement name must be gone, because its content now lives under
            // the target name.
            EXPECT_FALSE(rtl::FileExists(replacement)) << c.label;
        }
    }
}

TEST(ReplaceOrRenameFile, RenamesWhenThereIsNoTarget)
{
    TempFolder folder;
    String fresh = folder.Write("fresh.$$$", "new");
    // With no file under the target name, the call falls back to a rename, so only the new name
    // remains; an empty backup name asks for no backup.
    EXPECT_TRUE(ReplaceOrRenameFile(folder.Text("fresh.cfg"), fresh, u""));
    EXPECT_EQ(folder.Names(), std::vector<std::string> { "fresh.cfg" });

    String again = folder.Write("again.$$$", "newer");
    // Now the target exists, so it is replaced and its previous content goes to the backup.
    EXPECT_TRUE(ReplaceOrRenameFile(folder.Text("fresh.cfg"), again, folder.Text("fresh.bak")));
    EXPECT_EQ(contentOf(folder.Text("fresh.cfg")), "newer");
    EXPECT_EQ(contentOf(folder.Text("fresh.bak")), "new");

    // Neither file exists, so there is nothing to rename and the result is false.
    EXPECT_FALSE(ReplaceOrRenameFile(folder.Text("other.cfg"), folder.Text("none.$$$"), u""));
}

// ---- Safe saving ------------------------------------------------------------------------

TEST(SafeSave, TemporaryName)
{
    // Only the last extension is swapped for .$$$, or .$$$ is appended when the file name has
    // none; a dot in a folder name does not count.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        { u"/a/settings.cfg", u"/a/settings.$$$" },
        { u"/a/settings", u"/a/settings.$$$" },
        { u"/a.d/settings", u"/a.d/settings.$$$" },
        { u"/a/archive.tar.gz", u"/a/archive.tar.$$$" },
        { u"settings.cfg", u"settings.$$$" },
    };
    for (auto [name, temp] : cases)
        EXPECT_EQ(SafeSaveTempName(name), temp);
}

TEST(SafeSave, WritesTheTemporaryFileFirstThenReplaces)
{
    TempFolder folder;
    String target = folder.Write("settings.cfg", "old content");
    ::chmod(rtl::ToUtf8(target).c_str(), 0600);

    // The callback runs while both files exist, which shows that the temporary file is written
    // first and the old target stays whole until the writer returns.
    EXPECT_TRUE(SaveFileSafely(target, [&](rtl::TStream& stream) {
        // While the new content is written the old file is still complete.
        EXPECT_EQ(folder.Names(), (std::vector<std::string> { "settings.$$$", "settings.cfg" }));
        EXPECT_EQ(contentOf(target), "old content");
        stream.WriteBuffer("new", 3);
    }));
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(folder.Names(), std::vector<std::string> { "settings.cfg" });
    struct stat st;
    ASSERT_EQ(::stat(rtl::ToUtf8(target).c_str(), &st), 0);
    // The target was set to 0600 before saving, so the replacement has to take over the target's
    // mode rather than keep the temporary file's.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the target keeps its permissions";

    // A target that does not exist yet, and one without extension.
    EXPECT_TRUE(SaveFileSafely(folder.Text("settings"), [](rtl::TStream& s) { s.WriteBuffer("x", 1); }));
    // The name without an extension uses settings.$$$ too, and no temporary file is left over.
    EXPECT_EQ(folder.Names(), (std::vector<std::string> { "settings", "settings.cfg" }));
}

TEST(SafeSave, FailurePartWayLeavesTheOriginal)
{
    // "backup.$$$" would be its own temporary name: it must not be written over (or
    // removed) before the new content is complete either.
    for (const char* name : { "song.sng", "backup.$$$" }) {
        SCOPED_TRACE(name);
        TempFolder folder;
        String target = folder.Write(name, "original");
        // The writer throws after a partial write; the exception reaches the caller, and the
        // temporary file is removed, so only the target remains in the listing.
        EXPECT_THROW(SaveFileSafely(target,
                                    [](rtl::TStream& stream) {
                                        stream.WriteBuffer("half", 4);
                                        throw rtl::EWriteError(u"Stream write error");
                                    }),
                     rtl::EWriteError);
        EXPECT_EQ(contentOf(target), "original");
        EXPECT_EQ(folder.Names(), std::vector<std::string> { name });

        // The save that completes replaces it.
        EXPECT_TRUE(SaveFileSafely(target, [&](rtl::TStream& stream) {
            EXPECT_EQ(contentOf(target), "original");
            stream.WriteBuffer("new", 3);
        }));
        EXPECT_EQ(contentOf(target), "new");
        EXPECT_EQ(folder.Names(), std::vector<std::string> { name });
    }
}

TEST(SafeSave, StaleOrPlantedTemporaryNameIsReplacedNotFollowed)
{
    TempFolder folder;
    String victim = folder.Write("victim.txt", "precious");
    String target = folder.Text("song.sng");
    // A symbolic link under the temporary name points at another file; the save must replace the
    // link itself instead of writing through it, so the linked file keeps its content.
    fs::create_symlink(rtl::ToUtf8(victim), rtl::ToUtf8(folder.Text("song.$$$")));
    EXPECT_TRUE(SaveFileSafely(target, [](rtl::TStream& s) { s.WriteBuffer("saved", 5); }));
    EXPECT_EQ(contentOf(victim), "precious");
    EXPECT_EQ(contentOf(target), "saved");

    // A regular file left under the temporary name is likewise overwritten and used up by the
    // save.
    folder.Write("song.$$$", "leftover of an earlier save");
    EXPECT_TRUE(SaveFileSafely(target, [](rtl::TStream& s) { s.WriteBuffer("again", 5); }));
    EXPECT_EQ(contentOf(target), "again");
    EXPECT_EQ(folder.Names(), (std::vector<std::string> { "song.sng", "victim.txt" }));
}

TEST(SafeSave, ReplacementFailureKeepsTheNewFileAndReportsWhy)
{
    TempFolder folder;
    String target = folder.Text("taken.cfg");
    // A non-empty folder under the target name makes the final replacement fail. SaveFileSafely
    // then returns false, keeps the replacement's last error and leaves the completed temporary
    // file in place.
    fs::create_directories(fs::path(rtl::ToUtf8(target)) / "inside");
    SetLastError(kSentinel);
    EXPECT_FALSE(SaveFileSafely(target, [](rtl::TStream& s) { s.WriteBuffer("complete", 8); }));
    EXPECT_EQ(GetLastError(), ERROR_UNABLE_TO_REMOVE_REPLACED);
    EXPECT_EQ(contentOf(folder.Text("taken.$$$")), "complete");
}

TEST(SafeSave, UncreatableTemporaryFileRaises)
{
    TempFolder folder;
    // The target's folder does not exist, so creating the temporary file raises EFCreateError
    // before the writer is ever called.
    EXPECT_THROW(SaveFileSafely(folder.Text("missing/song.sng"), [](rtl::TStream&) { FAIL() << "nothing to write to"; }),
                 rtl::EFCreateError);
}

// ---- Lists ------------------------------------------------------------------------------

TEST(LogicalSortList, IgnoresCaseWhateverTheSetting)
{
    // Both settings are run to show that CaseSensitive has no effect on this list's order.
    for (bool caseSensitive : { false, true }) {
        TLogicalSortWideStringList list;
        list.CaseSensitive = caseSensitive;
        for (const char16_t* s : { u"b", u"A", u"\u00C4rger", u"a", u"B2" })
            list.Add(s);
        list.Sort();
        ASSERT_EQ(list.Count(), 5);
        // "A" and "a" compare as equal, so only the check that both come first is made, not their
        // order between each other.
        EXPECT_TRUE(rtl::SameText(list[0], u"a") && rtl::SameText(list[1], u"a")) << caseSensitive;
        EXPECT_EQ(list[2], u"\u00C4rger");
        EXPECT_EQ(list[3], u"b");
        EXPECT_EQ(list[4], u"B2");
    }
}

TEST(LogicalSortList, FindAndSortedInsertionUseTheSameComparison)
{
    TLogicalSortWideStringList list;
    list.CaseSensitive = true;   // not consulted
    // With Sorted set, Add inserts where the same comparison finds the place, so the list stays
    // ordered without calling Sort.
    list.SetSorted(true);
    for (const char16_t* s : { u"b", u"\u00C4rger", u"C", u"a" })
        list.Add(s);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0], u"a");
    EXPECT_EQ(list[1], u"\u00C4rger");
    EXPECT_EQ(list[2], u"b");
    EXPECT_EQ(list[3], u"C");
    int index = -1;
    EXPECT_TRUE(list.Find(u"B", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(list.IndexOf(u"c"), 3);
    // When Find fails it still reports the insertion point: "Ab" sorts after "a" and before
    // "Ärger", giving 1.
    EXPECT_FALSE(list.Find(u"Ab", index));
    EXPECT_EQ(index, 1);
    // "A" matches "a" without regard to case, so Add returns the existing index 0 and the count
    // stays 4.
    EXPECT_EQ(list.Add(u"A"), 0) << "a duplicate is ignored by default";
    EXPECT_EQ(list.Count(), 4);
}
