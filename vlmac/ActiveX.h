// VLMac.ActiveX: the COM pieces that Windows code expects: GUIDs and their text, task
// memory, the base interfaces, storage media and their release, and an object creation
// that always reports "not implemented" (there is no COM on this platform).
#pragma once

#include "platform/rtl/String.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstddef>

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
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);

// {00000000-0000-0000-C000-000000000046}
constexpr GUID IID_IUnknown = { 0, 0, 0, { 0xC0, 0, 0, 0, 0, 0, 0, 0x46 } };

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

// Stream and storage interfaces: this layer only ever releases them.
struct IStream : IUnknown {
protected:
    ~IStream() = default;
};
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

// Releases what the medium holds (only unkForRelease when it is set), then zeroes the
// record. A metafile picture with a handle raises EVLMACNotImplemented.
void ReleaseStgMedium(tagSTGMEDIUM& medium);

}
