// VLMac.WinInternal.Arguments: how the Win32-style entry points read their arguments:
// counted texts, rectangles and canvas device-context handles.
#pragma once

#include "platform/rtl/String.h"
#include "platform/rtl/Types.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>

namespace vlmac {

class TCanvasQuartzEx;

// What a count of -1 means to a function taking a text and its count.
enum class TMinusOneCount : uint8_t {
    NoText,        // a count like any other below 1: no characters (the measuring functions)
    UpToTheZero,   // the text up to its terminating zero (DrawText, MapToPreComposedString)
};

// The text of a pointer and a count: at most `count` units, a zero among them ending it
// sooner. Nothing past them is read: the caller's buffer may hold no terminating zero.
// A null pointer, or a count below 1 other than a -1 that `minusOne` reads, gives no text.
rtl::String CountedText(LPCWSTR text, int count, TMinusOneCount minusOne);

// The canvas of a canvas device context: a handle of another type fails the GDI table's
// type assertion; a stale one gives null.
TCanvasQuartzEx* CanvasOf(HDC hdc);
// The canvas when the handle is a canvas device context, else null (no assertion).
TCanvasQuartzEx* CanvasIfDC(HDC hdc);

// Win32 rectangles and the run-time library's, edge for edge.
constexpr rtl::TRect RectOf(const RECT& r)
{
    return { r.left, r.top, r.right, r.bottom };
}

constexpr RECT ToRECT(const rtl::TRect& r)
{
    return { r.Left, r.Top, r.Right, r.Bottom };
}

}
