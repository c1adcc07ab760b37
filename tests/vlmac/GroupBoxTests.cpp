// The group box (its client area and look) and the radio group on it: arranging the
// buttons, the index and column clamps, item changes, clicks and keys, and radio buttons
// of one container leaving those of another alone.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Canvas.h"
#include "vlmac/MacOS/Graphics.Canvas.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "vlmac/Windows.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

using namespace vlmac;
using testsupport::TOwned;

namespace {

class GroupBox : public testsupport::ControlsUnitTest { };

int textMetricHeight(TFont& font)
{
    // This reads the font's cell height the Win32 way. The font is selected into the screen DC and
    // the text metrics are read. The previous object is put back before the DC is released, so the
    // DC is left as it was.
    const HDC dc = GetDC(0);
    const HGDIOBJ old = SelectObject(dc, font.GetHandle());
    tagTEXTMETRICW metrics {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(0, dc);
    return metrics.tmHeight;
}

// A radio group that refuses changes by click.
class TFixedRadioGroup : public TRadioGroup {
public:
    using TRadioGroup::TRadioGroup;
    // Refusing modification keeps ItemIndex unchanged on a click and makes a blank key press get
    // dropped, as the clicks-and-keys test checks.
    bool CanModify() override { return false; }
};

// Records events in order, one letter each: K for a click and D for a key down.
struct TGroupLog : rtl::TObject {
    std::string Log;
    void Click(rtl::TObject*) { Log += 'K'; }
    void KeyDown(rtl::TObject*, WORD& Key, TShiftState) { Log += 'D'; }
};

}

TEST_F(GroupBox, ClientAreaStartsBelowTheCaptionLine)
{
    TOwned<TGroupBox> box(rtl::New<TGroupBox>(nullptr));
    EXPECT_EQ(box->GetWidth(), 185);
    EXPECT_EQ(box->GetHeight(), 105);
    EXPECT_EQ(box->GetDefaultStyleLookupName(), u"groupboxstyle");
    EXPECT_TRUE(box->GetControlStyle() & csAcceptsControls);
    // The measure canvas is given the box's font so that it measures the line height the caption
    // takes.
    fmx::TCanvas& canvas = fmx::TCanvasManager::MeasureCanvas();
    struct Case {
        bool ctl3D;
        int fontSize;
        int inset;
    };
    // The client rect starts one text line down and is inset on every side, by 2 with Ctl3D and by
    // 1 without. A larger font moves only the top.
    const Case cases[] = { { true, 8, 2 }, { false, 8, 1 }, { true, 20, 2 } };
    for (const Case& c : cases) {
        box->SetCtl3D(c.ctl3D);
        box->GetFont()->SetSize(c.fontSize);
        TCanvasCHelper::Font(canvas).Assign(box->GetFont());
        const int line = TCanvasCHelper::TextHeight(canvas, u"0");
        ASSERT_GT(line, 5);
        rtl::TRect r { 0, 0, 185, 105 };
        box->AdjustClientRect(r);
        EXPECT_EQ(r, (rtl::TRect { c.inset, line + c.inset, 185 - c.inset, 105 - c.inset }))
            << c.ctl3D << " " << c.fontSize;
    }
    // Top padding leaves the left edge at the Ctl3D inset of 2.
    box->GetPadding()->SetTop(4);
    rtl::TRect r { 0, 0, 185, 105 };
    box->AdjustClientRect(r);
    EXPECT_EQ(r.Left, 2);
}

TEST_F(GroupBox, RadioGroupArrangesButtonsInColumns)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* group = rtl::New<TRadioGroup>(nullptr);
    group->SetParent(form.get());
    group->SetBounds(10, 10, 210, 100);
    // A font of 13 pixels' text height.
    int size = 6;
    while (size < 20 && textMetricHeight(*group->GetFont()) != 13)
        group->GetFont()->SetSize(++size);
    ASSERT_EQ(textMetricHeight(*group->GetFont()), 13);
    for (const char16_t* item : { u"Eins", u"Zwei", u"Drei", u"Vier", u"F\u00fcnf" })
        group->GetItems()->Add(item);
    group->SetColumns(2);
    group->SetText(u"Ausgabe & Format");
    ASSERT_EQ(group->ButtonCount(), 5);
    // Five items in two columns make three rows, filled column by column. The first column at x 8
    // holds three buttons and the second at x 108 holds two. Each button is 100 wide and 27 high.
    const int xs[] = { 8, 8, 8, 108, 108 };
    const int ys[] = { 14, 41, 68, 14, 41 };
    for (int i = 0; i < 5; ++i) {
        TGroupButton* button = group->GetButtons(i);
        EXPECT_EQ(button->GetLeft(), xs[i]) << i;
        EXPECT_EQ(button->GetTop(), ys[i]) << i;
        EXPECT_EQ(button->GetWidth(), 100) << i;
        EXPECT_EQ(button->GetHeight(), 27) << i;
        EXPECT_TRUE(button->GetVisible()) << i;
        EXPECT_EQ(button->GetText(), group->GetItems()->Get(i));
    }
    // The screenshot is only saved to a file; nothing is compared against it.
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/radiogroup.png"));
    // The group was created with no owner, so the test frees it.
    rtl::Free(group);
}

TEST_F(GroupBox, RadioGroupClampsIndexAndColumns)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* group = rtl::New<TRadioGroup>(nullptr);
    group->SetParent(form.get());
    for (const char16_t* item : { u"A", u"B", u"C" })
        group->GetItems()->Add(item);
    struct Case {
        int set;
        int expect;
    };
    // An index above the last item clamps to the last one, and one below zero gives -1 with no
    // button checked. A button is checked exactly when its position equals the clamped index.
    for (const Case c : { Case { 1, 1 }, Case { 10, 2 }, Case { -5, -1 }, Case { 0, 0 } }) {
        group->SetItemIndex(c.set);
        EXPECT_EQ(group->GetItemIndex(), c.expect) << c.set;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group->GetButtons(i)->GetChecked(), i == c.expect) << c.set << " button " << i;
    }
    // Columns are clamped to the range 1 through 16.
    for (const Case c : { Case { 0, 1 }, Case { 40, 16 }, Case { 3, 3 }, Case { -2, 1 } }) {
        group->SetColumns(c.set);
        EXPECT_EQ(group->GetColumns(), c.expect) << c.set;
    }
    // Deleting the checked last item moves the index to the new last item.
    group->SetItemIndex(2);
    group->GetItems()->Delete(2);
    EXPECT_EQ(group->GetItemIndex(), 1);
    EXPECT_EQ(group->ButtonCount(), 2);
    EXPECT_TRUE(group->GetButtons(1)->GetChecked());
    // Clearing the items removes every button and leaves no choice.
    group->GetItems()->Clear();
    EXPECT_EQ(group->GetItemIndex(), -1);
    EXPECT_EQ(group->ButtonCount(), 0);
    rtl::Free(group);
}

TEST_F(GroupBox, RadioGroupClicksAndKeys)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    // The same steps run once on a group that may change and once on one that refuses.
    for (bool canModify : { true, false }) {
        TRadioGroup* group = canModify ? rtl::New<TRadioGroup>(nullptr) : rtl::New<TFixedRadioGroup>(nullptr);
        group->SetParent(form.get());
        for (const char16_t* item : { u"A", u"B", u"C" })
            group->GetItems()->Add(item);
        TGroupLog log;
        group->SetOnClick(rtl::TNotifyEvent(&log, &TGroupLog::Click));
        group->SetOnKeyDown(TKeyEvent(&log, &TGroupLog::KeyDown));
        // A CN_COMMAND whose high word is 0 is the button's click notification. Only a group that
        // may change takes the index and fires OnClick.
        group->GetButtons(1)->Perform(CN_COMMAND, WPARAM(0) << 16, 0);
        EXPECT_EQ(group->GetItemIndex(), canModify ? 1 : -1) << canModify;
        EXPECT_EQ(log.Log, canModify ? "K" : "") << canModify;
        // A key on a button reaches the group's OnKeyDown; a blank is dropped when the
        // group may not change.
        WORD key = 40;
        group->GetButtons(0)->KeyDown(key, 0);
        EXPECT_EQ(log.Log, canModify ? "KD" : "D");
        char16_t blank = u' ';
        group->GetButtons(0)->KeyPress(blank);
        EXPECT_EQ(blank, canModify ? u' ' : u'\0');
        rtl::Free(group);
    }
}

TEST_F(GroupBox, RadioButtonsOfOneContainerLeaveTheOthersAlone)
{
    auto form = ShowTestForm(100, 100, 460, 200);
    auto newGroup = [&](int x) {
        auto* group = Add<TRadioGroup>(*form, x, 10, 140, 100);
        for (const char16_t* item : { u"A", u"B", u"C" })
            group->GetItems()->Add(item);
        return group;
    };
    // Clicks a button through CN_COMMAND, as the earlier test does.
    auto click = [](TRadioGroup& group, int index) { group.GetButtons(index)->Perform(CN_COMMAND, 0, 0); };
    TRadioGroup* first = newGroup(10);
    TRadioGroup* second = newGroup(160);
    auto* box = Add<TGroupBox>(*form, 310, 10, 140, 100);
    auto* boxed = Add<TRadioButton>(*box, 8, 20, 113, 17);
    auto* loose = Add<TRadioButton>(*form, 10, 150, 113, 17);

    // Radio buttons are checked in two groups, in a group box and directly on the form. The checks
    // below show that checking one clears none of those in another container.
    first->SetItemIndex(1);
    click(*second, 2);
    boxed->SetChecked(true);
    loose->SetChecked(true);
    EXPECT_EQ(first->GetItemIndex(), 1);
    EXPECT_TRUE(first->GetButtons(1)->GetChecked());
    EXPECT_EQ(second->GetItemIndex(), 2);
    EXPECT_TRUE(second->GetButtons(2)->GetChecked());
    EXPECT_TRUE(boxed->GetChecked());
    EXPECT_TRUE(loose->GetChecked());

    // Within one group the choice moves as before.
    click(*first, 0);
    EXPECT_EQ(first->GetItemIndex(), 0);
    EXPECT_TRUE(first->GetButtons(0)->GetChecked());
    EXPECT_FALSE(first->GetButtons(1)->GetChecked());
    EXPECT_TRUE(second->GetButtons(2)->GetChecked());
    EXPECT_TRUE(boxed->GetChecked());
    EXPECT_TRUE(loose->GetChecked());
}

TEST_F(GroupBox, RadioGroupFromAFormResource)
{
    // The form text is parsed into a component whose root is the radio group.
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(R"(object RadioGroup1: TRadioGroup
  Left = 8
  Top = 8
  Width = 185
  Height = 105
  Caption = 'Ausgabe'
  Columns = 2
  ItemIndex = 1
  Items.Strings = (
    'Eins'
    'Zwei'
    'Drei')
  TabOrder = 0
end
)");
    auto* group = dynamic_cast<TRadioGroup*>(root.get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetItems()->Count(), 3);
    EXPECT_EQ(group->GetColumns(), 2);
    // Buttons are counted once a handle exists, by which point the group has one for each item.
    group->HandleNeeded();
    EXPECT_EQ(group->ButtonCount(), 3);
    EXPECT_EQ(group->GetItemIndex(), 1);
    EXPECT_TRUE(group->GetButtons(1)->GetChecked());
    EXPECT_EQ(group->GetText(), u"Ausgabe");
}
