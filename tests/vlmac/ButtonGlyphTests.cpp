// The glyph machinery of the picture buttons: image counts, the image each state shows,
// the shared image lists, the placing of glyph and caption, disabled glyphs, action images
// and the stock buttons' glyphs.
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Bits.h"
#include "tests/vlmac/GlyphTestSupport.h"
#include "vlmac/Buttons.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vlmac;

namespace {

class ButtonGlyphs : public ::testing::Test {
protected:
    void SetUp() override { InitializeUnits(); }
    void TearDown() override { FinalizeUnits(); }

    static std::unique_ptr<TBitmap> strip(std::initializer_list<TColor> colors, int size = 16)
    {
        return testsupport::GlyphStrip(colors, size);
    }
    // The button face as 0xRRGGBB.
    static uint32_t faceRGB()
    {
        const uint32_t face = uint32_t(ColorToRGB(clBtnFace));
        return ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF);
    }
    // The colour (0xRRGGBB) at (8, 8) of the glyph's image for the state, drawn as the
    // buttons draw it onto the button face.
    static uint32_t shown(TButtonGlyph& glyph, TButtonState state)
    {
        TBitmap target(40, 40);
        target.Clear(ColorToRGB(clBtnFace));
        {
            TCanvasSceneScope scene(target.Canvas());
            glyph.Draw(target.Canvas(), { 0, 0, 40, 40 }, { 0, 0 }, u"", TButtonLayout::blGlyphLeft, 0, 0, state,
                true, 0);
        }
        // An empty caption and Margin 0: the glyph at (0, 12).
        return target.FMXBitmap().GetPixel(8, 12 + 8) & 0xFFFFFF;
    }
};

}

TEST_F(ButtonGlyphs, TheImageCountFollowsWidthOverHeight)
{
    const struct {
        int Width;
        int Before;
        int After;
    } cases[] = {
        { 64, 1, 4 },
        { 32, 1, 2 },
        { 80, 2, 1 },   // five images count as one
        { 60, 2, 2 },   // not a multiple of the height: unchanged
        { 16, 3, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Width);
        TButtonGlyph glyph;
        EXPECT_EQ(glyph.GetNumGlyphs(), 1);
        glyph.SetNumGlyphs(c.Before);
        TBitmap bitmap(c.Width, 16);
        glyph.AssignGlyph(&bitmap);
        EXPECT_EQ(glyph.GetNumGlyphs(), c.After);
        EXPECT_EQ(glyph.GetGlyph()->GetWidth(), c.Width);
    }
    // Zero is ignored; nil clears the bitmap and keeps the count.
    TButtonGlyph glyph;
    auto bitmap = strip({ 0x0000FF, 0x00FF00 });
    glyph.AssignGlyph(bitmap.get());
    glyph.SetNumGlyphs(0);
    EXPECT_EQ(glyph.GetNumGlyphs(), 2);
    glyph.AssignGlyph(nullptr);
    EXPECT_EQ(glyph.GetNumGlyphs(), 2);
    EXPECT_TRUE(glyph.GetGlyph()->Empty());
    EXPECT_EQ(glyph.StateImageIndex(TButtonState::bsUp), -1);
}

TEST_F(ButtonGlyphs, EachStateShowsItsImage)
{
    // Red up, green disabled, blue down, yellow held down; as RGB the drawn colours.
    const TColor colors[] = { 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF };
    const uint32_t rgb[] = { 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00 };
    const struct {
        int Count;
        TButtonState State;
        int Image;   // -1: no glyph ink (the button face)
    } cases[] = {
        { 4, TButtonState::bsUp, 0 },
        { 4, TButtonState::bsDisabled, 1 },   // image 1 as it is (the recolouring passes leave it)
        { 4, TButtonState::bsDown, 2 },
        { 4, TButtonState::bsExclusive, 3 },
        { 3, TButtonState::bsDown, 2 },
        { 3, TButtonState::bsExclusive, 0 },   // held down with three images: the up image
        { 2, TButtonState::bsDown, 0 },        // down with two images: the up image
        { 2, TButtonState::bsExclusive, 0 },
        { 2, TButtonState::bsDisabled, 1 },
        { 1, TButtonState::bsDisabled, -1 },   // the embossing passes paint nothing here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Count << " images, state " << int(c.State));
        auto bitmap = std::make_unique<TBitmap>(16 * c.Count, 16);
        {
            TCanvasSceneScope scene(bitmap->Canvas());
            for (int i = 0; i < c.Count; ++i) {
                TCanvasCHelper::Brush(bitmap->Canvas()).SetColor(colors[i]);
                TCanvasCHelper::FillRect(bitmap->Canvas(), rtl::TRect { 16 * i, 0, 16 * i + 16, 16 });
                // The bottom-left pixel of each image is its see-through colour.
                TCanvasCHelper::Brush(bitmap->Canvas()).SetColor(0xFF00FF);
                TCanvasCHelper::FillRect(bitmap->Canvas(), rtl::TRect { 16 * i, 15, 16 * i + 1, 16 });
            }
        }
        bitmap->SetTransparentColor(0xFF00FF);
        TButtonGlyph glyph;
        glyph.AssignGlyph(bitmap.get());
        ASSERT_EQ(glyph.GetNumGlyphs(), c.Count);
        EXPECT_EQ(shown(glyph, c.State), c.Image < 0 ? faceRGB() : rgb[c.Image]);
    }
    // Down with two images is the up image itself.
    TButtonGlyph glyph;
    auto two = strip({ 0x0000FF, 0x00FF00 });
    glyph.AssignGlyph(two.get());
    EXPECT_EQ(glyph.StateImageIndex(TButtonState::bsDown), glyph.StateImageIndex(TButtonState::bsUp));
}

TEST_F(ButtonGlyphs, GlyphsOfOneSizeShareAListFreedWithItsLastImage)
{
    {
        auto a = std::make_unique<TButtonGlyph>();
        auto b = std::make_unique<TButtonGlyph>();
        auto c = std::make_unique<TButtonGlyph>();
        auto red = strip({ 0x0000FF, 0x00FF00 });
        auto blue = strip({ 0xFF0000 });
        auto large = strip({ 0x00FF00 }, 24);
        a->AssignGlyph(red.get());
        b->AssignGlyph(blue.get());
        c->AssignGlyph(large.get());
        a->StateImageIndex(TButtonState::bsUp);
        a->StateImageIndex(TButtonState::bsDisabled);
        b->StateImageIndex(TButtonState::bsUp);
        c->StateImageIndex(TButtonState::bsUp);
        ASSERT_NE(a->GlyphList(), nullptr);
        EXPECT_EQ(a->GlyphList(), b->GlyphList());
        EXPECT_NE(a->GlyphList(), c->GlyphList());
        EXPECT_EQ(a->GlyphList()->GetCount(), 3);
        // A released slot is taken again by the next image.
        const int upOfB = b->StateImageIndex(TButtonState::bsUp);
        b->ReleaseImages();
        EXPECT_EQ(a->GlyphList()->GetCount(), 2);
        b->AssignGlyph(blue.get());
        EXPECT_EQ(b->StateImageIndex(TButtonState::bsUp), upOfB);
        b->ReleaseImages();
        // The list lives while a holds images, and goes with its last one.
        TGlyphCache* cache = SharedGlyphCache();
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(cache->GetList(16, 16), a->GlyphList());
        a->ReleaseImages();
        EXPECT_EQ(a->GlyphList(), nullptr);
        c->ReleaseImages();
        EXPECT_TRUE(cache->Empty());
    }
    // The last glyph frees the empty cache.
    EXPECT_EQ(SharedGlyphCache(), nullptr);
}

TEST_F(ButtonGlyphs, PlaceGlyphAndTextInTheFourLayouts)
{
    TButtonGlyph glyph;
    TBitmap bitmap(16, 16);   // one image of 16 x 16
    glyph.AssignGlyph(&bitmap);
    TBitmap target(120, 60);
    TCanvasSceneScope scene(target.Canvas());
    const rtl::String caption = u"Open";
    RECT measured { 0, 0, 100, 0 };
    DrawText(TCanvasCHelper::Handle(target.Canvas()), caption, int(caption.size()), &measured, DT_CALCRECT);
    const int tw = measured.right, th = measured.bottom;
    ASSERT_GT(tw, 0);
    ASSERT_GT(th, 0);
    const rtl::TRect client { 0, 0, 100, 40 };
    using L = TButtonLayout;
    const struct {
        const char* Name;
        L Layout;
        int Margin, Spacing;
        bool WithCaption;
        UINT BiDi;
        rtl::TPoint Glyph;
        rtl::TPoint Text;
    } cases[] = {
        { "left, centred together", L::blGlyphLeft, -1, 4, true, 0, { (100 - (16 + tw + 4) + 1) / 2, 12 },
            { (100 - (16 + tw + 4) + 1) / 2 + 20, (40 - th + 1) / 2 } },
        { "right, margin 2", L::blGlyphRight, 2, 4, true, 0, { 82, 12 }, { 82 - 4 - tw, (40 - th + 1) / 2 } },
        { "left read right to left", L::blGlyphLeft, 2, 4, true, DT_RIGHT, { 82, 12 }, { 82 - 4 - tw, (40 - th + 1) / 2 } },
        { "top, thirds", L::blGlyphTop, -1, -1, true, 0, { 42, (40 - 16 - th) / 3 },
            { (100 - tw + 1) / 2, (40 - 16 - th) / 3 * 2 + 16 } },
        { "bottom, margin 3, caption centred", L::blGlyphBottom, 3, -1, true, 0, { 42, 21 },
            { (100 - tw + 1) / 2, 21 - (40 - 3 - 16 - th) / 2 - th } },
        { "left without caption: no spacing", L::blGlyphLeft, -1, -1, false, 0, { 42, 12 }, { 58, 20 } },
        { "left without caption, spacing 6", L::blGlyphLeft, -1, 6, false, 0, { 42, 12 }, { 58, 20 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        rtl::TPoint glyphPos;
        rtl::TRect text;
        glyph.PlaceGlyphAndText(target.Canvas(), client, { 0, 0 }, c.WithCaption ? caption : rtl::String(), c.Layout,
            c.Margin, c.Spacing, glyphPos, text, c.BiDi);
        EXPECT_EQ(glyphPos, c.Glyph);
        EXPECT_EQ((rtl::TPoint { text.Left, text.Top }), c.Text);
        EXPECT_EQ(text.Width(), c.WithCaption ? tw : 0);
    }
    // The client's corner and the offset move both.
    rtl::TPoint glyphPos;
    rtl::TRect text;
    glyph.PlaceGlyphAndText(target.Canvas(), { 5, 7, 105, 47 }, { 1, 1 }, caption, L::blGlyphRight, 2, 4, glyphPos, text, 0);
    EXPECT_EQ(glyphPos, (rtl::TPoint { 82 + 6, 12 + 8 }));
    EXPECT_EQ((rtl::TPoint { text.Left, text.Top }), (rtl::TPoint { 82 - 4 - tw + 6, (40 - th + 1) / 2 + 8 }));
}

TEST_F(ButtonGlyphs, ADisabledCaptionIsDrawnTwiceAndTheOneImageGlyphLeavesNoInk)
{
    TButtonGlyph glyph;
    auto red = strip({ 0x0000FF });
    glyph.AssignGlyph(red.get());
    TBitmap target(100, 30);
    target.Clear(ColorToRGB(clBtnFace));
    rtl::TRect text;
    {
        TCanvasSceneScope scene(target.Canvas());
        text = glyph.Draw(target.Canvas(), { 0, 0, 100, 30 }, { 0, 0 }, u"Save", TButtonLayout::blGlyphLeft, 2, 4,
            TButtonState::bsDisabled, true, 0);
    }
    target.SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/button-glyph-disabled.png"));
    // No glyph ink where the glyph sits: the face shows ...
    for (int y = 7; y < 23; ++y)
        for (int x = 2; x < 18; ++x)
            ASSERT_EQ(target.FMXBitmap().GetPixel(x, y) & 0xFFFFFF, faceRGB()) << x << ", " << y;
    // ... and the caption twice: darker ink (the shadow colour) and, one pixel down and
    // right, lighter ink (white) than the face.
    auto brightness = [](uint32_t rgb) { return (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF); };
    const uint32_t face = brightness(faceRGB());
    bool darker = false, lighter = false;
    for (int y = text.Top; y <= text.Bottom; ++y)
        for (int x = text.Left; x <= text.Right; ++x) {
            const uint32_t b = brightness(target.FMXBitmap().GetPixel(x, y) & 0xFFFFFF);
            darker = darker || b < face - 60;
            lighter = lighter || b > face + 10;
        }
    EXPECT_TRUE(darker);
    EXPECT_TRUE(lighter);
}

TEST_F(ButtonGlyphs, AnActionImageIsCopiedAndRecognised)
{
    auto images = testsupport::MakeImageList(16, 16);
    auto green = strip({ 0x00FF00 });
    auto blue = strip({ 0xFF0000 });
    images->Add(green.get(), nullptr);
    images->Add(blue.get(), nullptr);
    TBitmap glyph;
    CopyActionImage(glyph, *images, 1);
    EXPECT_EQ(glyph.GetWidth(), 16);
    EXPECT_EQ(glyph.FMXBitmap().GetPixel(8, 8) & 0xFFFFFF, 0x0000FFu);
    EXPECT_TRUE(GlyphMatchesImage(glyph, images.get(), 1));
    EXPECT_FALSE(GlyphMatchesImage(glyph, images.get(), 0));
    EXPECT_FALSE(GlyphMatchesImage(glyph, nullptr, 1));
    TBitmap other(20, 16);
    EXPECT_FALSE(GlyphMatchesImage(other, images.get(), 1));
    auto empty = testsupport::MakeImageList(16, 16);
    EXPECT_FALSE(GlyphMatchesImage(glyph, empty.get(), 0));
}

TEST_F(ButtonGlyphs, TheStockGlyphsAreTwoImagesOnTheirTransparentColour)
{
    EXPECT_EQ(KindGlyph(TBitBtnKind::bkCustom), nullptr);
    for (int k = int(TBitBtnKind::bkOK); k <= int(TBitBtnKind::bkAll); ++k) {
        SCOPED_TRACE(k);
        TBitmap* bitmap = KindGlyph(TBitBtnKind(k));
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(KindGlyph(TBitBtnKind(k)), bitmap) << "loaded once";
        EXPECT_EQ(bitmap->GetWidth(), 36);
        EXPECT_EQ(bitmap->GetHeight(), TBitBtnKind(k) == TBitBtnKind::bkAll ? 19 : 18);
        // Olive in the corner is the see-through colour; the up image has ink of its own.
        EXPECT_EQ(bitmap->GetTransparentColor() & 0xFFFFFF, 0x008080);
        int inkUp = 0, inkDisabled = 0;
        for (int y = 0; y < bitmap->GetHeight(); ++y)
            for (int x = 0; x < 18; ++x) {
                inkUp += (bitmap->FMXBitmap().GetPixel(x, y) & 0xFFFFFF) != 0x808000;
                inkDisabled += (bitmap->FMXBitmap().GetPixel(x + 18, y) & 0xFFFFFF) != 0x808000;
            }
        EXPECT_GT(inkUp, 10);
        EXPECT_GT(inkDisabled, 10);
        // Two images by width over height; bkAll's 36 x 19 keeps the count (the bit
        // button sets 2 itself).
        TButtonGlyph glyph;
        glyph.AssignGlyph(bitmap);
        EXPECT_EQ(glyph.GetNumGlyphs(), TBitBtnKind(k) == TBitBtnKind::bkAll ? 1 : 2);
    }
    // A sheet of all ten, four times their size, for a person to look at.
    TBitmap sheet(4 * 36, 10 * 4 * 20);
    sheet.Clear(0xFFFFFF);
    {
        TCanvasSceneScope scene(sheet.Canvas());
        for (int k = int(TBitBtnKind::bkOK); k <= int(TBitBtnKind::bkAll); ++k) {
            TBitmap* bitmap = KindGlyph(TBitBtnKind(k));
            const int top = (k - 1) * 4 * 20;
            TCanvasCHelper::CopyRect(sheet.Canvas(), { 0, top, 4 * 36, top + 4 * bitmap->GetHeight() },
                bitmap->Canvas(), { 0, 0, 36, bitmap->GetHeight() });
        }
    }
    sheet.SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/button-kind-glyphs.png"));
    // The OK glyph's check mark is green, its disabled copy grey.
    TBitmap* ok = KindGlyph(TBitBtnKind::bkOK);
    EXPECT_EQ(ok->FMXBitmap().GetPixel(7, 13) & 0xFFFFFF, 0x008000u);
    EXPECT_EQ(ok->FMXBitmap().GetPixel(18 + 7, 13) & 0xFFFFFF, 0x808080u);
}

// A glyph's see-through colour reaches the image list: added masked with a fixed colour or
// with clDefault (the colour of the bottom-left pixel), or put in a slot masked, the image
// drawn transparent leaves the background where that colour was.
TEST_F(ButtonGlyphs, AMaskedImageDrawsItsSeeThroughColourAsBackground)
{
    TBitmap source(18, 18);
    {
        TCanvasSceneScope scene(source.Canvas());
        TCanvasCHelper::Brush(source.Canvas()).SetColor(0x008080);   // olive, as the stock glyphs
        TCanvasCHelper::FillRect(source.Canvas(), rtl::TRect { 0, 0, 18, 18 });
        TCanvasCHelper::Brush(source.Canvas()).SetColor(0x0000FF);
        TCanvasCHelper::FillRect(source.Canvas(), rtl::TRect { 5, 5, 12, 12 });
    }
    auto list = testsupport::MakeImageList(18, 18);
    const int byDefault = list->AddMasked(&source, clDefault);
    const int byColour = list->AddMasked(&source, 0x008080);
    const int other = list->AddMasked(&source, 0x00FF00);
    const int replaced = list->AddMasked(&source, 0x00FF00);
    list->ReplaceMasked(replaced, &source, clDefault);
    auto drawn = [&](int index) {
        TBitmap target(18, 18);
        target.Clear(0xFFFFFF);
        {
            TCanvasSceneScope scene(target.Canvas());
            ImageList_DrawEx(HIMAGELIST(list->GetHandle()), index, TCanvasCHelper::Handle(target.Canvas()), 0, 0, 0,
                0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT);
        }
        return std::pair(target.FMXBitmap().GetPixel(1, 1) & 0xFFFFFF, target.FMXBitmap().GetPixel(8, 8) & 0xFFFFFF);
    };
    EXPECT_EQ(drawn(byDefault), std::pair(0xFFFFFFu, 0xFF0000u));
    EXPECT_EQ(drawn(byColour), std::pair(0xFFFFFFu, 0xFF0000u));
    EXPECT_EQ(drawn(other), std::pair(0x808000u, 0xFF0000u)) << "no pixel of that colour";
    EXPECT_EQ(drawn(replaced), std::pair(0xFFFFFFu, 0xFF0000u));
}

TEST(Bits, GrowOnWriteAndFindTheFirstOpenBit)
{
    rtl::TBits bits;
    EXPECT_EQ(bits.OpenBit(), 0);
    bits.SetBit(2, true);
    EXPECT_EQ(bits.GetSize(), 3);
    EXPECT_EQ(bits.OpenBit(), 0);
    bits.SetBit(0, true);
    bits.SetBit(1, true);
    EXPECT_EQ(bits.OpenBit(), 3);
    EXPECT_FALSE(bits.GetBit(40));
    bits.SetBit(1, false);
    EXPECT_EQ(bits.OpenBit(), 1);
    bits.SetSize(1);
    EXPECT_EQ(bits.OpenBit(), 1);
    EXPECT_THROW(bits.GetBit(-1), rtl::EBitsError);
    EXPECT_THROW(bits.SetSize(-1), rtl::EBitsError);
}
