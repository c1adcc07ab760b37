// VLMac.MacImports: exported symbols of shared libraries, and the platform constants that
// other modules look up by name.
#pragma once

#include "platform/rtl/String.h"

namespace vlmac {

// Loads the library, looks the symbol up, unloads the library again and returns the
// address; nil when either is missing. Only meaningful for libraries the program links
// anyway (they stay mapped, so the address stays valid).
void* GetFrameworkSymbol(rtl::StringView frameworkPath, rtl::StringView symbolName);

// The value of a string constant exported by a platform framework, from our own table
// (there are no such frameworks here); empty when the table lacks it.
rtl::String FrameworkStringConstant(rtl::StringView frameworkPath, rtl::StringView symbolName);

// The colour-space name that image representations are made with.
rtl::String NSDeviceRGBColorSpace();
// Keys of the thumbnail options of image sources.
rtl::String kCGImageSourceCreateThumbnailFromImageAlways();
rtl::String kCGImageSourceCreateThumbnailFromImageIfAbsent();
rtl::String kCGImageSourceThumbnailMaxPixelSize();

}
