// VLMac.Graphics, the graphic base: TGraphic, the base of the VCL-style images, with its
// progress event and the graphics exceptions.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Types.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <cstdint>

namespace fmx {
class TCanvas;
}
namespace rtl {
class TFiler;
class TStream;
}

namespace vlmac {

RTL_EXCEPTION_CLASS(EInvalidGraphic, rtl::Exception);
RTL_EXCEPTION_CLASS(EInvalidGraphicOperation, rtl::Exception);

enum class TProgressStage : uint8_t { psStarting, psRunning, psEnding };
using TProgressEvent = rtl::TEvent<void(rtl::TObject* Sender, TProgressStage Stage, uint8_t PercentDone,
    bool RedrawNow, const rtl::TRect& R, const rtl::String& Msg)>;

// The base of the VCL-style images. Operations a class leaves abstract raise the
// run-time library's abstract-call error.
class TGraphic : public rtl::TPersistent {
    RTL_CLASS(TGraphic, rtl::TPersistent)
public:
    TGraphic() = default;

    rtl::TNotifyEvent OnChange;
    TProgressEvent OnProgress;

    // FModified := True; OnChange with the graphic.
    virtual void Changed(rtl::TObject* Sender);
    virtual void Draw(fmx::TCanvas& ACanvas, const rtl::TRect& Rect);
    // Draw; the opacity is not used.
    virtual void DrawTransparent(fmx::TCanvas& ACanvas, const rtl::TRect& Rect, uint8_t Opacity);
    // Both empty, or of one class with equal written data.
    virtual bool Equals(TGraphic* Graphic);
    virtual bool GetEmpty();
    virtual int32_t GetHeight();
    virtual HPALETTE GetPalette() { return 0; }
    virtual bool GetTransparent() { return FTransparent; }
    virtual int32_t GetWidth();
    virtual void ReadData(rtl::TStream& Stream);
    virtual void SetHeight(int32_t Value);
    virtual void SetPalette(HPALETTE) { }
    virtual void SetTransparent(bool Value);
    virtual void SetWidth(int32_t Value);
    virtual void WriteData(rtl::TStream& Stream);
    virtual bool GetSupportsPartialTransparency() { return false; }
    // Opens the file for reading (others may read) and loads it.
    virtual void LoadFromFile(const rtl::String& Filename);
    // Creates the file and saves into it.
    virtual void SaveToFile(const rtl::String& Filename);
    virtual void LoadFromStream(rtl::TStream& Stream);
    virtual void SaveToStream(rtl::TStream& Stream);
    virtual void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette);
    virtual void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& APalette);
    // SetWidth, then SetHeight.
    virtual void SetSize(int32_t AWidth, int32_t AHeight);
    // The "Data" property (ReadData, WriteData), written when the graphic is not empty
    // (Graphics.Picture.cpp).
    void DefineProperties(rtl::TFiler& Filer) override;

    bool Empty() { return GetEmpty(); }
    int32_t Height() { return GetHeight(); }
    int32_t Width() { return GetWidth(); }
    // Empty, or narrower or lower than 2 pixels.
    bool IsReallyEmpty();
    bool GetModified() const { return FModified; }
    // True calls Changed; False only clears the flag.
    void SetModified(bool Value);
    bool GetPaletteModified() const { return FPaletteModified; }
    void SetPaletteModified(bool Value) { FPaletteModified = Value; }
    void Progress(rtl::TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
        const rtl::TRect& R, const rtl::String& Msg);

protected:
    bool FModified = false;
    bool FTransparent = false;
    bool FPaletteModified = false;
};

}
