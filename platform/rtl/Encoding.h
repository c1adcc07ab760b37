// Conversion between UTF-16 text and 8-bit Windows code pages (glibc iconv).
#pragma once

#include "platform/rtl/String.h"

#include <string>

namespace rtl {

// The system's default 8-bit code page: chosen from the locale identifier
// (LC_ALL, LC_CTYPE, LANG), 1252 for English, German and every language not listed.
unsigned DefaultSystemCodePage();
// The code page for a locale identifier such as "de_DE.UTF-8" or "zh_TW".
unsigned CodePageForLocale(std::string_view localeId);

// Text to bytes of the code page, one character at a time; a character the page cannot
// hold becomes "?". CP_UTF8 (65001) gives UTF-8.
std::string UnicodeToCodePage(StringView text, unsigned codePage);
// Bytes of the code page to text; bytes the page does not define become U+FFFD.
String CodePageToUnicode(std::string_view bytes, unsigned codePage);
// True when every character of the text has a byte sequence in the code page.
bool CodePageCanEncode(StringView text, unsigned codePage);

constexpr unsigned CP_UTF8 = 65001;

}
