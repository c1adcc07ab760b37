/*
 * Implements the run-time library's exceptions, Format, the integer and float conversions and the
 * text helpers, on UTF-16 text. Format walks its pattern once, consuming arguments in order or
 * from an explicit index, and any mismatch ends in formatError with EConvertError. The integer
 * converters share parseInteger and its range checks. Unicode case mapping, collation, sort keys
 * and case-insensitive equality go through ICU, with one collator per thread and strength opened
 * on first use; if none can be opened, comparisons and keys fall back to code-unit order. The
 * 1-based position helpers shift to 0-based indices and clamp or do nothing rather than raise.
 */
#include "platform/rtl/SysUtils.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace rtl {

// FMessage is declared before FUtf8, so it is initialized first and ToUtf8 reads the moved-in
// text; what() hands out FUtf8, so the UTF-8 copy is made once here.
Exception::Exception(String message)
    : FMessage(std::move(message))
    , FUtf8(ToUtf8(FMessage))
{
}

// Both members are replaced together so what() keeps returning the UTF-8 form of Message().
void Exception::SetMessage(String message)
{
    FMessage = std::move(message);
    FUtf8 = ToUtf8(FMessage);
}

void AssertionFailed(StringView text)
{
    throw EAssertionFailed(text.empty() ? String(u"Assertion failure") : String(text));
}

void AbstractError()
{
    throw EAbstractError(u"Abstract Error");
}

// ---- Formatting ---------------------------------------------------------------------

namespace {

// The whole pattern is quoted in the message, not just the failing specifier.
[[noreturn]] void formatError(StringView format)
{
    throw EConvertError(u"Format '" + String(format) + u"' invalid or incompatible with argument");
}

// Pads with blanks and never cuts: "42" at width 5 gives "   42", or "42   " when left-aligned.
String pad(String text, size_t width, bool left)
{
    if (text.size() >= width)
        return text;
    String fill(width - text.size(), u' ');
    return left ? text + fill : fill + text;
}

// The spec comes from Format and printf writes only ASCII digits, signs and letters, so FromAscii
// is enough.
String printfNumber(const char* spec, double v)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, spec, v);
    return FromAscii(buf);
}

// Inserts "," thousands separators into the integer part of a fixed-point text.
String withThousands(const String& fixed)
{
    // Example: "-1234567.89" keeps the sign, walks the digits "1234567" and adds a comma wherever
    // a multiple of three digits remains, giving "-1,234,567.89".
    size_t start = (!fixed.empty() && fixed[0] == u'-') ? 1 : 0;
    size_t dot = fixed.find(u'.');
    size_t end = dot == String::npos ? fixed.size() : dot;
    String out = fixed.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out.push_back(fixed[i]);
        size_t remaining = end - i - 1;
        if (remaining > 0 && remaining % 3 == 0)
            out.push_back(u',');
    }
    return out + fixed.substr(end);
}

}

String Format(StringView format, std::initializer_list<FormatArg> args)
{
    String out;
    const FormatArg* argv = args.begin();
    size_t argc = args.size();
    // Index of the argument the next specifier takes. "%1:" moves it, and later specifiers
    // continue from there: "%1:s %0:s %s" with (a, b) gives "b a b".
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        Char c = format[i];
        if (c != u'%') {
            out.push_back(c);
            continue;
        }
        // A lone "%" at the end of the pattern raises.
        if (++i >= format.size())
            formatError(format);
        if (format[i] == u'%') {
            out.push_back(u'%');
            continue;
        }
        // "*" takes the value from the next argument, which must be a signed integer; literal
        // digits above 100000 raise, which also bounds the padding built later.
        auto readNumber = [&](long& n) {
            bool any = false;
            n = 0;
            if (i < format.size() && format[i] == u'*') {
                if (next >= argc || !std::holds_alternative<int64_t>(argv[next].value))
                    formatError(format);
                n = static_cast<long>(std::get<int64_t>(argv[next++].value));
                ++i;
                return true;
            }
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
                n = n * 10 + (format[i] - u'0');
                if (n > 100000)
                    formatError(format);
                ++i;
                any = true;
            }
            return any;
        };
        long n;
        bool haveNumber = readNumber(n);
        // Digits followed by ":" are an argument index, not a width.
        if (haveNumber && i < format.size() && format[i] == u':') {
            next = static_cast<size_t>(n);
            ++i;
            haveNumber = false;
        }
        bool left = false;
        if (i < format.size() && format[i] == u'-') {
            left = true;
            ++i;
        }
        long width = 0;
        // Otherwise the digits already read before any "-" were the width.
        if (!haveNumber)
            readNumber(width);
        else
            width = n;
        long precision = -1;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            readNumber(precision);
        }
        // A specifier with no type letter, or with no argument left, raises.
        if (i >= format.size() || next >= argc)
            formatError(format);
        const auto& arg = argv[next++].value;
        // Setting bit 0x20 makes upper-case type letters work too: "%D" acts as "%d".
        Char type = format[i] | 0x20;
        String piece;
        switch (type) {
        case u'd':
        case u'u': {
            if (std::holds_alternative<int64_t>(arg))
                piece = IntToStr(std::get<int64_t>(arg));
            else if (std::holds_alternative<uint64_t>(arg))
                piece = UIntToStr(std::get<uint64_t>(arg));
            else
                formatError(format);
            // Precision pads with zeros after the sign: -42 with "%.5d" gives "-00042".
            bool negative = !piece.empty() && piece[0] == u'-';
            if (precision > 0 && static_cast<long>(piece.size() - negative) < precision)
                piece.insert(negative ? 1 : 0, String(precision - (piece.size() - negative), u'0'));
            break;
        }
        case u'x': {
            uint64_t v;
            if (std::holds_alternative<int64_t>(arg))
                v = static_cast<uint64_t>(std::get<int64_t>(arg));
            else if (std::holds_alternative<uint64_t>(arg))
                v = std::get<uint64_t>(arg);
            else
                formatError(format);
            piece = IntToHex(v, precision > 0 ? static_cast<int>(precision) : 0);
            break;
        }
        case u's':
            if (!std::holds_alternative<String>(arg))
                formatError(format);
            piece = std::get<String>(arg);
            // Precision cuts the text to that many code units: "abcdef" with "%.3s" gives "abc".
            if (precision >= 0 && piece.size() > static_cast<size_t>(precision))
                piece.resize(precision);
            break;
        case u'f':
        case u'e':
        case u'g':
        case u'n': {
            double v;
            if (std::holds_alternative<double>(arg))
                v = std::get<double>(arg);
            else if (std::holds_alternative<int64_t>(arg))
                v = static_cast<double>(std::get<int64_t>(arg));
            else
                formatError(format);
            // Without a precision, f, e and n show two decimals and g fifteen significant digits.
            long prec = precision < 0 ? (type == u'g' ? 15 : 2) : precision;
            char spec[32];
            // "n" prints as "f" and then gains separators: 1234567.891 gives "1234567.89", then
            // "1,234,567.89".
            std::snprintf(spec, sizeof spec, "%%.%ld%c", prec, type == u'n' ? 'f' : static_cast<char>(type));
            piece = printfNumber(spec, v);
            if (type == u'n')
                piece = withThousands(piece);
            break;
        }
        default:
            formatError(format);
        }
        // A negative width, possible through "*", counts as zero.
        out += pad(std::move(piece), static_cast<size_t>(width < 0 ? 0 : width), left);
    }
    // Arguments no specifier consumed are ignored.
    return out;
}

String SysErrorMessage(int error)
{
    char buf[256];
    // GNU strerror_r returns the text, which may or may not live in buf.
    const char* text = strerror_r(error, buf, sizeof buf);
    // FromUtf8 turns any invalid byte in the system text into U+FFFD.
    return FromUtf8(text);
}

void RaiseLastOSError(int lastError, StringView text)
{
    // Code 0 gets the fixed text and ignores `text`.
    if (lastError == 0)
        throw EOSError(u"A call to an OS function failed", 0);
    throw EOSError(Format(u"System Error.  Code: %d.\n%s", { lastError, text }), unsigned(lastError));
}

void RaiseLastOSError(int lastError)
{
    RaiseLastOSError(lastError, SysErrorMessage(lastError));
}

void RaiseLastOSError()
{
    // errno is read only here, so this must be called before anything else can overwrite it.
    RaiseLastOSError(errno);
}

// ---- Numbers ------------------------------------------------------------------------

namespace {

// Writes `value` only on success; any failure returns false and leaves it untouched.
bool parseInteger(StringView text, int64_t lo, int64_t hi, int64_t& value)
{
    size_t i = 0;
    // Only leading blanks are skipped; a trailing blank fails in the digit loop.
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    // "$", a lone "x" or "X", and "0x" all start a hexadecimal number, as in the
    // run-time library's Val.
    if (i < text.size() && (text[i] == u'$' || (text[i] | 0x20) == u'x')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] | 0x20) == u'x') {
        base = 16;
        i += 2;
    }
    // Reached with nothing left after the sign or prefix, as in "", "-" or "$".
    if (i >= text.size())
        return false;
    uint64_t magnitude = 0;
    // One past the largest magnitude allowed, so the overflow check stays simple.
    uint64_t limit = negative ? static_cast<uint64_t>(-(lo + 1)) + 1 : static_cast<uint64_t>(hi);
    for (; i < text.size(); ++i) {
        Char c = text[i];
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && (c | 0x20) >= u'a' && (c | 0x20) <= u'f')
            digit = (c | 0x20) - u'a' + 10;
        else
            return false;
        // Checked before multiplying so the magnitude never wraps; a seventeenth significant hex
        // digit fails here.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
        // Hexadecimal literals may use the full unsigned range, as "$FFFFFFFF" is -1.
        if (base == 10 && magnitude > limit)
            return false;
    }
    if (base == 16) {
        // For 32 bits the span is 0xFFFFFFFF and larger magnitudes wrap to negatives: "$FFFFFFFF"
        // gives 4294967295 - 4294967295 - 1 = -1, "$80000000" gives -2147483648. For 64 bits the
        // same subtraction wraps in unsigned arithmetic to the same result.
        uint64_t span = static_cast<uint64_t>(hi) * 2 + 1;
        if (magnitude > span)
            return false;
        int64_t v = magnitude > static_cast<uint64_t>(hi) ? static_cast<int64_t>(magnitude - span - 1) : static_cast<int64_t>(magnitude);
        value = negative ? -v : v;
        return true;
    }
    // Negating in unsigned arithmetic lets a magnitude of 2^63 become the 64-bit minimum.
    value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

[[noreturn]] void invalidInteger(StringView text)
{
    // The message quotes the text exactly as given, blanks included.
    throw EConvertError(Format(u"'%s' is not a valid integer value", { text }));
}

}

bool TryStrToInt(StringView text, int32_t& value)
{
    int64_t v;
    if (!parseInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool TryStrToInt64(StringView text, int64_t& value)
{
    return parseInteger(text, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), value);
}

int32_t StrToInt(StringView text)
{
    int32_t v;
    if (!TryStrToInt(text, v))
        invalidInteger(text);
    return v;
}

int64_t StrToInt64(StringView text)
{
    int64_t v;
    if (!TryStrToInt64(text, v))
        invalidInteger(text);
    return v;
}

// Any failure yields the fallback without raising: "12a" with fallback 7 gives 7.
int32_t StrToIntDef(StringView text, int32_t fallback)
{
    int32_t v;
    return TryStrToInt(text, v) ? v : fallback;
}

bool TryStrToFloat(StringView text, double& value)
{
    // Trimming first allows surrounding blanks and control characters.
    String trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    std::string narrow;
    for (Char c : trimmed) {
        // Any unit above ASCII fails, so narrowing to char loses nothing.
        if (c > 0x7F)
            return false;
        narrow.push_back(static_cast<char>(c));
    }
    // Only plain decimal notation, as the run-time conversion accepts it: no hex, inf or nan.
    for (char c : narrow) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(narrow.c_str(), &end);
    // The whole text must be consumed: "1-2" stops after "1" and fails; a value too large for a
    // double, such as "1e999", sets ERANGE and fails.
    if (end != narrow.c_str() + narrow.size() || errno == ERANGE)
        return false;
    value = v;
    return true;
}

String FloatToStr(double value)
{
    char buf[64];
    // Fifteen significant digits: 0.1 gives "0.1", 1e20 gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return FromAscii(buf);
}

int64_t Round(double value)
{
    // Converting a value outside the 64-bit range is undefined; such values (infinities
    // included) answer the nearest end of the range, and NaN answers 0.
    constexpr double limit = 9223372036854775808.0;   // 2^63
    if (std::isnan(value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<int64_t>::min();
    // nearbyint uses the current rounding mode, to nearest-even by default: 2.5 gives 2, 3.5 gives
    // 4, -2.5 gives -2. Exactly -2^63 reaches here and converts exactly.
    return static_cast<int64_t>(std::nearbyint(value));
}

// ---- Text helpers ---------------------------------------------------------------------

String Trim(StringView text)
{
    size_t b = 0, e = text.size();
    // An all-blank text ends with b equal to e and gives an empty string.
    while (b < e && text[b] <= u' ')
        ++b;
    while (e > b && text[e - 1] <= u' ')
        --e;
    return String(text.substr(b, e - b));
}

String TrimLeft(StringView text)
{
    size_t b = 0;
    while (b < text.size() && text[b] <= u' ')
        ++b;
    return String(text.substr(b));
}

String TrimRight(StringView text)
{
    size_t e = text.size();
    while (e > 0 && text[e - 1] <= u' ')
        --e;
    return String(text.substr(0, e));
}

String UpperCase(StringView text)
{
    String out(text);
    // Only A-Z and a-z change; "é" stays as it is.
    for (Char& c : out)
        if (c >= u'a' && c <= u'z')
            c -= 32;
    return out;
}

String LowerCase(StringView text)
{
    String out(text);
    for (Char& c : out)
        if (c >= u'A' && c <= u'Z')
            c += 32;
    return out;
}

namespace {

using CaseMapper = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// The first call writes into a buffer as long as the input; a mapping that grows, such as "ß" to
// "SS", reports U_BUFFER_OVERFLOW_ERROR with the needed length, and the second call fills a buffer
// of exactly that size. The empty locale selects ICU's root rules whatever the default locale is.
String mapCase(StringView text, CaseMapper mapper)
{
    String out(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t len = mapper(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                         reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(len, u'\0');
        status = U_ZERO_ERROR;
        len = mapper(reinterpret_cast<UChar*>(out.data()), len, reinterpret_cast<const UChar*>(text.data()),
                     static_cast<int32_t>(text.size()), "", &status);
    }
    // On failure the input comes back unmapped rather than raising.
    if (U_FAILURE(status))
        return String(text);
    // A result that exactly fills the buffer leaves no room for a terminator; ICU reports that
    // only as a warning, which U_FAILURE does not count.
    out.resize(len);
    return out;
}

struct CollatorDeleter {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// One collator per thread and strength: collators are cheap to share within a thread only.
UCollator* collator(UCollationStrength strength)
{
    // Any strength other than UCOL_SECONDARY shares the tertiary slot.
    thread_local std::unique_ptr<UCollator, CollatorDeleter> secondary, tertiary;
    auto& slot = strength == UCOL_SECONDARY ? secondary : tertiary;
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        // The C and POSIX locales map to en_US_POSIX, whose collation is plain code-point
        // order; the desktop compares by the root collation there.
        const char* locale = uloc_getDefault();
        if (std::strncmp(locale, "en_US_POSIX", 11) == 0)
            locale = "";
        slot.reset(ucol_open(locale, &status));
        // Falls back to the root collation; if that fails too the slot stays empty, the open is
        // retried on the next call, and callers compare code units.
        if (U_FAILURE(status) || !slot) {
            status = U_ZERO_ERROR;
            slot.reset(ucol_open("", &status));
        }
        if (slot)
            ucol_setStrength(slot.get(), strength);
    }
    return slot.get();
}

int collate(StringView a, StringView b, UCollationStrength strength)
{
    UCollator* c = collator(strength);
    if (!c)
        return a.compare(b);
    UCollationResult r = ucol_strcoll(c, reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                                      reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()));
    if (r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    // Characters the collation ignores still make texts different: fall back to code units.
    int raw = a.compare(b);
    // "abc" against "ABC" at secondary strength: the collator says equal, the code units differ,
    // SameText agrees, so 0. Texts equal under collation that differ otherwise are ordered by code
    // units.
    if (strength == UCOL_SECONDARY && raw != 0 && SameText(a, b))
        return 0;
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

}

std::string CompareTextKey(StringView text)
{
    UCollator* c = collator(UCOL_SECONDARY);
    std::string key;
    if (!c) {
        // Without a collator the key is the text's code units, high byte first.
        for (Char u : text) {
            key.push_back(char(u >> 8));
            key.push_back(char(u & 0xFF));
        }
        return key;
    }
    const auto* units = reinterpret_cast<const UChar*>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    // A first guess; ucol_getSortKey returns the full needed length even when the buffer is short,
    // and the retry uses that length. A returned 0 means failure and leaves an empty key.
    key.resize(text.size() * 2 + 16);
    int32_t needed = ucol_getSortKey(c, units, length, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    if (needed > int32_t(key.size())) {
        key.resize(size_t(needed));
        needed = ucol_getSortKey(c, units, length, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    }
    // The key ends with a zero byte, which the comparison does not need.
    key.resize(needed > 0 ? size_t(needed - 1) : 0);
    return key;
}

String AnsiUpperCase(StringView text)
{
    // Full mapping can change the length: "ß" becomes "SS".
    return mapCase(text, u_strToUpper);
}

String AnsiLowerCase(StringView text)
{
    return mapCase(text, u_strToLower);
}

int CompareText(StringView a, StringView b)
{
    // Secondary strength ignores case but still tells accents apart.
    return collate(a, b, UCOL_SECONDARY);
}

int CompareStr(StringView a, StringView b)
{
    // Tertiary strength also tells case apart, so "a" and "A" differ.
    return collate(a, b, UCOL_TERTIARY);
}

namespace {

Char asciiLower(Char c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<Char>(c + (u'a' - u'A')) : c;
}

}

// "Abc" and "aBC" settle in the loop; "abc" and "abcd" are unequal once the longer tail proves
// ASCII; "straße" and "STRASSE" reach ICU, whose full folding makes them equal.
bool SameText(StringView a, StringView b)
{
    // Case folding maps an ASCII unit to one ASCII unit, A-Z to a-z, and nothing else to
    // ASCII text: as long as both sides are ASCII the comparison settles here, and only a
    // text with other characters goes to the full folding.
    const size_t common = std::min(a.size(), b.size());
    size_t i = 0;
    for (; i < common; ++i) {
        const Char x = a[i], y = b[i];
        if (x >= 0x80 || y >= 0x80)
            break;
        if (x != y && asciiLower(x) != asciiLower(y))
            return false;
    }
    if (i == common) {
        if (a.size() == b.size())
            return true;
        StringView rest = (a.size() > b.size() ? a : b).substr(common);
        if (std::all_of(rest.begin(), rest.end(), [](Char c) { return c < 0x80; }))
            return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    int r = u_strCaseCompare(reinterpret_cast<const UChar*>(a.data()), static_cast<int32_t>(a.size()),
                             reinterpret_cast<const UChar*>(b.data()), static_cast<int32_t>(b.size()),
                             U_FOLD_CASE_DEFAULT, &status);
    // A failed ICU call counts as unequal.
    return U_SUCCESS(status) && r == 0;
}

size_t Pos(StringView sub, StringView text, size_t offset)
{
    // Example: Pos("b", "abcb", 3) searches from index 2, finds index 3 and returns 4. An empty
    // `sub`, offset 0 or an offset past the end gives 0.
    if (sub.empty() || offset == 0 || offset > text.size())
        return 0;
    size_t p = text.find(sub, offset - 1);
    return p == StringView::npos ? 0 : p + 1;
}

String Copy(StringView text, size_t index, size_t count)
{
    // Index 0 counts as 1, and substr clamps the count: Copy("hello", 2, 3) gives "ell",
    // Copy("hello", 4, 10) gives "lo".
    if (index == 0)
        index = 1;
    if (index > text.size())
        return {};
    return String(text.substr(index - 1, count));
}

void Delete(String& text, size_t index, size_t count)
{
    // Index 0 or past the end does nothing; erase clamps the count to the text.
    if (index == 0 || index > text.size())
        return;
    text.erase(index - 1, count);
}

void Insert(StringView what, String& text, size_t index)
{
    // Index 0 inserts at the front.
    if (index == 0)
        index = 1;
    if (index > text.size())
        text += what;
    else
        text.insert(index - 1, what);
}

namespace {

// Simple (one unit to one unit) case folding, so a folded text keeps its length and
// positions found in it are positions in the original.
String foldSimple(StringView text)
{
    String out(text);
    for (Char& c : out) {
        if (c < 0x80) {
            c = asciiLower(c);
            continue;
        }
        const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        // Each unit folds alone, so a character above U+FFFF, stored as two surrogate units, is
        // left as it is, and so is a unit whose folding lies above U+FFFF.
        c = static_cast<Char>(folded <= 0xFFFF ? folded : c);
    }
    return out;
}

}

String StringReplace(StringView text, StringView oldPattern, StringView newPattern, unsigned flags)
{
    if (oldPattern.empty())
        return String(text);
    // Because foldSimple keeps lengths, positions found in the folded copies are positions in
    // `text`; the pieces kept are copied from `text`, so unmatched parts keep their case.
    String haystack = (flags & rfIgnoreCase) ? foldSimple(text) : String(text);
    String needle = (flags & rfIgnoreCase) ? foldSimple(oldPattern) : String(oldPattern);
    String out;
    size_t from = 0;
    while (true) {
        size_t p = haystack.find(needle, from);
        if (p == String::npos)
            break;
        out.append(text.substr(from, p - from));
        out.append(newPattern);
        // The search resumes after the match, so matches never overlap: "aaa" with "aa" replaced
        // by "-" gives "-a".
        from = p + needle.size();
        if (!(flags & rfReplaceAll))
            break;
    }
    out.append(text.substr(from));
    return out;
}

bool StartsStr(StringView prefix, StringView text)
{
    // substr clamps, so a prefix longer than the text compares unequal; an empty prefix always
    // matches.
    return text.substr(0, prefix.size()) == prefix;
}

bool EndsStr(StringView suffix, StringView text)
{
    // The size check comes first so the subtraction cannot wrap.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}
