/*
 * Implements a zip archive component on libzip, with each open archive held wholly in memory.
 * TZipForge reads a file, or the rest of a stream from its current position, into a TZipArchive.
 * TZipArchive hands those bytes to libzip as a buffer source and keeps the bytes of added entries
 * beside it. Closing the archive (explicitly, on reopening, or in the destructor) writes libzip's
 * rebuilt buffer back to the file, or over the stream from the recorded start. Lookup and
 * FindFirst/FindNext walk entries by index, matching the folder with CompareText and the name with
 * a wildcard mask.
 */
#include "vlmac/ZipForge.h"

#include "vlmac/VLMacUtils.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fnmatch.h>
#include <map>
#include <memory>
#include <vector>
#include <zip.h>

namespace vlmac {

using rtl::String;
using rtl::StringView;

// ---- EZFException ---------------------------------------------------------------------

namespace {

// The pack's texts by native error code.
rtl::String zipForgeErrorText(int code)
{
    // Only code 6 has its own text; every other code reads as an unknown error.
    switch (code) {
    case 6: return u"Unexpected nil pointer";
    default: return u"Unknown error";
    }
}

// For code 6 and a component named Zip1 this gives "Zip1: Unexpected nil pointer - Native error:
// 00006"; an unnamed or null component drops the prefix.
rtl::String zipForgeMessage(int code, const TZipForge* component)
{
    rtl::String text = zipForgeErrorText(code);
    if (component && !component->GetName().empty())
        text = rtl::Format(u"%s: %s", { component->GetName(), text });
    return text + u" - Native error: " + rtl::Format(u"%.5d", { code });
}

}

// NativeError keeps the raw code, so callers can test it without parsing the message.
EZFException::EZFException(int nativeError, const TZipForge* component)
    : rtl::Exception(zipForgeMessage(nativeError, component))
    , NativeError(nativeError)
{
}

// ---- TZipArchive ----------------------------------------------------------------------

namespace {

[[noreturn]] void zipFailed(const char* text)
{
    throw EZipException(rtl::FromUtf8(text));
}

// The text is copied before zip_error_fini, because the string from zip_error_strerror belongs to
// the error.
[[noreturn]] void zipFailed(zip_error_t& error)
{
    rtl::String text = rtl::FromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    throw EZipException(text);
}

// The end-of-central-directory record alone: an archive without entries.
const std::string emptyArchive = std::string("PK\x05\x06", 4) + std::string(18, '\0');

// A calendar date-time (days since 30 December 1899, local time) as time_t.
time_t dateTimeToTime(double dateTime)
{
    // The integer part counts days and the fraction is the time of day: 45000.75 is day 45000 at
    // 64800 seconds, 18:00; floor keeps negative values on the earlier day.
    double days = std::floor(dateTime);
    long seconds = std::lround((dateTime - days) * 86400.0);
    // Civil date from a day count (days since 1970-01-01).
    long z = static_cast<long>(days) - 25569 + 719468;
    // Shifting by 719468 counts days from a March-first origin, so leap days fall at the end of
    // each year; an era is a 400-year block of 146097 days, and subtracting 146096 first makes the
    // division round down for negative counts.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // yoe lies in 0..399; the three corrections remove the leap days of the era so far before
    // dividing by 365.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March as 0..11, so 10 and 11 are January and February.
    long mp = (5 * doy + 2) / 153;
    std::tm tm {};
    tm.tm_mday = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    tm.tm_mon = static_cast<int>(mp < 10 ? mp + 2 : mp - 10);
    // January and February belong to the next civil year. Traced for day 25569: era 4, doe 135080,
    // yoe 369, doy 306, mp 10, so mday 1, month 0, year 70, the Unix epoch's day.
    tm.tm_year = static_cast<int>(yoe + era * 400 + (tm.tm_mon < 2 ? 1 : 0) - 1900);
    // A fraction that rounds up to 86400 seconds gives hour 24, which mktime normalizes into the
    // next day.
    tm.tm_hour = static_cast<int>(seconds / 3600);
    tm.tm_min = static_cast<int>(seconds / 60 % 60);
    tm.tm_sec = static_cast<int>(seconds % 60);
    // A value of -1 lets mktime decide whether daylight saving applies, so the fields are read as
    // local time.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}

// One open archive, held in memory: libzip works on a buffer holding the archive's bytes
// and writes the changed archive back into it on close, which then goes to the file or
// the stream the archive came from.
class TZipArchive {
public:
    // The buffer source is created with freep 0, so libzip neither copies nor frees FBytes, and
    // FBytes must stay unchanged while the source lives.
    TZipArchive(std::string bytes, TZipMode mode) : FBytes(std::move(bytes)), FMode(mode)
    {
        if (mode == zmClosed)
            zipFailed("Invalid argument");
        zip_error_t error;
        zip_error_init(&error);
        FSource = zip_source_buffer_create(FBytes.data(), FBytes.size(), 0, &error);
        if (!FSource)
            zipFailed(error);
        // Write mode truncates whatever the buffer held; read-write creates an archive when the
        // buffer is empty.
        int flags = mode == zmRead ? ZIP_RDONLY : mode == zmWrite ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CREATE;
        FZip = zip_open_from_source(FSource, flags, &error);
        if (!FZip) {
            // No archive took ownership of the source yet, so it is freed here before throwing.
            zip_source_free(FSource);
            zipFailed(error);
        }
        // The archive releases the source when it closes; keep it to read the result.
        zip_source_keep(FSource);
    }

    // Discarding drops unsaved changes; only Close writes anything. The source is freed in the
    // body, before FBytes is destroyed, balancing zip_source_keep.
    ~TZipArchive()
    {
        if (FZip)
            zip_discard(FZip);
        zip_source_free(FSource);
    }

    void SetFileTarget(String fileName) { FFileName = std::move(fileName); }
    // Close prefers the stream target whenever one is set.
    void SetStreamTarget(rtl::TStream& stream, int64_t start)
    {
        FStream = &stream;
        FStreamStart = start;
    }

    // Writes the changed archive to its file or stream; reading needs nothing written.
    void Close()
    {
        // A second Close is a no-op, because every path below leaves FZip null.
        if (!FZip)
            return;
        if (FMode == zmRead) {
            zip_discard(FZip);
            FZip = nullptr;
            return;
        }
        // libzip writes no archive at all when none has entries, so the 22-byte
        // end-of-central-directory record is written in its place.
        bool empty = zip_get_num_entries(FZip, 0) == 0;
        if (empty) {
            zip_discard(FZip);
        } else if (zip_close(FZip) < 0) {
            String text = rtl::FromUtf8(zip_strerror(FZip));
            zip_discard(FZip);
            FZip = nullptr;
            throw EZipException(text);
        }
        FZip = nullptr;
        std::string bytes = empty ? emptyArchive : sourceBytes();
        if (FStream) {
            // Truncating at the start first means a shorter archive leaves no old tail, while
            // bytes before the start stay as they were.
            FStream->SetSize(FStreamStart);
            FStream->SetPosition(FStreamStart);
            FStream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        } else {
            rtl::WriteFileReplacing(FFileName, bytes);
        }
    }

    // With no open handle the count is 0.
    int Count() const { return FZip ? static_cast<int>(zip_get_num_entries(FZip, 0)) : 0; }

    String Name(int index) const
    {
        // ZIP_FL_ENC_GUESS returns names converted to UTF-8 from their guessed stored encoding; a
        // null result, such as for a bad index, becomes an empty string.
        const char* name = zip_get_name(FZip, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_GUESS);
        return name ? rtl::FromUtf8(name) : String();
    }

    // A linear scan with exact comparison: the first equal name wins and -1 means none.
    int IndexOf(StringView name) const
    {
        for (int i = 0; i < Count(); ++i)
            if (Name(i) == name)
                return i;
        return -1;
    }

    zip_stat_t Stat(int index) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(FZip, static_cast<zip_uint64_t>(index), 0, &st) < 0)
            zipFailed(zip_strerror(FZip));
        return st;
    }

    std::string Comment(int index) const
    {
        zip_uint32_t length = 0;
        const char* comment = zip_file_get_comment(FZip, static_cast<zip_uint64_t>(index), &length, ZIP_FL_ENC_GUESS);
        if (!comment)
            return {};
        // The UTF-8 comment is turned into bytes of the system's default code page; an entry
        // without a comment gives an empty string.
        return rtl::UnicodeToCodePage(rtl::FromUtf8(std::string_view(comment, length)), rtl::DefaultSystemCodePage());
    }

    uint32_t ExternalAttributes(int index) const
    {
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(FZip, static_cast<zip_uint64_t>(index), 0, &opsys, &attributes);
        return attributes;
    }

    // Copies the entry's bytes to the stream, never more than `maxSize` of them.
    void Extract(int index, rtl::TStream& out, int64_t maxSize) const
    {
        // libzip reads only what the archive held when it was opened; an entry added
        // since is read from the bytes it was added with.
        if (auto added = FAdded.find(static_cast<zip_uint64_t>(index)); added != FAdded.end()) {
            if (static_cast<int64_t>(added->second->size()) > maxSize)
                tooLarge();
            out.WriteBuffer(added->second->data(), static_cast<int64_t>(added->second->size()));
            return;
        }
        zip_stat_t st = Stat(index);
        // Sizes known from the stat are refused before anything is written; the running check
        // below covers entries whose size the stat leaves unknown.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > static_cast<zip_uint64_t>(maxSize))
            tooLarge();
        zip_file_t* file = zip_fopen_index(FZip, static_cast<zip_uint64_t>(index), 0);
        if (!file)
            zipFailed(zip_strerror(FZip));
        char buffer[65536];
        int64_t total = 0;
        try {
            for (;;) {
                zip_int64_t read = zip_fread(file, buffer, sizeof buffer);
                if (read < 0)
                    zipFailed(zip_file_strerror(file));
                if (read == 0)
                    break;
                // With maxSize 100000, the first 65536 bytes are written, then the next 65536-byte
                // read exceeds the remaining 34464 and throws, so the stream keeps a partial copy.
                if (read > maxSize - total)
                    tooLarge();
                out.WriteBuffer(buffer, read);
                total += read;
            }
        } catch (...) {
            zip_fclose(file);
            throw;
        }
        zip_fclose(file);
    }

    void Add(StringView name, std::string data, bool store, time_t modified)
    {
        // The bytes stay with the archive until it is closed: libzip writes them from
        // there, and Extract reads them. An entry replaced in the same session keeps its
        // earlier bytes too, as libzip may still hold them.
        FAddedData.push_back(std::make_unique<const std::string>(std::move(data)));
        const std::string& bytes = *FAddedData.back();
        // Empty data is passed as a null pointer with length 0.
        zip_source_t* source = zip_source_buffer(FZip, bytes.empty() ? nullptr : bytes.data(), bytes.size(), 0);
        if (!source)
            zipFailed(zip_strerror(FZip));
        // With ZIP_FL_OVERWRITE a same-named entry is replaced and its index returned, so FAdded
        // then points that index at the newest bytes.
        zip_int64_t index = zip_file_add(FZip, rtl::ToUtf8(name).c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // libzip takes the source only on success, so it is freed here.
            zip_source_free(source);
            zipFailed(zip_strerror(FZip));
        }
        auto entry = static_cast<zip_uint64_t>(index);
        FAdded[entry] = &bytes;
        zip_set_file_compression(FZip, entry, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_mtime(FZip, entry, modified, 0);
        // Attributes are reset to zero under the DOS host system.
        zip_file_set_external_attributes(FZip, entry, 0, ZIP_OPSYS_DOS, 0);
    }

private:
    [[noreturn]] static void tooLarge() { zipFailed("Entry is larger than allowed"); }

    // The buffer's bytes as libzip left them on close.
    std::string sourceBytes() const
    {
        // This must run after zip_close, which has replaced the buffer's contents; the stat gives
        // the new length and the whole of it is read at once.
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(FSource, &st) < 0 || zip_source_open(FSource) < 0)
            zipFailed("Cannot read the written archive");
        std::string bytes(static_cast<size_t>(st.size), '\0');
        zip_int64_t read = zip_source_read(FSource, bytes.data(), bytes.size());
        zip_source_close(FSource);
        if (read != static_cast<zip_int64_t>(bytes.size()))
            zipFailed("Cannot read the written archive");
        return bytes;
    }

    std::string FBytes;
    // Each string sits behind a unique_ptr so its address stays fixed while the vector grows;
    // FAdded and libzip's sources point into these strings.
    std::vector<std::unique_ptr<const std::string>> FAddedData;
    std::map<zip_uint64_t, const std::string*> FAdded; // the entries added, by index
    TZipMode FMode;
    zip_source_t* FSource = nullptr;
    zip_t* FZip = nullptr;
    String FFileName;
    // Not owned; the stream must outlive the archive, since Close writes to it.
    rtl::TStream* FStream = nullptr;
    int64_t FStreamStart = 0;
};

// ---- TZipForge ------------------------------------------------------------------------

namespace {

TZipMode modeOfFileMode(uint16_t mode)
{
    // Bits 0x30 are cleared before comparing, so modes that differ only there map alike; any other
    // value gives zmClosed, which the TZipArchive constructor rejects.
    switch (mode & 0xFFCF) {
    case rtl::fmCreate: return zmWrite;
    case rtl::fmOpenRead: return zmRead;
    case rtl::fmOpenReadWrite: return zmReadWrite;
    default: return zmClosed;
    }
}

// Callers may use backslashes, while entries are looked up and matched with forward slashes.
String slashes(StringView name)
{
    String result(name);
    for (auto& c : result)
        if (c == u'\\')
            c = u'/';
    return result;
}

// Splits "a/b/c.txt" into "a/b/" and "c.txt".
std::pair<String, String> splitFolder(StringView path)
{
    // A path without a slash has an empty folder; "a/" splits into "a/" and an empty name.
    size_t slash = path.find_last_of(u'/');
    if (slash == StringView::npos)
        return { String(), String(path) };
    return { String(path.substr(0, slash + 1)), String(path.substr(slash + 1)) };
}

}

TZipForge::TZipForge(rtl::TComponent* AOwner)
    : rtl::TComponent(AOwner)
{
}

// Only rtl::Exception is caught, because a throw escaping the destructor would terminate the
// program.
TZipForge::~TZipForge()
{
    try {
        if (FZip)
            FZip->Close();
    } catch (const rtl::Exception&) {
    }
}

void TZipForge::open(std::unique_ptr<TZipArchive> archive)
{
    FZip = std::move(archive);
}

void TZipForge::closeOpenArchive()
{
    // As freeing it would: what was added is written, not lost.
    if (std::unique_ptr<TZipArchive> open = std::move(FZip))
        open->Close();
}

void TZipForge::OpenArchive()
{
    OpenArchive(rtl::fmOpenReadWrite);
}

void TZipForge::OpenArchive(uint16_t Mode)
{
    // The previous archive is written before the file is read, so reopening the same file sees
    // those changes.
    closeOpenArchive();
    TZipMode mode = modeOfFileMode(Mode);
    std::string bytes;
    if (mode == zmRead || mode == zmReadWrite) {
        // Opened in the mode asked for: a file that may not be written fails here.
        rtl::TFileStream file(FileName, mode == zmRead ? rtl::fmOpenRead : rtl::fmOpenReadWrite);
        bytes = file.ReadRemaining();
    } else if (mode == zmWrite) {
        // Opening with fmCreate creates or empties the file now; the archive starts from an empty
        // buffer.
        rtl::TFileStream file(FileName, rtl::fmCreate);
    }
    // A mode that maps to zmClosed throws here, after the previous archive has already been
    // closed.
    auto archive = std::make_unique<TZipArchive>(std::move(bytes), mode);
    archive->SetFileTarget(FileName);
    open(std::move(archive));
}

void TZipForge::OpenArchive(rtl::TStream& Stream, bool Create)
{
    // The open archive may be written to this very stream: the new one starts where the
    // stream stood when asked.
    int64_t start = Stream.GetPosition();
    closeOpenArchive();
    // Closing may have rewritten this stream and moved its position, so the recorded start is
    // restored before reading.
    Stream.SetPosition(start);
    auto archive = std::make_unique<TZipArchive>(Create ? std::string() : Stream.ReadRemaining(),
                                                 Create ? zmWrite : zmReadWrite);
    archive->SetStreamTarget(Stream, start);
    open(std::move(archive));
}

void TZipForge::OpenReadOnly(rtl::TStream& Stream)
{
    int64_t start = Stream.GetPosition();
    closeOpenArchive();
    Stream.SetPosition(start);
    auto archive = std::make_unique<TZipArchive>(Stream.ReadRemaining(), zmRead);
    // The stream target is set, but a read-only archive never writes to it.
    archive->SetStreamTarget(Stream, start);
    open(std::move(archive));
}

void TZipForge::CloseArchive()
{
    // The closed archive goes: what needs an open one then finds none, as before the
    // first open, instead of handing libzip the handle the close let go of.
    closeOpenArchive();
}

int TZipForge::GetFileCount() const
{
    return FZip ? FZip->Count() : 0;
}

void TZipForge::ExtractToStream(StringView FileName_, rtl::TStream& Stream, int64_t MaxSize)
{
    // No open archive and a name not found both raise native error 6.
    int index = FZip ? FZip->IndexOf(slashes(FileName_)) : -1;
    if (index < 0)
        throw EZFException(6, this);
    FZip->Extract(index, Stream, MaxSize);
}

// The unnamed bool and int32_t parameters are ignored.
void TZipForge::AddFromStream(StringView FileName_, rtl::TStream& Stream, bool, int64_t Position, int64_t Count,
                              int32_t, double DateTime)
{
    if (!FZip)
        throw EZFException(6, this);
    const int64_t size = Stream.GetSize();
    if (Position < 0 || Position > size || Count < 0 || Count > size - Position)
        throw EZipException(rtl::Format(u"Cannot add \"%s\": position %d and count %d lie outside the stream of %d bytes",
                                        { String(FileName_), Position, Count, size }));
    // A count of 0 means the rest of the stream: size 1000 at position 200 gives 800 bytes, and
    // position 1000 gives an empty entry.
    if (Count == 0)
        Count = size - Position;
    TVLMacClippedStream range(Stream, Position, Count);
    range.SetPosition(0);
    // Entries are stored uncompressed only when the compression level is clNone; every other level
    // deflates.
    FZip->Add(slashes(FileName_), range.ReadRemaining(), FCompressionLevel == clNone, dateTimeToTime(DateTime));
}

bool ZipMaskMatches(StringView mask, StringView name)
{
    // "*.*" matches every name, including names without a dot.
    if (mask == u"*.*")
        return true;
    // Brackets stand for themselves, not for character classes.
    String pattern;
    for (char16_t c : mask) {
        if (c == u'[' || c == u']')
            pattern += u'\\';
        pattern += c;
    }
    std::string patternBytes = rtl::ToUtf8(pattern);
    std::string nameBytes = rtl::ToUtf8(name);
    constexpr size_t bufferSize = 1025;
    // Names or patterns of 1025 UTF-8 bytes or more never match.
    if (patternBytes.size() >= bufferSize || nameBytes.size() >= bufferSize)
        return false;
    // With flags 0, '*' and '?' also match '/' and leading dots.
    return ::fnmatch(patternBytes.c_str(), nameBytes.c_str(), 0) == 0;
}

bool TZipForge::findFrom(int32_t index, TZFArchiveItem& F)
{
    auto [maskFolder, maskName] = splitFolder(F.Handle.CFindMask);
    for (int i = index; i < GetFileCount(); ++i) {
        // ItemNo is updated for every index tried, so FindNext resumes after the entry last
        // examined.
        F.Handle.ItemNo = i;
        auto [folder, name] = splitFolder(FZip->Name(i));
        if (rtl::CompareText(folder, maskFolder) != 0 || !ZipMaskMatches(maskName, name))
            continue;
        zip_stat_t st = FZip->Stat(i);
        F.FileName = name;
        F.StoredPath = folder;
        F.CompressedSize = static_cast<int64_t>(st.comp_size);
        F.UncompressedSize = static_cast<int64_t>(st.size);
        if (F.UncompressedSize > 0)
            F.CompressionRate = (1.0 - double(F.CompressedSize) / double(F.UncompressedSize)) * 100.0;
        F.Encrypted = false;
        std::tm tm {};
        time_t modified = st.mtime;
        localtime_r(&modified, &tm);
        // The date is packed in DOS layout, with years since 1980 in bits 9-15, month 1..12 in
        // bits 5-8 and day in bits 0-4; a 1980 date has 0 in the year bits.
        F.LastModFileDate = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
        // DOS time holds seconds in two-second steps, so 37 seconds is stored as 18.
        F.LastModFileTime = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
        F.CRC = st.crc;
        F.ExternalFileAttributes = FZip->ExternalAttributes(i);
        F.Comment = FZip->Comment(i);
        return true;
    }
    return false;
}

bool TZipForge::FindFirst(StringView FileMask, TZFArchiveItem& F, int32_t, StringView)
{
    // The unnamed parameters are ignored; resetting F clears the fields left from an earlier
    // search.
    F = TZFArchiveItem();
    F.Handle.CFindMask = slashes(FileMask);
    return findFrom(0, F);
}

bool TZipForge::FindNext(TZFArchiveItem& F)
{
    return findFrom(F.Handle.ItemNo + 1, F);
}

}
