// KWDirectories: collects the entries of a folder tree.
//
// TDirectoryScan walks a folder and its subfolders down to a given depth and keeps one
// TγFileInfo per accepted entry (name, size, times, identity, flags). It also sorts its
// items, compares two scans into a list of differences and reads and writes its items
// through the run-time library's component streams.
//
// Names are compared throughout with the locale-aware, case-insensitive text comparison
// (rtl::CompareText).
#pragma once

#include "platform/rtl/Collection.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace rtl {
class TFiler;
}

namespace lyrimax {

using rtl::String;
using rtl::StringView;

// The run-time library's error for an object of the wrong class put into a typed list.
RTL_EXCEPTION_CLASS(EInvalidInsert, rtl::Exception);

// ---- Scan options ---------------------------------------------------------------------

enum TγScanOption : uint8_t {
    dsScanSubDirs,    // descend into subfolders (within the depth limit)
    dsIncludeFileID,  // fill items with AssignFromFileName: file id and volume serial kept
    dsRelativePaths,  // item names relative to the scanned folder
    dsIncludeFolders, // folders become items too
    dsIncludeHidden,  // hidden entries become items too
};

// A set of scan options, stored as one byte with bit n for option n.
class TγScanOptions {
public:
    constexpr TγScanOptions() = default;
    constexpr TγScanOptions(std::initializer_list<TγScanOption> options)
    {
        for (TγScanOption option : options)
            FBits = uint8_t(FBits | (1u << option));
    }
    constexpr bool Contains(TγScanOption option) const { return (FBits >> option) & 1u; }
    constexpr uint8_t Bits() const { return FBits; }

private:
    uint8_t FBits = 0;
};

// Kinds of difference between two scans, in their stored order.
enum TγDDKinds : uint8_t { ddNew, ddDeleted, ddNewer, ddOlder, ddChanged, ddRenamed, ddSame };

// A file time in the layout of a Win32 FILETIME, filled here as Low = the nanoseconds and
// High = the seconds since 1970-01-01 00:00 UTC, so that AsInt64 orders by seconds, then
// nanoseconds.
struct TγFileTime {
    uint32_t Low = 0;
    uint32_t High = 0;

    // High shl 32 + Low.
    int64_t AsInt64() const;
    static TγFileTime FromInt64(int64_t value);
    friend bool operator==(const TγFileTime&, const TγFileTime&) = default;
};

// A date-time value: days since 30 December 1899, the time of day as the fraction.
using TDateTime = double;

class TDirectoryScan;

// ---- Items --------------------------------------------------------------------------

// One scanned entry, an item of a TDirectoryScan. A new item has every field zero, empty
// or False. Streams its fields as defined properties (see DefineProperties).
class TγFileInfo : public rtl::TCollectionItem {
    RTL_CLASS(TγFileInfo, rtl::TCollectionItem)
public:
    // Items are made by their scanner's Add, or by New<TγFileInfo>(scanner).
    explicit TγFileInfo(rtl::TCollection* collection = nullptr) : TCollectionItem(collection) { }
    static void Publish(rtl::TClassBuilder& builder);

    // Sets the name and, when the file's status (links followed) can be read, its id,
    // size, link count, device and times. Otherwise only the name changes.
    void AssignFromFileName(const String& fileName);

    // How this item (the newer state) differs from Other (the older one).
    TγDDKinds CompareAgainst(const TγFileInfo& other) const;

    // "FileName" (a wide string), "Directory" (only when set), "FileDates" (a list of the
    // creation, last write and last access times as 64-bit integers), "FileID",
    // "VolumeSerial" and "FileSize", then the base's.
    void DefineProperties(rtl::TFiler& filer) override;

    int GetIndex() const { return Index(); }

    int64_t GetFileID() const { return FFileID; }
    void SetFileID(int64_t value) { FFileID = value; }
    int64_t GetFileSize() const { return FFileSize; }
    void SetFileSize(int64_t value) { FFileSize = value; }
    const String& GetFileName() const { return FFileName; }
    void SetFileName(String value) { FFileName = std::move(value); }
    bool GetHidden() const { return FHidden; }
    void SetHidden(bool value) { FHidden = value; }
    uint32_t GetVolumeSerial() const { return FVolumeSerial; }
    void SetVolumeSerial(uint32_t value) { FVolumeSerial = value; }
    bool GetDirectory() const { return FDirectory; }
    void SetDirectory(bool value) { FDirectory = value; }
    uint32_t GetNumberOfLinks() const { return FNumberOfLinks; }
    void SetNumberOfLinks(uint32_t value) { FNumberOfLinks = value; }
    TγFileTime GetCreationTime() const { return FCreationTime; }
    void SetCreationTime(TγFileTime value) { FCreationTime = value; }
    TγFileTime GetLastAccessTime() const { return FLastAccessTime; }
    void SetLastAccessTime(TγFileTime value) { FLastAccessTime = value; }
    TγFileTime GetLastWriteTime() const { return FLastWriteTime; }
    void SetLastWriteTime(TγFileTime value) { FLastWriteTime = value; }
    TDateTime GetLastWriteDateTime() const { return FLastWriteDateTime; }
    void SetLastWriteDateTime(TDateTime value) { FLastWriteDateTime = value; }
    TDateTime GetCreationDateTime() const { return FCreationDateTime; }
    void SetCreationDateTime(TDateTime value) { FCreationDateTime = value; }
    TDateTime GetLastAccessDateTime() const { return FLastAccessdateTime; }
    void SetLastAccessDateTime(TDateTime value) { FLastAccessdateTime = value; }
    bool GetIsPackage() const { return FIsPackage; }
    void SetIsPackage(bool value) { FIsPackage = value; }

    // What the file system tells about one entry (defined where it is read).
    struct FileStatus;

private:
    friend class TDirectoryScan;
    void FillFromStatus(const FileStatus& status);

    int64_t FFileID = 0;
    int64_t FFileSize = 0;
    String FFileName;
    bool FHidden = false;
    uint32_t FVolumeSerial = 0;
    bool FDirectory = false;
    uint32_t FNumberOfLinks = 0;
    TγFileTime FCreationTime;
    TγFileTime FLastAccessTime;
    TγFileTime FLastWriteTime;
    TDateTime FLastWriteDateTime = 0;
    TDateTime FCreationDateTime = 0;
    TDateTime FLastAccessdateTime = 0;
    bool FIsPackage = false;
};

// ---- Differences --------------------------------------------------------------------

class TγDirectoryDifference : public rtl::TObject {
    RTL_CLASS(TγDirectoryDifference)
public:
    String FileName;
    TγDDKinds DiffType = ddNew;
};

// A list that owns its differences.
class TγDiffList : public rtl::TObject {
    RTL_CLASS(TγDiffList)
public:
    int Count() const { return int(FItems.size()); }
    // Creates an empty difference, appends it and returns it.
    TγDirectoryDifference* Add();
    // Appends Item (the list takes it over) and returns its index. Any other kind of
    // object raises EListError "Cannot insert TObject into TDiffList".
    int Add(rtl::TObject* item);
    TγDirectoryDifference* GetItem(int index) const;
    // Replaces (and frees) the entry at Index; the list takes Item over.
    void SetItem(int index, TγDirectoryDifference* item);
    TγDirectoryDifference* operator[](int index) const { return GetItem(index); }
    void Clear() { FItems.clear(); }

private:
    void CheckIndex(int index) const;
    std::vector<std::unique_ptr<TγDirectoryDifference>> FItems;
};

// ---- The scanner --------------------------------------------------------------------

// A collection of TγFileInfo items.
class TDirectoryScan : public rtl::TCollection {
    RTL_CLASS(TDirectoryScan, rtl::TCollection)
public:
    TDirectoryScan();
    ~TDirectoryScan() override;

    // Appends the accepted entries of Folder and its subfolders down to MaxDepth levels
    // below it (0: the folder alone). Extensions holds extensions with their dot, or ".*"
    // for every entry. Items of an earlier scan stay.
    void Scan(const String& folder, const std::vector<String>& extensions, TγScanOptions options, int maxDepth);
    void Scan(const String& folder, const String& extension, TγScanOptions options, int maxDepth);

    // Appends a new empty item and returns it; the walk appends every item through here.
    virtual TγFileInfo* Add();

    // The item at Index; EListError when out of range.
    TγFileInfo* GetItem(int index) const;
    // Copies Value into the existing item through Assign, which TγFileInfo does not
    // provide: raises EConvertError.
    void SetItem(int index, TγFileInfo* value);
    TγFileInfo& operator[](int index) const { return *GetItem(index); }

    // The first item whose name equals FileName; nullptr when none.
    TγFileInfo* FindItem(StringView fileName) const;
    // Items that are folders.
    int FolderCount() const;

    void Sort();               // natural order of the names ("a2" before "a10")
    void SortAnsi();           // names by the name comparison
    void SortForCompare();     // the order CompareAgainst walks in
    void SortByModifiedDate(); // FLastWriteDateTime, earliest first
    void SortByCreationDate(); // FCreationDateTime, earliest first
    void SortByFileID();       // FFileID, then the name

    // The differences of this scan (the newer state) against Other (the older one). The
    // list belongs to this scanner until its next CompareAgainst. Sorts both scanners.
    TγDiffList& CompareAgainst(TDirectoryScan& other);
    TγDiffList& GetDiffList() { return *FDiffList; }

protected:
    // True when Path is a folder that the desktop presents as one document. Linux file
    // managers have no such folders, so none is; the walk still honours the answer.
    virtual bool IsPackage(const String& path) const;

private:
    using CompareItems = int (*)(const TγFileInfo& a, const TγFileInfo& b);
    struct WalkParams;
    // closedIsSkipped: permission keeping the folder closed drops it silently (its status
    // was read, so it is known to be a folder the user may not enter).
    void Walk(const WalkParams& params, const String& subFolder, int depth, bool closedIsSkipped);
    void QuickSort(int left, int right, CompareItems compare);
    void SortBy(CompareItems compare);
    void Exchange(int a, int b);

    std::unique_ptr<TγDiffList> FDiffList;
    // The folders (device, inode) the running scan has entered, so that a link back into
    // the tree or a second link to the same folder is not walked again. Emptied at the
    // start and end of every scan.
    std::set<std::pair<uint64_t, uint64_t>> FReparseIDs;
};

// The extension of a file name: the text from the last "." after the last "/", the dot
// included; empty when the name has no "."; a name that begins with its only "." is all
// extension.
StringView ExtractFileExt(StringView path);

// Natural order of two names: runs of ASCII digits shorter than ten compare by value,
// other runs by the name comparison; -1, 0 or 1.
int CompareNatural(StringView a, StringView b);

}
