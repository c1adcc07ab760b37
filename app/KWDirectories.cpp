#include "app/KWDirectories.h"

#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "platform/rtl/Writer.h"
#include "Units/DUtil.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lyrimax {

using namespace dutil;
using rtl::CompareText;
using rtl::Format;

// ---- File status ----------------------------------------------------------------------

// What the file system tells about one entry. Linux keeps no "hidden" flag in a file's
// status (the BSD user flag 0x8000 has no counterpart), so a name beginning with "." is
// the only mark of a hidden entry here.
struct TγFileInfo::FileStatus {
    uint64_t inode = 0;
    uint64_t device = 0;
    int64_t size = 0;
    uint32_t links = 0;
    bool isFolder = false;
    TγFileTime creation;
    TγFileTime lastAccess;
    TγFileTime lastWrite;
};

namespace {

using FileStatus = TγFileInfo::FileStatus;

TγFileTime fileTime(const struct statx_timestamp& t)
{
    return { t.tv_nsec, uint32_t(uint64_t(t.tv_sec)) };
}

// The status of `path`, taken relative to the folder `folder` refers to unless it is
// AT_FDCWD.
bool readStatus(int folder, const char* path, bool followLinks, FileStatus& status)
{
    struct statx sx;
    int flags = followLinks ? 0 : AT_SYMLINK_NOFOLLOW;
    if (::statx(folder, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    status.inode = sx.stx_ino;
    status.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    status.size = int64_t(sx.stx_size);
    status.links = sx.stx_nlink;
    status.isFolder = S_ISDIR(sx.stx_mode);
    status.lastAccess = fileTime(sx.stx_atime);
    status.lastWrite = fileTime(sx.stx_mtime);
    // Not every file system records a birth time; the modification time is then the
    // earliest moment known.
    status.creation = (sx.stx_mask & STATX_BTIME) ? fileTime(sx.stx_btime) : status.lastWrite;
    return true;
}

// Seconds since 1970 (UTC) as a local date-time, to the whole second.
TDateTime localDateTime(TγFileTime time)
{
    constexpr int64_t kSecondsPerDay = 86400;
    constexpr int64_t kUnixEpochDays = 25569; // 1970-01-01 counted from 1899-12-30
    time_t seconds = time_t(time.High);
    struct tm local;
    if (!::localtime_r(&seconds, &local))
        return 0;
    int64_t localSeconds = int64_t(seconds) + local.tm_gmtoff;
    int64_t days = localSeconds / kSecondsPerDay;
    int64_t rest = localSeconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    double date = double(days + kUnixEpochDays);
    double fraction = double(rest) / kSecondsPerDay;
    // Before the epoch day the time of day still counts away from zero.
    return date < 0 ? date - fraction : date + fraction;
}

bool isDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

[[noreturn]] void cannotReadFolder(const String& folder, int error)
{
    String shown = folder;
    if (shown.size() > 1 && shown.back() == u'/')
        shown.pop_back();
    throw rtl::EInOutError(rtl::Format(u"Cannot read the folder \"%s\". %s", { shown, rtl::SysErrorMessage(error) }),
                           error);
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}

StringView ExtractFileExt(StringView path)
{
    StringView name = path.substr(path.rfind(u'/') + 1);
    size_t dot = name.rfind(u'.');
    return dot == StringView::npos ? StringView() : name.substr(dot);
}

// ---- TγFileInfo --------------------------------------------------------------------------

int64_t TγFileTime::AsInt64() const
{
    return MakeInt64(int32_t(Low), int32_t(High));
}

TγFileTime TγFileTime::FromInt64(int64_t value)
{
    return { uint32_t(uint64_t(value)), uint32_t(uint64_t(value) >> 32) };
}

void TγFileInfo::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::CollectionItemFactory<TγFileInfo>);
}

void TγFileInfo::FillFromStatus(const FileStatus& status)
{
    FFileID = int64_t(status.inode);
    FFileSize = status.size;
    FNumberOfLinks = status.links;
    FVolumeSerial = uint32_t(status.device);
    FLastWriteTime = status.lastWrite;
    FLastAccessTime = status.lastAccess;
    FCreationTime = status.creation;
    FCreationDateTime = localDateTime(FCreationTime);
    FLastWriteDateTime = localDateTime(FLastWriteTime);
    FLastAccessdateTime = localDateTime(FLastAccessTime);
}

void TγFileInfo::AssignFromFileName(const String& fileName)
{
    FFileName = fileName;
    FileStatus status;
    if (readStatus(AT_FDCWD, rtl::ToSystemPath(fileName).c_str(), true, status))
        FillFromStatus(status);
}

TγDDKinds TγFileInfo::CompareAgainst(const TγFileInfo& other) const
{
    TγDDKinds result = ddSame;
    if (CompareText(FFileName, other.FFileName) != 0)
        result = ddRenamed;
    if (FFileSize != other.FFileSize)
        result = ddChanged;
    int64_t mine = FLastWriteTime.AsInt64();
    int64_t theirs = other.FLastWriteTime.AsInt64();
    if (mine < theirs)
        result = ddOlder;
    else if (mine > theirs)
        result = ddNewer;
    return result;
}

namespace {

// A text as a wide-string value (vaWString: the count of UTF-16 units, then the units,
// little-endian), whatever characters it holds.
void writeWideString(rtl::TWriter& writer, StringView text)
{
    writer.WriteValue(rtl::vaWString);
    std::string bytes;
    bytes.reserve(4 + 2 * text.size());
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(char(value >> (8 * i)));
    };
    put(uint32_t(text.size()), 4);
    for (rtl::Char c : text)
        put(c, 2);
    writer.Write(bytes.data(), int64_t(bytes.size()));
}

}

void TγFileInfo::DefineProperties(rtl::TFiler& filer)
{
    using rtl::TReader;
    using rtl::TWriter;
    filer.DefineProperty(
        u"FileName", [this](TReader& reader) { FFileName = reader.ReadString(); },
        [this](TWriter& writer) { writeWideString(writer, FFileName); }, true);
    filer.DefineProperty(
        u"Directory", [this](TReader& reader) { FDirectory = reader.ReadBoolean(); },
        [this](TWriter& writer) { writer.WriteBoolean(FDirectory); }, FDirectory);
    TγFileTime* const dates[] = { &FCreationTime, &FLastWriteTime, &FLastAccessTime };
    filer.DefineProperty(
        u"FileDates",
        [dates](TReader& reader) {
            reader.ReadListBegin();
            for (TγFileTime* date : dates)
                if (!reader.EndOfList())
                    *date = TγFileTime::FromInt64(reader.ReadInt64());
            reader.ReadListEnd();
        },
        [dates](TWriter& writer) {
            writer.WriteListBegin();
            for (const TγFileTime* date : dates)
                writer.WriteInteger(date->AsInt64());
            writer.WriteListEnd();
        },
        true);
    filer.DefineProperty(
        u"FileID", [this](TReader& reader) { FFileID = reader.ReadInt64(); },
        [this](TWriter& writer) { writer.WriteInteger(FFileID); }, true);
    filer.DefineProperty(
        u"VolumeSerial", [this](TReader& reader) { FVolumeSerial = uint32_t(reader.ReadInt64()); },
        [this](TWriter& writer) { writer.WriteInteger(FVolumeSerial); }, true);
    filer.DefineProperty(
        u"FileSize", [this](TReader& reader) { FFileSize = reader.ReadInt64(); },
        [this](TWriter& writer) { writer.WriteInteger(FFileSize); }, true);
    Inherited::DefineProperties(filer);
}

// ---- TγDiffList --------------------------------------------------------------------------

void TγDiffList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw rtl::EListError(Format(u"List index out of bounds (%d)", { index }));
}

TγDirectoryDifference* TγDiffList::Add()
{
    FItems.push_back(std::make_unique<TγDirectoryDifference>());
    return FItems.back().get();
}

int TγDiffList::Add(rtl::TObject* item)
{
    auto* difference = dynamic_cast<TγDirectoryDifference*>(item);
    if (!difference)
        throw EInvalidInsert(u"Cannot insert TObject into TDiffList");
    FItems.emplace_back(difference);
    return Count() - 1;
}

TγDirectoryDifference* TγDiffList::GetItem(int index) const
{
    CheckIndex(index);
    return FItems[size_t(index)].get();
}

void TγDiffList::SetItem(int index, TγDirectoryDifference* item)
{
    CheckIndex(index);
    FItems[size_t(index)].reset(item);
}

// ---- TDirectoryScan: items ------------------------------------------------------------

TDirectoryScan::TDirectoryScan() : TCollection(TγFileInfo::StaticClassType()), FDiffList(std::make_unique<TγDiffList>())
{
}

TDirectoryScan::~TDirectoryScan() = default;

TγFileInfo* TDirectoryScan::Add()
{
    return static_cast<TγFileInfo*>(TCollection::Add());
}

TγFileInfo* TDirectoryScan::GetItem(int index) const
{
    return static_cast<TγFileInfo*>(Items(index));
}

void TDirectoryScan::SetItem(int index, TγFileInfo* value)
{
    GetItem(index)->Assign(value);
}

TγFileInfo* TDirectoryScan::FindItem(StringView fileName) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareText(GetItem(i)->FFileName, fileName) == 0)
            return GetItem(i);
    return nullptr;
}

int TDirectoryScan::FolderCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += GetItem(i)->FDirectory ? 1 : 0;
    return count;
}

// ---- TDirectoryScan: the walk ---------------------------------------------------------

struct TDirectoryScan::WalkParams {
    String folder; // with its final "/"
    const std::vector<String>& extensions;
    bool everyExtension;
    TγScanOptions options;

    bool Accepts(StringView name) const
    {
        if (everyExtension)
            return true;
        StringView extension = ExtractFileExt(name);
        for (const String& wanted : extensions)
            if (CompareText(wanted, extension) == 0)
                return true;
        return false;
    }
};

bool TDirectoryScan::IsPackage(const String&) const
{
    return false;
}

void TDirectoryScan::Scan(const String& folder, const String& extension, TγScanOptions options, int maxDepth)
{
    Scan(folder, std::vector<String> { extension }, options, maxDepth);
}

void TDirectoryScan::Scan(const String& folder, const std::vector<String>& extensions, TγScanOptions options,
                          int maxDepth)
{
    bool everyExtension = false;
    for (const String& extension : extensions)
        everyExtension = everyExtension || CompareText(extension, u".*") == 0;
    WalkParams params { folder, extensions, everyExtension, options };
    if (params.folder.empty() || params.folder.back() != u'/')
        params.folder += u'/';

    FReparseIDs.clear();
    try {
        Walk(params, String(), maxDepth, false);
    } catch (...) {
        FReparseIDs.clear();
        throw;
    }
    FReparseIDs.clear();
}

void TDirectoryScan::Walk(const WalkParams& params, const String& subFolderName, int depth, bool closedIsSkipped)
{
    String subFolder = subFolderName;
    if (!subFolder.empty())
        subFolder += u'/';
    const String folderPath = params.folder + subFolder;
    const std::string folderBytes = rtl::ToSystemPath(folderPath);

    // The folder asked for must be readable: a scan that found nothing in it would let a
    // command report success having done nothing. Below it, a folder that permission
    // keeps closed (lost+found at the root of a stick) contributes nothing; any other
    // failure is reported, and so is a folder known only from its parent's listing (its
    // status could not be read either), which may hold songs.
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folderBytes.c_str()));
    if (!dir) {
        const int error = errno;
        if (closedIsSkipped && (error == EACCES || error == EPERM))
            return;
        cannotReadFolder(folderPath, error);
    }
    // Each folder is entered once per scan, however many links lead to it: a link back up
    // the tree would otherwise repeat the walk until the depth runs out.
    struct stat self;
    if (::fstat(::dirfd(dir.get()), &self) != 0 || !FReparseIDs.emplace(self.st_dev, self.st_ino).second)
        return;

    const TγScanOptions options = params.options;
    while (true) {
        errno = 0;
        const struct dirent* entry = ::readdir(dir.get());
        if (!entry) {
            // The end, or a read that failed part-way: then the items so far are not the
            // folder's entries.
            if (errno != 0)
                cannotReadFolder(folderPath, errno);
            break;
        }
        if (isDot(entry->d_name))
            continue;

        const String name = rtl::FromSystemPath(entry->d_name);
        // Links are followed, so a link to a folder is walked like the folder; a link
        // that leads nowhere is described by its own status. The status is read in the
        // folder being read, by the entry's name: the same file as by its full path,
        // without looking up every folder on the way again.
        FileStatus status;
        const int folderFd = ::dirfd(dir.get());
        const bool statusRead
            = readStatus(folderFd, entry->d_name, true, status) || readStatus(folderFd, entry->d_name, false, status);
        // Without a status (a folder that may be listed but not searched, a failing disk)
        // the entry keeps what the listing tells: its name and kind. The reader or the
        // walk into it then meets the fault and names it.
        if (!statusRead)
            status.isFolder = entry->d_type == DT_DIR;
        const bool isFolder = status.isFolder;
        const bool isPackage = isFolder && IsPackage(folderPath + name);
        const bool hidden = name[0] == u'.';

        if (hidden && !options.Contains(dsIncludeHidden))
            continue;
        if (isFolder && options.Contains(dsScanSubDirs) && depth > 0 && !isPackage)
            Walk(params, subFolder + name, depth - 1, statusRead);
        if (isFolder && !options.Contains(dsIncludeFolders))
            continue;
        if (!params.Accepts(name))
            continue;

        String itemName = options.Contains(dsRelativePaths) ? subFolder + name : folderPath + name;
        TγFileInfo* item = Add();
        // The status always comes from the entry in the folder read, also for relative
        // names, so that items do not depend on the current folder.
        item->FFileName = std::move(itemName);
        if (statusRead)
            item->FillFromStatus(status);
        // Filled from the directory entry unless file ids are wanted; the fill by file
        // name (AssignFromFileName) takes the hidden mark from the status flags alone,
        // which Linux does not have.
        if (!options.Contains(dsIncludeFileID)) {
            item->FHidden = hidden;
            item->FFileID = 0;
            item->FVolumeSerial = 0;
        }
        // Items filled with their file ids mark folders too, so that FolderCount counts
        // them either way.
        item->FDirectory = isFolder;
        item->FIsPackage = isPackage;
    }
}

// ---- TDirectoryScan: sorting ----------------------------------------------------------


int CompareNatural(StringView a, StringView b)
{
    auto isDigit = [](rtl::Char c) { return c >= u'0' && c <= u'9'; };
    auto nextRun = [&](StringView text, size_t& pos) {
        size_t start = pos;
        bool digits = isDigit(text[pos]);
        while (pos < text.size() && isDigit(text[pos]) == digits)
            ++pos;
        return text.substr(start, pos - start);
    };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        StringView runA = nextRun(a, i);
        StringView runB = nextRun(b, j);
        int result;
        if (isDigit(runA[0]) && isDigit(runB[0]) && runA.size() < 10 && runB.size() < 10) {
            int64_t valueA = 0, valueB = 0;
            for (rtl::Char c : runA)
                valueA = valueA * 10 + (c - u'0');
            for (rtl::Char c : runB)
                valueB = valueB * 10 + (c - u'0');
            result = valueA < valueB ? -1 : (valueA > valueB ? 1 : 0);
        } else {
            result = CompareText(runA, runB);
        }
        if (result != 0)
            return result;
    }
    // The name with runs left over has more of them and comes later.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

namespace {

int compareNames(const TγFileInfo& a, const TγFileInfo& b)
{
    return CompareText(a.GetFileName(), b.GetFileName());
}

int compareNatural(const TγFileInfo& a, const TγFileInfo& b)
{
    return CompareNatural(a.GetFileName(), b.GetFileName());
}

template <typename T>
int compareValues(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

int compareModified(const TγFileInfo& a, const TγFileInfo& b)
{
    return compareValues(a.GetLastWriteDateTime(), b.GetLastWriteDateTime());
}

int compareCreated(const TγFileInfo& a, const TγFileInfo& b)
{
    return compareValues(a.GetCreationDateTime(), b.GetCreationDateTime());
}

int compareFileIDs(const TγFileInfo& a, const TγFileInfo& b)
{
    int result = compareValues(a.GetFileID(), b.GetFileID());
    return result != 0 ? result : compareNames(a, b);
}

}

// The item at the lower index moves to the higher one, then the other item to the lower
// one: the items between shift down and back up, so only the two change places.
void TDirectoryScan::Exchange(int a, int b)
{
    if (a == b)
        return;
    TγFileInfo* low = GetItem(std::min(a, b));
    TγFileInfo* high = GetItem(std::max(a, b));
    int lowIndex = low->Index();
    low->SetIndex(high->Index());
    high->SetIndex(lowIndex);
}

// The classic in-place quicksort with a moving pivot index: when the pivot item itself is
// exchanged, the index follows it. Kept as it is so that orders of equal items match
// what earlier versions produced.
void TDirectoryScan::QuickSort(int left, int right, CompareItems compare)
{
    int i;
    do {
        i = left;
        int j = right;
        int pivot = left + (right - left) / 2;
        do {
            while (compare(*GetItem(i), *GetItem(pivot)) < 0)
                ++i;
            while (compare(*GetItem(j), *GetItem(pivot)) > 0)
                --j;
            if (i <= j) {
                Exchange(i, j);
                if (pivot == i)
                    pivot = j;
                else if (pivot == j)
                    pivot = i;
                ++i;
                --j;
            }
        } while (i <= j);
        if (left < j)
            QuickSort(left, j, compare);
        left = i;
    } while (i < right);
}

void TDirectoryScan::SortBy(CompareItems compare)
{
    if (Count() >= 2)
        QuickSort(0, Count() - 1, compare);
}

void TDirectoryScan::Sort() { SortBy(compareNatural); }
void TDirectoryScan::SortAnsi() { SortBy(compareNames); }
void TDirectoryScan::SortForCompare() { SortBy(compareNames); }
void TDirectoryScan::SortByModifiedDate() { SortBy(compareModified); }
void TDirectoryScan::SortByCreationDate() { SortBy(compareCreated); }
void TDirectoryScan::SortByFileID() { SortBy(compareFileIDs); }

// ---- TDirectoryScan: comparison of two scans ------------------------------------------

TγDiffList& TDirectoryScan::CompareAgainst(TDirectoryScan& other)
{
    FDiffList->Clear();
    SortForCompare();
    other.SortForCompare();
    auto addDifference = [this](const String& name, TγDDKinds kind) {
        TγDirectoryDifference* difference = FDiffList->Add();
        difference->FileName = name;
        difference->DiffType = kind;
    };
    int i = 0, j = 0;
    while (i < Count() && j < other.Count()) {
        const TγFileInfo& mine = *GetItem(i);
        const TγFileInfo& theirs = *other.GetItem(j);
        int order = CompareText(mine.FFileName, theirs.FFileName);
        if (order < 0) {
            addDifference(mine.FFileName, ddNew);
            ++i;
        } else if (order == 0) {
            TγDDKinds kind = mine.CompareAgainst(theirs);
            if (kind != ddSame)
                addDifference(mine.FFileName, kind);
            ++i;
            ++j;
        } else {
            addDifference(theirs.FFileName, ddDeleted);
            ++j;
        }
    }
    for (; i < Count(); ++i)
        addDifference(GetItem(i)->FFileName, ddNew);
    for (; j < other.Count(); ++j)
        addDifference(other.GetItem(j)->FFileName, ddDeleted);
    return *FDiffList;
}

}
