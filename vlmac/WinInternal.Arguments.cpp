/*
 * Helpers that read the text and device-context arguments of the Win32-style entry points.
 */
#include "vlmac/WinInternal.Arguments.h"

#include "vlmac/WinInternal.h"

#include <algorithm>

namespace vlmac {

rtl::String CountedText(LPCWSTR text, int count, TMinusOneCount minusOne)
{
    if (!text)
        return {};
    if (count == -1 && minusOne == TMinusOneCount::UpToTheZero)
        return rtl::String(text);
    if (count <= 0)
        return {};
    // Stops at the first zero within count units: count 5 over "ab", zero, "cd" gives "ab".
    return rtl::String(text, std::find(text, text + count, u'\0'));
}

TCanvasQuartzEx* CanvasOf(HDC hdc)
{
    return GdiTable().GetDC(DWORD(hdc));
}

TCanvasQuartzEx* CanvasIfDC(HDC hdc)
{
    return GdiTable().GetType(DWORD(hdc)) == otDC ? CanvasOf(hdc) : nullptr;
}

}
