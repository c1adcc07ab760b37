// The fixture of the drawing tests: a white bitmap whose canvas device context, taken as
// the library hands it out, has a scene open; and the message of what a call raises.
#pragma once

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

template <class E, class F>
rtl::String raised(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return u"(nothing raised)";
}

class BitmapDCTest : public ::testing::Test {
protected:
    void SetUp() override { vlmac::InitializeUnits(); }
    void TearDown() override
    {
        CloseBitmap();
        vlmac::FinalizeUnits();
    }
    // Ends the scene and frees the bitmap with its canvas.
    void CloseBitmap()
    {
        if (FCanvas)
            FCanvas->EndScene();
        FCanvas = nullptr;
        FBitmap.reset();
    }

    vlmac::HDC Open(int width, int height)
    {
        FBitmap = std::make_unique<vlmac::TBitmap>(width, height);
        FCanvas = &vlmac::AsCanvasQuartzEx(FBitmap->Canvas());
        FCanvas->BeginScene();
        FCanvas->Clear(0xFFFFFFFF);
        // A bitmap's device context as the library hands it out: the canvas's own font,
        // pen and brush selected, so that what the test selects next stays selected.
        return vlmac::TCanvasCHelper::Handle(*FCanvas);
    }
    vlmac::COLORREF Pixel(int x, int y) { return vlmac::COLORREF(FCanvas->GetPixel(x, y)); }

    std::unique_ptr<vlmac::TBitmap> FBitmap;
    vlmac::TCanvasQuartzEx* FCanvas = nullptr;
};

}
