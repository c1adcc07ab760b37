/*
 * Looks up exported symbols of shared libraries through the dynamic loader, and answers platform
 * string constants from a fixed table instead of from the frameworks. GetFrameworkSymbol opens the
 * library, resolves the name and closes it again. FrameworkStringConstant searches the table by
 * framework path and symbol together. The four named accessors each ask the table for their own
 * entry, so a missing entry yields an empty string.
 */
#include "vlmac/MacImports.h"

#include <array>
#include <dlfcn.h>

namespace vlmac {

namespace {

constexpr const char16_t* appKit = u"/System/Library/Frameworks/AppKit.framework/AppKit";
constexpr const char16_t* applicationServices =
    u"/System/Library/Frameworks/ApplicationServices.framework/ApplicationServices";

struct TFrameworkConstant {
    const char16_t* framework;
    const char16_t* symbol;
    const char16_t* value;
};

// Each string constant's value is its own name, as the frameworks define them.
constexpr std::array<TFrameworkConstant, 4> frameworkConstants = { {
    { appKit, u"NSDeviceRGBColorSpace", u"NSDeviceRGBColorSpace" },
    { applicationServices, u"kCGImageSourceCreateThumbnailFromImageAlways",
      u"kCGImageSourceCreateThumbnailFromImageAlways" },
    { applicationServices, u"kCGImageSourceCreateThumbnailFromImageIfAbsent",
      u"kCGImageSourceCreateThumbnailFromImageIfAbsent" },
    { applicationServices, u"kCGImageSourceThumbnailMaxPixelSize", u"kCGImageSourceThumbnailMaxPixelSize" },
} };

}

void* GetFrameworkSymbol(rtl::StringView frameworkPath, rtl::StringView symbolName)
{
    // The path is converted to the system's form; a library that cannot be opened gives nullptr
    // without any symbol lookup.
    void* library = ::dlopen(rtl::ToSystemPath(frameworkPath).c_str(), RTLD_LAZY);
    if (!library)
        return nullptr;
    // The handle is closed right after the lookup, so the address stays usable only while some
    // other reference keeps the library loaded.
    void* address = ::dlsym(library, rtl::ToUtf8(symbolName).c_str());
    ::dlclose(library);
    return address;
}

rtl::String FrameworkStringConstant(rtl::StringView frameworkPath, rtl::StringView symbolName)
{
    // Both the path and the symbol must match; a known symbol asked for under another framework
    // path is not found.
    for (const TFrameworkConstant& constant : frameworkConstants)
        if (frameworkPath == constant.framework && symbolName == constant.symbol)
            return constant.value;
    return {};
}

rtl::String NSDeviceRGBColorSpace()
{
    return FrameworkStringConstant(appKit, u"NSDeviceRGBColorSpace");
}

rtl::String kCGImageSourceCreateThumbnailFromImageAlways()
{
    return FrameworkStringConstant(applicationServices, u"kCGImageSourceCreateThumbnailFromImageAlways");
}

rtl::String kCGImageSourceCreateThumbnailFromImageIfAbsent()
{
    return FrameworkStringConstant(applicationServices, u"kCGImageSourceCreateThumbnailFromImageIfAbsent");
}

rtl::String kCGImageSourceThumbnailMaxPixelSize()
{
    return FrameworkStringConstant(applicationServices, u"kCGImageSourceThumbnailMaxPixelSize");
}

}
