#include "vlmac/Hotkeys.h"

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"

namespace vlmac {

namespace {

// Units taken by the character at `i`: 2 for a whole surrogate pair, else 1.
size_t CharUnits(rtl::StringView text, size_t i)
{
    return rtl::StartsSurrogatePair(text, i) ? 2 : 1;
}

}

rtl::String StripHotkey(rtl::StringView text, bool farEast)
{
    rtl::String result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'&') {
            size_t n = CharUnits(text, i);
            result.append(text.substr(i, n));
            i += n;
            continue;
        }
        // "(&X)" of far-east captions: the parenthesis already copied goes too.
        if (farEast && !result.empty() && result.back() == u'(' && i > 0 && text[i - 1] == u'('
            && i + 2 < text.size() && text[i + 2] == u')') {
            result.pop_back();
            i += 3;
            continue;
        }
        ++i;   // the marker
        if (i < text.size()) {
            size_t n = CharUnits(text, i);
            result.append(text.substr(i, n));   // kept and not read as a marker
            i += n;
        }
    }
    return result;
}

rtl::String StripHotkey(rtl::StringView text)
{
    return StripHotkey(text, rtl::SysLocaleFarEast());
}

bool AnsiSameCaption(rtl::StringView A, rtl::StringView B)
{
    return rtl::SameText(StripHotkey(A), StripHotkey(B));
}

rtl::String GetHotkey(rtl::StringView text)
{
    rtl::String hotkey;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'&' || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        rtl::Char next = text[i + 1];
        if (next == u'&') {
            i += 2;   // a literal ampersand
            continue;
        }
        if (!rtl::IsSurrogate(next))
            hotkey.assign(1, next);
        i += 1 + CharUnits(text, i + 1);
    }
    return hotkey;
}

}
