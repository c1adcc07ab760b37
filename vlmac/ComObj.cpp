#include "vlmac/ComObj.h"

#include <cstring>

namespace vlmac {

namespace {

// The system's text for the code, empty when the system has none (glibc words every
// unknown number as "Unknown error N", which is no text for it).
rtl::String systemErrorText(HRESULT code)
{
    if (!strerrorname_np(code))
        return {};
    return rtl::SysErrorMessage(code);
}

rtl::String oleMessage(rtl::StringView message, HRESULT code)
{
    if (!message.empty())
        return rtl::String(message);
    rtl::String text = systemErrorText(code);
    if (!text.empty())
        return text;
    return rtl::Format(u"OLE error %.8x", { static_cast<uint32_t>(code) });
}

rtl::String trimTrailingBlanksAndDots(rtl::StringView message)
{
    size_t end = message.size();
    while (end > 0 && (message[end - 1] <= u' ' || message[end - 1] == u'.'))
        --end;
    return rtl::String(message.substr(0, end));
}

}

EOleSysError::EOleSysError(rtl::StringView Message, HRESULT ErrorCode, int HelpContext)
    : EOleError(oleMessage(Message, ErrorCode))
    , FErrorCode(ErrorCode)
    , FHelpContext(HelpContext)
{
}

EOleException::EOleException(rtl::StringView Message, HRESULT ErrorCode, rtl::StringView Source,
                             rtl::StringView HelpFile, int HelpContext)
    : EOleSysError(trimTrailingBlanksAndDots(Message), ErrorCode, HelpContext)
    , FSource(Source)
    , FHelpFile(HelpFile)
{
}

void OleCheck(HRESULT Result)
{
    if (Result < 0)
        throw EOleSysError(u"", Result, 0);
}

IUnknown* CreateComObject(REFCLSID ClassID)
{
    // In-process or local server, as Windows code asks for.
    constexpr DWORD CLSCTX_INPROC_SERVER_OR_LOCAL = 5;
    void* object = nullptr;
    try {
        OleCheck(CoCreateInstance(ClassID, nullptr, CLSCTX_INPROC_SERVER_OR_LOCAL, IID_IUnknown, &object));
    } catch (const EOleSysError& e) {
        throw EOleSysError(rtl::Format(u"%s, ClassID: %s", { e.Message(), GUIDToString(ClassID) }), e.FErrorCode, 0);
    }
    return static_cast<IUnknown*>(object);
}

}
