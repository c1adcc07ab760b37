// VLMac.ActiveX: the COM pieces that Windows code expects: GUIDs and their text, task
// memory, the base interfaces, storage media and their release, and an object creation
// that always reports "not implemented" (there is no COM on this platform).
#pragma once

#include "platform/rtl/String.h"
#include "vlmac/WinInternal.WinTypes.h"
#include "vlmac/Windows.h"

#include <cstddef>

namespace rtl {
class TStream;
}

namespace vlmac {

struct GUID {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};
    friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;
using IID = GUID;
using REFCLSID = const GUID&;
using REFIID = const GUID&;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);
constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
constexpr HRESULT DATA_S_SAMEFORMATETC = static_cast<HRESULT>(0x00040130);

// {00000000-0000-0000-C000-000000000046}
constexpr GUID IID_IUnknown = { 0, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
// {0000000C-0000-0000-C000-000000000046}
constexpr GUID IID_IStream = { 0x0C, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
// {0000010E-0000-0000-C000-000000000046}
constexpr GUID IID_IDataObject = { 0x10E, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };
// {00000103-0000-0000-C000-000000000046}
constexpr GUID IID_IEnumFORMATETC = { 0x103, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

// The run-time library's GUID text: braces, upper-case hex groups 8-4-4-4-12.
rtl::String GUIDToString(const GUID& guid);

// The root interface: a reference-counted object released through its interface.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;   // objects go with their last Release, never by delete
};

// What IStream::Stat reports (STATSTG).
struct tagSTATSTG {
    LPWSTR pwcsName = nullptr;   // task memory, unless STATFLAG_NONAME
    DWORD type = 0;
    uint64_t cbSize = 0;
    FILETIME mtime {};
    FILETIME ctime {};
    FILETIME atime {};
    DWORD grfMode = 0;
    DWORD grfLocksSupported = 0;
    CLSID clsid {};
    DWORD grfStateBits = 0;
    DWORD reserved = 0;
};
using STATSTG = tagSTATSTG;
static_assert(sizeof(tagSTATSTG) == 80);

constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

// A byte stream, in the Win32 order of its methods (ISequentialStream's first).
struct IStream : IUnknown {
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;
    virtual HRESULT Seek(int64_t dlibMove, DWORD dwOrigin, uint64_t* plibNewPosition) = 0;
    virtual HRESULT SetSize(uint64_t libNewSize) = 0;
    virtual HRESULT CopyTo(IStream* pstm, uint64_t cb, uint64_t* pcbRead, uint64_t* pcbWritten) = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(uint64_t libOffset, uint64_t cb, DWORD dwLockType) = 0;
    virtual HRESULT UnlockRegion(uint64_t libOffset, uint64_t cb, DWORD dwLockType) = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
    virtual HRESULT Clone(IStream** ppstm) = 0;

protected:
    ~IStream() = default;
};
// Storage: this layer only ever releases it.
struct IStorage : IUnknown {
protected:
    ~IStorage() = default;
};

struct IDataObject;

struct POINTL {
    LONG x = 0;
    LONG y = 0;
};

// A window's drop target, as the drag-and-drop registry keeps it.
struct IDropTarget : IUnknown {
    virtual HRESULT DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
    virtual HRESULT DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;
    virtual HRESULT DragLeave() = 0;
    virtual HRESULT Drop(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) = 0;

protected:
    ~IDropTarget() = default;
};

// {00000101-0000-0000-C000-000000000046}
constexpr GUID IID_IEnumString = { 0x101, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

// An enumerator of strings, each handed out in a task-memory block.
struct IEnumString : IUnknown {
    virtual HRESULT Next(ULONG celt, LPWSTR* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumString** ppenum) = 0;

protected:
    ~IEnumString() = default;
};

// A heap block of that size, contents not cleared; nil for 0.
void* CoTaskMemAlloc(size_t cb);
// Frees a block of CoTaskMemAlloc; nil does nothing.
void CoTaskMemFree(void* pv);

// The class id's text with its terminating zero, in a new task-memory block; S_OK.
HRESULT StringFromCLSID(REFCLSID clsid, LPWSTR* lplpsz);

// There is no COM here: always E_NOTIMPL with *ppv set to nil.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);

// Medium kinds.
constexpr DWORD TYMED_NULL = 0;
constexpr DWORD TYMED_HGLOBAL = 1;
constexpr DWORD TYMED_FILE = 2;
constexpr DWORD TYMED_ISTREAM = 4;
constexpr DWORD TYMED_ISTORAGE = 8;
constexpr DWORD TYMED_GDI = 16;
constexpr DWORD TYMED_MFPICT = 32;
constexpr DWORD TYMED_ENHMF = 64;

// Win32 STGMEDIUM: one slot read according to tymed.
struct tagSTGMEDIUM {
    DWORD tymed = TYMED_NULL;
    union {
        HBITMAP hBitmap;
        HANDLE hMetaFilePict;
        HANDLE hEnhMetaFile;
        HGLOBAL hGlobal;
        LPWSTR lpszFileName;
        IStream* stm;
        IStorage* stg;
    };
    IUnknown* unkForRelease = nullptr;   // when set, it owns the medium

    tagSTGMEDIUM() : hGlobal(0) { }
};
using STGMEDIUM = tagSTGMEDIUM;

// One format a data object offers or is asked for. The Win32 record with the wide
// members these declarations have had on 64 bits.
struct DVTARGETDEVICE;
struct tagFORMATETC {
    uint16_t cfFormat = 0;
    DVTARGETDEVICE* ptd = nullptr;   // always nil here
    int64_t dwAspect = 0;
    int64_t lindex = 0;
    int64_t tymed = 0;
};
using FORMATETC = tagFORMATETC;
static_assert(sizeof(tagFORMATETC) == 40);

constexpr int64_t DVASPECT_CONTENT = 1;
constexpr DWORD DATADIR_GET = 1;
constexpr DWORD DATADIR_SET = 2;

// Enumerates the formats of a data object.
struct IEnumFORMATETC : IUnknown {
    // Copies up to celt records; S_OK when all celt were copied, else S_FALSE.
    virtual HRESULT Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumFORMATETC** ppenum) = 0;

protected:
    ~IEnumFORMATETC() = default;
};

struct IAdviseSink;
struct IEnumSTATDATA;

// Data offered in several formats (a drag source's, the clipboard's), in the Win32 order
// of its methods.
struct IDataObject : IUnknown {
    virtual HRESULT GetData(const FORMATETC* pformatetcIn, tagSTGMEDIUM* pmedium) = 0;
    virtual HRESULT GetDataHere(const FORMATETC* pformatetc, tagSTGMEDIUM* pmedium) = 0;
    virtual HRESULT QueryGetData(const FORMATETC* pformatetc) = 0;
    virtual HRESULT GetCanonicalFormatEtc(const FORMATETC* pformatectIn, FORMATETC* pformatetcOut) = 0;
    virtual HRESULT SetData(const FORMATETC* pformatetc, tagSTGMEDIUM* pmedium, BOOL fRelease) = 0;
    virtual HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) = 0;
    virtual HRESULT DAdvise(const FORMATETC* pformatetc, DWORD advf, IAdviseSink* pAdvSink,
                            DWORD* pdwConnection) = 0;
    virtual HRESULT DUnadvise(DWORD dwConnection) = 0;
    virtual HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) = 0;

protected:
    ~IDataObject() = default;
};

// Releases what the medium holds (only unkForRelease when it is set), then zeroes the
// record. A metafile picture with a handle raises EVLMACNotImplemented.
void ReleaseStgMedium(tagSTGMEDIUM& medium);

// An IStream over a run-time library stream, which it does not own and must not outlive.
// Reading, writing, seeking and Stat work; the storage operations answer E_NOTIMPL or
// do nothing. It goes with its last Release.
class TStreamAdapter final : public IStream {
public:
    explicit TStreamAdapter(rtl::TStream& Stream) : FStream(Stream) { }
    TStreamAdapter(const TStreamAdapter&) = delete;
    TStreamAdapter& operator=(const TStreamAdapter&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override { return ++FRefCount; }
    ULONG Release() override;

    // Reads what is there; S_OK (also for fewer bytes than asked at the end).
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT Seek(int64_t dlibMove, DWORD dwOrigin, uint64_t* plibNewPosition) override;
    HRESULT SetSize(uint64_t libNewSize) override;
    HRESULT CopyTo(IStream*, uint64_t, uint64_t*, uint64_t*) override { return E_NOTIMPL; }
    HRESULT Commit(DWORD) override { return S_OK; }
    HRESULT Revert() override { return E_NOTIMPL; }
    HRESULT LockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
    HRESULT UnlockRegion(uint64_t, uint64_t, DWORD) override { return E_NOTIMPL; }
    // The stream's size; no name, whatever the flag.
    HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT Clone(IStream** ppstm) override;

private:
    ~TStreamAdapter() = default;
    rtl::TStream& FStream;
    ULONG FRefCount = 1;
};

}
