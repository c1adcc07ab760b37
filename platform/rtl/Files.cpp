#include "platform/rtl/Files.h"

#include "platform/rtl/SysUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <random>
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

std::string temporarySibling(const std::string& target)
{
    thread_local std::mt19937_64 random { std::random_device {}() };
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = target + ".tmp-";
    for (int i = 0; i < 8; ++i)
        name.push_back(kAlphabet[random() % (sizeof kAlphabet - 1)]);
    return name;
}

}

std::string ReadFileBytes(const String& fileName)
{
    std::string path = ToSystemPath(fileName);
    Fd file { ::open(path.c_str(), O_RDONLY | O_CLOEXEC) };
    struct stat st;
    int error = file.fd < 0 ? errno : 0;
    if (!error && ::fstat(file.fd, &st) != 0)
        error = errno;
    if (!error && !S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (error)
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s", { fileName, SysErrorMessage(error) }));
    // Room for one byte more than the status promises: a read that fills exactly the
    // promised size and no more has met the end, without a further read to learn it. A file
    // that grew meanwhile fills the spare byte and is read on to its end.
    const size_t expected = static_cast<size_t>(st.st_size);
    std::string bytes(expected + 1, '\0');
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
    return bytes;
}

bool WriteFileReplacing(const String& fileName, std::string_view bytes, const std::function<bool()>& mayReplace)
{
    std::string target = ToSystemPath(fileName);
    struct stat existing;
    bool hadTarget = ::stat(target.c_str(), &existing) == 0;
    if (hadTarget && S_ISDIR(existing.st_mode))
        cannotCreate(fileName, EISDIR);
    if (hadTarget && S_ISREG(existing.st_mode) && mayReplace && !mayReplace())
        return false;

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
