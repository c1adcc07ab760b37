// Canvas device contexts: the canvas class behind every device-context handle, the
// bitmap whose canvas measures text, and the device-context entry points.
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Streams.h"
#include "tests/native/TestDisplay.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/vlmac/WindowTestControls.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Graphics.Attributes.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/Windows.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace vlmac;

namespace {

constexpr DWORD Sentinel = 0xDEADBEEF;

const String kSixty = u"Lobe den Herren, den m\u00E4chtigen K\u00F6nig der Ehren, meine Seele!";

template <class E, class F>
void expectRaises(F&& f, StringView message)
{
    try {
        f();
        ADD_FAILURE() << "no exception";
    } catch (const E& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

class CanvasDC : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }

    // A bitmap canvas writing in the lyrics font as the FoilPresenter reader sets it up:
    // the canvas's font "Arial" at 15 points (20 pixels), then its device context.
    static HDC LyricsDC(TBitmap& bitmap)
    {
        TFont& font = TCanvasCHelper::Font(bitmap.Canvas());
        font.SetName(u"Arial");
        font.SetSize(15);
        return TCanvasCHelper::Handle(bitmap.Canvas());
    }
    void TearDown() override { FinalizeUnits(); }
};

}

TEST_F(CanvasDC, ABitmapCanvasMeasuresWhatTheFontLayoutPins)
{
    TBitmap bitmap;
    const HDC dc = LyricsDC(bitmap);
    ASSERT_NE(dc, 0u);
    const String ws(22, u'W');
    struct Case {
        String text;
        int count;
        int maxExtent;
        int fit;
        SIZE size;
    };
    const Case cases[] = {
        { ws, 22, 400, 21, { 415, 22 } },
        { kSixty, 60, 400, 41, { 570, 22 } },
        { u"", 0, 400, 0, { 0, 22 } },
        { u"e\u0301", 2, 400, 2, { 11, 22 } },   // no precomposition: two units
        { u"WWWW", 2, 400, 2, { 38, 22 } },      // a count shorter than the text
        { u"Wa", 2, 18, 0, { 30, 22 } },         // the first advance is already too wide
        { u"W\0W", 3, 400, 1, { 19, 22 } },      // a zero within the count ends the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.text));
        int fit = -1;
        SIZE size {};
        EXPECT_EQ(GetTextExtentExPointW(dc, c.text.c_str(), c.count, c.maxExtent, &fit, nullptr, &size), TRUE);
        EXPECT_EQ(fit, c.fit);
        EXPECT_EQ(size, c.size);
    }

    // The extents are the rounded running sums the layout itself gives.
    TVLFontCharWidths expected;
    TSize layoutSize;
    GetFontLayoutManager().GetFontLayout(u"Arial", 20, {})->GetTextExtentExPoint(kSixty, 400, nullptr, &expected, layoutSize);
    std::vector<int> extents(60, -1);
    SIZE size {};
    GetTextExtentExPointW(dc, kSixty.c_str(), 60, 400, nullptr, extents.data(), &size);
    EXPECT_EQ(std::vector<int32_t>(extents.begin(), extents.end()), expected);
    EXPECT_EQ(extents[40], 389);

    // A counted buffer without a terminating zero is read no further than its count.
    const auto unterminated = std::make_unique<WCHAR[]>(3);
    std::fill_n(unterminated.get(), 3, u'W');
    int fit = -1;
    GetTextExtentExPointW(dc, unterminated.get(), 3, 400, &fit, nullptr, &size);
    EXPECT_EQ(fit, 3);
    EXPECT_EQ(GetTextExtentPoint32W(dc, unterminated.get(), 3, &size), TRUE);
    EXPECT_EQ(size, (SIZE { 57, 22 }));

    tagTEXTMETRICW metrics {};
    ASSERT_EQ(GetTextMetricsW(dc, &metrics), TRUE);
    EXPECT_EQ(metrics.tmHeight, 22);
    EXPECT_EQ(metrics.tmAscent, 18);
    EXPECT_EQ(metrics.tmDescent, 4);
    EXPECT_EQ(metrics.tmBreakChar, 32);
    EXPECT_EQ(metrics.tmMaxCharWidth, 0);
}

TEST_F(CanvasDC, GetObjectDescribesEachKindAndWritesNothingIntoAShortBuffer)
{
    TBitmap bitmap(7, 3);
    tagLOGFONTW logFont {};
    logFont.lfHeight = -20;
    const String longName(40, u'N');
    std::copy_n(longName.begin(), 32, logFont.lfFaceName);   // no zero within the 32
    const HFONT font = CreateFontIndirectW(logFont);
    const HBRUSH brush = CreateBrushIndirect({ BS_SOLID, 0x123456, 0 });
    const HPEN pen = CreatePen(PS_DASH, 3, 0xFF);
    const HBRUSH extPen = CreateBrushIndirect({ BS_SOLID, 0xFF, 0 });
    GdiTable().GetBrush(DWORD(extPen))->SetAttrs(BRUSH_ATTR_GEOMETRIC_PEN);
    GdiTable().GetBrush(DWORD(extPen))->SetStyles({ 1, 2, 3 });

    const struct {
        HGDIOBJ handle;
        int size;
    } cases[] = {
        { bitmap.Handle(), 32 }, { font, 92 }, { brush, 16 }, { pen, 16 }, { extPen, 28 + 4 * 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(GetObject(c.handle, 0, nullptr), c.size);
        std::vector<uint8_t> buffer(size_t(c.size), 0xCD);
        EXPECT_EQ(GetObject(c.handle, c.size - 1, buffer.data()), 0);
        EXPECT_EQ(buffer, std::vector<uint8_t>(size_t(c.size), 0xCD));
        EXPECT_EQ(GetObject(c.handle, c.size, buffer.data()), c.size);
    }

    tagBITMAP bm {};
    GetObject(bitmap.Handle(), sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 28);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmBits, nullptr);   // no address of memory the call has let go

    tagLOGFONTW lf {};
    GetObject(font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(String(lf.lfFaceName), String(31, u'N'));   // cut to 31 and its zero

    tagLOGPEN lp {};
    GetObject(pen, sizeof lp, &lp);
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnWidth.y, 3);

    std::vector<uint8_t> ext(40);
    GetObject(extPen, 40, ext.data());
    DWORD entries[3] {};
    std::memcpy(entries, ext.data() + 28, sizeof entries);
    EXPECT_EQ(entries[2], 3u);

    const HDC dc = CreateCompatibleDC(0);
    expectRaises<EVLMACNotImplemented>([&] { GetObject(dc, 0, nullptr); }, u"GetObject");
    DeleteDC(dc);
    for (HGDIOBJ h : { font, brush, pen, extPen })
        DeleteObject(h);
}

TEST_F(CanvasDC, SelectObjectSwapsByKindAndRefusesWhatItCannotSelect)
{
    const HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0u);
    const HFONT font = CreateFontIndirectW({ -12 });
    const HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
    EXPECT_EQ(SelectObject(dc, font), systemFont);   // nothing was selected before
    EXPECT_EQ(SelectObject(dc, systemFont), font);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), systemFont);

    const HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(BLACK_BRUSH));

    // A bitmap object changes nothing; a VCL-style bitmap cannot be selected.
    EXPECT_EQ(SelectObject(dc, GetStockObject(STOCK_BITMAP)), 0u);
    TBitmap bitmap;
    expectRaises<EVLMACNotImplemented>([&] { SelectObject(dc, bitmap.Handle()); }, u"SelectObject");

    SetLastError(Sentinel);
    EXPECT_EQ(SelectObject(dc, 0x7FFF1234), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    SetLastError(Sentinel);
    EXPECT_EQ(SelectObject(font, pen), 0u);   // not a device context
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

    expectRaises<EVLMACNotImplemented>([&] { GetCurrentObject(dc, OBJ_PAL); }, u"GetCurrentObject(..., OBJ_PAL");
    expectRaises<EVLMACNotImplemented>([&] { GetCurrentObject(dc, 3); }, u"GetCurrentObject: p2");
    EXPECT_EQ(DeleteDC(dc), TRUE);
    DeleteObject(font);
    DeleteObject(pen);
}

// What SelectObject puts into a fresh memory device context is what its first drawing
// uses; the canvas's own pen, brush or font comes back only once it changes.
TEST_F(CanvasDC, AFreshMemoryDCDrawsWithWhatWasSelected)
{
    const HPEN whitePen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
    const HBRUSH redBrush = CreateBrushIndirect({ BS_SOLID, 0x0000FF, 0 });
    const HFONT bigFont = CreateFontIndirectW({ -40 });
    struct Case {
        const char* Kind;
        UINT Type;
        HGDIOBJ Object;
        std::function<void(HDC)> Draw;
        std::function<HGDIOBJ(TCanvasQuartzEx&)> ChangeOwn;
    };
    const Case cases[] = {
        { "pen", OBJ_PEN, whitePen, [](HDC dc) { MoveToEx(dc, 0, 0, nullptr); LineTo(dc, 1, 0); },
          [](TCanvasQuartzEx& c) -> HGDIOBJ { c.VCLPen().SetColor(0x0000FF); return c.VCLPen().GetHandle(); } },
        { "brush", OBJ_BRUSH, redBrush, [](HDC dc) { Rectangle(dc, 0, 0, 1, 1); },
          [](TCanvasQuartzEx& c) -> HGDIOBJ { c.VCLBrush().SetColor(0x00FF00); return c.VCLBrush().GetHandle(); } },
        { "font", OBJ_FONT, bigFont, [](HDC dc) { ExtTextOutW(dc, 0, 0, 0, nullptr, u"x", 1, nullptr); },
          [](TCanvasQuartzEx& c) -> HGDIOBJ { c.VCLFont().SetSize(30); return c.VCLFont().GetHandle(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kind);
        const HDC dc = CreateCompatibleDC(0);
        ASSERT_NE(dc, 0u);
        TCanvasQuartzEx& canvas = *GdiTable().GetDC(DWORD(dc));
        canvas.BeginScene();
        SelectObject(dc, c.Object);
        c.Draw(dc);
        EXPECT_EQ(GetCurrentObject(dc, c.Type), c.Object) << "the first drawing replaced the selected object";
        c.Draw(dc);
        EXPECT_EQ(GetCurrentObject(dc, c.Type), c.Object);
        const HGDIOBJ own = c.ChangeOwn(canvas);
        c.Draw(dc);
        EXPECT_EQ(GetCurrentObject(dc, c.Type), own);
        canvas.EndScene();
        DeleteDC(dc);
    }
    for (HGDIOBJ h : { HGDIOBJ(whitePen), HGDIOBJ(redBrush), HGDIOBJ(bigFont) })
        DeleteObject(h);
}

TEST_F(CanvasDC, RequiredStateTranslatesTheSelectedObjectsIntoThePlatformOnes)
{
    TBitmap bitmap;
    auto& canvas = AsCanvasQuartzEx(bitmap.Canvas());
    const HDC dc = TCanvasCHelper::Handle(canvas);

    const HPEN dot = CreatePen(PS_DOT, 2, 0x0000FF);
    SelectObject(dc, dot);
    canvas.RequiredState(csPenValid);
    EXPECT_EQ(canvas.Stroke().Dash, fmx::TStrokeDash::Custom);
    EXPECT_EQ(canvas.Stroke().CustomDash, (std::vector<float> { 3, 4 }));
    EXPECT_EQ(canvas.Stroke().DashOffset, 0.5f);
    EXPECT_EQ(canvas.Stroke().Thickness, 2);
    EXPECT_EQ(canvas.Stroke().Color, 0xFFFF0000u);

    const HPEN user = CreatePen(PS_USERSTYLE, 1, 0);
    SelectObject(dc, user);
    expectRaises<EVLMACNotImplemented>([&] { canvas.RequiredState(csPenValid); }, u"CreatePen: PenStyle 7");

    const struct {
        LONG height;
        LONG weight;
        float size;
        bool bold;
    } fonts[] = { { -20, 400, 20, false }, { 26, 400, 20, false }, { -20, 700, 20, true } };
    for (const auto& f : fonts) {
        tagLOGFONTW lf {};
        lf.lfHeight = f.height;
        lf.lfWeight = f.weight;
        std::u16string_view(u"Arial").copy(lf.lfFaceName, 5);
        const HFONT font = CreateFontIndirectW(lf);
        const HGDIOBJ previous = SelectObject(dc, font);
        canvas.RequiredState(csFontValid);
        EXPECT_EQ(canvas.Font().Family, u"Arial");
        EXPECT_FLOAT_EQ(canvas.Font().Size, f.size);
        EXPECT_EQ(fmx::HasStyle(canvas.Font().Style, fmx::TFontStyle::Bold), f.bold);
        SelectObject(dc, previous);
        DeleteObject(font);
    }

    // A hatched brush changes the colour, not the kind.
    canvas.RequiredState(csBrushValid);
    const HBRUSH hatched = CreateBrushIndirect({ BS_HATCHED, 0x00FF00, HS_CROSS });
    SelectObject(dc, hatched);
    canvas.RequiredState(csBrushValid);
    EXPECT_EQ(canvas.Fill().Kind, fmx::TBrushKind::Solid);
    EXPECT_EQ(canvas.Fill().Color, 0xFF00FF00u);

    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    for (HGDIOBJ h : { dot, user, hatched })
        DeleteObject(h);

    fmx::TCanvas plain(1, 1);
    EXPECT_THROW(CanvasRequiredState(plain, csFontValid), rtl::EInvalidCast);
}

TEST_F(CanvasDC, TheCanvasSelectsItsOwnFontPenAndBrush)
{
    // The first Handle makes the device context and the handles of the canvas's font,
    // pen and brush, and selects them.
    TBitmap bitmap;
    fmx::TCanvas& canvas = bitmap.Canvas();
    auto& ex = AsCanvasQuartzEx(canvas);
    GetStockObject(BLACK_BRUSH);   // what a fresh canvas reports as its brush
    // Font, pen and brush share their resources with equal ones made before (the screen's
    // canvas has the default font): only those without a handle yet get one.
    const int unmade = !TCanvasCHelper::Font(canvas).HandleAllocated() +
        !TCanvasCHelper::Pen(canvas).HandleAllocated() + !TCanvasCHelper::Brush(canvas).HandleAllocated();
    const int count = GdiTable().HandleCount();
    const HDC dc = TCanvasCHelper::Handle(canvas);
    EXPECT_EQ(GdiTable().HandleCount(), count + 1 + unmade);
    TFont& font = TCanvasCHelper::Font(canvas);
    EXPECT_EQ(&TCanvasCHelper::Font(canvas), &font);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.GetHandle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), TCanvasCHelper::Pen(canvas).GetHandle());
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), TCanvasCHelper::Brush(canvas).GetHandle());
    EXPECT_EQ(ex.GetState(), csHandleValid | csFontValid | csPenValid | csBrushValid);
    EXPECT_EQ(ex.GetTextColor(), COLORREF(ColorToRGB(clWindowText)));
    EXPECT_EQ(ex.GetBkColor(), 0xFFFFFFu);   // a solid white brush: opaque white
    EXPECT_EQ(ex.GetBkMode(), OPAQUE);
    EXPECT_EQ(ex.Font().Family, u"LucidaGrande");
    EXPECT_FLOAT_EQ(ex.Font().Size, 11);

    // Changing the selected font puts the stock font into the context; the next
    // request selects the font with its new record and handle.
    const HFONT old = font.GetHandle();
    font.SetName(u"Arial");
    font.SetSize(15);
    EXPECT_EQ(ex.GetState() & csFontValid, 0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    // (The record itself stays while other fonts of the default attributes, such as the
    // controls unit's own controls', use it.)
    EXPECT_NE(font.GetHandle(), old);
    EXPECT_EQ(TCanvasCHelper::Handle(canvas), dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font.GetHandle());
    EXPECT_EQ(ex.Font().Family, u"Arial");
    EXPECT_FLOAT_EQ(ex.Font().Size, 20);
    EXPECT_EQ(TCanvasCHelper::TextExtent(canvas, String(22, u'W')), (rtl::TSize { 415, 22 }));

    // A selected font object of weight 400 writes without bold, also when the canvas's
    // own font is bold; 700 writes bold.
    font.SetStyle({ fsBold });
    TCanvasCHelper::Handle(canvas);
    EXPECT_TRUE(fmx::HasStyle(ex.Font().Style, fmx::TFontStyle::Bold));
    for (const LONG weight : { 400, 700 }) {
        tagLOGFONTW lf {};
        lf.lfHeight = -20;
        lf.lfWeight = weight;
        const HFONT handle = CreateFontIndirectW(lf);
        const HGDIOBJ previous = SelectObject(dc, handle);
        ex.RequiredState(csFontValid);
        EXPECT_EQ(fmx::HasStyle(ex.Font().Style, fmx::TFontStyle::Bold), weight == 700) << weight;
        SelectObject(dc, previous);
        DeleteObject(handle);
    }

    // A pen or brush change is selected on the next request; a brush that is not solid
    // leaves the background transparent in the complement of its colour.
    TCanvasCHelper::Pen(canvas).SetColor(0x0000FF);
    EXPECT_EQ(ex.GetState() & csPenValid, 0);
    TKWBrush& brush = TCanvasCHelper::Brush(canvas);
    brush.SetColor(0x00FF00);
    brush.SetStyle(bsCross);
    EXPECT_EQ(ex.GetState() & csBrushValid, 0);
    TCanvasCHelper::Handle(canvas);
    EXPECT_EQ(ex.Stroke().Color, 0xFFFF0000u);
    EXPECT_EQ(ex.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(ex.GetBkColor(), ~COLORREF(0x00FF00));
    EXPECT_EQ(GdiTable().GetBrush(DWORD(GetCurrentObject(dc, OBJ_BRUSH)))->GetlbStyle(), UINT(BS_HATCHED));

    // Writing assigns: the canvas's objects stay, they share the given one's record.
    TPen thick;
    thick.SetWidth(3);
    TCanvasCHelper::SetPen(canvas, &thick);
    EXPECT_EQ(TCanvasCHelper::Pen(canvas).Resource(), thick.Resource());
    TCanvasCHelper::Handle(canvas);
    EXPECT_EQ(ex.Stroke().Thickness, 3);

    // A canvas of another class has none of them.
    fmx::TCanvas plain(1, 1);
    expectRaises<EVLMACNotImplemented>([&] { TCanvasCHelper::Font(plain); }, u"Canvas is wrong class");
    expectRaises<EVLMACNotImplemented>([&] { TCanvasCHelper::Pen(plain); }, u"Canvas is wrong class");
    expectRaises<EVLMACNotImplemented>([&] { TCanvasCHelper::Brush(plain); }, u"Canvas is wrong class");
}

TEST_F(CanvasDC, APatternBrushKeepsACopyOfItsBitmap)
{
    auto source = std::make_unique<TBitmap>(2, 2);
    source->Canvas().BeginScene();
    AsCanvasQuartzEx(source->Canvas()).SetPixel(1, 0, 0x0000FF);
    source->Canvas().EndScene();
    const HBITMAP sourceHandle = source->Handle();

    const HBRUSH brushes[] = { CreatePatternBrush(sourceHandle),
                               CreateBrushIndirect({ BS_PATTERN, 0x00FF00, UINT_PTR(sourceHandle) }) };
    for (const HBRUSH brush : brushes) {
        ASSERT_NE(brush, 0u);
        const DWORD copy = DWORD(GdiTable().GetBrush(DWORD(brush))->GetlbHatch());
        EXPECT_NE(copy, DWORD(sourceHandle));
        EXPECT_EQ(GdiTable().GetType(copy), otBitmap);
        EXPECT_TRUE(GdiTable().OwnsObject(copy));
        EXPECT_NE(dynamic_cast<TBitmapImpl*>(GdiTable().GetBitmap(copy)), nullptr);
    }
    EXPECT_EQ(GdiTable().GetBrush(DWORD(brushes[1]))->GetColor(), 0x00FF00);

    // The source may go; the brush's pattern stays, and a canvas fills with it.
    source.reset();
    EXPECT_FALSE(GdiTable().IsHandleValid(DWORD(sourceHandle)));
    TBitmap target;
    auto& canvas = AsCanvasQuartzEx(target.Canvas());
    const HDC dc = TCanvasCHelper::Handle(canvas);
    GetStockObject(BLACK_BRUSH);
    const int withTarget = GdiTable().HandleCount();
    SelectObject(dc, brushes[0]);
    canvas.RequiredState(csBrushValid);
    TBitmap* pattern = GdiTable().GetBitmap(DWORD(GdiTable().GetBrush(DWORD(brushes[0]))->GetlbHatch()));
    EXPECT_EQ(canvas.Fill().Kind, fmx::TBrushKind::Bitmap);
    EXPECT_EQ(pattern->Width(), 2);
    EXPECT_EQ(AsCanvasQuartzEx(pattern->Canvas()).GetPixel(1, 0), 0x0000FF);
    cairo_surface_t* tile = canvas.Fill().BitmapPixels().get();
    ASSERT_NE(tile, nullptr);
    ASSERT_EQ(cairo_image_surface_get_width(tile), 2);
    uint32_t pixel = 0;
    std::memcpy(&pixel, cairo_image_surface_get_data(tile) + 4, 4);
    EXPECT_EQ(pixel & 0xFFFFFF, 0xFF0000u);   // red, in cairo's order
    SelectObject(dc, GetStockObject(BLACK_BRUSH));

    // Deleting a brush deletes its copy. A handle that is no bitmap, stale or of another
    // kind, fails the bitmap getter's assertion.
    const DWORD copy = DWORD(GdiTable().GetBrush(DWORD(brushes[0]))->GetlbHatch());
    SetLastError(Sentinel);
    EXPECT_EQ(DeleteObject(brushes[0]), TRUE);
    EXPECT_EQ(GetLastError(), Sentinel);
    EXPECT_FALSE(GdiTable().IsHandleValid(copy));
    EXPECT_EQ(DeleteObject(brushes[1]), TRUE);
    const HPEN pen = CreatePen(PS_SOLID, 1, 0);
    EXPECT_THROW(CreatePatternBrush(HBITMAP(pen)), rtl::EAssertionFailed);
    DeleteObject(pen);
    target.Handle();
    const HBITMAP stale = target.Handle();
    DeleteObject(stale);   // lets the bitmap's own handle go
    EXPECT_THROW(CreatePatternBrush(stale), rtl::EAssertionFailed);
    // Gone: both brushes and their copies of the pattern.
    EXPECT_EQ(GdiTable().HandleCount(), withTarget - 4);
}

TEST_F(CanvasDC, HandlesAreMadeOnceAndTheTableFreesOnlyWhatItOwns)
{
    // A second Handle with nothing changed makes no handle.
    TBitmap bitmap;
    const HDC first = TCanvasCHelper::Handle(bitmap.Canvas());
    const int count = GdiTable().HandleCount();
    EXPECT_EQ(TCanvasCHelper::Handle(bitmap.Canvas()), first);
    EXPECT_EQ(GdiTable().HandleCount(), count);

    // GetDC(0): a new canvas and handle on every call.
    const HDC screen1 = GetDC(0);
    const HDC screen2 = GetDC(0);
    EXPECT_NE(screen1, 0u);
    EXPECT_NE(screen1, screen2);
    EXPECT_EQ(GdiTable().GetDC(DWORD(screen1))->Width(), 100);
    EXPECT_EQ(ReleaseDC(0, screen1), 1);
    EXPECT_FALSE(GdiTable().IsHandleValid(DWORD(screen1)));
    EXPECT_EQ(ReleaseDC(0, screen1), 0);
    EXPECT_EQ(DeleteDC(screen2), TRUE);

    // Deleting a bitmap canvas's handle lets the handle go; the canvas stays usable.
    fmx::TCanvas& canvas = bitmap.Canvas();
    EXPECT_EQ(DeleteDC(first), TRUE);
    EXPECT_FALSE(GdiTable().IsHandleValid(DWORD(first)));
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    const HDC again = TCanvasCHelper::Handle(canvas);
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, first);
    canvas.BeginScene();
    AsCanvasQuartzEx(canvas).SetPixel(0, 0, 0x0000FF);
    canvas.EndScene();
    EXPECT_EQ(AsCanvasQuartzEx(canvas).GetPixel(0, 0), 0x0000FF);

    // A bitmap behind its own handle: DeleteObject forgets the handle, the bitmap lives.
    const HBITMAP own = bitmap.Handle();
    EXPECT_EQ(DeleteObject(own), TRUE);
    EXPECT_NE(bitmap.Handle(), own);

    // A clone draws where its original does.
    const HDC clone = CloneDC(again);
    ASSERT_NE(clone, 0u);
    EXPECT_EQ(GdiTable().GetDC(DWORD(clone))->Bitmap(), &bitmap.FMXBitmap());
    EXPECT_EQ(DeleteDC(clone), TRUE);
    SetLastError(Sentinel);
    EXPECT_EQ(DeleteDC(clone), FALSE);
}

TEST_F(CanvasDC, ABitmapStartsEmptyAndKeepsItsCanvasAndHandleAcrossSetSize)
{
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 1);
    EXPECT_EQ(bitmap.Height(), 1);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.GetPixelFormat(), TPixelFormat::pf24bit);
    EXPECT_FALSE(bitmap.GetMonochrome());

    fmx::TCanvas& canvas = bitmap.Canvas();
    EXPECT_NE(dynamic_cast<TCanvasQuartzEx*>(&canvas), nullptr);
    const HDC dc = TCanvasCHelper::Handle(canvas);
    canvas.BeginScene();
    bitmap.SetSize(0, 10);
    EXPECT_EQ(bitmap.Width(), 1);
    EXPECT_EQ(bitmap.Height(), 10);
    EXPECT_FALSE(bitmap.Empty());
    EXPECT_EQ(&bitmap.Canvas(), &canvas);
    EXPECT_EQ(canvas.BeginSceneCount(), 1);
    EXPECT_EQ(GdiTable().GetDC(DWORD(dc)), &canvas);
    EXPECT_EQ(AsCanvasQuartzEx(canvas).GetPixelAlphaC(0, 9), 0xFF000000u);   // opaque black
    canvas.EndScene();

    // The clip box: the bitmap's bounds without clip; an empty clip has no region.
    RECT box { -1, -1, -1, -1 };
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT { 0, 0, 1, 10 }));
    AsCanvasQuartzEx(canvas).SetClipRects({});
    box = { -1, -1, -1, -1 };
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    EXPECT_EQ(box, (RECT { -1, -1, -1, -1 }));

    // Pixels outside the bitmap: CLR_INVALID to read, nothing to write.
    EXPECT_EQ(AsCanvasQuartzEx(canvas).GetPixel(1, 0), TColor(CLR_INVALID));
    EXPECT_EQ(AsCanvasQuartzEx(canvas).GetPixel(0, -1), TColor(CLR_INVALID));

    // Assign copies size and pixels.
    TBitmap copy;
    copy.Assign(&bitmap);
    EXPECT_EQ(copy.Height(), 10);
    copy.Assign(nullptr);
    EXPECT_EQ(copy.Height(), 1);
    // An empty stream gives 1 x 1.
    rtl::TMemoryStream stream;
    copy.LoadFromStream(stream);
    EXPECT_EQ(copy.Width(), 1);
}

// Clip rectangles stay within the clip the context already has, as a paint's does: the
// painting control cannot draw over its siblings through them.
TEST_F(CanvasDC, ClipRectsStayWithinTheContextsClip)
{
    TBitmap bitmap(20, 10);
    TCanvasQuartzEx& canvas = AsCanvasQuartzEx(bitmap.Canvas());
    canvas.BeginScene();
    canvas.Clear(0xFFFFFFFF);
    cairo_t* cr = canvas.CGContext();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 10, 10);   // the paint's own part
    cairo_clip(cr);
    canvas.SetClipRects({ rtl::TRect { 5, 0, 20, 10 } });
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    EXPECT_EQ(canvas.GetPixel(7, 5), TColor(0x0000FF));
    EXPECT_EQ(canvas.GetPixel(2, 5), TColor(0xFFFFFF)) << "outside the rectangles";
    EXPECT_EQ(canvas.GetPixel(15, 5), TColor(0xFFFFFF)) << "outside the paint's clip";
    canvas.EndScene();
}

TEST_F(CanvasDC, DeviceCapsAndStateAttributes)
{
    TBitmap bitmap;
    const HDC dc = TCanvasCHelper::Handle(bitmap.Canvas());
    const struct {
        int index;
        int value;
    } caps[] = { { BITSPIXEL, 32 }, { PLANES, 1 }, { RASTERCAPS, 0x288D }, { LOGPIXELSX, 96 }, { LOGPIXELSY, 96 },
                 { SIZEPALETTE, 0 } };
    for (const auto& c : caps)
        EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << c.index;
    expectRaises<EVLMACNotImplemented>([&] { GetDeviceCaps(dc, 8); }, u"Not implemented: GetDeviceCaps 8");

    auto& canvas = AsCanvasQuartzEx(bitmap.Canvas());
    canvas.MoveTo(10, 11);
    POINT p {};
    EXPECT_EQ(GetCurrentPositionEx(dc, &p), TRUE);
    EXPECT_EQ(p, (POINT { 10, 11 }));
    EXPECT_EQ(SetTextColor(dc, COLORREF(clBtnFace)), COLORREF(ColorToRGB(clWindowText)));
    EXPECT_EQ(SetTextColor(dc, 0), COLORREF(clBtnFace));   // kept as given
    const int mode = GetBkMode(dc);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), mode);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(SetTextAlign(dc, TA_BASELINE), 0u);
    EXPECT_EQ(GetTextAlign(dc), TA_BASELINE);
    EXPECT_EQ(DCModeStub(dc, 7), 2);
    rtl::TPoint previous { 5, 5 };
    canvas.SetBrushOrgEx(3, 4, nullptr);
    canvas.SetBrushOrgEx(6, 7, &previous);
    EXPECT_EQ(previous, (rtl::TPoint { 3, 4 }));
    EXPECT_EQ(canvas.SetArcDirection(2), 0);
    EXPECT_EQ(canvas.SetArcDirection(1), 2);
    EXPECT_THROW(canvas.Chord(0, 0, 1, 1, 0, 0, 1, 1), rtl::EAbstractError);
    expectRaises<EVLMACNotImplemented>([&] { canvas.ReplaceHBitmapHandle(0); }, u"ReplacedHBitmapHandle");

    // Locks are re-entrant and counted.
    TCanvasCHelper::Lock(canvas);
    TCanvasCHelper::Lock(canvas);
    EXPECT_EQ(TCanvasCHelper::LockCount(canvas), 2);
    TCanvasCHelper::Unlock(canvas);
    TCanvasCHelper::Unlock(canvas);
    EXPECT_EQ(TCanvasCHelper::LockCount(canvas), 0);

    // A window canvas outside a paint has no context: no pixels, no region.
    TCanvasQuartzEx window(10, 10);
    EXPECT_EQ(window.GetPixel(0, 0), TColor(CLR_INVALID));
    expectRaises<EVLMACNotImplemented>([&] { window.GetPixelAlphaC(0, 0); }, u"Canvas is not a Bitmap Canvas.");
    rtl::TRect r { 1, 2, 3, 4 };
    EXPECT_EQ(window.GetClipBox(r), NULLREGION);
    EXPECT_EQ(r, (rtl::TRect { 1, 2, 3, 4 }));
}

TEST_F(CanvasDC, TextFormatsAndMeasuringHelpers)
{
    EXPECT_EQ(TTextFormatFlags::FromFlags(0), (TTextFormat { tfLeft, tfTop }));
    EXPECT_EQ(TTextFormatFlags::ToFlags({ tfLeft, tfTop, tfComposited }), 0u);
    EXPECT_EQ(TTextFormatFlags::ToFlags({ tfCenter, tfWordBreak, tfCalcRect }), 0x411u);
    EXPECT_EQ(TTextFormatFlags::FromFlags(0x411), (TTextFormat { tfLeft, tfTop, tfCenter, tfWordBreak, tfCalcRect }));

    TBitmap bitmap;
    fmx::TCanvas& canvas = bitmap.Canvas();
    LyricsDC(bitmap);
    rtl::TRectF rect { 5, 5, 100, 100 };
    TCanvasCHelper::MeasureText(canvas, rect, u"\u200B", false);
    EXPECT_EQ(rect, rtl::TRectF {});
    rect = {};
    TCanvasCHelper::MeasureText(canvas, rect, u"W", false);
    EXPECT_EQ(rect.Right, 19);
    EXPECT_EQ(TCanvasCHelper::TextExtent(canvas, String(22, u'W')), (rtl::TSize { 415, 22 }));
    canvas.Font() = { u"Arial", 20, 0 };
    EXPECT_FLOAT_EQ(TCanvasCHelper::InheritedTextWidth(canvas, u"W"), 18.876953125f);

    // A recall puts back the platform state and the text alignment.
    {
        TCanvasRecall recall(canvas);
        SetTextAlign(TCanvasCHelper::Handle(canvas), TA_CENTER);
        canvas.Font().Size = 99;
    }
    EXPECT_EQ(GetTextAlign(TCanvasCHelper::Handle(canvas)), 0u);
    EXPECT_EQ(canvas.Font().Size, 20);
}

TEST_F(CanvasDC, BeginPaintEntersThePaintCanvasAndEndPaintLetsItGo)
{
    ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run";
    fmx::Application().Initialize();
    testsupport::TTestControlServices services;
    IControlServices* previousServices = SetControlServices(&services);

    // A control that answers WM_ERASEBKGND as told.
    class TErasingControl : public testsupport::TTestWinControl {
    public:
        using TTestWinControl::TTestWinControl;
        LRESULT EraseAnswer = 0;
        bool EraseRaises = false;
        void Dispatch(TMessage& message) override
        {
            TTestWinControl::Dispatch(message);
            if (message.Msg == WM_ERASEBKGND && EraseRaises)
                throw rtl::Exception(u"erase failed");
            if (message.Msg == WM_ERASEBKGND)
                message.Result = EraseAnswer;
        }
    };
    TBitmap surface(40, 30);
    auto control = testsupport::Make<TErasingControl>(nullptr);
    control->SetBounds(0, 0, 40, 30);
    control->SetTempCanvas(&surface.Canvas());
    const HWND wnd = control->GetHandle();
    // Whoever took the canvas's own handle before the paint keeps it.
    const HDC own = TCanvasCHelper::Handle(surface.Canvas());
    for (LRESULT answer : { LRESULT(0), LRESULT(1) }) {
        control->EraseAnswer = answer;
        tagPAINTSTRUCT ps;
        std::memset(static_cast<void*>(&ps), 0xCD, sizeof ps);
        const HDC dc = BeginPaint(wnd, &ps);
        EXPECT_NE(dc, 0u);
        EXPECT_EQ(ps.hdc, dc);
        EXPECT_EQ(ps.rcPaint, (RECT { 0, 0, 40, 30 }));
        EXPECT_EQ(ps.fErase, answer == 0 ? TRUE : FALSE);
        EXPECT_EQ(ps.fRestore, 0);
        EXPECT_EQ(GdiTable().GetDC(DWORD(dc)), &surface.Canvas());
        EXPECT_EQ(surface.Canvas().BeginSceneCount(), 1);
        EXPECT_EQ(EndPaint(wnd, &ps), TRUE);
        EXPECT_FALSE(GdiTable().IsHandleValid(DWORD(dc)));
        EXPECT_EQ(surface.Canvas().BeginSceneCount(), 0);
        EXPECT_NE(dc, own);
        EXPECT_EQ(GdiTable().GetDC(DWORD(own)), &surface.Canvas());
        EXPECT_EQ(SetTextAlign(own, TA_CENTER), 0u) << answer;
        SetTextAlign(own, 0);
    }
    // An erase handler that raises: the paint's handle and scene go with the exception.
    control->EraseRaises = true;
    const int handles = GdiTable().HandleCount();
    tagPAINTSTRUCT ps {};
    EXPECT_THROW(BeginPaint(wnd, &ps), rtl::Exception);
    EXPECT_EQ(GdiTable().HandleCount(), handles);
    EXPECT_EQ(surface.Canvas().BeginSceneCount(), 0);
    EXPECT_EQ(GdiTable().GetDC(DWORD(own)), &surface.Canvas());
    control->SetTempCanvas(nullptr);
    control.reset();
    SetControlServices(previousServices);
}
