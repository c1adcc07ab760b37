/*
 * Checks GetSystemMetrics, SystemParametersInfo, the monitor list, the double-byte check, MulDiv
 * and GetSystemTime against fixed tables, the X display and the process locale. Every test uses
 * the Metrics fixture, which is VlmacTest under another suite name. Unsupported indices and
 * actions are expected to throw EVLMACNotImplemented; raisedBy turns that throw into its message
 * so it can be compared as a string. One test starts the test binary again as a child under other
 * locales, because the code page is fixed when a process starts.
 */
#include "platform/rtl/Encoding.h"
#include "tests/vlmac/GdkProbe.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/WinInternal.Monitors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

using namespace vlmac;
using namespace testsupport;

namespace {

class Metrics : public VlmacTest { };

// Runs the call and returns the message of the EVLMACNotImplemented it throws. A call that returns
// normally yields the marker string instead, so the comparison fails and shows it. Any other
// exception type passes through to the test.
template <class F>
rtl::String raisedBy(F call)
{
    try {
        call();
    } catch (const EVLMACNotImplemented& e) {
        return e.Message();
    }
    return u"(nothing raised)";
}

}

TEST_F(Metrics, FixedMetricsAndTheIndicesThatRaise)
{
    struct Case {
        int index;
        int value;
    };
    // Metrics whose values do not depend on the display. Each row pairs an index with its expected
    // value, and the index is streamed on failure so the failing row is named.
    static const Case cases[] = {
        { SM_CXVSCROLL, 8 }, { SM_CYHSCROLL, 8 }, { SM_CXBORDER, 1 }, { SM_CYBORDER, 1 }, { SM_CXICON, 32 },
        { SM_CYICON, 32 }, { SM_MOUSEPRESENT, 1 }, { SM_CYVSCROLL, 17 }, { SM_CXHSCROLL, 8 }, { SM_SWAPBUTTON, 0 },
        { SM_CYSIZE, 21 }, { SM_CXDOUBLECLK, 4 }, { SM_CYDOUBLECLK, 4 }, { SM_CXEDGE, 2 }, { SM_CYEDGE, 2 },
        { SM_CXDRAG, 4 }, { SM_CYDRAG, 4 }, { SM_CXMENUCHECK, 15 }, { SM_CYMENUCHECK, 15 },
        { SM_MOUSEWHEELPRESENT, 1 }, { SM_SERVERR2, 0 }, { SM_REMOTESESSION, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemMetrics(c.index), c.value) << c.index;
    // Indices without a fixed answer must throw, with the decimal index in the message; for
    // example, 4097 gives "GetSystemMetrics: 4097". The list also covers a negative index.
    for (int index : { 4, 7, 10, 13, 18, 22, 24, 30, 32, 35, 38, 41, 43, 44, 47, 67, 70, 73, 74, 81, 88, 90, -1, 4097 })
        EXPECT_EQ(raisedBy([&] { GetSystemMetrics(index); }), u"GetSystemMetrics: " + rtl::IntToStr(index)) << index;
}

TEST_F(Metrics, ParametersStoreTheWheelStepsAndRaiseForTheRest)
{
    for (UINT action : { SPI_GETWHEELSCROLLLINES, SPI_GETWHEELSCROLLCHARS }) {
        // The sentinel is overwritten by a successful call, so reading 3 shows that the call wrote
        // the value.
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(SystemParametersInfo(action, 0, &value, 0), TRUE);
        EXPECT_EQ(value, 3u);
    }
    uint32_t value = 0;
    // Both the W entry point and the plain one throw, with the action number in the message, for
    // action 105 and for action 0.
    EXPECT_EQ(raisedBy([&] { SystemParametersInfoW(105, 0, &value, 0); }), u"SystemParametersInfo 105");
    EXPECT_EQ(raisedBy([&] { SystemParametersInfo(0, 0, &value, 0); }), u"SystemParametersInfo 0");
}

TEST_F(Metrics, TheScreenAsXlibReportsIt)
{
    // The screen size is read from Xlib rather than fixed, so it is compared with the live
    // display.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), XScreenWidth());
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), XScreenHeight());
    // One screen without RandR monitors of its own: one monitor covering it.
    ASSERT_EQ(XScreenCount(), 1);
    // The virtual screen starts at the origin and has exactly the screen's size, and
    // GetVirtualScreenRect must agree with the separate metrics.
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    EXPECT_EQ(GetSystemMetrics(SM_XVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_YVIRTUALSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), XScreenWidth());
    EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), XScreenHeight());
    RECT r = GetVirtualScreenRect();
    EXPECT_EQ(r, (RECT { 0, 0, XScreenWidth(), XScreenHeight() }));
}

TEST_F(Metrics, MonitorListFromTheWindowSystem)
{
    TWinInternalMonitorList list;
    ::testing::internal::CaptureStdout();
    // Stdout is captured around Refresh so that what it prints can be checked after the list is
    // read.
    list.Refresh();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0).DeviceName, u"\\\\.\\DISPLAY1");
    EXPECT_EQ(list.Items(0).StateFlags, 5u);
    EXPECT_GT(list.Items(0).MonitorWidthMM, 0);
    // The captured output must contain a line holding just "0"; the whole output is streamed on
    // failure.
    EXPECT_NE(printed.find("\n0\n"), std::string::npos) << printed;
}

TEST_F(Metrics, DoubleByteCharactersFollowTheCodePage)
{
    struct Case {
        const char* locale;
        int expected;
    };
    static const Case cases[] = {
        { "ja_JP.UTF-8", 1 }, { "zh_CN", 1 }, { "zh_TW", 1 }, { "ko_KR.UTF-8", 1 },
        { "de_DE.UTF-8", 0 }, { "en_US", 0 }, { "ru_RU", 0 },
    };
    // Each locale is mapped to a code page, then DbcsEnabledFor decides. Japanese, Chinese and
    // Korean answer 1 with or without a .UTF-8 suffix; the others answer 0.
    for (const Case& c : cases)
        EXPECT_EQ(DbcsEnabledFor(rtl::CodePageForLocale(c.locale)), c.expected) << c.locale;
    // This process's own answer follows its locale (C.UTF-8 in the tests: not far-east).
    EXPECT_EQ(GetSystemMetrics(SM_DBCSENABLED), DbcsEnabledFor(rtl::DefaultSystemCodePage()));
}

TEST_F(Metrics, DoubleByteCharactersInAJapaneseProcess)
{
    // The code page is fixed when a process starts: the whole path once in a child.
    if (const char* child = std::getenv("LYRIMAX_DBCS_CHILD")) {
        // In the child, the variable holds the expected answer, and exit status 0 reports a match
        // back to the parent's std::system call.
        std::exit(GetSystemMetrics(SM_DBCSENABLED) == std::atoi(child) ? 0 : 1);
    }
    // The parent finds its own executable through /proc so that it can run itself again.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    for (auto [locale, expected] : { std::pair { "ja_JP.UTF-8", 1 }, std::pair { "de_DE.UTF-8", 0 } }) {
        // The child runs only this test under the given LC_ALL, with its output discarded. A
        // nonzero status from std::system fails the expectation for that locale.
        const std::string command = std::string("LC_ALL=") + locale + " LYRIMAX_DBCS_CHILD=" + std::to_string(expected)
                                    + " " + self + " --gtest_filter=Metrics.DoubleByteCharactersInAJapaneseProcess"
                                    + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << locale;
    }
}

TEST_F(Metrics, MulDivRoundsHalfToEven)
{
    struct Case {
        int a, b, c, expected;
    };
    // Rows are a, b, c and the expected MulDiv(a, b, c). The product is taken at full width, so
    // 2147483647 * 2147483647 / 2147483647 comes back unchanged, and -2147483647 * 2 / 2 gives
    // -2147483647 although the product needs 33 bits. Exact halves go to the even neighbour: 7.5
    // to 8, 2.5 to 2, -3.5 to -4. A zero divisor gives -1, and so does a quotient outside 32 bits,
    // such as -2147483647 * 2 / 1.
    static const Case cases[] = {
        { 5, 3, 2, 8 },            // 7.5
        { 7, 1, 2, 4 },            // 3.5
        { 5, 1, 2, 2 },            // 2.5
        { -5, 1, 2, -2 },          // -2.5
        { -7, 1, 2, -4 },          // -3.5
        { 7, 1, -2, -4 },
        { 1, 1, 0, -1 },
        { -2147483647, 2, 2, -2147483647 },
        { -2147483647, 2, 1, -1 },
        { INT32_MIN, 1, 1, INT32_MIN },   // fits 32 bits: the result, not the failure value
        { -65536, 32768, 1, INT32_MIN },
        { -1073741824, 4, 2, INT32_MIN },
        { INT32_MIN, 1, -1, -1 },         // 2147483648 does not fit
        { INT32_MIN, -3, 3, -1 },
        { 2147483647, 2147483647, 2147483647, 2147483647 },
        { 100, 96, 72, 133 },      // 133.33
        { 0, 5, -3, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST_F(Metrics, SystemTimeIsUtc)
{
    // The bounds come from the same clock GetSystemTime reads: std::time() may read the kernel's
    // coarse clock, which lags by up to a tick, so a reading just past a second's turn could
    // fall outside both bounds.
    using std::chrono::system_clock;
    SYSTEMTIME st {};
    // Both bounds are floored to whole seconds, so the loop can step from one to the other a
    // second at a time and compare each with gmtime_r.
    const std::time_t before = system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(system_clock::now()));
    GetSystemTime(&st);
    const std::time_t after = system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(system_clock::now()));
    std::tm utc {};
    // A second may pass between the reads: compare with whichever matches.
    bool matched = false;
    // Usually before equals after and only one comparison is made. The day of the week is compared
    // too, so GetSystemTime must fill in wDayOfWeek.
    for (std::time_t t = before; t <= after && !matched; ++t) {
        gmtime_r(&t, &utc);
        matched = st.wYear == utc.tm_year + 1900 && st.wMonth == utc.tm_mon + 1 && st.wDay == utc.tm_mday
                  && st.wHour == utc.tm_hour && st.wMinute == utc.tm_min && st.wSecond == utc.tm_sec
                  && st.wDayOfWeek == utc.tm_wday;
    }
    EXPECT_TRUE(matched) << st.wYear << "-" << st.wMonth << "-" << st.wDay << " " << st.wHour << ":" << st.wMinute
                         << ":" << st.wSecond << " dow " << st.wDayOfWeek;
    // The seconds matched, so the fraction must stay below one whole second.
    EXPECT_LT(st.wMilliseconds, 1000);
}
