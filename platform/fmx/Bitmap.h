// A bitmap: 32-bit pixels (a cairo image surface) with a canvas to draw on them.
#pragma once

#include "platform/fmx/Canvas.h"
#include "platform/native/Window.h"

#include <vector>

namespace fmx {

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

    // Writes a PNG file; EFCreateError when it cannot be written or the bitmap is empty.
    void SaveToFile(const rtl::String& fileName) const;

    // The surface, for layers that draw with cairo directly; null when empty.
    cairo_surface_t* Surface() const { return FSurface.get(); }

private:
    friend class TCanvas;
    void adoptSurface(native::TSurfacePtr surface);
    void unbindCanvas(TCanvas* canvas);

    int FWidth = 0;
    int FHeight = 0;
    native::TSurfacePtr FSurface;
    std::unique_ptr<TCanvas> FCanvas;
    // Every canvas drawing on these pixels, the own one included (not owned).
    std::vector<TCanvas*> FBoundCanvases;
};

}
