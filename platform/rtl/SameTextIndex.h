// Numbers kept by name, names compared as SameText compares them (case folded), found
// in constant time for names of ASCII characters alone. A name beyond ASCII is compared
// with the others one by one, as case folding may make it equal to an ASCII name ("K",
// the Kelvin sign, to "k").
#pragma once

#include "platform/rtl/String.h"

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rtl {

class TSameTextIndex {
public:
    static constexpr size_t npos = size_t(-1);

    // The number kept for a name that SameText-equals `name`; npos for none.
    size_t Find(StringView name) const;
    // Keeps `value` for `name` unless a SameText-equal name is kept already; returns the
    // number kept for the name (`value` when it is new).
    size_t Add(StringView name, size_t value);

private:
    std::unordered_map<String, size_t> FAscii; // by lower-case name
    std::vector<std::pair<String, size_t>> FOther;
};

}
