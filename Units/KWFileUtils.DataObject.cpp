/*
 * Implements a Win32-style data object that serves format entries from an owned, ordered list.
 * FindFormatEtc matches a request against the list; GetData then copies the entry's bytes into a
 * new global block, or hands out its stream. Enumerators read the same list and hold a reference
 * on the data object to keep it alive. Every AddFile and AddFilesHDrop resynchronises the single
 * file-group descriptor, so that descriptor record i describes the virtual file whose lindex is i.
 */
#include "Units/KWFileUtils.DataObject.h"

#include "platform/rtl/Encoding.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cstring>

namespace vlmac {

namespace {

uint16_t formatOf(const char16_t* name)
{
    // Format numbers come from registration by name, so equal names give equal numbers.
    return uint16_t(RegisterClipboardFormatW(name));
}

}

FORMATETC MakeFormatEtc(uint16_t cfFormat, int64_t tymed, int64_t lindex, int64_t aspect, DVTARGETDEVICE* ptd)
{
    FORMATETC result;
    result.cfFormat = cfFormat;
    result.ptd = ptd;
    result.dwAspect = aspect;
    result.lindex = lindex;
    result.tymed = tymed;
    return result;
}

// ---- Entries --------------------------------------------------------------------------

TFormatEtcText::TFormatEtcText()
{
    FFormatEtc = MakeFormatEtc(CF_UNICODETEXT, TYMED_HGLOBAL);
}

TFormatEtcURL::TFormatEtcURL(bool AWide) : FWide(AWide)
{
    FFormatEtc = MakeFormatEtc(formatOf(AWide ? u"UniformResourceLocatorW" : u"UniformResourceLocator"), TYMED_HGLOBAL);
}

// The wide form hands out the string's own zero-terminated buffer. The 8-bit form converts on
// every call into FBytes, which replaces the previous pointer.
const void* TFormatEtcURL::GetData()
{
    if (FWide)
        return FURL.c_str();
    FBytes = rtl::UnicodeToCodePage(FURL, rtl::DefaultSystemCodePage());
    return FBytes.c_str();
}

// For example, the wide form of "ab" is 2*2+2 = 6 bytes. The 8-bit form converts again just to
// measure, then adds one for the zero byte.
int64_t TFormatEtcURL::GetSize()
{
    if (FWide)
        return int64_t(FURL.size()) * 2 + 2;
    return int64_t(rtl::UnicodeToCodePage(FURL, rtl::DefaultSystemCodePage()).size()) + 1;
}

TFormatEtcHDrop::TFormatEtcHDrop()
{
    FFormatEtc = MakeFormatEtc(CF_HDROP, TYMED_HGLOBAL);
}

void TFormatEtcHDrop::updateIfNeeded()
{
    std::vector<rtl::String> names;
    names.reserve(size_t(FFileNames.Count()));
    for (int i = 0; i < FFileNames.Count(); ++i)
        names.push_back(FFileNames[i]);
    // Nothing to build while no file was ever added, or when nothing changed since.
    if (names == FBuiltFrom)
        return;
    // The layout is the header, each name followed by a zero unit, and one more zero unit ending
    // the list. Names "a" and "bc" give sizeof(_DROPFILES)+2 + 4 + 6 bytes.
    size_t size = sizeof(_DROPFILES) + 2;
    for (const rtl::String& name : names)
        size += name.size() * 2 + 2;
    // The block starts zeroed, which supplies every terminator, so only the names' own characters
    // are copied below.
    std::vector<char> block(size, 0);
    _DROPFILES header {};
    // pFiles is the offset of the first name from the block start. fWide marks the names as
    // UTF-16.
    header.pFiles = sizeof(_DROPFILES);
    header.fWide = TRUE;
    std::memcpy(block.data(), &header, sizeof header);
    size_t offset = sizeof(_DROPFILES);
    for (const rtl::String& name : names) {
        std::memcpy(block.data() + offset, name.data(), name.size() * 2);
        offset += name.size() * 2 + 2;
    }
    FDropFiles = std::move(block);
    FSize = int32_t(size);
    // The snapshot is stored last, so a later call with the same names skips the rebuild.
    FBuiltFrom = std::move(names);
}

const void* TFormatEtcHDrop::GetData()
{
    updateIfNeeded();
    return FDropFiles.empty() ? nullptr : FDropFiles.data();
}

int64_t TFormatEtcHDrop::GetSize()
{
    updateIfNeeded();
    return FSize;
}

TFormatEtcVirtualFile::TFormatEtcVirtualFile()
{
    // The lindex 0 here is provisional; the list renumbers it once the entry is added.
    FFormatEtc = MakeFormatEtc(formatOf(u"FileContents"), TYMED_HGLOBAL, 0);
}

TFormatEtcVirtualFile::~TFormatEtcVirtualFile()
{
    // Passing nullptr releases the held stream through the same path as any replacement.
    SetStream(nullptr);
}

void TFormatEtcVirtualFile::SetStream(IStream* value)
{
    // AddRef comes before Release, so setting the stream that is already held never drops its
    // count to zero in between.
    if (value)
        value->AddRef();
    if (FStream)
        FStream->Release();
    FStream = value;
}

int32_t TFormatEtcVirtualFile::GetTYMED() const
{
    return int32_t(FStream ? TYMED_ISTREAM : TYMED_HGLOBAL);
}

int64_t TFormatEtcVirtualFile::FileSize()
{
    if (!FStream)
        return int64_t(FContent.size());
    STATSTG stat;
    // STATSTG_NONAME leaves no name in stat for the caller to free.
    if (FStream->Stat(&stat, STATFLAG_NONAME) != S_OK)
        return 0;
    return int64_t(stat.cbSize);
}

_FILEDESCRIPTORW TFormatEtcVirtualFile::Descriptor()
{
    _FILEDESCRIPTORW fd {};
    fd.dwFlags = FD_UNICODE | FD_FILESIZE | FD_WRITESTIME;
    SYSTEMTIME now;
    GetSystemTime(&now);
    // GetSystemTime gives UTC, so the write time is the moment the descriptor is built, not the
    // file's own time.
    SystemTimeToFileTime(now, fd.ftLastWriteTime);
    const uint64_t size = uint64_t(FileSize());
    // The 64-bit size is split into halves: 0x100000010 gives high 1 and low 0x10.
    fd.nFileSizeHigh = DWORD(size >> 32);
    fd.nFileSizeLow = DWORD(size);
    // The name is capped at MAX_PATH-1 units. The zeroed record then always keeps a terminating
    // zero.
    const size_t length = std::min(FFileName.size(), size_t(MAX_PATH - 1));
    std::copy_n(FFileName.data(), length, fd.cFileName);
    return fd;
}

TFormatEtcFileGroupDescriptor::TFormatEtcFileGroupDescriptor()
{
    FFormatEtc = MakeFormatEtc(formatOf(u"FileGroupDescriptorW"), TYMED_HGLOBAL);
}

const void* TFormatEtcFileGroupDescriptor::GetData()
{
    // Before the first Update there is no block: a count of 0 stands for it.
    static const uint32_t noItems = 0;
    // A static zero count stands in before the first Update, so the 4 bytes GetSize reports are
    // always readable.
    return FFGD.empty() ? static_cast<const void*>(&noItems) : FFGD.data();
}

int64_t TFormatEtcFileGroupDescriptor::GetSize()
{
    if (FFGD.empty())
        return 4;
    uint32_t count;
    std::memcpy(&count, FFGD.data(), 4);
    // The count is read back from the block. Two records give 4 + 592*2 = 1188 bytes.
    return 4 + int64_t(sizeof(_FILEDESCRIPTORW)) * count;
}

void TFormatEtcFileGroupDescriptor::Clear()
{
    // Zeroing the stored count makes GetSize fall to 4 until the next Update, while the old
    // records remain in the block.
    if (!FFGD.empty())
        std::memset(FFGD.data(), 0, 4);
    FGDList.clear();
}

void TFormatEtcFileGroupDescriptor::Update()
{
    const uint32_t count = uint32_t(FGDList.size());
    // The block is rebuilt from scratch: a 4-byte count followed by the records, copied bytewise.
    FFGD.assign(4 + sizeof(_FILEDESCRIPTORW) * count, 0);
    std::memcpy(FFGD.data(), &count, 4);
    if (count)
        std::memcpy(FFGD.data() + 4, FGDList.data(), sizeof(_FILEDESCRIPTORW) * count);
}

// ---- The list and its enumerator ------------------------------------------------------

int TFormatEtcList::Add(std::unique_ptr<TFormatEtcItem> item)
{
    FItems.push_back(std::move(item));
    renumber();
    return Count() - 1;
}

void TFormatEtcList::Insert(int index, std::unique_ptr<TFormatEtcItem> item)
{
    // The index is clamped, so -3 inserts at the front and anything past Count appends.
    FItems.insert(FItems.begin() + std::clamp(index, 0, Count()), std::move(item));
    renumber();
}

void TFormatEtcList::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
    renumber();
}

void TFormatEtcList::renumber()
{
    // Only virtual files are numbered; other entries keep their lindex. For example, [descriptor,
    // text, file, file] gives the two files 0 and 1.
    int64_t next = 0;
    for (const auto& item : FItems) {
        if (dynamic_cast<TFormatEtcVirtualFile*>(item.get()))
            item->FormatEtc()->lindex = next++;
    }
}

TFormatEtcListEnum::TFormatEtcListEnum(IUnknown* AOwner, const TFormatEtcList& AFormatEtcList, int Index)
    : FOwner(AOwner), FFormatEtcList(AFormatEtcList), FIndex(Index), FFormatCount(AFormatEtcList.Count())
{
    // The owner reference keeps the data object, and with it the referenced list, alive for the
    // enumerator's life.
    FOwner->AddRef();
}

TFormatEtcListEnum::~TFormatEtcListEnum()
{
    FOwner->Release();
}

HRESULT TFormatEtcListEnum::QueryInterface(REFIID riid, void** ppvObject)
{
    if (riid == IID_IUnknown || riid == IID_IEnumFORMATETC) {
        *ppvObject = static_cast<IEnumFORMATETC*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG TFormatEtcListEnum::AddRef()
{
    return ++FRefCount;
}

ULONG TFormatEtcListEnum::Release()
{
    // The count is copied before the object may be freed, so the return never reads freed memory.
    const ULONG count = --FRefCount;
    if (count == 0)
        rtl::Free(this);
    return count;
}

HRESULT TFormatEtcListEnum::Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched)
{
    ULONG fetched = 0;
    // The list may have shrunk since the enumerator was made: never read past its end.
    const int32_t end = std::min(FFormatCount, int32_t(FFormatEtcList.Count()));
    while (fetched < celt && FIndex < end) {
        // A null entry is passed over but still consumes an index. Fewer than celt formats returns
        // S_FALSE.
        if (TFormatEtcItem* item = FFormatEtcList.Items(FIndex))
            rgelt[fetched++] = *item->FormatEtc();
        ++FIndex;
    }
    if (pceltFetched)
        *pceltFetched = fetched;
    return fetched == celt ? S_OK : S_FALSE;
}

HRESULT TFormatEtcListEnum::Skip(ULONG celt)
{
    // The sum is widened to 64 bits so a huge celt cannot wrap. The bound is the count taken when
    // the enumerator was made.
    if (int64_t(FIndex) + celt > FFormatCount) {
        FIndex = FFormatCount;
        return S_FALSE;
    }
    FIndex += int32_t(celt);
    return S_OK;
}

HRESULT TFormatEtcListEnum::Reset()
{
    FIndex = 0;
    return S_OK;
}

HRESULT TFormatEtcListEnum::Clone(IEnumFORMATETC** ppenum)
{
    // The clone shares the owner and the list and starts at the same position. Its AddRef is the
    // caller's reference.
    auto* clone = rtl::New<TFormatEtcListEnum>(FOwner, FFormatEtcList, FIndex);
    clone->AddRef();
    *ppenum = clone;
    return S_OK;
}

// ---- The data object ------------------------------------------------------------------

HRESULT TKWDataObject::QueryInterface(REFIID riid, void** ppvObject)
{
    // IKWDataObject derives from IDataObject and IUnknown, so one pointer answers all three
    // interface IDs.
    if (riid == IID_IUnknown || riid == IID_IDataObject || riid == IID_IKWDataObject) {
        *ppvObject = static_cast<IKWDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG TKWDataObject::AddRef()
{
    return ++FRefCount;
}

ULONG TKWDataObject::Release()
{
    const ULONG count = --FRefCount;
    if (count == 0)
        rtl::Free(this);
    return count;
}

int TKWDataObject::FindFormatEtc(const FORMATETC& formatEtc) const
{
    for (int i = 0; i < FFormatEtcList.Count(); ++i) {
        const FORMATETC& entry = *FFormatEtcList.Items(i)->FormatEtc();
        // The medium test is bitwise, so a request for HGLOBAL|ISTREAM matches either. Format,
        // aspect and lindex must match exactly, and ptd is not compared.
        if (entry.cfFormat == formatEtc.cfFormat && (entry.tymed & formatEtc.tymed) != 0 &&
            entry.dwAspect == formatEtc.dwAspect && entry.lindex == formatEtc.lindex)
            return i;
    }
    return -1;
}

HRESULT TKWDataObject::GetData(const FORMATETC* pformatetcIn, tagSTGMEDIUM* pmedium)
{
    *pmedium = tagSTGMEDIUM();
    const int index = FindFormatEtc(*pformatetcIn);
    if (index < 0)
        return DV_E_FORMATETC;
    TFormatEtcItem* item = FFormatEtcList.Items(index);
    switch (item->GetTYMED()) {
    case TYMED_HGLOBAL: {
        pmedium->tymed = TYMED_HGLOBAL;
        // A negative size is clamped to 0.
        const size_t size = size_t(std::max<int64_t>(item->GetSize(), 0));
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
        void* data = block ? GlobalLock(block) : nullptr;
        if (!data) {
            GlobalFree(block);
            return E_OUTOFMEMORY;
        }
        // An entry with no data, such as an HDROP with no files, yields a zero-filled block of its
        // size.
        if (const void* source = item->GetData())
            std::memcpy(data, source, size);
        else
            std::memset(data, 0, size);
        GlobalUnlock(block);
        // With no release owner set, the receiver frees this block.
        pmedium->hGlobal = block;
        return S_OK;
    }
    case TYMED_ISTREAM: {
        pmedium->tymed = TYMED_ISTREAM;
        // Only virtual files carry a stream. Any other entry reporting TYMED_ISTREAM fails here.
        auto* file = dynamic_cast<TFormatEtcVirtualFile*>(item);
        if (!file)
            return E_FAIL;
        IStream* stream = file->Stream();
        // The added reference belongs to the medium; releasing the medium drops it.
        stream->AddRef();
        // The OLE convention: a stream medium comes positioned at its end.
        stream->Seek(0, STREAM_SEEK_END, nullptr);
        pmedium->stm = stream;
        return S_OK;
    }
    default:
        return DV_E_FORMATETC;
    }
}

HRESULT TKWDataObject::GetDataHere(const FORMATETC*, tagSTGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT TKWDataObject::QueryGetData(const FORMATETC* pformatetc)
{
    return FindFormatEtc(*pformatetc) >= 0 ? S_OK : S_FALSE;
}

HRESULT TKWDataObject::GetCanonicalFormatEtc(const FORMATETC* pformatectIn, FORMATETC* pformatetcOut)
{
    *pformatetcOut = *pformatectIn;
    pformatetcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT TKWDataObject::SetData(const FORMATETC*, tagSTGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT TKWDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc)
{
    if (dwDirection != DATADIR_GET) {
        *ppenumFormatEtc = nullptr;
        return E_NOTIMPL;
    }
    // The enumerator is given this object as its owner, so it holds a reference that keeps the
    // list it reads alive.
    auto* enumerator = rtl::New<TFormatEtcListEnum>(this, FFormatEtcList, 0);
    enumerator->AddRef();
    *ppenumFormatEtc = enumerator;
    return S_OK;
}

HRESULT TKWDataObject::DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TKWDataObject::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT TKWDataObject::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

void TKWDataObject::AddText(rtl::StringView AText)
{
    auto entry = std::make_unique<TFormatEtcText>();
    entry->SetText(AText);
    FFormatEtcList.Add(std::move(entry));
}

void TKWDataObject::AddURL(rtl::StringView AUrl)
{
    for (bool wide : { true, false }) {
        auto entry = std::make_unique<TFormatEtcURL>(wide);
        entry->SetURL(AUrl);
        FFormatEtcList.Add(std::move(entry));
    }
}

void TKWDataObject::AddFile(rtl::StringView AFileName, std::string Content)
{
    auto entry = std::make_unique<TFormatEtcVirtualFile>();
    entry->SetFileName(AFileName);
    entry->SetContent(std::move(Content));
    FFormatEtcList.Add(std::move(entry));
    // The descriptor is rebuilt after every addition, so its count and records match the current
    // virtual files.
    UpdateFileGroupDescriptor();
}

void TKWDataObject::AddFile(rtl::StringView AFileName, IStream* Content)
{
    auto entry = std::make_unique<TFormatEtcVirtualFile>();
    entry->SetFileName(AFileName);
    entry->SetStream(Content);
    FFormatEtcList.Add(std::move(entry));
    UpdateFileGroupDescriptor();
}

void TKWDataObject::AddFilesHDrop(const std::vector<rtl::String>& AFileNames)
{
    auto entry = std::make_unique<TFormatEtcHDrop>();
    for (const rtl::String& name : AFileNames)
        entry->FileNames().Add(name);
    FFormatEtcList.Add(std::move(entry));
    // Even though an HDROP entry is not a virtual file, this call still creates a descriptor entry
    // at index 0 if none exists.
    UpdateFileGroupDescriptor();
}

void TKWDataObject::AddFilesHDrop(const rtl::TStringList& AFileNames)
{
    auto entry = std::make_unique<TFormatEtcHDrop>();
    entry->FileNames().AddStrings(AFileNames);
    FFormatEtcList.Add(std::move(entry));
    UpdateFileGroupDescriptor();
}

void TKWDataObject::UpdateFileGroupDescriptor()
{
    // Only the first descriptor entry found is kept in sync.
    TFormatEtcFileGroupDescriptor* descriptor = nullptr;
    for (int i = 0; i < FFormatEtcList.Count() && !descriptor; ++i)
        descriptor = dynamic_cast<TFormatEtcFileGroupDescriptor*>(FFormatEtcList.Items(i));
    if (!descriptor) {
        auto entry = std::make_unique<TFormatEtcFileGroupDescriptor>();
        descriptor = entry.get();
        // Inserting at index 0 makes the descriptor enumerate before any file contents, and the
        // insert renumbers the virtual files' lindex.
        FFormatEtcList.Insert(0, std::move(entry));
    }
    descriptor->Clear();
    for (int i = 0; i < FFormatEtcList.Count(); ++i) {
        // Both this loop and renumber walk the list in order, so record i describes the file with
        // lindex i. Each rebuild restamps every file's write time to now.
        if (auto* file = dynamic_cast<TFormatEtcVirtualFile*>(FFormatEtcList.Items(i)))
            descriptor->Add(file->Descriptor());
    }
    descriptor->Update();
}

}
