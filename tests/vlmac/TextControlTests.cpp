// The text control: its text, its name and action, its text settings and their changes,
// the style's text element and foreground colour, and older form texts.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Objects.h"
#include "platform/fmx/TextLayout.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/ActnList.h"
#include "vlmac/Controls.h"
#include "vlmac/Units.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// Counts each DoChanged call in Changes and then calls the base, so the normal change handling
// still runs; the tests compare Changes with a value read just before the step under test.
class TCountingTextControl : public TCustomTextControl {
    RTL_CLASS(TCountingTextControl, TCustomTextControl)
public:
    explicit TCountingTextControl(rtl::TComponent* AOwner) : TCustomTextControl(AOwner)
    {
        SetStyleLookup(u"textcontrolstyle");
    }
    // Increments before calling the base, so a change is counted even if the base's handling
    // throws.
    void DoChanged() override
    {
        ++Changes;
        TCustomTextControl::DoChanged();
    }
    int Changes = 0;

protected:
    // Registers a factory with the class builder; together with RegisterClasses in the form test
    // this lets ReadTextForm create the control by its class name.
    static void Publish(rtl::TClassBuilder& builder) { builder.Factory(rtl::ComponentFactory<TCountingTextControl>); }
};

// A text-control style whose foreground is blue.
fmx::TControl* makeBlueStyle()
{
    return MakeTextControlStyle(fmx::TAlphaColors::Blue);
}

// Registers "bluetextstyle" for every test and unregisters it in TearDown before the base
// teardown, the reverse of the SetUp order.
class TextControl : public testsupport::ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        fmx::TStyleManager::RegisterStyle(u"bluetextstyle", makeBlueStyle);
    }
    void TearDown() override
    {
        fmx::TStyleManager::UnregisterStyle(u"bluetextstyle");
        ControlsUnitTest::TearDown();
    }
    // Makes a control with no owner, parented to the given form object; the test that makes one
    // control per case frees each with rtl::Free.
    static TCountingTextControl* AddText(fmx::TFmxObject& parent, int x, int y, int w, int h)
    {
        auto* control = rtl::New<TCountingTextControl>(nullptr);
        control->SetParent(&parent);
        control->SetBounds(x, y, w, h);
        return control;
    }
};

TEST_F(TextControl, SettingTheSameTextAnnouncesNothing)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* control = AddText(*form, 10, 10, 200, 30);
    control->ApplyStyleLookup();
    // Read after ApplyStyleLookup, so changes made while styling don't count towards the expected
    // totals.
    const int before = control->Changes;
    control->SetText(u"Gr\u00FC\u00DFe");
    EXPECT_EQ(control->Changes, before + 1);
    auto* text = dynamic_cast<fmx::TText*>(control->TextObject());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), u"Gr\u00FC\u00DFe");
    // The same text a second time must leave Changes at before + 1.
    control->SetText(u"Gr\u00FC\u00DFe");
    EXPECT_EQ(control->Changes, before + 1);
    // ToString gives the class name followed by the text in single quotes.
    EXPECT_EQ(control->ToString(), u"TCountingTextControl 'Gr\u00FC\u00DFe'");
    // Data binding hands the text over and back; an empty value empties it.
    EXPECT_EQ(control->GetData().ToString(), u"Gr\u00FC\u00DFe");
    control->SetData(fmx::TValue::From(u"Lied"));
    EXPECT_EQ(control->GetText(), u"Lied");
    control->SetData(fmx::TValue());
    EXPECT_EQ(control->GetText(), u"");
    EXPECT_TRUE(control->GetEnableExecuteAction());
}

// The text tracks the name only while the two are equal: at 403 they match, so renaming carries
// the text along; after 406 they differ and a rename leaves the text alone.
TEST_F(TextControl, TheTextFollowsTheNameUntilEdited)
{
    auto owner = Make<rtl::TComponent>(nullptr);
    auto* control = rtl::New<TCountingTextControl>(owner.get());
    control->SetName(u"Title1");
    control->SetText(u"Title1");
    control->SetName(u"Title2");
    EXPECT_EQ(control->GetText(), u"Title2");
    control->SetText(u"Stille Nacht");
    control->SetName(u"Title3");
    EXPECT_EQ(control->GetText(), u"Stille Nacht");

    // An action's caption replaces an empty text or one equal to the name, and any text
    // when the action changes later.
    auto* action = rtl::New<TAction>(owner.get());
    action->SetCaption(u"&Start");
    auto* fresh = rtl::New<TCountingTextControl>(owner.get());
    fresh->SetName(u"Fresh");
    // The fresh control's text is empty, so the action's caption fills it.
    fresh->SetAction(action);
    EXPECT_EQ(fresh->GetText(), u"&Start");
    // The test expects the caption here too, although this control's text no longer equals its
    // name.
    control->SetAction(action);
    EXPECT_EQ(control->GetText(), u"&Start");
    // A later caption change reaches the control that uses the action.
    action->SetCaption(u"Stopp");
    EXPECT_EQ(control->GetText(), u"Stopp");
}

TEST_F(TextControl, TheStyleForegroundColoursTheTextUnlessAnotherColourWasChosen)
{
    // Default styled settings with the font-colour bit cleared, so the style's colour no longer
    // overrides the control's own colour.
    constexpr fmx::TStyledSettings noColour = fmx::DefaultStyledSettings & ~fmx::ssFontColor;
    struct Case {
        const char* name;
        bool setColour;
        fmx::TAlphaColor colour;
        fmx::TStyledSettings styled;
        fmx::TAlphaColor expected;
    };
    // Per the expected column, opaque black and a zero colour both still end up as the style's
    // blue; only red with the colour unstyled keeps its own colour.
    const Case cases[] = {
        { "no colour set", false, 0, fmx::DefaultStyledSettings, fmx::TAlphaColors::Blue },
        { "opaque black set", true, fmx::TAlphaColors::Black, noColour, fmx::TAlphaColors::Blue },
        { "no colour at all", true, 0, noColour, fmx::TAlphaColors::Blue },
        { "red set, colour not styled", true, fmx::TAlphaColors::Red, noColour, fmx::TAlphaColors::Red },
    };
    auto form = ShowTestForm(100, 100, 300, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new control for each case at the same place, freed at 454 so the cases don't stack on
        // the form.
        auto* control = AddText(*form, 10, 10, 200, 40);
        control->SetStyleLookup(u"bluetextstyle");
        control->SetStyledSettings(c.styled);
        if (c.setColour)
            control->SetFontColor(c.colour);
        control->SetText(u"Halleluja");
        control->ApplyStyleLookup();
        EXPECT_EQ(control->GetResultingTextSettings().GetFontColor(), c.expected);
        auto* text = dynamic_cast<fmx::TText*>(control->TextObject());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetTextSettings().GetFontColor(), c.expected);
        rtl::Free(control);
    }

    // The drawn text has the colour.
    auto* shown = AddText(*form, 10, 10, 200, 40);
    shown->SetStyleLookup(u"bluetextstyle");
    // With no styled settings the control's own font is used; its colour is never set, so the
    // style's blue is still expected in the pixels.
    shown->SetStyledSettings(0);
    shown->GetTextSettings().SetFont({ u"Liberation Sans", 24, 0 });
    shown->SetText(u"HHHH");
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/textcontrol-foreground.png"));
    int blue = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 210; ++x) {
            const fmx::TAlphaColor p = snapshot->GetPixel(x, y);
            // Reads the colour as ARGB: the low byte is blue, bits 8 to 15 green and 16 to 23 red.
            // A pixel counts when blue is above 150 and red and green are both below 100; the scan
            // covers the control's 200 by 40 bounds.
            if ((p & 0xFF) > 150 && ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100)
                ++blue;
        }
    EXPECT_GT(blue, 20);
}

// Four setters inside one BeginUpdate/EndUpdate pair leave Changes unchanged until EndUpdate,
// which adds exactly one.
TEST_F(TextControl, SettingsChangedInOneUpdateAnnounceOnce)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* control = AddText(*form, 10, 10, 200, 30);
    control->ApplyStyleLookup();
    const int before = control->Changes;
    control->BeginUpdate();
    control->SetTextAlign(fmx::TTextAlign::Trailing);
    control->SetWordWrap(true);
    control->SetTrimming(fmx::TTextTrimming::Word);
    control->SetStyledSettings(fmx::ssFamily);
    EXPECT_EQ(control->Changes, before);
    control->EndUpdate();
    EXPECT_EQ(control->Changes, before + 1);
    // The text element draws with the result.
    auto* text = dynamic_cast<fmx::TText*>(control->TextObject());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextSettings().GetHorzAlign(), fmx::TTextAlign::Trailing);
    EXPECT_TRUE(text->GetTextSettings().GetWordWrap());
    EXPECT_EQ(text->GetTextSettings().GetTrimming(), fmx::TTextTrimming::Word);

    // An update without a change announces nothing; a change outside one announces at once.
    control->BeginUpdate();
    control->EndUpdate();
    EXPECT_EQ(control->Changes, before + 1);
    // Outside an update a single setter announces at once.
    control->SetVertTextAlign(fmx::TTextAlign::Leading);
    EXPECT_EQ(control->Changes, before + 2);
}

// TTextControlSettingsInfo throws EArgumentException for an owner that is not a text control;
// ADD_FAILURE fires only if the constructor returns.
TEST_F(TextControl, OnlyATextControlOwnsItsSettingsObject)
{
    auto other = Make<TWinControl>(nullptr);
    try {
        TTextControlSettingsInfo info(other.get(), &TTextControlTextSettings::Create);
        ADD_FAILURE() << "no error";
    } catch (const rtl::EArgumentException& e) {
        EXPECT_EQ(e.Message(), u"You can use only the inheritors of class \"TTextControl\"");
    }
    auto control = Make<TCountingTextControl>(nullptr);
    EXPECT_NO_THROW(TTextControlSettingsInfo(control.get(), &TTextControlTextSettings::Create));
}

TEST_F(TextControl, TheFittedTextIsNoWiderThanTheControlAllows)
{
    struct Case {
        int controlWidth;
        float textLeft;
        float textWidth;
        float expected;
    };
    // The fitted width is the smaller of the text width and the control width less the text's left
    // edge less 5: 100 − 10 − 5 = 85 for the second case, and 95 equals the room exactly in the
    // last case, so it is kept.
    const Case cases[] = {
        { 100, 0, 200, 95 },    // too wide: the control's width less 5
        { 100, 10, 200, 85 },   // its left edge counts too
        { 100, 10, 50, 50 },    // narrow enough: kept
        { 100, 0, 95, 95 },     // exactly the room
    };
    // The host is reused and resized for each case; each case gets a fresh TText.
    auto host = Make<TCountingTextControl>(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textWidth);
        host->SetBounds(0, 0, c.controlWidth, 20);
        auto text = Make<fmx::TText>(nullptr);
        text->PlatformSetBounds(c.textLeft, 0, c.textWidth, 20);
        FitStyleText(text.get(), *host, u"Amazing Grace");
        EXPECT_EQ(text->GetText(), u"Amazing Grace");
        EXPECT_FLOAT_EQ(text->PlatformGetWidth(), c.expected);
    }
    // A text control as the text object takes the text as its Text.
    auto inner = Make<TCountingTextControl>(nullptr);
    // When the text object is itself a text control, the text is set through its Text.
    FitStyleText(inner.get(), *host, u"Refrain");
    EXPECT_EQ(inner->GetText(), u"Refrain");
}

// LookupStyleText copies the offered TText's settings into the target and returns the offered
// object; a provider then overrides the family and the size.
TEST_F(TextControl, TheStyleTextLookupTakesTheOfferedSettingsAndTheFontProvider)
{
    class TProvider : public IFontProvider {
    public:
        rtl::String FontFamily() const override { return Family; }
        float FontSize(float Scale) const override { return Size * Scale; }
        rtl::String Family;
        float Size = 0;
    };
    auto offered = Make<fmx::TText>(nullptr);
    offered->GetTextSettings().SetFont({ u"DejaVu Sans", 17, 0 });
    offered->GetTextSettings().SetHorzAlign(fmx::TTextAlign::Trailing);
    fmx::TTextSettings target(nullptr);
    EXPECT_EQ(LookupStyleText(offered.get(), target, nullptr), offered.get());
    EXPECT_EQ(target.GetFont().Family, u"DejaVu Sans");
    EXPECT_EQ(target.GetHorzAlign(), fmx::TTextAlign::Trailing);

    struct Case {
        const char16_t* family;
        float size;
        rtl::String expectedFamily;
        float expectedSize;
    };
    // The provider's size is Size × Scale, and Scale is 2 at 581, so 10 gives 20. An empty family
    // keeps the offered DejaVu Sans, and 0.004 × 2 = 0.008 counts as no size, so the offered 17
    // stays.
    const Case cases[] = {
        { u"Liberation Sans", 10, u"Liberation Sans", 20 },
        { u"", 10, u"DejaVu Sans", 20 },             // no family: kept
        { u"Liberation Sans", 0.004f, u"Liberation Sans", 17 },   // no size: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedSize);
        TProvider provider;
        provider.Family = c.family;
        provider.Size = c.size;
        LookupStyleText(offered.get(), target, &provider, 2);
        EXPECT_EQ(target.GetFont().Family, c.expectedFamily);
        EXPECT_FLOAT_EQ(target.GetFont().Size, c.expectedSize);
    }
    // An object without settings resets them and is no text object unless a control.
    auto brush = Make<fmx::TBrushObject>(nullptr);
    // A brush object has no text settings: the target is reset, so the horizontal alignment
    // returns to Leading, and nullptr is returned.
    EXPECT_EQ(LookupStyleText(brush.get(), target, nullptr), nullptr);
    EXPECT_EQ(target.GetHorzAlign(), fmx::TTextAlign::Leading);
}

TEST_F(TextControl, OlderFormTextsCarryTheirTextPropertiesIntoTheSettings)
{
    // The reader needs the class registered to create it from its name in the form text.
    rtl::RegisterClasses({ TCountingTextControl::StaticClassType() });
    // An older form text with top-level Text, Font, FontColor, alignment, WordWrap and Trimming
    // properties; each must end up in the control's TextSettings. The signed FontColor value must
    // read as the colour the test later checks as Blue.
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(R"(object Caption1: TCountingTextControl
  Left = 8
  Top = 8
  Width = 180
  Height = 40
  Text = 'Lobet den Herrn'
  Font.Family = 'Liberation Sans'
  Font.Size = 20.000000000000000000
  Font.Style = [fsBold, fsItalic]
  FontColor = -16776961
  TextAlign = Trailing
  VertTextAlign = Leading
  WordWrap = True
  Trimming = Character
end
)");
    auto* control = dynamic_cast<TCountingTextControl*>(root.get());
    ASSERT_NE(control, nullptr);
    const fmx::TTextSettings& s = control->GetTextSettings();
    EXPECT_EQ(control->GetText(), u"Lobet den Herrn");
    EXPECT_EQ(s.GetFont().Family, u"Liberation Sans");
    EXPECT_FLOAT_EQ(s.GetFont().Size, 20);
    EXPECT_EQ(s.GetFont().Style, fmx::TFontStyles(fmx::TFontStyle::Bold) | fmx::TFontStyles(fmx::TFontStyle::Italic));
    EXPECT_EQ(s.GetFontColor(), fmx::TAlphaColors::Blue);
    EXPECT_EQ(s.GetHorzAlign(), fmx::TTextAlign::Trailing);
    EXPECT_EQ(s.GetVertAlign(), fmx::TTextAlign::Leading);
    EXPECT_TRUE(s.GetWordWrap());
    EXPECT_EQ(s.GetTrimming(), fmx::TTextTrimming::Character);
}

TEST_F(TextControl, TheTextElementBreaksAndTrimsLines)
{
    fmx::TTextSettings settings(nullptr);
    settings.SetFont({ u"Liberation Sans", 16, 0 });
    fmx::TTextLayout measure;
    measure.SetFont(settings.GetFont());
    measure.SetText(u"Amazing grace");
    // The measured width of "Amazing grace" sets the line widths below, so the cases hold for
    // whichever font metrics are in use.
    const float twoWords = measure.TextWidth();

    using Lines = std::vector<rtl::String>;
    EXPECT_EQ(fmx::TText::BreakLines(u"Amazing grace how sweet", settings, 1000), Lines { u"Amazing grace how sweet" });
    // CRLF splits the lines even without word wrap.
    EXPECT_EQ(fmx::TText::BreakLines(u"Zeile 1\r\nZeile 2", settings, 1000), (Lines { u"Zeile 1", u"Zeile 2" }));
    settings.SetWordWrap(true);
    // A width of twoWords + 1 fits exactly two words per line.
    EXPECT_EQ(fmx::TText::BreakLines(u"Amazing grace how sweet", settings, twoWords + 1),
        (Lines { u"Amazing grace", u"how sweet" }));
    // A word wider than the line stands alone.
    EXPECT_EQ(fmx::TText::BreakLines(u"Halleluja", settings, 5), Lines { u"Halleluja" });
    settings.SetWordWrap(false);
    settings.SetTrimming(fmx::TTextTrimming::Word);
    // Word trimming cuts after a whole word and appends the ellipsis U+2026.
    EXPECT_EQ(fmx::TText::BreakLines(u"Amazing grace how sweet", settings, twoWords + 40),
        Lines { u"Amazing grace\u2026" });
    settings.SetTrimming(fmx::TTextTrimming::Character);
    // Character trimming at the same width keeps more characters than word trimming does, still
    // ending in the ellipsis.
    const Lines cut = fmx::TText::BreakLines(u"Amazing grace how sweet", settings, twoWords + 40);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].back(), u'\u2026');
    EXPECT_GT(cut[0].size(), rtl::String(u"Amazing grace\u2026").size());
}

}
