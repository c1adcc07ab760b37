// The platform canvas's shapes, bitmap drawing, clearing, clip sets and blend modes, the
// bitmap's pixel map, and the images and layers of drawing contexts.
#include "platform/fmx/Bitmap.h"
#include "platform/quartz/Image.h"
#include "tests/fmx/PlatformTest.h"

#include <cairo.h>

using namespace fmx;

namespace {

// A bitmap with a scene open on its canvas, filled with one colour.
struct TScene {
    // Bitmap is declared before Canvas, so it is built first and Canvas can bind to its canvas;
    // swapping the two member declarations would bind Canvas to a bitmap that does not exist yet.
    explicit TScene(int width, int height, TAlphaColor background = TAlphaColors::White)
        : Bitmap(width, height), Canvas(Bitmap.Canvas())
    {
        // The scene stays open for the whole life of the object, and the tests read pixels with
        // GetPixel while it is still open.
        Canvas.BeginScene();
        Canvas.Clear(background);
    }
    // Closes the scene the constructor opened, so each TScene leaves its canvas balanced.
    ~TScene() { Canvas.EndScene(); }
    TBitmap Bitmap;
    TCanvas& Canvas;
};

}

TEST(CanvasShapes, PolygonsFillInsideAndStrokeTheOutline)
{
    TScene s(12, 12);
    s.Canvas.Fill().Color = TAlphaColors::Red;
    s.Canvas.FillPolygon({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
    EXPECT_EQ(s.Bitmap.GetPixel(5, 5), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(10, 5), TAlphaColors::White);
    // Through pixel centres, a one-pixel outline covers whole pixels and fills nothing.
    s.Canvas.Stroke().Color = TAlphaColors::Blue;
    // The half-pixel offset puts a 1-pixel stroke exactly on columns and rows 1 and 8, so those
    // edge pixels turn fully blue. DrawPolygon only strokes, so the red fill at (5,5) stays.
    s.Canvas.DrawPolygon({ { 1.5f, 1.5f }, { 8.5f, 1.5f }, { 8.5f, 8.5f }, { 1.5f, 8.5f } });
    EXPECT_EQ(s.Bitmap.GetPixel(1, 5), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(8, 8), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(5, 5), TAlphaColors::Red);
    // An open line does not close back to its start; one point draws nothing.
    s.Canvas.Stroke().Color = TAlphaColors::Black;
    // The line runs along row 11 and then up to (11.5, 10.5). A closing segment back to (0.5,
    // 11.5) would cross row 10 diagonally and touch (6,10), which must stay white.
    s.Canvas.DrawPolyline({ { 0.5f, 11.5f }, { 11.5f, 11.5f }, { 11.5f, 10.5f } });
    EXPECT_EQ(s.Bitmap.GetPixel(6, 11), TAlphaColors::Black);
    EXPECT_EQ(s.Bitmap.GetPixel(6, 10), TAlphaColors::White);
    // A polygon of one point leaves (6,6) with the red of the earlier fill.
    s.Canvas.DrawPolygon({ { 6.5f, 6.5f } });
    EXPECT_EQ(s.Bitmap.GetPixel(6, 6), TAlphaColors::Red);
}

TEST(CanvasShapes, RoundedRectanglesLeaveTheirCornersAndSquareOnesDoNot)
{
    TScene s(20, 20);
    s.Canvas.Fill().Color = TAlphaColors::Red;
    // With a radius of 6 the corner pixel (0,0) lies outside the arc, while the edge midpoints
    // (10,0) and (0,10) are still covered.
    s.Canvas.FillRect(RectF(0, 0, 20, 20), 6, 6, AllCorners);
    EXPECT_EQ(s.Bitmap.GetPixel(0, 0), TAlphaColors::White);
    EXPECT_EQ(s.Bitmap.GetPixel(19, 19), TAlphaColors::White);
    EXPECT_EQ(s.Bitmap.GetPixel(10, 0), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(0, 10), TAlphaColors::Red);
    // Only the top-left corner round.
    s.Canvas.Clear(TAlphaColors::White);
    s.Canvas.FillRect(RectF(0, 0, 20, 20), 6, 6, TopLeft);
    EXPECT_EQ(s.Bitmap.GetPixel(0, 0), TAlphaColors::White);
    EXPECT_EQ(s.Bitmap.GetPixel(19, 0), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(19, 19), TAlphaColors::Red);
    // The outline runs on the rectangle given, its corners cut off.
    s.Canvas.Clear(TAlphaColors::White);
    // The stroke colour is not set here, so the default black stroke is expected. The 0.5 inset
    // puts the outline on the edge pixels, and the interior stays white.
    s.Canvas.DrawRect(RectF(0.5f, 0.5f, 19.5f, 19.5f), 4, 4, AllCorners);
    EXPECT_EQ(s.Bitmap.GetPixel(10, 0), TAlphaColors::Black);
    EXPECT_EQ(s.Bitmap.GetPixel(0, 0), TAlphaColors::White);
    EXPECT_EQ(s.Bitmap.GetPixel(10, 10), TAlphaColors::White);
}

TEST(CanvasBitmaps, DrawBitmapScalesCutsAndReadsItsOwnPixelsAsTheyWere)
{
    TBitmap source(4, 4);
    source.Clear(TAlphaColors::Red);
    {
        TCanvas& c = source.Canvas();
        c.BeginScene();
        c.Fill().Color = TAlphaColors::Blue;
        // Source columns 0 and 1 stay red, and columns 2 and 3 become blue.
        c.FillRect(RectF(2, 0, 4, 4));   // left half red, right half blue
        c.EndScene();
    }
    TScene s(16, 8);
    // The whole source doubled, without smoothing.
    s.Canvas.DrawBitmap(source, RectF(0, 0, 4, 4), RectF(0, 0, 8, 8), 1, true);
    EXPECT_EQ(s.Bitmap.GetPixel(0, 0), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(3, 7), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(4, 0), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(7, 7), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(8, 0), TAlphaColors::White);
    // The right half only, unscaled and smoothed: the padded edge keeps it blue.
    s.Canvas.DrawBitmap(source, RectF(2, 0, 4, 4), RectF(8, 0, 10, 4), 1, false);
    EXPECT_EQ(s.Bitmap.GetPixel(8, 0), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(9, 3), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(10, 0), TAlphaColors::White);
    // At half opacity over white.
    s.Canvas.DrawBitmap(source, RectF(0, 0, 1, 1), RectF(12, 0, 13, 1), 0.5f);
    const TAlphaColor half = s.Bitmap.GetPixel(12, 0);
    EXPECT_EQ(half >> 24, 0xFFu);
    EXPECT_NEAR(int(half >> 8 & 0xFF), 128, 1);
    // A bitmap drawn onto itself, shifted: every pixel comes from the old picture.
    s.Canvas.DrawBitmap(s.Bitmap, RectF(0, 0, 8, 8), RectF(1, 0, 9, 8), 1, true);
    EXPECT_EQ(s.Bitmap.GetPixel(4, 0), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(5, 0), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(8, 0), TAlphaColors::Blue);
}

TEST(CanvasBitmaps, ClearRectLeavesATransparentHole)
{
    TScene s(6, 6, TAlphaColors::Red);
    // The rectangle's right and bottom are exclusive, so pixels 1 and 2 are cleared and pixel 3
    // keeps its red.
    s.Canvas.ClearRect(RectF(1, 1, 3, 3));
    EXPECT_EQ(s.Bitmap.GetPixel(1, 1), TAlphaColors::Null);
    EXPECT_EQ(s.Bitmap.GetPixel(2, 2), TAlphaColors::Null);
    EXPECT_EQ(s.Bitmap.GetPixel(3, 3), TAlphaColors::Red);
}

TEST(CanvasClip, ASetOfRectanglesReplacesTheClipInsideTheSavedState)
{
    TScene s(10, 10);
    s.Canvas.SaveState();
    s.Canvas.IntersectClipRect(RectF(0, 0, 5, 10));   // the enclosing state's clip
    s.Canvas.SaveState();
    s.Canvas.IntersectClipRect(RectF(0, 0, 1, 1));
    // Replaces the 1 x 1 clip, but the left half of the enclosing state still holds.
    s.Canvas.SetClipRects({ RectF(0, 0, 2, 2), RectF(3, 0, 10, 2) });
    s.Canvas.Fill().Color = TAlphaColors::Red;
    s.Canvas.FillRect(RectF(0, 0, 10, 10));
    // One RestoreState for each SaveState. The fill was already drawn, so restoring does not undo
    // its pixels.
    s.Canvas.RestoreState();
    s.Canvas.RestoreState();
    EXPECT_EQ(s.Bitmap.GetPixel(1, 1), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(2, 1), TAlphaColors::White);   // between the two
    EXPECT_EQ(s.Bitmap.GetPixel(4, 1), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(6, 1), TAlphaColors::White);   // outside the enclosing clip
    EXPECT_EQ(s.Bitmap.GetPixel(1, 3), TAlphaColors::White);
}

TEST(CanvasBlend, DifferenceWithWhiteInvertsAndTwiceRestores)
{
    TScene s(4, 1, 0xFF102030);
    s.Canvas.SetBlendMode(TBlendMode::Difference);
    EXPECT_EQ(s.Canvas.BlendMode(), TBlendMode::Difference);
    s.Canvas.Fill().Color = TAlphaColors::White;
    s.Canvas.FillRect(RectF(0, 0, 2, 1));
    // Difference takes the absolute difference per channel: 0xFF - 0x10 = 0xEF, 0xFF - 0x20 =
    // 0xDF, 0xFF - 0x30 = 0xCF. Alpha stays 0xFF.
    EXPECT_EQ(s.Bitmap.GetPixel(0, 0), 0xFFEFDFCFu);
    EXPECT_EQ(s.Bitmap.GetPixel(2, 0), 0xFF102030u);
    // A second difference with white restores the colour: 0xFF - 0xEF = 0x10, and likewise for the
    // other channels.
    s.Canvas.FillRect(RectF(0, 0, 2, 1));
    EXPECT_EQ(s.Bitmap.GetPixel(1, 0), 0xFF102030u);
    s.Canvas.SetBlendMode(TBlendMode::Normal);
    EXPECT_EQ(s.Canvas.BlendMode(), TBlendMode::Normal);
}

TEST(BitmapMap, PixelsAreStraightRgbaBytesTopRowFirstAndWrittenBack)
{
    TBitmap bitmap(3, 2);
    bitmap.Clear(0x80FF0000);   // half-transparent red
    {
        TCanvas& c = bitmap.Canvas();
        c.BeginScene();
        c.Fill().Color = 0xFF0000FF;
        c.FillRect(RectF(0, 1, 1, 2));   // bottom-left blue
        c.EndScene();
    }
    TBitmapData data;
    ASSERT_TRUE(bitmap.Map(TMapAccess::ReadWrite, data));
    EXPECT_EQ(data.PixelFormat, TPixelFormat::RGBA);
    EXPECT_EQ(data.BytesPerPixel(), 4);
    // 3 pixels x 4 bytes = 12 bytes per row, with no padding.
    EXPECT_EQ(data.Pitch, 12);
    // Red stays 255 at half alpha: the bytes are not premultiplied.
    EXPECT_EQ(data.Data[0], 0xFF);
    EXPECT_EQ(data.Data[1], 0);
    EXPECT_EQ(data.Data[2], 0);
    EXPECT_EQ(data.Data[3], 0x80);
    EXPECT_EQ(data.GetPixel(0, 1), 0xFF0000FFu);
    // The bottom row starts at byte 12. In RGBA order, byte 2 of a pixel is its blue.
    EXPECT_EQ(data.Data[12 + 2], 0xFF);   // blue byte of the bottom-left pixel
    // Column 3 lies past the width of 3, so the read gives transparent Null.
    EXPECT_EQ(data.GetPixel(3, 0), TAlphaColors::Null);
    data.SetPixel(2, 0, 0xFF00FF00);
    data.SetPixel(9, 9, 0xFFFFFFFF);   // outside: nothing
    bitmap.Unmap(data);
    // Unmap writes the pixels back and leaves the map object unmapped.
    EXPECT_FALSE(data.Mapped());
    EXPECT_EQ(bitmap.GetPixel(2, 0), 0xFF00FF00u);
    // Only the pixel set through the map changed; its neighbour keeps the half-transparent red.
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x80FF0000u);
    // A read-only map writes nothing back.
    ASSERT_TRUE(bitmap.Map(TMapAccess::Read, data));
    data.SetPixel(0, 0, TAlphaColors::White);
    bitmap.Unmap(data);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x80FF0000u);
    TBitmap empty(0, 0);
    // A bitmap of zero size has no pixels to map, so Map fails.
    EXPECT_FALSE(empty.Map(TMapAccess::Read, data));
}

TEST(BitmapMap, BytesPerPixelOfEveryFormat)
{
    const struct {
        TPixelFormat format;
        int bytes;
    } cases[] = {
        { TPixelFormat::None, 0 }, { TPixelFormat::RGB, 4 }, { TPixelFormat::RGBA, 4 }, { TPixelFormat::BGRA, 4 },
        { TPixelFormat::RGBA16, 8 }, { TPixelFormat::BGR_565, 2 }, { TPixelFormat::BGR5_A1, 2 },
        { TPixelFormat::RGB10_A2, 4 }, { TPixelFormat::L, 1 }, { TPixelFormat::LA, 2 }, { TPixelFormat::LA4, 1 },
        { TPixelFormat::A, 1 }, { TPixelFormat::R16F, 2 }, { TPixelFormat::RGBA16F, 8 }, { TPixelFormat::RG32F, 8 },
        { TPixelFormat::RGBA32F, 16 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelFormatBytes(c.format), c.bytes) << int(c.format);
    // These two checks fix the numeric values of two enumerators, so reordering the enumeration
    // fails this test.
    EXPECT_EQ(int(TPixelFormat::RGBA), 2);
    EXPECT_EQ(int(TPixelFormat::A), 17);
}

TEST(QuartzImage, ImagesAreCopiesAndPartsAreCutToTheImage)
{
    TScene s(6, 4, TAlphaColors::Red);
    s.Canvas.Fill().Color = TAlphaColors::Blue;
    s.Canvas.FillRect(RectF(3, 0, 6, 4));
    // The image is taken from the scene's drawing context as it is now: red on the left three
    // columns and blue on the right three.
    std::unique_ptr<quartz::TImage> image = quartz::TImage::CreateFromContext(s.Canvas.Context());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 6);
    EXPECT_EQ(image->Height(), 4);
    // Later drawing does not reach the image.
    s.Canvas.Clear(TAlphaColors::White);
    // The requested rectangle reaches past the image and is cut to it: width 6 - 2 = 4, height 4 -
    // 1 = 3.
    auto part = quartz::TImage::CreateWithImageInRect(*image, 2, 1, 10, 10);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Width(), 4);
    EXPECT_EQ(part->Height(), 3);
    // A rectangle that starts at the right edge has nothing left after cutting, and one of zero
    // width is refused, so both give null.
    EXPECT_FALSE(quartz::TImage::CreateWithImageInRect(*image, 6, 0, 2, 2));
    EXPECT_FALSE(quartz::TImage::CreateWithImageInRect(*image, 0, 0, 0, 2));
    // Drawn upright and unscaled into a rectangle of its size.
    part->Draw(s.Canvas.Context(), 1, 0, 4, 3);
    EXPECT_EQ(s.Bitmap.GetPixel(1, 0), TAlphaColors::Red);
    EXPECT_EQ(s.Bitmap.GetPixel(2, 2), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(4, 2), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(5, 0), TAlphaColors::White);
    EXPECT_EQ(s.Bitmap.GetPixel(1, 3), TAlphaColors::White);
    EXPECT_FALSE(quartz::TImage::CreateFromContext(nullptr));
}

TEST(QuartzLayer, ALayerIsDrawnOnceAndPlacedManyTimes)
{
    TScene s(8, 4);
    // A 2 x 2 layer made for the scene's context. A layer of zero width is refused, as the last
    // check shows.
    auto layer = quartz::TLayer::CreateWithContext(s.Canvas.Context(), 2, 2);
    ASSERT_TRUE(layer);
    // The layer is painted through its own cairo context, so the scene is untouched until the
    // layer is placed.
    cairo_set_source_rgb(layer->Context(), 0, 0, 1);
    cairo_paint(layer->Context());
    layer->DrawAtPoint(s.Canvas.Context(), 1, 1);
    // Each placement copies the same 2 x 2 pixels: at (1,1) they cover x and y 1..2, and at (5,0)
    // they cover x 5..6 and y 0..1.
    layer->DrawAtPoint(s.Canvas.Context(), 5, 0);
    EXPECT_EQ(s.Bitmap.GetPixel(1, 1), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(2, 2), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(3, 3), TAlphaColors::White);
    EXPECT_EQ(s.Bitmap.GetPixel(6, 1), TAlphaColors::Blue);
    EXPECT_EQ(s.Bitmap.GetPixel(0, 0), TAlphaColors::White);
    EXPECT_FALSE(quartz::TLayer::CreateWithContext(s.Canvas.Context(), 0, 2));
}
