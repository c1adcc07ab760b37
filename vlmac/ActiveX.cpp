#include "vlmac/ActiveX.h"

#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace vlmac {

rtl::String GUIDToString(const GUID& guid)
{
    rtl::String text = u"{" + rtl::IntToHex(guid.D1, 8) + u"-" + rtl::IntToHex(guid.D2, 4) + u"-" +
        rtl::IntToHex(guid.D3, 4) + u"-";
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
    if (medium.unkForRelease) {
        medium.unkForRelease->Release();
    } else {
        switch (medium.tymed) {
        case TYMED_HGLOBAL:
            GlobalFree(medium.hGlobal);
            break;
        case TYMED_FILE:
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
    medium.tymed = TYMED_NULL;
    medium.hGlobal = 0;
    medium.unkForRelease = nullptr;
}

}
