/*
 * Looks names up as SameText compares them: ASCII names through a lower-cased hash key, all other
 * names by a linear scan.
 */
#include "platform/rtl/SameTextIndex.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace rtl {

namespace {

bool isAscii(StringView name)
{
    return std::all_of(name.begin(), name.end(), [](Char c) { return c < 0x80; });
}

}

size_t TSameTextIndex::Find(StringView name) const
{
    const bool ascii = isAscii(name);
    if (ascii)
        if (auto found = FAscii.find(LowerCase(name)); found != FAscii.end())
            return found->second;
    // Add keeps one name of each kind of equal names, so the first found is the one.
    for (const auto& [other, value] : FOther)
        if (SameText(other, name))
            return value;
    // A non-ASCII name may fold to an ASCII one, so the hashed ASCII names are also compared one
    // by one.
    if (!ascii)
        for (const auto& [lower, value] : FAscii)
            if (SameText(lower, name))
                return value;
    return npos;
}

size_t TSameTextIndex::Add(StringView name, size_t value)
{
    // For a duplicate, the first value stays and the new one is dropped.
    if (const size_t kept = Find(name); kept != npos)
        return kept;
    if (isAscii(name))
        FAscii.emplace(LowerCase(name), value);
    else
        FOther.emplace_back(String(name), value);
    return value;
}

}
