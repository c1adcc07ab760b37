#include "Units/KWFileUtils.Streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace vlmac {

// ---- 8-bit characters -----------------------------------------------------------------

void WriteAnsiChar(rtl::TStream& stream, char Value)
{
    stream.WriteBuffer(&Value, 1);
}

void WriteAnsiString(rtl::TStream& stream, std::string_view Value)
{
    stream.WriteBuffer(Value.data(), static_cast<int64_t>(Value.size()));
}

char ReadAnsiChar(rtl::TStream& stream)
{
    char c = 0;
    stream.Read(&c, 1);
    return c;
}

char PeekAnsiChar(rtl::TStream& stream)
{
    char c = 0;
    // Step back only over a byte that was read: a peek at the end leaves the position.
    if (stream.Read(&c, 1) == 1)
        stream.Seek(-1, rtl::TSeekOrigin::soCurrent);
    return c;
}

namespace {

// Counts bytes from the position while `take` accepts them (`include` the first refused
// one too), then reads the counted bytes in one piece from where counting began.
template <class Take>
std::string readCounted(rtl::TStream& stream, Take take, bool includeStop)
{
    int64_t start = stream.GetPosition();
    int64_t count = 0;
    char c;
    while (stream.Read(&c, 1) == 1) {
        if (!take(c)) {
            if (includeStop)
                ++count;
            break;
        }
        ++count;
    }
    stream.SetPosition(start);
    std::string bytes(static_cast<size_t>(count), '\0');
    stream.ReadBuffer(bytes.data(), count);
    return bytes;
}

}

std::string ReadAnsiStringUntil(rtl::TStream& stream, char StopChar)
{
    return readCounted(stream, [StopChar](char c) { return c != StopChar; }, true);
}

std::string ReadAnsiStringWhile(rtl::TStream& stream, const TSysCharSet& AllowedChars)
{
    return readCounted(stream, [&AllowedChars](char c) { return AllowedChars.test(static_cast<unsigned char>(c)); },
                       false);
}

std::string ReadAnsiStringAll(rtl::TStream& stream)
{
    return stream.ReadRemaining();
}

// ---- TKWTemporaryFile -----------------------------------------------------------------

namespace {

int createExclusively(const rtl::String& fileName)
{
    int fd = ::open(rtl::ToSystemPath(fileName).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw rtl::EFCreateError(rtl::Format(u"Cannot create file %s", { fileName }));
    return fd;
}

}

TKWTemporaryFile::TKWTemporaryFile(const rtl::String& FileName)
    : rtl::THandleStream(createExclusively(FileName))
{
    // The open descriptor keeps the data; without a name nobody else can reach it, and
    // it goes when the stream closes.
    ::unlink(rtl::ToSystemPath(FileName).c_str());
}

TKWTemporaryFile::~TKWTemporaryFile()
{
    if (FHandle != -1)
        ::close(FHandle);
}

}
