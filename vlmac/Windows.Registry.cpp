#include "vlmac/Windows.h"

// There is no registry on this platform and the program keeps no settings: every call
// accepts what it is given, stores nothing and reports success. Output parameters are
// left as the caller set them, so callers see exactly what they passed in.

namespace vlmac {

LONG RegCloseKey(HKEY)
{
    return ERROR_SUCCESS;
}

LONG RegConnectRegistryW(LPCWSTR, HKEY, HKEY*)
{
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY, LPCWSTR, DWORD, LPWSTR, DWORD, REGSAM, void*, HKEY*, DWORD*)
{
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyW(HKEY, LPCWSTR)
{
    return ERROR_SUCCESS;
}

LONG RegDeleteKeyExW(HKEY, LPCWSTR, REGSAM, DWORD)
{
    return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY, LPCWSTR)
{
    return ERROR_SUCCESS;
}

LONG RegEnumKeyExW(HKEY, DWORD, LPWSTR, DWORD*, DWORD*, LPWSTR, DWORD*, FILETIME*)
{
    return ERROR_SUCCESS;
}

LONG RegEnumValueW(HKEY, DWORD, LPWSTR, DWORD*, DWORD*, DWORD*, BYTE*, DWORD*)
{
    return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY)
{
    return ERROR_SUCCESS;
}

LONG RegLoadKeyW(HKEY, LPCWSTR, LPCWSTR)
{
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY, LPCWSTR, DWORD, REGSAM, HKEY*)
{
    return ERROR_SUCCESS;
}

LONG RegQueryInfoKeyW(HKEY, LPWSTR, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, DWORD*, FILETIME*)
{
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY, LPCWSTR, DWORD*, DWORD*, BYTE*, DWORD*)
{
    return ERROR_SUCCESS;
}

LONG RegReplaceKeyW(HKEY, LPCWSTR, LPCWSTR, LPCWSTR)
{
    return ERROR_SUCCESS;
}

LONG RegRestoreKeyW(HKEY, LPCWSTR, DWORD)
{
    return ERROR_SUCCESS;
}

LONG RegSaveKeyW(HKEY, LPCWSTR, void*)
{
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD)
{
    return ERROR_SUCCESS;
}

LONG RegUnLoadKeyW(HKEY, LPCWSTR)
{
    return ERROR_SUCCESS;
}

}
