// VLMac.ZipForge: a working subset of the ZipForge zip component's interface, over libzip
// (deflate through zlib): open archives from a file or a stream, list entries with
// masks, extract an entry into a stream, add an entry from a range of a stream.
#pragma once

#include "platform/rtl/Component.h"
#include "platform/rtl/Streams.h"

#include <memory>

namespace vlmac {

// Errors of the zip file itself: a damaged or unreadable archive, an invalid mode, an
// entry larger than the caller allows.
RTL_EXCEPTION_CLASS(EZipException, rtl::Exception);

class TZipForge;

// The component's error: the pack's text for the native code, after "<name>: " when the
// component has a name, then " - Native error: " and the code in five digits.
class EZFException : public rtl::Exception {
public:
    EZFException(int NativeError, const TZipForge* Component);
    rtl::String ClassName() const override { return u"EZFException"; }
    int NativeError;
};

enum TZFCompressionLevel { clNone, clFastest, clNormal, clMax };

// The zip file's open modes.
enum TZipMode { zmClosed, zmRead, zmReadWrite, zmWrite };

struct TInternalSearchRec {
    int32_t ItemNo = 0;          // index of the entry last examined
    rtl::String CFindMask;       // the mask with "\" turned into "/"
    bool FWildCards = false;
    int32_t FFindAttr = 0;
    rtl::String ExclusionMask;
    bool UseProperties = false;
};

// One entry as FindFirst / FindNext report it.
struct TZFArchiveItem {
    rtl::String FileName;          // without its folder part
    rtl::String StoredPath;        // the folder part, up to and including the last "/"
    int64_t CompressedSize = 0;
    int64_t UncompressedSize = 0;
    double CompressionRate = 0;    // (1 - compressed / uncompressed) * 100; set when uncompressed > 0
    bool Encrypted = false;
    uint16_t LastModFileDate = 0;  // DOS date
    uint16_t LastModFileTime = 0;  // DOS time
    int64_t CRC = 0;
    uint64_t ExternalFileAttributes = 0;
    std::string Comment;           // in the system's default 8-bit code page
    TInternalSearchRec Handle;
};

class TZipArchive;

// The archive operations expect an archive opened by one of the open operations; before
// that and after CloseArchive there is none: FileCount is 0, FindFirst finds nothing, and
// ExtractToStream and AddFromStream raise EZFException 6.
class TZipForge : public rtl::TComponent {
    RTL_CLASS(TZipForge, rtl::TComponent)
public:
    // The largest entry ExtractToStream writes unless told otherwise.
    static constexpr int64_t DefaultMaxExtractSize = int64_t(1) << 30;

    // Made with rtl::New<TZipForge>(owner); the owner frees it.
    explicit TZipForge(rtl::TComponent* AOwner);
    // Closes the archive, writing what was added; errors are lost here, so callers that
    // must know call CloseArchive first.
    ~TZipForge() override;

    // Every open first closes an archive that is open, writing what was added to it.
    // FileName for reading and writing (it must exist).
    void OpenArchive();
    // FileName with a file open mode (sharing bits ignored): fmCreate writes a new archive,
    // fmOpenRead reads, fmOpenReadWrite updates; any other mode raises EZipException
    // "Invalid argument".
    void OpenArchive(uint16_t Mode);
    // The archive in the stream from its position on: a new one when Create, else updated.
    void OpenArchive(rtl::TStream& Stream, bool Create);
    void OpenReadOnly(rtl::TStream& Stream);
    // Writes what was added (to the file or stream) and closes.
    void CloseArchive();
    bool InUpdate() const { return true; }

    // Writes the entry's bytes at the stream's position. An entry that the archive lacks
    // raises EZFException 6; one larger than MaxSize raises EZipException before more
    // than MaxSize bytes are written.
    void ExtractToStream(rtl::StringView FileName, rtl::TStream& Stream, int64_t MaxSize = DefaultMaxExtractSize);
    // Adds an entry of the bytes [Position, Position + Count) of the stream (Count 0: to its
    // end), stored when CompressionLevel is clNone, else deflated. An entry of the same
    // name is replaced; an added entry can be extracted at once. A position outside the
    // stream, a negative Count or one reaching past the stream's end raises EZipException. CopyToBuffer and Attr are accepted
    // and not used.
    void AddFromStream(rtl::StringView FileName, rtl::TStream& Stream, bool CopyToBuffer = true, int64_t Position = 0,
                       int64_t Count = 0, int32_t Attr = 0, double DateTime = 0);
    // Entries whose folder part equals the mask's (ignoring case) and whose name matches
    // the mask's name part (fnmatch, case-sensitive, brackets literal; "*.*" matches all).
    bool FindFirst(rtl::StringView FileMask, TZFArchiveItem& F, int32_t SearchAttr = 0,
                   rtl::StringView ExclusionMask = {});
    bool FindNext(TZFArchiveItem& F);
    int GetFileCount() const;

    rtl::String FileName;
    bool UnicodeFileNames = true;   // nothing consults it: names are always UTF-8
    TZFCompressionLevel GetCompressionLevel() const { return FCompressionLevel; }
    void SetCompressionLevel(TZFCompressionLevel value) { FCompressionLevel = value; }

private:
    void open(std::unique_ptr<TZipArchive> archive);
    void closeOpenArchive();
    bool findFrom(int32_t index, TZFArchiveItem& F);

    std::unique_ptr<TZipArchive> FZip;
    TZFCompressionLevel FCompressionLevel = clNormal;
};

// True when the name matches the mask as FindFirst compares name parts.
bool ZipMaskMatches(rtl::StringView mask, rtl::StringView name);

}
