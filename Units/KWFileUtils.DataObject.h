// KWFileUtils, data objects: a Win32-style data object that a drag source fills with
// what it offers (Unicode text, a URL in two encodings, file paths as CF_HDROP, virtual
// files with their file-group descriptor), one entry object per format. The drag code of
// the Windows-style layer creates it, so it is built in that layer's target. Main thread
// only; nothing here is locked. These records never leave the process.
#pragma once

#include "platform/rtl/Classes.h"
#include "vlmac/ActiveX.h"
#include "vlmac/ShellAPI.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vlmac {

struct SIZEL {
    LONG cx = 0;
    LONG cy = 0;
};

// The Win32 FILEDESCRIPTORW.
struct _FILEDESCRIPTORW {
    DWORD dwFlags;
    CLSID clsid;
    SIZEL sizel;
    POINTL pointl;
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    WCHAR cFileName[MAX_PATH];
};
using FILEDESCRIPTORW = _FILEDESCRIPTORW;
static_assert(sizeof(_FILEDESCRIPTORW) == 592);
static_assert(offsetof(_FILEDESCRIPTORW, ftLastWriteTime) == 56);
static_assert(offsetof(_FILEDESCRIPTORW, nFileSizeHigh) == 64);
static_assert(offsetof(_FILEDESCRIPTORW, nFileSizeLow) == 68);
static_assert(offsetof(_FILEDESCRIPTORW, cFileName) == 72);

constexpr DWORD FD_WRITESTIME = 0x00000020;
constexpr DWORD FD_FILESIZE = 0x00000040;
constexpr DWORD FD_UNICODE = 0x80000000;

// A format written as (cfFormat, tymed, lindex, aspect, ptd).
FORMATETC MakeFormatEtc(uint16_t cfFormat, int64_t tymed, int64_t lindex = -1, int64_t aspect = DVASPECT_CONTENT,
                        DVTARGETDEVICE* ptd = nullptr);

// One format a data object offers, with its data.
class TFormatEtcItem : public rtl::TObject {
    RTL_CLASS(TFormatEtcItem)
public:
    // The medium the data travels in: TYMED_HGLOBAL.
    virtual int32_t GetTYMED() const { return int32_t(TYMED_HGLOBAL); }
    // The data: GetSize bytes, valid until the entry changes or goes.
    virtual const void* GetData() = 0;
    virtual int64_t GetSize() = 0;

    FORMATETC* FormatEtc() { return &FFormatEtc; }
    void SetFormatEtc(const FORMATETC& value) { FFormatEtc = value; }

protected:
    FORMATETC FFormatEtc {};
};

// An entry whose medium is set from outside.
class TFormatEtcGenericItem : public TFormatEtcItem {
    RTL_CLASS(TFormatEtcGenericItem)
public:
    int32_t GetTYMED() const override { return FTYMED; }
    void SetTYMED(int32_t value) { FTYMED = value; }

private:
    int32_t FTYMED = 0;
};

// CF_UNICODETEXT: the text's UTF-16 characters and a zero character.
class TFormatEtcText : public TFormatEtcItem {
    RTL_CLASS(TFormatEtcText)
public:
    TFormatEtcText();
    const void* GetData() override { return FText.c_str(); }
    int64_t GetSize() override { return int64_t(FText.size()) * 2 + 2; }
    const rtl::String& Text() const { return FText; }
    void SetText(rtl::StringView value) { FText = rtl::String(value); }

private:
    rtl::String FText;
};

// "UniformResourceLocatorW" (UTF-16 with a zero character) or "UniformResourceLocator"
// (the system's 8-bit code page with a zero byte).
class TFormatEtcURL : public TFormatEtcItem {
    RTL_CLASS(TFormatEtcURL)
public:
    explicit TFormatEtcURL(bool AWide);
    // The 8-bit form stays valid until the next GetData or the entry's end.
    const void* GetData() override;
    int64_t GetSize() override;
    const rtl::String& URL() const { return FURL; }
    void SetURL(rtl::StringView value) { FURL = rtl::String(value); }

private:
    rtl::String FURL;
    bool FWide;
    std::string FBytes;
};

// CF_HDROP: a _DROPFILES block with wide names, rebuilt when the list has changed.
class TFormatEtcHDrop : public TFormatEtcItem {
    RTL_CLASS(TFormatEtcHDrop)
public:
    TFormatEtcHDrop();
    // The block; nil (size 0) while no file was ever added.
    const void* GetData() override;
    int64_t GetSize() override;
    rtl::TStringList& FileNames() { return FFileNames; }

private:
    void updateIfNeeded();

    rtl::TStringList FFileNames;
    // The names the block was built from: any change of the list shows against them.
    std::vector<rtl::String> FBuiltFrom;
    std::vector<char> FDropFiles;
    int32_t FSize = 0;
};

// "FileContents": a file's name and its content, as 8-bit bytes or as a stream.
class TFormatEtcVirtualFile : public TFormatEtcItem {
    RTL_CLASS(TFormatEtcVirtualFile)
public:
    TFormatEtcVirtualFile();
    ~TFormatEtcVirtualFile() override;
    // TYMED_ISTREAM with a stream, else TYMED_HGLOBAL.
    int32_t GetTYMED() const override;
    const void* GetData() override { return FContent.data(); }
    int64_t GetSize() override { return FileSize(); }
    // The stream's Stat size (0 when Stat fails), else the content's length.
    int64_t FileSize();
    // The 592-byte descriptor: Unicode, size and last-write time (now) valid.
    _FILEDESCRIPTORW Descriptor();

    const rtl::String& FileName() const { return FFileName; }
    void SetFileName(rtl::StringView value) { FFileName = rtl::String(value); }
    const std::string& Content() const { return FContent; }
    void SetContent(std::string value) { FContent = std::move(value); }
    IStream* Stream() const { return FStream; }
    // Holds one reference on the stream (nil: none).
    void SetStream(IStream* value);

private:
    rtl::String FFileName;
    std::string FContent;
    IStream* FStream = nullptr;
};

// "FileGroupDescriptorW": a count, then one descriptor per virtual file.
class TFormatEtcFileGroupDescriptor : public TFormatEtcItem {
    RTL_CLASS(TFormatEtcFileGroupDescriptor)
public:
    TFormatEtcFileGroupDescriptor();
    // The block (a count of 0 before the first Update).
    const void* GetData() override;
    int64_t GetSize() override;
    void Clear();
    void Add(const _FILEDESCRIPTORW& FD) { FGDList.push_back(FD); }
    // Writes the count and the records into the block.
    void Update();

private:
    std::vector<_FILEDESCRIPTORW> FGDList;
    std::vector<char> FFGD;
};

// The entries of a data object, owned. Adding, inserting or removing an entry numbers
// the virtual files' lindex 0, 1, 2, ... in list order.
class TFormatEtcList {
public:
    int Count() const { return int(FItems.size()); }
    TFormatEtcItem* Items(int index) const { return FItems.at(size_t(index)).get(); }
    int Add(std::unique_ptr<TFormatEtcItem> item);
    void Insert(int index, std::unique_ptr<TFormatEtcItem> item);
    void Delete(int index);

private:
    void renumber();

    std::vector<std::unique_ptr<TFormatEtcItem>> FItems;
};

// The formats of a data object's list. It holds a reference on the data object, so the
// list lives as long as any enumerator on it.
class TFormatEtcListEnum final : public rtl::TObject, public IEnumFORMATETC {
    RTL_CLASS(TFormatEtcListEnum)
public:
    TFormatEtcListEnum(IUnknown* AOwner, const TFormatEtcList& AFormatEtcList, int Index);
    ~TFormatEtcListEnum() override;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override;
    HRESULT Skip(ULONG celt) override;
    HRESULT Reset() override;
    HRESULT Clone(IEnumFORMATETC** ppenum) override;

private:
    IUnknown* FOwner;
    const TFormatEtcList& FFormatEtcList;
    int32_t FIndex;
    int32_t FFormatCount;
    std::atomic<ULONG> FRefCount { 0 };
};

// {7A3C5E1D-2B8F-4C61-9E0A-5D4B3F2C1A08}: the maker's data object interface.
constexpr GUID IID_IKWDataObject = { 0x7A3C5E1D, 0x2B8F, 0x4C61, { 0x9E, 0x0A, 0x5D, 0x4B, 0x3F, 0x2C, 0x1A, 0x08 } };

// IDataObject plus the operations that fill it.
struct IKWDataObject : IDataObject {
    virtual void AddText(rtl::StringView AText) = 0;
    virtual void AddURL(rtl::StringView AUrl) = 0;
    virtual void AddFile(rtl::StringView AFileName, std::string Content) = 0;
    virtual void AddFile(rtl::StringView AFileName, IStream* Content) = 0;

protected:
    ~IKWDataObject() = default;
};

// A data object: made with no reference (the first AddRef takes one), it goes with its
// last Release.
class TKWDataObject final : public rtl::TObject, public IKWDataObject {
    RTL_CLASS(TKWDataObject)
public:
    TKWDataObject() = default;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Zeroes the medium; DV_E_FORMATETC when no entry matches. Global-memory entries
    // give a new movable block with a copy of the data (E_OUTOFMEMORY when none can be
    // had); stream entries give the stream with one more reference, positioned at its end.
    HRESULT GetData(const FORMATETC* pformatetcIn, tagSTGMEDIUM* pmedium) override;
    HRESULT GetDataHere(const FORMATETC* pformatetc, tagSTGMEDIUM* pmedium) override;   // E_NOTIMPL
    // S_OK when an entry matches, else S_FALSE.
    HRESULT QueryGetData(const FORMATETC* pformatetc) override;
    // The request with ptd nil; DATA_S_SAMEFORMATETC.
    HRESULT GetCanonicalFormatEtc(const FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override;
    HRESULT SetData(const FORMATETC* pformatetc, tagSTGMEDIUM* pmedium, BOOL fRelease) override;   // E_NOTIMPL
    // DATADIR_GET: an enumerator at the first entry; otherwise nil and E_NOTIMPL.
    HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override;
    // OLE_E_ADVISENOTSUPPORTED.
    HRESULT DAdvise(const FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink, DWORD* pdwConnection) override;
    HRESULT DUnadvise(DWORD dwConnection) override;
    HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override;

    void AddText(rtl::StringView AText) override;
    // A wide entry, then an 8-bit one.
    void AddURL(rtl::StringView AUrl) override;
    // A virtual file each, then UpdateFileGroupDescriptor.
    void AddFile(rtl::StringView AFileName, std::string Content) override;
    void AddFile(rtl::StringView AFileName, IStream* Content) override;
    // A CF_HDROP entry with the paths, then UpdateFileGroupDescriptor.
    void AddFilesHDrop(const std::vector<rtl::String>& AFileNames);
    void AddFilesHDrop(const rtl::TStringList& AFileNames);
    // The first descriptor entry (made at index 0 when there is none) describes every
    // virtual file in list order.
    void UpdateFileGroupDescriptor();

    const TFormatEtcList& FormatEtcList() const { return FFormatEtcList; }

private:
    // The first entry matching the request's format, medium, aspect and lindex; -1.
    int FindFormatEtc(const FORMATETC& formatEtc) const;

    TFormatEtcList FFormatEtcList;
    std::atomic<ULONG> FRefCount { 0 };
};

}
