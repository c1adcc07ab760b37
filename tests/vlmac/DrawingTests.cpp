// Drawing on canvas device contexts: lines, shapes, fills, frames, pixels, inversion,
// bitmaps behind handles, their bits and block transfers.
#include "platform/fmx/Bitmap.h"
#include "tests/vlmac/BitmapDCTest.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace vlmac;
using testsupport::raised;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

// Drawing tests with GDI objects deleted at their end.
class Drawing : public testsupport::BitmapDCTest {
protected:
    void TearDown() override
    {
        // The objects go once no canvas holds them selected.
        CloseBitmap();
        for (HGDIOBJ h : FObjects)
            DeleteObject(h);
        BitmapDCTest::TearDown();
    }
    // A GDI object deleted with the test.
    template <class H>
    H Keep(H handle)
    {
        FObjects.push_back(HGDIOBJ(handle));
        return handle;
    }

    std::vector<HGDIOBJ> FObjects;
};

// Grey level of a COLORREF (all three channels equal in these tests).
int Grey(COLORREF c)
{
    return int(c & 0xFF);
}

}

TEST_F(Drawing, LinesRunThroughPixelCentresWithHalfCoveredEnds)
{
    // Open comes from the fixture and gives the DC of a 16 x 8 canvas; the probes below take every
    // untouched pixel to be kWhite.
    const HDC dc = Open(16, 8);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_EQ(MoveToEx(dc, 2, 3, nullptr), TRUE);
    EXPECT_EQ(LineTo(dc, 12, 3), TRUE);
    // The interior pixels 3 to 11 are fully black. The pixel centres sit at half coordinates, so a
    // one-wide pen along y = 3 covers exactly that row.
    for (int x = 3; x <= 11; ++x)
        EXPECT_EQ(Pixel(x, 3), kBlack) << x;
    // Butt caps end the line at the end points' centres: both end pixels half covered.
    EXPECT_NEAR(Grey(Pixel(2, 3)), 128, 2);
    EXPECT_NEAR(Grey(Pixel(12, 3)), 128, 2);
    // Rows 2 and 4 stay pure white, so the line spills no anti-aliased ink above or below row 3.
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(Pixel(x, 2), kWhite) << x;
        EXPECT_EQ(Pixel(x, 4), kWhite) << x;
    }
    POINT previous {};
    // MoveToEx reports the current position that the earlier LineTo left at its end point (12, 3).
    EXPECT_EQ(MoveToEx(dc, 0, 0, &previous), TRUE);
    EXPECT_EQ(previous, (POINT { 12, 3 }));
    // A zero handle gives FALSE instead of raising.
    EXPECT_EQ(LineTo(0, 1, 1), FALSE);   // no device context
}

TEST_F(Drawing, PolygonOutlinesAndPolylineStaysOpen)
{
    const HDC dc = Open(12, 12);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    // The corners lie on pixel centres, so the closed outline runs down columns 1 and 8; the
    // probes at y = 4 hit those sides.
    const POINT square[] = { { 1, 1 }, { 8, 1 }, { 8, 8 }, { 1, 8 } };
    EXPECT_EQ(Polygon(dc, square, 4), TRUE);
    EXPECT_EQ(Pixel(1, 4), kBlack);
    EXPECT_EQ(Pixel(8, 4), kBlack);
    EXPECT_EQ(Pixel(4, 4), kWhite);   // not filled
    // Closing this polyline would run from (10, 11) back to (0, 10) and touch (5, 11). That pixel
    // staying white shows the polyline is left open.
    const POINT line[] = { { 0, 10 }, { 10, 10 }, { 10, 11 } };
    EXPECT_EQ(Polyline(dc, line, 3), TRUE);
    EXPECT_EQ(Pixel(5, 10), kBlack);
    EXPECT_EQ(Pixel(5, 11), kWhite);
}

TEST_F(Drawing, RectangleWithADottedPenShowsTheBackgroundInItsGaps)
{
    const HDC dc = Open(40, 12);
    // The green background has to differ from both the white brush and the red gaps. That way any
    // pixel the rectangle leaves untouched stands out. Style 0 in the LOGBRUSH is a solid brush.
    FillRect(dc, std::vector<RECT> { { 0, 0, 40, 12 } }.data(), Keep(CreateBrushIndirect({ 0, 0x00FF00, 0 })));
    SelectObject(dc, Keep(CreatePen(PS_DOT, 1, kBlack)));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    // The opaque mode, together with a red background colour, paints the gaps between dots red
    // instead of leaving the green visible.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kRed);
    EXPECT_EQ(Rectangle(dc, 0, 0, 40, 10), TRUE);
    // The top edge: dots and red gaps with a period of 7, nothing of the green behind
    // (the corner pixels mix the two edges).
    std::vector<COLORREF> top;
    for (int x = 0; x < 40; ++x)
        top.push_back(Pixel(x, 0));
    int black = 0;
    // Columns 0 and 39 are skipped because the corner pixels mix the top edge with the side edges.
    for (int x = 1; x < 39; ++x) {
        EXPECT_TRUE(top[size_t(x)] == kBlack || top[size_t(x)] == kRed) << x << " " << std::hex << top[size_t(x)];
        black += top[size_t(x)] == kBlack;
        // The period of 7 is checked only while the partner pixel stays left of 33, away from the
        // right-hand corner. For example, x = 1 is compared with x = 8, and the last pair is 25
        // with 32.
        if (x + 7 < 33) {
            EXPECT_EQ(top[size_t(x)], top[size_t(x) + 7]) << x;
        }
    }
    // Between 8 and 32 of the 38 checked pixels are black, so both dots and gaps are present
    // rather than a solid line or none.
    EXPECT_GT(black, 8);
    EXPECT_LT(black, 32);
    EXPECT_EQ(Pixel(20, 5), kWhite);   // filled with the brush
    // The rectangle's bottom edge at 10 is exclusive, so row 11 keeps the green fill.
    EXPECT_EQ(Pixel(20, 11), 0x00FF00u);
    EXPECT_EQ(Rectangle(0, 0, 0, 1, 1), FALSE);
}

TEST_F(Drawing, EllipseStaysWithinThePixelCentresOfItsRectangle)
{
    const HDC dc = Open(12, 12);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, Keep(CreateBrushIndirect({ 0, kRed, 0 })));
    // The box 0..10 is exclusive at the right and bottom, so the pixels at x = 10 and y = 10 stay
    // outside the ellipse. The corner (0, 0) lies outside the curve.
    EXPECT_EQ(Ellipse(dc, 0, 0, 10, 10), TRUE);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(10, 5), kWhite);
    EXPECT_EQ(Pixel(5, 10), kWhite);
    EXPECT_NE(Pixel(5, 0), kWhite);   // the outline reaches the top centre
}

TEST_F(Drawing, FillRectFillsExactlyAndFrameRectFramesInTheBrushColour)
{
    const HDC dc = Open(10, 10);
    const HBRUSH red = Keep(CreateBrushIndirect({ 0, kRed, 0 }));
    const RECT inner { 2, 2, 8, 8 };
    // FillRect includes the left and top edges but not the right and bottom: with {2, 2, 8, 8},
    // pixels 2 to 7 are red and (8, 8) is not.
    EXPECT_EQ(FillRect(dc, &inner, red), 1);
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(7, 7), kRed);
    EXPECT_EQ(Pixel(8, 8), kWhite);
    EXPECT_EQ(Pixel(1, 1), kWhite);

    const HBRUSH blue = Keep(CreateBrushIndirect({ 0, kBlue, 0 }));
    const RECT all { 0, 0, 10, 10 };
    // FrameRect draws a one-pixel border just inside the rectangle. Here that covers column 9 and
    // row 9, while (1, 1) one step in stays white.
    EXPECT_EQ(FrameRect(dc, &all, blue), 1);
    EXPECT_EQ(Pixel(0, 0), kBlue);
    EXPECT_EQ(Pixel(9, 5), kBlue);
    EXPECT_EQ(Pixel(1, 1), kWhite);
    // A null brush draws nothing; a handle that is no device context does nothing.
    const HBRUSH none = Keep(CreateBrushIndirect({ BS_NULL, kRed, 0 }));
    const RECT again { 1, 1, 9, 9 };
    // Even with nothing drawn, the call still reports 1.
    EXPECT_EQ(FrameRect(dc, &again, none), 1);
    EXPECT_EQ(Pixel(1, 1), kWhite);
    // A brush handle cast to a DC is refused: both calls return 0 and paint nothing.
    EXPECT_EQ(FrameRect(HDC(red), &again, blue), 0);
    EXPECT_EQ(FillRect(HDC(red), &again, blue), 0);
    EXPECT_EQ(Pixel(1, 1), kWhite);
}

TEST_F(Drawing, FillRectOutsideASceneFails)
{
    TBitmap bitmap(4, 4);
    // This canvas belongs to a bitmap the fixture never opened, so no BeginScene was made on it
    // before the fill.
    const HDC dc = TCanvasCHelper::Handle(bitmap.Canvas());
    const RECT r { 0, 0, 2, 2 };
    EXPECT_EQ(raised<rtl::EAssertionFailed>([&] { FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))); }),
        u"Missing call to BeginScene or superfluous FContext in TCanvasQuartzEx");
}

TEST_F(Drawing, FocusRectIsASolidBlackFrame)
{
    const HDC dc = Open(8, 8);
    const RECT r { 1, 1, 7, 7 };
    // Every pixel from 1 to 6 along the top row and the left column is checked, so a dotted frame
    // would fail here.
    EXPECT_EQ(DrawFocusRect(dc, &r), TRUE);
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(Pixel(i, 1), kBlack) << i;
        EXPECT_EQ(Pixel(1, i), kBlack) << i;
    }
    EXPECT_EQ(Pixel(3, 3), kWhite);
}

TEST_F(Drawing, InvertRectTwiceGivesThePixelsBack)
{
    const HDC dc = Open(6, 4);
    const RECT left { 0, 0, 3, 4 };
    // The left three columns get 0x302010 so that inversion can be checked on a colour other than
    // white.
    FillRect(dc, &left, Keep(CreateBrushIndirect({ 0, 0x302010, 0 })));
    const RECT r { 1, 1, 5, 3 };
    EXPECT_EQ(InvertRect(dc, &r), TRUE);
    // Each channel becomes 255 minus its value: 0x30, 0x20 and 0x10 become 0xCF, 0xDF and 0xEF. A
    // white pixel such as (4, 1) becomes black.
    EXPECT_EQ(Pixel(1, 1), 0xCFDFEFu);
    EXPECT_EQ(Pixel(4, 1), kBlack);
    EXPECT_EQ(Pixel(0, 0), 0x302010u);
    // (5, 3) lies on the exclusive right and bottom edges of r, so it is not inverted.
    EXPECT_EQ(Pixel(5, 3), kWhite);
    // A second inversion restores each channel, so 0x302010 and white come back.
    EXPECT_EQ(InvertRect(dc, &r), TRUE);
    EXPECT_EQ(Pixel(1, 1), 0x302010u);
    EXPECT_EQ(Pixel(4, 1), kWhite);
}

TEST_F(Drawing, PixelsReadAndWriteInsideOnly)
{
    const HDC dc = Open(4, 4);
    // SetPixel returns the colour it set.
    EXPECT_EQ(SetPixel(dc, 1, 2, kRed), kRed);
    EXPECT_EQ(GetPixel(dc, 1, 2), kRed);
    struct Case {
        int x, y;
    };
    // The cases lie one step outside each of the four edges, plus an extreme coordinate pair. None
    // of them may be read or written.
    for (const Case c : { Case { -1, 0 }, Case { 0, -1 }, Case { 4, 0 }, Case { 0, 4 }, Case { INT32_MIN, INT32_MAX } }) {
        SetPixel(dc, c.x, c.y, kBlue);
        EXPECT_EQ(GetPixel(dc, c.x, c.y), CLR_INVALID) << c.x << "," << c.y;
    }
    // (0, 0) is still white, so none of the out-of-range writes landed inside the canvas.
    EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
    // With a zero DC, both reading and writing give CLR_INVALID.
    EXPECT_EQ(GetPixel(0, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(0, 0, 0, kRed), CLR_INVALID);
}

TEST_F(Drawing, CurvesAndUnsupportedShapes)
{
    const HDC dc = Open(8, 8);
    // Arc returns TRUE but leaves the canvas untouched.
    EXPECT_EQ(Arc(dc, 0, 0, 8, 8, 0, 0, 8, 8), TRUE);
    EXPECT_EQ(Pixel(0, 4), kWhite);   // draws nothing
    // ArcTo draws nothing visible here, but it moves the current position to the given end point
    // (6, 6).
    EXPECT_EQ(ArcTo(dc, 0, 0, 8, 8, 3, 0, 6, 6), TRUE);
    POINT p {};
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p, (POINT { 6, 6 }));
    // The unsupported shapes fail in three ways: Chord raises EAbstractError, Pie raises the
    // not-implemented error, and the rest fail an assertion.
    EXPECT_THROW(Chord(dc, 0, 0, 8, 8, 0, 0, 8, 8), rtl::EAbstractError);
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { Pie(dc, 0, 0, 8, 8, 0, 0, 8, 8); }), u"Pi");
    const POINT pts[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } };
    EXPECT_THROW(RoundRect(dc, 0, 0, 8, 8, 2, 2), rtl::EAssertionFailed);
    EXPECT_THROW(ExtFloodFill(dc, 1, 1, 0, 0), rtl::EAssertionFailed);
    EXPECT_THROW(PolyBezier(dc, pts, 4), rtl::EAssertionFailed);
    EXPECT_THROW(PolyBezierTo(dc, pts, 3), rtl::EAssertionFailed);
    EXPECT_THROW(AngleArc(dc, 4, 4, 2, 0, 90), rtl::EAssertionFailed);
    // The icon functions raise the not-implemented error with their own names. No DC is needed for
    // them.
    EXPECT_EQ(raised<EVLMACNotImplemented>([] { CreateIcon(0, 1, 1, 1, 1, nullptr, nullptr); }), u"CreateIcon");
    EXPECT_EQ(raised<EVLMACNotImplemented>([] { DestroyIcon(0); }), u"DestroyIcon");
    EXPECT_EQ(raised<EVLMACNotImplemented>([] { DrawIconEx(0, 0, 0, 0, 0, 0, 0, 0, 0); }), u"DrawIconEx");
    EXPECT_EQ(raised<EVLMACNotImplemented>([] { CopyIcon(0); }), u"CopyIcon");
    EXPECT_EQ(raised<EVLMACNotImplemented>([] { GetIconInfo(0, nullptr); }), u"GetIconInfo");
}

TEST(Rectangles, HelpersSetGrowMoveAndIntersect)
{
    RECT r {};
    EXPECT_EQ(SetRect(&r, 1, 2, 3, 4), TRUE);
    EXPECT_EQ(r, (RECT { 1, 2, 3, 4 }));
    // InflateRect moves each side outward: {1, 2, 3, 4} grown by 1 and 2 becomes {0, 0, 4, 6}.
    EXPECT_EQ(InflateRect(&r, 1, 2), TRUE);
    EXPECT_EQ(r, (RECT { 0, 0, 4, 6 }));
    // The offset of +5, -1 gives {5, -1, 9, 5}.
    EXPECT_EQ(OffsetRect(&r, 5, -1), TRUE);
    EXPECT_EQ(r, (RECT { 5, -1, 9, 5 }));
    // A rectangle counts as empty when its width or height is zero, or when right lies left of
    // left.
    const RECT empties[] = { { 0, 0, 0, 5 }, { 0, 0, 5, 0 }, { 5, 0, 0, 5 } };
    for (const RECT& e : empties)
        EXPECT_EQ(IsRectEmpty(&e), TRUE);
    EXPECT_EQ(IsRectEmpty(&r), FALSE);
    const RECT a { 0, 0, 10, 10 };
    const RECT b { 5, 5, 20, 20 };
    const RECT c { 10, 0, 20, 10 };
    // out starts non-zero so that the failed intersection below can be seen to reset it to all
    // zeros.
    RECT out { 1, 1, 1, 1 };
    EXPECT_EQ(IntersectRect(&out, &a, &b), TRUE);
    EXPECT_EQ(out, (RECT { 5, 5, 10, 10 }));
    EXPECT_EQ(IntersectRect(&out, &a, &c), FALSE);
    EXPECT_EQ(out, (RECT {}));
}

// ---- bitmaps ---------------------------------------------------------------------------

TEST_F(Drawing, OneBitBitmapsReadBottomUpRowsPaddedTo16Bits)
{
    Open(1, 1);
    // Eight 1-bit pixels fill one byte, padded to two bytes a row. The first two bytes form the
    // bottom row (y = 1). In it, 0xF0 sets the leftmost four pixels, which read as white. The zero
    // bytes of the top row give black.
    const uint8_t rows[] = { 0xF0, 0x00, 0x00, 0x00 };
    const HBITMAP h = Keep(CreateBitmap(8, 2, 1, 1, rows));
    // The handle table maps the HBITMAP back to its TBitmap. Null would mean no bitmap of this
    // kind.
    TBitmap* bitmap = GdiTable().GetBitmap(DWORD(h));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 8);
    EXPECT_EQ(bitmap->Height(), 2);
    fmx::TBitmapData data;
    // The map gives ARGB values with full alpha, so black reads as 0xFF000000.
    ASSERT_TRUE(bitmap->Map(fmx::TMapAccess::Read, data));
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(data.GetPixel(x, 0), 0xFF000000u) << x;
        EXPECT_EQ(data.GetPixel(x, 1), x < 4 ? 0xFFFFFFFFu : 0xFF000000u) << x;
    }
    // The map is released before the next call raises.
    bitmap->Unmap(data);
    EXPECT_EQ(raised<EVLMACNotImplemented>([] { CreateBitmap(2, 2, 1, 16, nullptr); }),
        u"CreateBitmap BitCount not supported");
}

TEST_F(Drawing, BitmapDataIsCopiedWithinTheRowsAndThePixels)
{
    Open(1, 1);
    // 24 bits: 3 x 2 pixels in rows of 10 bytes (9 padded to 16 bits); each pixel fills
    // the first three bytes of one pixel and is opaque.
    std::vector<uint8_t> rows24(20, 0);
    // The first nine bytes of each row are filled and the padding bytes 9 and 19 stay zero. Unlike
    // the 1-bit case, the first row lands in the map's top row.
    for (int i = 0; i < 9; ++i) {
        rows24[size_t(i)] = uint8_t(i + 1);
        rows24[size_t(10 + i)] = uint8_t(0x40 + i);
    }
    const HBITMAP h24 = Keep(CreateBitmap(3, 2, 1, 24, rows24.data()));
    fmx::TBitmapData data;
    TBitmap* b24 = GdiTable().GetBitmap(DWORD(h24));
    ASSERT_TRUE(b24->Map(fmx::TMapAccess::Read, data));
    // The caller's blue, green, red become the map's red, green, blue.
    const uint8_t first[] = { 3, 2, 1, 0xFF, 6, 5, 4, 0xFF, 9, 8, 7, 0xFF };
    EXPECT_EQ(std::vector<uint8_t>(data.Data, data.Data + 12), std::vector<uint8_t>(first, first + 12));
    // Map rows are 12 bytes, so Data[12] is the first byte of row 1. Its source bytes 0x40, 0x41,
    // 0x42 are reversed, which puts 0x42 first.
    EXPECT_EQ(data.Data[12], 0x42);
    // Data[23] is the alpha byte of the last pixel, made opaque.
    EXPECT_EQ(data.Data[23], 0xFF);
    b24->Unmap(data);
    // 32 bits: exactly width x 4 x height bytes are read (the sanitizers watch).
    std::vector<uint8_t> rows32(2 * 2 * 4, 0x7F);
    const HBITMAP h32 = Keep(CreateBitmap(2, 2, 1, 32, rows32.data()));
    TBitmap* b32 = GdiTable().GetBitmap(DWORD(h32));
    ASSERT_TRUE(b32->Map(fmx::TMapAccess::Read, data));
    // Data[15] is the last pixel's alpha. It keeps the source 0x7F instead of being forced to
    // 0xFF.
    EXPECT_EQ(data.Data[15], 0x7F);
    b32->Unmap(data);
}

// A red, a green and a blue pixel in Win32's order (blue, green, red, alpha) through every
// path that takes or gives device-independent bits, into bitmaps of both kinds.
TEST_F(Drawing, DIBPixelsKeepTheirColoursOnEveryPath)
{
    const HDC dc = Open(1, 1);
    // Each four-byte group here is one pixel in blue, green, red, alpha order: red, then green,
    // then blue.
    const uint8_t bgra[] = { 0, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0xFF, 0xFF, 0, 0, 0xFF };
    const uint8_t bgr[] = { 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0 };   // 9 bytes padded to 10
    // As TColor values, red has its byte lowest and blue its byte highest.
    const std::vector<TColor> redGreenBlue { 0x0000FF, 0x00FF00, 0xFF0000 };
    tagBITMAPINFO info {};
    // The header gives size 40, width 3, height -1 (one top-down row), 1 plane, 32 bits and no
    // compression.
    info.bmiHeader = { 40, 3, -1, 1, 32, 0, 0, 0, 0, 0, 0 };

    // The colours of a bitmap of the table's own kind, as its map has them.
    auto colours = [](HBITMAP h) {
        // The ARGB map value has red and blue swapped into TColor order: 0xFFFF0000 becomes
        // 0x0000FF. If the handle is not a TBitmap, or the map fails, the empty result makes the
        // comparison fail.
        std::vector<TColor> read;
        TBitmap* bitmap = GdiTable().GetBitmap(DWORD(h));
        fmx::TBitmapData data;
        if (!bitmap || !bitmap->Map(fmx::TMapAccess::Read, data))
            return read;
        for (int x = 0; x < 3; ++x) {
            const uint32_t argb = data.GetPixel(x, 0);
            read.push_back(TColor((argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16));
        }
        bitmap->Unmap(data);
        return read;
    };
    auto colours2 = [](const TBitmapImpl2& bitmap) {
        // TBitmapImpl2 pixels already come back as TColor, so no swap is needed.
        std::vector<TColor> read;
        for (int x = 0; x < 3; ++x)
            read.push_back(bitmap.GetPixel(x, 0));
        return read;
    };
    struct Case {
        const char* Path;
        std::function<std::vector<TColor>()> Colours;
    };
    const Case cases[] = {
        { "CreateBitmap, 32 bits", [&] { return colours(Keep(CreateBitmap(3, 1, 1, 32, bgra))); } },
        { "CreateBitmap, 24 bits", [&] { return colours(Keep(CreateBitmap(3, 1, 1, 24, bgr))); } },
        { "CreateBitmap_SetBitmapBits", [&] {
              const HBITMAP h = Keep(CreateCompatibleBitmap(dc, 3, 1));
              // The second argument is the byte count: 12 bytes for three 32-bit pixels.
              CreateBitmap_SetBitmapBits(h, sizeof bgra, 32, bgra);
              return colours(h);
          } },
        { "SetDIBits", [&] {
              const HBITMAP h = Keep(CreateCompatibleBitmap(dc, 3, 1));
              SetDIBits(dc, h, 0, 1, bgra, &info, DIB_RGB_COLORS);
              return colours(h);
          } },
        { "CreateDIBitmap",
          [&] { return colours(Keep(CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, bgra, &info, DIB_RGB_COLORS))); } },
        { "GetDIBits", [&] {
              const HBITMAP h = Keep(CreateCompatibleBitmap(dc, 3, 1));
              TBitmap* bitmap = GdiTable().GetBitmap(DWORD(h));
              fmx::TBitmapData data;
              // The expected colours are written straight into the map as ARGB. GetDIBits must
              // then hand them back in blue, green, red order.
              if (bitmap->Map(fmx::TMapAccess::Write, data)) {
                  data.SetPixel(0, 0, 0xFFFF0000);
                  data.SetPixel(1, 0, 0xFF00FF00);
                  data.SetPixel(2, 0, 0xFF0000FF);
                  bitmap->Unmap(data);
              }
              uint8_t out[12] = {};
              GetDIBits(dc, h, 0, 1, out, &info, DIB_RGB_COLORS);
              std::vector<TColor> read;
              for (int x = 0; x < 3; ++x)
                  read.push_back(TColor(out[4 * x + 2] | out[4 * x + 1] << 8 | out[4 * x] << 16));
              return read;
          } },
        { "a DIB bitmap made with bits",
          [&] { return colours2(*TBitmapImpl2::CreateBitmap({ 3, 1, 12, 1, 32, 1, bgra })); } },
        { "a DIB section made with bits", [&] {
              return colours2(*TBitmapImpl2::CreateDIBSection({ { 3, 1, 0, 1, 32, 1, bgra }, 0, 0, 0, 0, 0, 0 },
                  DIB_RGB_COLORS, nullptr, 0, 0));
          } },
        { "SetDIBits of a DIB bitmap", [&] {
              // The handle is registered as otBitmap2 around a bitmap made without bits. SetDIBits
              // therefore alone supplies its pixels, and GetBitmap2 reads them back.
              const HBITMAP h = Keep(HBITMAP(GdiTable().CreateHandle(otBitmap2,
                  TBitmapImpl2::CreateBitmap({ 3, 1, 12, 1, 32, 1, nullptr }), nullptr, false)));
              SetDIBits(dc, h, 0, 1, bgra, &info, DIB_RGB_COLORS);
              return colours2(*GdiTable().GetBitmap2(DWORD(h)));
          } },
    };
    // Every path must yield the same three colours; Path names the one that differs.
    for (const Case& c : cases)
        EXPECT_EQ(c.Colours(), redGreenBlue) << c.Path;
}

TEST_F(Drawing, CompatibleBitmapsTakeTheHeightsSizeAndNeedBothSides)
{
    const HDC dc = Open(1, 1);
    // A negative height is taken by its size, so -20 gives a bitmap 20 high.
    const HBITMAP h = Keep(CreateCompatibleBitmap(dc, 10, -20));
    TBitmap* bitmap = GdiTable().GetBitmap(DWORD(h));
    EXPECT_EQ(bitmap->Width(), 10);
    EXPECT_EQ(bitmap->Height(), 20);
    // A zero side raises instead of giving a handle.
    EXPECT_EQ(raised<rtl::EAssertionFailed>([&] { CreateCompatibleBitmap(dc, 0, 5); }),
        u"CreateCompatibleBitmap must not be called width Width or Height = 0");
}

// A bitmap the platform cannot make came back as a valid handle of a 0x0 bitmap, with no
// error.
TEST_F(Drawing, BitmapsTooLargeForThePlatformFailWithOutOfMemory)
{
    const HDC dc = Open(1, 1);
    tagBITMAPINFO info {};
    // The 50000 x 50000 header is top-down, like the other DIB tests.
    info.bmiHeader = { 40, 50000, -50000, 1, 32, 0, 0, 0, 0, 0, 0 };
    const std::vector<uint32_t> row(4, 0xFF0000FF);   // never read: there is no bitmap for it
    const std::pair<const char*, std::function<HBITMAP()>> cases[] = {
        { "compatible 60000 x 60000", [&] { return CreateCompatibleBitmap(dc, 60000, 60000); } },
        { "compatible 40000 x -2", [&] { return CreateCompatibleBitmap(dc, 40000, -2); } },
        { "32 bits 70000 x 70000", [] { return CreateBitmap(70000, 70000, 1, 32, nullptr); } },
        { "32 bits 70000 x 1 with bits", [&] { return CreateBitmap(70000, 1, 1, 32, row.data()); } },
        { "1 bit 2 x 40000", [] { return CreateBitmap(2, 40000, 1, 1, nullptr); } },
        { "DIB 50000 x 50000", [&] { return CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, row.data(), &info,
                                                          DIB_RGB_COLORS); } },
    };
    // The handle count is taken once. Each failing call must leave it unchanged, so no half-made
    // handle stays in the table.
    const int handles = GdiTable().HandleCount();
    for (const auto& [what, create] : cases) {
        SCOPED_TRACE(what);
        // A different error code is set first, so the check below sees the call itself setting
        // ERROR_OUTOFMEMORY.
        SetLastError(0xDEADBEEF);
        // Each oversized request returns a zero handle, whatever its width, height, bit depth or
        // bits.
        EXPECT_EQ(create(), 0u);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_OUTOFMEMORY));
        EXPECT_EQ(GdiTable().HandleCount(), handles);
    }
}

TEST_F(Drawing, ADIBitmapWhoseBitsAreRefusedLeavesNoHandle)
{
    const HDC dc = Open(1, 1);
    tagBITMAPINFO info {};
    info.bmiHeader = { 40, 4, 2, 1, 8, 0, 0, 0, 0, 0, 0 };   // 8 bits a pixel: not taken
    const std::vector<uint8_t> bits(8, 1);
    const int handles = GdiTable().HandleCount();
    // The bits are refused with the not-implemented error. The unchanged count below shows that
    // any handle made before the refusal is gone again.
    EXPECT_THROW(CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, bits.data(), &info, DIB_RGB_COLORS), EVLMACNotImplemented);
    EXPECT_EQ(GdiTable().HandleCount(), handles);
}

TEST_F(Drawing, DIBitsGoInAndOutAsTopDownRowsWithinTheBitmap)
{
    const HDC dc = Open(1, 1);
    tagBITMAPINFO info {};
    info.bmiHeader = { 40, 3, -2, 1, 32, 0, 0, 0, 0, 0, 0 };
    std::vector<uint32_t> in { 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006 };
    const HBITMAP h = Keep(CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, in.data(), &info, DIB_RGB_COLORS));
    std::vector<uint32_t> out(6, 0);
    // GetDIBits returns the number of lines, 2. With the same top-down 3 x 2 header, the pixels
    // come back exactly as given.
    EXPECT_EQ(GetDIBits(dc, h, 0, 2, out.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(out, in);
    // More lines than the bitmap has, and wider rows than its own: only the bitmap's
    // rows and pixels are touched (the sanitizers watch both buffers).
    tagBITMAPINFO wide = info;
    wide.bmiHeader.biWidth = 5;
    std::vector<uint32_t> big(5 * 9, 0xAAAAAAAA);
    // The call reports all 9 requested lines. Only the bitmap's 3 x 2 pixels are written, into
    // rows of 5: big[0] is 1 and big[5], row 1's first, is 4. Column 3 (big[3]) and row 2
    // (big[10]) keep their fill.
    EXPECT_EQ(GetDIBits(dc, h, 0, 9, big.data(), &wide, DIB_RGB_COLORS), 9);
    EXPECT_EQ(big[0], 0xFF000001u);
    EXPECT_EQ(big[3], 0xAAAAAAAAu);
    EXPECT_EQ(big[5], 0xFF000004u);
    EXPECT_EQ(big[10], 0xAAAAAAAAu);
    // SetDIBits likewise reports 9 lines.
    EXPECT_EQ(SetDIBits(dc, h, 0, 9, big.data(), &wide, DIB_RGB_COLORS), 9);
    tagBITMAPINFO narrow = info;
    narrow.bmiHeader.biWidth = 1;
    std::vector<uint32_t> small(1, 0);
    // With a one-pixel row width, only pixel 0 of row 0 is copied.
    EXPECT_EQ(GetDIBits(dc, h, 0, 1, small.data(), &narrow, DIB_RGB_COLORS), 1);
    EXPECT_EQ(small[0], 0xFF000001u);

    tagBITMAPINFO bottomUp = info;
    // A positive height asks for bottom-up rows, which GetDIBits refuses.
    bottomUp.bmiHeader.biHeight = 2;
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { GetDIBits(dc, h, 0, 2, out.data(), &bottomUp, DIB_RGB_COLORS); }),
        u"GetDIBits bottom up not implemented");
    tagBITMAPINFO bits24 = info;
    bits24.bmiHeader.biBitCount = 24;
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { GetDIBits(dc, h, 0, 2, out.data(), &bits24, DIB_RGB_COLORS); }),
        u"GetDIBits format not implemented");
    // A null bits pointer is refused rather than taken as a request for the header alone.
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { GetDIBits(dc, h, 0, 2, nullptr, &info, DIB_RGB_COLORS); }),
        u"GetDIBits format not implemented (Bits = nil)");
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { SetDIBits(dc, h, 0, 2, in.data(), &bits24, DIB_RGB_COLORS); }),
        u"SetDIBits format not implemented");
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { GetBitmapBits(h, 0, nullptr); }), u"GetBitmapBits");
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { RealizePalette(dc); }), u"RealizePalette");
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] { SelectPalette(dc, 0, FALSE); }), u"SelectPalette");
}

TEST_F(Drawing, BlockTransfersFillCopyAndScale)
{
    const HDC dc = Open(12, 6);
    // A 4 x 2 source: red left half, blue right half.
    TBitmap source(4, 2);
    TCanvasQuartzEx& sourceCanvas = AsCanvasQuartzEx(source.Canvas());
    // Clear paints the whole source ARGB red, then the scene fills columns 2 and 3 blue.
    sourceCanvas.Clear(0xFFFF0000);
    sourceCanvas.BeginScene();
    sourceCanvas.FillRect2({ 2, 0, 4, 2 }, 0xFF0000FF);
    sourceCanvas.EndScene();
    const HDC src = sourceCanvas.Handle();

    EXPECT_EQ(BitBlt(dc, 0, 0, 2, 2, 0, 0, 0, BLACKNESS), TRUE);
    EXPECT_EQ(Pixel(1, 1), kBlack);
    // A raster operation other than the ones handled leaves the destination as it was and still
    // returns TRUE.
    EXPECT_EQ(BitBlt(dc, 0, 0, 2, 2, src, 0, 0, SRCPAINT), TRUE);   // any other: nothing
    EXPECT_EQ(Pixel(1, 1), kBlack);
    // Only the 1 x 1 area turns white, so (1, 1) keeps the earlier black.
    EXPECT_EQ(BitBlt(dc, 0, 0, 1, 1, 0, 0, 0, WHITENESS), TRUE);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(1, 1), kBlack);

    // From the origin the whole source is scaled into the rectangle.
    EXPECT_EQ(BitBlt(dc, 4, 0, 2, 1, src, 0, 0, SRCCOPY), TRUE);
    EXPECT_EQ(Pixel(4, 0), kRed);
    EXPECT_EQ(Pixel(5, 0), kBlue);
    EXPECT_EQ(Pixel(4, 1), kWhite);
    // From (1, 0) the part at (1, 0) is copied unscaled.
    EXPECT_EQ(BitBlt(dc, 8, 2, 2, 2, src, 1, 0, SRCCOPY), TRUE);
    EXPECT_EQ(Pixel(8, 2), kRed);
    EXPECT_EQ(Pixel(9, 3), kBlue);
    EXPECT_EQ(Pixel(10, 2), kWhite);
    // The transfers leave no scene open on the source canvas.
    EXPECT_EQ(sourceCanvas.BeginSceneCount(), 0);
    // A bitmap handle as destination draws on the bitmap's canvas.
    const HBITMAP target = Keep(CreateCompatibleBitmap(dc, 3, 3));
    TBitmap* targetBitmap = GdiTable().GetBitmap(DWORD(target));
    // The bitmap's canvas is put in a scene around the transfer, as drawing on it needs one.
    targetBitmap->Canvas().BeginScene();
    EXPECT_EQ(BitBlt(HDC(target), 0, 0, 3, 3, 0, 0, 0, WHITENESS), TRUE);
    targetBitmap->Canvas().EndScene();
    EXPECT_EQ(targetBitmap->FMXBitmap().GetPixel(2, 2), 0xFFFFFFFFu);
    // StretchBlt scales the source rectangle into the destination's.
    EXPECT_EQ(StretchBlt(dc, 0, 4, 4, 2, src, 2, 0, 2, 2, SRCCOPY), TRUE);
    EXPECT_EQ(Pixel(0, 4), kBlue);
    EXPECT_EQ(Pixel(3, 5), kBlue);
    // BLACKNESS ignores the source rectangle and blackens the destination.
    EXPECT_EQ(StretchBlt(dc, 0, 0, 2, 2, src, 0, 0, 4, 2, BLACKNESS), TRUE);
    EXPECT_EQ(Pixel(0, 0), kBlack);
    // A copy onto itself reads the pixels from before.
    EXPECT_EQ(BitBlt(dc, 1, 4, 4, 1, dc, 0, 4, SRCCOPY), TRUE);
    EXPECT_EQ(Pixel(1, 4), kBlue);
    EXPECT_EQ(Pixel(4, 4), kBlue);
}

TEST_F(Drawing, APatternBrushTilesItsBitmapFromTheCanvasOrigin)
{
    const HDC dc = Open(10, 8);
    // A 2 x 2 pattern: red at the top left, blue elsewhere.
    TBitmap pattern(2, 2);
    TCanvasQuartzEx& patternCanvas = AsCanvasQuartzEx(pattern.Canvas());
    // The clear colour is ARGB blue; the scene then sets the top-left pixel red.
    patternCanvas.Clear(0xFF0000FF);
    patternCanvas.BeginScene();
    patternCanvas.SetPixel(0, 0, TColor(kRed));
    patternCanvas.EndScene();
    const HBRUSH brush = Keep(CreatePatternBrush(pattern.Handle()));

    const RECT r { 1, 1, 7, 5 };
    // Each pixel takes the pattern pixel at (x mod 2, y mod 2), measured from the canvas origin.
    // So only even-even pixels are red, and (1, 1), the rectangle's own corner, is blue.
    EXPECT_EQ(FillRect(dc, &r, brush), 1);
    const struct {
        int x, y;
        COLORREF expected;
    } probes[] = {
        { 2, 2, kRed }, { 4, 4, kRed }, { 6, 2, kRed },   // even, even
        { 3, 2, kBlue }, { 2, 3, kBlue }, { 1, 1, kBlue }, { 5, 3, kBlue },
        { 0, 0, kWhite }, { 7, 4, kWhite }, { 2, 5, kWhite },   // outside the rectangle
    };
    for (const auto& p : probes)
        EXPECT_EQ(Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(Drawing, FillRectNSFillsInTheNativeColourInsideAScene)
{
    const HDC dc = Open(6, 6);
    (void)dc;
    // The rectangle excludes its right and bottom edges: x 1 to 3 and y 1 to 2 turn red.
    FCanvas->FillRectNS({ 1, 1, 4, 3 }, ToNSColor(TColor(kRed)));
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(Pixel(3, 2), kRed);
    EXPECT_EQ(Pixel(4, 2), kWhite);
    EXPECT_EQ(Pixel(3, 3), kWhite);
    // Half transparent black over white.
    FCanvas->FillRectNS({ 0, 4, 2, 6 }, native::TRGBAColor { 0, 0, 0, 0.5 });
    EXPECT_NEAR(Grey(Pixel(0, 4)), 0x80, 2);
    // A colour that is no colour raises; outside a scene nothing is drawn.
    EXPECT_EQ(raised<rtl::EInvalidArgument>([&] {
        FCanvas->FillRectNS({ 0, 0, 1, 1 }, native::TRGBAColor { std::nan(""), 0, 0, 1 });
    }), u"Color invalid");
    // The conversion gives colour components from 0 to 1, so blue becomes 0, 0, 1, 1.
    EXPECT_EQ(AlphaColorToCGColor(ToNSColor(TColor(kBlue))), (CGColor { 0, 0, 1, 1 }));
    FCanvas->EndScene();
    // With the scene ended, this fill draws nothing.
    FCanvas->FillRectNS({ 5, 5, 6, 6 }, ToNSColor(TColor(kRed)));
    EXPECT_EQ(Pixel(5, 5), kWhite);
    // The scene is reopened as it was when the test began.
    FCanvas->BeginScene();
}

TEST_F(Drawing, BrushCopyCopiesTheBitmapAndItsMaskPutsNoPixels)
{
    const HDC dc = Open(8, 8);
    TBitmap bitmap(2, 2);
    TCanvasQuartzEx& source = AsCanvasQuartzEx(bitmap.Canvas());
    // The source is blue with red only at (1, 1).
    source.Clear(0xFF0000FF);
    source.BeginScene();
    source.SetPixel(1, 1, TColor(kRed));
    source.EndScene();
    // Distinct text and background colours are set so the checks below can show that BrushCopy
    // puts them back.
    SetTextColor(dc, 0x123456);
    SetBkColor(dc, 0x654321);

    // The 2 x 2 source is scaled over the 4 x 4 destination: source (0, 0) covers (2, 2) and
    // source (1, 1) covers (5, 5).
    TCanvasCHelper::BrushCopy(*FCanvas, { 2, 2, 6, 6 }, &bitmap, { 0, 0, 2, 2 }, TColor(kRed));
    EXPECT_EQ(Pixel(2, 2), kBlue);
    EXPECT_EQ(Pixel(5, 5), kRed);
    EXPECT_EQ(Pixel(6, 6), kWhite);
    EXPECT_EQ(FCanvas->GetTextColor(), 0x123456u);
    EXPECT_EQ(FCanvas->GetBkColor(), 0x654321u);
    // After the copy, neither canvas is left locked.
    EXPECT_EQ(FCanvas->LockCount(), 0);
    EXPECT_EQ(source.LockCount(), 0);
    // A null source bitmap draws nothing.
    TCanvasCHelper::BrushCopy(*FCanvas, { 0, 0, 1, 1 }, nullptr, { 0, 0, 2, 2 }, 0);
    EXPECT_EQ(Pixel(0, 0), kWhite);

    // A clear brush raises, leaving both canvases unlocked and nothing drawn. The
    // bitmap's own mask would have to be selected into a memory device context, which
    // takes no bitmaps: SelectObject raises, and the context goes again.
    TCanvasCHelper::Brush(*FCanvas).SetStyle(bsClear);
    EXPECT_EQ(raised<EVLMACNotImplemented>([&] {
        TCanvasCHelper::BrushCopy(*FCanvas, { 0, 0, 2, 2 }, &bitmap, { 0, 0, 2, 2 }, TColor(kRed));
    }), u"BrushCopy (Brush.Style = bsClear)");
    EXPECT_EQ(Pixel(0, 0), kWhite);
    TCanvasCHelper::Brush(*FCanvas).SetStyle(bsSolid);
    const auto ownMask = [&] {
        return raised<EVLMACNotImplemented>([&] {
            TCanvasCHelper::BrushCopy(*FCanvas, { 0, 0, 2, 2 }, &bitmap, { 0, 0, 2, 2 },
                bitmap.GetTransparentColor());
        });
    };
    EXPECT_EQ(ownMask(), u"SelectObject");
    // Comparing the counts over a second failing call shows that no handle builds up per call.
    const int handles = GdiTable().HandleCount();
    EXPECT_EQ(ownMask(), u"SelectObject");
    EXPECT_EQ(GdiTable().HandleCount(), handles);
    EXPECT_EQ(FCanvas->LockCount(), 0);
    EXPECT_EQ(source.LockCount(), 0);
}

TEST_F(Drawing, HelperFillsWithAGivenBrushFramesWithAGivenPenAndWritesTextInRectangles)
{
    Open(40, 20);
    TKWBrush red;
    red.SetColor(TColor(kRed));
    // The brush fills {1, 1, 4, 4} without the right and bottom edges: pixels 1 to 3.
    TCanvasCHelper::FillRect(*FCanvas, rtl::TRect { 1, 1, 4, 4 }, red);
    EXPECT_EQ(Pixel(1, 1), kRed);
    EXPECT_EQ(Pixel(3, 3), kRed);
    EXPECT_EQ(Pixel(4, 4), kWhite);
    TPen blue;
    blue.SetColor(TColor(kBlue));
    // The pen's outline falls on the rectangle's inner pixels, (5, 0) to (9, 4); (7, 2) inside
    // stays white.
    TCanvasCHelper::FrameRect(*FCanvas, { 5, 0, 10, 5 }, blue);
    EXPECT_EQ(Pixel(5, 0), kBlue);
    EXPECT_EQ(Pixel(9, 4), kBlue);
    EXPECT_EQ(Pixel(7, 2), kWhite);

    // Opaque unless the brush is clear, clipped to the rectangle.
    TCanvasCHelper::Brush(*FCanvas).SetColor(TColor(kRed));
    // Even with empty text, the rectangle is filled with the brush colour: x 12 to 19 and y 0 to
    // 9.
    TCanvasCHelper::TextRect(*FCanvas, { 12, 0, 20, 10 }, 12, 0, u"");
    EXPECT_EQ(Pixel(12, 0), kRed);
    EXPECT_EQ(Pixel(19, 9), kRed);
    EXPECT_EQ(Pixel(20, 9), kWhite);
    TCanvasCHelper::Brush(*FCanvas).SetStyle(bsClear);
    TCanvasCHelper::TextRect(*FCanvas, { 22, 0, 30, 10 }, 22, 0, u"");
    EXPECT_EQ(Pixel(25, 5), kWhite);

    rtl::TRect rect { 0, 0, 40, 20 };
    // The string has five characters, including an embedded NUL. With tfModifyString it is cut to
    // the two before the NUL.
    rtl::String text(u"Ab\0cd", 5);
    TCanvasCHelper::TextRect(*FCanvas, rect, text, { tfCalcRect, tfModifyString });
    EXPECT_EQ(text, u"Ab");
    // tfCalcRect narrows Right to the text's width, which lies strictly between 0 and 40.
    EXPECT_GT(rect.Right, 0);
    EXPECT_LT(rect.Right, 40);

    // The layout's canvas form draws only inside a scene.
    EXPECT_NE(TCanvasCHelper::GetCGContext(*FCanvas), nullptr);
    FCanvas->EndScene();
    // Once the scene has ended, the canvas has no context to draw into.
    EXPECT_EQ(TCanvasCHelper::GetCGContext(*FCanvas), nullptr);
    TVLFontLayout* layout = GetFontLayoutManager().GetFontLayout(u"Liberation Sans", 20, {});
    // Outside a scene the layout draws nothing, so row 15 stays white.
    layout->TextRect(*FCanvas, { 0, 10, 40, 20 }, u"W", false, TTextAlign::Leading, TTextAlign::Leading, 0);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(Pixel(x, 15), kWhite) << x;
    FCanvas->BeginScene();
    layout->TextRect(*FCanvas, { 0, 0, 40, 20 }, u"W", false, TTextAlign::Leading, TTextAlign::Leading, 0);
    int ink = 0;
    // Inside a scene, a dark pixel (grey below 0x80) on row 10 shows the letter was drawn.
    for (int x = 0; x < 20; ++x)
        ink += Grey(Pixel(x, 10)) < 0x80;
    EXPECT_GT(ink, 0);
}
