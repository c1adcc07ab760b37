// The key, shift-state and shortcut helpers of the forms and menu units, and the theme
// services' fixed answers.
#include "platform/fmx/Forms.h"
#include "platform/native/Input.h"
#include "platform/rtl/Encoding.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/ShortCuts.h"
#include "vlmac/Themes.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// Makes a key-down with the modifiers the current native event, without a window.
void holdModifiers(uint32_t modifiers)
{
    native::TInputEvent event;
    event.Kind = native::TInputKind::KeyDown;
    event.KeyValue = 'q';
    event.Modifiers = modifiers;
    native::DispatchInput(event);
}

class KeyHelpers : public ::testing::Test {
protected:
    // Each test starts and ends with no modifiers held, because the last dispatched event stays
    // current and would otherwise leak its modifiers into the next test.
    void SetUp() override { holdModifiers(0); }
    void TearDown() override { holdModifiers(0); }
};

}

TEST_F(KeyHelpers, MouseKeyWordsAndShiftStatesConvertBothWays)
{
    struct Case {
        uint16_t keys;
        TShiftState shift;
    };
    // Each row is checked in both directions, so every listed key word must map to exactly one
    // shift state and back again, with zero giving an empty state.
    static const Case cases[] = {
        { 0x0D, fmx::ssShift | fmx::ssCtrl | fmx::ssLeft },
        { 0x02, fmx::ssRight },
        { 0x10, fmx::ssMiddle },
        { 0x220, fmx::ssCommand | fmx::ssDouble },
        { 0x40, fmx::ssAlt },
        { 0x180, fmx::ssTouch | fmx::ssPen },
        { 0x400, fmx::ssHorizontal },
        { 0, 0 },
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the key word of its row.
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(KeysToShiftState(c.keys), c.shift);
        EXPECT_EQ(ShiftStateToKeys(c.shift), c.keys);
    }
}

TEST_F(KeyHelpers, AltHeldNowJoinsTheShiftStateOfAMouseKeyWord)
{
    // The held modifier comes from the current native event, not from the key word, so Alt joins
    // the state even though 0x0001 carries no Alt bit.
    holdModifiers(native::modAlt);
    EXPECT_EQ(KeysToShiftState(0x0001), fmx::ssLeft | fmx::ssAlt);   // MK_LBUTTON
    EXPECT_EQ(GetShiftState(), fmx::ssAlt);
    // The Linux Ctrl key plays Command, Super plays Ctrl.
    holdModifiers(native::modShift | native::modControl | native::modSuper);
    EXPECT_EQ(GetShiftState(), fmx::ssShift | fmx::ssCommand | fmx::ssCtrl);
}

TEST_F(KeyHelpers, IsAccelComparesTheHotkeyWithoutCase)
{
    struct Case {
        uint16_t vk;
        const char16_t* caption;
        bool accel;
    };
    // A doubled ampersand is a literal character, so in "Save && &send" the hotkey is s, while
    // "&&All" and the empty caption have none.
    static const Case cases[] = {
        { 'O', u"&open", true },
        { 'O', u"Clo&se", false },
        { 'O', u"Open", false },          // no marker: never an accelerator
        { 'S', u"Save && &send", true },
        { 'A', u"&&All", false },
        { 'X', u"", false },
    };
    for (const Case& c : cases) {
        // The trace shows the row's index in the table.
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(IsAccel(c.vk, c.caption), c.accel);
    }
}

TEST_F(KeyHelpers, ShortCutOfAKeyAndShiftState)
{
    struct Case {
        uint16_t key;
        TShiftState shift;
        TShortCut expected;
    };
    // A shortcut is the key in the low byte plus modifier bits: 'S' (0x53) with Command gives
    // 0x1053 and adding Shift gives 0x3053, so by subtraction Shift is 0x2000, Command 0x1000,
    // Ctrl 0x4000 and Alt 0x8000.
    static const Case cases[] = {
        { 'S', fmx::ssCommand, 0x1053 },
        { 'S', fmx::ssShift | fmx::ssCommand, 0x3053 },
        { 0x70, fmx::ssAlt, 0x8070 },
        { 'A', fmx::ssCtrl, 0x4041 },
        { 'A', fmx::ssLeft, 0x41 },          // buttons are no modifiers
        { 0x141, fmx::ssCommand, 0 },        // a key with a high byte has no shortcut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ShortCut(c.key, c.shift), c.expected);
    }
}

TEST_F(KeyHelpers, ShortCutFromMessageReadsTheKeysHeldAndTheAltBit)
{
    TMessage message { WM_KEYDOWN, 'N', 0, 0 };
    // With no modifiers held and LParam 0, the shortcut is the bare key code.
    EXPECT_EQ(ShortCutFromMessage(TWMKey(message)), 'N');
    holdModifiers(native::modShift | native::modControl);
    EXPECT_EQ(ShortCutFromMessage(TWMKey(message)), scShift + scCommand + 'N');
    holdModifiers(native::modSuper);
    // Setting this LParam bit adds Alt, so the expected result combines Ctrl (from the held Super)
    // with scAlt, though no Alt modifier is held.
    message.LParam = 0x20000000;
    EXPECT_EQ(ShortCutFromMessage(TWMKey(message)), scCtrl + scAlt + 'N');
}

TEST_F(KeyHelpers, CaptionsCompareWithoutHotkeysAndCase)
{
    // Single ampersands are dropped and case is folded, including the non-ASCII Ö.
    EXPECT_TRUE(AnsiSameCaption(u"&Öffnen", u"ö&ffnen"));
    EXPECT_TRUE(AnsiSameCaption(u"Save && Send", u"s&ave && send"));
    EXPECT_FALSE(AnsiSameCaption(u"&Open", u"Close"));
}

TEST_F(KeyHelpers, ParentFormWalksToTheTopOrToTheNearestForm)
{
    auto* outer = rtl::New<fmx::TForm>(nullptr);
    auto* inner = rtl::New<fmx::TForm>(nullptr);
    auto* control = rtl::New<fmx::TControl>(nullptr);
    auto* loose = rtl::New<fmx::TControl>(nullptr);
    // A form inside a form, as an embedded frame would be.
    inner->SetParent(outer);
    control->SetParent(inner);
    // By default the walk continues past the nearest form up to the topmost one, while false stops
    // at the first form found.
    EXPECT_EQ(GetParentForm(control), outer);
    EXPECT_EQ(GetParentForm(control, false), inner);
    // A control with no parent, and a null control, both give null.
    EXPECT_EQ(GetParentForm(loose), nullptr);
    EXPECT_EQ(GetParentForm(nullptr), nullptr);
    rtl::Free(loose);
    rtl::Free(outer);
}

TEST(Themes, OneObjectThatNeverEnablesThemes)
{
    TThemeServices& themes = ThemeServices();
    // Every call returns one shared object, and StyleServices returns that same object.
    EXPECT_EQ(&themes, &ThemeServices());
    EXPECT_EQ(&themes, &StyleServices());
    EXPECT_FALSE(themes.GetThemesEnabled());
    int changes = 0;
    // The local counter lets the test count notifications delivered through a TNotifyEvent.
    struct TCounter : rtl::TObject {
        int* Count = nullptr;
        void Changed(rtl::TObject*) { ++*Count; }
    } counter;
    counter.Count = &changes;
    themes.SetOnThemeChange(rtl::TNotifyEvent(&counter, &TCounter::Changed));
    themes.ApplyThemeChange();
    // The handler is cleared because the services object is shared and the counter is a local that
    // goes out of scope when the test ends.
    themes.SetOnThemeChange({});
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(themes.GetThemesEnabled());
    const TThemedElementDetails details = themes.GetElementDetails(TThemedElement::teButton);
    EXPECT_EQ(details.Part, 0);
    EXPECT_EQ(details.State, 0);
    // With element details the colour resolves to 0, while without them the value comes back
    // unchanged.
    EXPECT_EQ(themes.ColorToRGB(0xFF000005, &details), 0u);
    EXPECT_EQ(themes.ColorToRGB(0xFF000005), 0xFF000005u);
}

TEST(Themes, OnlyThreeSystemColoursAreKnown)
{
    struct Case {
        COLORREF color;
        COLORREF rgb;
    };
    static const Case known[] = {
        { 0xFFFFFF, 0xFFFFFF },
        { 0xFF00000F, 0xF0F0F0 },   // clBtnFace
        { 0xFF000010, 0xA0A0A0 },   // clBtnShadow
    };
    for (const Case& c : known)
        EXPECT_EQ(ThemeServices().GetSystemColor(c.color), c.rgb);
    // Any other value throws, even 0 and a plain RGB value such as 0x123456.
    for (COLORREF unknown : { COLORREF(0xFF000005), COLORREF(0), COLORREF(0x123456) }) {
        try {
            ThemeServices().GetSystemColor(unknown);
            ADD_FAILURE() << "no exception for " << unknown;
        } catch (const EVLMACNotImplemented& e) {
            EXPECT_EQ(e.Message(), u"TThemeServices.GetSystemColor: Color not implemented");
        }
    }
}

TEST(Themes, TheStyleEngineHooksAreAbstract)
{
    TCustomStyleEngine engine;
    TMessage message;
    // The base engine's hooks throw EAbstractError instead of doing nothing.
    EXPECT_THROW(engine.HandleMessage(nullptr, message), rtl::EAbstractError);
    EXPECT_THROW(engine.Notification(0, nullptr), rtl::EAbstractError);
}

TEST(Locale, MiddleEastIsSetByTests)
{
    // The setter returns the previous value, which is restored at the end so later tests see the
    // flag as it was.
    const bool before = rtl::SetSysLocaleMiddleEast(true);
    EXPECT_TRUE(rtl::SysLocaleMiddleEast());
    rtl::SetSysLocaleMiddleEast(false);
    EXPECT_FALSE(rtl::SysLocaleMiddleEast());
    rtl::SetSysLocaleMiddleEast(before);
}
