/*
 * Keeps one last-error code for the whole process in a relaxed atomic, so every thread reads and
 * writes the same value; failWith stores a code and returns FALSE.
 */
#include "vlmac/Windows.h"

#include <atomic>

namespace vlmac {

namespace {
std::atomic<DWORD> lastError { 0 };
}

void SetLastError(DWORD code)
{
    lastError.store(code, std::memory_order_relaxed);
}

DWORD GetLastError()
{
    return lastError.load(std::memory_order_relaxed);
}

BOOL failWith(DWORD code)
{
    SetLastError(code);
    return FALSE;
}

void NotImplemented(rtl::StringView message)
{
    throw EVLMACNotImplemented(rtl::String(message));
}

}
