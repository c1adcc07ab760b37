// Text output on canvas device contexts: the canvas's TextOut, DrawTextW, DrawTextExW
// and ExtTextOutW. Glyphs land on whole pixels, so text is checked by its ink box.
#include "platform/fmx/Bitmap.h"
#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Arguments.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.WinDC.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace vlmac;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;

struct InkBox {
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;   // inclusive
    bool empty() const { return left > right; }
};

class TextOutput : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override
    {
        if (FCanvas && FCanvas->BeginSceneCount() > 0)
            FCanvas->EndScene();
        FCanvas = nullptr;
        FBitmap.reset();
        if (FFont)
            DeleteObject(std::exchange(FFont, 0));
        FinalizeUnits();
    }
    // A white bitmap with a scene open, Arial at 20 pixels selected.
    HDC Open(int width, int height, bool scene = true)
    {
        FBitmap = std::make_unique<TBitmap>(width, height);
        FCanvas = &AsCanvasQuartzEx(FBitmap->Canvas());
        FCanvas->Clear(0xFFFFFFFF);
        if (scene)
            FCanvas->BeginScene();
        tagLOGFONTW lf {};
        lf.lfHeight = -20;
        lf.lfWeight = 400;
        std::u16string_view(u"Arial").copy(lf.lfFaceName, 5);
        FFont = CreateFontIndirectW(lf);
        const HDC dc = TCanvasCHelper::Handle(*FCanvas);
        SelectObject(dc, FFont);
        return dc;
    }
    COLORREF Pixel(int x, int y) { return COLORREF(FCanvas->GetPixel(x, y)); }
    // Pixels darker than mid-grey within the area.
    InkBox Ink(int left, int top, int right, int bottom)
    {
        InkBox box;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if ((Pixel(x, y) & 0xFF) < 0x80 && ((Pixel(x, y) >> 8) & 0xFF) < 0x80) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.top = std::min(box.top, y);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }

    std::unique_ptr<TBitmap> FBitmap;
    TCanvasQuartzEx* FCanvas = nullptr;
    HFONT FFont = 0;
};

}

TEST_F(TextOutput, TextOutPutsTheBaselineBelowTheTopByTheAscent)
{
    const HDC dc = Open(80, 60);
    SIZE h {};
    GetTextExtentPoint32W(dc, u"H", 1, &h);
    TCanvasCHelper::TextOut(*FCanvas, 10, 10, u"Hg");
    // "H" sits on the baseline at 10 + 18 = 28: its ink ends on row 27; "g" hangs below.
    const InkBox capital = Ink(10, 0, 10 + h.cx, 60);
    ASSERT_FALSE(capital.empty());
    EXPECT_EQ(capital.bottom, 27);
    const InkBox both = Ink(0, 0, 80, 60);
    EXPECT_GT(both.bottom, 28);
    // TA_BASELINE: the baseline at Y itself.
    FCanvas->Clear(0xFFFFFFFF);
    SetTextAlign(dc, TA_BASELINE);
    TCanvasCHelper::TextOut(*FCanvas, 10, 40, u"H");
    EXPECT_EQ(Ink(0, 0, 80, 60).bottom, 39);
}

TEST_F(TextOutput, CentredOpaqueTextOutFillsABoxOfTheMeasuredSize)
{
    const HDC dc = Open(100, 40);
    SetTextAlign(dc, TA_CENTER);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kRed);
    SIZE size {};
    GetTextExtentPoint32W(dc, u"Wide", 4, &size);
    TCanvasCHelper::TextOut(*FCanvas, 50, 5, u"Wide");
    // The red box is centred on x = 50, as wide as the text and one line high.
    int left = 100, right = -1, bottom = -1;
    for (int x = 0; x < 100; ++x)
        if (Pixel(x, 5) == kRed) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    for (int y = 0; y < 40; ++y)
        if (Pixel(left, y) == kRed)
            bottom = y;
    EXPECT_NEAR(right - left + 1, size.cx, 1);
    EXPECT_NEAR((left + right + 1) / 2.0, 50, 1);
    EXPECT_EQ(bottom - 5 + 1, size.cy);
    EXPECT_EQ(Pixel(left - 1, 5), kWhite);
}

TEST_F(TextOutput, DrawTextMeasuresInAndOutsideAScene)
{
    for (const bool scene : { true, false }) {
        const HDC dc = Open(200, 100, scene);
        SIZE size {};
        GetTextExtentPoint32W(dc, u"Halleluja", 9, &size);
        RECT r { 5, 5, 6, 6 };
        EXPECT_EQ(DrawTextW(dc, u"Halleluja", -1, &r, DT_CALCRECT), size.cy) << scene;
        EXPECT_EQ(r, (RECT { 5, 5, 5 + size.cx, 5 + size.cy })) << scene;
        EXPECT_TRUE(Ink(0, 0, 200, 100).empty()) << scene;   // measured only
        // Two words broken onto two lines double the height.
        RECT narrow { 0, 0, size.cx, 1 };
        EXPECT_EQ(DrawTextW(dc, u"Halleluja Halleluja", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * size.cy)
            << scene;
        TearDown();
        SetUp();
    }
}

TEST_F(TextOutput, DrawTextDrawsInTheRectangleAndLeavesItAlone)
{
    const HDC dc = Open(200, 60);
    RECT r { 0, 0, 200, 60 };
    SIZE size {};
    GetTextExtentPoint32W(dc, u"Amen", 4, &size);
    EXPECT_EQ(DrawTextW(dc, u"Amen", 4, &r, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE), size.cy);
    EXPECT_EQ(r, (RECT { 0, 0, 200, 60 }));
    const InkBox ink = Ink(0, 0, 200, 60);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 200 - size.cx - 1);
    EXPECT_GE(ink.top, 60 - size.cy);
    // Without a scene a drawing DrawText fails the scene assertion.
    FCanvas->EndScene();
    EXPECT_THROW(DrawTextW(dc, u"Amen", 4, &r, 0), rtl::EAssertionFailed);
    EXPECT_THROW(DrawTextW(dc, u"Amen", 4, &r, DT_WORDBREAK), rtl::EAssertionFailed);
    FCanvas->BeginScene();
    EXPECT_EQ(DrawTextW(HDC(FFont), u"Amen", 4, &r, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(TextOutput, LineBreaksAndHotkeyMarkersFollowTheFormat)
{
    const HDC dc = Open(300, 100);
    SIZE line {};
    GetTextExtentPoint32W(dc, u"A", 1, &line);
    const auto height = [&](LPCWSTR text, UINT format) {
        RECT r { 0, 0, 300, 1 };
        return DrawTextW(dc, text, -1, &r, format | DT_CALCRECT) / line.cy;
    };
    const auto width = [&](LPCWSTR text, UINT format) {
        RECT r { 0, 0, 300, 1 };
        DrawTextW(dc, text, -1, &r, format | DT_CALCRECT);
        return int(r.right);
    };
    EXPECT_EQ(height(u"A\nB", 0), 1);                 // line feeds always go
    EXPECT_EQ(height(u"A\rB", 0), 2);                 // a carriage return breaks the line
    EXPECT_EQ(height(u"A\rB", DT_SINGLELINE), 1);     // unless single-line
    EXPECT_EQ(width(u"&Open", 0), width(u"Open", 0));
    EXPECT_EQ(width(u"&&", 0), width(u"&", DT_NOPREFIX));
    EXPECT_GT(width(u"&Open", DT_NOPREFIX), width(u"Open", 0));
    // DrawTextExW keeps the markers.
    RECT r { 0, 0, 300, 1 };
    DrawTextExW(dc, u"&Open", -1, &r, DT_CALCRECT, nullptr);
    EXPECT_EQ(int(r.right), width(u"&Open", DT_NOPREFIX));
}

TEST_F(TextOutput, CountsReadNoFurtherThanTheirUnits)
{
    const HDC dc = Open(200, 40);
    // No terminating zero: a count reads exactly its units (the sanitizers watch).
    auto text = std::make_unique<char16_t[]>(3);
    text[0] = u'A';
    text[1] = u'B';
    text[2] = u'C';
    SIZE abc {};
    GetTextExtentPoint32W(dc, u"ABC", 3, &abc);
    RECT r { 0, 0, 200, 40 };
    EXPECT_EQ(DrawTextW(dc, text.get(), 3, &r, DT_CALCRECT), abc.cy);
    EXPECT_EQ(r.right, abc.cx);
    RECT ex { 0, 0, 200, 40 };
    DrawTextExW(dc, text.get(), 3, &ex, DT_CALCRECT, nullptr);
    EXPECT_EQ(ex.right, abc.cx);
    EXPECT_EQ(ExtTextOutW(dc, 0, 0, 0, nullptr, text.get(), 3, nullptr), TRUE);
    // A zero inside the count ends the text.
    RECT z { 0, 0, 200, 40 };
    DrawTextW(dc, u"A\0BC", 4, &z, DT_CALCRECT);
    SIZE a {};
    GetTextExtentPoint32W(dc, u"A", 1, &a);
    EXPECT_EQ(z.right, a.cx);
}

// The two rules of the text entry points for a counted text: the DrawText family and
// MapToPreComposedString read -1 up to the zero, the measuring functions read no text.
TEST(CountedText, ReadsMinusOneByItsRuleAndNothingPastTheCount)
{
    struct Case {
        const char16_t* text;
        int count;
        TMinusOneCount minusOne;
        std::u16string expected;
    };
    const char16_t* const withZero = u"AB\0CD";
    const Case cases[] = {
        { u"ABC", -1, TMinusOneCount::UpToTheZero, u"ABC" },
        { u"ABC", -1, TMinusOneCount::NoText, u"" },
        { u"ABC", -2, TMinusOneCount::UpToTheZero, u"" },   // only -1 reads to the zero
        { u"ABC", 0, TMinusOneCount::UpToTheZero, u"" },
        { u"ABC", 2, TMinusOneCount::NoText, u"AB" },
        { u"ABC", 2, TMinusOneCount::UpToTheZero, u"AB" },
        { withZero, 5, TMinusOneCount::NoText, u"AB" },   // a zero within the count ends it
        { withZero, -1, TMinusOneCount::UpToTheZero, u"AB" },
        { nullptr, -1, TMinusOneCount::UpToTheZero, u"" },
        { nullptr, 3, TMinusOneCount::NoText, u"" },
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(CountedText(c.text, c.count, c.minusOne), c.expected);
    }
    // A buffer without a terminating zero is read no further than its count (the
    // sanitizers watch).
    const auto unterminated = std::make_unique<char16_t[]>(2);
    unterminated[0] = u'x';
    unterminated[1] = u'y';
    EXPECT_EQ(CountedText(unterminated.get(), 2, TMinusOneCount::UpToTheZero), u"xy");
}

TEST_F(TextOutput, ExtTextOutMovesThePenPositionPastTheText)
{
    const HDC dc = Open(200, 60);
    SIZE size {};
    GetTextExtentPoint32W(dc, u"Gloria", 6, &size);
    SetTextAlign(dc, TA_UPDATECP);
    MoveToEx(dc, 20, 10, nullptr);
    EXPECT_EQ(ExtTextOutW(dc, 0, 0, 0, nullptr, u"Gloria", 6, nullptr), TRUE);
    POINT p {};
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p, (POINT { 20 + size.cx, 10 }));
    const InkBox ink = Ink(0, 0, 200, 60);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + size.cx);
    // Right-aligned: the text ends at the position, which moves to its left end.
    SetTextAlign(dc, TA_UPDATECP | TA_RIGHT);
    MoveToEx(dc, 180, 30, nullptr);
    ExtTextOutW(dc, 0, 0, 0, nullptr, u"Gloria", 6, nullptr);
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p, (POINT { 180 - size.cx, 30 }));
}

TEST_F(TextOutput, ExtTextOutWithoutTextOnlyFills)
{
    const HDC dc = Open(40, 20);
    SelectObject(dc, CreateBrushIndirect({ 0, kRed, 0 }));
    const RECT r { 2, 2, 10, 8 };
    EXPECT_EQ(ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, u"x", 0, nullptr), TRUE);
    EXPECT_EQ(Pixel(2, 2), kRed);
    EXPECT_EQ(Pixel(9, 7), kRed);
    EXPECT_EQ(Pixel(10, 8), kWhite);
    EXPECT_TRUE(Ink(11, 0, 40, 20).empty());
    DeleteObject(SelectObject(dc, GetStockObject(WHITE_BRUSH)));
    FCanvas->EndScene();
    EXPECT_THROW(ExtTextOutW(dc, 0, 0, 0, nullptr, u"x", 1, nullptr), rtl::EAssertionFailed);
    FCanvas->BeginScene();
}

TEST_F(TextOutput, TheCanvasHelperFillsTextInTheFontColourAlignedInItsRectangle)
{
    Open(60, 30);
    TFont& font = TCanvasCHelper::Font(*FCanvas);
    font.SetName(u"Arial");
    font.SetHeight(-20);
    font.SetColor(TColor(0xFF0000));
    TCanvasCHelper::FillText(*FCanvas, { 0, 0, 60, 30 }, u"Hg", false, 1, 0, TTextAlign::Trailing,
        TTextAlign::Center);
    const InkBox ink = Ink(0, 0, 60, 30);
    ASSERT_FALSE(ink.empty());
    // Right-aligned: the ink ends near the right edge and starts past the middle.
    EXPECT_GE(ink.right, 54);
    EXPECT_GT(ink.left, 30);
    // Blue ink: the darkest pixel of the box keeps its blue.
    COLORREF darkest = kWhite;
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            if ((Pixel(x, y) & 0xFF) < (darkest & 0xFF))
                darkest = Pixel(x, y);
    EXPECT_GT(darkest >> 16, 0xC0u);
    EXPECT_LT(darkest & 0xFF, 0x40u);

    // A lone zero-width space draws nothing, even outside a scene; other text there
    // fails the scene check.
    FCanvas->Clear(0xFFFFFFFF);
    FCanvas->EndScene();
    TCanvasCHelper::FillText(*FCanvas, { 0, 0, 60, 30 }, u"\u200B", false, 1, 0, TTextAlign::Leading,
        TTextAlign::Leading);
    EXPECT_EQ(rtl::String(u"Missing call to BeginScene"), [&] {
        try {
            TCanvasCHelper::FillText(*FCanvas, { 0, 0, 60, 30 }, u"a", false, 1, 0, TTextAlign::Leading,
                TTextAlign::Leading);
        } catch (const rtl::EAssertionFailed& e) {
            return e.Message().substr(0, 26);
        }
        return rtl::String();
    }());
    FCanvas->BeginScene();
    EXPECT_TRUE(Ink(0, 0, 60, 30).empty());
}
