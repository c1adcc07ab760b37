/*
 * Exercises the layer's Windows-style functions on Linux: global memory, the temp path and temp
 * file names, FormatMessage, SYSTEMTIME conversion, library loading, code page conversion,
 * critical sections, thread ids, the packing helpers, text length, case and memory copying. Output
 * buffers come from markedBuffer, filled with '#', so writtenLength can tell how many cells a call
 * wrote, including none on a refused call. Where a call must set the last error, the test first
 * stores kSentinel with SetLastError, so the code checked afterwards can only come from that call.
 * TmpDirOverride limits a TMPDIR value to one test or one loop pass and then restores the earlier
 * state.
 */
#include "vlmac/Windows.h"
#include "vlmac/WinInternal.h"

#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

using namespace vlmac;
using rtl::String;

namespace {

using lyrimax::test::TempFolder;

// Stored with SetLastError before a call whose error code is checked. If the call left the error
// alone, GetLastError would return this value instead of the expected code.
constexpr DWORD kSentinel = 0xDEADBEEF;

// Whether a thread of this process sleeps in the kernel: the state letter after the
// command name in its stat line.
bool threadIsSleeping(pid_t thread)
{
    // Reads the thread's stat line through procfs. A thread that has already gone gives an empty
    // line, which the check below turns into false.
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The search runs from the right because the command name in parentheses may itself contain
    // ')'. The state letter sits two characters after the last one, past a single blank. For
    // example, "12 (a) b) S 1" puts end at the second ')', so line[end + 2] is 'S'.
    auto end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}
// Filler for markedBuffer. If a call's output ended in '#', writtenLength would count that
// character as unwritten, so the tests use no texts that end in it.
constexpr WCHAR kUnwritten = u'#';

// Sets or clears TMPDIR for one test and puts the old value back afterwards.
class TmpDirOverride {
public:
    // A null value unsets TMPDIR, while an empty string sets it to empty; the temp path tests
    // treat these as two separate cases.
    explicit TmpDirOverride(const char* value)
    {
        // The old value is copied into FOld before setenv runs, because a pointer returned by
        // getenv need not stay valid once the environment changes.
        if (const char* old = std::getenv("TMPDIR"))
            FOld = old;
        if (value)
            ::setenv("TMPDIR", value, 1);
        else
            ::unsetenv("TMPDIR");
    }
    // Restores the state seen on construction: either the saved text, or no TMPDIR at all.
    ~TmpDirOverride()
    {
        if (FOld)
            ::setenv("TMPDIR", FOld->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    // Empty when TMPDIR was unset, which is different from a TMPDIR that was set to an empty
    // string.
    std::optional<std::string> FOld;
};


// A buffer pre-filled with a marker, so a test can see exactly how far a call wrote.
template<size_t N>
std::array<WCHAR, N> markedBuffer()
{
    std::array<WCHAR, N> buffer;
    buffer.fill(kUnwritten);
    return buffer;
}

template<size_t N>
size_t writtenLength(const std::array<WCHAR, N>& buffer)
{
    // Scans back from the end while the marker remains, giving the length of the written prefix;
    // this assumes the call wrote from the start without gaps. An untouched buffer gives 0 and a
    // fully written one gives N.
    size_t n = N;
    while (n > 0 && buffer[n - 1] == kUnwritten)
        --n;
    return n;
}

}

TEST(GlobalMemory, HandleIsTheDataAndKeepsItsSize)
{
    // The handle is the block's own address, as the lock check below shows.
    HGLOBAL h = GlobalAlloc(0, 10);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(GlobalSize(h), 10u);
    EXPECT_EQ(reinterpret_cast<HGLOBAL>(GlobalLock(h)), h);
    EXPECT_EQ(GlobalUnlock(h), TRUE);
    // GlobalFree returns 0 on success and also for a null handle.
    EXPECT_EQ(GlobalFree(h), 0u);
    EXPECT_EQ(GlobalFree(0), 0u);
}

TEST(GlobalMemory, ZeroInitClearsTheBlock)
{
    // The sanitizer fills fresh blocks with a non-zero pattern, so a missing clear shows.
    for (UINT flags : { GMEM_ZEROINIT, GHND }) {
        // Each flag set must clear the block: each pass allocates 4096 bytes and counts the zero
        // bytes.
        HGLOBAL h = GlobalAlloc(flags, 4096);
        ASSERT_NE(h, 0u);
        auto* bytes = static_cast<const unsigned char*>(GlobalLock(h));
        EXPECT_EQ(std::count(bytes, bytes + 4096, 0), 4096) << "flags " << flags;
        GlobalFree(h);
    }
}

TEST(GlobalMemory, ImpossibleSizeFailsWithOutOfMemory)
{
    SetLastError(kSentinel);
    // A size of SIZE_MAX - 8 cannot be allocated: the call returns a null handle and overwrites
    // the sentinel with the out-of-memory code.
    EXPECT_EQ(GlobalAlloc(0, SIZE_MAX - 8), 0u);
    EXPECT_EQ(GetLastError(), ERROR_OUTOFMEMORY);
}

TEST(TempPath, SizeQueryAndCopy)
{
    // 49 characters, ending with "/" as the system gives it.
    const std::string dir = "/" + std::string(47, 'd') + "/";
    // Guards the arithmetic below: 49 characters plus the terminator make 50.
    ASSERT_EQ(dir.size(), 49u);
    TmpDirOverride tmp(dir.c_str());

    // With no buffer, the result is the size needed including the zero, which is 50.
    EXPECT_EQ(GetTempPathW(0, nullptr), 50u);

    auto exact = markedBuffer<60>();
    // A buffer of exactly 50 succeeds, and the result then leaves the zero out, giving 49.
    EXPECT_EQ(GetTempPathW(50, exact.data()), 49u);
    EXPECT_EQ(String(exact.data()), rtl::FromUtf8(dir));
    EXPECT_EQ(writtenLength(exact), 50u) << "49 characters and the zero";

    auto tooSmall = markedBuffer<60>();
    // One cell too small: the call again returns the needed 50 and writes nothing, not even a
    // shortened path.
    EXPECT_EQ(GetTempPathW(49, tooSmall.data()), 50u);
    EXPECT_EQ(writtenLength(tooSmall), 0u);
}

TEST(TempPath, FallsBackToTmpAndEndsWithSlash)
{
    struct Case {
        const char* tmpdir;  // nullptr: unset
        const char16_t* expected;
    };
    // Unset and empty both fall back to /tmp/. A slash is added only when one is missing, so
    // "/var/tmp" and "/var/tmp/" give the same path.
    const Case cases[] = {
        { nullptr, u"/tmp/" },
        { "", u"/tmp/" },
        { "/var/tmp", u"/var/tmp/" },
        { "/var/tmp/", u"/var/tmp/" },
    };
    for (const Case& c : cases) {
        TmpDirOverride tmp(c.tmpdir);
        auto buffer = markedBuffer<32>();
        // tmp restores TMPDIR at the end of each pass, before the next case sets its own value.
        DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
        EXPECT_EQ(String(buffer.data()), c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
        // The returned length leaves out the terminator, for example 5 for /tmp/.
        EXPECT_EQ(length, std::char_traits<char16_t>::length(c.expected));
    }
}

TEST(TempFileName, TwoCallsCreateTwoEmptyPrivateFiles)
{
    TempFolder folder;
    // The folder is passed with a trailing slash here; FolderWithoutSlashGetsOne covers the other
    // form.
    const String folderPath = folder.Text() + u"/";
    std::array<WCHAR, MAX_PATH> first {}, second {};
    EXPECT_NE(GetTempFileNameW(folderPath.c_str(), u"lx", 0, first.data()), 0u);
    EXPECT_NE(GetTempFileNameW(folderPath.c_str(), u"lx", 0, second.data()), 0u);
    // A second call with the same prefix and 0 as the unique number must create a different file.
    EXPECT_NE(String(first.data()), String(second.data()));
    for (const auto* name : { first.data(), second.data() }) {
        String text(name);
        EXPECT_TRUE(text.starts_with(folderPath + u"lx")) << rtl::ToUtf8(text);
        EXPECT_TRUE(text.ends_with(u".tmp"));
        // The name is the folder, the two-letter prefix, four digits and ".tmp". For a
        // 20-character folder path, for example, the name has 30 characters.
        EXPECT_EQ(text.size(), folderPath.size() + 2 + 4 + 4);
        struct stat st;
        ASSERT_EQ(::stat(rtl::ToUtf8(text).c_str(), &st), 0);
        EXPECT_EQ(st.st_size, 0);
        // The file exists as soon as the call returns, empty, and open to reading and writing by
        // its owner only.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

// Counting from 0, the first file made reported 0, the failure result, and was left
// behind; the count goes on past 0 instead.
TEST(TempFileName, TheCountSkipsZero)
{
    TempFolder folder;
    const String folderPath = folder.Text() + u"/";
    // Forces the counter to start at 0 for this one call. The previous start is put back right
    // after the call, before any assertion can end the test early.
    const TTempFileNameStart previous = SetTempFileNameStart([] { return 0u; });
    std::array<WCHAR, MAX_PATH> name {};
    const UINT result = GetTempFileNameW(folderPath.c_str(), u"Lied", 0, name.data());
    SetTempFileNameStart(previous);
    // Start 0 is passed over, so the first number used is 1, written as four digits: Lied0001.tmp.
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(String(name.data()), folderPath + u"Lied0001.tmp");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Lied0001.tmp"));
    // Exactly one entry in the folder, so no file numbered 0 was created along the way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(TempFileName, FolderWithoutSlashGetsOne)
{
    TempFolder folder;
    std::array<WCHAR, MAX_PATH> name {};
    String withoutSlash = rtl::FromUtf8(folder.Path().string());
    // An empty prefix is accepted, and the folder path here has no trailing slash.
    ASSERT_NE(GetTempFileNameW(withoutSlash.c_str(), u"", 0, name.data()), 0u);
    EXPECT_TRUE(String(name.data()).starts_with(withoutSlash + u"/"));
}

TEST(TempFileName, NeverWritesPastMaxPathAndRefusesLongerNames)
{
    TempFolder folder;
    const String folderPath = folder.Text() + u"/";
    // Worked example: for a 30-character folder path, fixed is 38, so the prefix below gets 259 -
    // 38 = 221 characters and the full name is 259 long.
    const size_t fixed = folderPath.size() + 4 + 4;  // folder, hex digits, ".tmp"

    // The longest name that fits: 259 characters and the zero fill the buffer exactly.
    String prefix(MAX_PATH - 1 - fixed, u'p');
    // Eight spare cells past MAX_PATH let writtenLength catch any write beyond the limit.
    auto buffer = markedBuffer<MAX_PATH + 8>();
    ASSERT_NE(GetTempFileNameW(folderPath.c_str(), prefix.c_str(), 0, buffer.data()), 0u);
    EXPECT_EQ(writtenLength(buffer), size_t(MAX_PATH));
    EXPECT_EQ(String(buffer.data()).size(), size_t(MAX_PATH - 1));
    EXPECT_TRUE(std::filesystem::exists(rtl::ToUtf8(buffer.data())));

    // One character more would have been cut to a name that is not the file created.
    prefix.push_back(u'p');
    auto refused = markedBuffer<MAX_PATH + 8>();
    SetLastError(kSentinel);
    EXPECT_EQ(GetTempFileNameW(folderPath.c_str(), prefix.c_str(), 0, refused.data()), 0u);
    // The longer name is refused rather than cut short, and the sentinel shows that the call set
    // this code itself.
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(writtenLength(refused), 0u);
    // Only the first call's file exists; the refused call created nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(TempFileName, MissingFolderRaisesTheCreateError)
{
    TempFolder folder;
    const String folderPath = folder.Text() + u"/";
    String missing = folderPath + u"missing/";
    std::array<WCHAR, MAX_PATH> name {};
    // The create failure arrives as an EFCreateError exception, not as a zero result; reaching
    // FAIL means nothing was thrown.
    try {
        GetTempFileNameW(missing.c_str(), u"lx", 0, name.data());
        FAIL() << "no exception";
    } catch (const rtl::EFCreateError& e) {
        // The message names the path that was tried, folder and prefix, and only its start is
        // checked.
        EXPECT_TRUE(e.Message().starts_with(u"Could not generate unique temporary filename " + missing + u"lx"));
    }
}

TEST(FormatMessage, WritesTheGivenCountAndAZero)
{
    struct Case {
        DWORD size;
        const char16_t* text;
        DWORD result;
    };
    // nSize caps how many characters are copied, and the result is the count copied. In each case
    // a zero follows the copied text, so writtenLength is result + 1. For example, nSize 4 copies
    // "Erro", returns 4 and writes 5 cells; nSize 0 writes only the zero.
    const Case cases[] = {
        { 100, u"Error 5", 7 },
        { 7, u"Error 5", 7 },  // exactly the text; its zero follows
        { 6, u"Error ", 6 },
        { 4, u"Erro", 4 },
        { 1, u"E", 1 },
        { 0, u"", 0 },  // the zero alone
    };
    for (const Case& c : cases) {
        auto buffer = markedBuffer<120>();
        EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, buffer.data(), c.size, nullptr), c.result)
            << "nSize " << c.size;
        EXPECT_EQ(String(buffer.data()), c.text);
        EXPECT_EQ(writtenLength(buffer), c.result + 1u) << "nSize " << c.size;
    }
}

TEST(FormatMessage, WithoutSystemFlagTheTextIsEmpty)
{
    auto buffer = markedBuffer<8>();
    // Without FORMAT_MESSAGE_FROM_SYSTEM there is no text: the result is 0 and the buffer holds
    // only the zero.
    EXPECT_EQ(FormatMessage(0, nullptr, 5, 0, buffer.data(), 8, nullptr), 0u);
    EXPECT_EQ(buffer[0], 0);
}

TEST(FormatMessage, UnsupportedRequestsRaise)
{
    struct Case {
        DWORD flags;
        const void* source;
        const char16_t* message;
    };
    static const int someSource = 0;
    const Case cases[] = {
        { FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, u"FormatMessage: dwFlags" },
        { FORMAT_MESSAGE_ARGUMENT_ARRAY, nullptr, u"FormatMessage: dwFlags" },
        { FORMAT_MESSAGE_FROM_HMODULE, nullptr, u"FormatMessage: dwFlags" },
        { FORMAT_MESSAGE_FROM_STRING, &someSource, u"FormatMessage: dwFlags" },
        { FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, u"FormatMessage: dwFlags" },
        { FORMAT_MESSAGE_FROM_SYSTEM, &someSource, u"FormatMessage: lpSource" },
    };
    for (const Case& c : cases) {
        auto buffer = markedBuffer<16>();
        try {
            // Each case uses flags or a source the layer does not handle. The call throws
            // EVLMACNotImplemented, whose message names the parameter concerned.
            FormatMessage(c.flags, c.source, 5, 0, buffer.data(), 16, nullptr);
            ADD_FAILURE() << "flags " << c.flags;
        } catch (const EVLMACNotImplemented& e) {
            EXPECT_EQ(e.Message(), c.message) << "flags " << c.flags;
        }
        // Checked after either branch, so even a call that throws must leave the buffer untouched.
        EXPECT_EQ(writtenLength(buffer), 0u);
    }
}

TEST(SystemTime, ToFileTime)
{
    struct Case {
        SYSTEMTIME time;
        uint64_t expected;
    };
    // FILETIME counts 100-nanosecond ticks from 1 January 1601, which is why that date gives 0.
    // The third case adds one second to the first, which is 10,000,000 ticks, while its 999
    // milliseconds change nothing.
    const Case cases[] = {
        { { 1970, 1, 4, 1, 0, 0, 0, 0 }, 116444736000000000ull },
        { { 1601, 1, 1, 1, 0, 0, 0, 0 }, 0ull },
        // Day of week and milliseconds are ignored.
        { { 1970, 1, 0, 1, 0, 0, 1, 999 }, 116444736010000000ull },
        { { 2000, 2, 2, 29, 12, 34, 56, 0 }, 125963012960000000ull },
    };
    for (const Case& c : cases) {
        // Starts non-zero, so both halves have to be written by the call.
        FILETIME ft { 1, 1 };
        EXPECT_EQ(SystemTimeToFileTime(c.time, ft), TRUE);
        // Joins the two 32-bit halves back into one 64-bit tick count.
        EXPECT_EQ((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, c.expected) << c.time.wYear;
    }
}

TEST(SystemTime, InvalidDateOrTimeRaises)
{
    // In order: 29 February in a non-leap year, month 13, year 0, hour 24 and minute 60. By
    // contrast, 2000-02-29 in the table above is valid.
    const SYSTEMTIME invalid[] = {
        { 2001, 2, 0, 29, 0, 0, 0, 0 },
        { 2000, 13, 0, 1, 0, 0, 0, 0 },
        { 0, 1, 0, 1, 0, 0, 0, 0 },
        { 2000, 1, 0, 1, 24, 0, 0, 0 },
        { 2000, 1, 0, 1, 0, 60, 0, 0 },
    };
    for (const SYSTEMTIME& t : invalid) {
        FILETIME ft {};
        // Invalid input throws instead of returning FALSE.
        EXPECT_THROW(SystemTimeToFileTime(t, ft), rtl::EConvertError);
    }
}

TEST(Libraries, IsWow64ProcessIsTheLayersOwn)
{
    // Module 0 and a real libc handle must both resolve the name, and each lookup yields a
    // function that reports no WOW64.
    for (HMODULE module : { HMODULE(0), LoadLibraryW(u"libc.so.6") }) {
        using Probe = BOOL (*)(HANDLE, BOOL*);
        auto probe = reinterpret_cast<Probe>(GetProcAddress(module, "IsWow64Process"));
        ASSERT_NE(probe, nullptr);
        // 7 is neither TRUE nor FALSE, so the check can see whether the call wrote the flag.
        BOOL wow64 = 7;
        EXPECT_EQ(probe(0, &wow64), TRUE);
        EXPECT_EQ(wow64, FALSE);
    }
}

TEST(Libraries, LoadLookUpAndFree)
{
    HMODULE libm = LoadLibraryW(u"libm.so.6");
    ASSERT_NE(libm, 0u);
    using Cos = double (*)(double);
    auto cosine = reinterpret_cast<Cos>(GetProcAddress(libm, "cos"));
    ASSERT_NE(cosine, nullptr);
    // Calling through the looked-up pointer proves it really is cos.
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(libm, "no_such_symbol_here"), nullptr);
    EXPECT_EQ(FreeLibrary(libm), TRUE);

    // A missing library gives a null handle.
    EXPECT_EQ(LoadLibraryW(u"/no/such/library.so"), 0u);
    SetLastError(kSentinel);
    // Freeing a null handle fails and sets the invalid-handle code over the sentinel.
    EXPECT_EQ(FreeLibrary(0), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(CodePages, MultiByteToWideChar)
{
    const char bytes[] = "\x80 \xE4";  // euro sign, blank, a-umlaut in code page 1252
    // A count of 3 converts exactly those bytes, while -1 reads up to and including the zero,
    // giving 4.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, bytes, 3, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, bytes, -1, nullptr, 0), 4) << "the zero counts";

    auto buffer = markedBuffer<8>();
    EXPECT_EQ(MultiByteToWideChar(1252, 0, bytes, -1, buffer.data(), 8), 4);
    EXPECT_EQ(String(buffer.data()), u"\u20AC \u00E4");
    EXPECT_EQ(writtenLength(buffer), 4u);

    auto small = markedBuffer<8>();
    SetLastError(kSentinel);
    // There is room for only 3 of the 4 characters, so the call fails and writes nothing.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, bytes, -1, small.data(), 3), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(writtenLength(small), 0u);

    SetLastError(kSentinel);
    // A source length of 0 is rejected as an invalid parameter.
    EXPECT_EQ(MultiByteToWideChar(1252, 0, bytes, 0, buffer.data(), 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // The two UTF-8 bytes make one character.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\xA4", 2, buffer.data(), 8), 1);
    EXPECT_EQ(buffer[0], u'\u00E4');
}

TEST(CodePages, WideCharToMultiByteWithDefaultChar)
{
    const char16_t text[] = u"a\u20AC\u0416b";  // the Cyrillic letter is not in code page 1252
    char bytes[8] = {};
    // 7 lets the checks see that the flag was actually written, whether TRUE or FALSE.
    BOOL used = 7;
    // Four characters in give four bytes out. The euro sign maps to one byte, and the Cyrillic
    // letter becomes the given default '*', which sets used.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, text, 4, bytes, 8, "*", &used), 4);
    EXPECT_EQ(std::string(bytes, 4), "a\x80*b");
    EXPECT_EQ(used, TRUE);

    used = 7;
    // Length -1 converts the zero too, so the result is 3 bytes; nothing needed the default, so
    // used is FALSE.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"ab", -1, bytes, 8, nullptr, &used), 3);
    EXPECT_EQ(std::string(bytes, 3), std::string("ab\0", 3));
    EXPECT_EQ(used, FALSE);

    // A null output asks only for the size: ä takes 2 UTF-8 bytes.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E4", 1, nullptr, 0, nullptr, nullptr), 2);
    SetLastError(kSentinel);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E4", 1, bytes, 1, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(CriticalSection, ReentrantAndExclusive)
{
    RTL_CRITICAL_SECTION section;
    // Fills the struct with garbage, so the checks below prove that initialization sets each
    // field.
    std::memset(&section, 0xAB, sizeof section);
    InitializeCriticalSection(section);
    // Reserved is non-zero while the section is alive and back to 0 after DeleteCriticalSection.
    EXPECT_NE(section.Reserved, 0u);
    EXPECT_EQ(section.DebugInfo, nullptr);
    EXPECT_EQ(section.LockCount, 0);
    EXPECT_EQ(section.OwningThread, 0u);

    // Entered twice here, so two leaves are needed before another thread can get in.
    EnterCriticalSection(section);
    EnterCriticalSection(section);  // re-entrant on the owning thread
    std::atomic<bool> otherEntered { false };
    std::atomic<pid_t> otherThread { 0 };
    std::thread other([&] {
        // Stored first, so the waiting loop can find the thread in /proc.
        otherThread = ::gettid();
        EnterCriticalSection(section);
        otherEntered = true;
        LeaveCriticalSection(section);
    });
    // Wait until the other thread either got in, which a working lock never lets it, or
    // sleeps in the kernel on the lock, which proves it was kept out.
    bool kept = false;
    // The deadline ends the loop if the thread neither enters nor is seen sleeping. kept then
    // stays false and the test fails instead of hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!otherEntered && std::chrono::steady_clock::now() < deadline) {
        if (otherThread != 0 && threadIsSleeping(otherThread)) {
            kept = true;
            break;
        }
        std::this_thread::yield();
    }
    EXPECT_TRUE(kept);
    EXPECT_FALSE(otherEntered);
    // After the first leave this thread still owns the section; only the second lets the other
    // thread in, and join waits for it to finish.
    LeaveCriticalSection(section);
    LeaveCriticalSection(section);
    other.join();
    EXPECT_TRUE(otherEntered);

    DeleteCriticalSection(section);
    EXPECT_EQ(section.Reserved, 0u);
}

TEST(Threads, CurrentThreadIdDiffersPerThread)
{
    DWORD mine = GetCurrentThreadId();
    DWORD theirs = 0;
    // The id is read on a second thread, which is joined before the comparison.
    std::thread([&] { theirs = GetCurrentThreadId(); }).join();
    EXPECT_NE(mine, 0u);
    EXPECT_NE(mine, theirs);
}

TEST(Packing, Values)
{
    // The first argument is the low word and the second the high word, read as a signed 32-bit
    // value. So 0xFFFF and 0xFFFF give -1, and 0x8000 as the high word gives a negative value.
    EXPECT_EQ(MakeLParam(0xFFFF, 0xFFFF), -1);
    EXPECT_EQ(MakeLParam(2, 1), 0x10002);
    EXPECT_EQ(MakeLParam(0, 0x8000), LPARAM(int32_t(0x80000000)));
    // x is the low word and y the high one. y = -1 puts 0xFFFF in the high half and x = 1 puts
    // 0x0001 below it, making 0xFFFF0001, which is -65535 as a signed value.
    EXPECT_EQ(PointToLParam(POINT { 1, -1 }), -65535);
    EXPECT_EQ(PointToLParam(POINT { -1, 1 }), 0x1FFFF);
    // Red is the lowest byte.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(HiByte(0xABCD), 0xAB);
    EXPECT_EQ(SmallPointToPoint(TSmallPoint { -1, -32768 }), (POINT { -1, -32768 }));
    // Narrowing keeps the low 16 bits, so 0x12345 becomes 0x2345 and -2 stays -2.
    TSmallPoint packed = PointToSmallPoint(POINT { 0x12345, -2 });
    EXPECT_EQ(packed.x, 0x2345);
    EXPECT_EQ(packed.y, -2);
    EXPECT_EQ(SUCCEEDED(0), TRUE);
    EXPECT_EQ(SUCCEEDED(-1), FALSE);
    EXPECT_EQ(FAILED(HRESULT(0x80004005)), TRUE);
    EXPECT_EQ(FAILED(1), FALSE);
}

TEST(Text, LengthAndUpperCase)
{
    EXPECT_EQ(lstrlenW(u"abc"), 3);
    EXPECT_EQ(lstrlenW(u""), 0);
    // A null string counts as length 0.
    EXPECT_EQ(lstrlenW(nullptr), 0);
    // Upper-case letters outside ASCII are recognised, while ß and digits count as not upper case.
    const std::pair<WCHAR, BOOL> cases[] = {
        { u'A', TRUE }, { u'a', FALSE }, { u'\u00C4', TRUE }, { u'\u0416', TRUE }, { u'1', FALSE }, { u'\u00DF', FALSE },
    };
    for (auto [ch, upper] : cases)
        EXPECT_EQ(IsCharUpperW(ch), upper) << int(ch);
}

TEST(Memory, CopyMemoryHandlesOverlap)
{
    char text[] = "abcdef";
    // Source and target overlap, and the result matches a copy that reads the source before
    // writing: "abcd" lands at offset 1, over "bcde".
    CopyMemory(text + 1, text, 4);
    EXPECT_STREQ(text, "aabcdf");
}
