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
    void Draw(const Font& font, std::u32string_view word)
    {
        std::vector<PlacedGlyph> glyphs;
        double x = 10;
        for (char32_t c : word) {
            const uint32_t g = font.GlyphFor(c);
            glyphs.push_back({ g, x, 30 });
            x += font.Advance(g);
        }
        font.ShowGlyphs(FCr, glyphs);
        cairo_surface_flush(FSurface);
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
