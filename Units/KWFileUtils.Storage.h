// KWFileUtils, structured storage: a file system inside one file (".sfs4"), with
// operations to keep strings, string lists and persistent objects in it.
//
// The storage engine is our own small one (TStructuredStorage): the whole storage is held
// in memory, read when it is opened and written back in one safe replacement after each
// change. Its file layout (little-endian):
//   "LYSS"  u32 version (1)  u32 entry count
//   per entry: u32 name length in UTF-16 units, the name (UTF-16), u64 data size, the data
// Names are absolute paths with "\" as separator, compared exactly.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"

#include <map>
#include <memory>

namespace vlmac {

class TStructuredStorage;

// A file of a storage opened for writing: its bytes replace the file's when committed.
class TStorageFileStream : public rtl::TMemoryStream {
    RTL_CLASS(TStorageFileStream)
public:
    TStorageFileStream(TStructuredStorage& storage, rtl::String path) : FStorage(storage), FPath(std::move(path)) { }
    // Stores the bytes in the storage (and its data file); raises what writing raises.
    void Commit();

private:
    TStructuredStorage& FStorage;
    rtl::String FPath;
};

// The storage engine: files by path, kept in memory and saved back after every change to
// its data file or, without one, to the stream it was initialised on.
class TStructuredStorage : public rtl::TObject {
    RTL_CLASS(TStructuredStorage)
public:
    TStructuredStorage() = default;
    ~TStructuredStorage() override;
    TStructuredStorage(const TStructuredStorage&) = delete;
    TStructuredStorage& operator=(const TStructuredStorage&) = delete;

    // Opens the data file (fmCreate: creates it, holding an empty storage). Raises
    // EFOpenError / EFCreateError when it cannot be opened or created, EReadError
    // "Invalid storage file" when its content is no storage. With deny-write or exclusive
    // sharing the storage holds an advisory lock on the file while it lives; a file
    // another storage so holds raises EFOpenError.
    void Initialize(const rtl::String& fileName, uint16_t mode);
    // Works on a stream, which it does not own: an empty stream is an empty storage.
    void Initialize(rtl::TStream& stream);
    // fmCreate: a new empty file, written by Commit. Any other mode: a copy of the file's
    // bytes; EFOpenError when there is no such file.
    std::unique_ptr<TStorageFileStream> OpenFile(rtl::StringView path, uint16_t mode);
    void Delete(rtl::StringView path);
    bool FileExists(rtl::StringView path) const;
    const rtl::String& DataFile() const { return FDataFile; }

    // The storage's bytes in the layout above, and the reverse (EReadError for bytes that
    // are not a storage: a wrong mark or version, a length that runs past the end,
    // a repeated name, bytes after the last entry).
    std::string SaveToBytes() const;
    void LoadFromBytes(std::string_view bytes);

private:
    friend class TStorageFileStream;
    void store(const rtl::String& path, std::string bytes);
    void save();

    void lockDataFile();
    void followDataFile();
    void unlockDataFile();

    std::map<rtl::String, std::string> FFiles;
    rtl::String FDataFile;
    rtl::TStream* FStream = nullptr;
    int FLock = -1;   // a descriptor of the data file holding the lock, or -1
};

// Strings and string lists kept in a structured-storage file. A file that cannot be
// opened or created does not make the constructor fail: the object then works on an
// empty storage in memory (nothing reaches a file) and tells why in CreationErrorMsg.
class TGpStructuredStorageEx : public rtl::TObject {
    RTL_CLASS(TGpStructuredStorageEx)
public:
    // A ".sfs" extension (any case) becomes ".sfs4". PageSize is accepted and not used.
    TGpStructuredStorageEx(rtl::StringView FileName, int32_t PageSize);
    ~TGpStructuredStorageEx() override;

    // Storage paths are made absolute: "\" is put in front unless there is one.
    // A string is stored as FF FE and its UTF-16 code units.
    void SaveWideString(rtl::StringView FileName, rtl::StringView Data);
    // "" when the file is missing or lacks the FF FE mark.
    rtl::String LoadWideString(rtl::StringView FileName);
    // Default when the file is missing; "" when it lacks the mark.
    rtl::String LoadWideString(rtl::StringView FileName, rtl::StringView Default);
    // UTF-8 with byte-order mark, one line per string.
    void SaveStrings(rtl::StringView FileName, const rtl::TStringList& Strings);
    // Clears the list, then fills it when the file exists (a byte-order mark picks the
    // encoding, UTF-8 without one).
    void LoadStrings(rtl::StringView FileName, rtl::TStringList& Strings);
    // The instance's component stream (text form when Ascii), as SavePersistentToStream writes it.
    void SavePersistent(rtl::StringView FileName, rtl::TPersistent* APersistent, bool Ascii);
    // Reads the instance's properties back; False when the file is missing.
    bool LoadPersistent(rtl::StringView FileName, rtl::TPersistent* APersistent);
    // Folders need no creating: True.
    bool ForceDirectories(rtl::StringView Dir) { return true; }

    const rtl::String& CreationErrorMsg() const { return FCreationErrorMsg; }
    // The class name of the error that prevented opening the file; "" after a good open.
    const rtl::String& CreationException() const { return FCreationException; }
    const rtl::String& FileName() const { return FStorage->DataFile(); }

private:
    std::unique_ptr<TStructuredStorage> FStorage;
    std::unique_ptr<rtl::TMemoryStream> FMemoryStream;
    rtl::String FCreationErrorMsg;
    rtl::String FCreationException;
};

}
