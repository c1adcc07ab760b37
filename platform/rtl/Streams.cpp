/*
 * Builds the stream base on three virtual primitives, Read, Write and Seek, then adds descriptor
 * streams over POSIX calls and a memory stream over a byte string. ReadBuffer and WriteBuffer loop
 * over short transfers and raise on a zero transfer; that is why the descriptor primitives report
 * a system error as 0. TFileStream opens its descriptor before its base is built and closes it
 * when destroyed.
 */
#include "platform/rtl/Streams.h"

#include "platform/rtl/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

int64_t TStream::GetSize()
{
    // Takes the size by seeking to the end, then back to the saved position, so the position is
    // unchanged.
    int64_t position = Seek(0, TSeekOrigin::soCurrent);
    int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(position, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(int64_t)
{
}

void TStream::ReadBuffer(void* buffer, int64_t count)
{
    auto* p = static_cast<char*>(buffer);
    while (count > 0) {
        int64_t n = Read(p, count);
        // Zero or fewer bytes means the stream ended or failed; a short but positive read just
        // loops again.
        if (n <= 0)
            throw EReadError(u"Stream read error");
        p += n;
        count -= n;
    }
}

void TStream::WriteBuffer(const void* buffer, int64_t count)
{
    auto* p = static_cast<const char*>(buffer);
    while (count > 0) {
        int64_t n = Write(p, count);
        if (n <= 0)
            throw EWriteError(u"Stream write error");
        p += n;
        count -= n;
    }
}

int64_t TStream::CopyFrom(TStream& source, int64_t count)
{
    // A count of 0 rewinds the source and copies all of it: a source of size 10 copies 10 bytes
    // from position 0.
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    int64_t total = count;
    char buf[65536];
    while (count > 0) {
        // Copies in chunks of at most 64 KiB: 150000 bytes go as 65536, 65536 and 18928.
        int64_t n = std::min<int64_t>(count, sizeof buf);
        source.ReadBuffer(buf, n);
        WriteBuffer(buf, n);
        count -= n;
    }
    return total;
}

std::string TStream::ReadRemaining()
{
    std::string out;
    char buf[65536];
    while (true) {
        int64_t n = Read(buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

// ---- THandleStream ------------------------------------------------------------------

int64_t THandleStream::Read(void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    ssize_t n;
    // Retries when a signal interrupts the call.
    do
        n = ::read(FHandle, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    // An error reads as 0 bytes, which ReadBuffer raises as a read error.
    return n < 0 ? 0 : n;
}

int64_t THandleStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    ssize_t n;
    do
        n = ::write(FHandle, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? 0 : n;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
    off_t r = ::lseek(FHandle, offset, whence);
    return r < 0 ? -1 : r;
}

void THandleStream::SetSize(int64_t newSize)
{
    // The position is taken before truncating, so it can be pulled back inside a file that was
    // made shorter.
    int64_t position = GetPosition();
    if (::ftruncate(FHandle, newSize) != 0)
        throw EStreamError(SysErrorMessage(errno));
    if (position > newSize)
        SetPosition(newSize);
}

// ---- TFileStream --------------------------------------------------------------------

namespace {

int openFile(const String& fileName, uint16_t mode)
{
    std::string path = ToSystemPath(fileName);
    // fmCreate fills the whole high byte, so no share bits can look like it; only the low two bits
    // choose the access.
    if ((mode & 0xFF00) == fmCreate) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw EFCreateError(Format(u"Cannot create file \"%s\". %s", { fileName, SysErrorMessage(errno) }));
        return fd;
    }
    int access = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    int fd = ::open(path.c_str(), access | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    struct stat st;
    // A directory can be opened read-only, so it is closed and refused with EISDIR.
    if (!error && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
    }
    if (error)
        throw EFOpenError(Format(u"Cannot open file \"%s\". %s", { fileName, SysErrorMessage(error) }));
    return fd;
}

}

TFileStream::TFileStream(const String& fileName, uint16_t mode)
    : THandleStream(openFile(fileName, mode))
    , FFileName(fileName)
{
}

TFileStream::~TFileStream()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

// ---- TMemoryStream ------------------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count)
{
    int64_t available = static_cast<int64_t>(FData.size()) - FPosition;
    // Reads no more than what remains; a position at or past the end reads 0 bytes.
    int64_t n = std::clamp<int64_t>(count, 0, std::max<int64_t>(available, 0));
    if (n > 0)
        std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count)
{
    if (count <= 0)
        return 0;
    // Writing past the end grows the data, and the gap fills with zero bytes through resize.
    size_t end = static_cast<size_t>(FPosition + count);
    if (end > FData.size())
        FData.resize(end);
    std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
    FPosition += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPosition : GetSize();
    // A seek is clamped at 0 but may go past the end, where the next write extends the data.
    FPosition = std::max<int64_t>(0, base + offset);
    return FPosition;
}

void TMemoryStream::SetSize(int64_t newSize)
{
    FData.resize(static_cast<size_t>(std::max<int64_t>(newSize, 0)));
    FPosition = std::min<int64_t>(FPosition, GetSize());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    // Loads the whole source from its start, whatever its position was.
    source.SetPosition(0);
    FData = source.ReadRemaining();
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& fileName)
{
    FData = ReadFileBytes(fileName);
    FPosition = 0;
}

void TMemoryStream::SaveToStream(TStream& dest) const
{
    dest.WriteBuffer(FData.data(), static_cast<int64_t>(FData.size()));
}

void TMemoryStream::SaveToFile(const String& fileName) const
{
    // fmCreate makes the file, or truncates an existing one, before the bytes are written.
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

}
