// VLMac.ShellAPI: file names out of a file-drop block, and the notification-icon records.
#pragma once

#include "vlmac/ActiveX.h"

#include <cstddef>

namespace vlmac {

using HDROP = HGLOBAL;

#pragma pack(push, 1)
// The header at the start of a file-drop block: the names follow at pFiles, each ended by
// a zero, the list by an empty name.
struct _DROPFILES {
    DWORD pFiles;   // byte offset of the first name from the start of the block
    POINT pt;
    BOOL fNC;
    BOOL fWide;     // 16-bit characters
};
#pragma pack(pop)
static_assert(sizeof(_DROPFILES) == 20);
using DROPFILES = _DROPFILES;

// The name at index iFile of the block: copied with its zero when cch is greater than its
// length, and its length returned either way (the room needed, zero not counted).
// iFile 0xFFFFFFFF gives the number of names; an index past the last name gives 0. The
// block may come from another program: nothing outside its GlobalSize is read, and a name
// that runs to the block's end closes the list. 8-bit names are an assertion failure.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPWSTR lpszFile, UINT cch);

#pragma pack(push, 1)
struct _NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    char szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    char szInfo[256];
    UINT uTimeoutOrVersion;
    char szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    HICON hBalloonIcon;
};
struct _NOTIFYICONDATAW {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    WCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    WCHAR szInfo[256];
    UINT uTimeoutOrVersion;
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    HICON hBalloonIcon;
};
#pragma pack(pop)
static_assert(sizeof(_NOTIFYICONDATAA) == 520);
static_assert(sizeof(_NOTIFYICONDATAW) == 968);

// The version-2 record sizes: everything before guidItem.
constexpr UINT NOTIFYICONDATAA_V2_SIZE = offsetof(_NOTIFYICONDATAA, guidItem);
constexpr UINT NOTIFYICONDATAW_V2_SIZE = offsetof(_NOTIFYICONDATAW, guidItem);
static_assert(NOTIFYICONDATAA_V2_SIZE == 496 && NOTIFYICONDATAW_V2_SIZE == 944);

}
