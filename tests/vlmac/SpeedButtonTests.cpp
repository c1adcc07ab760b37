// The speed button: its defaults, group latching, the hot look and the caption fitting.
#include "platform/fmx/Bitmap.h"
#include "tests/vlmac/VlmacTestFixture.h"
#include "vlmac/Buttons.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Messages.h"
#include "vlmac/Units.h"
#include "vlmac/ActnList.h"
#include "tests/vlmac/GlyphTestSupport.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// The button with its mouse steps reachable.
class TTestSpeedButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    // Presses and releases at the same point, by default (5, 5), which lies inside a button of the
    // default 23 by 22 size, so each call counts as one click.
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
    // Units are initialised after the base setup and finalised before the base teardown, so each
    // test runs between the two calls.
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
    // The tests never free the returned button; they free only the parent that was handed to the
    // constructor.
    static TTestSpeedButton* Add(TWinControl& parent, int group)
    {
        auto* button = rtl::New<TTestSpeedButton>(&parent);
        // The group tests rely on their buttons sharing this parent; a down button releases only
        // the others of its group.
        button->SetParent(&parent);
        button->SetGroupIndex(group);
        return button;
    }
};

}

// Checks the defaults and also shows that the setters clamp out-of-range values instead of storing
// them.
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
    // A margin below -1 reads back as -1.
    button->SetMargin(-2);
    EXPECT_EQ(button->GetMargin(), -1);
    // Nine glyphs read back as four, the highest count the test expects to be accepted.
    button->SetNumGlyphs(9);
    EXPECT_EQ(button->GetNumGlyphs(), 4);
}

// Groups 1 (a and b), 2 (other) and 0 (plain). Other is down before any click, so it shows that a
// click in group 1 leaves group 2 alone.
TEST_F(SpeedButtons, AGroupLatchesOneButtonAtATime)
{
    auto parent = Make<TWinControl>(nullptr);
    auto* a = Add(*parent, 1);
    auto* b = Add(*parent, 1);
    auto* other = Add(*parent, 2);
    auto* plain = Add(*parent, 0);
    other->SetDown(true);

    // The first click latches a; bsExclusive is the state the test expects of a button held down
    // by its group.
    a->Press();
    EXPECT_TRUE(a->GetDown());
    EXPECT_EQ(a->GetState(), TButtonState::bsExclusive);
    // Clicking b releases a, so at most one button of group 1 is down.
    b->Press();
    EXPECT_TRUE(b->GetDown());
    EXPECT_FALSE(a->GetDown());
    EXPECT_EQ(a->GetState(), TButtonState::bsUp);
    EXPECT_TRUE(other->GetDown()) << "another group";
    // Without AllowAllUp the down button stays down, clicked or told.
    b->Press();
    EXPECT_TRUE(b->GetDown());
    // With AllowAllUp off, the down button ignores a request to go up.
    b->SetDown(false);
    EXPECT_TRUE(b->GetDown());
    // AllowAllUp of one button goes to the whole group; then a click releases it.
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->GetAllowAllUp());
    // With AllowAllUp on, a click on the down button releases it, and code can set the button up
    // as well.
    b->Press();
    EXPECT_FALSE(b->GetDown());
    a->SetDown(true);
    a->SetDown(false);
    EXPECT_FALSE(a->GetDown());
    // A release outside the button (the right edge is outside, the bottom edge inside).
    a->MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    // The release is at x = Width, one past the last column, so the press is dropped and a stays
    // up.
    a->MouseUp(TMouseButton::mbLeft, 0, a->GetWidth(), 5);
    EXPECT_FALSE(a->GetDown());
    a->MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    // The release is at y = Height, which the test counts as inside, so a latches.
    a->MouseUp(TMouseButton::mbLeft, 0, 5, a->GetHeight());
    EXPECT_TRUE(a->GetDown());
    // Group 0 never stays down.
    plain->SetDown(true);
    EXPECT_FALSE(plain->GetDown());
    // While held, a group-0 button shows bsDown, as any button does while it is pressed.
    plain->MouseDown(TMouseButton::mbLeft, 0, 5, 5);
    EXPECT_EQ(plain->GetState(), TButtonState::bsDown);
    // Moving to x = 50, past the 23-pixel width, takes back the pressed look before any release.
    plain->MouseMove(0, 50, 5);
    EXPECT_EQ(plain->GetState(), TButtonState::bsUp) << "dragged off";
    plain->MouseUp(TMouseButton::mbLeft, 0, 50, 5);
    EXPECT_FALSE(plain->GetDown());
}

// The enter and leave messages are sent directly, so no real pointer is involved.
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
    // The bitmap only supplies a canvas on which both the test and FitButtonCaption measure text.
    TBitmap bitmap(10, 10);
    fmx::TCanvas& canvas = bitmap.Canvas();
    // Kept alive for the whole test, so every measurement and every fit runs inside the same
    // scene.
    TCanvasSceneScope scene(canvas);
    auto width = [&](const rtl::String& text) { return TCanvasCHelper::TextWidth(canvas, text); };
    const rtl::String caption = u"Convert";
    // The caption's full width is the base of the room given to the first two cases.
    const int full = width(caption);
    // The longest start of the caption that fits with the dots.
    auto longest = [&](int avail) {
        // Tries the caption from its full length downwards, so the first prefix that fits with the
        // dots is the longest one. If none fits, the result is just the dots.
        for (size_t n = caption.size(); n > 0; --n)
            if (width(caption.substr(0, n) + u"...") <= avail)
                return caption.substr(0, n) + u"...";
        return rtl::String(u"...");
    };
    // U+1F3B5 (a musical note) is one surrogate pair.
    const rtl::String note = u"ab\U0001F3B5cd";
    // With full = 50, a room of 52 keeps "Convert", while a room of 51 already cuts it, so the
    // caption goes whole only with two pixels to spare. "..." is returned even when it is wider
    // than the room, as with 1 or -10. An empty caption stays empty. The note's pair is two code
    // units, and it is either kept or dropped, never split.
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
    // SCOPED_TRACE names the failing case. Comparing in UTF-8 prints the strings readably.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::ToUtf8(FitButtonCaption(canvas, c.Caption, c.Avail)), rtl::ToUtf8(c.Expected));
    }
}

// One of the three buttons stays enabled as a reference; the other two are disabled, one with a
// two-image strip and one with a single image.
TEST_F(SpeedButtons, ADisabledButtonShowsImageOneOrNoGlyphInk)
{
    auto form = ShowTestForm(100, 100, 200, 100);
    auto* panel = rtl::New<TWinControl>(nullptr);
    panel->SetParent(form.get());
    panel->SetBounds(0, 0, 200, 100);
    auto strip = [](std::initializer_list<TColor> colors) { return testsupport::GlyphStrip(colors); };
    // The colours are TColor values (blue, green, red bytes), so 0x0000FF is red; a screenshot
    // pixel reads red as 0xFF0000 and green as 0x00FF00.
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
    // Masks off the alpha byte, so the comparisons see only the RGB part of a screen pixel.
    auto rgb = [&](int x, int y) { return shot->GetPixel(x, y) & 0xFFFFFF; };
    // The glyph sits in the middle: (40 - 16 + 1) / 2 = 12 in, plus the flat frame's pixel.
    EXPECT_EQ(rgb(10 + 1 + 12 + 8, 10 + 1 + 12 + 8), 0x00FF00u) << "image 1 as it is";
    EXPECT_EQ(rgb(110 + 1 + 12 + 8, 10 + 1 + 12 + 8), 0xFF0000u) << "enabled: the up image";
    // One image: no glyph ink. The passes leave the face-coloured square they start
    // from, whose bottom-left colour makes it see-through: the background shows.
    EXPECT_EQ(rgb(60 + 1 + 12 + 8, 10 + 1 + 12 + 8), rgb(60 + 3, 10 + 3));
    // A second point, one pixel inside the glyph's top-left corner, also matches the background
    // sample at (63, 13), which lies in the button but outside the glyph.
    EXPECT_EQ(rgb(60 + 1 + 12 + 1, 10 + 1 + 12 + 1), rgb(60 + 3, 10 + 3));
    EXPECT_EQ(withOne->GetState(), TButtonState::bsDisabled);
}

namespace {

// Counts click and double-click events so that the tests can check how often a handler ran.
struct TEvents : rtl::TObject {
    int Clicks = 0;
    int DoubleClicks = 0;
    void Clicked(rtl::TObject*) { ++Clicks; }
    void DoubleClicked(rtl::TObject*) { ++DoubleClicks; }
};

}

// The text form leaves Flat out for sbFett, so that button must load flat. sbKursiv sets every
// property away from its default.
TEST_F(SpeedButtons, AFormThatSaysNothingAboutFlatLoadsAFlatButton)
{
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(R"(object ToolPanel: TPanel
  Left = 0
  Top = 0
  Width = 200
  Height = 30
  object sbFett: TSpeedButton
    Left = 4
    Top = 4
    Width = 23
    Height = 22
    AllowAllUp = True
    GroupIndex = 3
    Down = True
    Caption = '&F'
  end
  object sbKursiv: TSpeedButton
    Left = 30
    Top = 4
    Width = 23
    Height = 22
    Flat = False
    Layout = blGlyphTop
    Margin = 1
    NumGlyphs = 2
    Spacing = 0
    Transparent = False
  end
end
)");
    ASSERT_TRUE(root);
    // If a named component is missing or of another class, dynamic_cast yields null and the assert
    // below stops the test.
    auto* bold = dynamic_cast<TSpeedButton*>(root->FindComponent(u"sbFett"));
    auto* italic = dynamic_cast<TSpeedButton*>(root->FindComponent(u"sbKursiv"));
    ASSERT_TRUE(bold && italic);
    EXPECT_TRUE(bold->GetFlat());
    EXPECT_TRUE(bold->GetAllowAllUp());
    EXPECT_EQ(bold->GetGroupIndex(), 3);
    EXPECT_TRUE(bold->GetDown());
    EXPECT_EQ(bold->GetText(), u"&F");
    EXPECT_FALSE(italic->GetFlat());
    EXPECT_EQ(italic->GetLayout(), TButtonLayout::blGlyphTop);
    EXPECT_EQ(italic->GetMargin(), 1);
    EXPECT_EQ(italic->GetNumGlyphs(), 2);
    EXPECT_EQ(italic->GetSpacing(), 0);
    EXPECT_FALSE(italic->GetTransparent());
    // A button with no action counts its glyph as stored, in contrast with the action-supplied
    // glyph in the last test.
    EXPECT_TRUE(italic->GlyphIsStored());
}

TEST_F(SpeedButtons, TheAcceleratorClicksAVisibleEnabledButton)
{
    // Two levels of parents, so hiding the outer one shows that visibility is checked beyond the
    // direct parent.
    auto outer = Make<TWinControl>(nullptr);
    auto* inner = rtl::New<TWinControl>(nullptr);
    inner->SetParent(outer.get());
    auto* button = Add(*inner, 0);
    button->SetText(u"&Fett");
    TEvents events;
    button->SetOnClick(rtl::TNotifyEvent(&events, &TEvents::Clicked));
    // Perform returns 1 only when the character matched and the click ran.
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, u'F', 0), 1);
    EXPECT_EQ(events.Clicks, 1);
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, u'K', 0), 0) << "another letter";
    EXPECT_EQ(events.Clicks, 1);
    // Not through a hidden parent (further up too), nor when disabled.
    outer->SetVisible(false);
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, u'F', 0), 0);
    outer->SetVisible(true);
    button->SetEnabled(false);
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, u'F', 0), 0);
    EXPECT_EQ(events.Clicks, 1);
    button->SetEnabled(true);
    // The lower-case 'f' also matches the '&F' accelerator, so letter case is ignored.
    EXPECT_EQ(button->Perform(CM_DIALOGCHAR, u'f', 0), 1);
    EXPECT_EQ(events.Clicks, 2);
}

TEST_F(SpeedButtons, ADoubleClickOnADownButtonIsADoubleClick)
{
    auto parent = Make<TWinControl>(nullptr);
    // Group 1 lets the button stay down; group 0 would not, as the group test shows.
    auto* button = Add(*parent, 1);
    TEvents events;
    button->SetOnDblClick(rtl::TNotifyEvent(&events, &TEvents::DoubleClicked));
    // x goes in the low word and y in the high word: the point (5, 5).
    const LPARAM at = LPARAM(5 | (5 << 16));
    // A double-click followed by its release on a button that is up raises no OnDblClick.
    button->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    button->Perform(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(events.DoubleClicks, 0) << "an up button";
    button->SetDown(true);
    button->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    button->Perform(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(events.DoubleClicks, 1);
}

TEST_F(SpeedButtons, AnActionGivesItsImageGroupAndCheckedState)
{
    // Two 16 by 16 images: index 0 red and index 1 green (TColor 0x0000FF and 0x00FF00).
    auto images = testsupport::MakeImageList(16, 16);
    auto red = std::make_unique<TBitmap>(16, 16);
    red->Clear(0x0000FF);
    auto green = std::make_unique<TBitmap>(16, 16);
    green->Clear(0x00FF00);
    images->Add(red.get(), nullptr);
    images->Add(green.get(), nullptr);
    auto list = Make<TActionList>(nullptr);
    list->SetImages(images.get());
    auto action = Make<TAction>(nullptr);
    action->SetActionList(list.get());
    action->SetImageIndex(1);
    action->SetGroupIndex(4);

    auto parent = Make<TWinControl>(nullptr);
    auto* button = Add(*parent, 0);
    // AllowAllUp is set before the action is linked, so the action's Checked can reach the button.
    button->SetAllowAllUp(true);
    button->SetAction(action.get());
    auto* link = dynamic_cast<TSpeedButtonActionLink*>(button->ActionLink());
    ASSERT_TRUE(link);
    EXPECT_EQ(button->GetGroupIndex(), 4);
    EXPECT_EQ(button->GetGlyph()->GetWidth(), 16);
    // The pixel at (8, 8) is the centre of image 1, which is green.
    EXPECT_EQ(button->GetGlyph()->FMXBitmap().GetPixel(8, 8) & 0xFFFFFF, 0x00FF00u);
    EXPECT_FALSE(button->GlyphIsStored()) << "the action's image";
    // Checked reaches a button that may go all up, while Down shows the action's state.
    EXPECT_TRUE(link->IsCheckedLinked());
    action->SetChecked(true);
    EXPECT_TRUE(button->GetDown());
    action->SetChecked(false);
    EXPECT_FALSE(button->GetDown());
    // GroupIndex reaches the button while it shows the action's group. (The action
    // stores its new group before it tells its links, so a change of the action's group
    // finds the button no longer linked and leaves it.)
    EXPECT_TRUE(link->IsGroupIndexLinked());
    // Setting the group through the link moves the button to 5. The button then differs from the
    // action's group 4, so the link no longer counts as linked, and 7 is not passed on.
    link->SetGroupIndex(5);
    EXPECT_EQ(button->GetGroupIndex(), 5);
    EXPECT_FALSE(link->IsGroupIndexLinked());
    link->SetGroupIndex(7);
    EXPECT_EQ(button->GetGroupIndex(), 5);
    // Giving the action the button's group again, 5, makes the link count as linked once more.
    action->SetGroupIndex(5);
    EXPECT_TRUE(link->IsGroupIndexLinked());
    action->SetGroupIndex(6);
    EXPECT_EQ(button->GetGroupIndex(), 5);
    // Another image of the list.
    action->SetImageIndex(0);
    EXPECT_EQ(button->GetGlyph()->FMXBitmap().GetPixel(8, 8) & 0xFFFFFF, 0xFF0000u);
    // A glyph of the user's own is stored.
    auto own = std::make_unique<TBitmap>(20, 20);
    own->Clear(0x808080);
    button->SetGlyph(own.get());
    EXPECT_TRUE(button->GlyphIsStored());
    // Unlinks the button from the action while both still exist.
    button->SetAction(nullptr);
}
