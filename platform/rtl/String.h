// The run-time library's text type: UTF-16 as the rest of the system counts it.
// Lengths, indices and "characters" are UTF-16 code units. UTF-8 only at the edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

using Char = char16_t;
using String = std::u16string;
using StringView = std::u16string_view;

// UTF-8 -> UTF-16. Invalid sequences become U+FFFD, one per bad byte.
String FromUtf8(std::string_view utf8);
// UTF-16 -> UTF-8. An unpaired surrogate becomes U+FFFD.
std::string ToUtf8(StringView text);
// Appends ToUtf8(text) to `out`.
void AppendUtf8(std::string& out, StringView text);
// File and folder names, which Linux keeps as bytes in no particular encoding. Valid
// UTF-8 decodes as FromUtf8 does; each byte that is not part of a valid sequence becomes
// the lone surrogate U+DC80..U+DCFF (0x80..0xFF), which no valid UTF-8 ever yields, so a
// name found on disk comes back byte for byte: ToSystemPath(FromSystemPath(b)) == b.
// ToSystemPath turns those lone surrogates back into their bytes and any other unpaired
// surrogate into U+FFFD. Song text and other content keep the strict pair above.
String FromSystemPath(std::string_view bytes);
std::string ToSystemPath(StringView path);
// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Surrogate pairs: a character above U+FFFF is a high unit (D800..DBFF) followed by a
// low one (DC00..DFFF). A half without its partner is a lone surrogate.
constexpr bool IsHighSurrogate(Char c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

constexpr bool IsLowSurrogate(Char c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

constexpr bool IsSurrogate(Char c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Whether the unit at `i` starts a whole pair: a high unit with a low one after it.
constexpr bool StartsSurrogatePair(StringView text, size_t i)
{
    return i + 1 < text.size() && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]);
}

// The character of a high and a low unit.
constexpr char32_t SurrogatePairCodePoint(Char high, Char low)
{
    return 0x10000 + ((char32_t(high) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
}

// Latin-1 / ASCII literal to String, for building messages from narrow constants.
String FromAscii(std::string_view ascii);

String IntToStr(int64_t value);
String UIntToStr(uint64_t value);
// Upper-case hexadecimal, padded with zeros to at least `digits` digits.
String IntToHex(uint64_t value, int digits);

}
