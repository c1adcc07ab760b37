/*
 * Implements the storage engine and the string, list and persistent-object helpers that sit on it.
 * A helper turns a name into an absolute "\" path, fills the TStorageFileStream that OpenFile
 * returns, and Commit hands the bytes to store. store puts them into the in-memory map FFiles and
 * calls save, which serialises the whole map with SaveToBytes. save then either rewrites the
 * stream the storage was initialised on or replaces the data file and moves the flock onto the new
 * file. Opening goes through LoadFromBytes, which swaps in the map only after every byte has
 * parsed.
 */
#include "Units/KWFileUtils.Storage.h"

#include "Units/KWFileUtils.Persistent.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vlmac {

using rtl::String;
using rtl::StringView;

namespace {

constexpr std::string_view storageMark = "LYSS";
constexpr uint32_t storageVersion = 1;

// Writes the low byte first, so 1 becomes 01 00 00 00.
void putU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
}

void putU64(std::string& out, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>(value >> (8 * i));
}

// Reads the layout front to back; every length is checked against what is left before
// anything is taken or allocated.
class TStorageReader {
public:
    explicit TStorageReader(std::string_view bytes) : FBytes(bytes) { }
    bool AtEnd() const { return FPos == FBytes.size(); }
    size_t Left() const { return FBytes.size() - FPos; }
    // The count is compared with what is left before any cast to size_t, so a huge 64-bit length
    // cannot wrap. With 10 bytes left, a count of 2^40 fails.
    std::string_view Take(uint64_t count)
    {
        if (count > Left())
            fail();
        std::string_view part = FBytes.substr(FPos, static_cast<size_t>(count));
        FPos += static_cast<size_t>(count);
        return part;
    }
    uint64_t Number(int bytes)
    {
        std::string_view raw = Take(static_cast<uint64_t>(bytes));
        uint64_t value = 0;
        // Walks from the last byte down, so the first byte ends up lowest: bytes 01 02 00 00 give
        // 0x0201 = 513.
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(raw[static_cast<size_t>(i)]);
        return value;
    }
    [[noreturn]] static void fail() { throw rtl::EReadError(u"Invalid storage file"); }

private:
    std::string_view FBytes;
    size_t FPos = 0;
};

String storagePath(StringView path)
{
    // "a\b" becomes "\a\b", "\x" stays as it is, and an empty name becomes "\".
    return !path.empty() && path.front() == u'\\' ? String(path) : u"\\" + String(path);
}

// ".sfs" in any case becomes ".sfs4"; any other name stays.
String storageFileName(StringView fileName)
{
    // Only a dot after the last '/' counts as an extension, so "dir.sfs/name" stays unchanged
    // while "Data.SFS" becomes "Data.sfs4".
    size_t slash = fileName.find_last_of(u'/');
    size_t dot = fileName.find_last_of(u'.');
    if (dot == StringView::npos || (slash != StringView::npos && dot < slash))
        return String(fileName);
    if (!rtl::SameText(fileName.substr(dot), u".sfs"))
        return String(fileName);
    return String(fileName.substr(0, dot)) + u".sfs4";
}

}

// ---- TStructuredStorage ---------------------------------------------------------------

void TStorageFileStream::Commit()
{
    FStorage.store(FPath, Bytes());
}

std::string TStructuredStorage::SaveToBytes() const
{
    std::string out(storageMark);
    putU32(out, storageVersion);
    putU32(out, static_cast<uint32_t>(FFiles.size()));
    // The map iterates in key order, so entries are written sorted by path and two equal maps give
    // equal bytes.
    for (const auto& [path, data] : FFiles) {
        putU32(out, static_cast<uint32_t>(path.size()));
        // Each UTF-16 unit is written low byte first, matching the decoding loop in LoadFromBytes.
        for (char16_t c : path) {
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        putU64(out, data.size());
        out += data;
    }
    return out;
}

void TStructuredStorage::LoadFromBytes(std::string_view bytes)
{
    std::map<String, std::string> files;
    // Empty input is an empty storage, so a fresh empty stream needs no header.
    if (!bytes.empty()) {
        TStorageReader reader(bytes);
        if (reader.Take(storageMark.size()) != storageMark || reader.Number(4) != storageVersion)
            TStorageReader::fail();
        uint64_t count = reader.Number(4);
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t units = reader.Number(4);
            // units is at most 2^32-1, so doubling it fits in 64 bits, and Take rejects an
            // oversized name before the String is allocated.
            std::string_view raw = reader.Take(units * 2);
            String path(static_cast<size_t>(units), u'\0');
            for (size_t k = 0; k < path.size(); ++k)
                path[k] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * k]) |
                                                static_cast<unsigned char>(raw[2 * k + 1]) << 8);
            std::string_view data = reader.Take(reader.Number(8));
            // A repeated path is rejected rather than letting one entry silently replace another.
            if (!files.emplace(std::move(path), std::string(data)).second)
                TStorageReader::fail();
        }
        if (!reader.AtEnd())
            TStorageReader::fail();
    }
    // Reached only when parsing succeeded: an EReadError leaves the previous FFiles untouched.
    FFiles = std::move(files);
}

TStructuredStorage::~TStructuredStorage()
{
    unlockDataFile();
}

// The lock is flock's: it belongs to the open file, so a second storage on the file fails
// to take it in this process as in another one.
void TStructuredStorage::lockDataFile()
{
    const int fd = ::open(rtl::ToSystemPath(FDataFile).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;   // the open that follows reports what is wrong with the file
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the open.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        throw rtl::EFOpenError(rtl::Format(u"Cannot open file \"%s\". %s", { FDataFile,
            error == EWOULDBLOCK ? String(u"The file is in use by another storage") : rtl::SysErrorMessage(error) }));
    }
    FLock = fd;
}

// A save replaces the data file with a new one: the lock moves on to it.
void TStructuredStorage::followDataFile()
{
    struct stat locked, current;
    // Without a lock, or when either file cannot be stat'ed, the current lock is kept.
    if (FLock < 0 || ::fstat(FLock, &locked) != 0 || ::stat(rtl::ToSystemPath(FDataFile).c_str(), &current) != 0)
        return;
    if (locked.st_dev == current.st_dev && locked.st_ino == current.st_ino)
        return;
    // The new file is locked before the old descriptor is closed. If that lock fails, FLock stays
    // -1 and the storage carries on unlocked.
    const int previous = std::exchange(FLock, -1);
    try {
        lockDataFile();
    } catch (const rtl::Exception&) {
        // Another storage took the new file first: it holds it now.
    }
    ::close(previous);
}

void TStructuredStorage::unlockDataFile()
{
    if (FLock >= 0)
        ::close(std::exchange(FLock, -1));
}

void TStructuredStorage::Initialize(const String& fileName, uint16_t mode)
{
    // Re-initialising drops any earlier lock and stream target first.
    unlockDataFile();
    FDataFile = fileName;
    FStream = nullptr;
    // Sharing flags sit in bits 0x00F0, the access mode in 0x000F, and fmCreate in the high byte.
    const uint16_t sharing = mode & 0x00F0;
    const bool denyWrite = sharing == rtl::fmShareDenyWrite || sharing == rtl::fmShareExclusive;
    if (denyWrite)
        lockDataFile();
    try {
        if ((mode & 0xFF00) == rtl::fmCreate) {
            FFiles.clear();
            // Writes an empty storage at once, so the file exists even before the first entry is
            // committed.
            save();
            // When the file did not exist yet, lockDataFile's open failed quietly, so the lock is
            // taken here on the file save just made.
            if (denyWrite && FLock < 0)
                lockDataFile();   // a file made just now
            return;
        }
        // Opened in the mode asked for, so a file that may not be written fails here and
        // not at the first change.
        rtl::TFileStream file(fileName, static_cast<uint16_t>(mode & 0x000F));
        LoadFromBytes(file.ReadRemaining());
    } catch (...) {
        unlockDataFile();
        throw;
    }
}

void TStructuredStorage::Initialize(rtl::TStream& stream)
{
    unlockDataFile();
    FDataFile.clear();
    FStream = &stream;
    // Reads from the start whatever the caller's stream position was.
    stream.SetPosition(0);
    LoadFromBytes(stream.ReadRemaining());
}

void TStructuredStorage::save()
{
    std::string bytes = SaveToBytes();
    if (FStream) {
        // Truncating first keeps a shorter storage from leaving old bytes at the end.
        FStream->SetSize(0);
        FStream->SetPosition(0);
        FStream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    } else {
        rtl::WriteFileReplacing(FDataFile, bytes);
        // The replacement is a new file (new inode), which the held flock does not cover until
        // followDataFile moves it.
        followDataFile();
    }
}

void TStructuredStorage::store(const String& path, std::string bytes)
{
    // Every change rewrites the whole storage, so the cost of a commit grows with the total size
    // of the storage.
    FFiles[path] = std::move(bytes);
    save();
}

std::unique_ptr<TStorageFileStream> TStructuredStorage::OpenFile(StringView path, uint16_t mode)
{
    auto stream = std::make_unique<TStorageFileStream>(*this, String(path));
    // fmCreate ignores any existing entry, which stays in place until Commit replaces it.
    if ((mode & 0xFF00) == rtl::fmCreate)
        return stream;
    auto it = FFiles.find(String(path));
    if (it == FFiles.end())
        throw rtl::EFOpenError(rtl::Format(u"Cannot open file \"%s\". No such file or directory", { path }));
    // The stream holds a copy: position 0 lets reading start at the first byte, and changes reach
    // the storage only through Commit.
    stream->WriteBuffer(it->second.data(), static_cast<int64_t>(it->second.size()));
    stream->SetPosition(0);
    return stream;
}

void TStructuredStorage::Delete(StringView path)
{
    // A save happens only when an entry was actually erased.
    if (FFiles.erase(String(path)))
        save();
}

bool TStructuredStorage::FileExists(StringView path) const
{
    return FFiles.count(String(path)) != 0;
}

// ---- TGpStructuredStorageEx -----------------------------------------------------------

TGpStructuredStorageEx::TGpStructuredStorageEx(StringView FileName, int32_t)
    : FStorage(std::make_unique<TStructuredStorage>())
{
    String name = storageFileName(FileName);
    try {
        // A file another storage holds (deny-write) fails here: this one then works in
        // memory, and the other's entries are not overwritten.
        FStorage->Initialize(name, rtl::FileExists(name) ? uint16_t(rtl::fmOpenReadWrite | rtl::fmShareDenyWrite)
                                                         : uint16_t(rtl::fmCreate | rtl::fmShareDenyWrite));
    } catch (const rtl::Exception& e) {
        // The fallback engine works on a memory stream, so its DataFile, and hence FileName, is
        // empty.
        FStorage = std::make_unique<TStructuredStorage>();
        FMemoryStream = std::make_unique<rtl::TMemoryStream>();
        FStorage->Initialize(*FMemoryStream);
        FCreationErrorMsg = e.Message();
        FCreationException = e.ClassName();
    }
}

TGpStructuredStorageEx::~TGpStructuredStorageEx()
{
    // Members die in reverse declaration order, which would destroy FMemoryStream before FStorage.
    // The explicit reset avoids that.
    FStorage.reset();   // the engine goes before the stream it may work on
}

void TGpStructuredStorageEx::SaveWideString(StringView FileName, StringView Data)
{
    String path = storagePath(FileName);
    // The old entry is removed and the storage saved before the new bytes go in, so one call saves
    // twice.
    FStorage->Delete(path);
    auto stream = FStorage->OpenFile(path, rtl::fmCreate);
    // The mark is the one LoadWideString checks. The following bytes are UTF-16 little-endian.
    stream->WriteBuffer("\xFF\xFE", 2);
    std::string units = rtl::TEncoding::Unicode().GetBytes(Data);
    stream->WriteBuffer(units.data(), static_cast<int64_t>(units.size()));
    stream->Commit();
}

String TGpStructuredStorageEx::LoadWideString(StringView FileName)
{
    return LoadWideString(FileName, u"");
}

String TGpStructuredStorageEx::LoadWideString(StringView FileName, StringView Default)
{
    String path = storagePath(FileName);
    if (!FStorage->FileExists(path))
        return String(Default);
    auto stream = FStorage->OpenFile(path, rtl::fmOpenRead);
    char mark[2] = {};
    // A file shorter than two bytes, or one starting with anything else, gives "" rather than
    // Default.
    if (stream->Read(mark, 2) != 2 || mark[0] != '\xFF' || mark[1] != '\xFE')
        return {};
    return rtl::TEncoding::Unicode().GetString(stream->ReadRemaining());
}

void TGpStructuredStorageEx::SaveStrings(StringView FileName, const rtl::TStringList& Strings)
{
    String path = storagePath(FileName);
    FStorage->Delete(path);
    auto stream = FStorage->OpenFile(path, rtl::fmCreate);
    const rtl::TEncoding& utf8 = rtl::TEncoding::UTF8();
    // The UTF-8 preamble is written first, so LoadStrings detects the encoding from its mark.
    std::string bytes = std::string(utf8.GetPreamble()) + utf8.GetBytes(Strings.Text());
    stream->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    stream->Commit();
}

void TGpStructuredStorageEx::LoadStrings(StringView FileName, rtl::TStringList& Strings)
{
    Strings.Clear();
    String path = storagePath(FileName);
    if (!FStorage->FileExists(path))
        return;
    std::string bytes = FStorage->OpenFile(path, rtl::fmOpenRead)->ReadRemaining();
    const rtl::TEncoding* marked = rtl::TEncoding::GetBufferEncoding(bytes);
    const rtl::TEncoding& encoding = marked ? *marked : rtl::TEncoding::UTF8();
    // Only the detected mark's length is skipped. Unmarked bytes are decoded from the start as
    // UTF-8.
    size_t skip = marked ? marked->GetPreamble().size() : 0;
    Strings.SetText(encoding.GetString(std::string_view(bytes).substr(skip)));
}

void TGpStructuredStorageEx::SavePersistent(StringView FileName, rtl::TPersistent* APersistent, bool Ascii)
{
    String path = storagePath(FileName);
    FStorage->Delete(path);
    auto stream = FStorage->OpenFile(path, rtl::fmCreate);
    SavePersistentToStream(APersistent, *stream, Ascii);
    stream->Commit();
}

bool TGpStructuredStorageEx::LoadPersistent(StringView FileName, rtl::TPersistent* APersistent)
{
    String path = storagePath(FileName);
    if (!FStorage->FileExists(path))
        return false;
    auto stream = FStorage->OpenFile(path, rtl::fmOpenRead);
    // The stream is positioned at 0 by OpenFile, so loading reads the whole entry.
    LoadPersistentFromStream(APersistent, *stream);
    return true;
}

}
