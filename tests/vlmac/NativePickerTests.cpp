// The native list pickers: the GTK menu they show (the current item checked, the index
// each item carries), the events of a choice and of a dismissal, the font menu's items
// in their own fonts, and a combo box dropping down through them. Menus take a grab, so
// the suite has a display of its own.
#include "platform/fmx/PlatformServices.h"
#include "platform/native/Input.h"
#include "platform/native/Menu.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "vlmac/VLNativeOSXControls.h"
#include "tests/vlmac/PopupAnswers.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace vlmac;
using testsupport::TOwned;

namespace {

// What the picker's events said: S OnShow, V<n> OnValueChanged, H OnHide.
struct TPickerLog : rtl::TObject {
    // Letters are appended in the order the events fire, so one string records both which events
    // came and their order; "SV2H" means show, value 2, hide.
    std::string Log;
    void Show(rtl::TObject*) { Log += 'S'; }
    void Hide(rtl::TObject*) { Log += 'H'; }
    // The chosen index follows V in decimal.
    void Value(rtl::TObject*, int index) { Log += 'V' + std::to_string(index); }
    // Binds all three picker events to this object's methods.
    void Attach(fmx::TCustomListPicker& picker)
    {
        picker.SetOnShow(rtl::TNotifyEvent(this, &TPickerLog::Show));
        picker.SetOnHide(rtl::TNotifyEvent(this, &TPickerLog::Hide));
        picker.SetOnValueChanged(fmx::TValueChangedEvent(this, &TPickerLog::Value));
    }
};

// Fixture of the on-screen picker tests. The pop-up answers are installed after the base SetUp and
// removed before the base TearDown. Each menu that is shown is read item by item into the
// fixture's vectors before the test's answer runs.
class NativePickerOnScreen : public testsupport::ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        FPopups.Install();
    }
    // The next pop-up is written down, then answered.
    void Expect(std::function<void(native::TMenuPopup&)> answer)
    {
        // Each call queues one answer, used by the next pop-up. Seen and Checked are cleared for
        // each pop-up, but Fonts and Tags keep growing, so tests that read those clear them before
        // showing a menu.
        FPopups.Pending.push_back([this, answer](native::TMenuPopup& popup) {
            Seen.clear();
            Checked.clear();
            for (int i = 0; i < popup.Menu().Count(); ++i) {
                Seen.push_back(popup.Label(i));
                Checked.push_back(popup.IsChecked(i));
                Fonts.push_back(popup.LabelFontFamily(i));
                Tags.push_back(int(popup.Menu().Item(i).Tag));
            }
            // Shown counts the pop-ups answered, so a test can check that exactly one menu ran.
            ++Shown;
            answer(popup);
        });
    }
    void TearDown() override
    {
        FPopups.Uninstall();
        ControlsUnitTest::TearDown();
    }
    // A shown form that is the key window, with a windowed control on it.
    TOwned<testsupport::TTestForm> KeyForm()
    {
        auto form = ShowTestForm(100, 100, 300, 200);
        // A FocusIn input makes the form the active one; the expectation reports it at once if
        // not.
        native::DispatchInput(Input(*form, native::TInputKind::FocusIn));
        EXPECT_EQ(fmx::Screen().GetActiveForm(), form.get());
        return form;
    }
    // A windowed control of the library on the form, 120 x 22 at (20, 30).
    static TWinControl* NewControl(fmx::TFmxObject& form)
    {
        // Made without an owner, so each test frees it itself with rtl::Free.
        auto* control = rtl::New<TWinControl>(nullptr);
        control->SetParent(&form);
        control->SetBounds(20, 30, 120, 22);
        return control;
    }
    // A picker over A, B and C with the given current index, where -1 means none, parented to the
    // control. The caller owns the returned picker.
    static TNativeListPicker* NewPicker(TWinControl& parent, int index)
    {
        auto* picker = new TNativeListPicker(fmx::PickerService());
        rtl::TStringList values;
        for (const char16_t* v : { u"A", u"B", u"C" })
            values.Add(v);
        picker->SetValues(values);
        picker->SetItemIndex(index);
        picker->SetParent(&parent);
        return picker;
    }

    // Answers the pop-ups in the order Expect queued them; the vectors below hold what the latest
    // menu showed, one entry per item.
    testsupport::TPopupAnswers FPopups;
    std::vector<rtl::String> Seen;
    std::vector<bool> Checked;
    std::vector<rtl::String> Fonts;
    std::vector<int> Tags;
    int Shown = 0;
};

}

TEST_F(NativePickerOnScreen, ChoosingAndDismissing)
{
    auto form = KeyForm();
    auto* control = NewControl(*form);
    struct Case {
        const char* name;
        int index;
        std::function<void(native::TMenuPopup&)> answer;
        std::vector<bool> checked;
        std::string log;
        int indexAfter;
    };
    // Each case gives the current index, the answer, the expected check marks, the event log and
    // the index afterwards. A choice fires V before H, a dismissal fires only S and H, and with
    // index -1 no item is checked.
    const Case cases[] = {
        { "B current, C chosen", 1, [](native::TMenuPopup& p) { p.Choose(2); }, { false, true, false }, "SV2H", 2 },
        { "dismissed", 1, [](native::TMenuPopup& p) { p.Cancel(); }, { false, true, false }, "SH", 1 },
        { "no current item", -1, [](native::TMenuPopup& p) { p.Choose(0); }, { false, false, false }, "SV0H", 0 },
        { "no current item, dismissed", -1, [](native::TMenuPopup& p) { p.Cancel(); }, { false, false, false }, "SH",
            -1 },
    };
    for (const Case& c : cases) {
        std::unique_ptr<TNativeListPicker> picker(NewPicker(*control, c.index));
        TPickerLog log;
        log.Attach(*picker);
        Expect(c.answer);
        // Shown and Tags belong to the fixture and persist across cases in one test, so they are
        // reset for each case.
        Shown = 0;
        Tags.clear();
        // The previous menu's keyboard grab may have taken the key window from the form
        // (GTK reports the focus change while a later menu runs): make it the key window again.
        native::DispatchInput(Input(*form, native::TInputKind::FocusIn));
        ASSERT_EQ(fmx::Screen().GetActiveForm(), form.get()) << c.name;
        // Show returns only after the queued answer has run, so the expectations below see the
        // finished menu.
        picker->Show();
        EXPECT_EQ(Shown, 1) << c.name;
        EXPECT_EQ(Seen, (std::vector<rtl::String> { u"A", u"B", u"C" })) << c.name;
        EXPECT_EQ(Tags, (std::vector<int> { 0, 1, 2 })) << c.name << ": each item carries its index";
        EXPECT_EQ(Checked, c.checked) << c.name;
        EXPECT_EQ(log.Log, c.log) << c.name;
        // After a choice or a dismissal the picker reports itself as no longer shown.
        EXPECT_FALSE(picker->IsShown()) << c.name;
    }
    rtl::Free(control);
}

TEST_F(NativePickerOnScreen, HideClosesTheShownMenu)
{
    auto form = KeyForm();
    auto* control = NewControl(*form);
    std::unique_ptr<TNativeListPicker> picker(NewPicker(*control, 0));
    TPickerLog log;
    log.Attach(*picker);
    bool shownWhileOpen = false;
    // The answer runs while the menu is open. It records IsShown and then calls Hide from inside,
    // which must close the menu and still fire OnHide, giving "SH" with no value.
    Expect([&](native::TMenuPopup&) {
        shownWhileOpen = picker->IsShown();
        picker->Hide();
    });
    picker->Show();
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_EQ(log.Log, "SH");
    rtl::Free(control);
}

TEST_F(NativePickerOnScreen, FontMenuShowsNamesInTheirFontsAndAsWritten)
{
    auto form = KeyForm();
    auto* control = NewControl(*form);
    TOwned<TVLNativeFontPopupMenu> menu(rtl::New<TVLNativeFontPopupMenu>(nullptr));
    menu->SetNoneDisplayValue(u"(Standard)");
    // Besides two font names, the list holds the none display value and a name with markup
    // characters, to cover the cases probed below.
    for (const char16_t* name : { u"Liberation Sans", u"DejaVu Sans", u"(Standard)", u"Fonts & <b>Co</b>" })
        menu->Items().Add(name);
    Expect([](native::TMenuPopup& p) { p.Cancel(); });
    Fonts.clear();
    // PopUp returns false when the menu is dismissed.
    EXPECT_FALSE(menu->PopUp(control));
    ASSERT_EQ(Seen.size(), 4u);
    EXPECT_EQ(Fonts[0], u"Liberation Sans");
    EXPECT_EQ(Fonts[1], u"DejaVu Sans");
    EXPECT_EQ(Fonts[2], u"") << "the none value shows in the menu's font";
    EXPECT_EQ(Fonts[3], u"") << "no installed font has that name";
    EXPECT_EQ(Seen[3], u"Fonts & <b>Co</b>") << "never read as markup";
    // The menu carries the title "Fonts", and its first item has font size 12.
    EXPECT_EQ(menu->Menu()->Title(), u"Fonts");
    ASSERT_TRUE(menu->Menu()->Item(0).FontSize == 12.0);
    rtl::Free(control);
}

TEST_F(NativePickerOnScreen, ComboBoxDropsDownAsANativeMenu)
{
    auto form = KeyForm();
    auto* combo = rtl::New<TComboBox>(nullptr);
    combo->SetParent(form.get());
    combo->SetBounds(20, 30, 140, 22);
    for (const char16_t* item : { u"Eins", u"Zwei", u"Drei" })
        combo->GetItems()->Add(item);
    combo->SetItemIndex(0);
    std::string events;
    // O is logged for OnPopup, X for OnClosePopup and C for OnChange. The expected "OCX" shows
    // that the change fires before the close.
    struct TEvents : rtl::TObject {
        std::string* Log;
        void Popup(rtl::TObject*) { *Log += 'O'; }
        void Close(rtl::TObject*) { *Log += 'X'; }
        void Change(rtl::TObject*) { *Log += 'C'; }
    } handler;
    handler.Log = &events;
    combo->SetOnPopup(rtl::TNotifyEvent(&handler, &TEvents::Popup));
    combo->SetOnClosePopup(rtl::TNotifyEvent(&handler, &TEvents::Close));
    combo->SetOnChange(rtl::TNotifyEvent(&handler, &TEvents::Change));
    bool droppedWhileShown = false;
    Expect([&](native::TMenuPopup& p) {
        droppedWhileShown = combo->GetDroppedDown();
        p.Choose(2);
    });
    // A left press on the combo box drops it down.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, 60, 40));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 60, 40));
    EXPECT_EQ(Shown, 1);
    // Only Eins, the current item, is checked when the menu opens.
    EXPECT_EQ(Checked, (std::vector<bool> { true, false, false }));
    EXPECT_TRUE(droppedWhileShown);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(combo->GetText(), u"Drei");
    EXPECT_EQ(events, "OCX");
    rtl::Free(combo);
}
