// The list box and its list window: the LB_* table, rows and scrolling, selection by
// mouse and keys, the wheel, the own scroll bar, type-to-find and re-creation.
#include "platform/fmx/Bitmap.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Observers.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "vlmac/VCLListBox.h"
#include "tests/rtl/RecordingObservers.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/vlmac/ControlsUnitTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TObserverLog;
using testsupport::TOwned;
using testsupport::TTestEditLink;
using testsupport::TTestValueObserver;

namespace {

// The clock the list box reads once SetUp installs fakeTickCount; tests move it forward to put
// keystrokes inside or outside the type-to-find pause. Every test shares it and nothing resets it,
// so only the amounts added to it matter, not its value.
DWORD fakeTicks = 1000;
// Handed to TCustomListBox::SetTickSource, so each tick a list box reads returns fakeTicks as it
// stands at that moment.
DWORD fakeTickCount() { return fakeTicks; }

// Fixture for every list box test here: it swaps the list box's tick source for the fake clock
// around each test and offers helpers that build a box, send messages to its handle and drive it
// with synthetic mouse and key input.
class ListBox : public testsupport::ControlsUnitTest {
protected:
    void SetUp() override
    {
        ControlsUnitTest::SetUp();
        // SetTickSource returns the source it replaces; keeping it lets TearDown put it back, so
        // code run after this fixture reads the tick source it had before.
        FPreviousTicks = TCustomListBox::SetTickSource(fakeTickCount);
    }
    void TearDown() override
    {
        // Restores the tick source before the base teardown runs, the reverse of the order SetUp
        // used.
        TCustomListBox::SetTickSource(FPreviousTicks);
        ControlsUnitTest::TearDown();
    }
    // A list box on the form at (10, 10): with no border its list window is the box less
    // 2 pixels on every side.
    static TListBox* AddListBox(fmx::TFmxObject& parent, int width, int height)
    {
        auto* box = rtl::New<TListBox>(nullptr);
        box->SetParent(&parent);
        box->SetBounds(10, 10, width, height);
        // With no border the list window is inset by 2 pixels per side, so a box 134 high gives a
        // window 130 high, the figure the scrolling test asserts.
        box->SetBorderStyle(TListBorderStyle::bsNone);
        // Asking for the handle creates the window now, so WinListBox() returns the list window
        // and Send has a target before any item is added.
        box->GetHandle();
        return box;
    }
    // Goes through the window handle, so the result is what the LB_* message handling returns, not
    // what a direct method call would.
    static LRESULT Send(TListBox& box, UINT msg, WPARAM w, LPARAM l) { return SendMessage(box.GetHandle(), msg, w, l); }
    // For the LB_* messages that carry a string, such as LB_FINDSTRING; the text goes where the
    // LPARAM would.
    static LRESULT SendText(TListBox& box, UINT msg, WPARAM w, rtl::StringView text)
    {
        return SendTextMessage(box.GetHandle(), msg, w, text);
    }
    // Reads the items in order through the Items list, so a test can compare the whole content in
    // one check.
    static std::vector<rtl::String> Texts(TListBox& box)
    {
        std::vector<rtl::String> result;
        for (int i = 0; i < box.GetItems()->Count(); ++i)
            result.push_back(box.GetItems()->Get(i));
        return result;
    }
    // Collects, in ascending order, each index for which GetSelected is true; an empty vector
    // means nothing is selected.
    static std::vector<int> SelectedRows(TListBox& box)
    {
        std::vector<int> result;
        for (int i = 0; i < box.GetItems()->Count(); ++i)
            if (box.GetSelected(i))
                result.push_back(i);
        return result;
    }
    // The form point at the middle of a row's left part.
    static native::TInputEvent RowClick(fmx::TCommonCustomForm& form, TListBox& box, int row, native::TInputKind kind,
        uint32_t modifiers = 0)
    {
        // ItemRect is in list window coordinates; x = 10 lies in the row's left part and y is its
        // middle, e.g. a row from 26 to 39 gives 26 + 13 / 2 = 32, before LocalToAbsolute turns
        // the point into form coordinates.
        TWinListBox* window = box.WinListBox();
        const rtl::TRect r = window->ItemRect(row);
        const fmx::TPointF p = window->LocalToAbsolute({ 10.0f, float(r.Top + r.Height() / 2) });
        return Mouse(form, kind, p.X, p.Y, 1, modifiers);
    }
    // Down and up at the same point with the same modifiers, because a row click is only complete
    // after the release.
    static void Click(fmx::TCommonCustomForm& form, TListBox& box, int row, uint32_t modifiers = 0)
    {
        native::DispatchInput(RowClick(form, box, row, native::TInputKind::MouseDown, modifiers));
        native::DispatchInput(RowClick(form, box, row, native::TInputKind::MouseUp, modifiers));
    }
    // The text stays empty unless given: only keys that type a character, such as Space here, pass
    // one.
    static void Press(fmx::TCommonCustomForm& form, uint32_t keyValue, uint32_t modifiers = 0, rtl::String text = u"")
    {
        native::DispatchInput(Key(form, native::TInputKind::KeyDown, keyValue, text, modifiers));
        native::DispatchInput(Key(form, native::TInputKind::KeyUp, keyValue, text, modifiers));
    }

private:
    // The tick source in force before SetUp; null until SetUp stores it.
    TCustomListBox::TTickSource FPreviousTicks = nullptr;
};

// A list box that counts its clicks and remembers the keys its later handlers see.
class TCountingListBox : public TListBox {
public:
    using TListBox::TListBox;
    using TListBox::KeyPress;
    // Counts first and then calls the base Click, so the list box still does whatever it does on a
    // click and the test can see how many clicks the key handling caused.
    void Click() override
    {
        ++Clicks;
        TListBox::Click();
    }
    // Starts at 0 for each box; the type-to-find test compares it before and after a key.
    int Clicks = 0;
};

// Drives the list box through its LB_* messages: sorted insertion, the find messages, single and
// multiple selection, virtual counts, and the answer each refused request gets.
TEST_F(ListBox, TheLBMessageTable)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    // Sorted: b, A, c give A, b, c; B goes before b, the first position not below it.
    auto* sorted = AddListBox(*form, 120, 100);
    // Sorting is on before the first Add, so each Add places its item in order rather than
    // appending it.
    sorted->SetSorted(true);
    for (const char16_t* s : { u"b", u"A", u"c" })
        sorted->GetItems()->Add(s);
    EXPECT_EQ(Texts(*sorted), (std::vector<rtl::String> { u"A", u"b", u"c" }));
    // Add returns the index the sorted list gave the new item, not the end of the list.
    EXPECT_EQ(sorted->GetItems()->Add(u"B"), 1);
    EXPECT_EQ(Texts(*sorted), (std::vector<rtl::String> { u"A", u"B", u"b", u"c" }));

    auto* box = AddListBox(*form, 120, 100);
    for (const char16_t* s : { u"Beta", u"alpha", u"Alpha" })
        box->GetItems()->Add(s);
    struct Case {
        const char* name;
        UINT msg;
        WPARAM w;
        const char16_t* text;
        LRESULT expected;
    };
    // Items are Beta (0), alpha (1), Alpha (2). A search starts at the index in WPARAM, -1 meaning
    // item 0, and wraps past the end: prefix b from 2 tries Alpha, wraps to Beta and returns 0;
    // prefix a from 2 stops at Alpha itself and returns 2.
    const Case searches[] = {
        { "prefix from the start", LB_FINDSTRING, WPARAM(-1), u"a", 1 },
        { "prefix from item 2", LB_FINDSTRING, 2, u"a", 2 },
        { "prefix wraps around", LB_FINDSTRING, 2, u"b", 0 },
        { "exact, any case", LB_FINDSTRINGEXACT, WPARAM(-1), u"ALPHA", 1 },
        { "exact from item 2", LB_FINDSTRINGEXACT, 2, u"beta", 0 },
        { "none", LB_FINDSTRING, WPARAM(-1), u"x", LB_ERR },
    };
    for (const Case& c : searches) {
        // SCOPED_TRACE puts the case name into any failure message from the loop body.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendText(*box, c.msg, c.w, c.text), c.expected);
    }

    // Single selection.
    EXPECT_EQ(Send(*box, LB_SETCURSEL, 1, 0), 0);
    EXPECT_EQ(Send(*box, LB_GETCURSEL, 0, 0), 1);
    // WPARAM -1 clears the current item even though it answers LB_ERR, as the next two checks
    // show.
    EXPECT_EQ(Send(*box, LB_SETCURSEL, WPARAM(-1), 0), LB_ERR);
    EXPECT_EQ(Send(*box, LB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SelectedRows(*box), std::vector<int> {});
    // Index 3 is one past the three items.
    EXPECT_EQ(Send(*box, LB_SETCURSEL, 3, 0), LB_ERR);
    // A single-selection list answers LB_GETSELCOUNT with LB_ERR instead of a count.
    EXPECT_EQ(Send(*box, LB_GETSELCOUNT, 0, 0), LB_ERR);
    // Deleting the current item leaves none current.
    Send(*box, LB_SETCURSEL, 2, 0);
    // Item 2 is the current one, so the check below sees what deleting it does to the current
    // index.
    Send(*box, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(Send(*box, LB_GETCURSEL, 0, 0), -1);
    // Only two items remain after the deletion, so indexes 5 and 7 are both out of range.
    EXPECT_EQ(Send(*box, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(Send(*box, LB_GETTEXTLEN, 7, 0), LB_ERR);

    // Multiple selection.
    auto* multi = AddListBox(*form, 120, 100);
    multi->SetMultiSelect(true);
    // With no items there is no caret, and -1 is refused as a caret index.
    EXPECT_EQ(Send(*multi, LB_GETCARETINDEX, 0, 0), -1);   // empty
    EXPECT_EQ(Send(*multi, LB_SETCARETINDEX, WPARAM(-1), 0), LB_ERR);
    for (const char16_t* s : { u"one", u"two", u"three", u"four", u"five" })
        multi->GetItems()->Add(s);
    // A multiple-selection list refuses LB_SETCURSEL; LB_SETSEL with LPARAM -1 then selects every
    // row, 5 of 5.
    EXPECT_EQ(Send(*multi, LB_SETCURSEL, 1, 0), LB_ERR);
    EXPECT_EQ(Send(*multi, LB_SETSEL, 1, -1), 0);
    EXPECT_EQ(Send(*multi, LB_GETSELCOUNT, 0, 0), 5);
    // Index 5 is one past the five items.
    EXPECT_EQ(Send(*multi, LB_SETSEL, 1, 5), LB_ERR);
    // The range ends come as two words of the LPARAM, low word 3 and high word 1; after the call
    // rows 1 to 3 are the selected ones.
    EXPECT_EQ(Send(*multi, LB_SELITEMRANGE, 0, MakeLParam(3, 1)), 0);
    EXPECT_EQ(SelectedRows(*multi), (std::vector<int> { 1, 2, 3 }));
    // A range end of 9 lies past the five rows, so the whole request is refused.
    EXPECT_EQ(Send(*multi, LB_SELITEMRANGE, 1, MakeLParam(1, 9)), LB_ERR);
    EXPECT_EQ(Send(*multi, LB_GETSEL, 9, 0), LB_ERR);
    // Asked through the method instead of LB_GETSEL, an out-of-range index throws EListError
    // rather than returning LB_ERR.
    EXPECT_THROW(multi->GetSelected(9), rtl::EListError);

    // A data-only list: LB_SETCOUNT cuts and extends.
    auto* data = AddListBox(*form, 120, 100);
    // Only the virtual style holds a count without strings; SetCount and LB_SETCOUNT both work on
    // it, shrinking from 5 to 3 and growing back to 5.
    data->SetStyle(TListBoxStyle::lbVirtual);
    data->SetCount(5);
    EXPECT_EQ(Send(*data, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(Send(*data, LB_SETCOUNT, 3, 0), 0);
    EXPECT_EQ(Send(*data, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Send(*data, LB_SETCOUNT, 5, 0), 0);
    EXPECT_EQ(Send(*data, LB_GETCOUNT, 0, 0), 5);
    // The plain list holds strings, so LB_SETCOUNT answers LB_ERR.
    EXPECT_EQ(Send(*box, LB_SETCOUNT, 5, 0), LB_ERR);
    // The Count errors.
    try {
        // The name is set first because the exception text includes it.
        box->SetName(u"lbPlain");
        box->SetCount(3);
        // Reached only if SetCount does not throw.
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), u"Listbox (lbPlain) style must be virtual in order to set Count");
    }
}

TEST_F(ListBox, RowsScrollAndPageInAWindowOfTenRows)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    auto* box = AddListBox(*form, 134, 134);
    box->SetMultiSelect(true);
    TWinListBox* window = box->WinListBox();
    // 134 less the 2-pixel inset on each side.
    ASSERT_EQ(window->GetHeight(), 130);
    // The row height is set before there are rows; every figure below derives from it.
    Send(*box, LB_SETITEMHEIGHT, 0, 13);
    // Before the rows are measured there is no row anywhere.
    std::vector<rtl::String> rows;
    for (int i = 0; i < 100; ++i)
        rows.push_back(u"Song " + rtl::IntToStr(i));
    box->GetItems()->AddStrings(rows);
    EXPECT_EQ(window->ItemHeight(), 13);
    // 100 rows of 13 pixels give 1300; the page is the window height, 130; the bar's maximum is
    // 1300 - 130 = 1170.
    EXPECT_EQ(window->FullHeight(), 1300);
    EXPECT_EQ(window->PageAmount(), 130);
    EXPECT_EQ(window->ScrollBarMax(), 1170);
    EXPECT_TRUE(window->ScrollBarShown());
    // With the bar shown, rows are 8 pixels narrower than the window; the last check of this test
    // shows the full width once the bar goes.
    EXPECT_EQ(window->ItemWidth(), window->GetWidth() - 8);

    box->SetFocus();
    Click(*form, *box, 0);
    // Ten rows of 13 fit in 130 pixels, so Page Down from row 0 puts the caret on row 9, the last
    // on the page.
    Press(*form, 0xff56);   // Page Down
    EXPECT_EQ(Send(*box, LB_GETCARETINDEX, 0, 0), 9);
    Press(*form, 0xff57);   // End
    EXPECT_EQ(Send(*box, LB_GETCARETINDEX, 0, 0), 99);
    // End scrolls to the bar's maximum, 1170, which puts row 99's bottom at the window's bottom,
    // 130, and the top row at 1170 / 13 = 90.
    EXPECT_EQ(window->HiddenLines(), 1170);
    EXPECT_EQ(window->ItemRect(99).Bottom, 130);
    EXPECT_EQ(box->GetTopIndex(), 90);

    // Removing rows pulls the offset back; a list that fits hides the bar.
    box->GetItems()->BeginUpdate();
    for (int i = 99; i >= 5; --i)
        box->GetItems()->Delete(i);
    box->GetItems()->EndUpdate();
    // Five rows need 65 pixels, less than the 130 shown, so the offset returns to 0 and the bar
    // hides.
    EXPECT_EQ(window->HiddenLines(), 0);
    EXPECT_FALSE(window->ScrollBarShown());
    EXPECT_EQ(window->ItemWidth(), window->GetWidth());
}

TEST_F(ListBox, ExtendedSelectionByMouseAndKeys)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    auto* box = AddListBox(*form, 150, 200);
    box->SetMultiSelect(true);
    for (int i = 0; i < 8; ++i)
        box->GetItems()->Add(u"Row " + rtl::IntToStr(i));
    // The plain click sets the anchor on row 2; Shift+click on 5 then selects 2 to 5 inclusive.
    Click(*form, *box, 2);
    Click(*form, *box, 5, native::modShift);
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 2, 3, 4, 5 }));
    // Ctrl plays the Command key: it toggles one row.
    Click(*form, *box, 3, native::modControl);
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 2, 4, 5 }));
    EXPECT_EQ(box->GetItemIndex(), 3);
    // Below the last row: nothing selected, the caret on row 0.
    const fmx::TPointF below = box->WinListBox()->LocalToAbsolute({ 10, 180 });
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, below.X, below.Y));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, below.X, below.Y));
    EXPECT_EQ(SelectedRows(*box), std::vector<int> {});
    EXPECT_EQ(box->GetItemIndex(), 0);

    // Keys: Shift+Down extends from the anchor; Shift+F8 switches add mode, in which the
    // arrows move only the caret and Space toggles.
    Click(*form, *box, 1);
    Press(*form, 0xff54, native::modShift);   // Shift+Down
    Press(*form, 0xff54, native::modShift);
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 1, 2, 3 }));
    Press(*form, 0xffc5, native::modShift);   // Shift+F8
    EXPECT_TRUE(box->WinListBox()->KeyboardSelect());
    // In add mode two Down presses move the caret from 3 to 5 and leave the selection alone.
    Press(*form, 0xff54);
    Press(*form, 0xff54);
    EXPECT_EQ(box->GetItemIndex(), 5);
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 1, 2, 3 }));
    Press(*form, 0x20, 0, u" ");
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 1, 2, 3, 5 }));
    // Ctrl (Command here) with the arrows moves only the caret, with add mode off too;
    // Ctrl+Space toggles the row.
    Press(*form, 0xffc5, native::modShift);   // Shift+F8: add mode off
    EXPECT_FALSE(box->WinListBox()->KeyboardSelect());
    // Ctrl+Down moves the caret from 5 to 6 without selecting; Ctrl+Space then adds row 6.
    Press(*form, 0xff54, native::modControl);
    EXPECT_EQ(box->GetItemIndex(), 6);
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 1, 2, 3, 5 }));
    Press(*form, 0x20, native::modControl, u" ");
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 1, 2, 3, 5, 6 }));
    // Add mode is turned on again so the focus change below has something to end.
    Press(*form, 0xffc5, native::modShift);   // add mode on again
    // Losing the focus ends add mode.
    form->SetFocused(nullptr);
    EXPECT_FALSE(box->WinListBox()->KeyboardSelect());
}

TEST_F(ListBox, TheWheelScrollsThreeLinesANotchAndAddsUpSmallSteps)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    // 104 less the insets gives a 100-pixel window, far shorter than 60 rows, so the list can
    // scroll.
    auto* box = AddListBox(*form, 150, 104);
    for (int i = 0; i < 60; ++i)
        box->GetItems()->Add(u"Row " + rtl::IntToStr(i));
    TWinListBox* window = box->WinListBox();
    // One wheel line is this many pixels, so HiddenLines is compared with a count of lines times
    // it.
    const int line = window->GetCaptionHeight();
    // A point inside the list window, in form coordinates, where each wheel event is sent.
    const fmx::TPointF p = window->LocalToAbsolute({ 20, 20 });
    auto wheel = [&](double steps) {
        native::TInputEvent e = Mouse(*form, native::TInputKind::MouseWheel, p.X, p.Y);
        // WheelY carries the notches; a fraction models a fine-grained wheel step.
        e.WheelY = steps;
        native::DispatchInput(e);
    };
    struct Case {
        const char* name;
        double steps;
        int expectedLines;   // from the top
    };
    // Trace at 3 lines a notch: 1.0 gives 3; 0.2 gives 0.6, kept for later; another 0.2 brings
    // 1.2, so one line goes and 0.2 stays; 0.4 gives 1.2 plus that 0.2, one more line, to 5; -1.0
    // goes back 3 lines to 2.
    const Case cases[] = {
        { "one notch down", 1.0, 3 },
        { "a 0.2 step is 0.6 lines: none yet", 0.2, 3 },
        { "the next 0.2 step adds up to 1.2 lines", 0.2, 4 },
        { "two more small steps: 0.2 + 1.2 lines", 0.4, 5 },
        { "one notch up", -1.0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wheel(c.steps);
        // HiddenLines is in pixels, hence the product with line.
        EXPECT_EQ(window->HiddenLines(), c.expectedLines * line);
    }
}

TEST_F(ListBox, DraggingTheThumbOfTheOwnScrollBarScrollsTheList)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    // 200 rows in a 130-pixel window leave a long scroll range, so a 40-pixel drag of the thumb
    // moves the list.
    auto* box = AddListBox(*form, 150, 134);
    for (int i = 0; i < 200; ++i)
        box->GetItems()->Add(u"Row " + rtl::IntToStr(i));
    TWinListBox* window = box->WinListBox();
    // VertScrollBar() gives a base type; the cast and the asserts stop the test before a null or
    // hidden bar, or a missing track, is used.
    auto* bar = dynamic_cast<TScrollBar*>(window->VertScrollBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GetVisible());
    ASSERT_NE(bar->Track(), nullptr);
    const fmx::TRectF thumb = bar->Track()->ThumbRect();
    // Two pixels below the thumb's top edge, at the middle of the bar's width, converted to form
    // coordinates.
    const fmx::TPointF grab = bar->LocalToAbsolute({ bar->GetWidth() / 2.0f, thumb.Top + 2 });
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, grab.X, grab.Y));
    // The move carries the button-1 modifier, as a move with the button held does.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, grab.X, grab.Y + 40, 1, native::modButton1));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, grab.X, grab.Y + 40));
    EXPECT_GT(window->HiddenLines(), 0);
    // The list's offset and the bar's nPos are the same number, so both count pixels.
    EXPECT_EQ(window->HiddenLines(), bar->ScrollInfo().nPos);
    EXPECT_GT(box->GetTopIndex(), 0);
}

TEST_F(ListBox, InsertionAndRemovalKeepCurrentItemCaretAndRepaintedRow)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    auto* box = AddListBox(*form, 150, 200);
    // Sorted, so each Add lands at its place in order: b, d, f.
    box->SetSorted(true);
    for (const char16_t* s : { u"b", u"d", u"f" })
        box->GetItems()->Add(s);
    box->SetItemIndex(1);   // "d"
    // a sorts first, so d moves from index 1 to 2 and the item index must follow it.
    box->GetItems()->Add(u"a");   // inserted before it
    EXPECT_EQ(box->GetItems()->Get(box->GetItemIndex()), u"d");
    // Removing a moves d back to 1, which LB_GETCURSEL also reports.
    box->GetItems()->Delete(0);   // removed above it
    EXPECT_EQ(box->GetItems()->Get(box->GetItemIndex()), u"d");
    EXPECT_EQ(Send(*box, LB_GETCURSEL, 0, 0), 1);

    // Remove in the middle, add, click: every row's index is its position.
    auto* multi = AddListBox(*form, 150, 200);
    multi->SetMultiSelect(true);
    for (const char16_t* s : { u"r0", u"r1", u"r2", u"r3" })
        multi->GetItems()->Add(s);
    // Deleting r1 and adding r4 leaves r0, r2, r3, r4; each row of the list window must report its
    // position through GetIndex.
    multi->GetItems()->Delete(1);
    multi->GetItems()->Add(u"r4");
    TWinListBox* window = multi->WinListBox();
    for (int i = 0; i < window->Items().Count(); ++i)
        EXPECT_EQ(window->Items()[i]->GetIndex(), i);
    Click(*form, *multi, 3);
    EXPECT_EQ(multi->GetItemIndex(), 3);
    EXPECT_EQ(SelectedRows(*multi), std::vector<int> { 3 });
    EXPECT_EQ(multi->GetItems()->Get(3), u"r4");

    // The current row of a multi-selection list goes: none is current, the other selected
    // rows stay selected. A single-selection list selects nothing after its current row went.
    Click(*form, *multi, 0, native::modShift);
    ASSERT_EQ(SelectedRows(*multi), (std::vector<int> { 0, 1, 2, 3 }));
    // Row 3 is current and selected; after it goes no row is current, while rows 0 to 2 stay
    // selected.
    multi->GetItems()->Delete(3);
    EXPECT_EQ(Send(*multi, LB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SelectedRows(*multi), (std::vector<int> { 0, 1, 2 }));
    // Deleting row 0 shifts the remaining selected rows 1 and 2 down to 0 and 1.
    multi->GetItems()->Delete(0);
    EXPECT_EQ(SelectedRows(*multi), (std::vector<int> { 0, 1 }));
    // Back in the sorted single-selection list, its current item d is deleted.
    box->GetItems()->Delete(box->GetItemIndex());
    EXPECT_EQ(Send(*box, LB_GETCURSEL, 0, 0), -1);
    EXPECT_TRUE(SelectedRows(*box).empty());
}

TEST_F(ListBox, RemovalsInsideAnUpdateKeepItemsDataCaretAndPositions)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    auto* box = AddListBox(*form, 150, 200);
    box->SetMultiSelect(true);
    for (int i = 0; i < 10; ++i)
        box->GetItems()->AddObject(u"Lied " + rtl::IntToStr(i) + u".xml", reinterpret_cast<rtl::TObject*>(uintptr_t(100 + i)));
    // Rows 0, 2, 4, 6 and 8 are selected; the caret goes to row 5, which is not.
    for (int i = 0; i < 10; i += 2)
        Send(*box, LB_SETSEL, 1, i);
    Send(*box, LB_SETCARETINDEX, 5, 0);
    // The even rows go, so row i now holds Lied 2i+1 with tag 101 + 2i, e.g. row 2 holds Lied 5
    // with 105.
    box->DeleteSelected();
    EXPECT_EQ(Texts(*box), (std::vector<rtl::String> { u"Lied 1.xml", u"Lied 3.xml", u"Lied 5.xml", u"Lied 7.xml",
                               u"Lied 9.xml" }));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(uintptr_t(box->GetItems()->GetObject(i)), uintptr_t(101 + 2 * i));
    EXPECT_EQ(box->GetItemIndex(), 2) << "the caret stays on Lied 5";
    // Every selected row was deleted, so none remain selected.
    EXPECT_TRUE(SelectedRows(*box).empty());

    // Inside one update: removals from the end, then a read past them, an insertion and
    // a removal in front; every row's index is its position afterwards.
    TListBoxStrings& items = *box->GetItems();
    // Trace from 1, 3, 5, 7, 9: Delete(4) drops 9, Delete(2) drops 5, leaving 1, 3, 7, so Get(2)
    // inside the update already reads 7; Insert(0) gives 0, 1, 3, 7 and Delete(1) drops 1.
    items.BeginUpdate();
    items.Delete(4);
    items.Delete(2);
    EXPECT_EQ(items.Get(2), u"Lied 7.xml");
    items.Insert(0, u"Lied 0.xml");
    items.Delete(1);
    EXPECT_EQ(items.Count(), 3);
    items.EndUpdate();
    EXPECT_EQ(Texts(*box), (std::vector<rtl::String> { u"Lied 0.xml", u"Lied 3.xml", u"Lied 7.xml" }));
    TWinListBox* window = box->WinListBox();
    for (int i = 0; i < window->Items().Count(); ++i)
        EXPECT_EQ(window->Items()[i]->GetIndex(), i);
}

TEST_F(ListBox, APressStartsTheAutomaticDragByTheSelectionAndTheKeys)
{
    // Each press is sent to the list box as its list window passes it on. A release
    // handler ends the drag before it starts, so the log shows the steps: "down" from the
    // base handling, "up" from the drag start releasing the button.
    struct TLog {
        // The box the release handler ends the drag on; set for each case before the handlers are
        // installed.
        TCustomListBox* Box = nullptr;
        std::vector<rtl::String> Calls;
        void Down(rtl::TObject*, TMouseButton, TShiftState, int, int) { Calls.push_back(u"down"); }
        void Up(rtl::TObject*, TMouseButton, TShiftState, int, int)
        {
            Calls.push_back(u"up");
            // Ending the drag from here keeps Dragging() false afterwards, which every case
            // checks.
            Box->EndDrag(false);
        }
    };
    struct Case {
        const char* name;
        TDragMode mode;
        bool multi;
        int row;
        WORD keys;
        std::vector<rtl::String> expect;
    };
    const Case cases[] = {
        { "manual", TDragMode::dmManual, true, 1, 0, { u"down" } },
        { "plain on a selected row drags the selection", TDragMode::dmAutomatic, true, 1, 0, { u"up" } },
        { "Ctrl on a selected row drags it too", TDragMode::dmAutomatic, true, 2, MK_CONTROL, { u"up" } },
        { "plain on another row: press, then drag", TDragMode::dmAutomatic, true, 3, 0, { u"down", u"up" } },
        { "Shift extends, no drag", TDragMode::dmAutomatic, true, 1, MK_SHIFT, { u"down" } },
        { "single selection: press, then drag", TDragMode::dmAutomatic, false, 1, 0, { u"down", u"up" } },
    };
    auto form = ShowTestForm(100, 100, 300, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* box = AddListBox(*form, 150, 200);
        box->SetMultiSelect(c.multi);
        for (const char16_t* s : { u"a", u"b", u"c", u"d", u"e" })
            box->GetItems()->Add(s);
        // The multi-selection cases select rows 1 and 2 beforehand; row 3 stays unselected.
        if (c.multi) {
            Send(*box, LB_SETSEL, 1, 1);
            Send(*box, LB_SETSEL, 1, 2);
        }
        box->SetDragMode(c.mode);
        TLog log;
        log.Box = box;
        box->SetOnMouseDown(TMouseEvent(&log, &TLog::Down));
        box->SetOnMouseUp(TMouseEvent(&log, &TLog::Up));
        // ItemRect on the box gives the row in the coordinates WM_LBUTTONDOWN carries; the point
        // is 10 pixels in, at the row's middle, packed as two words.
        const rtl::TRect r = box->ItemRect(c.row);
        // Sent straight to the handle, with the case's key flags added to MK_LBUTTON.
        Send(*box, WM_LBUTTONDOWN, MK_LBUTTON | c.keys, LPARAM(MakeLParam(WORD(r.Left + 10), WORD(r.Top + r.Height() / 2))));
        EXPECT_EQ(log.Calls, c.expect);
        EXPECT_FALSE(box->Dragging());
        // No WM_LBUTTONUP is sent, so csLButtonDown is cleared by hand before the box is freed.
        box->SetControlState(box->GetControlState() & ~csLButtonDown);
        // Each case frees its box, and the next case adds a fresh one at the same place.
        rtl::Free(box);
    }
}

TEST_F(ListBox, RecreatingKeepsItemsSelectionTopAndItemIndex)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    // A 60-high box shows only a few of the 30 rows, so a top index of 5 is a real scroll.
    auto* box = AddListBox(*form, 150, 60);
    box->SetMultiSelect(true);
    for (int i = 0; i < 30; ++i)
        box->GetItems()->AddObject(u"Row " + rtl::IntToStr(29 - i), reinterpret_cast<rtl::TObject*>(uintptr_t(i + 1)));
    box->SetSelected(3, true);
    box->SetSelected(7, true);
    box->SetTopIndex(5);
    box->SetItemIndex(7);
    // Read back instead of taken as 5, so the check after re-creation compares with what the box
    // really held.
    const int top = box->GetTopIndex();
    box->SetExtendedSelect(false);   // re-creates the window
    EXPECT_EQ(box->GetItems()->Count(), 30);
    EXPECT_EQ(SelectedRows(*box), (std::vector<int> { 3, 7 }));
    EXPECT_EQ(box->GetTopIndex(), top);
    EXPECT_EQ(box->GetItemIndex(), 7);

    // DeleteSelected both ways.
    box->DeleteSelected();
    EXPECT_EQ(box->GetItems()->Count(), 28);
    auto* single = AddListBox(*form, 150, 60);
    for (const char16_t* s : { u"x", u"y", u"z" })
        single->GetItems()->Add(s);
    // A single-selection list deletes its current item; with none current, nothing goes.
    single->DeleteSelected();   // nothing current: nothing goes
    EXPECT_EQ(single->GetItems()->Count(), 3);
    single->SetItemIndex(1);
    single->DeleteSelected();
    EXPECT_EQ(Texts(*single), (std::vector<rtl::String> { u"x", u"z" }));

    // Exchange swaps the data too and follows ItemIndex; PutObject(-1) is the last item.
    single->GetItems()->PutObject(0, reinterpret_cast<rtl::TObject*>(uintptr_t(11)));
    // -1 addresses the last item, z, so x holds 11 and z holds 22.
    single->GetItems()->PutObject(-1, reinterpret_cast<rtl::TObject*>(uintptr_t(22)));
    single->SetItemIndex(0);
    // The swap moves text and data together, and the current index 0 follows x to 1.
    single->GetItems()->Exchange(0, 1);
    EXPECT_EQ(Texts(*single), (std::vector<rtl::String> { u"z", u"x" }));
    EXPECT_EQ(uintptr_t(single->GetItems()->GetObject(0)), 22u);
    EXPECT_EQ(uintptr_t(single->GetItems()->GetObject(1)), 11u);
    EXPECT_EQ(single->GetItemIndex(), 1);
    // Index 5 is past the two items.
    EXPECT_THROW(single->GetItems()->Get(5), rtl::EListError);
}

TEST_F(ListBox, TypeToFind)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    // Built by hand instead of with AddListBox so the counting subclass is used; its border stays
    // at the default.
    auto* box = rtl::New<TCountingListBox>(nullptr);
    box->SetParent(form.get());
    box->SetBounds(10, 10, 150, 200);
    // The last item begins with a character outside the BMP, which takes two UTF-16 units.
    for (const char16_t* s : { u"apple", u"banana", u"abacus", u"cherry", u"\U0001F3B5 note" })
        box->GetItems()->Add(s);
    box->SetFocus();
    struct Step {
        const char* name;
        rtl::String text;
        DWORD advance;
        int expectedIndex;
    };
    // Trace: a finds apple (0); b 100 ticks later is within 500 ms, so the search text is ab,
    // found in abacus (2); b after 600 ticks starts afresh and finds banana (1); the two-unit
    // character after another pause finds item 4.
    const Step steps[] = {
        { "a", u"a", 0, 0 },
        { "then b within 500 ms finds ab", u"b", 100, 2 },
        { "b after a pause", u"b", 600, 1 },
        { "a character outside the BMP", u"\U0001F3B5", 600, 4 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The clock moves before the key, so the pause since the previous key is s.advance.
        fakeTicks += s.advance;
        native::DispatchInput(Key(*form, native::TInputKind::KeyDown, 'x', s.text));
        native::DispatchInput(Key(*form, native::TInputKind::KeyUp, 'x', s.text));
        EXPECT_EQ(box->GetItemIndex(), s.expectedIndex);
    }
    EXPECT_TRUE(Shown().empty());
    // Backspace down to an empty filter selects item 0 and clicks.
    fakeTicks += 600;
    native::DispatchInput(Key(*form, native::TInputKind::KeyDown, 'c', u"c"));
    EXPECT_EQ(box->GetItemIndex(), 3);
    const int clicks = box->Clicks;
    char16_t key = u'\b';
    // Backspace drops the one-letter search text; once it is empty, item 0 becomes current and
    // Click runs once. The key itself is left unchanged.
    box->KeyPress(key);
    EXPECT_EQ(box->GetItemIndex(), 0);
    EXPECT_EQ(box->Clicks, clicks + 1);
    EXPECT_EQ(key, u'\b');
    // A letter is used by the search and cleared to '\0'; Enter, 13, is passed on unchanged.
    key = u'b';
    box->KeyPress(key);
    EXPECT_EQ(key, u'\0');
    key = 13;
    box->KeyPress(key);
    EXPECT_EQ(key, 13);
}

TEST_F(ListBox, PaintedRowsShowSelectionFocusAndEllipsis)
{
    auto form = ShowTestForm(100, 100, 300, 200);
    auto* box = AddListBox(*form, 200, 120);
    box->SetMultiSelect(true);
    box->GetItems()->Add(u"Amazing Grace.xml");
    box->GetItems()->Add(u"/home/user/Songs/Import/A very long folder name/Gro\u00DFer Gott, wir loben dich.sng");
    box->GetItems()->Add(u"Stille Nacht");
    box->SetSelected(0, true);
    box->SetFocus();
    box->SetItemIndex(2);
    // Taking the screenshot paints the form, the list's rows included.
    auto snapshot = form->MakeScreenshot();
    ASSERT_TRUE(snapshot);
    TWinListBox* window = box->WinListBox();
    const rtl::TRect row0 = window->ItemRect(0);
    const fmx::TPointF origin = window->LocalToAbsolute({ 0, 0 });
    // Maps a point in list window coordinates to the screenshot through the window's absolute
    // origin.
    auto pixel = [&](int x, int y) { return snapshot->GetPixel(int(origin.X) + x, int(origin.Y) + y); };
    // The selected row's colour at its right end; white text somewhere inside it.
    EXPECT_EQ(pixel(row0.Right - 3, row0.Top + 1), 0xFF426ED7u);
    bool whiteText = false;
    // Searches the left 58 columns of row 0 for one white pixel, which only the text drawn over
    // the fill gives.
    for (int x = 2; x < 60; ++x)
        for (int y = row0.Top; y < row0.Bottom; ++y)
            whiteText |= pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_TRUE(whiteText);
    // The caret row's focus rectangle: dots on its top edge, not all white.
    const rtl::TRect row2 = window->ItemRect(2);
    bool dotted = false;
    // Any non-white pixel along row 2's top edge counts as the focus rectangle's dots.
    for (int x = 0; x < row2.Right; ++x)
        dotted |= pixel(x, row2.Top) != 0xFFFFFFFFu;
    EXPECT_TRUE(dotted);
    // The long path ends in an ellipsis inside the row: the last pixels stay white.
    const rtl::TRect row1 = window->ItemRect(1);
    // The row's last column stays white for its whole height, so the long text was cut off before
    // the right edge.
    for (int y = row1.Top; y < row1.Bottom; ++y)
        EXPECT_EQ(pixel(row1.Right - 1, y), 0xFFFFFFFFu);
    // Keeps the picture in the test output folder, to be looked at by eye.
    snapshot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/listbox.png"));
}

// An owner-drawn list whose OnDrawItem deletes rows while the list paints: the paint
// stops at the rows that are left.
struct TRowDeletingDraw {
    // The box whose items Draw deletes.
    TListBox* Box = nullptr;
    // How many rows survive the first draw call.
    int KeepRows = 0;
    // The indexes OnDrawItem was called with, in call order.
    std::vector<int> Drawn;
    void Draw(TWinControl*, int Index, const rtl::TRect&, TOwnerDrawState)
    {
        // Records the row first, then deletes from the end until KeepRows are left; after the
        // first call the loop finds nothing to do.
        Drawn.push_back(Index);
        while (Box->GetItems()->Count() > KeepRows)
            Box->GetItems()->Delete(Box->GetItems()->Count() - 1);
    }
};

TEST_F(ListBox, AnOwnerDrawHandlerThatDeletesRowsEndsThePaintAtTheRowsLeft)
{
    struct TCase {
        const char* Name;
        int KeepRows;
        std::vector<int> Drawn;
    };
    // With 2 kept, rows 0 and 1 are drawn and the paint stops; with none kept, only row 0 is
    // drawn, the row being painted when everything went.
    const TCase cases[] = {
        { "all but the first two rows go", 2, { 0, 1 } },
        { "every row goes", 0, { 0 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = ShowTestForm(100, 100, 300, 200);
        auto* box = AddListBox(*form, 200, 120);
        // The owner-draw fixed style makes the list call OnDrawItem for each row it paints.
        box->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
        for (const char16_t* name : { u"Amazing Grace.xml", u"Gro\u00DFer Gott.sng", u"Stille Nacht", u"Oh Happy Day",
                 u"Lobe den Herren.xml" })
            box->GetItems()->Add(name);
        TRowDeletingDraw draw;
        draw.Box = box;
        draw.KeepRows = c.KeepRows;
        box->SetOnDrawItem(TDrawItemEvent(&draw, &TRowDeletingDraw::Draw));
        // The screenshot forces the paint that calls Draw.
        auto snapshot = form->MakeScreenshot();
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(draw.Drawn, c.Drawn);
        EXPECT_EQ(box->GetItems()->Count(), c.KeepRows);
        // The handler points at the local draw, so it is removed before draw goes out of scope.
        box->SetOnDrawItem(nullptr);
    }
}

}

// An edit link whose commit fails, as a field that refuses the value does.
class TFailingEditLink : public TTestEditLink {
public:
    using TTestEditLink::TTestEditLink;
    // The base Update runs first, so the log still shows link.Update before the exception leaves.
    void Update() override
    {
        TTestEditLink::Update();
        throw rtl::Exception(u"The field refused the value");
    }
};

TEST_F(ListBox, LinksFollowTheSelectionByMouseKeysTypingAndLeaving)
{
    using rtl::TObserverMapping::ControlValueID;
    using rtl::TObserverMapping::EditLinkID;
    TObserverLog log;
    auto form = ShowTestForm(100, 100, 300, 300);
    auto* box = AddListBox(*form, 150, 120);
    // A second list box, moved clear of the first, only to take the focus in the last step.
    auto* other = AddListBox(*form, 100, 50);
    other->SetBounds(170, 10, 100, 50);
    for (const char16_t* s : { u"Amazing Grace", u"Be Thou My Vision", u"Come Thou Fount", u"Down to the River" })
        box->GetItems()->Add(s);
    auto link = std::make_shared<TTestEditLink>(log);
    auto value = std::make_shared<TTestValueObserver>(log);
    // The edit link and the value observer write to one shared log, so a single sequence shows
    // their order across both.
    box->Observers().AddObserver(EditLinkID, link);
    box->Observers().AddObserver(ControlValueID, value);
    EXPECT_TRUE(box->Observers().CanObserve(rtl::TObserverMapping::PositionLinkID));
    EXPECT_FALSE(box->Observers().CanObserve(2));

    // The entries one selection change produces: the link is asked, marked modified and updated,
    // then the value observer is told.
    const TObserverLog changed { "link.Edit", "link.Modified", "link.Update", "value.ValueModified", "value.ValueUpdate" };
    // Concatenates logs in order, to build each step's expected sequence.
    auto joined = [](std::initializer_list<TObserverLog> parts) {
        TObserverLog all;
        for (const TObserverLog& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool allowEdit;
        int itemIndex;
        TObserverLog expected;
    };
    const Step steps[] = {
        // The press asks the link (the handler, then MouseDown); the release tells of
        // the new selection.
        { "a click on a row", [&] { Click(*form, *box, 1); }, true, 1,
          joined({ { "link.Edit", "link.Edit" }, changed }) },
        // The list window has moved before the list box sees the key.
        { "Down", [&] { Press(*form, 0xff54); }, true, 2, joined({ changed, { "link.Edit" } }) },
        { "a typed letter finds its row", [&] { Press(*form, 'd', 0, u"d"); }, true, 3,
          joined({ { "link.Edit", "link.Modified" }, changed }) },
        // Refused, the letter searches nothing: the selection stays.
        { "a typed letter the link refuses", [&] { Press(*form, 'a', 0, u"a"); }, false, 3, { "link.Edit" } },
        { "Escape drops the link's edit", [&] { Press(*form, 0xff1b, 0, u"\x1b"); }, true, 3, { "link.Reset" } },
        { "leaving the list box commits", [&] { other->SetFocus(); }, true, 3, { "link.Update", "value.ValueUpdate" } },
    };
    box->SetFocus();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // AllowEdit decides whether the link lets this step's edit go ahead.
        link->AllowEdit = step.allowEdit;
        // 1000 ticks is past the 500 ms type-to-find window, so each typed letter starts a new
        // search.
        fakeTicks += 1000;
        // Cleared before each action so the log holds only that step's entries.
        log.clear();
        step.act();
        EXPECT_EQ(box->GetItemIndex(), step.itemIndex);
        EXPECT_EQ(log, step.expected);
    }

    // A value the field refuses on leaving: the list box takes the focus back and the
    // error goes on to the caller.
    box->Observers().RemoveObserver(EditLinkID, *link);
    auto failing = std::make_shared<TFailingEditLink>(log);
    box->Observers().AddObserver(EditLinkID, failing);
    // CM_EXIT is performed directly; the link's Update throws and the exception comes out of
    // Perform.
    EXPECT_THROW(box->Perform(CM_EXIT, 0, 0), rtl::Exception);
    // The focus is back on the list window rather than anywhere else.
    EXPECT_EQ(form->GetFocused(), box->WinListBox());
    box->Observers().RemoveObserver(EditLinkID, *failing);
}

// The converter's song list is read with ItemHeight = 13. A standard list box reads the
// row height of its list window (its font's), nothing while it has no row; the owner-drawn
// styles draw their rows at the height read.
TEST_F(ListBox, ItemHeightFromAFormResource)
{
    auto form = ShowTestForm(100, 100, 400, 300);
    // The text form builds a panel holding a multi-selection list box whose ItemHeight is 13.
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(R"(object Songs: TPanel
  Left = 0
  Top = 0
  Width = 380
  Height = 280
  object lbSongs: TListBox
    Left = 0
    Top = 31
    Width = 300
    Height = 200
    ItemHeight = 13
    MultiSelect = True
  end
end
)");
    auto* panel = dynamic_cast<TPanel*>(root.get());
    ASSERT_NE(panel, nullptr);
    // Parenting the panel to the form puts the list box on a shown form, so it can get a handle.
    panel->SetParent(form.get());
    auto* box = dynamic_cast<TListBox*>(panel->FindComponent(u"lbSongs"));
    ASSERT_NE(box, nullptr);
    box->GetHandle();
    // With no rows, the standard style reports a height of 0 rather than the 13 read.
    EXPECT_EQ(box->GetItemHeight(), 0);
    box->GetItems()->Add(u"/home/anna/Lieder/Großer Gott, wir loben dich.xml");
    // Once a row exists the height is the list window's own row height, not the 13 read.
    EXPECT_EQ(box->GetItemHeight(), box->WinListBox()->ItemHeight());
    EXPECT_GT(box->GetItemHeight(), 0);
    // Owner-drawn rows take the height the form gave.
    box->SetStyle(TListBoxStyle::lbOwnerDrawFixed);
    EXPECT_EQ(box->GetItemHeight(), 13);
    EXPECT_EQ(box->WinListBox()->ItemHeight(), 13);
    EXPECT_EQ(box->GetItems()->Count(), 1);
}

// A move to a place outside the items raises the list error before anything moves: the
// item, its data and the current item stay.
TEST_F(ListBox, AMoveOutsideTheItemsLosesNothing)
{
    auto form = ShowTestForm(100, 100, 300, 300);
    auto* box = AddListBox(*form, 150, 200);
    for (int i = 0; i < 3; ++i)
        box->GetItems()->AddObject(u"Lied " + rtl::IntToStr(i) + u".foil", reinterpret_cast<rtl::TObject*>(uintptr_t(100 + i)));
    // Item 0 is current, so a move that went ahead would show in the texts or tags checked below.
    box->SetItemIndex(0);
    // Count is 3: the targets 10, 3 and -1 and the source 5 all lie outside 0 to 2, so each move
    // must fail before anything changes.
    for (const auto& [from, to] : { std::pair { 0, 10 }, std::pair { 0, 3 }, std::pair { 1, -1 }, std::pair { 5, 0 } }) {
        SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
        try {
            box->GetItems()->Move(from, to);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EListError& e) {
            // The message names the bad index: the target in the first three cases, the source 5
            // in the last.
            EXPECT_EQ(e.Message(), u"List index out of bounds (" + rtl::IntToStr(from == 5 ? 5 : to) + u")");
        }
        EXPECT_EQ(Texts(*box), (std::vector<rtl::String> { u"Lied 0.foil", u"Lied 1.foil", u"Lied 2.foil" }));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(uintptr_t(box->GetItems()->GetObject(i)), uintptr_t(100 + i));
    }
    // A valid move: Lied 0 goes to the end and takes its tag 100 with it.
    box->GetItems()->Move(0, 2);
    EXPECT_EQ(Texts(*box), (std::vector<rtl::String> { u"Lied 1.foil", u"Lied 2.foil", u"Lied 0.foil" }));
    EXPECT_EQ(uintptr_t(box->GetItems()->GetObject(2)), uintptr_t(100));
}
