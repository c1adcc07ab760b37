/*
 * Gives Windows-style code the COM pieces it calls, built on the run-time library. GUIDs become
 * text, and task memory is plain malloc and free. StringFromCLSID joins the two: it copies the
 * GUID text into a task-memory block that the caller frees with CoTaskMemFree. ReleaseStgMedium
 * frees whatever a medium holds, according to its tymed. TStreamAdapter forwards IStream calls to
 * an rtl stream it borrows; it starts with a reference count of 1 and deletes itself when Release
 * brings the count to zero.
 */
#include "vlmac/ActiveX.h"

#include "platform/rtl/Streams.h"

#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vlmac {

rtl::String GUIDToString(const GUID& guid)
{
    rtl::String text = u"{" + rtl::IntToHex(guid.D1, 8) + u"-" + rtl::IntToHex(guid.D2, 4) + u"-" +
        rtl::IntToHex(guid.D3, 4) + u"-";
    // D4 gives the last two groups: bytes 0 and 1 make the 4-digit group and bytes 2 to 7 the
    // 12-digit one. For example, IID_IUnknown becomes {00000000-0000-0000-C000-000000000046}.
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text += u'-';
        text += rtl::IntToHex(guid.D4[i], 2);
    }
    return text + u"}";
}

void* CoTaskMemAlloc(size_t cb)
{
    return cb == 0 ? nullptr : std::malloc(cb);
}

void CoTaskMemFree(void* pv)
{
    std::free(pv);
}

HRESULT StringFromCLSID(REFCLSID clsid, LPWSTR* lplpsz)
{
    rtl::String text = GUIDToString(clsid);
    // The text plus its terminating zero, in WCHAR units: the 38 characters of a GUID text give 39
    // units.
    size_t bytes = (text.size() + 1) * sizeof(WCHAR);
    auto* block = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    std::memcpy(block, text.c_str(), bytes);
    *lplpsz = block;
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID, IUnknown*, DWORD, REFIID, void** ppv)
{
    *ppv = nullptr;
    return E_NOTIMPL;
}

void ReleaseStgMedium(tagSTGMEDIUM& medium)
{
    // An owner in unkForRelease takes over the freeing, so the slot itself is left untouched.
    if (medium.unkForRelease) {
        medium.unkForRelease->Release();
    } else {
        switch (medium.tymed) {
        case TYMED_HGLOBAL:
            GlobalFree(medium.hGlobal);
            break;
        case TYMED_FILE:
            // A file medium means the file itself, so it is deleted before its name block is
            // freed.
            if (medium.lpszFileName)
                ::unlink(rtl::ToSystemPath(medium.lpszFileName).c_str());
            CoTaskMemFree(medium.lpszFileName);
            break;
        case TYMED_ISTREAM:
            if (medium.stm)
                medium.stm->Release();
            break;
        case TYMED_ISTORAGE:
            if (medium.stg)
                medium.stg->Release();
            break;
        case TYMED_GDI:
        case TYMED_ENHMF:
            DeleteObject(medium.hBitmap);
            break;
        case TYMED_MFPICT:
            if (medium.hMetaFilePict)
                NotImplemented(u"ReleaseStgMedium: TYMED_MFPICT not implemented");
            break;
        default:
            break;
        }
    }
    // Resetting the record makes a second call see TYMED_NULL with no owner, so it frees nothing.
    medium.tymed = TYMED_NULL;
    medium.hGlobal = 0;
    medium.unkForRelease = nullptr;
}

// ---- TStreamAdapter --------------------------------------------------------------------

HRESULT TStreamAdapter::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_INVALIDARG;
    if (riid == IID_IUnknown || riid == IID_IStream) {
        *ppvObject = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG TStreamAdapter::Release()
{
    // The count is kept in a local because after delete no member may be read.
    const ULONG count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

HRESULT TStreamAdapter::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    if (!pv)
        return E_INVALIDARG;
    const int64_t read = FStream.Read(pv, int64_t(cb));
    // A negative result from the rtl stream is reported as 0 bytes, since ULONG cannot hold it.
    if (pcbRead)
        *pcbRead = ULONG(std::max<int64_t>(read, 0));
    return S_OK;
}

HRESULT TStreamAdapter::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (!pv)
        return E_INVALIDARG;
    const int64_t written = FStream.Write(pv, int64_t(cb));
    if (pcbWritten)
        *pcbWritten = ULONG(std::max<int64_t>(written, 0));
    return S_OK;
}

HRESULT TStreamAdapter::Seek(int64_t dlibMove, DWORD dwOrigin, uint64_t* plibNewPosition)
{
    rtl::TSeekOrigin origin;
    switch (dwOrigin) {
    case STREAM_SEEK_SET: origin = rtl::TSeekOrigin::soBeginning; break;
    case STREAM_SEEK_CUR: origin = rtl::TSeekOrigin::soCurrent; break;
    case STREAM_SEEK_END: origin = rtl::TSeekOrigin::soEnd; break;
    default: return E_INVALIDARG;
    }
    // The rtl origin chosen above is used as it is; a negative position is reported as 0.
    const int64_t position = FStream.Seek(dlibMove, origin);
    if (plibNewPosition)
        *plibNewPosition = uint64_t(std::max<int64_t>(position, 0));
    return S_OK;
}

HRESULT TStreamAdapter::SetSize(uint64_t libNewSize)
{
    FStream.SetSize(int64_t(libNewSize));
    return S_OK;
}

HRESULT TStreamAdapter::Stat(STATSTG* pstatstg, DWORD)
{
    if (!pstatstg)
        return E_INVALIDARG;
    *pstatstg = STATSTG {};
    pstatstg->type = 2;   // STGTY_STREAM
    // A negative size from the stream is reported as 0; all other fields, the name among them,
    // stay zero.
    pstatstg->cbSize = uint64_t(std::max<int64_t>(FStream.GetSize(), 0));
    return S_OK;
}

HRESULT TStreamAdapter::Clone(IStream** ppstm)
{
    if (ppstm)
        *ppstm = nullptr;
    return E_NOTIMPL;
}

}
