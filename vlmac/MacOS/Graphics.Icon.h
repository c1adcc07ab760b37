// VLMac.Graphics, icons: TIcon keeps the bytes of an icon file. This library has no
// icon handles, so every operation that needs one ends in EVLMACNotImplemented.
#pragma once

#include "platform/rtl/Streams.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

namespace vlmac {

// The bytes of an icon file and/or its handle, shared between icons.
class TIconImage : public TSharedImage {
    RTL_CLASS(TIconImage)
public:
    ~TIconImage() override;
    std::unique_ptr<rtl::TMemoryStream> FMemoryImage;
    rtl::TPoint FSize {};
    HICON FHandle = 0;

protected:
    void FreeHandle() override;
};

class TIcon : public TGraphic {
    RTL_CLASS(TIcon, TGraphic)
public:
    // Transparent, empty.
    TIcon();
    ~TIcon() override;

    void Assign(rtl::TPersistent* Source) override;
    void Draw(fmx::TCanvas& ACanvas, const rtl::TRect& Rect) override;
    bool GetEmpty() override;
    int32_t GetHeight() override;
    int32_t GetWidth() override;
    void SetHeight(int32_t Value) override;
    void SetWidth(int32_t Value) override;
    void SetSize(int32_t AWidth, int32_t AHeight) override;
    void SetTransparent(bool) override { }
    // The rest of the stream as the icon's bytes; a header type other than 0 or 1 raises
    // "Icon image is not valid" and leaves the icon as it was. The directory is checked
    // when the handle is made.
    void LoadFromStream(rtl::TStream& Stream) override;
    void SaveToStream(rtl::TStream& Stream) override;
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) override;
    void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& APalette) override;

    HICON GetHandle();
    void SetHandle(HICON Value);
    bool HandleAllocated() const { return FImage->FHandle != 0; }
    HICON ReleaseHandle();
    rtl::TPoint RequestedSize() const { return FRequestedSize; }
    TIconImage* Image() const { return FImage; }

private:
    void NewImage(HICON NewHandle, std::unique_ptr<rtl::TMemoryStream> NewBytes);
    void HandleNeeded();
    void ImageNeeded();
    TIconImage* FImage = nullptr;   // one reference held
    rtl::TPoint FRequestedSize {};
};


}
