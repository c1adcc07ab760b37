// VLMac.Windows: the Win32-style functions of the layer.
//
// Sections (each topic has its own .cpp behind this header):
//   [errors]   last-error value, EVLMACNotImplemented, the failure funnels   Windows.Errors.cpp
//   [process]  memory, libraries, temporary files, code pages, ...           Windows.Process.cpp
#pragma once

#include "platform/rtl/SysUtils.h"
#include "vlmac/WinInternal.WinTypes.h"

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

}
