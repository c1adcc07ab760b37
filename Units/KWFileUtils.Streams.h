// KWFileUtils, streams: the clipped stream, 8-bit character helpers for every stream, and
// the nameless temporary file.
#pragma once

#include "platform/rtl/Streams.h"
#include "vlmac/VLMacUtils.h"

#include <bitset>
#include <string>

namespace vlmac {

// A read-only window onto [Start, Start + ASize) of another stream (see
// TVLMacClippedStream); the 8-bit helpers below work on it as on any stream.
class TClippedStream : public TVLMacClippedStream {
    RTL_CLASS(TClippedStream)
public:
    using TVLMacClippedStream::TVLMacClippedStream;
};

// ---- 8-bit characters (TStreamHelper) -------------------------------------------------
// Bytes of the system's default 8-bit code page, with no length and no terminator.

using TSysCharSet = std::bitset<256>;

void WriteAnsiChar(rtl::TStream& stream, char Value);
void WriteAnsiString(rtl::TStream& stream, std::string_view Value);
// The next byte; 0 (reading nothing) at the end.
char ReadAnsiChar(rtl::TStream& stream);
// The next byte, leaving the position where it was; 0 at the end.
char PeekAnsiChar(rtl::TStream& stream);
// The bytes up to and including the first StopChar, or to the end; the position is after them.
std::string ReadAnsiStringUntil(rtl::TStream& stream, char StopChar);
// The bytes while each is in AllowedChars; the position is at the first byte that is not.
std::string ReadAnsiStringWhile(rtl::TStream& stream, const TSysCharSet& AllowedChars);
// Everything from the position to the end.
std::string ReadAnsiStringAll(rtl::TStream& stream);

// ---- TKWTemporaryFile -----------------------------------------------------------------

// A stream on a new file whose name is removed at once: the data lives only as long as
// the stream. The file is created exclusively and readable by the user only: an
// existing file of that name is never opened or truncated. Raises EFCreateError
// "Cannot create file %s" when the file cannot be created.
class TKWTemporaryFile : public rtl::THandleStream {
    RTL_CLASS(TKWTemporaryFile)
public:
    explicit TKWTemporaryFile(const rtl::String& FileName);
    ~TKWTemporaryFile() override;
};

}
