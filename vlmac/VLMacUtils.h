// VLMac.VLMacUtils: a read-only window onto a range of another stream.
#pragma once

#include "platform/rtl/Streams.h"

namespace vlmac {

// The bytes [Start, Start + ASize) of another stream, which it does not own and must not
// outlive. Positions it reports are relative to Start; writing writes nothing.
class TVLMacClippedStream : public rtl::TStream {
    RTL_CLASS(TVLMacClippedStream)
public:
    TVLMacClippedStream(rtl::TStream& RefStream, int64_t Start, int64_t ASize);

    // At most the bytes left in the range, read at the clipped position.
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    // soEnd moves back from the end by a positive offset. The position stays within the
    // range; the underlying stream is moved to it.
    int64_t Seek(int64_t offset, rtl::TSeekOrigin origin) override;

protected:
    int64_t FStartPos;
    int64_t FSize;
    int64_t FPosition;   // absolute, in the underlying stream
    rtl::TStream& FStream;
};

}
