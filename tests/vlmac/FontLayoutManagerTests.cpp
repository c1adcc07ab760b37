/*
 * Tests the font layout cache and the glyph outlines it produces. Layouts are looked up by name,
 * size and style or by a font handle, kept in a list sorted by key, and the last hit is
 * remembered; measuring by handle goes through the handle's layout. The outline tests parse the
 * buffer GetGlyphOutline fills, a run of TTPOLYGONHEADER contours each followed by records of a
 * 4-byte kind and count and then 8-byte POINTFX points, taken both from a hand-built TVLTTFPath
 * and from a real Arial glyph. Each fixture test brackets itself with unit initialisation and
 * finalisation.
 */
#include "vlmac/Fonts.h"

#include "vlmac/FMXCanvasEx.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "vlmac/WinInternal.Graphics.h"
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

using namespace vlmac;

namespace {

class FontLayoutManager : public testing::Test {
protected:
    // Initialising per test gives each test an empty cache; the count of 6 in the key test depends
    // on it.
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }
    TVLFontLayoutManager& Manager() { return GetFontLayoutManager(); }
};

HFONT MakeFont(StringView face, LONG height, LONG weight = 400, LONG orientation = 0)
{
    tagLOGFONTW lf {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfOrientation = orientation;
    lf.lfCharSet = 1;
    // lf is zero-initialised, so the copied name stays zero-terminated as long as it is shorter
    // than lfFaceName.
    std::copy(face.begin(), face.end(), lf.lfFaceName);
    return CreateFontIndirectW(lf);
}

// The width and height of the box around a glyph's outline points.
std::pair<float, float> OutlineBox(const TVLFontLayout& layout, char16_t c)
{
    // A first call with no buffer returns the size needed; a second call fills the buffer. A
    // failure or an empty glyph gives the box {0, 0}.
    const int32_t size = layout.GetGlyphOutline(c, 0, nullptr);
    std::vector<uint8_t> buffer(size_t(std::max(size, 0)));
    if (size <= 0 || layout.GetGlyphOutline(c, uint32_t(size), buffer.data()) != size)
        return {};
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    auto add = [&](const tagPOINTFX& point) {
        // A POINTFX coordinate is an integer part plus a fraction in 65536ths.
        const float x = float(point.x.value) + float(point.x.fract) / 65536.0f;
        const float y = float(point.y.value) + float(point.y.fract) / 65536.0f;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    };
    for (size_t at = 0; at < size_t(size);) {
        tagTTPOLYGONHEADER header;
        std::memcpy(&header, buffer.data() + at, sizeof header);
        add(header.pfxStart);
        // Inside one contour, each record is kind[0] (the primitive) and kind[1] (the point
        // count), then that many 8-byte points, which makes 4 + 8 x count bytes.
        for (size_t record = at + sizeof header; record < at + header.cb;) {
            uint16_t kind[2];
            std::memcpy(kind, buffer.data() + record, 4);
            for (uint16_t p = 0; p < kind[1]; ++p) {
                tagPOINTFX point;
                std::memcpy(&point, buffer.data() + record + 4 + 8 * p, sizeof point);
                add(point);
            }
            record += 4 + 8 * size_t(kind[1]);
        }
        at += header.cb;
    }
    return { right - left, top - bottom };
}

// Strictly increasing keys, so this also proves that the list holds no duplicate key.
bool Sorted(const TVLFontLayouts& layouts)
{
    for (int i = 1; i < layouts.Count(); ++i) {
        if (CompareFontLayoutKeys(*layouts.Items(i - 1), *layouts.Items(i)) >= 0)
            return false;
    }
    return true;
}

}

TEST_F(FontLayoutManager, KeysAreNameWithoutAsciiCaseSizeWithinATolerance_AndStyle)
{
    TVLFontLayout* arial = Manager().GetFontLayout(u"Arial", 20, {});
    struct Case {
        const char16_t* name;
        float size;
        TFontStyles style;
        bool same;
    };
    // The tolerance lies between 0.001 and 0.01: 20.001 finds the Arial 20 layout and 20.01 makes
    // a new one.
    const Case cases[] = {
        { u"Arial", 20, {}, true },
        { u"arial", 20, {}, true },        // found by the search, which folds ASCII case
        { u"ARIAL", 20.001f, {}, true },   // within the tolerance
        { u"Arial", 20.01f, {}, false },
        { u"Arial", 20, { fsBold }, false },
        { u"Arial", 20, { fsItalic }, false },
        { u"Arial", 20, { fsBold, fsItalic }, false },
        { u"Helvetica", 20, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << rtl::ToUtf8(c.name) << " " << c.size << " " << int(c.style.Bits()));
        TVLFontLayout* layout = Manager().GetFontLayout(c.name, c.size, c.style);
        EXPECT_EQ(layout == arial, c.same);
        EXPECT_TRUE(Sorted(Manager().Layouts()));
        // The next request for the same key is the remembered last hit.
        EXPECT_EQ(Manager().Layouts().Items(Manager().Layouts().LastIdx()), layout);
    }
    // 6 layouts: the first Arial 20, then 20.01, bold, italic, bold italic and Helvetica; the
    // other three requests hit existing keys.
    EXPECT_EQ(Manager().Layouts().Count(), 6);
}

TEST_F(FontLayoutManager, AFontHandleKeysItsHeightAsAPixelSize)
{
    struct Case {
        LONG height;
        LONG weight;
        float size;
        TFontStyles style;
    };
    // A height of 0 gives 17; weight 700 counts as bold and 699 does not, so the bold threshold is
    // exactly 700.
    static const Case cases[] = {
        { -20, 400, 20, {} },        // a character height in pixels
        { 26, 400, 20, {} },         // a cell height: 26 / 1.3
        { 0, 400, 17, {} },
        { -20, 700, 20, { fsBold } },
        { -20, 699, 20, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.weight);
        HFONT font = MakeFont(u"Arial", c.height, c.weight);
        TVLFontLayout* layout = Manager().GetFontLayout(font);
        EXPECT_FLOAT_EQ(layout->FontSize(), c.size);
        EXPECT_EQ(layout->FontStyle(), c.style);
        // A handle lookup and a name lookup with the derived size and style land on the same
        // layout.
        EXPECT_EQ(layout, Manager().GetFontLayout(u"Arial", c.size, c.style));
        DeleteObject(font);
    }
}

TEST_F(FontLayoutManager, FontHandleFlavoursMeasureWithTheHandlesLayout)
{
    // Orientation 450 is 45 degrees, in LOGFONT's tenths of a degree.
    HFONT font = MakeFont(u"Arial", -20, 400, 450);
    // 22 x "W": 21 fit into 400 pixels, as the FoilPresenter line breaking relies on.
    const String text(22, u'W');
    int32_t fit = -1;
    TVLFontCharWidths extents;
    TSize size;
    EXPECT_TRUE(Manager().GetTextExtentExPoint(font, text, 400, &fit, &extents, size));
    // All 22 letters measure 415 wide and 22 high, and only 21 fit within 400; extents.back() is
    // the cumulative width up to the last character.
    EXPECT_EQ(fit, 21);
    EXPECT_EQ(size, (TSize { 415, 22 }));
    EXPECT_EQ(extents.back(), 415);
    // The decomposed e plus a combining acute must measure the same as the precomposed é.
    EXPECT_EQ(Manager().TextWidth(font, u"e\u0301"), Manager().TextWidth(font, u"\u00E9"));   // precomposed
    // TextHeight does not depend on the text; it is the 22-pixel line height.
    EXPECT_EQ(Manager().TextHeight(font, u"ignored"), 22);
    TRect rect { 0, 0, 1000, 0 };
    // Starting from a rectangle 1000 wide, MeasureText leaves exactly the 415 x 22 text extent.
    Manager().MeasureText(font, rect, text, false);
    EXPECT_EQ(rect, (TRect { 0, 0, 415, 22 }));

    // The handle lookup has no orientation; the one of a selected font takes the font's.
    EXPECT_EQ(Manager().GetFontLayout(font)->GetOrientation(), 0);
    EXPECT_EQ(Manager().GetSelectedFontLayout(font)->GetOrientation(), 450);
    DeleteObject(font);
}

TEST(GlyphOutline, FloatToFixedRoundsToTheNearestStep)
{
    struct Case {
        float value;
        int16_t integer;
        uint16_t fract;
    };
    // The integer part is rounded down and the fraction is positive: -0.25 is -1 + 0xC000/65536.
    // 1/131072 is half a 1/65536 step and rounds to the even value 0, while 3/131072 is 1.5 steps
    // and rounds to 2.
    static const Case cases[] = {
        { 2.25f, 2, 0x4000 },  { -0.25f, -1, 0xC000 }, { -1.5f, -2, 0x8000 },
        { 0, 0, 0 },           { 1, 1, 0 },            { 1.0f / 131072, 0, 0 },   // half a step: to even
        { 3.0f / 131072, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const _FIXED fixed = FloatToFixed(c.value);
        EXPECT_EQ(fixed.value, c.integer);
        EXPECT_EQ(fixed.fract, c.fract);
    }
}

TEST(GlyphOutline, ThePathModelSizesAndWritesItsRecords)
{
    TVLTTFPath path;
    path.MoveTo({ 0, 0 });
    path.LineTo({ 1, 0 });
    path.LineTo({ 1, 1 });
    path.LineTo({ 0, 1 });
    path.ClosePath();
    // Each LineTo makes its own record of 4 + 8 = 12 bytes after the 16-byte header.
    EXPECT_EQ(path.CalcSize(), 52u);   // 16 + 3 x 12
    path.MoveTo({ 2, 2 });
    path.QuadCurveTo({ 3, 2 }, { 3, 3 });
    path.CubicCurveTo({ 4, 4 }, { 5, 5 }, { 2.5f, 2 });
    // The second contour is a 16-byte header, a quadratic record with 2 points (20 bytes) and a
    // cubic record with 3 points (28 bytes), 64 bytes in all.
    EXPECT_EQ(path.CalcSize(), 52u + 16 + 20 + 28);

    std::vector<uint8_t> buffer(path.CalcSize());
    path.FillBuffer(buffer.data());
    tagTTPOLYGONHEADER header;
    std::memcpy(&header, buffer.data(), sizeof header);
    EXPECT_EQ(header.cb, 52u);
    EXPECT_EQ(header.dwType, TT_POLYGON_TYPE);
    uint16_t line[2];
    // The second line record starts after the header and the first 12-byte record, and its point
    // is (1, 1).
    std::memcpy(line, buffer.data() + 16 + 12, 4);   // the second line record
    EXPECT_EQ(line[0], TT_PRIM_LINE);
    EXPECT_EQ(line[1], 1);
    tagPOINTFX end;
    std::memcpy(&end, buffer.data() + 16 + 12 + 4, sizeof end);
    EXPECT_EQ(end.x.value, 1);
    EXPECT_EQ(end.y.value, 1);
    std::memcpy(&header, buffer.data() + 52, sizeof header);
    EXPECT_EQ(header.cb, 64u);
    EXPECT_EQ(header.pfxStart.x.value, 2);
    // After the second header and the 20-byte quadratic record comes the cubic record, with 3
    // points.
    std::memcpy(line, buffer.data() + 52 + 16 + 20, 4);
    EXPECT_EQ(line[0], TT_PRIM_CSPLINE);
    EXPECT_EQ(line[1], 3);

    TVLTTFPath broken;
    // A path must begin with MoveTo, and once closed it needs a new MoveTo before another segment;
    // each break of this order throws EAssertionFailed.
    EXPECT_THROW(broken.LineTo({ 1, 1 }), rtl::EAssertionFailed);   // no move yet
    EXPECT_THROW(broken.ClosePath(), rtl::EAssertionFailed);
    broken.MoveTo({ 0, 0 });
    broken.ClosePath();
    EXPECT_THROW(broken.LineTo({ 1, 1 }), rtl::EAssertionFailed);   // after a close
}

TEST_F(FontLayoutManager, ARealGlyphOutlineFitsItsSizeExactly)
{
    TVLFontLayout* arial = Manager().GetFontLayout(u"Arial", 20, {});
    // A glyph with no contours reports a size of 0.
    EXPECT_EQ(arial->GetGlyphOutline(u' ', 0, nullptr), 0);   // a blank has no outline

    const int32_t size = arial->GetGlyphOutline(u'o', 0, nullptr);
    ASSERT_GT(size, 0);
    // The buffer is 8 bytes longer than needed and filled with 0xAB, so any write that is out of
    // place shows up.
    std::vector<uint8_t> buffer(size_t(size) + 8, 0xAB);
    // A buffer one byte too small, or a null pointer with a non-zero size, both give GDI_ERROR.
    EXPECT_EQ(arial->GetGlyphOutline(u'o', uint32_t(size - 1), buffer.data()), GDI_ERROR);
    EXPECT_EQ(buffer[0], 0xAB);   // nothing written
    EXPECT_EQ(arial->GetGlyphOutline(u'o', uint32_t(size), nullptr), GDI_ERROR);
    EXPECT_EQ(arial->GetGlyphOutline(u'o', uint32_t(size), buffer.data()), size);
    EXPECT_EQ(buffer[size_t(size)], 0xAB);   // not one byte past it

    // The headers' sizes add up to the whole, each contour's records to its header's cb;
    // TrueType outlines are lines and quadratic splines. "o" has two contours.
    int contours = 0;
    size_t at = 0;
    float top = 0;
    while (at < size_t(size)) {
        tagTTPOLYGONHEADER header;
        std::memcpy(&header, buffer.data() + at, sizeof header);
        EXPECT_EQ(header.dwType, TT_POLYGON_TYPE);
        size_t record = at + sizeof header;
        while (record < at + header.cb) {
            uint16_t kind[2];
            std::memcpy(kind, buffer.data() + record, 4);
            EXPECT_TRUE(kind[0] == TT_PRIM_LINE || kind[0] == TT_PRIM_QSPLINE) << kind[0];
            for (uint16_t p = 0; p < kind[1]; ++p) {
                tagPOINTFX point;
                std::memcpy(&point, buffer.data() + record + 4 + 8 * p, sizeof point);
                top = std::max(top, point.y.value + point.y.fract / 65536.0f);
            }
            record += 4 + 8 * size_t(kind[1]);
        }
        EXPECT_EQ(record, at + header.cb);
        at += header.cb;
        ++contours;
    }
    EXPECT_EQ(at, size_t(size));
    EXPECT_EQ(contours, 2);
    // y grows upwards: the top of "o" lies near the x height above the baseline.
    EXPECT_NEAR(top, float(arial->XHeight()), 1.0f);
}

TEST(PrecomposeText, ComposesThroughTheFoldingFunction)
{
    EXPECT_EQ(PrecomposeText(u"e\u0301a"), u"\u00E9a");
    EXPECT_EQ(PrecomposeText(u""), u"");
    EXPECT_EQ(PrecomposeText(u"Lobe"), u"Lobe");
}

// Glyph outlines come from the face cairo draws with: a rotated or slanted drawing left
// its transform on that face, and the next outline came out turned or slanted.
TEST_F(FontLayoutManager, OutlinesStayUprightAfterRotatedAndSlantedText)
{
    TVLFontLayout* arial = Manager().GetFontLayout(u"Arial", 40, {});
    const std::pair<float, float> upright = OutlineBox(*arial, u'l');
    // A turned or slanted l would fail this ratio, so the upright box makes a valid baseline.
    ASSERT_GT(upright.second, upright.first * 4) << "an upright l is tall and narrow";

    // Text is drawn through a real DC with rotated and slanted fonts before the outline is read
    // again from the same layout.
    TBitmap bitmap(200, 200);
    TCanvasQuartzEx& canvas = AsCanvasQuartzEx(bitmap.Canvas());
    canvas.BeginScene();
    const HDC dc = TCanvasCHelper::Handle(canvas);
    struct Case {
        const char* What;
        LONG Orientation;
        BYTE Italic;
    };
    const Case cases[] = { { "rotated", 900, 0 }, { "slanted", 0, 1 }, { "rotated and slanted", 450, 1 } };
    for (const Case& c : cases) {
        tagLOGFONTW lf {};
        lf.lfHeight = -53;
        lf.lfEscapement = c.Orientation;
        lf.lfOrientation = c.Orientation;
        lf.lfItalic = c.Italic;
        const std::u16string face = u"Arial";
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        const HFONT font = CreateFontIndirectW(lf);
        const HGDIOBJ previous = SelectObject(dc, font);
        ExtTextOutW(dc, 100, 100, 0, nullptr, u"lll", 3, nullptr);
        // The previous font is selected back before the new one is deleted, so the DC never holds
        // a deleted font.
        SelectObject(dc, previous);
        DeleteObject(font);
        // After each drawing, the outline box must match the upright one to within 0.01 pixel in
        // both width and height.
        const std::pair<float, float> box = OutlineBox(*arial, u'l');
        EXPECT_NEAR(box.first, upright.first, 0.01f) << c.What;
        EXPECT_NEAR(box.second, upright.second, 0.01f) << c.What;
    }
    canvas.EndScene();
}
