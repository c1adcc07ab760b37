// Win32 handle and record types as the layer uses them on 64 bits.
#pragma once

#include <cstdint>

namespace vlmac {

using BOOL = int32_t;          // TRUE is stored as -1 (all bits set)
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using LONG_PTR = intptr_t;
using DWORD_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using HRESULT = int32_t;
using ATOM = uint16_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using COLORREF = uint32_t;

using HANDLE = uintptr_t;
using HWND = uintptr_t;
using HDC = uintptr_t;
using HGDIOBJ = uintptr_t;
using HBITMAP = uintptr_t;
using HBRUSH = uintptr_t;
using HFONT = uintptr_t;
using HPEN = uintptr_t;
using HRGN = uintptr_t;
using HPALETTE = uintptr_t;
using HMENU = uintptr_t;
using HCURSOR = uintptr_t;
using HICON = uintptr_t;
using HGLOBAL = uintptr_t;
using HMODULE = uintptr_t;
using HINSTANCE = uintptr_t;

constexpr BOOL TRUE = -1;
constexpr BOOL FALSE = 0;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(const RECT&, const RECT&) = default;
};

}
