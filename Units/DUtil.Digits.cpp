// DUtil [digits]: the digits of other scripts folded to ASCII.
#include "Units/DUtil.h"

#include <array>

namespace dutil {

namespace {

// First code point (the zero) of each script's ten consecutive digits.
constexpr std::array<Char, 5> kDigitZeros = {
    0x0660, // Arabic-Indic
    0x06F0, // extended Arabic-Indic (Persian, Urdu)
    0x0966, // Devanagari
    0x0BE6, // Tamil
    0x0C66, // Telugu
};

Char foldDigit(Char c)
{
    for (Char zero : kDigitZeros)
        if (c >= zero && c <= zero + 9)
            return static_cast<Char>(u'0' + (c - zero));
    return c;
}

}

String FoldScriptDigits(StringView text)
{
    String out(text);
    for (Char& c : out)
        c = foldDigit(c);
    return out;
}

}
