// VLMac.pngimage: TPngImage, a bitmap that accepts only PNG data, registered with the
// picture class for the extension "PNG".
#pragma once

#include "vlmac/MacOS/Graphics.Bitmap.h"

namespace vlmac {

RTL_EXCEPTION_CLASS(EPNGInvalidFileHeader, rtl::Exception);
RTL_EXCEPTION_CLASS(EPNGCouldNotLoadResource, rtl::Exception);

inline constexpr const char16_t* EPNGInvalidFileHeaderText =
    u"The file being read is not a valid \"Portable Network Graphics\" image because it contains an invalid "
    u"header. This file may be corrupted, try obtaining it again";
inline constexpr const char16_t* EPNGCouldNotLoadResourceText = u"The png image could not be loaded from the resource ID.";

class TPngImage : public TBitmap {
    RTL_CLASS(TPngImage, TBitmap)
public:
    using TBitmap::TBitmap;
    // An empty stream gives 1 x 1; anything not beginning with the PNG signature raises
    // EPNGInvalidFileHeader.
    void LoadFromStream(rtl::TStream& Stream) override;
    // The PNG data without a length (LoadFromStream).
    void ReadData(rtl::TStream& Stream) override;
    // The PNG data, so that ReadData reads it back.
    void WriteData(rtl::TStream& Stream) override;
    // The RT_RCDATA resource; any failure raises EPNGCouldNotLoadResource.
    void LoadFromResourceName(uintptr_t Instance, rtl::StringView Name);
};

// Start-up registers "PNG" ("Portable Network Graphics") with the picture class;
// shut-down unregisters the class.
void InitializePngImage();
void FinalizePngImage();

}
