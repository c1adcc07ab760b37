#include "vlmac/Fonts.h"

#include "platform/text/Font.h"
#include "vlmac/Windows.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// The lyrics font of the FoilPresenter reader: "Arial" at 15 points, 20 pixels.
const TVLFontLayout& Arial20()
{
    static const TVLFontLayout layout(u"Arial", 20, {});
    return layout;
}

int32_t FitCount(const TVLFontLayout& layout, StringView text, int32_t maxExtent)
{
    int32_t fit = -1;
    TSize size;
    EXPECT_TRUE(layout.GetTextExtentExPoint(text, maxExtent, &fit, nullptr, size));
    return fit;
}

std::vector<String> Lines(const TVLFontLayout& layout, StringView text, int32_t width, bool wordWrap)
{
    rtl::TStringList list;
    layout.WrapTextToLines(text, width, wordWrap, &list);
    std::vector<String> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// Sixty characters whose advances in Arial are 2048ths of the em: 1139 for most lower
// case letters, 569 for blank, comma and "!", 455 for i and l, 682 for r, 1706 for m.
const String kSixty = u"Lobe den Herren, den m\u00E4chtigen K\u00F6nig der Ehren, meine Seele!";

}

TEST(ColorToRGBRecord, TakesTheLowThreeBytesAsTheyStand)
{
    EXPECT_EQ(ColorToRGBRecord(0x00123456), (TRGBRecord { 0x56, 0x34, 0x12 }));
    EXPECT_EQ(ColorToRGBRecord(0x000000FF), (TRGBRecord { 0xFF, 0, 0 }));
    // A system colour (clBtnFace) is not looked up; the top byte is dropped.
    EXPECT_EQ(ColorToRGBRecord(int32_t(0xFF00000F)), (TRGBRecord { 0x0F, 0, 0 }));
    EXPECT_EQ(ColorToRGBRecord(0x1FFFFFFF), (TRGBRecord { 0xFF, 0xFF, 0xFF }));
}

TEST(FontLayout, MetricsOfArialAtTwentyPixels)
{
    const TVLFontLayout& arial = Arial20();
    EXPECT_EQ(arial.FaceName(), u"Arial");
    EXPECT_EQ(arial.FamilyName(), u"Liberation Sans");
    EXPECT_EQ(arial.StyleName(), u"Regular");
    EXPECT_EQ(arial.FullName(), u"Liberation Sans");
    EXPECT_EQ(arial.EmSquare(), 2048u);
    EXPECT_EQ(arial.Ascent(), 18);          // 1854 units: 18.1 px
    EXPECT_EQ(arial.Descent(), 4);          // 434 units: 4.24 px
    EXPECT_EQ(arial.TextHeight(), 22);
    EXPECT_EQ(arial.Leading(), 2);          // 22 - the 20 px em
    EXPECT_EQ(arial.ExternalLeading(), 1);  // line gap 67 units: 0.65 px
    EXPECT_EQ(arial.CapHeight(), 14);
    EXPECT_EQ(arial.XHeight(), 11);         // Liberation's 1082 units (Arial's 1062 gives 10)
    EXPECT_EQ(arial.ItalicAngle(), 0);
    EXPECT_EQ(arial.Overhang(), 0);
    EXPECT_EQ(arial.UnderlinePos(), 0);     // not underlined
    EXPECT_EQ(arial.UnderlineThickness(), 0);
    EXPECT_EQ(arial.GetOrientation(), 0);
    EXPECT_GT(arial.BBox().Top, arial.Ascent());
    EXPECT_LT(arial.BBox().Bottom, -arial.Descent());
    EXPECT_NEAR(arial.MaxCharWidth(), arial.BBox().Right - arial.BBox().Left, 0.5);
    EXPECT_NEAR(arial.AveCharWidth(), 9.56, 0.01);
    EXPECT_FLOAT_EQ(arial.ScaleDesignUnits(1024), 10);
}

TEST(FontLayout, ArialAndHelveticaInAnyCaseOpenTheArialStandIn)
{
    for (const char16_t* name : { u"arial", u"HELVETICA", u"ArialMT" }) {
        const TVLFontLayout layout(name, 20, {});
        EXPECT_EQ(layout.FaceName(), name);
        EXPECT_EQ(layout.FamilyName(), u"Liberation Sans");
        EXPECT_EQ(layout.TextWidthF(u"W"), Arial20().TextWidthF(u"W"));
    }
    EXPECT_EQ(TVLFontLayout(u"MS Shell Dlg 2", 11, {}).FamilyName(), u"DejaVu Sans");
}

TEST(FontLayout, StylesPickFacesOrSlantThePlainOne)
{
    const TVLFontLayout boldItalic(u"Arial", 20, { fsBold, fsItalic });
    EXPECT_EQ(boldItalic.FullName(), u"Liberation Sans Bold Italic");
    EXPECT_EQ(boldItalic.ItalicAngle(), -120);   // the face's own 12 degrees
    EXPECT_FLOAT_EQ(boldItalic.TextWidthF(u"r"), 797 * 20 / 2048.0f);   // Arial Bold's r, 682 in regular

    // Wine's Tahoma has a bold face but no italic: the 10-degree shear stands in.
    const TVLFontLayout tahoma(u"Tahoma", 20, { fsBold, fsItalic });
    EXPECT_EQ(tahoma.FullName(), u"Tahoma Bold");
    EXPECT_EQ(tahoma.ItalicAngle(), -100);
    EXPECT_FLOAT_EQ(tahoma.Overhang(), float(std::sin(10 * 3.14159265358979 / 180) * tahoma.TextHeight()));

    const TVLFontLayout underlined(u"Arial", 20, { fsUnderline });
    EXPECT_EQ(underlined.UnderlinePos(), -1);
    EXPECT_EQ(underlined.UnderlineThickness(), 1);
}

TEST(FontLayout, WidthsAreArialsAdvancesSummedInSinglePrecision)
{
    const TVLFontLayout& arial = Arial20();
    // "W" is 1933 units: 18.876953125 px. 21 of them round to 396, 22 to 415.
    const String ws(30, u'W');
    EXPECT_EQ(FitCount(arial, ws, 400), 21);
    EXPECT_EQ(arial.TextWidth(ws.substr(0, 21)), 396);
    EXPECT_EQ(arial.TextWidth(ws.substr(0, 22)), 415);

    ASSERT_EQ(kSixty.size(), 60u);
    EXPECT_FLOAT_EQ(arial.TextWidthF(kSixty), 570.37109375f);
    EXPECT_EQ(arial.TextWidth(kSixty), 570);
    EXPECT_EQ(FitCount(arial, kSixty, 400), 41);   // "... K\u00F6nig der " ends at 389, "E" reaches 402
    TVLFontCharWidths extents;
    TSize size;
    arial.GetTextExtentExPoint(kSixty, 400, nullptr, &extents, size);
    ASSERT_EQ(extents.size(), 60u);
    EXPECT_EQ(extents[0], 11);     // "L"
    EXPECT_EQ(extents[40], 389);
    EXPECT_EQ(extents[41], 402);
    EXPECT_EQ(size, (TSize { 570, 22 }));

    EXPECT_EQ(arial.TextWidth(u"\uFFFE\uFFFF"), 0);   // no characters, never measured
    EXPECT_EQ(arial.TextWidth(u""), 0);
}

TEST(FontLayout, ExtentEdgeCases)
{
    const TVLFontLayout& arial = Arial20();
    TSize size { -1, -1 };
    int32_t fit = -1;
    EXPECT_TRUE(arial.GetTextExtentExPoint(u"", 400, &fit, nullptr, size));
    EXPECT_EQ(fit, 0);
    EXPECT_EQ(size, (TSize { 0, 22 }));
    // The first character alone is too wide.
    EXPECT_EQ(FitCount(arial, u"Wa", 18), 0);
    EXPECT_EQ(FitCount(arial, u"Wa", 19), 1);
    // A decomposed e with acute accent: two units to the extent, one character to the width.
    EXPECT_EQ(FitCount(arial, u"e\u0301", 400), 2);
    EXPECT_EQ(arial.TextWidthF(u"e\u0301"), arial.TextWidthF(u"\u00E9"));
    // A character outside the basic plane counts as its two surrogates.
    EXPECT_EQ(FitCount(arial, u"\U0001F600", 400), 2);
}

TEST(FontLayout, CharactersArialLacksMeasureAsTheFaceThatDrawsThem)
{
    const TVLFontLayout& arial = Arial20();
    // "Lieder " in Arial's advances (6262 units of 2048), then three ideographs of the
    // installed Japanese face, an em each where Arial's missing-glyph box was 15 px.
    const String word = u"Lieder \u65E5\u672C\u8A9E";
    const float latin = arial.TextWidthF(u"Lieder ");
    EXPECT_FLOAT_EQ(latin, 6262 * 20 / 2048.0f);
    EXPECT_FLOAT_EQ(arial.TextWidthF(word), latin + 60);
    EXPECT_EQ(arial.TextWidth(word), 121);
    TVLFontCharWidths extents;
    TSize size;
    arial.GetTextExtentExPoint(word, 100, nullptr, &extents, size);
    ASSERT_EQ(extents.size(), 10u);
    EXPECT_EQ((std::vector<int32_t>(extents.begin() + 6, extents.end())), (std::vector<int32_t> { 61, 81, 101, 121 }));
    EXPECT_EQ(size, (TSize { 121, 22 }));
    EXPECT_EQ(FitCount(arial, word, 100), 8);

    // Outside the basic plane a character still counts as its two surrogates, each the
    // 15 px box, whatever face draws it.
    EXPECT_FLOAT_EQ(arial.TextWidthF(u"x\U0001D400y"), arial.TextWidthF(u"xy") + 30);

    // Text Arial covers measures as it always did, with the fallback face in use.
    EXPECT_FLOAT_EQ(arial.TextWidthF(kSixty), 570.37109375f);
    EXPECT_EQ(FitCount(arial, kSixty, 400), 41);
}

TEST(FontLayout, WrappingBreaksAtBlanksAndCarriageReturns)
{
    const TVLFontLayout& arial = Arial20();
    // "abc d" is 11.1+11.1+10+5.6+11.1 = 48.9 px: the first word, the blank and one letter.
    const int32_t width = arial.TextWidth(u"abc d");
    EXPECT_EQ(Lines(arial, u"abc def", width, true), (std::vector<String> { u"abc", u"def" }));
    // A carriage return is a break opportunity with word wrap, a forced break without.
    EXPECT_EQ(Lines(arial, u"ab\rcd", 400, true), (std::vector<String> { u"ab\rcd" }));
    EXPECT_EQ(Lines(arial, u"ab\rcd", 400, false), (std::vector<String> { u"ab", u"cd" }));
    // The line feed after a carriage return opens the next line.
    EXPECT_EQ(Lines(arial, u"ab\r\ncd", 400, false), (std::vector<String> { u"ab", u"\ncd" }));
    // Too narrow for any character: one per line, never stuck.
    EXPECT_EQ(Lines(arial, u"Wx", 5, true), (std::vector<String> { u"W", u"x" }));
    EXPECT_TRUE(Lines(arial, u"", 400, true).empty());
    EXPECT_EQ(arial.WrapTextToLines(u"", 400, true, nullptr), (TSize { 0, 0 }));
}

TEST(FontLayout, MeasureTextSizesTheRectangle)
{
    const TVLFontLayout& arial = Arial20();
    TRect rect { 10, 20, 10 + arial.TextWidth(u"abc d"), 25 };
    arial.MeasureText(rect, u"abc def", true);
    EXPECT_EQ(rect, (TRect { 10, 20, 10 + arial.TextWidth(u"abc"), 20 + 44 }));

    TRectF rectF { 0.5f, 0, 400.4f, 0 };
    arial.MeasureText(rectF, kSixty, true);
    EXPECT_EQ(rectF.Height(), 44);
    EXPECT_EQ(rectF.Width(), float(arial.TextWidth(kSixty.substr(0, 40))));
}

TEST(FontLayout, AnUnknownAlignmentIsRefusedBeforeDrawing)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(surface);
    try {
        Arial20().TextRect(cr, { 0, 0, 10, 10 }, u"x", false, TTextAlign(3), TTextAlign::Leading, 0);
        ADD_FAILURE();
    } catch (const EVLMACNotImplemented& e) {
        EXPECT_EQ(e.Message(), u"unknown TextAlign");
    }
    EXPECT_THROW(Arial20().TextRect(cr, { 0, 0, 10, 10 }, u"x", false, TTextAlign::Center, TTextAlign(7), 0),
        EVLMACNotImplemented);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

namespace {

// Text drawn on a white 200 x 60 image.
class FontLayoutDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 60);
        FCr = cairo_create(FSurface);
        cairo_set_source_rgb(FCr, 1, 1, 1);
        cairo_paint(FCr);
    }
    void TearDown() override
    {
        cairo_destroy(FCr);
        cairo_surface_destroy(FSurface);
    }
    uint32_t Pixel(int x, int y)
    {
        cairo_surface_flush(FSurface);
        const auto* row = cairo_image_surface_get_data(FSurface) + y * cairo_image_surface_get_stride(FSurface);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    // Leftmost column with ink in a row band, or -1.
    int FirstInkColumn(int fromX, int top, int bottom)
    {
        for (int x = fromX; x < 200; ++x) {
            for (int y = top; y < bottom; ++y) {
                if (Pixel(x, y) != 0xFFFFFF)
                    return x;
            }
        }
        return -1;
    }
    cairo_surface_t* FSurface = nullptr;
    cairo_t* FCr = nullptr;
};

}

TEST_F(FontLayoutDrawing, TextOutPutsTheTopLeftCornerAtThePoint)
{
    // "I" in red at (20, 10): its stem from the cap height (baseline 28 - 14) to the
    // baseline, 1.9 px right of the pen.
    Arial20().TextOut(FCr, 20, 10, u"I", 0x000000FF);
    EXPECT_EQ(Pixel(22, 20), 0xFF0000u);     // red, as 0x00BBGGRR says
    EXPECT_EQ(Pixel(22, 12), 0xFFFFFFu);     // above the cap height
    EXPECT_EQ(Pixel(22, 29), 0xFFFFFFu);     // below the baseline
    EXPECT_EQ(FirstInkColumn(0, 10, 32), 21);
}

TEST_F(FontLayoutDrawing, TextOutDrawsACharacterArialLacksInTheRoomItMeasured)
{
    // "H", the sun ideograph, "I" at (10, 10): the ideograph's em from x 24.4 to 44.4 holds
    // its frame (x 27 to 41, a bar across the middle), the I's stem follows at 46.
    const TVLFontLayout& arial = Arial20();
    arial.TextOut(FCr, 10, 10, u"H\u65E5I", 0);
    EXPECT_EQ(FirstInkColumn(23, 10, 32), 27);
    int bar = 0;
    for (int x = 29; x <= 38; ++x)
        bar += Pixel(x, 20) != 0xFFFFFFu;
    EXPECT_EQ(bar, 10);
    EXPECT_EQ(FirstInkColumn(42, 10, 32), 45);
    EXPECT_EQ(FirstInkColumn(48, 0, 60), -1);

    // A character outside the basic plane from the face that has it, not Arial's box (a
    // lone surrogate keeps that), in the room of its two units.
    auto picture = [&](StringView text) {
        cairo_set_source_rgb(FCr, 1, 1, 1);
        cairo_paint(FCr);
        arial.TextOut(FCr, 10, 10, text, 0);
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> box = picture(u"\xD835");
    const std::vector<uint32_t> bold = picture(u"\U0001D400");
    EXPECT_NE(bold, box);
    EXPECT_EQ(FirstInkColumn(40, 0, 60), -1);
}

TEST_F(FontLayoutDrawing, SpacingPlacesTheGlyphsAndEndsTheUnderline)
{
    const TVLFontLayout underlined(u"Arial", 20, { fsUnderline });
    const int32_t spacing[] = { 60, 70 };
    underlined.TextOut(FCr, 10, 10, u"II", 0, spacing);
    // Second "I" at 10 + 60, plus its side bearing.
    EXPECT_EQ(FirstInkColumn(15, 12, 26), 71);
    // The underline: y 10 + (18 - -1) + 0.5, from x 10 to 10 + 130.
    EXPECT_EQ(Pixel(12, 29), 0u);
    EXPECT_EQ(Pixel(139, 29), 0u);
    EXPECT_EQ(Pixel(141, 29), 0xFFFFFFu);
}

TEST_F(FontLayoutDrawing, TextRectAlignsEachLine)
{
    // Broken after the first word; each line ends at the right edge, so the second one
    // starts later by the difference of their widths.
    const TVLFontLayout& arial = Arial20();
    const int32_t first = arial.TextWidth(u"IIIIIIII");
    const int32_t second = arial.TextWidth(u"IIII");
    const TRect rect { 0, 5, first + 20, 60 };
    arial.TextRect(FCr, rect, u"IIIIIIII IIII", true, TTextAlign::Trailing, TTextAlign::Leading, 0);
    const int firstInk = FirstInkColumn(0, 5, 27);
    ASSERT_GT(firstInk, 0);
    EXPECT_NEAR(firstInk, rect.Right - first + 2, 1);   // the I's left side bearing is 1.9 px
    EXPECT_EQ(FirstInkColumn(0, 27, 49), firstInk + first - second);
    EXPECT_EQ(FirstInkColumn(0, 49, 60), -1);
}
