// The bit button: the stock kinds and when a button stops being one, kinds read from a
// form, bkClose, the double click, the measure request, action images and its painting.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Forms.h"
#include "vlmac/ActnList.h"
#include "vlmac/Buttons.h"
#include "vlmac/MacOS/CommCtrl.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/Messages.h"
#include "vlmac/WinInternal.ListBox_TList.h"
#include "tests/vlmac/ControlsUnitTest.h"
#include "tests/vlmac/GlyphTestSupport.h"
#include "tests/vlmac/ReadTextForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// The fixture is the shared controls test base with nothing added; it provides ShowTestForm, Add,
// Mouse and ColorAt.
class BitBtn : public testsupport::ControlsUnitTest { };

using testsupport::GlyphStrip;

// Counts the clicks it is told of.
struct TClicks : rtl::TObject {
    // The tests read this count after each Click to see whether OnClick ran.
    int Count = 0;
    void Clicked(rtl::TObject*) { ++Count; }
};

}

TEST_F(BitBtn, EachKindFillsInItsCaptionRoleResultAndGlyph)
{
    // Each row holds the caption, Default and Cancel roles and modal result that SetKind must fill
    // in for one stock kind.
    const struct {
        TBitBtnKind Kind;
        const char16_t* Caption;
        bool Default;
        bool Cancel;
        TModalResult Result;
    } cases[] = {
        { TBitBtnKind::bkOK, u"OK", true, false, 1 },
        { TBitBtnKind::bkCancel, u"Cancel", false, true, 2 },
        { TBitBtnKind::bkHelp, u"&Help", false, false, 0 },
        { TBitBtnKind::bkYes, u"&Yes", true, false, 6 },
        { TBitBtnKind::bkNo, u"&No", false, true, 7 },
        { TBitBtnKind::bkClose, u"&Close", false, false, 0 },
        { TBitBtnKind::bkAbort, u"Abort", false, false, 3 },
        { TBitBtnKind::bkRetry, u"&Retry", false, false, 4 },
        { TBitBtnKind::bkIgnore, u"&Ignore", false, false, 5 },
        { TBitBtnKind::bkAll, u"&All", false, false, 12 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Kind));
        auto button = Make<TBitBtn>(nullptr);
        // A new button starts as bkCustom, so the values checked below come from SetKind and not
        // from the constructor.
        EXPECT_EQ(button->GetKind(), TBitBtnKind::bkCustom);
        button->SetKind(c.Kind);
        EXPECT_EQ(button->GetKind(), c.Kind);
        EXPECT_EQ(rtl::ToUtf8(button->GetText()), rtl::ToUtf8(c.Caption));
        EXPECT_EQ(button->GetDefault(), c.Default);
        EXPECT_EQ(button->GetCancel(), c.Cancel);
        EXPECT_EQ(button->GetModalResult(), c.Result);
        EXPECT_EQ(button->GetNumGlyphs(), 2) << "bkAll's 36 x 19 too";
        // The glyph must equal the kind's reference image from the glyph test support.
        EXPECT_TRUE(button->GetGlyph()->Equals(KindGlyph(c.Kind)));
        // Nothing of a stock button is stored but its kind.
        EXPECT_FALSE(button->KindIsCustom());
        // A caption that still matches the kind is not stored; once SetText gives another word it
        // is, so a form keeps the changed caption.
        EXPECT_FALSE(button->CaptionIsStored());
        button->SetText(u"Weiter");
        EXPECT_TRUE(button->CaptionIsStored());
    }
    // Back to custom: nothing but the kind changes.
    auto button = Make<TBitBtn>(nullptr);
    button->SetKind(TBitBtnKind::bkOK);
    // Going back to bkCustom keeps bkOK's caption, Default and modal result; only KindIsCustom and
    // CaptionIsStored change, so all of these values get written with the form.
    button->SetKind(TBitBtnKind::bkCustom);
    EXPECT_EQ(button->GetText(), u"OK");
    EXPECT_TRUE(button->GetDefault());
    EXPECT_EQ(button->GetModalResult(), 1);
    EXPECT_TRUE(button->KindIsCustom());
    EXPECT_TRUE(button->CaptionIsStored());
}

TEST_F(BitBtn, AHandChangeMakesTheKindCustomForGood)
{
    // This two-image strip matches no kind's glyph, so setting it counts as a hand change.
    auto glyph = GlyphStrip({ 0x0000FF, 0x00FF00 });
    // Each row holds a stock kind, one change that departs from it, and a second change that
    // restores the old value.
    const struct {
        const char* Name;
        TBitBtnKind Kind;
        std::function<void(TBitBtn&)> Change;
        std::function<void(TBitBtn&)> Undo;
    } cases[] = {
        { "ModalResult 0", TBitBtnKind::bkOK, [](TBitBtn& b) { b.SetModalResult(0); },
            [](TBitBtn& b) { b.SetModalResult(1); } },
        { "another ModalResult", TBitBtnKind::bkHelp, [](TBitBtn& b) { b.SetModalResult(1); },
            [](TBitBtn& b) { b.SetModalResult(0); } },
        { "Default off", TBitBtnKind::bkYes, [](TBitBtn& b) { b.SetDefault(false); },
            [](TBitBtn& b) { b.SetDefault(true); } },
        { "Default on", TBitBtnKind::bkNo, [](TBitBtn& b) { b.SetDefault(true); },
            [](TBitBtn& b) { b.SetDefault(false); } },
        { "Cancel off", TBitBtnKind::bkCancel, [](TBitBtn& b) { b.SetCancel(false); },
            [](TBitBtn& b) { b.SetCancel(true); } },
        { "a glyph", TBitBtnKind::bkOK, [&](TBitBtn& b) { b.SetGlyph(glyph.get()); },
            [](TBitBtn& b) { b.SetGlyph(KindGlyph(TBitBtnKind::bkOK)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto button = Make<TBitBtn>(nullptr);
        button->SetKind(c.Kind);
        // Any one of these departures turns the kind into bkCustom.
        c.Change(*button);
        EXPECT_EQ(button->GetKind(), TBitBtnKind::bkCustom);
        EXPECT_TRUE(button->KindIsCustom());
        // Once read as custom it stays so, even when the value is set back.
        c.Undo(*button);
        EXPECT_EQ(button->GetKind(), TBitBtnKind::bkCustom);
    }
    // A change to the caption keeps the kind.
    auto button = Make<TBitBtn>(nullptr);
    button->SetKind(TBitBtnKind::bkOK);
    // The caption alone does not decide whether a kind is stock, so bkOK survives.
    button->SetText(u"Fertig");
    EXPECT_EQ(button->GetKind(), TBitBtnKind::bkOK);
    // A kind set again after a hand change takes the kind's glyph back.
    button->SetGlyph(glyph.get());
    EXPECT_EQ(button->GetKind(), TBitBtnKind::bkCustom);
    // Setting bkOK again replaces the hand-set strip with the kind's own glyph.
    button->SetKind(TBitBtnKind::bkOK);
    EXPECT_EQ(button->GetKind(), TBitBtnKind::bkOK);
    EXPECT_TRUE(button->GetGlyph()->Equals(KindGlyph(TBitBtnKind::bkOK)));
}

TEST_F(BitBtn, AKindReadFromAFormKeepsTheCaptionReadBeforeIt)
{
    // There are three buttons: one with a caption before Kind, one with only Kind, and one with no
    // Kind but its own caption and modal result.
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(R"(object Panel1: TPanel
  Left = 0
  Top = 0
  Width = 320
  Height = 60
  object btnUebernehmen: TBitBtn
    Left = 8
    Top = 8
    Width = 120
    Height = 25
    Caption = #220'bernehmen'
    Kind = bkYes
    Margin = 2
    Spacing = 6
    TabOrder = 0
  end
  object btnYes: TBitBtn
    Left = 136
    Top = 8
    Width = 75
    Height = 25
    Kind = bkYes
    Layout = blGlyphRight
    TabOrder = 1
  end
  object btnClose: TBitBtn
    Left = 216
    Top = 8
    Width = 75
    Height = 25
    Caption = '&Schlie'#223'en'
    Default = True
    ModalResult = 8
    NumGlyphs = 2
    TabOrder = 2
    WordWrap = True
  end
end
)");
    ASSERT_TRUE(root);
    auto* apply = dynamic_cast<TBitBtn*>(root->FindComponent(u"btnUebernehmen"));
    auto* yes = dynamic_cast<TBitBtn*>(root->FindComponent(u"btnYes"));
    auto* custom = dynamic_cast<TBitBtn*>(root->FindComponent(u"btnClose"));
    ASSERT_TRUE(apply && yes && custom);
    // #220 in the form text is the character code of Ü, and the caption read before Kind = bkYes
    // survives that kind's default caption.
    EXPECT_EQ(apply->GetText(), u"\u00DCbernehmen");
    EXPECT_EQ(apply->GetKind(), TBitBtnKind::bkYes);
    // Default and modal result 6 still come from bkYes, since the form sets neither.
    EXPECT_TRUE(apply->GetDefault());
    EXPECT_EQ(apply->GetModalResult(), 6);
    EXPECT_EQ(apply->GetMargin(), 2);
    EXPECT_EQ(apply->GetSpacing(), 6);
    // The caption differs from bkYes's, so it is stored.
    EXPECT_TRUE(apply->CaptionIsStored());
    EXPECT_EQ(yes->GetText(), u"&Yes");
    EXPECT_EQ(yes->GetLayout(), TButtonLayout::blGlyphRight);
    // A caption that comes from the kind is not stored, and the glyph is the kind's.
    EXPECT_FALSE(yes->CaptionIsStored());
    EXPECT_TRUE(yes->GetGlyph()->Equals(KindGlyph(TBitBtnKind::bkYes)));
    // Without a Kind line the button stays bkCustom and keeps what the form gave it, ModalResult 8
    // included.
    EXPECT_EQ(custom->GetKind(), TBitBtnKind::bkCustom);
    EXPECT_EQ(custom->GetText(), u"&Schlie\u00DFen");
    EXPECT_TRUE(custom->GetDefault());
    EXPECT_EQ(custom->GetModalResult(), 8);
    EXPECT_TRUE(custom->GetWordWrap());
    EXPECT_TRUE(custom->GetDoubleBuffered()) << "a bit button is double-buffered";
}

TEST_F(BitBtn, CloseClosesItsFormWithoutOnClickAndClicksElsewhere)
{
    auto form = ShowTestForm(100, 100, 200, 80);
    auto* onForm = Add<TBitBtn>(*form, 10, 10, 75, 25);
    onForm->SetKind(TBitBtnKind::bkClose);
    TClicks clicks;
    onForm->SetOnClick(rtl::TNotifyEvent(&clicks, &TClicks::Clicked));
    ASSERT_TRUE(form->GetVisible());
    // On a form, bkClose hides the form and does not call OnClick.
    onForm->Click();
    EXPECT_FALSE(form->GetVisible());
    EXPECT_EQ(clicks.Count, 0);

    auto panel = Make<TWinControl>(nullptr);
    auto* outside = Add<TBitBtn>(*panel, 10, 10, 75, 25);
    outside->SetKind(TBitBtnKind::bkClose);
    outside->SetOnClick(rtl::TNotifyEvent(&clicks, &TClicks::Clicked));
    // Without a form above it, a bkClose button calls OnClick like any other button.
    outside->Click();
    EXPECT_EQ(clicks.Count, 1);
    // Another kind on a form clicks: its modal result reaches the form, then OnClick.
    form->Show();
    auto* ok = Add<TBitBtn>(*form, 100, 10, 75, 25);
    ok->SetKind(TBitBtnKind::bkOK);
    ok->SetOnClick(rtl::TNotifyEvent(&clicks, &TClicks::Clicked));
    // bkOK sets the form's modal result to 1 and then calls OnClick, but leaves the form visible.
    ok->Click();
    EXPECT_EQ(clicks.Count, 2);
    EXPECT_EQ(form->GetModalResult(), 1);
    EXPECT_TRUE(form->GetVisible());
}

TEST_F(BitBtn, ADoubleClickIsASecondPress)
{
    auto form = ShowTestForm(100, 100, 200, 80);
    auto* button = Add<TBitBtn>(*form, 10, 10, 75, 25);
    button->SetText(u"Twice");
    TClicks clicks;
    button->SetOnClick(rtl::TNotifyEvent(&clicks, &TClicks::Clicked));
    // The point 20,12 inside the button is turned into form coordinates, because the input events
    // are dispatched to the form.
    const fmx::TPointF p = button->LocalToAbsolute({ 20, 12 });
    native::TInputEvent down = Mouse(*form, native::TInputKind::MouseDown, p.X, p.Y);
    native::TInputEvent up = Mouse(*form, native::TInputKind::MouseUp, p.X, p.Y, 1, native::modButton1);
    native::DispatchInput(down);
    native::DispatchInput(up);
    EXPECT_EQ(clicks.Count, 1);
    // The same mouse-down with ClickCount 2 is a double click, and the button treats it as another
    // press.
    down.ClickCount = 2;
    native::DispatchInput(down);
    EXPECT_TRUE(button->GetIsPressed()) << "pressed again";
    EXPECT_EQ(button->GetButtonState(), TButtonState::bsDown);
    native::DispatchInput(up);
    // The second release completes a second click and returns the button to bsUp.
    EXPECT_EQ(clicks.Count, 2);
    EXPECT_EQ(button->GetButtonState(), TButtonState::bsUp);
}

TEST_F(BitBtn, AMeasureRequestGetsTheButtonsSize)
{
    auto panel = Make<TWinControl>(nullptr);
    auto* button = Add<TBitBtn>(*panel, 10, 10, 90, 30);
    // Width and height are seeded with 1, so the checks show that CN_MEASUREITEM overwrote them.
    MEASUREITEMSTRUCT item {};
    item.itemWidth = 1;
    item.itemHeight = 1;
    button->Perform(CN_MEASUREITEM, 0, &item);
    // The button answers with its own bounds, 90 by 30 as added.
    EXPECT_EQ(item.itemWidth, 90u);
    EXPECT_EQ(item.itemHeight, 30u);
    // CN_DRAWITEM is answered with 0.
    EXPECT_EQ(button->Perform(CN_DRAWITEM, 0, 0), 0);
}

TEST_F(BitBtn, AnActionsImageBecomesTheGlyphUnlessTheUserGaveOne)
{
    // The image list is 16 by 16, with green at index 0 and blue at index 1.
    auto images = testsupport::MakeImageList(16, 16);
    auto green = GlyphStrip({ 0x00FF00 });
    auto blue = GlyphStrip({ 0xFF0000 });
    images->Add(green.get(), nullptr);
    images->Add(blue.get(), nullptr);
    auto list = Make<TActionList>(nullptr);
    list->SetImages(images.get());
    auto action = Make<TAction>(nullptr);
    action->SetActionList(list.get());
    action->SetCaption(u"&Speichern");
    action->SetImageIndex(0);

    auto panel = Make<TWinControl>(nullptr);
    auto* button = Add<TBitBtn>(*panel, 10, 10, 90, 30);
    button->SetAction(action.get());
    // Setting an action gives the bit button a TBitBtnActionLink, and through it the action's
    // image index reaches the glyph.
    auto* link = dynamic_cast<TBitBtnActionLink*>(button->ActionLink());
    ASSERT_TRUE(link);
    EXPECT_EQ(button->GetText(), u"&Speichern");
    EXPECT_EQ(button->GetGlyph()->GetWidth(), 16);
    // Pixel 8,8 lies inside the 16-pixel image, and masking off the top byte drops alpha before
    // the colour is compared.
    EXPECT_EQ(button->GetGlyph()->FMXBitmap().GetPixel(8, 8) & 0xFFFFFF, 0x00FF00u);
    EXPECT_TRUE(link->IsImageIndexLinked());
    // The action's image is not stored with the form.
    EXPECT_FALSE(button->KindIsCustom());
    // A new index in the list: the new image.
    action->SetImageIndex(1);
    EXPECT_EQ(link->GetImageIndex(), 1);
    // Read from the FMX bitmap, the blue image is 0x0000FF, while as a TColor it was given as
    // 0xFF0000.
    EXPECT_EQ(button->GetGlyph()->FMXBitmap().GetPixel(8, 8) & 0xFFFFFF, 0x0000FFu);
    // An index outside the list clears the glyph.
    action->SetImageIndex(5);
    // Index 5 lies beyond the two images, so the glyph becomes empty.
    EXPECT_TRUE(button->GetGlyph()->Empty());
    // A glyph of the user's own stays while the action's index changes, and is stored.
    action->SetImageIndex(1);
    auto own = GlyphStrip({ 0x0000FF, 0x808080 });
    button->SetGlyph(own.get());
    // Once the user sets a glyph, the link no longer treats it as the action's image.
    EXPECT_FALSE(link->IsImageIndexLinked() && link->GlyphMatchesImage(1));
    link->SetImageIndex(0);
    // Changing the index through the link leaves the user's glyph in place, and KindIsCustom now
    // reports it so that it is stored.
    EXPECT_TRUE(button->GetGlyph()->Equals(own.get()));
    EXPECT_TRUE(button->KindIsCustom());
    // A link of another class's control is refused.
    auto speed = Make<TSpeedButton>(nullptr);
    // Making the link for a TSpeedButton throws EInvalidCast, so the delete never runs.
    EXPECT_THROW(delete new TBitBtnActionLink(speed.get()), rtl::EInvalidCast);
    button->SetAction(nullptr);
}

TEST_F(BitBtn, PaintsGlyphAndCaptionOverTheStyledBody)
{
    auto form = ShowTestForm(100, 100, 360, 90);
    const struct {
        TBitBtnKind Kind;
        bool Enabled;
    } buttons[] = {
        { TBitBtnKind::bkOK, true },
        { TBitBtnKind::bkCancel, true },
        { TBitBtnKind::bkYes, true },
        { TBitBtnKind::bkOK, false },
    };
    std::vector<TBitBtn*> made;
    int x = 10;
    // The buttons sit 85 pixels apart from x 10: OK at 10, Cancel at 95, Yes at 180 and the
    // disabled OK at 265.
    for (const auto& b : buttons) {
        auto* button = Add<TBitBtn>(*form, x, 10, 80, 30);
        button->SetKind(b.Kind);
        button->SetEnabled(b.Enabled);
        made.push_back(button);
        x += 85;
    }
    // This button appears only in the saved screenshot; no pixel check reads it.
    auto* wrapped = Add<TBitBtn>(*form, 10, 45, 120, 40);
    wrapped->SetKind(TBitBtnKind::bkAll);
    wrapped->SetText(u"Alle \u00FCbernehmen");
    wrapped->SetLayout(TButtonLayout::blGlyphTop);
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    // The screenshot is written to the test output directory so the drawing can be looked at.
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/bit-buttons.png"));
    // The style's own caption is hidden: the button draws it beside the glyph.
    for (TBitBtn* button : made) {
        // The style's caption element is found by its resource name, text.
        auto* text = dynamic_cast<fmx::TControl*>(button->FindStyleResource(u"text"));
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->GetVisible());
    }
    // Where the OK glyph's check mark is green: the glyph (18 wide) and caption are
    // centred together, the glyph at Margin = (80 - (18 + 4 + caption)) / 2 + 1.
    auto countOf = [&](int left, int top, int right, int bottom, TColor color) {
        int n = 0;
        for (int py = top; py < bottom; ++py)
            for (int px = left; px < right; ++px)
                n += ColorAt(*shot, px, py) == color;
        return n;
    };
    const TColor green = 0x008000;
    // More than five green pixels are required, so stray anti-aliasing alone cannot pass.
    EXPECT_GT(countOf(10, 10, 90, 40, green), 5) << "the OK check";
    EXPECT_GT(countOf(180, 10, 260, 40, green), 5) << "the Yes check";
    EXPECT_EQ(countOf(95, 10, 175, 40, green), 0) << "no check on Cancel";
    // The glyphs' olive background is see-through.
    EXPECT_EQ(countOf(10, 10, 345, 85, 0x008080), 0);
    // A disabled bit button draws its glyph's disabled image, which has no green.
    EXPECT_EQ(countOf(265, 10, 345, 40, green), 0);
    // The caption is drawn in the font's colour (black), right of the glyph.
    int dark = 0;
    // Columns 50 to 90 of the first button lie right of the OK glyph, where the caption is drawn.
    for (int py = 10; py < 40; ++py)
        for (int px = 50; px < 90; ++px) {
            const TColor c = ColorAt(*shot, px, py);
            // A pixel counts as dark when its red, green and blue bytes are each below 80, which
            // also catches anti-aliased text and not only pure black.
            dark += (c & 0xFF) < 80 && ((c >> 8) & 0xFF) < 80 && ((c >> 16) & 0xFF) < 80;
        }
    EXPECT_GT(dark, 5) << "the caption";
}
