// VLMac.Windows: the Win32-style functions of the layer.
//
// Sections (each topic has its own .cpp behind this header):
//   [errors]   last-error value, EVLMACNotImplemented, the failure funnels   Windows.Errors.cpp
//   [process]  memory, libraries, temporary files, code pages, ...           Windows.Process.cpp
//   [syscolors] the system colours behind the VCL colour constants            Windows.SysColors.cpp
//   [registry] registry functions over a registry that keeps nothing          Windows.Registry.cpp
//   [messages] sending, posting and peeking messages                          Windows.Messages.cpp
//   [windows]  creating, destroying and querying windows as objects           Windows.Windows.cpp
//   [timers]   the timer list the window functions consult                    Windows.Windows.cpp
//   [keyboard] key state of the event being handled                           Windows.Keyboard.cpp
//   [cursors]  cursor handles and the current cursor                          Windows.Cursors.cpp
//   [caret]    the caret of the windowed controls                             Windows.Caret.cpp
//   [geometry] positions, visibility, focus, scroll information, scrolling    Windows.Geometry.cpp
//   [metrics]  system metrics, parameters, the screen, MulDiv, system time    Windows.Metrics.cpp
//   [start-up] the unit's start-up and shut-down                              Windows.Startup.cpp
//   [gdiobjects] creating, describing and deleting pens, brushes and fonts      Windows.Objects.cpp
//   [text]     text folding and the font entry points                         Windows.Text.cpp
//   [dc]       device contexts on canvases: making, selecting, attributes     Windows.DC.cpp
//   [textextent] measuring text on a device context                          Windows.TextExtent.cpp
//   [textout]  drawing text on a device context                              Windows.TextOut.cpp
//   [drawing]  lines, shapes, fills, frames, edges, pixels, rectangles       Windows.Drawing.cpp, Windows.Edges.cpp
//   [bitmaps]  bitmaps, bitmap bits and block transfers                      Windows.Bitmaps.cpp
//   [clipboard] the clipboard functions on the X CLIPBOARD selection            Windows.Clipboard.cpp
//   [menus]    menus and pop-up menus on the native layer's menus               Windows.Menus.cpp
#pragma once

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace fmx {
class TWindowHandle;
}
namespace native {
class IMenuTarget;
}
namespace vlmac {
struct tagWINDOWPOS;
}
namespace rtl {
class TObject;
}

namespace vlmac {

// ---- [errors] -------------------------------------------------------------------------

// Win32 error numbers the layer sets.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_OUTOFMEMORY = 14;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_ABANDONED_WAIT_0 = 735;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_UNABLE_TO_REMOVE_REPLACED = 1175;
constexpr DWORD ERROR_UNABLE_TO_MOVE_REPLACEMENT = 1176;
constexpr DWORD ERROR_INVALID_DWP_HANDLE = 1405;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;
constexpr DWORD ERROR_TIMEOUT = 1460;

// One module-wide value, shared by all threads (not per thread).
void SetLastError(DWORD code);
DWORD GetLastError();

// The one place a Win32-style function reports failure: sets the last error and returns
// FALSE (0), so entry points can `return failWith(ERROR_INVALID_HANDLE);`.
BOOL failWith(DWORD code);

// Raised for a case the layer does not support; carries only its message.
RTL_EXCEPTION_CLASS(EVLMACNotImplemented, rtl::Exception);

// The one place EVLMACNotImplemented is raised.
[[noreturn]] void NotImplemented(rtl::StringView message);

// ---- [process] ------------------------------------------------------------------------

constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;

constexpr UINT MAX_PATH = 260;

// Global memory: the handle is the address of the block's data, behind a 16-byte header
// whose second 8 bytes hold the requested size; the block never moves.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GMEM_DDESHARE = 0x2000;

// A new block of dwBytes, cleared when uFlags has GMEM_ZEROINIT; 0 (last error 14) when
// no memory is left.
HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes);
// The block's data: the handle itself. A value that is no live block: nil, last error 6.
void* GlobalLock(HGLOBAL hMem);
// TRUE; blocks are never locked.
BOOL GlobalUnlock(HGLOBAL hMem);
// Frees a block from GlobalAlloc (0 frees nothing) and returns 0. A value that is no
// live block frees nothing and is returned, with last error 6.
HGLOBAL GlobalFree(HGLOBAL hMem);
// The size the block was allocated with; 0 with last error 6 for a value that is no live block.
size_t GlobalSize(HGLOBAL hMem);

// Milliseconds since system start; wraps after about 49.7 days.
DWORD GetTickCount();

// dlopen of the path; the module handle or 0.
HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
// dlclose of the module: TRUE when it was released.
BOOL FreeLibrary(HMODULE hModule);
using FARPROC = void*;
// The symbol's address in the module, or nullptr ("IsWow64Process" is the layer's own).
// A nil name: nullptr with last error 87.
FARPROC GetProcAddress(HMODULE hModule, const char* lpProcName);
// Stores FALSE (never a 32-bit process on a 64-bit system) and returns TRUE.
BOOL IsWow64Process(HANDLE hProcess, BOOL* Wow64Process);

// The temporary folder: TMPDIR, "/tmp/" when unset, always ending with "/". With room
// for it and its zero: copies both and returns its length; otherwise writes nothing and
// returns the buffer size needed (length + 1).
DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
// Creates a new empty file lpPathName + prefix + four hex digits + ".tmp" (a GUID in
// place of the digits when every number is taken), readable and writable only by the
// user, and copies its name into lpTempFileName, a buffer of MAX_PATH characters.
// Returns the number used (0xFFFF for a GUID name); uUnique is ignored. A name that would
// not fit the buffer fails with 0 and ERROR_FILENAME_EXCED_RANGE, creating nothing;
// raises EFCreateError when no file can be created.
UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);

// Code pages as Win32 numbers them; CP_ACP is the system's default 8-bit page.
constexpr UINT CP_ACP = 0;
using rtl::CP_UTF8;
// Win32 semantics: a count of -1 means the input is zero-terminated and the zero is
// converted too; an output size of 0 asks for the size needed. A buffer too small gives 0
// and ERROR_INSUFFICIENT_BUFFER, no input ERROR_INVALID_PARAMETER.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, const char* lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
// As above; characters the page cannot hold become lpDefaultChar ("?" when nullptr),
// and *lpUsedDefaultChar tells whether that happened.
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        char* lpMultiByteStr, int cbMultiByte, const char* lpDefaultChar, BOOL* lpUsedDefaultChar);

// The Win32 record (_RTL_CRITICAL_SECTION); the layer keeps its re-entrant lock in
// Reserved and leaves every other field 0.
struct RTL_CRITICAL_SECTION {
    void* DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    uint64_t OwningThread;
    uint64_t LockSemaphore;
    uint64_t Reserved;
};
using TRTLCriticalSection = RTL_CRITICAL_SECTION;
void InitializeCriticalSection(RTL_CRITICAL_SECTION& section);
void EnterCriticalSection(RTL_CRITICAL_SECTION& section);
void LeaveCriticalSection(RTL_CRITICAL_SECTION& section);
// Frees the lock and zeroes the record.
void DeleteCriticalSection(RTL_CRITICAL_SECTION& section);

// The calling thread's id.
DWORD GetCurrentThreadId();

// The Win32 records _SYSTEMTIME and _FILETIME.
struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
using TSystemTime = SYSTEMTIME;
using TFileTime = FILETIME;
// 100-nanosecond units since 1 January 1601 of the date and time to the second
// (wDayOfWeek and wMilliseconds are ignored); TRUE. An invalid date or time raises
// EConvertError.
BOOL SystemTimeToFileTime(const SYSTEMTIME& lpSystemTime, FILETIME& lpFileTime);

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x0100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x0200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x0400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x0800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;
constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x2000;
// With FORMAT_MESSAGE_FROM_SYSTEM the text "Error <id>", else an empty text, copied into
// lpBuffer: at most nSize characters and a terminating zero (the buffer needs nSize + 1);
// returns the characters stored, without the zero. Other source flags and a non-nil lpSource raise EVLMACNotImplemented.
DWORD FormatMessage(DWORD dwFlags, const void* lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                    LPWSTR lpBuffer, DWORD nSize, void* Arguments);

// Characters before the terminating zero (0 for nullptr).
int lstrlenW(LPCWSTR lpString);
// TRUE for an upper-case letter (Unicode general category Lu).
BOOL IsCharUpperW(WCHAR ch);
// Copies Length bytes; overlapping ranges are allowed.
void CopyMemory(void* Destination, const void* Source, size_t Length);

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE HiByte(WORD w)
{
    return BYTE(w >> 8);
}

// Two 16-bit coordinates packed in 32 bits: x low, y high.
struct TSmallPoint {
    int16_t x;
    int16_t y;
};
POINT SmallPointToPoint(TSmallPoint p);
TSmallPoint PointToSmallPoint(POINT p);
// (hi shl 16) or lo as a 32-bit value, sign-extended.
LPARAM MakeLParam(WORD lo, WORD hi);
// (y shl 16) or (x and 0xFFFF) as a 32-bit value, sign-extended.
LPARAM PointToLParam(POINT p);

BOOL SUCCEEDED(HRESULT hr);
BOOL FAILED(HRESULT hr);

// Marks a case the layer does not support but can carry on past; does nothing.
void ReportUnsupported(rtl::StringView message);

// ---- [syscolors] ----------------------------------------------------------------------

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;

// The colour (0x00BBGGRR) of a system colour index; black for indices the table lacks.
COLORREF GetSysColor(int nIndex);

// ---- [registry] -----------------------------------------------------------------------
// There is no store behind these: each returns ERROR_SUCCESS and writes none of its
// output parameters.

using HKEY = uintptr_t;
using REGSAM = DWORD;

// The Win32 root keys, sign-extended to 64 bits.
constexpr HKEY HKEY_CLASSES_ROOT = 0xFFFFFFFF80000000;
constexpr HKEY HKEY_CURRENT_USER = 0xFFFFFFFF80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0xFFFFFFFF80000002;
constexpr HKEY HKEY_USERS = 0xFFFFFFFF80000003;
constexpr HKEY HKEY_PERFORMANCE_DATA = 0xFFFFFFFF80000004;
constexpr HKEY HKEY_CURRENT_CONFIG = 0xFFFFFFFF80000005;
constexpr HKEY HKEY_DYN_DATA = 0xFFFFFFFF80000006;

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

// Access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM STANDARD_RIGHTS_READ = 0x20000;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr REGSAM KEY_WOW64_RES = 0x0300;   // the registry-view bits

LONG RegCloseKey(HKEY hKey);
LONG RegConnectRegistryW(LPCWSTR lpMachineName, HKEY hKey, HKEY* phkResult);
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, void* lpSecurityAttributes, HKEY* phkResult, DWORD* lpdwDisposition);
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
LONG RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD Reserved);
LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD* lpcchName, DWORD* lpReserved, LPWSTR lpClass,
                   DWORD* lpcchClass, FILETIME* lpftLastWriteTime);
LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, DWORD* lpcchValueName, DWORD* lpReserved,
                   DWORD* lpType, BYTE* lpData, DWORD* lpcbData);
LONG RegFlushKey(HKEY hKey);
LONG RegLoadKeyW(HKEY hKey, LPCWSTR lpSubKey, LPCWSTR lpFile);
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);
LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, DWORD* lpcchClass, DWORD* lpReserved, DWORD* lpcSubKeys,
                      DWORD* lpcbMaxSubKeyLen, DWORD* lpcbMaxClassLen, DWORD* lpcValues, DWORD* lpcbMaxValueNameLen,
                      DWORD* lpcbMaxValueLen, DWORD* lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime);
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                      DWORD* lpcbData);
LONG RegReplaceKeyW(HKEY hKey, LPCWSTR lpSubKey, LPCWSTR lpNewFile, LPCWSTR lpOldFile);
LONG RegRestoreKeyW(HKEY hKey, LPCWSTR lpFile, DWORD dwFlags);
LONG RegSaveKeyW(HKEY hKey, LPCWSTR lpFile, void* lpSecurityAttributes);
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegUnLoadKeyW(HKEY hKey, LPCWSTR lpSubKey);

// ---- [messages] -----------------------------------------------------------------------

// A window procedure: stored per window, called by SendMessage in place of the owner.
using WNDPROC = LRESULT (*)(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

// The Win32 MSG record.
struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using MSG = tagMSG;
using TMsg = tagMSG;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
constexpr HWND HWND_BROADCAST = 0xFFFF;

// Performs the message on the main thread (a call from another thread waits for it):
// the window's procedure when it has one, else its owning object's Dispatch. 0 for
// the desktop, -1, 0 and a window with neither. A non-zero value that is not a window
// is an assertion failure.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Dispatches to the platform form of the handle; 0 for nil.
LRESULT SendMessage(fmx::TWindowHandle* hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// SendMessage with the address of the text (zero-terminated, never null) as LParam.
LRESULT SendTextMessage(HWND hWnd, UINT Msg, WPARAM wParam, rtl::StringView text);
// Queues the message until the application becomes idle; TRUE. From any thread. A value
// that is no window (a window just destroyed, the handle tables finalised) gives FALSE
// with last error 1400 and queues nothing; a window destroyed before delivery gets
// nothing. The broadcast handle and 0 are assertion failures.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Only asks whether the form showing hWnd has painting pending: filter WM_PAINT..WM_PAINT
// and PM_NOREMOVE, else EVLMACNotImplemented. TRUE with hwnd (the form's window) and
// message WM_PAINT filled in, else FALSE with a zeroed record.
BOOL PeekMessage(tagMSG* lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);

// ---- [windows] ------------------------------------------------------------------------

constexpr int GWLP_WNDPROC = -4;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr LONG_PTR WS_VISIBLE = 0x10000000;
constexpr LONG_PTR WS_DISABLED = 0x08000000;
constexpr LONG_PTR WS_CHILD = 0x40000000;
constexpr LONG_PTR WS_THICKFRAME = 0x00040000;

// The window handle of an object: a windowed control's or a library form's own (made
// on demand), else a handle the component keeps for its life; 0 for nil. Any other
// object is an assertion failure ("No Handle found for: " and its class name).
HWND ObjectToHWND(rtl::TObject* object);
// The owning object of a window; nil for 0.
rtl::TObject* HWNDToObject(HWND hWnd);

// A new window for the owning object (AObject, an argument Win32 lacks), with the
// procedure and extra bytes of the class lpClassName (a name or an atom) when one is
// registered; sends it WM_SIZE with the size. The other arguments are ignored. 0 when
// the USER table is full (last error 14).
HWND CreateWindowExW(rtl::TObject* AObject, DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                     DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, void* lpParam);
// WM_CANCELMODE first when it has the capture (which stays), its timers stopped, then
// WM_DESTROY and WM_NCDESTROY, then the handle deleted. A value that is no window gets no
// messages, only last error 6. Always TRUE.
BOOL DestroyWindow(HWND hWnd);
// The stock desktop window: no owner, procedure or extra bytes.
HWND GetDesktopWindow();
// GWLP_WNDPROC, extra bytes at nIndex >= 0, and the styles of platform forms and
// controls; anything else raises EVLMACNotImplemented "GetWindowLongPtr".
LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex);
LONG_PTR GetWindowLong(HWND hWnd, int nIndex);

// The mouse capture is a stored window handle; nothing else follows from it here.
// (Kept with the window functions because DestroyWindow consults it.)
HWND SetCapture(HWND hWnd);   // the previous capture window
BOOL ReleaseCapture();        // TRUE
HWND GetCapture();

// ---- [timers] -------------------------------------------------------------------------

class TWinTimerList;
// The timer list the window functions consult (DestroyWindow stops a window's
// timers); the program never creates one, so it stays nil unless installed.
TWinTimerList* WinTimerList();
// Installs a list (nil: none); the previous one is freed.
void SetWinTimerList(std::unique_ptr<TWinTimerList> list);

// ---- [keyboard] -----------------------------------------------------------------------

constexpr int VK_TAB = 0x09;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_F10 = 0x79;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// The Mac key code at the virtual key's position on a German ISO keyboard; 0xFFFF for
// keys the table lacks.
WORD VirtualKeyToMacKeyCode(int nVirtKey);
// 0xFF80 (negative) while the key is down in the event being handled, else 0; never a
// toggle bit. Modifiers by this system's roles: Shift, Super (the Mac Control key), Alt,
// and Ctrl for the Windows keys (the Mac Command key). Other keys are down only during
// their own key-down event.
int16_t GetKeyState(int nVirtKey);

// ---- [cursors] ------------------------------------------------------------------------

// Standard cursor ids (MAKEINTRESOURCE values for LoadCursorW).
constexpr uintptr_t IDC_ARROW = 32512;
constexpr uintptr_t IDC_IBEAM = 32513;
constexpr uintptr_t IDC_WAIT = 32514;
constexpr uintptr_t IDC_CROSS = 32515;
constexpr uintptr_t IDC_UPARROW = 32516;
constexpr uintptr_t IDC_SIZE = 32640;
constexpr uintptr_t IDC_ICON = 32641;
constexpr uintptr_t IDC_SIZENWSE = 32642;
constexpr uintptr_t IDC_SIZENESW = 32643;
constexpr uintptr_t IDC_SIZEWE = 32644;
constexpr uintptr_t IDC_SIZENS = 32645;
constexpr uintptr_t IDC_SIZEALL = 32646;
constexpr uintptr_t IDC_NO = 32648;
constexpr uintptr_t IDC_HAND = 32649;
constexpr uintptr_t IDC_APPSTARTING = 32650;
constexpr uintptr_t IDC_HELP = 32651;

// A resource id passed where a name is expected.
inline LPCWSTR MAKEINTRESOURCE(uintptr_t id)
{
    return reinterpret_cast<LPCWSTR>(id);
}
// The value is a resource id (below 0x10000), not the address of a name.
inline bool IS_INTRESOURCE(LPCWSTR name)
{
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

// The cursor of an id (below 0x10000) or a resource name; one handle per id or name,
// kept until program end. hInstance 0 is the program.
HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
// TRUE; the cursor stays usable (cursors live until program end).
BOOL DestroyCursor(HCURSOR hCursor);
// Makes the cursor current and returns the previous one (0 when none). 0 shows the
// empty cursor of id 0. A value that is not a cursor raises EInvalidCast.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
// The pointer position in screen coordinates; TRUE.
BOOL GetCursorPos(POINT* lpPoint);

// ---- [caret] --------------------------------------------------------------------------

// The caret of the most recently created TWinCaret is dropped by its windowed control:
// TRUE, or TRUE when there is none; 0 when its owner is not a windowed control.
BOOL DestroyCaret();

// ---- [geometry] -----------------------------------------------------------------------

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr int SB_BOTH = 3;

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

// A windowed control answers the scroll-bar messages SBM_SETSCROLLINFO (0xE9) and
// SBM_GETSCROLLINFO (0xEA, both in Messages.h) with a TVLMacScrollInfo in LParam.

// The Win32 SCROLLINFO.
struct tagSCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int32_t nMin;
    int32_t nMax;
    UINT nPage;
    int32_t nPos;
    int32_t nTrackPos;
};
using SCROLLINFO = tagSCROLLINFO;
using TScrollInfo = tagSCROLLINFO;
static_assert(sizeof(tagSCROLLINFO) == 28);

// TVLMacScrollInfo.fMaskEx: which of bVisible and bEnabled the record carries.
enum TVLMacScrollInfoMaskEx : BYTE {
    vlmsi_Visible = 1 << 0,
    vlmsi_Enable = 1 << 1,
};

// What the layer exchanges with a control's scroll bars: SCROLLINFO, the bar, and the
// visibility and enabled state.
struct TVLMacScrollInfo {
    UINT cbSize;
    UINT fMask;
    int32_t nMin;
    int32_t nMax;
    UINT nPage;
    int32_t nPos;
    int32_t nTrackPos;
    int32_t nBar;
    BYTE fMaskEx;   // TVLMacScrollInfoMaskEx bits
    bool bVisible;
    bool bEnabled;
};
static_assert(sizeof(TVLMacScrollInfo) == 36);
static_assert(offsetof(TVLMacScrollInfo, nTrackPos) == 24);
static_assert(offsetof(TVLMacScrollInfo, nBar) == 28);
static_assert(offsetof(TVLMacScrollInfo, fMaskEx) == 32);
static_assert(offsetof(TVLMacScrollInfo, bVisible) == 33);
static_assert(offsetof(TVLMacScrollInfo, bEnabled) == 34);

// What WM_NCCALCSIZE points to: the window rectangle in, the client rectangle out in
// the first one.
struct tagNCCALCSIZE_PARAMS {
    RECT rgrc[3];
    tagWINDOWPOS* lppos;
};
using NCCALCSIZE_PARAMS = tagNCCALCSIZE_PARAMS;

using HDWP = uintptr_t;

// Only windowed controls: visibility by SWP_SHOWWINDOW / SWP_HIDEWINDOW, bounds unless
// SWP_NOMOVE / SWP_NOSIZE say otherwise; Z order and other flags are ignored. TRUE; 0 for
// other owners; a platform window handle raises EVLMACNotImplemented.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
// A new, empty deferred-position list.
HDWP BeginDeferWindowPos(int nNumWindows);
// Appends one move to the list; 0 with last error 1405 for a value that is no live list.
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
// Applies the moves with every item's parent between BeginUpdate and EndUpdate, and
// frees the list, also when a move raises. 0 with last error 1405 for a value that is no
// live list (a list ended already included).
BOOL EndDeferWindowPos(HDWP hWinPosInfo);

// 0 when the control or one of its parents is hidden; TRUE otherwise (owners that are
// not controls included).
BOOL IsWindowVisible(HWND hWnd);
// TRUE without a modal form, else TRUE only for the modal form's window.
BOOL IsWindowEnabled(fmx::TWindowHandle* hWnd);
// Paints what is invalid in the window of the form (or of the control's top-level
// form) now. 0 for owners without one.
BOOL UpdateWindow(HWND hWnd);
// Invalidates the rectangle (nil: all) of a windowed control; 0 for other owners.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);

// The desktop: the work area; a windowed control: its rectangle in its parent. TRUE.
BOOL GetWindowRect(HWND hWnd, RECT* lpRect);
// (0, 0, width, height) of what WM_NCCALCSIZE leaves of the window rectangle. TRUE.
BOOL GetClientRect(HWND hWnd, RECT* lpRect);
// A windowed control's client point in screen coordinates; the desktop leaves it. TRUE.
BOOL ClientToScreen(HWND hWnd, POINT* lpPoint);
// The window of the topmost of our forms at the screen point; 0 over none of ours.
HWND WindowFromPoint(POINT Point);

// Gives the window the focus; returns the window that had it.
HWND SetFocus(HWND hWnd);
// The focused control of the form whose window has the keyboard focus; 0 when none.
HWND GetFocus();
// The form of the window the current event belongs to; 0 when none.
HWND GetActiveWindow();

// The control's answer to 0xEA; TRUE, 0 for owners that are not windowed controls. A
// 28-byte SCROLLINFO gets the first 28 bytes back.
BOOL GetScrollInfo(HWND hWnd, int nBar, SCROLLINFO* lpsi);
// Completes what the mask lacks from the current values, clamps page and position, and
// returns the control's answer to 0xE9 (0 for other owners).
int SetScrollInfo(HWND hWnd, int nBar, const SCROLLINFO* lpsi, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
// The previous position.
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);

// ScrollWindowEx with SW_INVALIDATE | SW_ERASE (and SW_SCROLLCHILDREN without lpRect).
BOOL ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect, const RECT* lpClipRect);
// Repaints the scrolled part of a control's form and, with SW_SCROLLCHILDREN, moves the
// windowed children (scroll bars excepted) by (dx, dy). 0 for a form's own window and a
// control without a form; other owners raise EVLMACNotImplemented.
BOOL ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip, HRGN hrgnUpdate,
                    RECT* prcUpdate, UINT flags);

// ---- [metrics] ------------------------------------------------------------------------

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_MOUSEWHEELPRESENT = 75;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SERVERR2 = 89;
constexpr int SM_REMOTESESSION = 0x1000;

constexpr UINT SPI_GETWHEELSCROLLLINES = 104;
constexpr UINT SPI_GETWHEELSCROLLCHARS = 108;

// Fixed answers for the platform's look, the screen from the displays; an index the
// layer does not know raises EVLMACNotImplemented "GetSystemMetrics: %d".
int GetSystemMetrics(int nIndex);
// SM_DBCSENABLED's answer for a code page: 1 for a far-east one.
int DbcsEnabledFor(unsigned codePage);
// The wheel settings (3); other actions raise EVLMACNotImplemented "SystemParametersInfo %d".
BOOL SystemParametersInfoW(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
// The union of the displays' rectangles (top-left origin).
RECT GetVirtualScreenRect();
// a * b / c in exact integers, rounded half to even; -1 for c = 0 and for results that
// do not fit 32 bits.
int MulDiv(int nNumber, int nNumerator, int nDenominator);
// The current time in UTC.
void GetSystemTime(SYSTEMTIME* lpSystemTime);

// ---- [start-up] -----------------------------------------------------------------------

// The unit's start-up: installs the layer's cursor service in place of the platform's
// and registers the system clipboard formats.
void InitializeWindows();
// Its shut-down: the platform's own cursor service again, the clipboard closed; GetDC(0)'s
// shared bitmap goes.
void FinalizeWindows();

// ---- [gdiobjects] ---------------------------------------------------------------------
// Pens, brushes and fonts made here belong to the GDI table: DeleteObject frees them.
// The records (tagLOGPEN, tagLOGBRUSH, tagLOGFONTW, ...) are in WinInternal.WinTypes.h,
// the brush styles and stock ids in WinInternal.Graphics.h and WinInternal.WinDC.h.

// Pen styles, end caps and joins.
constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;
constexpr UINT PS_USERSTYLE = 7;
constexpr UINT PS_ALTERNATE = 8;
constexpr UINT PS_STYLE_MASK = 0x0000000F;
constexpr UINT PS_ENDCAP_ROUND = 0x00000000;
constexpr UINT PS_ENDCAP_SQUARE = 0x00000100;
constexpr UINT PS_ENDCAP_FLAT = 0x00000200;
constexpr UINT PS_ENDCAP_MASK = 0x00000F00;
constexpr UINT PS_JOIN_ROUND = 0x00000000;
constexpr UINT PS_JOIN_BEVEL = 0x00001000;
constexpr UINT PS_JOIN_MITER = 0x00002000;
constexpr UINT PS_JOIN_MASK = 0x0000F000;
constexpr UINT PS_COSMETIC = 0x00000000;
constexpr UINT PS_GEOMETRIC = 0x00010000;

// Hatch styles of BS_HATCHED brushes.
constexpr INT_PTR HS_HORIZONTAL = 0;
constexpr INT_PTR HS_VERTICAL = 1;
constexpr INT_PTR HS_FDIAGONAL = 2;
constexpr INT_PTR HS_BDIAGONAL = 3;
constexpr INT_PTR HS_CROSS = 4;
constexpr INT_PTR HS_DIAGCROSS = 5;

// TRUE when the GDI table deleted the handle (a stock object: TRUE, and it stays);
// FALSE with last error 6 for an invalid handle. An object the table does not own (a
// bitmap's canvas, a bitmap behind its own handle) is only let go, never freed. A bitmap
// object selected into an own device context gives FALSE and stays.
BOOL DeleteObject(HGDIOBJ h);
// The stock object of the id (TDCImpl::GetStockObject).
HGDIOBJ GetStockObject(int i);
// A pen (type 48): the colour, style and width as given; 0 when the table is full.
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);
// CreatePen(lopnStyle, lopnWidth.x, lopnColor).
HPEN CreatePenIndirect(const tagLOGPEN& plpen);
// A brush (type 16) of the record's colour, style and hatch; 0 when the table is full.
// A pattern brush (BS_PATTERN, lbHatch a bitmap of type 5, asserted) keeps a copy of the
// bitmap behind a handle of its own; 0 when the bitmap handle is stale.
HBRUSH CreateBrushIndirect(const tagLOGBRUSH& plbrush);
// CreateBrushIndirect { BS_PATTERN, 0, hbm }.
HBRUSH CreatePatternBrush(HBITMAP hbm);
// TRUE; nothing to do.
BOOL UnrealizeObject(HGDIOBJ h);

// ---- [text] ---------------------------------------------------------------------------

// Folding flags of MapToPreComposedString.
constexpr DWORD MAP_FOLDCZONE = 0x10;
constexpr DWORD MAP_PRECOMPOSED = 0x20;
constexpr DWORD MAP_COMPOSITE = 0x40;
constexpr DWORD MAP_FOLDDIGITS = 0x80;
constexpr DWORD MAP_EXPAND_LIGATURES = 0x2000;

// Folds the text (a count of -1: up to its zero, which then counts too): MAP_FOLDDIGITS
// turns the digits of five scripts into ASCII digits; then, with MAP_PRECOMPOSED or
// MAP_COMPOSITE, MAP_FOLDCZONE and MAP_COMPOSITE give normalisation form KD,
// MAP_FOLDCZONE without MAP_COMPOSITE KC, else MAP_PRECOMPOSED C.
// Returns the count of the folded text; a destination count of 0 asks for it. Writes
// the folded characters and, when it fits within cchDest, a terminating zero.
// Contradicting flags: 0, last error 1004; a destination too small: 0, last error 122.
int MapToPreComposedString(DWORD dwFlags, LPCWSTR lpSrcStr, int cchSrc, LPWSTR lpDestStr, int cchDest);
// A font (type 10) with the record's members and face name (up to its first zero, at
// most 32 characters); 0 with last error 14 when the table is full.
HFONT CreateFontIndirectW(const tagLOGFONTW& lplf);

// ---- [dc] -----------------------------------------------------------------------------
// A device-context handle is a GDI-table entry of type 1 whose object is a canvas
// (TCanvasQuartzEx, vlmac/FMXCanvasEx.h). Canvases made here (GetDC, CreateCompatibleDC,
// CloneDC) belong to the table and go with ReleaseDC or DeleteDC; the canvas of a paint
// or of a bitmap belongs to its owner, and deleting its handle only lets the handle go.
// Functions that look a handle up as a canvas fail the GDI table's type assertion for a
// handle of another type. An own device context (type 1026, TDCImpl of
// vlmac/WinInternal.WinDC.h) is handed to its method of the same name by ReleaseDC,
// DeleteDC, SelectObject, SetBkColor, SetBkMode, GetWindowOrgEx, GetClipBox and
// RectVisible.

struct tagPAINTSTRUCT;
struct tagTEXTMETRICW;

// GetCurrentObject kinds.
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_PAL = 5;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;

// Text alignment flags of a device context.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

constexpr int ERROR_REGION = 0;

// GetDeviceCaps indices.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;

// A new canvas device context on the one shared 100 x 100 bitmap (made on the first
// call); every call gives a new handle. hWnd must be 0 (assertion).
HDC GetDC(HWND hWnd);
// 1 when hdc was a device context (freed), else 0. hWnd must be 0 (assertion).
int ReleaseDC(HWND hWnd, HDC hdc);
// The device context of the control's paint canvas, with a scene begun on it; fills
// the whole record (rcPaint the control's local rectangle, fErase TRUE unless
// WM_ERASEBKGND answered non-zero). 0 with last error 14 when the table is full. The
// window's owner must be a windowed control (else the invalid-cast error).
HDC BeginPaint(HWND hWnd, tagPAINTSTRUCT* lpPaint);
// Ends the paint's scene and lets its handle go (the canvas stays the control's). TRUE
// when the paint's handle was still valid.
BOOL EndPaint(HWND hWnd, const tagPAINTSTRUCT* lpPaint);
// A new canvas device context on a 1 x 1 bitmap of its own; 0 when the table is full.
HDC CreateCompatibleDC(HDC hdc);
// A new device context drawing where hdc's canvas draws, with a scene begun; 0 with
// last error 6 for a missing canvas.
HDC CloneDC(HDC hdc);
// TRUE when hdc was a device context (a canvas the table owns is freed).
BOOL DeleteDC(HDC hdc);
// The handle of the same kind selected before (stock pen 7, brush 4 or font 13 when
// none was), or 0 for a bitmap object (type 6), which changes nothing. An extended pen
// (a brush object standing for a pen) is selected as the pen. A missing canvas or an
// invalid h: 0, last error 6. Raises EVLMACNotImplemented "SelectObject" for other types.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// The selected pen, brush or font; OBJ_BITMAP the platform bitmap drawn on (0 for a
// canvas without bitmap). Raises for OBJ_PAL and unknown kinds.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// Describes a bitmap (32 bytes; bmBits 0), font (92), brush (16), pen (16) or extended
// pen (28 + 4 per style entry) into pv: the bytes written, the size needed when pv is
// null, 0 (nothing written) when c is too small. Raises "GetObject" for other handles.
int GetObject(HGDIOBJ h, int c, void* pv);
// The previous flags; 0xFFFFFFFF for a missing canvas.
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
// The previous colour; the new one is kept as given. 0xFFFFFFFF for a missing canvas.
COLORREF SetTextColor(HDC hdc, COLORREF color);
// The previous colour; 0xFFFFFFFF for a handle that is no device context.
COLORREF SetBkColor(HDC hdc, COLORREF color);
// The previous mode; 0 (and last error 6 for a handle that is no device context).
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
// The mode is not kept: 0.
int SetROP2(HDC hdc, int rop2);
// Always (0, 0); TRUE when the device context exists.
BOOL GetWindowOrgEx(HDC hdc, POINT* lppoint);
// NULLREGION (1, rectangle untouched) or SIMPLEREGION (2) with the clip's bounds; 0 for
// a missing canvas.
int GetClipBox(HDC hdc, RECT* lprect);
// Whether the rectangle meets the clip area.
BOOL RectVisible(HDC hdc, const RECT* lprect);
// The pen position; FALSE for a missing canvas or a null point.
BOOL GetCurrentPositionEx(HDC hdc, POINT* lppt);
// Stands for the mode setters a canvas device context keeps no mode for: whatever the
// handle and the mode, nothing changes and the answer is 2.
int DCModeStub(HDC hdc, int mode);
// 32 bits per pixel, 1 plane, 96 pixels per inch for every canvas device context; 0 for
// a missing canvas. Raises EVLMACNotImplemented "Not implemented: GetDeviceCaps %d" for
// other indices.
int GetDeviceCaps(HDC hdc, int index);
// Frees GetDC(0)'s shared bitmap (its canvases lose their target); part of FinalizeWindows.
void FinalizeWindowsDC();

// ---- [textextent] ---------------------------------------------------------------------

// Measures the first `count` units of the text (a zero among them ends it) in the font
// selected into hdc's canvas, without precomposition: *lpnFit (when given) the number of
// leading units whose rounded running width stays within nMaxExtent, lpnDx (when given)
// the rounded running widths, *lpSize the rounded total and the line height. TRUE.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, int* lpnFit,
    int* lpnDx, SIZE* lpSize);
// The size of the first `count` units (precomposed) in the selected font; FALSE with
// the size untouched for a missing canvas.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl);
BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR lpString, int c, SIZE* psizl);
BOOL GetTextExtentPoint32(HDC hdc, const rtl::String& lpString, int c, SIZE* psizl);
// The selected font's metrics; FALSE for a missing canvas.
BOOL GetTextMetricsW(HDC hdc, tagTEXTMETRICW* lptm);

// ---- [textout] ------------------------------------------------------------------------
// Canvas device contexts; DrawTextW and DrawTextExW hand own device contexts (type 1026)
// to TDCImpl. Texts are read up to `count` units (-1: up to the zero).

struct tagDRAWTEXTPARAMS;

// DrawText formats; other bits are ignored.
constexpr UINT DT_TOP = 0x0;
constexpr UINT DT_LEFT = 0x0;
constexpr UINT DT_CENTER = 0x1;
constexpr UINT DT_RIGHT = 0x2;
constexpr UINT DT_VCENTER = 0x4;
constexpr UINT DT_BOTTOM = 0x8;
constexpr UINT DT_WORDBREAK = 0x10;
constexpr UINT DT_SINGLELINE = 0x20;
constexpr UINT DT_CALCRECT = 0x400;
constexpr UINT DT_NOPREFIX = 0x800;
constexpr UINT DT_RTLREADING = 0x20000;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

// ExtTextOut options.
constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;
constexpr UINT ETO_GLYPH_INDEX = 0x10;
constexpr UINT ETO_RTLREADING = 0x80;

// Draws the text in the rectangle with the DC's font, text colour and (OPAQUE) filled
// background; line feeds are dropped, carriage returns with DT_SINGLELINE too, and "&"
// markers unless DT_NOPREFIX. Without DT_WORDBREAK, a text wider than the rectangle is
// shortened to fit with "..." by DT_END_ELLIPSIS (at its end), DT_WORD_ELLIPSIS (after
// the last whole word that fits) and DT_PATH_ELLIPSIS (in the middle, keeping the last
// path element). The height of the text; DT_CALCRECT only measures, into
// the rectangle (also outside a scene, on the measuring canvas). 0 with last error 6
// for a handle that is no device context.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, RECT* lprc, UINT format);
int DrawText(HDC hdc, const rtl::String& text, int cchText, RECT* lprc, UINT format);
// As DrawTextW, keeping line breaks and "&"; an OPAQUE background fills only the
// measured box; the DC's TA_BASELINE or TA_BOTTOM moves the text up.
int DrawTextExW(HDC hdc, LPCWSTR lpchText, int cchText, RECT* lprc, UINT format, tagDRAWTEXTPARAMS* lpdtp);
// Text at (x, y) by the DC's alignment (TA_UPDATECP: at the pen position, which then
// moves past the text), ETO_OPAQUE filling the rectangle, ETO_CLIPPED clipping to it.
// Characters go at the font's own advances; lpDx is not used. Needs a scene.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
    const int* lpDx);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
    const int* lpDx);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, const rtl::String& text, UINT c,
    const int* lpDx);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* lprect, const rtl::String& text);
// The drawing step of ExtTextOutW: the opaque fill of the rectangle, then the text with
// the top of its line box at y - ascent.
BOOL ExtTextOutCore(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c);

// ---- [drawing] ------------------------------------------------------------------------
// Canvas device contexts draw through their canvas (drawing needs an open scene); own
// device contexts (type 1026) are handed to the TDCImpl method of the same name, except
// in Ellipse, DrawEdge and DrawFrameControl, which are for canvases only. Functions for
// one kind fail the GDI table's type assertion for the other.

// DrawEdge borders and sides.
constexpr UINT BDR_RAISEDOUTER = 0x1;
constexpr UINT BDR_SUNKENOUTER = 0x2;
constexpr UINT BDR_RAISEDINNER = 0x4;
constexpr UINT BDR_SUNKENINNER = 0x8;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x1;
constexpr UINT BF_TOP = 0x2;
constexpr UINT BF_RIGHT = 0x4;
constexpr UINT BF_BOTTOM = 0x8;
constexpr UINT BF_RECT = 0xF;
constexpr UINT BF_MIDDLE = 0x800;
// DrawFrameControl kinds and states.
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_SCROLLUP = 0;
constexpr UINT DFCS_SCROLLDOWN = 1;
constexpr UINT DFCS_SCROLLLEFT = 2;
constexpr UINT DFCS_SCROLLRIGHT = 3;
constexpr UINT DFCS_BUTTONCHECK = 0;
constexpr UINT DFCS_BUTTONPUSH = 0x10;
constexpr UINT DFCS_PUSHED = 0x200;
constexpr UINT DFCS_ADJUSTRECT = 0x2000;
constexpr UINT DFCS_FLAT = 0x4000;

// The previous position goes to lppt when given; FALSE for a missing canvas.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* lppt);
// A line in the selected pen from the pen position, which moves to (x, y).
BOOL LineTo(HDC hdc, int x, int y);
// The closed outline through the pixel centres of the points; nothing is filled.
BOOL Polygon(HDC hdc, const POINT* apt, int cpt);
BOOL Polyline(HDC hdc, const POINT* apt, int cpt);
// Own device contexts only: a canvas device context fails the type assertion.
// Bezier calls take 3n + 1 points (PolyBezierTo 3n), else FALSE.
BOOL PolyBezier(HDC hdc, const POINT* apt, DWORD cpt);
BOOL PolyBezierTo(HDC hdc, const POINT* apt, DWORD cpt);
BOOL AngleArc(HDC hdc, int x, int y, DWORD r, float StartAngle, float SweepAngle);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);
// Canvas: draws nothing, TRUE.
BOOL Arc(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
// A line to (x3, y3), no arc, then the pen at (x4, y4).
BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
// Canvas: the abstract-call error.
BOOL Chord(HDC hdc, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
// Raises EVLMACNotImplemented "Pi".
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2);
// Filled with the selected brush, framed with the selected pen; FALSE for a handle that
// is no device context.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// 1 when filled (a pattern brush tiles its bitmap); 0 for a handle that is no device
// context or a missing brush.
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// A one-pixel frame in the brush's colour, nothing for BS_NULL: 1; 0 for a handle that
// is no device context or a missing brush.
int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// A black frame.
BOOL DrawFocusRect(HDC hDC, const RECT* lprc);
// Inverts the pixels (white minus each colour channel); twice gives them back.
BOOL InvertRect(HDC hDC, const RECT* lprc);
// The colour given, or CLR_INVALID for a missing device context.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// CLR_INVALID outside the bitmap, on a canvas without one, or for a missing one.
COLORREF GetPixel(HDC hdc, int x, int y);
// Edges in the four greys; both outer or both inner bits: FALSE, nothing drawn.
// BF_MIDDLE fills the inside with the selected brush; any other flag above 15 fails
// an assertion.
BOOL DrawEdge(HDC hdc, RECT* qrc, UINT edge, UINT grfFlags);
// Push buttons, check boxes and scroll arrows; DFCS_ADJUSTRECT shrinks the rectangle
// by 2. Unsupported kinds and states raise EVLMACNotImplemented.
BOOL DrawFrameControl(HDC hdc, RECT* lprc, UINT uType, UINT uState);
BOOL DrawFrameControl(HDC hdc, RECT rect, UINT uType, UINT uState);

BOOL SetRect(RECT* lprc, int xLeft, int yTop, int xRight, int yBottom);
BOOL InflateRect(RECT* lprc, int dx, int dy);
BOOL OffsetRect(RECT* lprc, int dx, int dy);
BOOL IsRectEmpty(const RECT* lprc);
// The common part (empty when none) in lprcDst; TRUE when they meet.
BOOL IntersectRect(RECT* lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);

// Icons are not supported: each raises EVLMACNotImplemented with its name.
HICON CreateIcon(HINSTANCE hInstance, int nWidth, int nHeight, BYTE cPlanes, BYTE cBitsPixel,
    const BYTE* lpbANDbits, const BYTE* lpbXORbits);
BOOL DestroyIcon(HICON hIcon);
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
    HBRUSH hbrFlickerFreeDraw, UINT diFlags);
HICON CopyIcon(HICON hIcon);
BOOL GetIconInfo(HICON hIcon, void* piconinfo);

// ---- [bitmaps] ------------------------------------------------------------------------

// Raster operations the block transfers carry out; any other succeeds doing nothing.
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD WHITENESS = 0x00FF0062;
constexpr DWORD CBM_INIT = 4;

// A bitmap (type 5) of w x h; 1 bit per pixel makes it monochrome and reads the data as
// bottom-up rows padded to 16 bits (set bits white); 24 and 32 bits copy rows padded to
// 16 bits into the pixels (24-bit pixels become opaque). Raises EVLMACNotImplemented
// "CreateBitmap BitCount not supported" for other depths.
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
// Writes `size` bytes of data of the depth into the bitmap's pixels; last error 6 for
// a handle that is no bitmap.
void CreateBitmap_SetBitmapBits(HBITMAP hbm, DWORD size, UINT bitsPerPixel, const void* data);
// A 32-bit bitmap of cx x |cy|; a zero side fails an assertion.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
HBITMAP CreateDIBitmap(HDC hdc, const tagBITMAPINFOHEADER* pbmih, DWORD flInit, const void* pjBits,
    const tagBITMAPINFO* pbmi, UINT iUsage);
// 32-bit top-down rows in and out of a bitmap, at most its rows, each at most the
// shorter row; the number of lines asked for. Other formats raise EVLMACNotImplemented.
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const tagBITMAPINFO* lpbmi,
    UINT ColorUse);
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, void* lpvBits, tagBITMAPINFO* lpbmi, UINT usage);
// Not supported: raise EVLMACNotImplemented with their names.
LONG GetBitmapBits(HBITMAP hbit, LONG cb, void* lpvBits);
UINT RealizePalette(HDC hdc);
HPALETTE SelectPalette(HDC hdc, HPALETTE hPal, BOOL bForceBkgd);

// BLACKNESS, WHITENESS, DSTINVERT fill or invert the destination; SRCCOPY draws the
// source: from its origin the whole source scaled into cx x cy, else the cx x cy part at
// (x1, y1). hdc may be a bitmap handle (its canvas is used). TRUE.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// As BitBlt with the source rectangle scaled into the destination's. An own device
// context as destination takes an own one as source (TDCImpl::StretchBlt).
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc,
    int wSrc, int hSrc, DWORD rop);

// ---- [clipboard] ----------------------------------------------------------------------
// A clipboard format is an atom of the layer's atom table whose name is a pasteboard type
// (X selection target). Blocks travel as global-memory blocks. Main thread only.

constexpr UINT CF_TEXT = 1;          // 8-bit text of the system code page; shares the string type
constexpr UINT CF_BITMAP = 2;        // PNG bytes, type "image/png"
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_PALETTE = 9;
constexpr UINT CF_UNICODETEXT = 13;  // the string type: every text target
constexpr UINT CF_HDROP = 15;        // type "text/uri-list"; registered only

// Opens the clipboard (opens nest; each needs a close); TRUE. FALSE with last error 5
// when there is no display to hold a clipboard.
BOOL OpenClipboard(HWND hWndNewOwner);
// Undoes one open: TRUE when the clipboard was open, else FALSE. Either way the blocks
// that GetClipboardData handed out are freed.
BOOL CloseClipboard();
// Takes the clipboard with nothing on offer and frees the blocks GetClipboardData handed
// out; TRUE, or FALSE with last error 1418 while the clipboard is not open.
BOOL EmptyClipboard();
// Puts the block's contents on the clipboard: CF_TEXT and CF_UNICODETEXT as text up to
// its first zero within the block, CF_BITMAP and registered formats as raw bytes. The
// first write of an open period clears the clipboard first. On success the block is
// freed and hMem returned; 0 for other formats (the block stays the caller's), with last
// error 1418 while closed and last error 6 for a value that is no live block.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// A new block (GMEM_MOVEABLE | GMEM_DDESHARE) with the format's data: text with its
// terminating zero, other formats as the raw bytes; 0 when the clipboard lacks it (and
// for CF_HDROP), with last error 1418 while closed. The clipboard frees the block at the
// next CloseClipboard or EmptyClipboard: the caller must not.
// While another program owns the clipboard, this waits for its answer in a nested main
// loop: timers, idle work and other events run meanwhile.
HANDLE GetClipboardData(UINT uFormat);
// Whether the clipboard offers the format (CF_TEXT asks for CF_UNICODETEXT).
BOOL IsClipboardFormatAvailable(UINT format);
// The number of types on offer.
int CountClipboardFormats();
// The format number of the type at the position (0 = first), 0xFFFFFFFF for a type not
// registered here, 0 past the end; 0 with last error 1418 while closed.
UINT EnumClipboardFormats(UINT format);
// The format number of the name with every blank replaced by a dot: the same number for
// the same name, a new one from 0xC000 for a new name.
UINT RegisterClipboardFormatW(LPCWSTR lpszFormat);

// Start-up: registers the system formats 13, 2, 15 and 0 in that order.
void InitializeClipboard();
// Shut-down: the clipboard is closed and its blocks freed; what the program offers goes
// to a clipboard manager when one runs.
void FinalizeClipboard();


// ---- [menus] --------------------------------------------------------------------------
// A menu handle is the address of a menu of the native layer (native::TMenu). Items are
// addressed by position for reading, inserting and removing, and by their tag (the
// command id) for checking and enabling. A value that is no live menu is refused with last
// error 1401 (ERROR_INVALID_MENU_HANDLE). Main thread only.

constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_MENUBARBREAK = 0x0020;
constexpr UINT MFT_MENUBREAK = 0x0040;
constexpr UINT MFT_OWNERDRAW = 0x0100;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFT_RIGHTORDER = 0x2000;
constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = 0x0003;
constexpr UINT MFS_UNCHECKED = 0x0000;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_DEFAULT = 0x1000;
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_BITMAP = 0x0080;

// The Win32 MENUITEMINFOW.
struct tagMENUITEMINFOW {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    uint64_t dwItemData;
    LPWSTR dwTypeData;
    UINT cch;
    HBITMAP hbmpItem;
};
using MENUITEMINFOW = tagMENUITEMINFOW;
static_assert(sizeof(tagMENUITEMINFOW) == 80);

// A new, empty menu: "(no title)" / "Contextual Menu"; the caller owns it.
HMENU CreateMenu();
HMENU CreatePopupMenu();
// Gives back the caller's reference (a parent item keeps a submenu alive); TRUE.
BOOL DestroyMenu(HMENU hMenu);
// The number of items; -1 for a value that is no menu.
int GetMenuItemCount(HMENU hMenu);
// The title of the item at position uIDItem (flags MF_BYPOSITION): with cchMax 0 its
// length, else at most cchMax - 1 characters and a zero written, and their number. 0
// for no item; MF_BYCOMMAND raises EVLMACNotImplemented "MF_BYCOMMAND not implemented".
int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags);
// The state bits of the item at position uId (MF_BYPOSITION): MF_CHECKED, MF_DISABLED,
// MF_HILITE, MF_SEPARATOR, and for a submenu MF_POPUP plus its item count shifted left by
// 8. 0xFFFFFFFF for no item; MF_BYCOMMAND raises as above.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// Appends the item described (whatever `item` says) with `target` (not owned) as what
// choosing it calls; its text is the caption, a tab and a shortcut text (TextToShortCut).
// The description must be 80 bytes with the mask 0x3F, 0xBF allowed (assertion); by
// command raises "MF_BYCOMMAND not implemented"; a submenu that is this menu or holds it
// is an assertion failure. Item images are not shown. TRUE.
BOOL InsertMenuItemW(HMENU hMenu, UINT item, BOOL fByPosition, native::IMenuTarget* target,
                     const tagMENUITEMINFOW* lpmii);
// Removes the item at position uPosition (MF_BYPOSITION; a position past the end raises
// EListError); TRUE.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Checks (MF_CHECKED in uCheck) or unchecks the first item with the command id; the
// previous state (MF_CHECKED or 0), 0xFFFFFFFF for no item. MF_BYPOSITION is an
// assertion failure ("MF_BYCOMMAND is required"); a mixed item raises
// EVLMACNotImplemented "NSMixedState not implmented".
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Disables the item with the command id when uEnable has MF_DISABLED (MF_GRAYED alone
// leaves it enabled); TRUE when the item exists, else 0.
BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
// Shows the menu with its top-left corner at the screen point (x, y) over the form of
// hWnd (a form, or a control's top-level form; 0: the form whose window has the keyboard
// focus) and returns when it closes, a chosen item's target having run; TRUE, or 0 when
// there is no shown form to show it over. The chosen command is not returned. Timers and
// idle work go on while the menu is shown.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
// 0, no effect.
BOOL DrawMenuBar(HWND hWnd);
BOOL EndMenu();

}
