// DUtil [folders]: special folders, folder creation and file names.
//
// Special folders follow the XDG base-directory and user-directory conventions:
//   5  documents          XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
//   14 videos             XDG_VIDEOS_DIR, else ~/Videos
//   39 pictures           XDG_PICTURES_DIR, else ~/Pictures
//   46 common documents   XDG_PUBLICSHARE_DIR, else ~/Public
//   26, 28 app data       $XDG_DATA_HOME, else ~/.local/share
//   35 common app data    first entry of $XDG_DATA_DIRS, else /usr/local/share
//   38 program files      /opt (add-on application packages)
//   40 profile            the home folder
//   other ids             the folder of the running program
#include "Units/DUtil.h"

#include "platform/rtl/Files.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace dutil {

namespace {

String withTrailingSlash(String path)
{
    if (path.empty() || path.back() != u'/')
        path.push_back(u'/');
    return path;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// $HOME, else the password database; "" when neither knows.
std::string homeFolder()
{
    std::string home = environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return "";
}

std::string configHome(const std::string& home)
{
    std::string config = environment("XDG_CONFIG_HOME");
    return config.empty() ? home + "/.config" : config;
}

// A user directory as user-dirs.dirs names it (key such as "XDG_DOCUMENTS_DIR"): a line
// KEY="$HOME/sub" or KEY="/absolute". "" when the file or the key is missing; a line
// that points at the home folder itself means "not configured", as xdg-user-dirs writes it.
std::string userDirectory(const std::string& home, const std::string& key)
{
    std::ifstream file(configHome(home) + "/user-dirs.dirs");
    std::string line;
    std::string found;
    while (std::getline(file, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string rest = line.substr(start + key.size());
        if (rest.size() < 3 || rest.compare(0, 2, "=\"") != 0)
            continue;
        size_t close = rest.find('"', 2);
        if (close == std::string::npos)
            continue;
        std::string value = rest.substr(2, close - 2);
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        found = value; // the last assignment wins, as when the shell reads the file
    }
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    std::string plainHome = home;
    while (plainHome.size() > 1 && plainHome.back() == '/')
        plainHome.pop_back();
    return found == plainHome ? "" : found;
}

String programFolder()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return u"./";
    std::string exe(buf, static_cast<size_t>(n));
    return rtl::FromSystemPath(exe.substr(0, exe.rfind('/') + 1));
}

// The folder for a mapped id; "" when the system gives none.
std::string standardFolderPath(int id)
{
    std::string home = homeFolder();
    auto inHome = [&](const char* key, const char* fallback) -> std::string {
        if (home.empty())
            return "";
        std::string dir = userDirectory(home, key);
        return dir.empty() ? home + "/" + fallback : dir;
    };
    switch (id) {
    case CSIDL_PERSONAL:
        return inHome("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_MYVIDEO:
        return inHome("XDG_VIDEOS_DIR", "Videos");
    case CSIDL_MYPICTURES:
        return inHome("XDG_PICTURES_DIR", "Pictures");
    case CSIDL_COMMON_DOCUMENTS:
        return inHome("XDG_PUBLICSHARE_DIR", "Public");
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: {
        std::string data = environment("XDG_DATA_HOME");
        if (!data.empty() && data[0] == '/')
            return data;
        return home.empty() ? "" : home + "/.local/share";
    }
    case CSIDL_COMMON_APPDATA: {
        std::string dirs = environment("XDG_DATA_DIRS");
        std::string first = dirs.substr(0, dirs.find(':'));
        return !first.empty() && first[0] == '/' ? first : "/usr/local/share";
    }
    case CSIDL_PROGRAM_FILES:
        return "/opt";
    }
    return "";
}

// The number the folder lookup reports for a mapped id; 0 for ids it does not map.
int searchPathNumber(int id)
{
    switch (id) {
    case CSIDL_PERSONAL: return 9;        // documents
    case CSIDL_MYVIDEO: return 17;        // movies
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA:
    case CSIDL_COMMON_APPDATA: return 14; // application support
    case CSIDL_PROGRAM_FILES: return 1;   // applications
    case CSIDL_MYPICTURES: return 19;     // pictures
    case CSIDL_COMMON_DOCUMENTS: return 21; // shared public
    }
    return 0;
}

[[noreturn]] void noFolder(int id)
{
    throw ENSFileManagerException(rtl::Format(u"Could not retrieve folder for ID %d", { searchPathNumber(id) }));
}

// Resolves "." and ".." and repeated "/" of an absolute path, without asking the file system.
String normalisedAbsolute(StringView path)
{
    String absolute(path);
    if (absolute.empty() || absolute[0] != u'/') {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return String();
        absolute = rtl::FromSystemPath(cwd) + u"/" + absolute;
    }
    std::vector<String> parts;
    for (String& part : SplitString(absolute, u'/').Items) {
        if (part.empty() || part == u".")
            continue;
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    String out;
    for (const String& part : parts)
        out += u"/" + part;
    return out.empty() ? String(u"/") : out;
}

}

String GetSpecialFolder(int id, bool create)
{
    if (id == CSIDL_PROFILE) {
        std::string home = homeFolder();
        return withTrailingSlash(rtl::FromSystemPath(home.empty() ? "/" : home));
    }
    if (searchPathNumber(id) == 0)
        return withTrailingSlash(programFolder());

    std::string path = standardFolderPath(id);
    if (path.empty())
        noFolder(id);
    String folder = rtl::FromSystemPath(path);
    if (create && !ForceDirectories(folder))
        noFolder(id);
    return withTrailingSlash(folder);
}

String GetMyDocumentsFolder()
{
    return GetSpecialFolder(CSIDL_PERSONAL, true);
}

bool ForceDirectories(StringView path)
{
    if (path.empty())
        throw rtl::EInOutError(u"Unable to create directory", 3);
    String p(path);
    if (p.size() > 1 && p.back() == u'/')
        p.pop_back();
    if (rtl::DirectoryExists(p))
        return true;
    p = normalisedAbsolute(p);
    if (p.empty() || p == u"/")
        return rtl::DirectoryExists(u"/");
    String parent = p.substr(0, p.rfind(u'/') + 1);
    return ForceDirectories(parent) && CreateDirectoryPosix(p);
}

bool CreateDirectoryPosix(StringView path)
{
    // 0775 less the umask, and no chmod afterwards: a folder (or file) that is already
    // there keeps its mode, and the user's umask decides who may write the new folder.
    return ::mkdir(rtl::ToSystemPath(path).c_str(), 0775) == 0;
}

String ExtractFileNameWithoutExt(StringView path)
{
    StringView name = path.substr(path.rfind(u'/') + 1);
    return String(name.substr(0, name.rfind(u'.')));
}

String CreateGUIDString()
{
    uint8_t bytes[16];
    try {
        std::random_device random;
        for (size_t i = 0; i < sizeof bytes; i += 4) {
            uint32_t r = random();
            for (int k = 0; k < 4; ++k)
                bytes[i + k] = static_cast<uint8_t>(r >> (8 * k));
        }
    } catch (const std::exception&) {
        return String();
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    String out = u"{";
    for (size_t i = 0; i < sizeof bytes; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out.push_back(u'-');
        out += rtl::IntToHex(bytes[i], 2);
    }
    out.push_back(u'}');
    return out;
}

}
