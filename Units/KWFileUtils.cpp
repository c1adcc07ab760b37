#include "Units/KWFileUtils.h"

#include "platform/rtl/Files.h"
#include "vlmac/Windows.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vlmac {

// ---- [text files] ---------------------------------------------------------------------

namespace {

// The longest byte-order mark is three bytes; ten is what the original reads.
constexpr int64_t kMarkProbe = 10;

}

const rtl::TEncoding& GetStreamEncoding(rtl::TStream& stream)
{
    const int64_t position = stream.GetPosition();
    std::string head(kMarkProbe, '\0');
    head.resize(static_cast<size_t>(stream.Read(head.data(), kMarkProbe)));
    stream.SetPosition(position);
    const rtl::TEncoding* marked = rtl::TEncoding::GetBufferEncoding(head);
    return marked ? *marked : rtl::TEncoding::ANSI();
}

const rtl::TEncoding& GetFileEncoding(const String& fileName)
{
    rtl::TFileStream file(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    return GetStreamEncoding(file);
}

void LoadStringsDetectEncoding(rtl::TStringList& strings, const String& fileName)
{
    std::string bytes = rtl::ReadFileBytes(fileName);
    const rtl::TEncoding* marked = rtl::TEncoding::GetBufferEncoding(bytes);
    if (marked)
        strings.SetText(marked->GetString(std::string_view(bytes).substr(marked->GetPreamble().size())));
    else
        strings.SetText(rtl::TEncoding(kTextFileCodePage).GetString(bytes));
}

// ---- [replacing] ----------------------------------------------------------------------

namespace {

std::string pathOf(LPCWSTR name)
{
    return rtl::ToSystemPath(name ? StringView(name) : StringView());
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}

BOOL ReplaceFile(LPCWSTR lpReplacedFileName, LPCWSTR lpReplacementFileName, LPCWSTR lpBackupFileName, DWORD, void*,
                 void*)
{
    const std::string replaced = pathOf(lpReplacedFileName);
    const std::string replacement = pathOf(lpReplacementFileName);
    if (!exists(replaced))
        return failWith(ERROR_FILE_NOT_FOUND);

    if (lpBackupFileName) {
        const std::string backup = pathOf(lpBackupFileName);
        ::unlink(backup.c_str());
        if (::rename(replaced.c_str(), backup.c_str()) != 0)
            return failWith(ERROR_ACCESS_DENIED);
        if (::rename(replacement.c_str(), replaced.c_str()) != 0) {
            ::rename(backup.c_str(), replaced.c_str());
            return failWith(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
        }
        return TRUE;
    }

    // One rename replaces the old file: it stays whole until the new one has its name,
    // where deleting it first would lose it whenever the move then failed.
    if (::rename(replacement.c_str(), replaced.c_str()) != 0) {
        const bool heldByFolder = errno == EISDIR || errno == ENOTEMPTY || errno == EBUSY;
        return failWith(heldByFolder ? ERROR_UNABLE_TO_REMOVE_REPLACED : ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    }
    return TRUE;
}

bool ReplaceOrRenameFile(const String& targetName, const String& newFileName, const String& backupName)
{
    if (exists(rtl::ToSystemPath(targetName)))
        return ReplaceFile(targetName.c_str(), newFileName.c_str(), backupName.empty() ? nullptr : backupName.c_str(), 1,
                           nullptr, nullptr)
            != FALSE;
    return ::rename(rtl::ToSystemPath(newFileName).c_str(), rtl::ToSystemPath(targetName).c_str()) == 0;
}

String SafeSaveTempName(StringView fileName)
{
    const size_t slash = fileName.rfind(u'/');
    const size_t dot = fileName.rfind(u'.');
    const bool hasExtension = dot != StringView::npos && (slash == StringView::npos || dot > slash);
    return String(fileName.substr(0, hasExtension ? dot : fileName.size())) + u".$$$";
}

namespace {

// Closes the descriptor and removes the file unless the save got past writing.
struct TempFile {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TempFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!keep)
            ::unlink(path.c_str());
    }
};

int createExclusively(const std::string& path)
{
    constexpr int kFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(path.c_str(), kFlags, 0666);
    if (fd < 0 && errno == EEXIST) {
        // A leftover of an earlier failed save, or something planted: remove the name
        // (a link goes, never what it points to) and try once more, still exclusively.
        ::unlink(path.c_str());
        fd = ::open(path.c_str(), kFlags, 0666);
    }
    return fd;
}

}

bool SaveFileSafely(const String& fileName, const std::function<void(rtl::TStream&)>& write)
{
    // A target named like its own temporary file ("backup.$$$") must not be written over
    // before the new content is complete: it gets a temporary name one ".$$$" longer.
    String tempName = SafeSaveTempName(fileName);
    if (tempName == fileName)
        tempName += u".$$$";
    TempFile temp { rtl::ToSystemPath(tempName) };
    temp.fd = createExclusively(temp.path);
    if (temp.fd < 0) {
        const int error = errno;
        temp.keep = true;  // whatever holds the name is not ours
        throw rtl::EFCreateError(rtl::Format(u"Cannot create file \"%s\". %s", { tempName, rtl::SysErrorMessage(error) }));
    }

    rtl::THandleStream stream(temp.fd);
    write(stream);
    struct stat target;
    if (::stat(rtl::ToSystemPath(fileName).c_str(), &target) == 0 && S_ISREG(target.st_mode))
        ::fchmod(temp.fd, target.st_mode & 07777);
    // The data must be on the disk before the rename makes it the file.
    if (::fsync(temp.fd) != 0 || ::close(std::exchange(temp.fd, -1)) != 0)
        throw rtl::EWriteError(u"Stream write error");

    temp.keep = true;
    return ReplaceOrRenameFile(fileName, tempName, String());
}

// ---- [lists] --------------------------------------------------------------------------

int TLogicalSortWideStringList::CompareStrings(StringView a, StringView b) const
{
    return rtl::CompareText(a, b);
}

}
