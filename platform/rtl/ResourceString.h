// Resource strings: the user-visible texts of a layer, each with its built-in text,
// which a translation may rebind while the program runs (and set back).
#pragma once

#include "platform/rtl/String.h"

#include <optional>

namespace rtl {

class TResourceString {
public:
    explicit constexpr TResourceString(const char16_t* text) : FDefault(text) { }
    TResourceString(const TResourceString&) = delete;
    TResourceString& operator=(const TResourceString&) = delete;

    // The bound text, else the built-in one.
    String Get() const { return FBound ? *FBound : String(FDefault); }
    operator String() const { return Get(); }
    const char16_t* Default() const { return FDefault; }

    // A translation's text; Reset returns to the built-in one.
    void Bind(String text) { FBound = std::move(text); }
    void Reset() { FBound.reset(); }

private:
    const char16_t* FDefault;
    std::optional<String> FBound;
};

}
