// DUtil [text]: text and number helpers.
#include "Units/DUtil.h"

#include <cfloat>
#include <cmath>

namespace dutil {

String Int64ToStr(int64_t value)
{
    return rtl::IntToStr(value);
}

namespace {

bool isDecimalDigit(Char c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(Char c)
{
    return isDecimalDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

}

// Only a "$" prefix switches to hex digits, and "+" or "-" allows decimal digits only: "-12" and
// "$1F" pass, while "$-1", "1.5" and a lone sign fail.
bool IsInteger(StringView text)
{
    if (text.empty() || text == u"-" || text == u"+" || text == u"$")
        return false;
    Char first = text[0];
    if (!(first == u'$' || first == u'+' || first == u'-' || isDecimalDigit(first)))
        return false;
    auto isValid = first == u'$' ? isHexDigit : isDecimalDigit;
    for (Char c : text.substr(1))
        if (!isValid(c))
            return false;
    return true;
}

int64_t StrToIntEx(StringView text)
{
    if (text.empty())
        return 0;
    // A plain literal goes straight to the run-time conversion. Other text is folded first, which
    // turns Arabic-Indic and similar digits into ASCII and drops the shaping marks, and is then
    // converted the same way.
    if (IsInteger(text))
        return rtl::StrToInt64(text);
    return rtl::StrToInt64(FoldDigits(text));
}

int64_t StrToIntDefEx(StringView text, int64_t fallback)
{
    // The literal test runs before any folding, so text that only becomes a number once folded
    // gets the fallback here.
    return IsInteger(text) ? StrToIntEx(text) : fallback;
}

int32_t StrToInt32Ex(StringView text)
{
    // Converted at 64 bits first so the range check sees the true value; the error quotes the
    // caller's text, not the folded one.
    const int64_t value = StrToIntEx(text);
    if (value < INT32_MIN || value > INT32_MAX)
        throw rtl::EConvertError(rtl::Format(u"'%s' is not a valid integer value", { text }));
    return int32_t(value);
}

String FoldDigits(StringView text)
{
    // U+206E and U+206F switch digit shapes in old bidirectional text; they carry no
    // value of their own and would stop the number conversion.
    return FoldScriptDigits(RemoveChars(text, u"\u206E\u206F"));
}

String RemoveChars(StringView text, StringView chars)
{
    String out;
    out.reserve(text.size());
    for (Char c : text)
        if (chars.find(c) == StringView::npos)
            out.push_back(c);
    return out;
}

int32_t CountChar(StringView text, Char c)
{
    int32_t n = 0;
    for (Char x : text)
        n += x == c;
    return n;
}

namespace {

// Brings a number written with "." or "," as decimal or thousands separator into the
// form the run-time conversion reads. Repeated separators, and the earlier of two
// different ones, are thousands separators.
String cleanFloatText(StringView text)
{
    String s = FoldDigits(text);
    if (CountChar(s, u'.') > 1)
        s = RemoveChars(s, u".");
    if (CountChar(s, u',') > 1)
        s = RemoveChars(s, u",");
    size_t dot = s.find(u'.');
    size_t comma = s.find(u',');
    // Example: "1.234,5" has one of each and the dot comes first, so the dot is dropped, giving
    // "1234,5" and then "1234.5"; "1,234,567" loses both commas as repeated separators.
    if (dot != String::npos && comma != String::npos)
        s = RemoveChars(s, dot < comma ? u"." : u",");
    for (Char& c : s)
        if (c == u',')
            c = u'.';
    return s;
}

}

bool TryStrToFloatEx(StringView text, double& value)
{
    return rtl::TryStrToFloat(cleanFloatText(text), value);
}

bool TryStrToSingleEx(StringView text, float& value)
{
    double v;
    // A double beyond the float range is refused rather than turned into infinity; on failure
    // `value` keeps what it held.
    if (!rtl::TryStrToFloat(cleanFloatText(text), v) || std::fabs(v) > FLT_MAX)
        return false;
    value = static_cast<float>(v);
    return true;
}

int64_t MakeInt64(int32_t low, int32_t high)
{
    // Casting low through uint32_t stops its sign bit from spreading into the high half:
    // MakeInt64(-1, 0) is 4294967295, and MakeInt64(0, 1) is 4294967296.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low));
}

bool StartsText(StringView prefix, StringView text)
{
    return text.size() >= prefix.size() && rtl::SameText(text.substr(0, prefix.size()), prefix);
}

int IndexText(StringView text, const std::vector<String>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        if (rtl::SameText(text, values[i]))
            return static_cast<int>(i);
    return -1;
}

bool MatchText(StringView text, const std::vector<String>& values)
{
    return IndexText(text, values) != -1;
}

bool StartsWithAnyText(StringView text, const std::vector<String>& prefixes)
{
    for (const String& prefix : prefixes)
        if (StartsText(prefix, text))
            return true;
    return false;
}

String FetchToken(String& text, Char separator)
{
    size_t p = text.find(separator);
    String token = text.substr(0, p);
    // With no separator the whole text is the token and `text` is emptied, so repeated calls end
    // on an empty string: "a,b" gives "a", then "b".
    text.erase(0, p == String::npos ? String::npos : p + 1);
    return token;
}

String CopyUntilChar(StringView text, Char c)
{
    return String(text.substr(0, text.find(c)));
}

String CopyAndDelete(String& text, size_t position, size_t count)
{
    String part = rtl::Copy(text, position, count);
    rtl::Delete(text, position, count);
    return part;
}

String JoinWithComma(const std::vector<String>& values)
{
    String out;
    for (const String& value : values) {
        // Leading empty elements are therefore skipped: {"", "a"} gives "a", while {"a", ""} gives
        // "a, ".
        if (out.empty())
            out = value;
        else
            out += u", " + value;
    }
    return out;
}

TRecStringDynArray SplitString(StringView text, Char separator)
{
    TRecStringDynArray result;
    if (text.empty())
        return result;
    size_t start = 0;
    while (true) {
        size_t p = text.find(separator, start);
        // Each separator ends one piece: "a,,b" gives "a", "", "b", and "a," gives "a", "". Count
        // is set only after the loop, so it stays 0 for an empty text.
        result.Items.emplace_back(text.substr(start, p == StringView::npos ? StringView::npos : p - start));
        if (p == StringView::npos)
            break;
        start = p + 1;
    }
    result.Count = static_cast<int32_t>(result.Items.size());
    return result;
}

void SwapInt(int32_t& a, int32_t& b)
{
    std::swap(a, b);
}

Char FirstChar(StringView text)
{
    return text.empty() ? u'\0' : text.front();
}

Char FirstCharW(StringView text)
{
    return FirstChar(text);
}

Char LastChar(StringView text)
{
    return text.empty() ? u'\0' : text.back();
}

String FirstCharStr(StringView text)
{
    return String(text.substr(0, 1));
}

long double FloatMod(long double a, long double b)
{
    // The remainder takes the sign of a: 7.5 and 2 give 1.5, while -7.5 and 2 give -1.5.
    return a - b * std::trunc(a / b);
}

int32_t FloorDivMin(int32_t value, int32_t origin, int32_t step, int32_t minimum)
{
    if (step == 0)
        throw rtl::EDivByZero(u"Division by zero");
    // The difference is taken in 64 bits so value - origin cannot overflow. A negative d is
    // lowered by one step before the truncating division, so it rounds down: value 5, origin 10,
    // step 4 gives d = -5, then -9, then -2. The result is then raised to minimum.
    int64_t d = int64_t(value) - origin;
    if (d < 0)
        d -= step;
    d /= step;
    return static_cast<int32_t>(std::max<int64_t>(d, minimum));
}

String ReplaceTextCF(StringView text, StringView pattern, StringView replacement)
{
    return rtl::StringReplace(text, pattern, replacement, rtl::rfReplaceAll | rtl::rfIgnoreCase);
}

}
