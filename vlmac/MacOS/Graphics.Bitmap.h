// VLMac.Graphics, the bitmap: the VCL-style bitmap TBitmap over a platform bitmap, with
// the reference-counted image record behind it.
// A TBitmap's canvas is its platform bitmap's canvas (a TCanvasQuartzEx, so it hands out
// a device context); its HBITMAP is the bitmap itself entered in the GDI table (type 5).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Events.h"
#include "platform/rtl/SysUtils.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Graphic.h"
#include "vlmac/WinInternal.h"

#include <memory>

namespace fmx {
class TBitmap;
class TBitmapData;
class TCanvas;
enum class TMapAccess : uint8_t;
enum class TPixelFormat : uint8_t;
}
namespace rtl {
class TFiler;
class TStream;
}

namespace vlmac {

// A reference-counted image record.
class TSharedImage : public rtl::TObject {
    RTL_CLASS(TSharedImage)
public:
    void Reference() { ++FRefCount; }
    // Accepts null; the last release frees what the image holds, then the image.
    static void Release(TSharedImage* image);
    int32_t RefCount() const { return FRefCount; }

protected:
    virtual void FreeHandle() = 0;

private:
    int32_t FRefCount = 0;
};

class TBitmap;

// The pixels and handles of one TBitmap.
class TBitmapImage : public TSharedImage {
    RTL_CLASS(TBitmapImage)
public:
    // A 1 x 1 platform bitmap.
    TBitmapImage();
    ~TBitmapImage() override;

    std::unique_ptr<fmx::TBitmap> FMXBitmap;
    HBITMAP FMaskHandle = 0;   // owned: deleted from the table with the image
    HBITMAP FHandle = 0;       // the owning TBitmap's own handle: only let go

protected:
    // Frees the platform bitmap, lets the bitmap's handle go and deletes the mask.
    void FreeHandle() override;
};

RTL_EXCEPTION_CLASS(EProgrammerNotFound, rtl::Exception);
RTL_EXCEPTION_CLASS(EPixelFormatError, rtl::Exception);

enum class TBitmapHandleType : uint8_t { bmDIB, bmDDB };
enum class TTransparentMode : uint8_t { tmAuto, tmFixed };
enum class TAlphaFormat : uint8_t { afIgnored, afDefined, afPremultiplied };
enum class TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// The VCL-style bitmap: one platform bitmap with a canvas and a handle.
class TBitmap : public TGraphic, public ISelfEnteredObject {
    RTL_CLASS(TBitmap, TGraphic)
public:
    // 1 x 1, empty; no handle and no canvas yet.
    TBitmap();
    TBitmap(int32_t AWidth, int32_t AHeight);
    // Lets the handle go from the table (unless the table is freeing the bitmap).
    ~TBitmap() override;

    void Assign(rtl::TPersistent* Source) override;
    void AssignTo(rtl::TPersistent* Dest) override;
    bool GetEmpty() override;
    int32_t GetHeight() override;
    int32_t GetWidth() override;
    void SetHeight(int32_t Value) override;
    void SetWidth(int32_t Value) override;
    // Resizes the platform bitmap keeping its canvas object and its open scenes; the
    // pixels become transparent, or opaque black when a dimension was 0 (made 1).
    void SetSize(int32_t AWidth, int32_t AHeight) override;

    // The platform bitmap's canvas (a TCanvasQuartzEx, whose Monochrome follows ours).
    fmx::TCanvas& Canvas();
    // The bitmap's own handle (type 5), entered on first use; 0 when the table is full.
    HBITMAP Handle();
    void HandleReleased(DWORD handle) override;
    TBitmapHandleType GetHandleType() const { return FHandleType; }
    virtual void SetHandleType(TBitmapHandleType Value) { FHandleType = Value; }
    // PixelFormat is pf1bit, so False for every platform bitmap here.
    bool GetMonochrome() { return GetPixelFormat() == TPixelFormat::pf1bit; }
    void SetMonochrome(bool Value) { FMonochrome = Value; }
    // The platform's 32-bit pixels read as pf24bit; setting changes nothing.
    TPixelFormat GetPixelFormat() { return TPixelFormat::pf24bit; }
    void SetPixelFormat(TPixelFormat) { }
    bool HasOSXStdPixelFormat() const { return true; }

    fmx::TBitmap& FMXBitmap() const;
    // The platform bitmap's scale: 1.0 for a new bitmap.
    float GetRetinaScale() const;
    void SetRetinaScale(float Value);
    // The platform bitmap's own map (RGBA bytes, top row first) and unmap, for callers
    // that manage a map themselves.
    bool Map(fmx::TMapAccess Access, fmx::TBitmapData& Data);
    void Unmap(fmx::TBitmapData& Data);

    // ---- pixels (Graphics.Pixels.cpp) ----
    // A pixel map opened by GetScanline, GetPixels or SetPixels stays open until
    // ScanLineDone (or SetSize); freeing the bitmap with it open raises
    // "Unbalanced call to ScanLine / ScanLine Done" from BeforeDestruction, after
    // closing it.
    void BeforeDestruction() override;
    // The start of the row's RGBA bytes; a row outside 0..Height-1 raises
    // EInvalidGraphicOperation "Scan line index out of range".
    uint8_t* GetScanline(int32_t Row);
    // Writes the pixels back and closes the map; nothing when none is open.
    void ScanLineDone();
    // CLR_INVALID outside the bitmap; writes outside do nothing.
    TColor GetPixels(int32_t X, int32_t Y);
    void SetPixels(int32_t X, int32_t Y, TColor Value);
    // 4: the platform's bytes per pixel of its format.
    int32_t BytesPerPixel() const;
    // The platform pixel format (RGBA).
    fmx::TPixelFormat FMXPixelFormat() const;
    // Opaque in the colour; Clear() is opaque black; ClearMakeTransparent transparent.
    void Clear(TColor Color = 0);
    void ClearMakeTransparent();
    // Draws the bitmap scaled into the rectangle; a transparent bitmap leaves out the
    // pixels of its transparent colour.
    void Draw(fmx::TCanvas& ACanvas, const rtl::TRect& Rect) override;
    // The colour set, white for a monochrome bitmap, else the bottom-left pixel; always
    // with 0x02000000 added.
    TColor GetTransparentColor();
    // clDefault goes back to tmAuto, any other colour makes the mode tmFixed.
    void SetTransparentColor(TColor Value);
    TTransparentMode GetTransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode Value);
    bool TransparentColorStored() const { return FTransparentMode == TTransparentMode::tmFixed; }
    TAlphaFormat GetAlphaFormat() const { return FAlphaFormat; }
    // The mask (built once, for the transparent colour of that moment).
    virtual HBITMAP GetMaskHandle();
    HBITMAP MaskHandle() { return GetMaskHandle(); }
    // The bitmap becomes its own mask for the colour.
    void Mask(TColor TransparentColor);
    // Pixel blocks between bitmaps of the same bytes per pixel (EPixelFormatError else).
    void DrawBitmap(int32_t X, int32_t Y, TBitmap& Bitmap);
    void DrawBlock(int32_t X, int32_t Y, int32_t AWidth, int32_t AHeight, TBitmap& SrcBitmap, int32_t SrcX,
        int32_t SrcY);
    void CopyFromBitmap(TBitmap& Source, const rtl::TRect& SrcRect, int32_t DstX, int32_t DstY);

    // ---- streams, files, clipboard and resources (Graphics.BitmapStreams.cpp) ----
    // Decoding failures raise with the decoder's reason and leave the pixels as they were.
    void LoadFromStream(rtl::TStream& Stream) override;
    // Size 0: 1 x 1. Otherwise the image in the next Size bytes (at most to the stream's
    // end) is decoded: palette BMPs by the own reader, the rest by the platform.
    void ReadBitmapStream(rtl::TStream& Stream, int64_t Size);
    // A 32-bit length, then that many bytes of image (ReadBitmapStream).
    void ReadData(rtl::TStream& Stream) override;
    // The length, then the image as SaveToStream writes it, so ReadData reads it back.
    void WriteData(rtl::TStream& Stream) override;
    // BMP.
    void SaveToStream(rtl::TStream& Stream) override;
    void SaveToStreamPng(rtl::TStream& Stream);
    void SaveToStreamJPG(rtl::TStream& Stream);
    // Up to 256 colours exactly; alpha below 128 is transparent, the rest opaque.
    void SaveToStreamGIF(rtl::TStream& Stream);
    void SaveToStreamBMP(rtl::TStream& Stream);
    // The encoder is chosen by the file's extension (PNG for unknown ones).
    void SaveToFile(const rtl::String& Filename) override;
    // CF_BITMAP (2) only, with data: any image the platform decodes; else
    // EInvalidGraphic "Unsupported clipboard format".
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) override;
    // Format 2 and a moveable block with the PNG bytes.
    void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& APalette) override;
    // An RT_BITMAP resource (a BMP without file header) when there is one, else the
    // RT_RCDATA resource of the name (EResNotFound when missing).
    void LoadFromResourceName(uintptr_t Instance, rtl::StringView ResName);
    // The resource named "#" and the decimal number.
    void LoadFromResourceID(uintptr_t Instance, int32_t ResID);
    // A bitmap resource's bytes (info header, colour table, rows) given a file header;
    // a header, colour table or size that does not fit the bytes raises EInvalidGraphic
    // "Bitmap image is not valid".
    void LoadDIBResource(rtl::TStream& Stream, int64_t ImageSize);
    // The image file scaled down to fit (aspect kept, never enlarged); UseEmbedded fits
    // the longest side to Round(max(AFitWidth, AFitHeight)). An unreadable file leaves an
    // empty (0 x 0) bitmap.
    void LoadThumbnailFromFile(const rtl::String& AFileName, float AFitWidth, float AFitHeight, bool UseEmbedded);
    void Dormant() { }
    // Saves the bitmap as PNG into a new file of a unique name in the temporary folder
    // (created exclusively) and prints a time-stamped line naming it.
    void DebugSave();

private:
    void MaskHandleNeeded();
    fmx::TBitmapData& openMap();
    std::unique_ptr<fmx::TBitmapData> FMap;
    bool FMaskBitsValid = false;
    bool FMaskValid = false;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
    TAlphaFormat FAlphaFormat = TAlphaFormat::afIgnored;

    TBitmapHandleType FHandleType = TBitmapHandleType::bmDIB;
    TBitmapImage* FImage = nullptr;   // one reference held
    bool FMonochrome = false;
    bool FSizeIsZero = false;
};

// A bitmap that the file extensions "jpg" and "jpeg" name.
class TJPEGImage : public TBitmap {
    RTL_CLASS(TJPEGImage, TBitmap)
public:
    using TBitmap::TBitmap;
};

// The bitmaps the Win32-style bitmap functions make; the GDI table owns them.
class TBitmapImpl : public TBitmap {
    RTL_CLASS(TBitmapImpl, TBitmap)
public:
    using TBitmap::TBitmap;
};

// The mask of the bitmap behind the handle: a new bitmap (owned by the table through the
// handle returned) with 0xFF0000FF where the pixel is the colour (opaque), else
// 0xFF000000, as little-endian RGBA words.
HBITMAP CreateMaskBitmap(HBITMAP Bitmap, TColor Color);

// The row size of pixels at a bit depth, padded to the alignment in bits.
int32_t BytesPerScanline(int32_t PixelsPerScanline, int32_t BitsPerPixel, int32_t Alignment);

// PixelFormatBytes (format) of the platform formats is the platform's own table
// (platform/fmx/Bitmap.h), found through the format's type.

// The lock TBitmap::Assign holds while it copies pixels.
std::recursive_mutex& BitmapImageLock();

// The canvas's RequiredState; a canvas of another class raises the invalid-cast error.
void CanvasRequiredState(fmx::TCanvas& ACanvas, TCanvasState State);

}
