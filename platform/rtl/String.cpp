#include "platform/rtl/String.h"

#include <cstdint>
#include <cstring>

namespace rtl {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The lone surrogates that stand for undecodable bytes 0x80..0xFF of a file name.
constexpr char32_t kEscapeFirst = 0xDC80;
constexpr char32_t kEscapeLast = 0xDCFF;

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `i`; returns its length, or 0 when it is malformed.
size_t decodeUtf8(std::string_view s, size_t i, char32_t& cp)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    size_t len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Whether the eight bytes at `bytes` are all ASCII.
bool isAsciiWord(const char* bytes)
{
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return (word & 0x8080808080808080u) == 0;
}

// Whether the four UTF-16 units at `units` are all ASCII.
bool isAsciiUnits(const Char* units)
{
    uint64_t word;
    std::memcpy(&word, units, sizeof word);
    return (word & 0xFF80FF80FF80FF80u) == 0;
}

// UTF-8 -> UTF-16; a malformed byte becomes what `badByte` makes of it. A UTF-8 byte
// never makes more than one UTF-16 unit, so the output is sized once and cut to length.
template <typename BadByte>
String decode(std::string_view utf8, BadByte badByte)
{
    String out(utf8.size(), u'\0');
    Char* to = out.data();
    for (size_t i = 0; i < utf8.size();) {
        // Eight ASCII bytes at a time while they last: most text is ASCII.
        if (i + 8 <= utf8.size() && isAsciiWord(utf8.data() + i)) {
            for (size_t k = 0; k < 8; ++k)
                to[k] = static_cast<unsigned char>(utf8[i + k]);
            to += 8;
            i += 8;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            *to++ = b;
            ++i;
            continue;
        }
        char32_t cp;
        size_t len = decodeUtf8(utf8, i, cp);
        if (len == 0) {
            *to++ = static_cast<Char>(badByte(b));
            ++i;
        } else if (cp < 0x10000) {
            *to++ = static_cast<Char>(cp);
            i += len;
        } else {
            cp -= 0x10000;
            *to++ = static_cast<Char>(0xD800 + (cp >> 10));
            *to++ = static_cast<Char>(0xDC00 + (cp & 0x3FF));
            i += len;
        }
    }
    out.resize(static_cast<size_t>(to - out.data()));
    return out;
}

// Appends the UTF-8 form of `text`; `lone` writes an unpaired surrogate. A UTF-16 unit
// never makes more than three bytes, so room is made once and the end cut to length. The
// ASCII units before the first other one take one byte each: a text of plain ASCII grows
// the output by its own length only, and fits where its caller made room for it.
template <typename LoneSurrogate>
void encodeInto(std::string& out, StringView text, LoneSurrogate lone)
{
    size_t ascii = 0;
    while (ascii + 4 <= text.size() && isAsciiUnits(text.data() + ascii))
        ascii += 4;
    while (ascii < text.size() && text[ascii] < 0x80)
        ++ascii;
    const size_t start = out.size();
    out.resize(start + ascii + 3 * (text.size() - ascii));
    char* to = out.data() + start;
    for (size_t i = 0; i < ascii; ++i)
        *to++ = static_cast<char>(text[i]);
    for (size_t i = ascii; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {
            *to++ = static_cast<char>(cp);
            continue;
        }
        if (cp < 0x800) {
            *to++ = static_cast<char>(0xC0 | (cp >> 6));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
            continue;
        }
        if (StartsSurrogatePair(text, i)) {
            cp = SurrogatePairCodePoint(text[i], text[i + 1]);
            ++i;
            *to++ = static_cast<char>(0xF0 | (cp >> 18));
            *to++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *to++ = static_cast<char>(0x80 | (cp & 0x3F));
            continue;
        }
        if (IsSurrogate(Char(cp))) {
            // What `lone` writes (at most three bytes) goes through a small string.
            std::string bytes;
            lone(bytes, cp);
            for (char c : bytes)
                *to++ = c;
            continue;
        }
        *to++ = static_cast<char>(0xE0 | (cp >> 12));
        *to++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    out.resize(static_cast<size_t>(to - out.data()));
}

template <typename LoneSurrogate>
std::string encode(StringView text, LoneSurrogate lone)
{
    std::string out;
    encodeInto(out, text, lone);
    return out;
}
}

String FromUtf8(std::string_view utf8)
{
    return decode(utf8, [](unsigned char) { return kReplacement; });
}

std::string ToUtf8(StringView text)
{
    return encode(text, [](std::string& out, char32_t) { appendUtf8(out, kReplacement); });
}

void AppendUtf8(std::string& out, StringView text)
{
    encodeInto(out, text, [](std::string& bytes, char32_t) { appendUtf8(bytes, kReplacement); });
}

String FromSystemPath(std::string_view bytes)
{
    // A malformed byte is never below 0x80: ASCII always decodes.
    return decode(bytes, [](unsigned char byte) { return kEscapeFirst + (byte - 0x80); });
}

std::string ToSystemPath(StringView path)
{
    return encode(path, [](std::string& out, char32_t cp) {
        if (cp >= kEscapeFirst && cp <= kEscapeLast)
            out.push_back(static_cast<char>(cp - kEscapeFirst + 0x80));
        else
            appendUtf8(out, kReplacement);
    });
}

bool IsValidUtf8(std::string_view bytes)
{
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        size_t len = decodeUtf8(bytes, i, cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

String FromAscii(std::string_view ascii)
{
    String out;
    out.reserve(ascii.size());
    for (unsigned char c : ascii)
        out.push_back(c);
    return out;
}

String IntToStr(int64_t value)
{
    return FromAscii(std::to_string(value));
}

String UIntToStr(uint64_t value)
{
    return FromAscii(std::to_string(value));
}

String IntToHex(uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    String out;
    do {
        out.insert(out.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    while (static_cast<int>(out.size()) < digits)
        out.insert(out.begin(), u'0');
    return out;
}

}
