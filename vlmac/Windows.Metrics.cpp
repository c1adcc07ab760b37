/*
 * Answers Win32 queries for system metrics, system parameters, scaled integer division and the
 * current UTC time. GetSystemMetrics first checks a table of fixed values. If the index is not
 * there, it measures the displays through the platform screen to get the primary size, the union
 * rectangle of all displays and the display count. GetSystemTime splits the clock's milliseconds
 * into a whole-day count and a time of day, then converts the day count to a calendar date.
 */
#include "vlmac/Windows.h"

#include "platform/fmx/Forms.h"
#include "platform/rtl/Encoding.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vlmac {

namespace {

// The fixed answers, chosen for the platform's look; the screen's come from the displays.
bool fixedMetric(int nIndex, int& value)
{
    switch (nIndex) {
    case SM_CXVSCROLL: case SM_CYHSCROLL: value = 8; return true;
    case SM_CXBORDER: case SM_CYBORDER: value = 1; return true;
    case SM_CXICON: case SM_CYICON: value = 32; return true;
    case SM_MOUSEPRESENT: value = 1; return true;
    case SM_CYVSCROLL: value = 17; return true;
    case SM_CXHSCROLL: value = 8; return true;
    case SM_SWAPBUTTON: value = 0; return true;
    case SM_CYSIZE: value = 21; return true;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: value = 4; return true;
    case SM_CXEDGE: case SM_CYEDGE: value = 2; return true;
    case SM_CXDRAG: case SM_CYDRAG: value = 4; return true;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: value = 15; return true;
    case SM_MOUSEWHEELPRESENT: value = 1; return true;
    case SM_SERVERR2: value = 0; return true;
    case SM_REMOTESESSION: value = 0; return true;
    default: return false;
    }
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(int64_t days, int& year, unsigned& month, unsigned& day)
{
    // The shift moves the epoch to 0000-03-01, so leap days fall at the end of each year. Example:
    // days 0 becomes 719468, which gives era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and
    // mp 10, and so 1970-01-01.
    days += 719468;
    // Subtracting 146096 makes the division round down for negative days, so dates before
    // 0000-03-01 land in the previous 400-year era.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts months from March, so mp 10 and 11 are January and February, which belong to the
    // next year.
    month = mp < 10 ? mp + 3 : mp - 9;
    year = int(int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0));
}

}

int DbcsEnabledFor(unsigned codePage)
{
    // Gives 1 only for far-east code pages, and 0 for every other page.
    return rtl::IsFarEastCodePage(codePage) ? 1 : 0;
}

int GetSystemMetrics(int nIndex)
{
    int value = 0;
    // A fixed answer wins, so those indexes never reach the display queries below.
    if (fixedMetric(nIndex, value))
        return value;
    switch (nIndex) {
    case SM_CXSCREEN: {
        const rtl::TRect bounds = fmx::Screen().PrimaryDisplay().Bounds;
        return bounds.Right - bounds.Left;
    }
    case SM_CYSCREEN: {
        const rtl::TRect bounds = fmx::Screen().PrimaryDisplay().Bounds;
        return bounds.Bottom - bounds.Top;
    }
    case SM_DBCSENABLED: return DbcsEnabledFor(rtl::DefaultSystemCodePage());
    case SM_XVIRTUALSCREEN: return GetVirtualScreenRect().left;
    case SM_YVIRTUALSCREEN: return GetVirtualScreenRect().top;
    case SM_CXVIRTUALSCREEN: {
        const RECT r = GetVirtualScreenRect();
        return r.right - r.left;
    }
    case SM_CYVIRTUALSCREEN: {
        const RECT r = GetVirtualScreenRect();
        return r.bottom - r.top;
    }
    case SM_CMONITORS: return fmx::Screen().DisplayCount();
    default: NotImplemented(rtl::Format(u"GetSystemMetrics: %d", { nIndex }));
    }
}

RECT GetVirtualScreenRect()
{
    // The union of the displays, starting from an empty rectangle that adds nothing.
    RECT result {};
    bool empty = true;
    fmx::TScreen& screen = fmx::Screen();
    for (int i = 0; i < screen.DisplayCount(); ++i) {
        const rtl::TRect b = screen.Displays(i).Bounds;
        // Displays with zero or negative width or height are skipped. If every display is skipped,
        // the result stays all zero.
        if (b.Right <= b.Left || b.Bottom <= b.Top)
            continue;
        if (empty) {
            result = { b.Left, b.Top, b.Right, b.Bottom };
            empty = false;
            continue;
        }
        result.left = std::min<LONG>(result.left, b.Left);
        result.top = std::min<LONG>(result.top, b.Top);
        result.right = std::max<LONG>(result.right, b.Right);
        result.bottom = std::max<LONG>(result.bottom, b.Bottom);
    }
    return result;
}

BOOL SystemParametersInfoW(UINT uiAction, UINT, void* pvParam, UINT)
{
    switch (uiAction) {
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS:
        *static_cast<uint32_t*>(pvParam) = 3;
        return TRUE;
    default:
        NotImplemented(rtl::Format(u"SystemParametersInfo %d", { int64_t(uiAction) }));
    }
}

BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni)
{
    return SystemParametersInfoW(uiAction, uiParam, pvParam, fWinIni);
}

int MulDiv(int nNumber, int nNumerator, int nDenominator)
{
    // A zero denominator and a result outside 32 bits both return -1.
    if (nDenominator == 0)
        return -1;
    // Exact: the product fits 64 bits, and the remainder decides the rounding.
    const int64_t product = int64_t(nNumber) * int64_t(nNumerator);
    const int64_t divisor = nDenominator;
    // Integer division truncates toward zero. Example: 7*1/2 gives quotient 3 and remainder 1.
    int64_t quotient = product / divisor;
    const int64_t remainder = product % divisor;
    const int64_t twiceRemainder = 2 * (remainder < 0 ? -remainder : remainder);
    const int64_t absDivisor = divisor < 0 ? -divisor : divisor;
    const int64_t away = (product < 0) != (divisor < 0) ? -1 : 1;
    // Exact halves round to the even neighbour. For 7/2, twice the remainder equals the divisor
    // and 3 is odd, so the result becomes 4. For 5/2 the quotient 2 is even and stays 2. For -7/2,
    // away is -1, so the result is -4.
    if (twiceRemainder > absDivisor || (twiceRemainder == absDivisor && (quotient & 1) != 0))
        quotient += away;
    if (quotient < INT32_MIN || quotient > INT32_MAX)
        return -1;
    return int(quotient);
}

void GetSystemTime(SYSTEMTIME* lpSystemTime)
{
    using namespace std::chrono;
    const int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // C++ division truncates toward zero. For times before 1970 the remainder is negative, so the
    // lines below borrow a whole day to keep msOfDay in 0..86399999.
    int64_t days = ms / 86400000;
    int64_t msOfDay = ms % 86400000;
    if (msOfDay < 0) {
        msOfDay += 86400000;
        --days;
    }
    int year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, year, month, day);
    SYSTEMTIME& st = *lpSystemTime;
    st.wYear = WORD(year);
    st.wMonth = WORD(month);
    st.wDay = WORD(day);
    // Adding 11 keeps the sum positive when days is negative. Example: days -1 gives 10 % 7 = 3, a
    // Wednesday.
    st.wDayOfWeek = WORD(((days % 7) + 11) % 7);   // 1970-01-01 was a Thursday (4)
    st.wHour = WORD(msOfDay / 3600000);
    st.wMinute = WORD(msOfDay / 60000 % 60);
    st.wSecond = WORD(msOfDay / 1000 % 60);
    st.wMilliseconds = WORD(msOfDay % 1000);
}

}
