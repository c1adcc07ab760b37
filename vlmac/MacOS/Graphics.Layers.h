// VLMac.Graphics, layers and images: a bitmap kept in a layer for repeated drawing,
// rectangles of drawing contexts, and bitmaps as images for native menus and toolbars.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"
#include "vlmac/FMXCanvasEx.h"

#include <memory>

typedef struct _GdkPixbuf GdkPixbuf;

namespace quartz {
class TLayer;
}

namespace vlmac {

class TBitmap;

// A layer made for a canvas's context holding a bitmap's picture, drawn with
// TCanvasCHelper::DrawLayerAtPoint.
class TCGLayerObject : public rtl::TObject {
    RTL_CLASS(TCGLayerObject)
public:
    // A layer of the bitmap's size like ARefCanvas's context, with the bitmap drawn at
    // (0, 0) on its own canvas.
    TCGLayerObject(fmx::TCanvas& ARefCanvas, TBitmap& Bitmap);
    ~TCGLayerObject() override;

    const quartz::TLayer* Layer() const { return FLayerRef.get(); }
    cairo_t* CGContext() const;
    TCanvasQuartzEx* Canvas() const { return FCanvas.get(); }

private:
    std::unique_ptr<quartz::TLayer> FLayerRef;
    std::unique_ptr<TCanvasQuartzEx> FCanvas;
};

// An integer rectangle of a context rectangle: (0, 0, 0, 0) when its origin is not
// finite, else its edges rounded.
rtl::TRect CGRectToRect(const CGRect& rect);

// The bitmap's pixels as a new image (straight RGBA; the caller unrefs it). Of a
// transparent bitmap, pixels of the transparent colour become fully transparent.
GdkPixbuf* BitmapToNSImage(TBitmap& ABitmap);

}
