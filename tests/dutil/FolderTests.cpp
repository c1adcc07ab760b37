/*
 * Tests the folder helpers: file names without extension, folder creation with its modes, umask
 * handling, paths that exist or are blocked, the special-folder lookup driven by HOME, the XDG
 * variables and user-dirs.dirs, and the GUID text form. UmaskScope and EnvScope change
 * process-wide state and restore it in their destructors, so each test sees only its own settings.
 */
#include "Units/DUtil.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include "platform/rtl/Files.h"

#include <fstream>
#include <regex>
#include <sys/stat.h>

using lyrimax::test::TempFolder;
using namespace dutil;

namespace {

unsigned modeOf(const rtl::String& path)
{
    struct stat st;
    // The 07777 mask keeps the permission bits plus setuid, setgid and sticky; ~0u on failure can
    // never equal an expected mode.
    return ::stat(rtl::ToUtf8(path).c_str(), &st) == 0 ? (st.st_mode & 07777) : ~0u;
}

// Sets the umask for one test and puts the old one back.
struct UmaskScope {
    // umask returns the previous mask, which the destructor puts back.
    explicit UmaskScope(mode_t mask) : old(::umask(mask)) { }
    ~UmaskScope() { ::umask(old); }
    mode_t old;
};

// Sets an environment variable for one test and puts the old value back.
struct EnvScope {
    EnvScope(const char* aName, const std::string& value) : name(aName)
    {
        // Remembers whether the variable existed, so the destructor can unset it rather than leave
        // it set to an empty value.
        if (const char* v = std::getenv(aName))
            old = v, hadOld = true;
        ::setenv(aName, value.c_str(), 1);
    }
    ~EnvScope()
    {
        if (hadOld)
            ::setenv(name, old.c_str(), 1);
        else
            ::unsetenv(name);
    }
    const char* name;
    std::string old;
    bool hadOld = false;
};

void writeFile(const std::string& path, const std::string& content)
{
    // The temporary stream flushes and closes at the end of the statement; write errors go
    // unchecked.
    std::ofstream(path) << content;
}

}

TEST(DUtilFolders, ExtractFileNameWithoutExt)
{
    EXPECT_EQ(ExtractFileNameWithoutExt(u"/a/b/Song.xml"), u"Song");
    EXPECT_EQ(ExtractFileNameWithoutExt(u"/a/b/Song"), u"Song");
    EXPECT_EQ(ExtractFileNameWithoutExt(u"/a/b/My.Song.ppl"), u"My.Song");
    EXPECT_EQ(ExtractFileNameWithoutExt(u"/a.d/Song"), u"Song"); // a dot in a folder is no extension
    EXPECT_EQ(ExtractFileNameWithoutExt(u"Song.foil"), u"Song");
    EXPECT_EQ(ExtractFileNameWithoutExt(u"/a/b/"), u"");
    // The general helper keeps the plain last-dot rule; song names have their own.
    EXPECT_EQ(ExtractFileNameWithoutExt(u"/a/b/79. Psalm"), u"79");
}

TEST(DUtilFolders, ForceDirectoriesCreatesMissingParentsWithMode0775)
{
    TempFolder tmp;
    UmaskScope mask(0);
    // With umask 0 nothing is cleared, so the created folders show the requested 0775 exactly.
    ASSERT_TRUE(ForceDirectories(tmp.Text("x/y/z")));
    for (const char* sub : { "x", "x/y", "x/y/z" }) {
        EXPECT_TRUE(rtl::DirectoryExists(tmp.Text(sub))) << sub;
        EXPECT_EQ(modeOf(tmp.Text(sub)), 0775u) << sub;
    }
}

TEST(DUtilFolders, ForceDirectoriesHonoursTheUmask)
{
    TempFolder tmp;
    UmaskScope mask(022);
    // 0775 with umask 022 cleared gives 0755; the trailing "/" is accepted.
    ASSERT_TRUE(ForceDirectories(tmp.Text("a/b/")));
    EXPECT_EQ(modeOf(tmp.Text("a")), 0755u);
    EXPECT_EQ(modeOf(tmp.Text("a/b")), 0755u);
}

TEST(DUtilFolders, ForceDirectoriesLeavesWhatExists)
{
    TempFolder tmp;
    ASSERT_EQ(::mkdir((tmp.Path().string() + "/keep").c_str(), 0700), 0);
    // mkdir's mode is itself reduced by the umask, so chmod sets exactly 0700 whatever the umask
    // is.
    ASSERT_EQ(::chmod((tmp.Path().string() + "/keep").c_str(), 0700), 0);
    EXPECT_TRUE(ForceDirectories(tmp.Text("keep")));
    EXPECT_TRUE(ForceDirectories(tmp.Text("keep/")));
    // An existing folder keeps its mode; ForceDirectories does not reapply 0775.
    EXPECT_EQ(modeOf(tmp.Text("keep")), 0700u);

    // A file in the way: no folder, and the file keeps its mode.
    writeFile(tmp.Path().string() + "/file", "x");
    ASSERT_EQ(::chmod((tmp.Path().string() + "/file").c_str(), 0600), 0);
    EXPECT_FALSE(ForceDirectories(tmp.Text("file")));
    EXPECT_FALSE(ForceDirectories(tmp.Text("file/sub")));
    // The lower-level call also refuses a path held by a file.
    EXPECT_FALSE(CreateDirectoryPosix(tmp.Text("file")));
    EXPECT_EQ(modeOf(tmp.Text("file")), 0600u);
    EXPECT_TRUE(rtl::FileExists(tmp.Text("file")));
}

TEST(DUtilFolders, ForceDirectoriesResolvesDotSegments)
{
    TempFolder tmp;
    // The dot segments are resolved before anything is created, so "a" is never made.
    EXPECT_TRUE(ForceDirectories(tmp.Text("a/../b/./c")));
    EXPECT_TRUE(rtl::DirectoryExists(tmp.Text("b/c")));
    EXPECT_FALSE(rtl::DirectoryExists(tmp.Text("a")));
    // The root already exists, so this succeeds without creating anything.
    EXPECT_TRUE(ForceDirectories(u"/"));
}

TEST(DUtilFolders, ForceDirectoriesOfEmptyPathRaises)
{
    try {
        ForceDirectories(u"");
        FAIL() << "no exception";
    } catch (const rtl::EInOutError& e) {
        EXPECT_EQ(e.Message(), u"Unable to create directory");
        EXPECT_EQ(e.ErrorCode, 3);
    }
}

TEST(DUtilFolders, DocumentsFolderFollowsUserDirs)
{
    TempFolder tmp;
    EnvScope home("HOME", tmp.Path().string());
    EnvScope config("XDG_CONFIG_HOME", tmp.Path().string() + "/config");

    // Not configured: ~/Documents, created on request.
    EXPECT_EQ(GetMyDocumentsFolder(), tmp.Text("Documents/"));
    EXPECT_TRUE(rtl::DirectoryExists(tmp.Text("Documents")));

    ASSERT_TRUE(ForceDirectories(tmp.Text("config")));
    writeFile(tmp.Path().string() + "/config/user-dirs.dirs",
              "# written by a test\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
              "XDG_VIDEOS_DIR=\"" + tmp.Path().string() + "/Filme\"\n");
    // "$HOME" in the entry is expanded to the test's HOME; with false the folder is only named,
    // not created.
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, false), tmp.Text("Dokumente/"));
    EXPECT_FALSE(rtl::DirectoryExists(tmp.Text("Dokumente")));
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, true), tmp.Text("Dokumente/"));
    EXPECT_TRUE(rtl::DirectoryExists(tmp.Text("Dokumente")));
    // An absolute path in the file is taken as written.
    EXPECT_EQ(GetSpecialFolder(CSIDL_MYVIDEO, false), tmp.Text("Filme/"));
    // An id with no entry in the file falls back to its default name under HOME.
    EXPECT_EQ(GetSpecialFolder(CSIDL_MYPICTURES, false), tmp.Text("Pictures/"));
    // The profile folder is HOME itself, with a final "/".
    EXPECT_EQ(GetSpecialFolder(CSIDL_PROFILE, false), tmp.Text() + u"/");

    // A documents entry that names the home folder itself means "not configured".
    writeFile(tmp.Path().string() + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
    EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, false), tmp.Text("Documents/"));
}

TEST(DUtilFolders, ApplicationDataAndOtherIds)
{
    TempFolder tmp;
    EnvScope home("HOME", tmp.Path().string());
    EnvScope data("XDG_DATA_HOME", tmp.Path().string() + "/data");
    // Both application-data ids resolve to XDG_DATA_HOME.
    EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA, true), tmp.Text("data/"));
    EXPECT_EQ(GetSpecialFolder(CSIDL_LOCAL_APPDATA, false), tmp.Text("data/"));
    EXPECT_TRUE(rtl::DirectoryExists(tmp.Text("data")));

    // An id the lookup doesn't know still yields an existing folder ending in "/".
    String program = GetSpecialFolder(0xF000, false);
    EXPECT_EQ(program.back(), u'/');
    EXPECT_TRUE(rtl::DirectoryExists(program));
    // Unknown ids share one fallback folder.
    EXPECT_EQ(GetSpecialFolder(12345, false), program);
}

TEST(DUtilFolders, FolderThatCannotBeMadeRaises)
{
    TempFolder tmp;
    writeFile(tmp.Path().string() + "/file", "x");
    // HOME names a file, so no folder below it can be made and the lookup must raise.
    EnvScope home("HOME", tmp.Path().string() + "/file");
    EnvScope config("XDG_CONFIG_HOME", tmp.Path().string() + "/none");
    try {
        GetSpecialFolder(CSIDL_PERSONAL, true);
        FAIL() << "no exception";
    } catch (const ENSFileManagerException& e) {
        EXPECT_EQ(e.Message(), u"Could not retrieve folder for ID 9"); // the folder lookup's number, not 5
    }
}

TEST(DUtilFolders, GuidStrings)
{
    std::string a = rtl::ToUtf8(CreateGUIDString());
    std::string b = rtl::ToUtf8(CreateGUIDString());
    // The third group starts with version 4 and the fourth with a variant digit 8 to B; braces and
    // upper-case hex are part of the form.
    std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
    EXPECT_TRUE(std::regex_match(a, form)) << a;
    // Two calls in a row must give different texts.
    EXPECT_NE(a, b);
}
