// Conversion between UTF-16 text and 8-bit Windows code pages (glibc iconv).
#pragma once

#include "platform/rtl/String.h"

#include <string>
#include <string_view>

namespace rtl {

// The system's default 8-bit code page: chosen from the locale identifier
// (LC_ALL, LC_CTYPE, LANG), 1252 for English, German and every language not listed.
unsigned DefaultSystemCodePage();
// The code page for a locale identifier such as "de_DE.UTF-8", "sr_RS@latin" or "zh_TW".
unsigned CodePageForLocale(std::string_view localeId);
// The far-east code pages: 932 (Japanese), 936 (Simplified Chinese), 949 (Korean) and
// 950 (Traditional Chinese).
constexpr bool IsFarEastCodePage(unsigned codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}
// The system locale is a far-east one: its default code page is.
bool SysLocaleFarEast();
// The middle-east code pages: 1255 (Hebrew) and 1256 (Arabic).
constexpr bool IsMiddleEastCodePage(unsigned codePage)
{
    return codePage == 1255 || codePage == 1256;
}
// The system locale is a middle-east (right-to-left) one: its default code page is,
// unless a test decided otherwise.
bool SysLocaleMiddleEast();
// Tests: SysLocaleMiddleEast answers `value` from now on; returns the previous answer.
bool SetSysLocaleMiddleEast(bool value);

// The code page an encoding name stands for, as XML declarations and MIME name them
// ("windows-1252", "cp1250", "ISO-8859-1", "latin1", "UTF-8", "UTF-16LE"), without regard
// to case; 0 for a name this system does not know.
unsigned CodePageForEncodingName(std::string_view name);

// Code page 1252 as Windows has it: every byte stands for a character. The five bytes
// the page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls of the
// same number, so any byte survives a round trip.
Char Windows1252ToUnicode(unsigned char byte);
// The byte of code page 1252 for a character; -1 when the page has none.
int UnicodeToWindows1252(Char c);

// Text to bytes of the code page, one character at a time; a character the page cannot
// hold becomes "?". CP_UTF8 (65001) gives UTF-8.
std::string UnicodeToCodePage(StringView text, unsigned codePage);
// Bytes of the code page to text; bytes the page does not define become U+FFFD.
String CodePageToUnicode(std::string_view bytes, unsigned codePage);
// True when every character of the text has a byte sequence in the code page.
bool CodePageCanEncode(StringView text, unsigned codePage);

constexpr unsigned CP_UTF8 = 65001;
constexpr unsigned CP_UTF16LE = 1200;
constexpr unsigned CP_UTF16BE = 1201;
constexpr unsigned CP_ISO_8859_1 = 28591;

// The run-time library's encoding object: a code page with the byte-order mark it writes.
// The standard encodings are shared and live as long as the program; compare them by
// address. Any other page is a plain value made with the constructor.
class TEncoding {
public:
    explicit TEncoding(unsigned codePage) : FCodePage(codePage) { }
    TEncoding(const TEncoding&) = delete;
    TEncoding& operator=(const TEncoding&) = delete;

    unsigned CodePage() const { return FCodePage; }
    // EF BB BF, FF FE, FE FF for the Unicode forms; nothing for 8-bit pages.
    std::string_view GetPreamble() const;
    // Decodes bytes that do not start with the preamble; an odd last byte of UTF-16 is dropped.
    String GetString(std::string_view bytes) const;
    std::string GetBytes(StringView text) const;

    static const TEncoding& UTF8();
    static const TEncoding& Unicode();           // UTF-16 little-endian
    static const TEncoding& BigEndianUnicode();  // UTF-16 big-endian
    // The system's default 8-bit code page (DefaultSystemCodePage).
    static const TEncoding& ANSI();

    // The standard encoding whose byte-order mark starts `bytes`, tried in the order
    // UTF-8, UTF-16 little-endian, UTF-16 big-endian; nullptr when there is none.
    static const TEncoding* GetBufferEncoding(std::string_view bytes);

private:
    unsigned FCodePage;
};

}
