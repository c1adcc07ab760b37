#include "platform/rtl/Files.h"

#include "platform/rtl/SysUtils.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

// Closes a descriptor on scope exit.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

[[noreturn]] void cannotCreate(const String& fileName, int error)
{
    throw EFCreateError(Format(u"Cannot create file \"%s\". %s", { fileName, SysErrorMessage(error) }));
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A hidden name of its own beside the target: ".tmp-" and eight characters. It is short,
// so it fits the folder wherever the target's name does, however long that is.
std::string temporarySibling(const std::string& target)
{
    thread_local std::mt19937_64 random { std::random_device {}() };
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    name += ".tmp-";
    for (int i = 0; i < 8; ++i)
        name.push_back(kAlphabet[random() % (sizeof kAlphabet - 1)]);
    return name;
}

}

std::string ReadFileBytes(const String& fileName)
{
    std::string bytes;
    ReadFileBytes(fileName, bytes);
    return bytes;
}

void ReadFileBytes(const String& fileName, std::string& bytes)
{
    std::string path = ToSystemPath(fileName);
    // Without waiting: a named pipe would wait in the open for a writer that never comes.
    // Its kind is known once it is open, and only a regular file is read.
    Fd file { ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) };
    struct stat st;
    int error = file.fd < 0 ? errno : 0;
    if (!error && ::fstat(file.fd, &st) != 0)
        error = errno;
    if (!error && !S_ISREG(st.st_mode)) {
        if (!S_ISDIR(st.st_mode))
            throw EFOpenError(Format(u"Cannot open file \"%s\". Not a regular file", { fileName }));
        error = EISDIR;
    }
    if (error)
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s", { fileName, SysErrorMessage(error) }));
    // Room for one byte more than the status promises: a read that fills exactly the
    // promised size and no more has met the end, without a further read to learn it. A file
    // that grew meanwhile fills the spare byte and is read on to its end.
    const size_t expected = static_cast<size_t>(st.st_size);
    bytes.clear();
    bytes.resize(expected + 1);
    size_t got = 0;
    while (true) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw EReadError(Format(u"Cannot read file \"%s\". %s", { fileName, SysErrorMessage(errno) }));
        }
        got += static_cast<size_t>(n);
        if (n == 0 || (got == expected && bytes.size() == expected + 1))
            break;
    }
    bytes.resize(got);
}

namespace {

enum class NewFileResult { Written, TargetExists, NotDone };

// Writes a target that does not exist yet as an unnamed file in its folder, linked into
// place once it is whole: one directory entry instead of a named temporary file and a
// rename. linkat never replaces, so a target that appeared meanwhile (or a dangling link)
// gives TargetExists. Anything this way cannot do (no O_TMPFILE on vfat, exFAT, NFS, CIFS,
// some FUSE and overlay file systems, old kernels; no /proc; a folder that is not there
// or not writable) gives NotDone, and the named way decides what happens and says why.
NewFileResult writeNewFile(const String& fileName, const std::string& target, std::string_view bytes)
{
    const size_t slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    // Mode 0666 less the umask, as a file made by open(O_CREAT) gets. No O_EXCL: that
    // would forbid the link below.
    Fd file { ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) };
    if (file.fd < 0)
        return NewFileResult::NotDone;
    if (!writeAll(file.fd, bytes))
        throw EWriteError(Format(u"Cannot write file \"%s\". %s", { fileName, SysErrorMessage(errno) }));
    // Linked through the descriptor itself where the kernel lets this process (Linux 6.10
    // on for the file's opener, older ones with CAP_DAC_READ_SEARCH): that spares the walk
    // through /proc. Elsewhere it answers ENOENT or EPERM, and the /proc name serves.
    int linked = ::linkat(file.fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && (errno == ENOENT || errno == EPERM)) {
        char procPath[32];
        std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", file.fd);
        linked = ::linkat(AT_FDCWD, procPath, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (linked != 0)
        return errno == EEXIST ? NewFileResult::TargetExists : NewFileResult::NotDone;
    return NewFileResult::Written;
}

// 0 when this process may open the existing file for writing, else the reason. The
// owner's write bit settles it without a system call in the usual case.
int writeDenied(const std::string& target, const struct stat& status)
{
    const uid_t user = ::geteuid();
    if (user == 0 || (status.st_uid == user && (status.st_mode & S_IWUSR)))
        return 0;
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

enum class ExistingTarget { Holds, Differs, Missing, LookFurther };

// Whether an existing target already holds exactly `bytes`. Holds or Differs only for a
// regular file this process may write (`status` then has its status), Missing when
// nothing has the name; every other case (a link, no permission, not a regular file)
// gives LookFurther, and the path-based look decides and reports as it always has. The
// file is opened for reading only, so that a watcher of the folder sees no write.
ExistingTarget compareWithTarget(const std::string& target, std::string_view bytes, struct stat& status)
{
    // O_NONBLOCK: a pipe at the name must not stop the run in the open.
    Fd file { ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) };
    if (file.fd < 0 && errno == ENOENT)
        return ExistingTarget::Missing;
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode) || writeDenied(target, status))
        return ExistingTarget::LookFurther;
    if (static_cast<uint64_t>(status.st_size) != bytes.size())
        return ExistingTarget::Differs;
    // One byte more than expected tells a file that grew meanwhile.
    thread_local std::string held;
    held.resize(bytes.size() + 1);
    size_t got = 0;
    while (got < held.size()) {
        ssize_t n = ::read(file.fd, held.data() + got, held.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
        // A regular file reads short only at its end.
        if (got == bytes.size())
            break;
    }
    return got == bytes.size() && std::string_view(held.data(), got) == bytes ? ExistingTarget::Holds
                                                                             : ExistingTarget::Differs;
}

}

bool WriteFileReplacing(const String& fileName, std::string_view bytes, const std::function<bool()>& mayReplace)
{
    std::string target = ToSystemPath(fileName);
    // Whether the last target written by this thread was there already: a run into an
    // empty folder goes the unnamed way without looking at each target first, a run over
    // existing songs looks at each target first, leaves one that already holds the bytes
    // as it is and replaces the others.
    thread_local bool lastTargetExisted = false;
    bool triedNew = false;
    if (!lastTargetExisted) {
        triedNew = true;
        switch (writeNewFile(fileName, target, bytes)) {
        case NewFileResult::Written:
            return true;
        case NewFileResult::TargetExists:
            lastTargetExisted = true;
            break;
        case NewFileResult::NotDone:
            break;
        }
    }

    struct stat existing;
    bool hadTarget = false;
    bool known = false; // `existing` and `hadTarget` are settled, the target may be written
    if (lastTargetExisted) {
        switch (compareWithTarget(target, bytes, existing)) {
        case ExistingTarget::Holds:
            // Nothing to write: the song is already there as a whole. The question is still
            // asked, as for any existing song.
            return !mayReplace || mayReplace();
        case ExistingTarget::Differs:
            hadTarget = known = true;
            break;
        case ExistingTarget::Missing:
            if (!triedNew && writeNewFile(fileName, target, bytes) == NewFileResult::Written) {
                lastTargetExisted = false;
                return true;
            }
            break;
        case ExistingTarget::LookFurther:
            break;
        }
    }

    if (!known) {
        hadTarget = ::stat(target.c_str(), &existing) == 0;
        lastTargetExisted = hadTarget;
        if (hadTarget && S_ISDIR(existing.st_mode))
            cannotCreate(fileName, EISDIR);
    }
    if (hadTarget && S_ISREG(existing.st_mode)) {
        if (mayReplace && !mayReplace())
            return false;
        // A rename would replace a file that may not be written: it stays as it is.
        if (!known)
            if (int error = writeDenied(target, existing))
                cannotCreate(fileName, error);
    }

    std::string temp;
    Fd file;
    for (int attempt = 0; attempt < 16 && file.fd < 0; ++attempt) {
        temp = temporarySibling(target);
        file.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (file.fd < 0 && errno != EEXIST)
            cannotCreate(fileName, errno);
    }
    if (file.fd < 0)
        cannotCreate(fileName, EEXIST);

    int error = writeAll(file.fd, bytes) ? 0 : errno;
    if (!error && hadTarget)
        ::fchmod(file.fd, existing.st_mode & 07777);
    if (::close(file.fd) != 0 && !error)
        error = errno;
    file.fd = -1;
    if (error) {
        ::unlink(temp.c_str());
        throw EWriteError(Format(u"Cannot write file \"%s\". %s", { fileName, SysErrorMessage(error) }));
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temp.c_str());
        cannotCreate(fileName, error);
    }
    return true;
}

bool FileExists(const String& fileName)
{
    struct stat st;
    return ::stat(ToSystemPath(fileName).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const String& dirName)
{
    struct stat st;
    return ::stat(ToSystemPath(dirName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}
