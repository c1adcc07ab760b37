// Glyph bitmaps and image lists for the picture-button tests.
#pragma once

#include "vlmac/Controls.ImageList.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"

#include <initializer_list>
#include <memory>

namespace testsupport {

// Images of size x size side by side, each filled with its colour except for its
// bottom-left pixel, which is magenta: the see-through colour, fixed and automatic.
inline std::unique_ptr<vlmac::TBitmap> GlyphStrip(std::initializer_list<vlmac::TColor> colors, int size = 16)
{
    using namespace vlmac;
    auto bitmap = std::make_unique<TBitmap>(size * int(colors.size()), size);
    {
        TCanvasSceneScope scene(bitmap->Canvas());
        int x = 0;
        for (TColor color : colors) {
            TCanvasCHelper::Brush(bitmap->Canvas()).SetColor(color);
            TCanvasCHelper::FillRect(bitmap->Canvas(), rtl::TRect { x, 0, x + size, size });
            TCanvasCHelper::Brush(bitmap->Canvas()).SetColor(0xFF00FF);
            TCanvasCHelper::FillRect(bitmap->Canvas(), rtl::TRect { x, size - 1, x + 1, size });
            x += size;
        }
    }
    bitmap->SetTransparentColor(0xFF00FF);
    return bitmap;
}

using TOwnedImageList = std::unique_ptr<vlmac::TImageList, void (*)(vlmac::TImageList*)>;

// An image list of that image size, freed with its owner.
inline TOwnedImageList MakeImageList(int width, int height)
{
    return TOwnedImageList(vlmac::TCustomImageList::CreateSize<vlmac::TImageList>(width, height),
        [](vlmac::TImageList* list) { rtl::Free(list); });
}

}
