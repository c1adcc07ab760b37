#include "vlmac/VLMacUtils.h"

#include <algorithm>

namespace vlmac {

TVLMacClippedStream::TVLMacClippedStream(rtl::TStream& RefStream, int64_t Start, int64_t ASize)
    : FStartPos(Start)
    , FSize(ASize)
    , FPosition(Start)
    , FStream(RefStream)
{
}

int64_t TVLMacClippedStream::Read(void* buffer, int64_t count)
{
    if (FPosition < 0 || count < 0)
        return 0;
    int64_t left = FStartPos + FSize - FPosition;
    if (left <= 0)
        return 0;
    // Read where this stream stands, not wherever the underlying one was left: it may not
    // be at the start of the range yet, or someone else may have moved it.
    FStream.SetPosition(FPosition);
    int64_t read = FStream.Read(buffer, std::min(count, left));
    FPosition += read;
    return read;
}

int64_t TVLMacClippedStream::Write(const void*, int64_t)
{
    return 0;
}

int64_t TVLMacClippedStream::Seek(int64_t offset, rtl::TSeekOrigin origin)
{
    switch (origin) {
    case rtl::TSeekOrigin::soBeginning: FPosition = FStartPos + offset; break;
    case rtl::TSeekOrigin::soCurrent: FPosition += offset; break;
    case rtl::TSeekOrigin::soEnd: FPosition = FStartPos + FSize - offset; break;
    }
    FPosition = std::clamp(FPosition, FStartPos, FStartPos + FSize);
    FStream.SetPosition(FPosition);
    return FStream.GetPosition() - FStartPos;
}

}
