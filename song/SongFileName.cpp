#include "song/SongFileName.h"

#include <type_traits>

namespace lyrimax {

namespace {

constexpr size_t kMaxExtensionChars = 10;

// Where the name's extension starts (its dot), or the name's length when it has none.
// Works on UTF-16 and UTF-8 alike: only ASCII is tested, and a character is counted at
// its first unit.
template <typename CharT>
size_t extensionStart(std::basic_string_view<CharT> name)
{
    const size_t dot = name.rfind(CharT('.'));
    if (dot == name.npos)
        return name.size();
    size_t chars = 0;
    bool allDigits = true;
    for (size_t i = dot + 1; i < name.size(); ++i) {
        const auto c = static_cast<std::make_unsigned_t<CharT>>(name[i]);
        if (c == u' ')
            return name.size();
        allDigits = allDigits && c >= u'0' && c <= u'9';
        // A UTF-8 continuation byte, or the low half of a UTF-16 surrogate pair, belongs to
        // the character before it. (A lone low surrogate stands for a byte of a name that
        // is not UTF-8 and counts by itself.)
        bool continuation;
        if constexpr (sizeof(CharT) == 1)
            continuation = (c & 0xC0) == 0x80;
        else
            continuation = c >= 0xDC00 && c <= 0xDFFF && i > dot + 1 && name[i - 1] >= 0xD800 && name[i - 1] <= 0xDBFF;
        if (!continuation && ++chars > kMaxExtensionChars)
            return name.size();
    }
    return chars == 0 || allDigits ? name.size() : dot;
}

template <typename CharT>
std::basic_string_view<CharT> namePart(std::basic_string_view<CharT> path)
{
    return path.substr(path.rfind(CharT('/')) + 1);
}

}

rtl::StringView SongFileExt(rtl::StringView path)
{
    const rtl::StringView name = namePart(path);
    return name.substr(extensionStart(name));
}

rtl::String SongFileNameWithoutExt(rtl::StringView path)
{
    const rtl::StringView name = namePart(path);
    return rtl::String(name.substr(0, extensionStart(name)));
}

std::string_view SongFileNameWithoutExt(std::string_view path)
{
    const std::string_view name = namePart(path);
    return name.substr(0, extensionStart(name));
}

}
