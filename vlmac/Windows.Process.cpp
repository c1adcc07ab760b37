// [process] section of VLMac.Windows: memory, libraries, temporary files, code pages,
// critical sections, time conversion and the small packing helpers.
#include "vlmac/Windows.h"

#include "vlmac/WinInternal.h"

#include "Units/DUtil.h"
#include "platform/rtl/Encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <unicode/uchar.h>
#include <unistd.h>

namespace vlmac {

using rtl::String;
using rtl::StringView;

// ---- Global memory --------------------------------------------------------------------

namespace {

// The block's header: 8 unused bytes, then the requested size.
constexpr size_t kGlobalHeader = 16;

uint64_t* globalSizeSlot(HGLOBAL hMem)
{
    return reinterpret_cast<uint64_t*>(hMem - sizeof(uint64_t));
}

// Blocks handed out and not yet freed. Handles arrive as bare numbers (and blocks may be
// announced by other code), so each is looked up here before its header is touched.
TLiveObjects& liveGlobalBlocks()
{
    static TLiveObjects blocks;
    return blocks;
}

bool isGlobalBlock(HGLOBAL hMem)
{
    return liveGlobalBlocks().Contains(hMem);
}

}

HGLOBAL GlobalAlloc(UINT uFlags, size_t dwBytes)
{
    if (dwBytes > SIZE_MAX - kGlobalHeader)
        return failWith(ERROR_OUTOFMEMORY);
    // Zeroing on request: callers that pass GMEM_ZEROINIT read the block before writing it.
    void* block = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, kGlobalHeader + dwBytes) : std::malloc(kGlobalHeader + dwBytes);
    if (!block)
        return failWith(ERROR_OUTOFMEMORY);
    HGLOBAL handle = reinterpret_cast<HGLOBAL>(block) + kGlobalHeader;
    *globalSizeSlot(handle) = dwBytes;
    liveGlobalBlocks().Add(reinterpret_cast<void*>(handle));
    return handle;
}

void* GlobalLock(HGLOBAL hMem)
{
    if (!isGlobalBlock(hMem)) {
        failWith(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<void*>(hMem);
}

BOOL GlobalUnlock(HGLOBAL)
{
    return TRUE;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    if (!hMem)
        return 0;
    if (!isGlobalBlock(hMem)) {
        failWith(ERROR_INVALID_HANDLE);
        return hMem;
    }
    liveGlobalBlocks().Remove(reinterpret_cast<void*>(hMem));
    std::free(reinterpret_cast<void*>(hMem - kGlobalHeader));
    return 0;
}

size_t GlobalSize(HGLOBAL hMem)
{
    if (!isGlobalBlock(hMem)) {
        failWith(ERROR_INVALID_HANDLE);
        return 0;
    }
    return static_cast<size_t>(*globalSizeSlot(hMem));
}

DWORD GetTickCount()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t nanoseconds = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    return static_cast<DWORD>(nanoseconds / 1000000u);
}

// ---- Libraries ------------------------------------------------------------------------

HMODULE LoadLibraryW(LPCWSTR lpLibFileName)
{
    std::string path = lpLibFileName ? rtl::ToSystemPath(lpLibFileName) : std::string();
    return reinterpret_cast<HMODULE>(::dlopen(lpLibFileName ? path.c_str() : nullptr, RTLD_LAZY));
}

BOOL FreeLibrary(HMODULE hModule)
{
    // dlclose(NULL) is undefined behaviour in glibc.
    if (!hModule)
        return failWith(ERROR_INVALID_HANDLE);
    return ::dlclose(reinterpret_cast<void*>(hModule)) == 0 ? TRUE : FALSE;
}

BOOL IsWow64Process(HANDLE, BOOL* Wow64Process)
{
    if (Wow64Process)
        *Wow64Process = FALSE;
    return TRUE;
}

FARPROC GetProcAddress(HMODULE hModule, const char* lpProcName)
{
    if (!lpProcName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Callers probe for IsWow64Process to learn whether they run under WOW64; no system
    // library has it here, so the layer answers itself.
    if (std::strcmp(lpProcName, "IsWow64Process") == 0)
        return reinterpret_cast<FARPROC>(&IsWow64Process);
    return ::dlsym(reinterpret_cast<void*>(hModule), lpProcName);
}

// ---- Temporary folder and files -------------------------------------------------------

namespace {

// Copies the text and its zero into a buffer known to have room for both.
void copyWithZero(StringView text, LPWSTR buffer)
{
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
}

String temporaryFolder()
{
    const char* value = std::getenv("TMPDIR");
    // Without TMPDIR the temporary files would otherwise go to the root folder.
    String folder = value && *value ? rtl::FromSystemPath(value) : String(u"/tmp/");
    if (folder.back() != u'/')
        folder.push_back(u'/');
    return folder;
}

// 0 when the file was created, else the errno of the attempt. Exclusive creation with
// O_NOFOLLOW: a planted file or link of that name is never opened.
int createNewFile(const String& fileName)
{
    int fd = ::open(rtl::ToSystemPath(fileName).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

unsigned randomStart()
{
    static std::mutex lock;
    static std::mt19937 random { std::random_device {}() };
    std::lock_guard guard(lock);
    return std::uniform_int_distribution<unsigned>(0, 0xFFFE)(random);
}

TTempFileNameStart tempFileNameStart = randomStart;

}

TTempFileNameStart SetTempFileNameStart(TTempFileNameStart start)
{
    return std::exchange(tempFileNameStart, start ? start : randomStart);
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer)
{
    String folder = temporaryFolder();
    if (nBufferLength <= folder.size())
        return static_cast<DWORD>(folder.size() + 1);
    copyWithZero(folder, lpBuffer);
    return static_cast<DWORD>(folder.size());
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT, LPWSTR lpTempFileName)
{
    String stem = lpPathName ? String(lpPathName) : String();
    if (stem.empty() || stem.back() != u'/')
        stem.push_back(u'/');
    if (lpPrefixString)
        stem += lpPrefixString;

    // The caller's buffer holds MAX_PATH characters with the zero; a longer name would be
    // cut to one that is not the file created, so such a name is refused up front.
    auto fits = [](const String& name) { return name.size() < MAX_PATH; };

    unsigned start = tempFileNameStart();
    String name;
    for (unsigned i = 0; i <= 0xFFFF; ++i) {
        // 0 is the failure result: that number would report the file it made as none.
        if (start + i == 0)
            continue;
        name = stem + rtl::IntToHex((start + i) % 0xFFFF, 4) + u".tmp";
        if (!fits(name))
            return failWith(ERROR_FILENAME_EXCED_RANGE);
        int error = createNewFile(name);
        if (error == 0) {
            copyWithZero(name, lpTempFileName);
            return start + i;
        }
        // Only a taken name is worth another number; any other failure repeats for all.
        if (error != EEXIST)
            break;
    }
    name = stem + dutil::CreateGUIDString() + u".tmp";
    if (!fits(name))
        return failWith(ERROR_FILENAME_EXCED_RANGE);
    if (createNewFile(name) != 0)
        throw rtl::EFCreateError(rtl::Format(u"Could not generate unique temporary filename %s, ", { name }));
    copyWithZero(name, lpTempFileName);
    return 0xFFFF;
}

// ---- Code pages -----------------------------------------------------------------------

namespace {

unsigned resolveCodePage(UINT codePage)
{
    return codePage == CP_ACP ? rtl::DefaultSystemCodePage() : codePage;
}

// Length of the input: -1 means up to and including the terminating zero.
template<typename C>
size_t inputLength(const C* text, int count)
{
    return count == -1 ? std::char_traits<C>::length(text) + 1 : static_cast<size_t>(count);
}

// Win32's two-call protocol: size 0 asks for the size, a small buffer fails.
template<typename C>
int deliver(const std::basic_string<C>& result, C* buffer, int size)
{
    if (size == 0)
        return static_cast<int>(result.size());
    if (result.size() > static_cast<size_t>(size))
        return failWith(ERROR_INSUFFICIENT_BUFFER);
    std::copy(result.begin(), result.end(), buffer);
    return static_cast<int>(result.size());
}

// Encodes code point by code point so that each one the page lacks becomes `fallback`.
std::string encodeWithDefault(StringView text, unsigned codePage, char fallback, bool& usedDefault)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        bool pair = rtl::StartsSurrogatePair(text, i);
        StringView piece = text.substr(i, pair ? 2 : 1);
        if (rtl::CodePageCanEncode(piece, codePage)) {
            out += rtl::UnicodeToCodePage(piece, codePage);
        } else {
            out.push_back(fallback);
            usedDefault = true;
        }
        i += piece.size();
    }
    return out;
}

}

int MultiByteToWideChar(UINT CodePage, DWORD, const char* lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr))
        return failWith(ERROR_INVALID_PARAMETER);
    std::string_view bytes(lpMultiByteStr, inputLength(lpMultiByteStr, cbMultiByte));
    return deliver(rtl::CodePageToUnicode(bytes, resolveCodePage(CodePage)), lpWideCharStr, cchWideChar);
}

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, char* lpMultiByteStr,
                        int cbMultiByte, const char* lpDefaultChar, BOOL* lpUsedDefaultChar)
{
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr))
        return failWith(ERROR_INVALID_PARAMETER);
    StringView text(lpWideCharStr, inputLength(lpWideCharStr, cchWideChar));
    unsigned codePage = resolveCodePage(CodePage);
    bool usedDefault = false;
    std::string bytes;
    if ((lpDefaultChar || lpUsedDefaultChar) && codePage != CP_UTF8 && !rtl::CodePageCanEncode(text, codePage))
        bytes = encodeWithDefault(text, codePage, lpDefaultChar ? *lpDefaultChar : '?', usedDefault);
    else
        bytes = rtl::UnicodeToCodePage(text, codePage);
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return deliver(bytes, lpMultiByteStr, cbMultiByte);
}

// ---- Critical sections ----------------------------------------------------------------

namespace {

std::recursive_mutex& sectionLock(const RTL_CRITICAL_SECTION& section)
{
    return *reinterpret_cast<std::recursive_mutex*>(section.Reserved);
}

}

void InitializeCriticalSection(RTL_CRITICAL_SECTION& section)
{
    section = {};
    section.Reserved = reinterpret_cast<uint64_t>(new std::recursive_mutex);
}

void EnterCriticalSection(RTL_CRITICAL_SECTION& section)
{
    sectionLock(section).lock();
}

void LeaveCriticalSection(RTL_CRITICAL_SECTION& section)
{
    sectionLock(section).unlock();
}

void DeleteCriticalSection(RTL_CRITICAL_SECTION& section)
{
    delete &sectionLock(section);
    section = {};
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(::gettid());
}

// ---- Time -----------------------------------------------------------------------------

namespace {

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days from 1 January 1970 to the date (proleptic Gregorian calendar).
int64_t daysFromCivil(int year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

// Seconds from 1 January 1970 to the date and time; raises EConvertError for a value
// the calendar does not have.
int64_t unixSeconds(const SYSTEMTIME& t)
{
    static constexpr unsigned kDaysInMonth[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (t.wYear < 1 || t.wYear > 9999 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1
        || t.wDay > kDaysInMonth[t.wMonth - 1] + (t.wMonth == 2 && isLeapYear(t.wYear) ? 1 : 0))
        throw rtl::EConvertError(u"Invalid argument to date encode");
    if (t.wHour >= 24 || t.wMinute >= 60 || t.wSecond >= 60)
        throw rtl::EConvertError(u"Invalid argument to time encode");
    return daysFromCivil(t.wYear, t.wMonth, t.wDay) * 86400 + t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
}

}

BOOL SystemTimeToFileTime(const SYSTEMTIME& lpSystemTime, FILETIME& lpFileTime)
{
    // Whole seconds in integers: going through a floating-point day count, as a date-time
    // value would, lands up to a few ticks off (one second gives ...09999999).
    constexpr int64_t kTicksPerSecond = 10000000;
    constexpr int64_t kUnixEpochTicks = 116444736000000000;
    const uint64_t ticks = uint64_t(unixSeconds(lpSystemTime) * kTicksPerSecond + kUnixEpochTicks);
    lpFileTime.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    lpFileTime.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return TRUE;
}

// ---- Messages and small helpers -------------------------------------------------------

DWORD FormatMessage(DWORD dwFlags, const void* lpSource, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize, void*)
{
    constexpr DWORD kUnsupported = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY
        | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (dwFlags & kUnsupported)
        NotImplemented(u"FormatMessage: dwFlags");
    String text = (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) ? rtl::Format(u"Error %d", { dwMessageId }) : String();
    if (lpSource)
        NotImplemented(u"FormatMessage: lpSource");
    // At most nSize characters and a zero after them: the buffer holds nSize + 1.
    if (!lpBuffer)
        return 0;
    StringView stored = StringView(text).substr(0, nSize);
    copyWithZero(stored, lpBuffer);
    return static_cast<DWORD>(stored.size());
}

int lstrlenW(LPCWSTR lpString)
{
    return lpString ? static_cast<int>(std::char_traits<WCHAR>::length(lpString)) : 0;
}

BOOL IsCharUpperW(WCHAR ch)
{
    return u_isupper(ch) ? TRUE : FALSE;
}

void CopyMemory(void* Destination, const void* Source, size_t Length)
{
    std::memmove(Destination, Source, Length);
}

POINT SmallPointToPoint(TSmallPoint p)
{
    return POINT { p.x, p.y };
}

TSmallPoint PointToSmallPoint(POINT p)
{
    return TSmallPoint { static_cast<int16_t>(p.x), static_cast<int16_t>(p.y) };
}

LPARAM MakeLParam(WORD lo, WORD hi)
{
    return static_cast<int32_t>((uint32_t(hi) << 16) | lo);
}

LPARAM PointToLParam(POINT p)
{
    return static_cast<int32_t>((uint32_t(p.y) << 16) | (uint32_t(p.x) & 0xFFFF));
}

BOOL SUCCEEDED(HRESULT hr)
{
    return hr >= 0 ? TRUE : FALSE;
}

BOOL FAILED(HRESULT hr)
{
    return hr < 0 ? TRUE : FALSE;
}

void ReportUnsupported(StringView)
{
}

}
