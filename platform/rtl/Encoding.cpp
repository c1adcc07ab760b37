/*
 * Converts between UTF-16 text and 8-bit code pages, chooses the system's default page from the
 * locale environment, and implements TEncoding. UTF-8 and code page 1252 are converted directly.
 * Other pages go through glibc iconv descriptors, opened on first use and cached by page and
 * direction in one process-wide map that a single mutex guards. Conversion to a page copies any
 * leading ASCII as it is, then converts one character at a time so that only the characters the
 * page lacks are lost.
 */
#include "platform/rtl/Encoding.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <mutex>

namespace rtl {

namespace {

// Code page 1252 from 0x80 to 0x9F; from 0xA0 on it is Latin-1. The unassigned bytes
// stand for themselves, as Windows maps them.
constexpr std::array<Char, 32> kWindows1252High = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021', // 80-87
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F', // 88-8F
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014', // 90-97
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178', // 98-9F
};

// One row of kLocaleCodePages; `language` is compared with the lowered identifier that
// CodePageForLocale builds.
struct LocaleCodePage {
    std::string_view language;
    unsigned codePage;
};

// Locale language (lower case, cut at "_"; Chinese with its region) -> code page.
constexpr std::array kLocaleCodePages = {
    LocaleCodePage { "ar", 1256 }, LocaleCodePage { "fa", 1256 }, LocaleCodePage { "ur", 1256 },
    LocaleCodePage { "pa-arab", 1256 }, LocaleCodePage { "uz-arab", 1256 },
    LocaleCodePage { "az-cyrl", 1251 }, LocaleCodePage { "be", 1251 }, LocaleCodePage { "bg", 1251 },
    LocaleCodePage { "kk", 1251 }, LocaleCodePage { "mk", 1251 }, LocaleCodePage { "ru", 1251 },
    LocaleCodePage { "sr-cyrl", 1251 }, LocaleCodePage { "uk", 1251 }, LocaleCodePage { "uz-cyrl", 1251 },
    LocaleCodePage { "az-latn", 1254 }, LocaleCodePage { "tr", 1254 }, LocaleCodePage { "uz-latn", 1254 },
    LocaleCodePage { "cs", 1250 }, LocaleCodePage { "hr", 1250 }, LocaleCodePage { "hu", 1250 },
    LocaleCodePage { "pl", 1250 }, LocaleCodePage { "ro", 1250 }, LocaleCodePage { "sk", 1250 },
    LocaleCodePage { "sl", 1250 }, LocaleCodePage { "sq", 1250 }, LocaleCodePage { "sr-latn", 1250 },
    LocaleCodePage { "el", 1253 },
    LocaleCodePage { "et", 1257 }, LocaleCodePage { "lt", 1257 }, LocaleCodePage { "lv", 1257 },
    LocaleCodePage { "he", 1255 },
    LocaleCodePage { "ja", 932 },
    LocaleCodePage { "ko", 949 },
    LocaleCodePage { "th", 874 },
    LocaleCodePage { "vi", 1258 },
    LocaleCodePage { "zh_cn", 936 }, LocaleCodePage { "zh_sg", 936 }, LocaleCodePage { "zh-hans_hk", 936 },
    LocaleCodePage { "zh-hans_mo", 936 },
    LocaleCodePage { "zh_hk", 950 }, LocaleCodePage { "zh_mo", 950 }, LocaleCodePage { "zh_tw", 950 },
};

// Maps a Windows page to an iconv name: 28605 gives "ISO-8859-15", 950 gives "BIG5", and 1251
// gives "CP1251". Whether iconv knows that name shows only when Converters::get opens it.
std::string iconvName(unsigned codePage)
{
    switch (codePage) {
    case CP_UTF8:
        return "UTF-8";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "BIG5";
    case 874:
        return "CP874";
    default:
        // 28591 to 28606: ISO-8859-1 to ISO-8859-16.
        if (codePage >= 28591 && codePage <= 28606)
            return "ISO-8859-" + std::to_string(codePage - 28590);
        return "CP" + std::to_string(codePage);
    }
}

// Open converters, kept for the life of the process: conversions are frequent and
// iconv_open is not cheap. The mutex covers the map and each use of a descriptor.
struct Converters {
    // get does not lock, so callers hold this while calling get and for as long as they use the
    // descriptor, because a descriptor carries conversion state.
    std::mutex lock;
    // Keyed by (code page, toUnicode). A failed open is stored as (iconv_t)-1 so that it is not
    // retried, and every user checks for that value.
    std::map<std::pair<unsigned, bool>, iconv_t> open;

    ~Converters()
    {
        for (auto& entry : open)
            if (entry.second != reinterpret_cast<iconv_t>(-1))
                iconv_close(entry.second);
    }

    iconv_t get(unsigned codePage, bool toUnicode)
    {
        auto key = std::make_pair(codePage, toUnicode);
        auto it = open.find(key);
        if (it != open.end())
            return it->second;
        std::string name = iconvName(codePage);
        iconv_t cd = toUnicode ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
        // A page that iconv cannot open falls back to glibc's CP1252 for the same direction, and
        // that descriptor is cached under the requested page.
        if (cd == reinterpret_cast<iconv_t>(-1) && codePage != 1252)
            cd = toUnicode ? iconv_open("UTF-16LE", "CP1252") : iconv_open("CP1252", "UTF-16LE");
        open.emplace(key, cd);
        return cd;
    }
};

// A function-local static: it is built once on first use and destroyed at exit, which is when the
// destructor closes the descriptors.
Converters& converters()
{
    static Converters instance;
    return instance;
}

// Converts one chunk; returns false when the input holds a sequence the converter rejects.
bool convertChunk(iconv_t cd, const char* in, size_t inLen, std::string& out)
{
    // Resets the shared descriptor's shift state, which an earlier conversion may have left in the
    // middle of a sequence.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    size_t left = inLen;
    char buf[256];
    // Output is drained through the 256-byte buffer. When iconv fills it, iconv returns -1 with
    // E2BIG; the produced bytes are appended and the loop goes on with the input not yet consumed.
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out.append(buf, sizeof buf - room);
        // Any other failure, an invalid or incomplete sequence, ends the chunk. `out` keeps
        // whatever was produced before it.
        if (r == static_cast<size_t>(-1) && errno != E2BIG)
            return false;
    }
    char* dst = buf;
    size_t room = sizeof buf;
    // The flush call writes the bytes that return a stateful encoding to its initial state; for
    // other encodings it adds nothing.
    iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, sizeof buf - room);
    return true;
}

// Code page 1252 is ours rather than glibc's, which leaves five bytes undefined. A
// surrogate pair is one character the page lacks, one "?"; so is a lone surrogate, and
// the unit after it is a character of its own.
std::string windows1252Bytes(StringView text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        int byte = UnicodeToWindows1252(text[i]);
        out.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
        if (StartsSurrogatePair(text, i))
            ++i;
    }
    return out;
}

// The units of the character at `i`: two for a surrogate pair, else one (a lone
// surrogate too, which no page encodes).
size_t unitsOfCharacter(StringView text, size_t i)
{
    return StartsSurrogatePair(text, i) ? 2 : 1;
}

}

unsigned CodePageForEncodingName(std::string_view name)
{
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    // Gives 0 when `prefix` is absent, when nothing follows it, when more than five characters
    // follow, or when a character is not a digit. The cap keeps `number` within unsigned range.
    auto numberAfter = [&](std::string_view prefix) -> unsigned {
        if (!std::string_view(lower).starts_with(prefix) || lower.size() == prefix.size() || lower.size() > prefix.size() + 5)
            return 0;
        unsigned number = 0;
        for (char c : std::string_view(lower).substr(prefix.size())) {
            if (c < '0' || c > '9')
                return 0;
            number = number * 10 + unsigned(c - '0');
        }
        return number;
    };
    if (lower == "utf-8" || lower == "utf8")
        return CP_UTF8;
    if (lower == "utf-16" || lower == "utf-16le" || lower == "utf16")
        return CP_UTF16LE;
    if (lower == "utf-16be")
        return CP_UTF16BE;
    if (lower == "latin1" || lower == "latin-1")
        return CP_ISO_8859_1;
    // "ISO-8859-15" lowers to "iso-8859-15", numberAfter gives 15, and the result is 28590 + 15 =
    // 28605.
    for (std::string_view prefix : { "iso-8859-", "iso_8859-", "iso8859-" })
        if (unsigned part = numberAfter(prefix); part >= 1 && part <= 16)
            return 28590 + part;
    // Only 1250 to 1258 pass here: "cp1252" gives 1252, while "cp65001" falls through to 0.
    for (std::string_view prefix : { "windows-", "cp" })
        if (unsigned page = numberAfter(prefix); page >= 1250 && page <= 1258)
            return page;
    return 0;
}

Char Windows1252ToUnicode(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : Char(byte);
}

int UnicodeToWindows1252(Char c)
{
    // ASCII and 0xA0..0xFF map to themselves. Any other character is looked up in the 32-entry
    // table, which also finds the five unassigned bytes because the table holds them as their own
    // C1 code points.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (size_t i = 0; i < kWindows1252High.size(); ++i)
        if (kWindows1252High[i] == c)
            return int(0x80 + i);
    return -1;
}

unsigned CodePageForLocale(std::string_view localeId)
{
    // Cuts off the codeset and the modifier and lowers ASCII letters, so "zh_TW.UTF-8" becomes
    // "zh_tw".
    std::string id;
    for (char c : localeId) {
        if (c == '.' || c == '@')
            break;
        id.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c));
    }
    // glibc names the script of a language written in two as a modifier ("sr_RS@latin",
    // "uz_UZ.UTF-8@cyrillic") where the table puts it after the language ("sr-latn").
    size_t at = localeId.find('@');
    // The modifier is read from the original identifier, because `id` stops at the first '.' or
    // '@'.
    std::string_view modifier = at == std::string_view::npos ? std::string_view() : localeId.substr(at + 1);
    if (modifier == "latin" || modifier == "cyrillic")
        id.insert(std::min(id.find('_'), id.size()), modifier == "latin" ? "-latn" : "-cyrl");
    // First, only rows that contain a '_' (the Chinese ones) are tried, and each must match the
    // whole id: "zh_tw" gives 950.
    for (const auto& entry : kLocaleCodePages)
        if (entry.language.find('_') != std::string_view::npos && entry.language == id)
            return entry.codePage;
    // Then the language alone is looked up: "sr-latn_rs" gives "sr-latn", which is 1250. "de_de"
    // or "c" match no row and get 1252.
    std::string language = id.substr(0, id.find('_'));
    for (const auto& entry : kLocaleCodePages)
        if (entry.language == language)
            return entry.codePage;
    return 1252;
}

unsigned DefaultSystemCodePage()
{
    // Evaluated once, on the first call. Variables are tried in POSIX precedence and the first
    // non-empty one wins. Later changes to the environment are not seen.
    static const unsigned codePage = [] {
        for (const char* var : { "LC_ALL", "LC_CTYPE", "LANG" }) {
            const char* value = std::getenv(var);
            if (value && *value)
                return CodePageForLocale(value);
        }
        return 1252u;
    }();
    return codePage;
}

std::string UnicodeToCodePage(StringView text, unsigned codePage)
{
    if (codePage == CP_UTF8)
        return ToUtf8(text);
    if (codePage == 1252)
        return windows1252Bytes(text);
    std::string out;
    out.reserve(text.size());
    // Plain ASCII is the same in every page this system uses.
    size_t i = 0;
    // Text that is all ASCII returns here without taking the converters' lock.
    while (i < text.size() && text[i] < 0x80)
        out.push_back(static_cast<char>(text[i++]));
    if (i == text.size())
        return out;
    auto& c = converters();
    std::lock_guard guard(c.lock);
    // The lock is held for the whole loop, across every convertChunk call on the shared
    // descriptor.
    iconv_t cd = c.get(codePage, false);
    for (; i < text.size(); ++i) {
        Char ch = text[i];
        if (ch < 0x80) {
            out.push_back(static_cast<char>(ch));
            continue;
        }
        // A surrogate pair goes to iconv as 4 bytes, anything else as 2. An empty result also
        // counts as failure and gives one "?".
        size_t units = unitsOfCharacter(text, i);
        std::string encoded;
        if (cd != reinterpret_cast<iconv_t>(-1)
            && convertChunk(cd, reinterpret_cast<const char*>(text.data() + i), units * 2, encoded) && !encoded.empty())
            out += encoded;
        else
            out.push_back('?');
        // Skips the second unit of a pair; the loop's ++i accounts for the other one.
        i += units - 1;
    }
    return out;
}

String CodePageToUnicode(std::string_view bytes, unsigned codePage)
{
    if (codePage == CP_UTF8)
        return FromUtf8(bytes);
    if (codePage == 1252) {
        String out(bytes.size(), Char());
        for (size_t i = 0; i < bytes.size(); ++i)
            out[i] = Windows1252ToUnicode(static_cast<unsigned char>(bytes[i]));
        return out;
    }
    String out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        out.push_back(static_cast<Char>(bytes[i++]));
    if (i == bytes.size())
        return out;
    auto& c = converters();
    std::lock_guard guard(c.lock);
    iconv_t cd = c.get(codePage, true);
    std::string utf16;
    // Fast path: the rest of the input goes through in one chunk, and each little-endian byte pair
    // of the result becomes one unit.
    if (cd != reinterpret_cast<iconv_t>(-1) && convertChunk(cd, bytes.data() + i, bytes.size() - i, utf16)) {
        for (size_t k = 0; k + 1 < utf16.size(); k += 2)
            out.push_back(static_cast<Char>(static_cast<unsigned char>(utf16[k]) | (static_cast<unsigned char>(utf16[k + 1]) << 8)));
        return out;
    }
    // Some byte is undefined in the page: convert byte by byte so only that one is lost.
    for (; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        utf16.clear();
        if (b < 0x80)
            out.push_back(b);
        else if (cd != reinterpret_cast<iconv_t>(-1) && convertChunk(cd, bytes.data() + i, 1, utf16) && utf16.size() == 2)
            out.push_back(static_cast<Char>(static_cast<unsigned char>(utf16[0]) | (static_cast<unsigned char>(utf16[1]) << 8)));
        else
            out.push_back(0xFFFD);
    }
    return out;
}

bool CodePageCanEncode(StringView text, unsigned codePage)
{
    if (codePage == CP_UTF8)
        return true;
    // Any surrogate half has no byte in 1252, so a text holding one gives false.
    if (codePage == 1252)
        return std::all_of(text.begin(), text.end(), [](Char ch) { return UnicodeToWindows1252(ch) >= 0; });
    auto& c = converters();
    std::lock_guard guard(c.lock);
    iconv_t cd = c.get(codePage, false);
    // ASCII counts as encodable, so if no converter could be opened, only text with some non-ASCII
    // character fails.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80)
            continue;
        size_t units = unitsOfCharacter(text, i);
        std::string encoded;
        if (cd == reinterpret_cast<iconv_t>(-1)
            || !convertChunk(cd, reinterpret_cast<const char*>(text.data() + i), units * 2, encoded) || encoded.empty())
            return false;
        i += units - 1;
    }
    return true;
}

// ---- TEncoding -----------------------------------------------------------------------

namespace {

String decodeUtf16(std::string_view bytes, bool bigEndian)
{
    String out;
    out.reserve(bytes.size() / 2);
    // An odd last byte has no partner and is dropped. The bytes 20 AC give U+20AC big-endian and
    // U+AC20 little-endian.
    for (size_t k = 0; k + 1 < bytes.size(); k += 2) {
        auto first = static_cast<unsigned char>(bytes[k]);
        auto second = static_cast<unsigned char>(bytes[k + 1]);
        out.push_back(static_cast<Char>(bigEndian ? (first << 8) | second : first | (second << 8)));
    }
    return out;
}

std::string encodeUtf16(StringView text, bool bigEndian)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (Char c : text) {
        // Each unit, a surrogate half included, becomes two bytes: U+20AC gives AC 20
        // little-endian and 20 AC big-endian.
        char high = static_cast<char>(c >> 8);
        char low = static_cast<char>(c & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    }
    return out;
}

}

std::string_view TEncoding::GetPreamble() const
{
    // These views point at string literals, so they stay valid for the life of the program.
    switch (FCodePage) {
    case CP_UTF8:
        return "\xEF\xBB\xBF";
    case CP_UTF16LE:
        return "\xFF\xFE";
    case CP_UTF16BE:
        return "\xFE\xFF";
    default:
        return {};
    }
}

String TEncoding::GetString(std::string_view bytes) const
{
    // A leading byte-order mark is not skipped; it is decoded like any other unit.
    if (FCodePage == CP_UTF16LE || FCodePage == CP_UTF16BE)
        return decodeUtf16(bytes, FCodePage == CP_UTF16BE);
    return CodePageToUnicode(bytes, FCodePage);
}

std::string TEncoding::GetBytes(StringView text) const
{
    if (FCodePage == CP_UTF16LE || FCodePage == CP_UTF16BE)
        return encodeUtf16(text, FCodePage == CP_UTF16BE);
    return UnicodeToCodePage(text, FCodePage);
}

const TEncoding& TEncoding::UTF8()
{
    // A function-local static, so every call returns the same address and encodings can be
    // compared by pointer.
    static const TEncoding instance(CP_UTF8);
    return instance;
}

const TEncoding& TEncoding::Unicode()
{
    static const TEncoding instance(CP_UTF16LE);
    return instance;
}

const TEncoding& TEncoding::BigEndianUnicode()
{
    static const TEncoding instance(CP_UTF16BE);
    return instance;
}

const TEncoding& TEncoding::ANSI()
{
    static const TEncoding instance(DefaultSystemCodePage());
    return instance;
}

const TEncoding* TEncoding::GetBufferEncoding(std::string_view bytes)
{
    // Only the three Unicode forms are tried: an 8-bit page's empty preamble would match any
    // buffer.
    for (const TEncoding* encoding : { &UTF8(), &Unicode(), &BigEndianUnicode() })
        if (bytes.starts_with(encoding->GetPreamble()))
            return encoding;
    return nullptr;
}

bool SysLocaleFarEast()
{
    return IsFarEastCodePage(DefaultSystemCodePage());
}

namespace {

// -1: follow the locale; 0 or 1: what a test set.
int middleEastOverride = -1;

}

bool SysLocaleMiddleEast()
{
    // A value set by SetSysLocaleMiddleEast takes precedence over the locale for the rest of the
    // process.
    if (middleEastOverride >= 0)
        return middleEastOverride != 0;
    return IsMiddleEastCodePage(DefaultSystemCodePage());
}

bool SetSysLocaleMiddleEast(bool value)
{
    // Returns the answer in effect before the call, an earlier override included, so a test can
    // restore it by passing that value back.
    const bool previous = SysLocaleMiddleEast();
    middleEastOverride = value ? 1 : 0;
    return previous;
}

}
