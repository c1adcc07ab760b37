// The speed button: its defaults, group latching, the hot look and the caption fitting.
#include "platform/fmx/Bitmap.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/Buttons.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Messages.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

using namespace vlmac;
using testsupport::Make;

namespace {

// The button with its mouse steps reachable.
class TTestSpeedButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    void Press(int x = 5, int y = 5)
    {
        MouseDown(TMouseButton::mbLeft, 0, x, y);
        MouseUp(TMouseButton::mbLeft, 0, x, y);
    }
    using TSpeedButton::MouseDown;
    using TSpeedButton::MouseMove;
    using TSpeedButton::MouseUp;
};

class SpeedButtons : public testsupport::VlmacTest {
protected:
    void SetUp() override
    {
        VlmacTest::SetUp();
        InitializeUnits();
    }
    void TearDown() override
    {
        FinalizeUnits();
        VlmacTest::TearDown();
    }
    static TTestSpeedButton* Add(TWinControl& parent, int group)
    {
        auto* button = rtl::New<TTestSpeedButton>(&parent);
        button->SetParent(&parent);
        button->SetGroupIndex(group);
        return button;
    }
};

}

TEST_F(SpeedButtons, ANewButtonIsFlatAndUp)
{
    auto button = Make<TSpeedButton>(nullptr);
    EXPECT_TRUE(button->GetFlat());
    EXPECT_TRUE(button->GetTransparent());
    EXPECT_EQ(button->GetWidth(), 23);
    EXPECT_EQ(button->GetHeight(), 22);
    EXPECT_EQ(button->GetMargin(), -1);
    EXPECT_EQ(button->GetSpacing(), 4);
    EXPECT_EQ(button->GetNumGlyphs(), 1);
    EXPECT_EQ(button->GetState(), TButtonState::bsUp);
    button->SetMargin(-2);
    EXPECT_EQ(button->GetMargin(), -1);
    button->SetNumGlyphs(9);
    EXPECT_EQ(button->GetNumGlyphs(), 4);
}

TEST_F(SpeedButtons, AGroupLatchesOneButtonAtATime)
{
    auto parent = Make<TWinControl>(nullptr);
    auto* a = Add(*parent, 1);
    auto* b = Add(*parent, 1);
    auto* other = Add(*parent, 2);
    auto* plain = Add(*parent, 0);
    other->SetDown(true);

    a->Press();
    EXPECT_TRUE(a->GetDown());
    EXPECT_EQ(a->GetState(), TButtonState::bsExclusive);
    b->Press();
    EXPECT_TRUE(b->GetDown());
    EXPECT_FALSE(a->GetDown());
    EXPECT_EQ(a->GetState(), TButtonState::bsUp);
    EXPECT_TRUE(other->GetDown()) << "another group";
    // Without AllowAllUp the down button stays down, clicked or told.
    b->Press();
    EXPECT_TRUE(b->GetDown());
    b->SetDown(false);
    EXPECT_TRUE(b->GetDown());
    // AllowAllUp of one button goes to the whole group; then a click releases it.
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->GetAllowAllUp());
    b->Press();
    EXPECT_FALSE(b->GetDown());
    a->SetDown(true);
    a->SetDown(false);
    EXPECT_FALSE(a->GetDown());
    // A release outside the button (the right edge is outside, the bottom edge inside).
    a->MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    a->MouseUp(TMouseButton::mbLeft, 0, a->GetWidth(), 5);
    EXPECT_FALSE(a->GetDown());
    a->MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    a->MouseUp(TMouseButton::mbLeft, 0, 5, a->GetHeight());
    EXPECT_TRUE(a->GetDown());
    // Group 0 never stays down.
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());
    plain->MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    EXPECT_EQ(plain->GetState(), TButtonState::bsDown);
    plain->MouseMove(0, 50, 5);
    EXPECT_EQ(plain->GetState(), TButtonState::bsUp) << "dragged off";
    plain->MouseUp(TMouseButton::mbLeft, 0, 50, 5);
    EXPECT_FALSE(plain->GetDown());
}

TEST_F(SpeedButtons, TheHotLookFollowsEnterAndLeave)
{
    auto parent = Make<TWinControl>(nullptr);
    auto* button = Add(*parent, 0);
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(button->GetMouseInControl());
    button->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(button->GetMouseInControl());
    // Neither a button that is not flat nor a disabled one looks hot.
    button->SetFlat(false);
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_FALSE(button->GetMouseInControl());
    button->SetFlat(true);
    button->SetEnabled(false);
    button->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_FALSE(button->GetMouseInControl());
}

TEST_F(SpeedButtons, ACaptionTooWideEndsInDots)
{
    TBitmap bitmap(10, 10);
    fmx::TCanvas& canvas = bitmap.Canvas();
    TCanvasSceneScope scene(canvas);
    auto width = [&](const rtl::String& text) { return TCanvasCHelper::TextWidth(canvas, text); };
    const rtl::String caption = u"Convert";
    const int full = width(caption);
    // The longest start of the caption that fits with the dots.
    auto longest = [&](int avail) {
        for (size_t n = caption.size(); n > 0; --n)
            if (width(caption.substr(0, n) + u"...") <= avail)
                return caption.substr(0, n) + u"...";
        return rtl::String(u"...");
    };
    // U+1F3B5 (a musical note) is one surrogate pair.
    const rtl::String note = u"ab\U0001F3B5cd";
    const struct {
        const char* Name;
        rtl::String Caption;
        int Avail;
        rtl::String Expected;
    } cases[] = {
        { "fits with two to spare", caption, full + 2, caption },
        { "one pixel short of the spare", caption, full + 1, longest(full + 1) },
        { "room for three letters", caption, width(u"Con..."), u"Con..." },
        { "room for nothing", caption, 1, u"..." },
        { "negative room", caption, -10, u"..." },
        { "empty", u"", 0, u"" },
        { "the pair goes whole", note, width(u"ab..."), u"ab..." },
        { "the pair stays whole", note, width(u"ab\U0001F3B5..."), u"ab\U0001F3B5..." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::ToUtf8(FitButtonCaption(canvas, c.Caption, c.Avail)), rtl::ToUtf8(c.Expected));
    }
}

TEST_F(SpeedButtons, ADisabledButtonShowsImageOneOrNoGlyphInk)
{
    auto form = ShowTestForm(100, 100, 200, 100);
    auto* panel = rtl::New<TWinControl>(nullptr);
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 200, 100);
    // Red and green images of 16 x 16 on a magenta see-through colour.
    auto strip = [](std::initializer_list<TColor> colors) {
        auto bitmap = std::make_unique<TBitmap>(16 * int(colors.size()), 16);
        TCanvasSceneScope scene(bitmap->Canvas());
        int x = 0;
        for (TColor color : colors) {
            TCanvasCHelper::Brush(bitmap->Canvas()).SetColor(color);
            TCanvasCHelper::FillRect(bitmap->Canvas(), rtl::TRect { x, 0, x + 16, 16 });
            x += 16;
        }
        return bitmap;
    };
    auto two = strip({ 0x0000FF, 0x00FF00 });
    auto one = strip({ 0x0000FF });
    auto* withTwo = Add(*panel, 0);
    withTwo->SetBounds(10, 10, 40, 40);
    withTwo->SetGlyph(two.get());
    auto* withOne = Add(*panel, 0);
    withOne->SetBounds(60, 10, 40, 40);
    withOne->SetGlyph(one.get());
    auto* enabled = Add(*panel, 0);
    enabled->SetBounds(110, 10, 40, 40);
    enabled->SetGlyph(one.get());
    withTwo->SetEnabled(false);
    withOne->SetEnabled(false);
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/speed-buttons-disabled.png"));
    auto rgb = [&](int x, int y) { return shot->GetPixel(x, y) & 0xFFFFFF; };
    // The glyph sits in the middle: (40 - 16 + 1) / 2 = 12 in, plus the flat frame's pixel.
    EXPECT_EQ(rgb(10 + 1 + 12 + 8, 10 + 1 + 12 + 8), 0x00FF00u) << "image 1 as it is";
    EXPECT_EQ(rgb(110 + 1 + 12 + 8, 10 + 1 + 12 + 8), 0xFF0000u) << "enabled: the up image";
    // One image: no glyph ink, the button face the embossing passes would have painted on.
    const uint32_t face = uint32_t(ColorToRGB(clBtnFace));
    EXPECT_EQ(rgb(60 + 1 + 12 + 8, 10 + 1 + 12 + 8), ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF));
    EXPECT_EQ(withOne->GetState(), TButtonState::bsDisabled);
}
