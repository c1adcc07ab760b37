// Layers holding a bitmap, rectangles of drawing contexts, bitmaps as native images.
#include "platform/fmx/Bitmap.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Layers.h"
#include "vlmac/Units.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vlmac;

namespace {

class Layers : public ::testing::Test {
protected:
    // Each test runs between InitializeUnits and FinalizeUnits.
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

}

TEST_F(Layers, ALayerKeepsTheBitmapAndIsPlacedAtPoints)
{
    TBitmap sprite(2, 2);
    sprite.Clear(0x0000FF);
    TBitmap target(8, 4);
    target.Clear(0xFFFFFF);
    fmx::TCanvas& canvas = target.Canvas();
    canvas.BeginScene();
    TCGLayerObject layer(canvas, sprite);
    // A 2x2 sprite placed at (1,1) covers (1,1) to (2,2), so (3,3) stays white, and placed at
    // (5,0) it covers columns 5 and 6, so (6,1) turns blue and (4,0) stays white.
    TCanvasCHelper::DrawLayerAtPoint(canvas, 1, 1, layer, 1);
    TCanvasCHelper::DrawLayerAtPoint(canvas, 5, 0, layer, 1);
    canvas.EndScene();
    EXPECT_EQ(target.GetPixels(1, 1), 0x0000FF);
    EXPECT_EQ(target.GetPixels(2, 2), 0x0000FF);
    EXPECT_EQ(target.GetPixels(3, 3), 0xFFFFFF);
    EXPECT_EQ(target.GetPixels(6, 1), 0x0000FF);
    EXPECT_EQ(target.GetPixels(4, 0), 0xFFFFFF);
    target.ScanLineDone();
    // Outside a scene the layer cannot be placed.
    EXPECT_THROW(TCanvasCHelper::DrawLayerAtPoint(canvas, 0, 0, layer, 1), rtl::EAssertionFailed);
}

TEST_F(Layers, ContextRectanglesRoundAndInfiniteOnesAreEmpty)
{
    // A CGRect holds an origin and a size: 1.4 and 2.6 round to (1,3), and adding the size 10x5
    // gives a right edge of 11 and a bottom edge of 8; an infinite rectangle gives an empty TRect.
    EXPECT_EQ(CGRectToRect({ 1.4, 2.6, 10, 5 }), (rtl::TRect { 1, 3, 11, 8 }));
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CGRectToRect({ -inf, 0, inf, 10 }), (rtl::TRect {}));
    // Going the other way, the rectangle {1, 2, 4, 8} becomes origin (1,2) with width 3 and height
    // 6.
    EXPECT_EQ(RectToCGRect({ 1, 2, 4, 8 }), (CGRect { 1, 2, 3, 6 }));
    EXPECT_EQ(MakeCGRect(1, 2, 3, 4), (CGRect { 1, 2, 3, 4 }));
}

TEST_F(Layers, NativeImagesAreStraightRgbaWithTheTransparentColourCleared)
{
    TBitmap bitmap(3, 1);
    bitmap.Clear(0xFFFFFF);
    bitmap.SetPixels(1, 0, 0x0000FF);
    bitmap.ScanLineDone();
    GdkPixbuf* image = BitmapToNSImage(bitmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(image), 3);
    EXPECT_TRUE(gdk_pixbuf_get_has_alpha(image));
    // The pixels are four bytes each, so byte 4 is pixel 1's red channel and byte 7 is its alpha.
    const guchar* p = gdk_pixbuf_get_pixels(image);
    EXPECT_EQ(p[4], 0xFF);   // red, opaque
    EXPECT_EQ(p[7], 0xFF);
    g_object_unref(image);
    // Transparent with white as its colour: every white pixel goes.
    bitmap.SetTransparentColor(0xFFFFFF);
    bitmap.SetTransparent(true);
    image = BitmapToNSImage(bitmap);
    p = gdk_pixbuf_get_pixels(image);
    // The white pixels 0 and 2 get alpha 0 and have their colour bytes zeroed too, while the red
    // pixel 1 keeps alpha 0xFF.
    EXPECT_EQ(p[3], 0);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[7], 0xFF);
    EXPECT_EQ(p[11], 0);
    g_object_unref(image);
}
