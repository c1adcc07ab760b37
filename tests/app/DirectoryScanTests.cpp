/*
 * Exercises TDirectoryScan, which walks a folder into a list of file-info items filtered by
 * extensions, option flags and a depth limit, and then sorts those items, compares two scans into
 * a difference list and streams the items through the rtl writer and reader. Walks over temporary
 * trees check filtering, hidden entries, links, packages and the times and identity each item
 * carries. A folder that was asked for but cannot be read must raise EInOutError naming it, while
 * a subfolder closed by permission is skipped. Faults come from helpers that make folder or status
 * reads fail, and permission cases run as an ordinary user so that mode bits apply.
 */
#include "app/KWDirectories.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/Writer.h"

#include "TempTree.h"
#include "tests/FolderReadFault.h"
#include "tests/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace lyrimax;
using lyrimax::test::RunAsOrdinaryUser;
using lyrimax::test::RunWithFolderReadFailing;
using lyrimax::test::RunWithStatusReadFailing;
using lyrimax::test::TempTree;

namespace {

// Gives the names in the scanner's current order, which reflects any sort or comparison already
// run on it.
std::vector<std::string> names(const TDirectoryScan& scan)
{
    std::vector<std::string> result;
    for (int i = 0; i < scan.Count(); ++i)
        result.push_back(rtl::ToUtf8(scan[i].GetFileName()));
    return result;
}

// Used wherever the walk order is not part of what is checked.
std::vector<std::string> sortedNames(const TDirectoryScan& scan)
{
    std::vector<std::string> result = names(scan);
    std::sort(result.begin(), result.end());
    return result;
}

using Names = std::vector<std::string>;

// A small song folder: files of each kind, hidden entries, and folders one to four levels down.
void writeSongTree(const TempTree& tree)
{
    for (const char* file : { "a.xml", "B.XML", "c.ppl", "noext", ".hidden.xml", ".xml", "d.rtf",
                              "sub/e.xml", "sub/.hid/f.xml", "sub/g", ".dotdir/h.xml",
                              "l1/l2/l3/deep3.xml", "l1/l2/l3/l4/deep4.xml" })
        tree.Write(file, "x");
}

}

// Traces from the cases: depth 3 reaches deep3.xml but not deep4.xml, ".*" also matches "noext",
// and an upper-case filter matches "a.xml". With folders as items at depth 1, "l1/l2" is listed
// from inside l1 but is not entered.
TEST(DirectoryScan, OptionsExtensionsAndHiddenEntries)
{
    TempTree tree;
    writeSongTree(tree);
    struct Case {
        const char* what;
        std::vector<rtl::String> extensions;
        TγScanOptions options;
        int depth;
        Names expected;
    };
    const TγScanOptions relative { dsRelativePaths };
    const TγScanOptions deep { dsScanSubDirs, dsRelativePaths };
    const Case cases[] = {
        { "extension in any case, folder alone", { u".XML" }, relative, 9, { "B.XML", "a.xml" } },
        { "the add-folder extensions", { u".rtf", u".ppl", u".xml", u".foil" }, deep, 3,
          { "B.XML", "a.xml", "c.ppl", "d.rtf", "l1/l2/l3/deep3.xml", "sub/e.xml" } },
        { "every file, also without extension", { u".*" }, deep, 6,
          { "B.XML", "a.xml", "c.ppl", "d.rtf", "l1/l2/l3/deep3.xml", "l1/l2/l3/l4/deep4.xml", "noext", "sub/e.xml",
            "sub/g" } },
        { "hidden entries included; a name that is all extension matches it", { u".xml" },
          { dsScanSubDirs, dsRelativePaths, dsIncludeHidden }, 2,
          { ".dotdir/h.xml", ".hidden.xml", ".xml", "B.XML", "a.xml", "sub/.hid/f.xml", "sub/e.xml" } },
        { "folders become items", { u".*" }, { dsScanSubDirs, dsRelativePaths, dsIncludeFolders }, 1,
          { "B.XML", "a.xml", "c.ppl", "d.rtf", "l1", "l1/l2", "noext", "sub", "sub/e.xml", "sub/g" } },
        { "depth 0 enters no subfolder", { u".*" }, deep, 0, { "B.XML", "a.xml", "c.ppl", "d.rtf", "noext" } },
        { "subfolders are not entered without the option", { u".*" }, relative, 6,
          { "B.XML", "a.xml", "c.ppl", "d.rtf", "noext" } },
    };
    for (const Case& c : cases) {
        TDirectoryScan scan;
        // Each case uses a new scanner, since scans on one scanner add to its items.
        scan.Scan(tree.RootText(), c.extensions, c.options, c.depth);
        EXPECT_EQ(sortedNames(scan), c.expected) << c.what;
    }
}

// Three scans on one scanner append their items in order. Without dsRelativePaths the names are
// full paths, and a root given with a trailing "/" still gives a single separator.
TEST(DirectoryScan, FullNamesTrailingSlashAndAppendingScans)
{
    TempTree tree;
    tree.Write("A/B/song.xml", "x");
    TDirectoryScan scan;
    scan.Scan(tree.RootText(), u".xml", { dsScanSubDirs }, 3);
    scan.Scan(tree.RootText() + u"/", u".xml", { dsScanSubDirs }, 3);
    scan.Scan(tree.RootText(), u".xml", { dsScanSubDirs, dsRelativePaths }, 3);
    std::string full = tree.Root().string() + "/A/B/song.xml";
    EXPECT_EQ(names(scan), (Names { full, full, "A/B/song.xml" }));
}

// Level n holds "song<n>" and the folder d<n+1>. Depth d therefore finds exactly d+1 songs, and
// the deepest of them is song<d>. For example, depth 3 finds song0 to song3.
TEST(DirectoryScan, DepthCountsFoldersBelowTheScannedOne)
{
    TempTree tree;
    std::string path;
    for (int level = 0; level <= 7; ++level) {
        tree.Write(path + "song" + std::to_string(level), "x");
        path += "d" + std::to_string(level + 1) + "/";
    }
    for (int depth : { 0, 3, 6 }) {
        TDirectoryScan scan;
        scan.Scan(tree.RootText(), u".*", { dsScanSubDirs, dsRelativePaths }, depth);
        ASSERT_EQ(scan.Count(), depth + 1) << depth;
        Names found = names(scan);
        EXPECT_NE(std::find_if(found.begin(), found.end(),
                               [&](const std::string& n) { return n.ends_with("song" + std::to_string(depth)); }),
                  found.end());
    }
}

// Links are followed, but each real folder is entered once: "up" and "self" lead back into folders
// already walked, and "again" and "sub" lead to the same folder. A dangling link is still listed
// by its name.
TEST(DirectoryScan, FollowsLinksButEntersEachFolderOnce)
{
    TempTree tree;
    TempTree outside;
    outside.Write("linked.xml", "x");
    tree.Write("top.xml", "x");
    tree.Write("sub/inner.xml", "x");
    tree.Link("sub/up", "..");                      // back to the scanned folder: a loop
    tree.Link("sub/self", ".");                     // the folder itself
    tree.Link("again", "sub");                      // a second way into a folder
    tree.Link("away", outside.Root().string());     // a folder outside the tree
    tree.Link("dangling.xml", "nowhere.xml");       // a link that leads nowhere

    TDirectoryScan scan;
    scan.Scan(tree.RootText(), u".xml", { dsScanSubDirs, dsRelativePaths }, 50);
    Names found = sortedNames(scan);
    // Each real file exactly once, whichever way the walk reached its folder first.
    ASSERT_EQ(found.size(), 4u);
    // If the walk reached inner.xml through "again", that name sorts first. Otherwise the sorted
    // list is away, dangling, sub/inner, top, and sub/inner.xml is at index 2.
    const std::string inner = found[0] == "again/inner.xml" ? found[0] : found[2];
    EXPECT_TRUE(inner == "again/inner.xml" || inner == "sub/inner.xml") << inner;
    std::erase(found, inner);
    EXPECT_EQ(found, (Names { "away/linked.xml", "dangling.xml", "top.xml" }));

    // The loop is cleared for the next scan on the same scanner.
    scan.Scan(tree.RootText(), u".xml", { dsScanSubDirs, dsRelativePaths }, 50);
    // Eight items means the second scan found the same four again, on top of the first four,
    // instead of treating every folder as already visited.
    EXPECT_EQ(scan.Count(), 8);
}

namespace {

// Folders ending in ".pkg" play packages, as a desktop with that notion would answer.
class PackageAwareScan : public TDirectoryScan {
protected:
    // Overrides the package hook, which decides which folders the scan lists without entering.
    bool IsPackage(const rtl::String& path) const override { return rtl::EndsStr(u".pkg", path); }
};

}

// Song.pkg appears as an item but its contents do not, while Bundle.app is entered. FindItem
// matches names regardless of case, and FolderCount counts both folder items.
TEST(DirectoryScan, PackagesAreListedButNeverEntered)
{
    TempTree tree;
    tree.Write("Song.pkg/inside.xml", "x");
    tree.Write("Bundle.app/inside.xml", "x");
    PackageAwareScan scan;
    scan.Scan(tree.RootText(), u".*", { dsScanSubDirs, dsRelativePaths, dsIncludeFolders }, 3);
    EXPECT_EQ(sortedNames(scan), (Names { "Bundle.app", "Bundle.app/inside.xml", "Song.pkg" }));
    EXPECT_TRUE(scan.FindItem(u"song.PKG")->GetIsPackage());
    EXPECT_FALSE(scan.FindItem(u"Bundle.app")->GetIsPackage());
    EXPECT_EQ(scan.FolderCount(), 2);
}

TEST(DirectoryScan, ItemsCarrySizeTimesAndIdentity)
{
    TempTree tree;
    tree.Write("song.xml", "12345");
    tree.MakeFolder("folder");
    std::string path = tree.Root().string() + "/song.xml";
    // The first timespec sets the access time and the second the modification time. TγFileTime is
    // written as nanoseconds, then seconds.
    const struct timespec times[2] = { { 1000000000, 5 }, { 1700000000, 123456789 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);

    TDirectoryScan plain;
    plain.Scan(tree.RootText(), u".*", { dsIncludeFolders }, 0);
    // Without dsRelativePaths the item is found by its full path.
    TγFileInfo* song = plain.FindItem(rtl::FromUtf8(path));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->GetFileSize(), 5);
    EXPECT_FALSE(song->GetDirectory());
    EXPECT_EQ(song->GetFileID(), 0);      // kept only with dsIncludeFileID
    // Like the file ID, the volume serial stays 0 unless dsIncludeFileID is given.
    EXPECT_EQ(song->GetVolumeSerial(), 0u);
    EXPECT_EQ(song->GetNumberOfLinks(), 1u);
    EXPECT_EQ(song->GetLastWriteTime(), (TγFileTime { 123456789, 1700000000 }));
    EXPECT_EQ(song->GetLastAccessTime(), (TγFileTime { 5, 1000000000 }));
    time_t seconds = 1700000000;
    struct tm local;
    ::localtime_r(&seconds, &local);
    // The date-time value is a day count with a fraction, taken in local time, which is why
    // tm_gmtoff is added before dividing by the 86400 seconds in a day.
    EXPECT_DOUBLE_EQ(song->GetLastWriteDateTime(), 25569 + (1700000000 + local.tm_gmtoff) / 86400.0);
    EXPECT_EQ(plain.FolderCount(), 1);

    TDirectoryScan withIds;
    withIds.Scan(tree.RootText(), u".xml", { dsIncludeFileID }, 0);
    ASSERT_EQ(withIds.Count(), 1);
    EXPECT_EQ(withIds[0].GetFileID(), int64_t(st.st_ino));
    EXPECT_EQ(withIds[0].GetVolumeSerial(), uint32_t(st.st_dev));
    EXPECT_EQ(withIds[0].GetLastWriteTime(), song->GetLastWriteTime());

    // Assigning from a path that does not exist raises nothing: the name is kept and the size
    // stays 0.
    TγFileInfo missing;
    missing.AssignFromFileName(u"/no/such/file");
    EXPECT_EQ(missing.GetFileName(), u"/no/such/file");
    EXPECT_EQ(missing.GetFileSize(), 0);
}

// The folder asked for must be read: a scan that finds nothing in a folder it could not
// open would let a command report success. The error names the folder.
static void expectScanRefused(const rtl::String& folder, const std::string& reason)
{
    // The message is the quoted folder followed by the system's reason, and a refused scan leaves
    // no items behind.
    TDirectoryScan scan;
    try {
        scan.Scan(folder, u".*", { dsScanSubDirs }, 3);
        ADD_FAILURE() << "no exception for " << rtl::ToUtf8(folder);
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(rtl::ToUtf8(e.Message()), "Cannot read the folder \"" + rtl::ToUtf8(folder) + "\". " + reason);
    }
    EXPECT_EQ(scan.Count(), 0);
}

TEST(DirectoryScan, FolderThatCannotBeReadRaisesNamingIt)
{
    TempTree tree;
    tree.Write("file", "not a folder");
    expectScanRefused(u"/no/such/folder", "No such file or directory");
    expectScanRefused(tree.Path("file"), "Not a directory");
    // Only outside root do mode 0 folders refuse reading. The mode is restored so that the
    // temporary tree can be removed afterwards.
    RunAsOrdinaryUser([] {
        TempTree closed;
        closed.MakeFolder("closed");
        ::chmod((closed.Root() / "closed").c_str(), 0);
        expectScanRefused(closed.Path("closed"), "Permission denied");
        ::chmod((closed.Root() / "closed").c_str(), 0755);
    });
}

// Here the closed folder is a subfolder, not the folder asked for, so the scan skips it instead of
// raising.
TEST(DirectoryScan, SubfolderClosedByPermissionIsSkipped)
{
    // lost+found at the root of a stick: the songs beside it are what the user wants.
    RunAsOrdinaryUser([] {
        TempTree tree;
        tree.Write("a.xml", "x");
        tree.Write("lost+found/b.xml", "x");
        tree.Write("sub/c.xml", "x");
        ::chmod((tree.Root() / "lost+found").c_str(), 0);
        TDirectoryScan scan;
        scan.Scan(tree.RootText(), u".xml", { dsScanSubDirs, dsRelativePaths }, 3);
        ::chmod((tree.Root() / "lost+found").c_str(), 0755);
        EXPECT_EQ(sortedNames(scan), (Names { "a.xml", "sub/c.xml" }));
    });
}

TEST(DirectoryScan, EntriesWhoseStatusCannotBeReadAreKept)
{
    // A folder that may be listed but not searched (r--), or a disk that fails the status
    // read: the entries stay, known by name and kind, so that the reader meets the fault
    // and names the file instead of the folder reading as empty. A subfolder known only
    // by its listing that cannot be opened raises naming it.
    const std::vector<rtl::String> addFolderExtensions { u".rtf", u".ppl", u".xml", u".foil" };
    auto scanned = [&](const TempTree& tree, const std::vector<rtl::String>& extensions) {
        TDirectoryScan scan;
        scan.Scan(tree.RootText(), extensions, { dsScanSubDirs, dsRelativePaths }, 3);
        return sortedNames(scan);
    };
    // Mode 0444 lets Lieder be listed but not searched. Entries keep their names: "a.xml" passes
    // the extension filter on its name alone, and "Psalm 23", which has no extension, appears only
    // under ".*".
    RunAsOrdinaryUser([&] {
        TempTree tree;
        tree.Write("Lieder/a.xml", "<song/>");
        tree.Write("Lieder/Psalm 23", "x");
        ::chmod((tree.Root() / "Lieder").c_str(), 0444);
        EXPECT_EQ(scanned(tree, addFolderExtensions), (Names { "Lieder/a.xml" }));
        EXPECT_EQ(scanned(tree, { u".*" }), (Names { "Lieder/Psalm 23", "Lieder/a.xml" }));

        ::chmod((tree.Root() / "Lieder").c_str(), 0755);
        // The subfolder Advent is known only from the listing. Once Lieder is closed again,
        // opening it fails, and the error names Advent, not Lieder.
        tree.Write("Lieder/Advent/b.xml", "x");
        ::chmod((tree.Root() / "Lieder").c_str(), 0444);
        try {
            scanned(tree, addFolderExtensions);
            ADD_FAILURE() << "no exception";
        } catch (const rtl::EInOutError& e) {
            EXPECT_EQ(rtl::ToUtf8(e.Message()),
                      "Cannot read the folder \"" + (tree.Root() / "Lieder/Advent").string() + "\". Permission denied");
        }
        ::chmod((tree.Root() / "Lieder").c_str(), 0755);
    });

    TempTree tree;
    tree.Write("a.xml", "<song/>");
    tree.Write("b.xml", "<song/>");
    tree.Write("Advent/c.xml", "x");
    // An EIO on the status read of a file, or of a subfolder, loses nothing: all three files are
    // still listed.
    for (const char* failing : { "a.xml", "Advent" })
        RunWithStatusReadFailing(tree.Root(), failing, EIO, [&] {
            EXPECT_EQ(scanned(tree, addFolderExtensions), (Names { "Advent/c.xml", "a.xml", "b.xml" }))
                << failing;
        });
}

// Enough files with long names that reading the folder's entries takes several reads.
static void writeManyEntries(const TempTree& tree, const std::string& folder)
{
    // 300 files per folder with names of roughly 200 characters, so both folders together give the
    // 600 items checked at the end.
    for (int i = 0; i < 300; ++i)
        tree.Write(folder + "Lied " + std::to_string(i) + " " + std::string(190, 'a') + ".xml", "x");
}

TEST(DirectoryScan, FolderReadFailingPartWayRaisesNamingTheFolder)
{
    // The items found before the failure are not the folder's entries: a scan that
    // answered with them would let a command report success with songs left out. A
    // folder that opened and then failed is no folder closed by permission: it raises too.
    TempTree tree;
    writeManyEntries(tree, "");
    writeManyEntries(tree, "sub/");
    struct Case {
        const char* folder;
        int failingRead;
        int error;
        const char* reason;
    };
    // failingRead picks which read of the folder's entries fails. An empty folder means the root.
    // Even EACCES partway through a subfolder raises, unlike a subfolder closed from the start.
    const Case cases[] = {
        { "", 2, EIO, "Input/output error" },
        { "", 1, EIO, "Input/output error" },
        { "sub", 2, EIO, "Input/output error" },
        { "sub", 3, EACCES, "Permission denied" },
    };
    for (const Case& c : cases) {
        // The expected message names this path, so it has to match what the scan itself reports
        // for the failing folder.
        const std::filesystem::path folder = *c.folder ? tree.Root() / c.folder : tree.Root();
        RunWithFolderReadFailing(folder, c.failingRead, c.error, [&] {
            TDirectoryScan scan;
            try {
                scan.Scan(tree.RootText(), u".xml", { dsScanSubDirs, dsRelativePaths }, 3);
                ADD_FAILURE() << "no exception; " << scan.Count() << " items";
            } catch (const rtl::EInOutError& e) {
                EXPECT_EQ(rtl::ToUtf8(e.Message()), "Cannot read the folder \"" + folder.string() + "\". " + c.reason);
            }
        });
    }
    // Without the fault every entry is there.
    TDirectoryScan scan;
    scan.Scan(tree.RootText(), u".xml", { dsScanSubDirs, dsRelativePaths }, 3);
    EXPECT_EQ(scan.Count(), 600);
}

namespace {

// Builds items from names alone, with no disk involved, for the sort and compare tests.
TDirectoryScan& addNamed(TDirectoryScan& scan, std::initializer_list<const char16_t*> fileNames)
{
    for (const char16_t* name : fileNames)
        scan.Add()->SetFileName(name);
    return scan;
}

}

// The natural sort sets each item's index to its new position. SortAnsi compares the names as text
// without regard to case, so "A10" comes before "a2".
TEST(DirectoryScanSort, NaturalNameDateAndIdOrders)
{
    TDirectoryScan natural;
    addNamed(natural, { u"a2", u"a10", u"a1b", u"A1", u"x12345678901", u"x2" });
    natural.Sort();
    // A run of ten or more digits compares as text: "12345678901" < "2".
    EXPECT_EQ(names(natural), (Names { "A1", "a1b", "a2", "a10", "x12345678901", "x2" }));
    for (int i = 0; i < natural.Count(); ++i)
        EXPECT_EQ(natural[i].GetIndex(), i);

    TDirectoryScan ansi;
    addNamed(ansi, { u"b", u"A10", u"a2", u"C" });
    ansi.SortAnsi();
    EXPECT_EQ(names(ansi), (Names { "A10", "a2", "b", "C" }));

    TDirectoryScan ids;
    addNamed(ids, { u"z", u"y", u"b" });
    ids[0].SetFileID(5);
    ids[1].SetFileID(3);
    ids[2].SetFileID(5);
    // IDs 5, 3 and 5: y comes first, and the tie between z and b ends with b ahead of z.
    ids.SortByFileID();
    EXPECT_EQ(names(ids), (Names { "y", "b", "z" }));

    TDirectoryScan dates;
    addNamed(dates, { u"late", u"early", u"middle" });
    dates[0].SetLastWriteDateTime(45000.5);
    dates[1].SetLastWriteDateTime(100.25);
    dates[2].SetLastWriteDateTime(45000.25);
    dates[0].SetCreationDateTime(1);
    dates[1].SetCreationDateTime(3);
    dates[2].SetCreationDateTime(2);
    dates.SortByModifiedDate();
    EXPECT_EQ(names(dates), (Names { "early", "middle", "late" }));
    // Creation dates 1, 2 and 3 belong to late, middle and early, so ascending creation order is
    // the reverse of the modified order.
    dates.SortByCreationDate();
    EXPECT_EQ(names(dates), (Names { "late", "middle", "early" }));
}

TEST(DirectoryScanSort, LargerListsMatchAStableReference)
{
    TDirectoryScan scan;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        // 7919 shares no factor with 200, so i*7919 mod 200 visits each of 0 to 199 exactly once,
        // giving a shuffled permutation.
        int n = (i * 7919) % 200;
        scan.Add()->SetFileName(rtl::FromUtf8("song" + std::to_string(n)));
        expected.push_back("song" + std::to_string(n));
    }
    scan.Sort();
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(4)) < std::stoi(b.substr(4));
    });
    EXPECT_EQ(names(scan), expected);
}

// Names are matched regardless of case. A is only in newer, so it is new. C is only in older, so
// it is deleted. D grew, so it changed. e was written later, so it is newer. B and b match and are
// not listed.
TEST(DirectoryScanCompare, DifferencesOfTwoScans)
{
    TDirectoryScan newer, older;
    addNamed(newer, { u"B", u"A", u"D", u"e" });
    addNamed(older, { u"C", u"b", u"d", u"E" });
    newer.FindItem(u"D")->SetFileSize(10);           // grown
    newer.FindItem(u"e")->SetLastWriteTime({ 0, 2 });  // written later
    older.FindItem(u"E")->SetLastWriteTime({ 0, 1 });

    TγDiffList& diff = newer.CompareAgainst(older);
    std::vector<std::pair<std::string, TγDDKinds>> found;
    for (int i = 0; i < diff.Count(); ++i)
        found.emplace_back(rtl::ToUtf8(diff[i]->FileName), diff[i]->DiffType);
    const std::vector<std::pair<std::string, TγDDKinds>> expected {
        { "A", ddNew }, { "C", ddDeleted }, { "D", ddChanged }, { "e", ddNewer }
    };
    EXPECT_EQ(found, expected);
    // Both scanners end up in comparison order.
    EXPECT_EQ(names(older), (Names { "b", "C", "d", "E" }));
    // A second comparison starts from an empty list.
    EXPECT_EQ(newer.CompareAgainst(older).Count(), 4);
}

// Each later difference replaces the earlier result: a case-only name difference counts as the
// same, another name as renamed, a size as changed, and a write time as older or newer. Here 10 s
// plus 999999999 ns is still older than 11 s.
TEST(DirectoryScanCompare, LaterRulesOverrideEarlierOnes)
{
    TγFileInfo a, b;
    a.SetFileName(u"one");
    b.SetFileName(u"ONE");
    EXPECT_EQ(a.CompareAgainst(b), ddSame);
    b.SetFileName(u"two");
    EXPECT_EQ(a.CompareAgainst(b), ddRenamed);
    a.SetFileSize(3);
    EXPECT_EQ(a.CompareAgainst(b), ddChanged);
    a.SetLastWriteTime({ 999999999, 10 });
    b.SetLastWriteTime({ 0, 11 });
    EXPECT_EQ(a.CompareAgainst(b), ddOlder);  // seconds before nanoseconds
    EXPECT_EQ(b.CompareAgainst(a), ddNewer);
}

// Add returns the index of the inserted item, and Add() makes a new difference whose kind is
// ddNew. A plain TObject is refused with EInvalidInsert and leaves the count at 2. SetItem refuses
// a TγFileInfo with EConvertError.
TEST(DirectoryScanLists, TypedInsertAndItemAssignment)
{
    TγDiffList list;
    auto* difference = new TγDirectoryDifference;
    EXPECT_EQ(list.Add(difference), 0);
    EXPECT_EQ(list.Add()->DiffType, ddNew);
    rtl::TObject other;
    try {
        list.Add(&other);
        FAIL();
    } catch (const EInvalidInsert& e) {
        EXPECT_EQ(e.Message(), u"Cannot insert TObject into TDiffList");
    }
    EXPECT_EQ(list.Count(), 2);

    TDirectoryScan scan;
    addNamed(scan, { u"a" });
    TγFileInfo replacement;
    try {
        scan.SetItem(0, &replacement);
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Cannot assign a TγFileInfo to a TγFileInfo");
    }
    EXPECT_THROW(scan.GetItem(1), rtl::EListError);
    EXPECT_EQ(scan.FindItem(u"missing"), nullptr);
}

// ---- Stream persistence -----------------------------------------------------------------

namespace {

// The writer is flushed and destroyed inside the inner block before the stream's bytes are taken.
std::string streamed(TDirectoryScan& scan)
{
    rtl::TMemoryStream stream;
    {
        rtl::TWriter writer(stream);
        writer.WriteCollection(&scan);
        writer.FlushBuffer();
    }
    return stream.Bytes();
}

// ReadValue consumes the collection marker that WriteCollection writes first. ReadCollection then
// replaces the scanner's items with the streamed ones.
void readBack(const std::string& bytes, TDirectoryScan& scan)
{
    rtl::TMemoryStream stream(bytes);
    rtl::TReader reader(stream);
    reader.ReadValue(); // vaCollection
    reader.ReadCollection(&scan);
}

}

// An item with name, ID, serial and size set streams as exactly these bytes. The Directory flag,
// left at false, does not appear among the property names.
TEST(DirectoryScanStreaming, ItemsWriteTheirDefinedProperties)
{
    TDirectoryScan scan;
    TγFileInfo* item = scan.Add();
    item->SetFileName(u"a");
    item->SetFileID(5);
    item->SetVolumeSerial(7);
    item->SetFileSize(3);
    using namespace std::string_literals;
    const std::string expected = "\x0E\x01"s                                  // collection, item
                                 "\x08" "FileName" "\x12\x01\x00\x00\x00" "a\x00"s // wide string
                                 "\x09" "FileDates" "\x01\x02\x00\x02\x00\x02\x00\x00"s
                                 "\x06" "FileID" "\x02\x05"
                                 "\x0C" "VolumeSerial" "\x02\x07"
                                 "\x08" "FileSize" "\x02\x03"
                                 "\x00\x00"s;                                 // end of item, of collection
    EXPECT_EQ(streamed(scan), expected);
}

// The round trip covers a non-ASCII name, a 2^40 file ID, a serial near the top of uint32 and the
// largest nanosecond and uint32 second values. The item already in copy does not survive the read.
TEST(DirectoryScanStreaming, ItemsReadBackWhole)
{
    TDirectoryScan scan;
    TγFileInfo* folder = scan.Add();
    folder->SetFileName(u"Lieder/Grüße");
    folder->SetDirectory(true);
    folder->SetFileID(int64_t(1) << 40);
    folder->SetVolumeSerial(0xFFFFFFF0u);
    folder->SetFileSize(4096);
    folder->SetCreationTime({ 999999999, 1700000000 });
    folder->SetLastWriteTime({ 1, 2 });
    folder->SetLastAccessTime({ 0, 0xFFFFFFFFu });
    scan.Add()->SetFileName(u"plain");

    TDirectoryScan copy;
    copy.Add()->SetFileName(u"replaced by the stream");
    readBack(streamed(scan), copy);
    ASSERT_EQ(copy.Count(), 2);
    const TγFileInfo& back = copy[0];
    EXPECT_EQ(back.GetFileName(), u"Lieder/Grüße");
    EXPECT_TRUE(back.GetDirectory());
    EXPECT_EQ(back.GetFileID(), int64_t(1) << 40);
    EXPECT_EQ(back.GetVolumeSerial(), 0xFFFFFFF0u);
    EXPECT_EQ(back.GetFileSize(), 4096);
    EXPECT_EQ(back.GetCreationTime(), (TγFileTime { 999999999, 1700000000 }));
    EXPECT_EQ(back.GetLastWriteTime(), (TγFileTime { 1, 2 }));
    EXPECT_EQ(back.GetLastAccessTime(), (TγFileTime { 0, 0xFFFFFFFFu }));
    EXPECT_EQ(copy[1].GetFileName(), u"plain");
    EXPECT_FALSE(copy[1].GetDirectory());

    // "FileDates" must be a list.
    using namespace std::string_literals;
    TDirectoryScan damaged;
    // A FileDates property whose value is not a list makes the read throw.
    EXPECT_THROW(readBack("\x0E\x01\x09" "FileDates" "\x02\x05\x00\x00"s, damaged), rtl::Exception);
}
