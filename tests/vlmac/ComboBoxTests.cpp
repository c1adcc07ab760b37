// The combo box: the key table, the index and its text, the styled pop-up with its list
// (without the picker service), the wheel, painting the chosen item, and form resources.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/ListBox.h"
#include "platform/fmx/Pickers.h"
#include "platform/fmx/PlatformServices.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlmac;
using testsupport::TOwned;

namespace {

struct TComboLog : rtl::TObject {
    // Log keeps the events in order: C for change, O for pop-up, X for close.
    std::string Log;
    void Change(rtl::TObject*) { Log += 'C'; }
    void Popup(rtl::TObject*) { Log += 'O'; }
    void ClosePopup(rtl::TObject*) { Log += 'X'; }
    void Attach(TCustomComboBox& combo)
    {
        combo.SetOnChange(rtl::TNotifyEvent(this, &TComboLog::Change));
        combo.SetOnPopup(rtl::TNotifyEvent(this, &TComboLog::Popup));
        combo.SetOnClosePopup(rtl::TNotifyEvent(this, &TComboLog::ClosePopup));
    }
};

class ComboBox : public testsupport::ControlsUnitTest {
protected:
    void TearDown() override
    {
        // The service is re-added only if this test removed it, and before the base TearDown runs.
        if (FPickerRemoved)
            fmx::PlatformServices().AddPlatformService(fmx::kPickerServiceName, FPicker);
        ControlsUnitTest::TearDown();
    }
    // Combo boxes made from now on have no native picker.
    void WithoutPickerService()
    {
        // The registered service is kept so TearDown can add it back after RemovePlatformService.
        FPicker = fmx::PlatformServices().GetPlatformService(fmx::kPickerServiceName);
        fmx::PlatformServices().RemovePlatformService(fmx::kPickerServiceName);
        FPickerRemoved = true;
    }
    // The combo has no owner: a caller passing nullptr wraps it in TOwned, and the others free it
    // with rtl::Free before the form goes.
    static TComboBox* NewCombo(fmx::TFmxObject* parent, std::initializer_list<const char16_t*> items)
    {
        auto* combo = rtl::New<TComboBox>(nullptr);
        if (parent)
            combo->SetParent(parent);
        for (const char16_t* item : items)
            combo->GetItems()->Add(item);
        return combo;
    }

private:
    fmx::IPlatformService* FPicker = nullptr;
    bool FPickerRemoved = false;
};

}

TEST_F(ComboBox, Defaults)
{
    TOwned<TComboBox> combo(NewCombo(nullptr, {}));
    EXPECT_EQ(combo->GetWidth(), 100);
    EXPECT_EQ(combo->GetHeight(), 22);
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(combo->GetDropDownCount(), 8);
    EXPECT_EQ(combo->GetDropDownKind(), fmx::TDropDownKind::Native);
    EXPECT_EQ(combo->GetStyle(), TComboBoxStyle::csDropDown);
    // While the picker service is registered the drop-down kind is Native and a list picker
    // exists.
    EXPECT_TRUE(combo->ListPicker()) << "the platform has the picker service";
    EXPECT_FALSE(combo->GetControlStyle() & csAcceptsControls);
    EXPECT_EQ(combo->ListBox()->GetDefaultStyleLookupName(), u"transparentlistboxstyle");
    EXPECT_EQ(combo->Popup()->GetStyleLookup(), u"combopopupstyle");
}

TEST_F(ComboBox, KeyTable)
{
    constexpr WORD PgUp = 33, PgDn = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40;
    struct Case {
        int from;
        WORD key;
        int expect;
    };
    // Indexes run 0 to 4. PgDn from 2 stops at the last item, PgUp from 3 goes to 0, Up from -1
    // stays -1, Down from -1 goes to 0, and a letter key changes nothing.
    const Case cases[] = {
        { 2, PgDn, 4 }, { 4, PgDn, 4 }, { 0, PgUp, 0 }, { -1, PgUp, 0 }, { 3, PgUp, 0 },
        { 3, Home, 0 }, { -1, End, 4 }, { 0, Up, 0 }, { -1, Up, -1 }, { 3, Up, 2 },
        { 3, Left, 2 }, { 3, Right, 4 }, { 4, Right, 4 }, { -1, Down, 0 }, { 4, Down, 4 },
        { 2, Down, 3 }, { 2, 'A', 2 },
    };
    TOwned<TComboBox> combo(NewCombo(nullptr, { u"One", u"Two", u"Three", u"Four", u"Five" }));
    for (const Case& c : cases) {
        combo->SetItemIndex(c.from);
        WORD key = c.key;
        combo->KeyDown(key, 0);
        EXPECT_EQ(combo->GetItemIndex(), c.expect) << c.from << " key " << c.key;
        // The key is zeroed only when the index moves; for example { 4, PgDn, 4 } leaves key 34 as
        // it was.
        EXPECT_EQ(key, c.expect != c.from ? 0 : c.key) << "the key is used only when the index moves";
    }
    // No items: no key moves anything.
    TOwned<TComboBox> empty(NewCombo(nullptr, {}));
    WORD key = Down;
    empty->KeyDown(key, 0);
    EXPECT_EQ(empty->GetItemIndex(), -1);
    // With no items Down changes nothing, so the key stays unconsumed.
    EXPECT_EQ(key, Down);
}

TEST_F(ComboBox, ItemIndexAndText)
{
    TOwned<TComboBox> combo(NewCombo(nullptr, { u"A", u"B", u"C" }));
    TComboLog log;
    log.Attach(*combo);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->GetText(), u"B");
    EXPECT_EQ(combo->Selected(), combo->ListBox()->ListItems(1));
    EXPECT_EQ(log.Log, "C");
    combo->SetItemIndex(1);
    EXPECT_EQ(log.Log, "C") << "the same index raises nothing";
    // An index past the items empties the text and is kept.
    combo->SetItemIndex(5);
    EXPECT_EQ(combo->GetItemIndex(), 5);
    EXPECT_EQ(combo->GetText(), u"");
    EXPECT_EQ(combo->Selected(), nullptr);
    EXPECT_EQ(log.Log, "CC");

    // The wheel steps inside the items.
    combo->SetItemIndex(2);
    // Wheel-down on the last item keeps index 2 but still reports the wheel as handled, as does
    // wheel-up at 0.
    EXPECT_TRUE(combo->DoMouseWheelDown(0, {}));
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_TRUE(combo->DoMouseWheelUp(0, {}));
    EXPECT_EQ(combo->GetItemIndex(), 1);
    combo->SetItemIndex(0);
    EXPECT_TRUE(combo->DoMouseWheelUp(0, {}));
    EXPECT_EQ(combo->GetItemIndex(), 0);

    // Count adds empty items or drops the last ones.
    combo->SetCount(5);
    EXPECT_EQ(combo->GetCount(), 5);
    EXPECT_EQ(combo->GetItems()->Get(4), u"");
    combo->SetCount(2);
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetItems()->Get(1), u"B");
}

TEST_F(ComboBox, SortingKeepsTheChosenItem)
{
    TOwned<TComboBox> combo(NewCombo(nullptr, { u"pear", u"Apple", u"Cherry", u"fig" }));
    combo->SetItemIndex(0);
    TComboLog log;
    log.Attach(*combo);
    // Sorting moves "pear" from index 0 to 3, so OnChange fires once while Selected still refers
    // to "pear".
    combo->SetSorted(true);
    EXPECT_EQ(log.Log, "C");
    std::vector<rtl::String> order;
    for (int i = 0; i < combo->GetCount(); ++i)
        order.push_back(combo->GetItems()->Get(i));
    EXPECT_EQ(order, (std::vector<rtl::String> { u"Apple", u"Cherry", u"fig", u"pear" }));
    ASSERT_TRUE(combo->Selected());
    EXPECT_EQ(combo->Selected()->GetText(), u"pear");
    // A sorted list puts new items in their place.
    combo->GetItems()->Add(u"banana");
    // In the sorted list "banana" lands at index 1, between "Apple" and "Cherry".
    EXPECT_EQ(combo->GetItems()->Get(1), u"banana");
}

TEST_F(ComboBox, StyledPopupShowsAtMostEightRowsAndASecondDropDownClosesIt)
{
    // Without the picker service, DropDown uses the styled pop-up that the checks below measure.
    WithoutPickerService();
    auto form = ShowTestForm(100, 100, 300, 200);
    TComboBox* combo = NewCombo(form.get(), {});
    EXPECT_FALSE(combo->ListPicker());
    combo->SetBounds(10, 10, 150, 22);
    for (int i = 0; i < 12; ++i)
        combo->GetItems()->Add(u"Item " + rtl::IntToStr(i + 1));
    TComboLog log;
    log.Attach(*combo);

    combo->DropDown();
    ASSERT_TRUE(combo->Popup()->IsOpen());
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(log.Log, "O");
    fmx::TCustomListBox& list = *combo->ListBox();
    const float rowHeight = list.ListItems(0)->PlatformGetHeight();
    EXPECT_EQ(combo->Popup()->PlatformGetWidth(), 150);
    // With 12 items the height is capped at eight rows, plus the list's border and 2 more pixels.
    EXPECT_FLOAT_EQ(combo->Popup()->PlatformGetHeight(), 8 * rowHeight + list.BorderHeight() + 2);
    EXPECT_EQ(int((list.PlatformGetHeight() - list.BorderHeight()) / rowHeight), 8) << "eight rows show";
    EXPECT_TRUE(list.IsFocused());

    // The pop-up's window sits under the combo box.
    fmx::TCommonCustomForm* popupForm = combo->Popup()->PopupForm();
    ASSERT_TRUE(popupForm);
    const rtl::TPointF below = combo->LocalToScreen({ 0, 22 });
    EXPECT_NEAR(popupForm->GetLeft(), below.X, 1);
    EXPECT_NEAR(popupForm->GetTop(), below.Y, 1);

    // A second DropDown while the pop-up is open closes it and logs X.
    combo->DropDown();
    EXPECT_FALSE(combo->Popup()->IsOpen());
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(log.Log, "OX");

    // With fewer items than rows the pop-up is as high as the items.
    combo->SetCount(3);
    combo->DropDown();
    // With three items the expected height is three rows plus the border, without the extra 2.
    EXPECT_FLOAT_EQ(combo->Popup()->PlatformGetHeight(), 3 * rowHeight + list.BorderHeight());
    // The pop-up is closed before the combo is freed.
    combo->DropDown();
    rtl::Free(combo);
}

TEST_F(ComboBox, ChoosingInTheStyledPopup)
{
    WithoutPickerService();
    auto form = ShowTestForm(100, 100, 300, 200);
    TComboBox* combo = NewCombo(form.get(), { u"Red", u"Green", u"Blue" });
    combo->SetBounds(10, 10, 150, 22);
    TComboLog log;
    log.Attach(*combo);

    // Alt+Down opens; Down in the list and Return choose and close.
    WORD key = 40;
    // Down, the same 40 as in the key table, opens the pop-up when Alt is held instead of moving
    // the index.
    combo->KeyDown(key, fmx::ssAlt);
    ASSERT_TRUE(combo->Popup()->IsOpen());
    fmx::TCommonCustomForm& popupForm = *combo->Popup()->PopupForm();
    // Each press sends a key-down and a key-up to the pop-up's own form, as real keyboard input
    // would arrive there.
    auto press = [&](uint32_t keyValue) {
        native::DispatchInput(Key(popupForm, native::TInputKind::KeyDown, keyValue, u""));
        native::DispatchInput(Key(popupForm, native::TInputKind::KeyUp, keyValue, u""));
    };
    press(0xff54);   // Down
    press(0xff54);
    EXPECT_EQ(combo->GetItemIndex(), -1) << "moving in the list chooses nothing yet";
    press(0xff0d);   // Return
    EXPECT_FALSE(combo->Popup()->IsOpen());
    // Two Downs from no index reach row 1, and Return chooses it; the log reads pop-up, change,
    // close.
    EXPECT_EQ(combo->GetItemIndex(), 1);
    EXPECT_EQ(combo->GetText(), u"Green");
    EXPECT_EQ(log.Log, "OCX");

    // A click on an item chooses it.
    combo->DropDown();
    fmx::TCommonCustomForm& again = *combo->Popup()->PopupForm();
    const fmx::TListBoxItem& blue = *combo->ListBox()->ListItems(2);
    // The click lands 10 pixels into the "Blue" row, halfway down it, in coordinates relative to
    // the pop-up form.
    const rtl::TPointF at = blue.LocalToAbsolute({ 10, blue.PlatformGetHeight() / 2 });
    native::DispatchInput(Mouse(again, native::TInputKind::MouseDown, at.X, at.Y));
    native::DispatchInput(Mouse(again, native::TInputKind::MouseUp, at.X, at.Y));
    EXPECT_FALSE(combo->Popup()->IsOpen());
    EXPECT_EQ(combo->GetText(), u"Blue");
    rtl::Free(combo);
}

TEST_F(ComboBox, PaintsTheChosenItemIntoItsContent)
{
    auto form = ShowTestForm(100, 100, 200, 60);
    TComboBox* combo = NewCombo(form.get(), { u"Lyrimax", u"Veslora" });
    combo->SetBounds(10, 10, 150, 22);
    auto blank = form->MakeScreenshot();
    combo->SetItemIndex(1);
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot && blank);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/combobox.png"));
    // ink counts pixels whose low (blue) byte is below 0x80 in rows 13 to 29, inside the combo's
    // band from y 10 to 32.
    auto ink = [](fmx::TBitmap& bitmap, int x0, int x1) {
        int dark = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = 13; y < 30; ++y)
                if ((bitmap.GetPixel(x, y) & 0xFF) < 0x80)
                    ++dark;
        return dark;
    };
    // The blank shot was taken before any item was chosen; the arrow is counted near the combo's
    // right edge at x 160.
    EXPECT_EQ(ink(*blank, 14, 120), 0) << "no item chosen: an empty field";
    EXPECT_GT(ink(*shot, 14, 120), 20) << "the chosen item's text";
    EXPECT_GT(ink(*shot, 148, 158), 3) << "the arrow";
    rtl::Free(combo);
}

TEST_F(ComboBox, LoadsItsItemsFromAFormResource)
{
    const std::string text = R"(object ComboBox1: TComboBox
  Left = 8
  Top = 8
  Width = 145
  Height = 21
  ItemIndex = 1
  Text = 'Zwei'
  TabOrder = 0
  Items.Strings = (
    'Eins'
    'Zwei'
    'Dr'#252'ber')
  object ListBoxItem1: TListBoxItem
    Text = 'Vier'
  end
end
)";
    // The three Items.Strings lines come first, and the nested TListBoxItem is appended as a
    // fourth item.
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(text);
    auto* combo = dynamic_cast<TComboBox*>(root.get());
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->GetCount(), 4);
    // The #252 character code in the resource text must read as the character in this expectation.
    EXPECT_EQ(combo->GetItems()->Get(2), u"Dr\u00fcber");
    EXPECT_EQ(combo->GetItems()->Get(3), u"Vier");
    EXPECT_EQ(combo->GetItemIndex(), 1);
    EXPECT_EQ(combo->GetText(), u"Zwei");
    EXPECT_EQ(combo->ListBox()->GetItemIndex(), 1);
}

// Items that go take the index with them: clearing leaves no index (the text stays, as a
// combo box keeps what it shows), removing an item before the chosen one keeps the
// chosen one, removing the chosen one leaves none.
TEST_F(ComboBox, TheIndexFollowsItsItemWhenItemsGo)
{
    TOwned<TComboBox> combo(NewCombo(nullptr, { u"Psalm 23", u"Psalm 100", u"Psalm 121" }));
    combo->SetItemIndex(2);
    combo->GetItems()->Clear();
    EXPECT_EQ(combo->GetItemIndex(), -1);
    // Clearing the items drops the index but keeps the text "Psalm 121".
    EXPECT_EQ(combo->GetText(), u"Psalm 121");

    for (const char16_t* item : { u"Psalm 23", u"Psalm 100", u"Psalm 121" })
        combo->GetItems()->Add(item);
    combo->SetItemIndex(2);
    // Deleting item 0 shifts the chosen "Psalm 121" from index 2 to 1.
    combo->GetItems()->Delete(0);
    EXPECT_EQ(combo->GetItemIndex(), 1);
    EXPECT_EQ(combo->Selected(), combo->ListBox()->ListItems(1));
    // Item 1 is now the chosen one, so deleting it leaves no index.
    combo->GetItems()->Delete(1);
    EXPECT_EQ(combo->GetItemIndex(), -1);
    combo->SetItemIndex(0);
    // Only "Psalm 100" is left at this point; Clear drops the index but keeps the text that
    // SetItemIndex(0) put in.
    combo->Clear();
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(combo->GetText(), u"Psalm 100");
}
