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
#pragma once

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstddef>
#include <memory>

namespace fmx {
class TWindowHandle;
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
// The symbol's address in the module, or nullptr. "IsWow64Process" is the layer's own.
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
// lpBuffer of nSize characters (the zero included); returns the characters stored
// without the zero. Other source flags and a non-nil lpSource raise EVLMACNotImplemented.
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
// Queues the message until the application becomes idle; TRUE. The broadcast handle,
// 0 and values that are not windows are assertion failures.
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
// WM_DESTROY and WM_NCDESTROY, then the handle deleted (last error 6 when it was not
// a valid handle). Always TRUE.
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

}
