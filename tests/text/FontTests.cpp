#include "platform/text/Font.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace text;

namespace {

struct DesignWidth {
    char32_t Char;
    int Units; // Arial's advance in design units of a 2048-unit em
};

// Arial's advance widths (the Helvetica metrics that Arial and Liberation Sans share).
const DesignWidth kArialWidths[] = {
    { U' ', 569 }, { U'A', 1366 }, { U'W', 1933 }, { U'a', 1139 }, { U'e', 1139 }, { U'i', 455 },
    { U'm', 1706 }, { U'r', 682 }, { U's', 1024 }, { U't', 569 }, { U'w', 1479 }, { U',', 569 },
    { U'.', 569 }, { U'!', 569 }, { U'0', 1139 }, { U'\u00E4', 1139 }, { U'\u00DF', 1251 },
};

std::unique_ptr<Font> Arial20() { return Font::Open(u"Arial", 20); }

}

TEST(Font, LiberationSansStandsInForArialWithItsAdvances)
{
    const auto font = Arial20();
    EXPECT_EQ(font->FamilyName(), u"Liberation Sans");
    EXPECT_EQ(font->StyleName(), u"Regular");
    EXPECT_EQ(font->FullName(), u"Liberation Sans");
    ASSERT_EQ(font->UnitsPerEm(), 2048u);
    for (const DesignWidth& w : kArialWidths) {
        SCOPED_TRACE(int(w.Char));
        EXPECT_DOUBLE_EQ(font->Advance(font->GlyphFor(w.Char)), w.Units * 20.0 / 2048.0);
    }
}

TEST(Font, UnmappedCodePointsTakeTheMissingGlyph)
{
    const auto font = Arial20();
    EXPECT_EQ(font->GlyphFor(U'\u4E00'), 0u);
    EXPECT_EQ(font->GlyphFor(U'\t'), 0u);
    EXPECT_DOUBLE_EQ(font->Advance(0), 15.0); // Arial's missing-glyph box: 1536 units
}

TEST(Font, MetricsOfArialAtTwentyPixels)
{
    // Arial's line metrics (ascender 1854, descender -434, line gap 67 of a 2048 em) are
    // Liberation Sans's too. Its glyph shapes differ a little: cap height 1409 against
    // Arial's 1467, x height 1082 against 1062, both the same to the nearest pixel or so.
    const auto font = Arial20();
    EXPECT_DOUBLE_EQ(font->Ascent(), 1854 * 20.0 / 2048);
    EXPECT_DOUBLE_EQ(font->Descent(), 434 * 20.0 / 2048);
    EXPECT_DOUBLE_EQ(font->LineGap(), 67 * 20.0 / 2048);
    EXPECT_NEAR(font->CapHeight(), 14, 0.5);
    EXPECT_NEAR(font->XHeight(), 10.5, 0.5);
    EXPECT_DOUBLE_EQ(font->ItalicAngle(), 0);
    EXPECT_LT(font->UnderlinePosition(), 0);
    EXPECT_GT(font->UnderlineThickness(), 1);
    const GlyphRect box = font->BoundingBox();
    EXPECT_LT(box.X, 0);
    EXPECT_LT(box.Y, -font->Descent() + 0.01);
    EXPECT_GT(box.Y + box.Height, font->Ascent());
}

TEST(Font, ItalicFacesDeclareTheirSlant)
{
    const auto italic = Font::Open(u"Arial", 20, { false, true });
    EXPECT_EQ(italic->StyleName(), u"Italic");
    EXPECT_LT(italic->ItalicAngle(), -5);
}

TEST(Font, CopyWithTraitsStaysInTheFamily)
{
    const auto font = Font::Open(u"Tahoma", 12);
    const auto bold = font->CopyWithTraits({ true, false }, {});
    ASSERT_TRUE(bold);
    EXPECT_EQ(bold->FamilyName(), u"Tahoma");
    EXPECT_TRUE(bold->Traits().Bold);
    EXPECT_DOUBLE_EQ(bold->PixelSize(), 12);
    EXPECT_FALSE(font->CopyWithTraits({ false, true }, {}));
}

namespace {

// "Lieder" in the interface font and a Japanese word it lacks, drawn by the Japanese face
// installed for the purpose; each of those ideographs is one em wide.
const std::u32string_view kMixed = U"Lieder \u65E5\u672C\u8A9E";
constexpr size_t kFirstIdeograph = 7;

double MeasuredWidth(const Font& font, std::u32string_view text)
{
    double width = 0;
    for (char32_t c : text) {
        const FaceGlyph glyph = font.GlyphOf(c);
        width += glyph.Face->Advance(glyph.Glyph);
    }
    return width;
}

}

TEST(FontFallback, CharactersTheFaceLacksComeFromAFaceThatHasThem)
{
    const auto font = Arial20();
    const Font* japanese = nullptr;
    for (size_t i = 0; i < kMixed.size(); ++i) {
        const char32_t c = kMixed[i];
        SCOPED_TRACE(int(c));
        const FaceGlyph glyph = font->GlyphOf(c);
        ASSERT_NE(glyph.Face, nullptr);
        if (i < kFirstIdeograph) {
            // The interface font's own glyph, as GlyphFor has always given it.
            EXPECT_EQ(glyph.Face, font.get());
            EXPECT_EQ(glyph.Glyph, font->GlyphFor(c));
            continue;
        }
        EXPECT_EQ(font->GlyphFor(c), 0u);
        EXPECT_NE(glyph.Face, font.get());
        EXPECT_NE(glyph.Glyph, 0u);
        EXPECT_EQ(glyph.Face->GlyphFor(c), glyph.Glyph);
        EXPECT_EQ(glyph.Face->FamilyName(), u"IPAGothic");
        EXPECT_DOUBLE_EQ(glyph.Face->PixelSize(), 20);
        // One face opened for all three, and the same answer when asked again.
        if (japanese) {
            EXPECT_EQ(glyph.Face, japanese);
        }
        japanese = glyph.Face;
        EXPECT_EQ(font->GlyphOf(c).Face, glyph.Face);
        EXPECT_EQ(font->GlyphOf(c).Glyph, glyph.Glyph);
    }
}

TEST(FontFallback, MixedTextMeasuresAsTheFacesThatDrawIt)
{
    const auto font = Arial20();
    // The Latin letters keep Arial's advances (L 1139, i 455, e 1139, d 1139, r 682,
    // blank 569 of 2048), the ideographs measure one em each instead of the 15 px box.
    const double latin = (1139 + 455 + 1139 + 1139 + 1139 + 682 + 569) * 20.0 / 2048;
    EXPECT_DOUBLE_EQ(MeasuredWidth(*font, kMixed.substr(0, kFirstIdeograph)), latin);
    EXPECT_DOUBLE_EQ(MeasuredWidth(*font, kMixed), latin + 3 * 20.0);
    // Text the face covers measures as before, after the fallback face has been opened.
    for (const DesignWidth& w : kArialWidths) {
        SCOPED_TRACE(int(w.Char));
        EXPECT_DOUBLE_EQ(MeasuredWidth(*font, std::u32string(1, w.Char)), w.Units * 20.0 / 2048.0);
    }
    // The face's size and glyph matrix go to the face it falls back to.
    const auto oblique = Font::Open(u"Arial", 13, {}, { 1, 0, 0.176326981, 1 });
    const FaceGlyph slanted = oblique->GlyphOf(U'\u65E5');
    EXPECT_DOUBLE_EQ(slanted.Face->PixelSize(), 13);
    EXPECT_DOUBLE_EQ(slanted.Face->Matrix().C, 0.176326981);
    EXPECT_DOUBLE_EQ(slanted.Face->Advance(slanted.Glyph), 13);
}

TEST(FontFallback, ControlsNoncharactersAndUnknownCharactersKeepTheBox)
{
    const auto font = Arial20();
    const struct {
        const char* Name;
        char32_t Char;
    } cases[] = {
        { "tab", U'\t' },
        { "carriage return", U'\r' },
        { "a C1 control", U'\u0085' },
        { "a lone surrogate half", 0xD83D },
        { "a noncharacter", 0xFDD0 },
        { "the last code point of a plane", 0x1FFFF },
        { "a private use character no face has", 0x10FFFD },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const FaceGlyph glyph = font->GlyphOf(c.Char);
        EXPECT_EQ(glyph.Face, font.get());
        EXPECT_EQ(glyph.Glyph, 0u);
        EXPECT_DOUBLE_EQ(glyph.Face->Advance(glyph.Glyph), 15.0);
    }
}

namespace {

// A white image with a word drawn in black at (10, 30) on the baseline.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 40);
        FCr = cairo_create(FSurface);
        cairo_set_source_rgb(FCr, 1, 1, 1);
        cairo_paint(FCr);
        cairo_set_source_rgb(FCr, 0, 0, 0);
    }
    void TearDown() override
    {
        cairo_destroy(FCr);
        cairo_surface_destroy(FSurface);
    }
    // Returns where the pen ends.
    double Draw(const Font& font, std::u32string_view word)
    {
        std::vector<PlacedGlyph> glyphs;
        double x = 10;
        for (char32_t c : word) {
            const FaceGlyph g = font.GlyphOf(c);
            glyphs.push_back({ g.Glyph, x, 30, g.Face });
            x += g.Face->Advance(g.Glyph);
        }
        font.ShowGlyphs(FCr, glyphs);
        cairo_surface_flush(FSurface);
        return x;
    }
    // The dark pixels of the columns [left, right).
    int InkIn(int left, int right) const
    {
        int n = 0;
        for (int y = 0; y < cairo_image_surface_get_height(FSurface); ++y)
            for (int x = left; x < right; ++x)
                n += Ink(x, y) > 128;
        return n;
    }
    void Save(const char* name) const
    {
        cairo_surface_write_to_png(FSurface, (std::string(LYRIMAX_TEST_OUTPUT "/") + name).c_str());
    }
    // Darkness 0 (white) to 255 (black) of one pixel.
    int Ink(int x, int y) const
    {
        const auto* row = cairo_image_surface_get_data(FSurface) + y * cairo_image_surface_get_stride(FSurface);
        return 255 - (reinterpret_cast<const uint32_t*>(row)[x] & 0xFF);
    }
    cairo_surface_t* FSurface = nullptr;
    cairo_t* FCr = nullptr;
};

}

TEST_F(Drawing, GlyphsLandOnTheBaselineAtTheirAdvances)
{
    Draw(*Arial20(), U"HI");
    // The H spans x 12 to 22 between the baseline (y 30) and the cap height (14 px up).
    EXPECT_GT(Ink(12, 25), 200);        // left stem
    EXPECT_GT(Ink(21, 25), 200);        // right stem
    EXPECT_GT(Ink(17, 22), 200);        // the bar
    EXPECT_LT(Ink(17, 19), 20);         // inside the H, above the bar
    EXPECT_LT(Ink(12, 31), 20);         // nothing below the baseline
    EXPECT_LT(Ink(12, 14), 20);         // nothing above the cap height
    // The I stands one H advance (14.44) further right.
    EXPECT_GT(Ink(26, 22), 200);
    EXPECT_LT(Ink(31, 22), 20);
}

TEST_F(Drawing, EachGlyphIsDrawnInItsFaceWhereItWasMeasured)
{
    // "H", the sun ideograph from the fallback face, "I": the I stands where the measured
    // advances put it, so the ideograph between took its measured width.
    const auto font = Arial20();
    const double end = Draw(*font, U"H\u65E5I");
    Save("font-fallback.png");
    EXPECT_DOUBLE_EQ(end, 10 + 1479 * 20.0 / 2048 + 20 + 569 * 20.0 / 2048);
    // The ideograph, a frame with a bar across its middle, from x 27 to 41 inside its em
    // (24.4 to 44.4); the missing-glyph box would be an empty frame.
    EXPECT_EQ(InkIn(23, 27), 0);
    EXPECT_GT(InkIn(27, 41), 60);
    int bar = 0;
    for (int x = 29; x <= 38; ++x)
        bar += Ink(x, 22) > 128;
    EXPECT_EQ(bar, 10);
    // The I's stem where the advances put it (1.9 px into its cell at 44.4), and nothing
    // beyond.
    EXPECT_EQ(InkIn(41, 45), 0);
    EXPECT_GT(Ink(46, 22), 200);
    EXPECT_EQ(InkIn(48, 100), 0);
}

TEST_F(Drawing, TheGlyphMatrixSlantsTheOutline)
{
    // A 10-degree shear to the right, as for a face without an italic.
    const auto oblique = Font::Open(u"Arial", 20, {}, { 1, 0, 0.176326981, 1 });
    Draw(*oblique, U"I");
    // The stem (x 11.9 to 13.6 on the baseline) moves ~2.4 px right at height 14.
    EXPECT_GT(Ink(12, 29), 200);
    EXPECT_LT(Ink(12, 17), 60);
    EXPECT_GT(Ink(15, 17), 150);
}
