// VLMac.ComObj: the OLE exception classes, OleCheck and CreateComObject.
#pragma once

#include "platform/rtl/SysUtils.h"
#include "vlmac/ActiveX.h"

namespace vlmac {

RTL_EXCEPTION_CLASS(EOleError, rtl::Exception);

// An HRESULT failure. An empty message becomes the system's text for the code, or
// "OLE error %.8x" when the system has none.
class EOleSysError : public EOleError {
public:
    EOleSysError(rtl::StringView Message, HRESULT ErrorCode, int HelpContext);
    rtl::String ClassName() const override { return u"EOleSysError"; }
    HRESULT FErrorCode;
    int FHelpContext;
};

// An OLE automation failure; the message loses trailing blanks, controls and dots.
class EOleException : public EOleSysError {
public:
    EOleException(rtl::StringView Message, HRESULT ErrorCode, rtl::StringView Source, rtl::StringView HelpFile,
                  int HelpContext);
    rtl::String ClassName() const override { return u"EOleException"; }
    rtl::String FSource;
    rtl::String FHelpFile;
};

// Raises EOleSysError with an empty message for a negative code.
void OleCheck(HRESULT Result);

// Creates the class's object; COM is not available, so this always raises EOleSysError
// "<text of E_NOTIMPL>, ClassID: {...}".
IUnknown* CreateComObject(REFCLSID ClassID);

}
