// The bitmap's pixels: scan lines and the pixel map, bounds, transparency and the mask,
// pixel blocks between bitmaps.
#include "platform/fmx/Bitmap.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.BitmapHelper.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/MacOS/Graphics.Patterns.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vlmac;

namespace {

class BitmapPixels : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
};

// A bitmap whose pixel (x, y) is opaque with red x and green y: every pixel tells where
// it came from.
std::unique_ptr<TBitmap> Numbered(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->SetPixels(x, y, TColor(x | y << 8));
    bitmap->ScanLineDone();
    return bitmap;
}

}

TEST_F(BitmapPixels, ScanLinesAreRgbaRowsKeptOpenUntilDone)
{
    TBitmap bitmap(3, 2);
    bitmap.Clear(0x0000FF);   // red
    uint8_t* row = bitmap.GetScanline(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], 0xFF);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[3], 0xFF);
    EXPECT_EQ(bitmap.GetScanline(0) + 12, row);   // the same map, rows of 12 bytes
    row[4] = 0;
    row[5] = 0xFF;   // pixel (1, 1) green
    bitmap.ScanLineDone();
    EXPECT_EQ(bitmap.FMXBitmap().GetPixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(bitmap.BytesPerPixel(), 4);
    EXPECT_EQ(bitmap.GetPixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(TBitmapHelper::PixelFormat(bitmap.FMXBitmap()), TPixelFormat::pf24bit);
    EXPECT_EQ(BytesPerScanline(8, 1, 16), 2);
    EXPECT_EQ(BytesPerScanline(17, 1, 16), 4);
    EXPECT_EQ(BytesPerScanline(3, 32, 32), 12);
    // A negative width: the row's low bits cleared, then divided toward zero.
    EXPECT_EQ(BytesPerScanline(-5, 8, 32), -4);
    EXPECT_EQ(BytesPerScanline(-1, 1, 16), 0);
    EXPECT_EQ(BytesPerScanline(-17, 1, 16), -2);
}

TEST_F(BitmapPixels, PixelAccessStaysInsideTheBitmap)
{
    TBitmap bitmap(4, 3);
    bitmap.Clear(0xFFFFFF);
    const struct {
        int x, y;
    } outside[] = { { -1, 0 }, { 0, -1 }, { 4, 0 }, { 0, 3 }, { INT32_MIN, 0 }, { 0, INT32_MAX } };
    for (const auto& p : outside) {
        bitmap.SetPixels(p.x, p.y, 0);
        EXPECT_EQ(bitmap.GetPixels(p.x, p.y), TColor(CLR_INVALID)) << p.x << "," << p.y;
    }
    for (int row : { -1, 3, INT32_MAX, INT32_MIN })
        EXPECT_THROW(bitmap.GetScanline(row), EInvalidGraphicOperation) << row;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(bitmap.GetPixels(x, y), 0xFFFFFF) << x << "," << y;
    bitmap.SetPixels(3, 2, 0x123456);
    EXPECT_EQ(bitmap.GetPixels(3, 2), 0x123456);
    bitmap.ScanLineDone();
    // The canvas and the entry point read the same bounds.
    EXPECT_EQ(TCanvasCHelper::Pixels(bitmap.Canvas(), 3, 2), 0x123456);
    EXPECT_EQ(GetPixel(TCanvasCHelper::Handle(bitmap.Canvas()), 4, 2), CLR_INVALID);
}

TEST_F(BitmapPixels, FreeingWithAnOpenMapRaisesAfterClosingIt)
{
    TBitmap* bitmap = rtl::New<TBitmap>(2, 2);
    bitmap->GetScanline(0)[0] = 0x11;
    try {
        rtl::Free(bitmap);   // still freed: the sanitizers see no leak
        ADD_FAILURE() << "nothing raised";
    } catch (const EProgrammerNotFound& e) {
        EXPECT_EQ(e.Message(), u"Unbalanced call to ScanLine / ScanLine Done");
    }
    // Balanced, nothing is raised; a resize closes the map first.
    TBitmap* balanced = rtl::New<TBitmap>(2, 2);
    balanced->GetScanline(1);
    balanced->SetSize(3, 3);
    EXPECT_NO_THROW(rtl::Free(balanced));
}

TEST_F(BitmapPixels, TransparentColourFollowsTheBottomLeftPixelWhileAutomatic)
{
    TBitmap bitmap(3, 3);
    bitmap.Clear(0xFFFFFF);
    bitmap.SetPixels(0, 2, 0x0000FF);
    bitmap.ScanLineDone();
    EXPECT_EQ(bitmap.GetTransparentMode(), TTransparentMode::tmAuto);
    EXPECT_EQ(bitmap.GetTransparentColor(), 0x020000FF);
    bitmap.SetTransparentColor(0x00FF00);
    EXPECT_EQ(bitmap.GetTransparentMode(), TTransparentMode::tmFixed);
    EXPECT_TRUE(bitmap.TransparentColorStored());
    EXPECT_EQ(bitmap.GetTransparentColor(), 0x0200FF00);
    bitmap.SetTransparentColor(clDefault);
    EXPECT_EQ(bitmap.GetTransparentMode(), TTransparentMode::tmAuto);
    EXPECT_EQ(bitmap.GetTransparentColor(), 0x020000FF);
    bitmap.SetTransparentMode(TTransparentMode::tmFixed);
    EXPECT_EQ(bitmap.GetTransparentColor(), 0x020000FF);
    EXPECT_EQ(bitmap.GetTransparentMode(), TTransparentMode::tmFixed);
}

TEST_F(BitmapPixels, TransparentBitmapsLeaveOutTheirColourAndMasksMarkIt)
{
    TBitmap sprite(2, 2);
    sprite.Clear(0x00FF00);        // green key
    sprite.SetPixels(1, 0, 0x0000FF);
    sprite.ScanLineDone();
    sprite.SetTransparentColor(0x00FF00);
    sprite.SetTransparent(true);
    TBitmap target(2, 2);
    target.Clear(0xFF0000);       // blue
    target.Canvas().BeginScene();
    sprite.Draw(target.Canvas(), { 0, 0, 2, 2 });
    target.Canvas().EndScene();
    EXPECT_EQ(target.GetPixels(0, 0), 0xFF0000);   // the key left out
    EXPECT_EQ(target.GetPixels(1, 0), 0x0000FF);
    target.ScanLineDone();
    // The mask: 0xFF0000FF words where the colour is, opaque black elsewhere.
    const HBITMAP mask = sprite.MaskHandle();
    TBitmap* maskBitmap = GdiTable().GetBitmap(DWORD(mask));
    ASSERT_NE(maskBitmap, nullptr);
    const uint8_t* row = maskBitmap->GetScanline(0);
    uint32_t word;
    std::memcpy(&word, row, 4);
    EXPECT_EQ(word, 0xFF0000FFu);
    std::memcpy(&word, row + 4, 4);
    EXPECT_EQ(word, 0xFF000000u);
    maskBitmap->ScanLineDone();
    EXPECT_EQ(sprite.MaskHandle(), mask);   // built once
    // Mask turns the bitmap itself into its mask.
    sprite.Mask(0x0000FF);
    EXPECT_EQ(sprite.FMXBitmap().GetPixel(1, 0), 0xFFFF0000u);   // 0xFF0000FF as RGBA bytes: red
    EXPECT_EQ(sprite.FMXBitmap().GetPixel(0, 0), 0xFF000000u);
}

TEST_F(BitmapPixels, BlocksCopyOnlyTheOverlapOnEverySide)
{
    // Destination 6 x 5, source 4 x 4 numbered; each row: source rectangle, destination
    // offset, and the destination pixel that must hold source pixel (sx, sy), or none.
    const struct Case {
        const char* name;
        rtl::TRect src;
        int dstX, dstY;
        int checkX, checkY;   // a destination pixel written
        int fromX, fromY;     // the source pixel it holds
        int written;          // pixels written in all
    } cases[] = {
        { "inside", { 0, 0, 4, 4 }, 1, 1, 1, 1, 0, 0, 16 },
        { "left", { 0, 0, 4, 4 }, -2, 0, 0, 0, 2, 0, 8 },
        { "top", { 0, 0, 4, 4 }, 0, -3, 0, 0, 0, 3, 4 },
        { "right", { 0, 0, 4, 4 }, 4, 1, 5, 1, 1, 0, 8 },
        { "bottom", { 0, 0, 4, 4 }, 1, 3, 1, 4, 0, 1, 8 },
        { "far left", { 0, 0, 4, 4 }, INT32_MIN, 0, -1, -1, 0, 0, 0 },
        { "far down", { 0, 0, 4, 4 }, 0, INT32_MAX, -1, -1, 0, 0, 0 },
        { "source cut", { -5, -5, 100, 100 }, 0, 0, 3, 3, 3, 3, 16 },
        { "source outside", { 10, 10, 20, 20 }, 0, 0, -1, -1, 0, 0, 0 },
        { "whole", { 0, 0, 6, 5 }, 0, 0, 3, 3, 3, 3, 16 },
    };
    auto source = Numbered(4, 4);
    for (const Case& c : cases) {
        TBitmap target(6, 5);
        target.Clear(0xFFFFFF);
        target.CopyFromBitmap(*source, c.src, c.dstX, c.dstY);
        int written = 0;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                written += target.GetPixels(x, y) != 0xFFFFFF;
        EXPECT_EQ(written, c.written) << c.name;
        if (c.checkX >= 0) {
            EXPECT_EQ(target.GetPixels(c.checkX, c.checkY), TColor(c.fromX | c.fromY << 8)) << c.name;
        }
        target.ScanLineDone();
    }
    // DrawBlock's width and height are the source's right and bottom edges.
    auto big = Numbered(10, 10);
    TBitmap target(10, 10);
    target.Clear(0xFFFFFF);
    target.DrawBlock(0, 0, 10, 10, *big, 5, 5);
    EXPECT_EQ(target.GetPixels(0, 0), TColor(5 | 5 << 8));
    EXPECT_EQ(target.GetPixels(4, 4), TColor(9 | 9 << 8));
    EXPECT_EQ(target.GetPixels(5, 0), 0xFFFFFF);
    EXPECT_EQ(target.GetPixels(0, 5), 0xFFFFFF);
    target.ScanLineDone();
    // DrawBitmap puts the whole source at the point; onto itself it reads the old pixels.
    target.DrawBitmap(2, 0, target);
    EXPECT_EQ(target.GetPixels(2, 0), TColor(5 | 5 << 8));
    EXPECT_EQ(target.GetPixels(6, 4), TColor(9 | 9 << 8));
    target.ScanLineDone();
}

TEST_F(BitmapPixels, HelperBitmapsAreAtLeastOnePixel)
{
    EXPECT_EQ(TBitmapHelper::Create()->Width(), 1);
    auto zero = TBitmapHelper::Create(0, 5);
    EXPECT_EQ(zero->Width(), 1);
    EXPECT_EQ(zero->Height(), 1);
    auto sized = TBitmapHelper::Create(3, 4);
    TBitmapHelper::Clear(*sized);
    EXPECT_EQ(sized->GetPixel(2, 3), 0xFF000000u);
}

TEST_F(BitmapPixels, PatternBitmapsAreSharedCheckerboards)
{
    TBitmap* pattern = AllocPatternBitmap(clWhite, clBlack);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(AllocPatternBitmap(clWhite, clBlack), pattern);
    EXPECT_NE(AllocPatternBitmap(clBlack, clWhite), pattern);
    EXPECT_EQ(pattern->Width(), 8);
    EXPECT_EQ(pattern->Height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(pattern->GetPixels(x, y), x % 2 == y % 2 ? clBlack : clWhite) << x << "," << y;
    pattern->ScanLineDone();
    // System colours are resolved first: clBtnFace is the same pattern as its RGB.
    EXPECT_EQ(AllocPatternBitmap(clBtnFace, clBlack), AllocPatternBitmap(ColorToRGB(clBtnFace), clBlack));
}
