// A bitmap: 32-bit pixels (a cairo image surface) with a canvas to draw on them.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/native/Window.h"

#include <vector>

namespace fmx {

// The pixel formats of platform bitmaps. A bitmap here is always RGBA.
enum class TPixelFormat : uint8_t {
    None, RGB, RGBA, BGR, BGRA, RGBA16, BGR_565, BGRA4, BGR4, BGR5_A1, BGR5, BGR10_A2, RGB10_A2, L, LA, LA4, L16, A,
    R16F, RG16F, RGBA16F, R32F, RG32F, RGBA32F,
};
// Bytes one pixel of the format takes (0 for None).
int PixelFormatBytes(TPixelFormat format);

enum class TMapAccess : uint8_t { Read, Write, ReadWrite };

// Pixels of a bitmap opened by Map: RGBA bytes (R first in memory, so a pixel read as a
// little-endian word is 0xAABBGGRR), not premultiplied, top row first, rows of Pitch
// bytes. They are a copy: Unmap writes them back unless the access was Read. A fully
// transparent pixel keeps no colour once written back (it reads 0 again).
class TBitmapData {
public:
    int Width = 0;
    int Height = 0;
    TPixelFormat PixelFormat = TPixelFormat::None;
    int Pitch = 0;
    uint8_t* Data = nullptr;
    // The pixel as 0xAARRGGBB; Null outside.
    TAlphaColor GetPixel(int x, int y) const;
    // Nothing outside.
    void SetPixel(int x, int y, TAlphaColor color);
    int BytesPerPixel() const { return PixelFormatBytes(PixelFormat); }
    bool Mapped() const { return Data != nullptr; }

private:
    friend class TBitmap;
    std::vector<uint8_t> FBuffer;
    TMapAccess FAccess = TMapAccess::Read;
};

class TBitmap : public rtl::TPersistent {
    RTL_CLASS(TBitmap)
public:
    // Transparent black pixels; 0 x 0 holds none.
    TBitmap(int width, int height);
    // Takes over the pixels of a surface (a window capture); null gives an empty bitmap.
    explicit TBitmap(native::TSurfacePtr surface);
    // Canvases still bound to the bitmap are left without one (and without context).
    ~TBitmap() override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool IsEmpty() const { return FWidth == 0 || FHeight == 0; }
    // New transparent pixels of the size. The canvas object stays: it and every other
    // canvas bound to the bitmap draw on the new pixels, with as many scenes open as
    // before.
    void SetSize(int width, int height);
    // Takes the size and the pixels of another bitmap (canvases stay, as for SetSize).
    void CopyFrom(const TBitmap& source);
    void Assign(rtl::TPersistent* source) override;

    // The canvas on the pixels, made through the canvas manager on first use.
    TCanvas& Canvas();
    // The canvas when one was made, else null.
    TCanvas* CanvasIfMade() const { return FCanvas.get(); }

    // The colour of a pixel, not premultiplied; Null outside the bitmap.
    TAlphaColor GetPixel(int x, int y) const;
    void Clear(TAlphaColor color);

    TPixelFormat PixelFormat() const { return TPixelFormat::RGBA; }
    // Pixels per unit of size on a high-resolution screen, 1.0 when made. Kept for the
    // bitmap's users: this system's screens draw at one pixel per unit, so nothing here
    // scales by it.
    float BitmapScale() const { return FBitmapScale; }
    void SetBitmapScale(float value) { FBitmapScale = value; }
    // Opens the pixels; false for an empty bitmap (data stays unmapped).
    bool Map(TMapAccess access, TBitmapData& data);
    // Writes mapped pixels back (unless read only) and closes the map; nothing for data
    // that is not mapped.
    void Unmap(TBitmapData& data);

    // Writes an image file, the encoder chosen by the extension (".jpg", ".jpeg", ".bmp",
    // ".gif"; PNG for any other); EFCreateError when it cannot be written or the bitmap
    // is empty.
    void SaveToFile(const rtl::String& fileName) const;

    // The surface, for layers that draw with cairo directly; null when empty.
    cairo_surface_t* Surface() const { return FSurface.get(); }

private:
    friend class TCanvas;
    void adoptSurface(native::TSurfacePtr surface);
    void unbindCanvas(TCanvas* canvas);

    int FWidth = 0;
    int FHeight = 0;
    float FBitmapScale = 1.0f;
    native::TSurfacePtr FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    // Every canvas drawing on these pixels, the own one included (not owned).
    std::vector<TCanvas*> FBoundCanvases;
};

}
