// [textextent] Measuring text on a device context.
#include "vlmac/Windows.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/Fonts.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.h"

#include <algorithm>

namespace vlmac {

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, int* lpnFit,
    int* lpnDx, SIZE* lpSize)
{
    const rtl::String text = CountedText(lpszString, cchString, TMinusOneCount::NoText);
    TCanvasQuartzEx* found = CanvasOf(hdc);
    // Unlike GetTextExtentPoint32W, which returns FALSE for a missing canvas, this function treats
    // a missing canvas as an assertion failure.
    rtl::Assert(found != nullptr);
    TCanvasQuartzEx& canvas = *found;
    rtl::TSize size;
    bool measured = false;
    if (lpnDx) {
        TVLFontCharWidths extents;
        measured = GetFontLayoutManager().GetTextExtentExPoint(canvas, text, nMaxExtent, lpnFit, &extents, size);
        // The layout manager may produce more widths than cchString asks for. Only as many as the
        // caller's count are copied into lpnDx, and a negative count copies none.
        const size_t n = std::min(extents.size(), size_t(std::max(cchString, 0)));
        std::copy_n(extents.begin(), n, lpnDx);
    } else {
        measured = GetFontLayoutManager().GetTextExtentExPoint(canvas, text, nMaxExtent, lpnFit, nullptr, size);
    }
    if (lpSize)
        *lpSize = { size.cx, size.cy };
    // The result is the layout manager's own answer, and *lpSize is written whether or not it
    // succeeded.
    return measured ? TRUE : FALSE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl)
{
    const rtl::String text = CountedText(lpString, c, TMinusOneCount::NoText);
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    if (!canvas)
        return FALSE;
    const rtl::TSize size = canvas->GetTextExtentPoint32(text);
    if (psizl)
        *psizl = { size.cx, size.cy };
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl)
{
    return GetTextExtentPoint32W(hdc, lpString, c, psizl);
}

BOOL GetTextExtentPoint32(HDC hdc, const rtl::String& lpString, int c, SIZE* psizl)
{
    // The string's own length bounds the read.
    return GetTextExtentPoint32W(hdc, lpString.c_str(), std::min(c, int(lpString.size())), psizl);
}

BOOL GetTextMetricsW(HDC hdc, tagTEXTMETRICW* lptm)
{
    TCanvasQuartzEx* canvas = CanvasOf(hdc);
    // A null record is also refused with FALSE, so the canvas is never asked to fill nothing.
    if (!canvas || !lptm)
        return FALSE;
    return canvas->GetTextMetrics(*lptm) ? TRUE : FALSE;
}

}
