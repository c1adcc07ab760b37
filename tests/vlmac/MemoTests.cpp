// The memo: the platform memo's editing (keys, caret, selection, word wrap, limits,
// clipboard) and the VCL memo around it (dialog codes, the key filters, OnClick,
// OnChange, the text messages), with keys and clicks as real input through the form.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Memo.h"
#include "platform/fmx/PlatformServices.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/vlmac/TextEditTest.h"
#include "tests/CpuTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vlmac;
using namespace testsupport::keys;
using testsupport::TOwned;

namespace {

// What the memo's events said, in order: D OnKeyDown (with its key), P OnKeyPress,
// C OnChange, K OnClick.
struct TMemoLog : rtl::TObject {
    // Each event appends one letter, so a test that compares the whole string checks both the
    // order and the number of events.
    std::string Log;
    // Only the fact that OnKeyDown fired is recorded, as a 'D'. The navigation test installs its
    // own handler when it needs the key codes.
    void KeyDown(rtl::TObject*, WORD& Key, TShiftState) { Log += 'D'; }
    void KeyPress(rtl::TObject*, char16_t&) { Log += 'P'; }
    void Change(rtl::TObject*) { Log += 'C'; }
    void Click(rtl::TObject*) { Log += 'K'; }
    // Replaces any handlers already on the memo with four that are bound to this log. The log must
    // stay alive for as long as the memo can raise these events.
    void Attach(TMemo& memo)
    {
        memo.SetOnKeyDown(TKeyEvent(this, &TMemoLog::KeyDown));
        memo.SetOnKeyPress(TKeyPressEvent(this, &TMemoLog::KeyPress));
        memo.SetOnChange(rtl::TNotifyEvent(this, &TMemoLog::Change));
        memo.SetOnClick(rtl::TNotifyEvent(this, &TMemoLog::Click));
    }
};

// Builds on TextEditTest, which supplies the ShowTestForm, Type, Press, PressSteps, Mouse and
// Clipboard helpers that the tests below use.
class Memo : public testsupport::TextEditTest {
protected:
    // A memo on a shown form at (10, 10), focused.
    TMemo* FocusedMemo(testsupport::TTestForm& form, const rtl::String& text = u"")
    {
        // The memo has no owner. Each test frees it with rtl::Free, or through TOwned, before the
        // form goes away.
        auto* memo = rtl::New<TMemo>(nullptr);
        // Parenting the memo to the shown form lets input that is dispatched through the form
        // reach it.
        memo->SetParent(&form);
        // The memo covers form coordinates 10..210 by 10..110. Clicks at (50, 30) and (60, 40)
        // land inside it and (240, 130) lands outside, and screenshot pixels are offset by 10 on
        // both axes.
        memo->SetBounds(10, 10, 200, 100);
        memo->SetText(text);
        // Focus is needed before typing, because keys go to the focused control.
        memo->SetFocus();
        // EXPECT rather than ASSERT, so the test goes on; a failure here explains any key failures
        // that follow.
        EXPECT_TRUE(memo->Control()->IsFocused());
        return memo;
    }
    // A mouse down and a mouse up at the same point make one click, which the OnClick test expects
    // to raise exactly one 'K'.
    void Click(fmx::TCommonCustomForm& form, double x, double y)
    {
        native::DispatchInput(Mouse(form, native::TInputKind::MouseDown, x, y));
        native::DispatchInput(Mouse(form, native::TInputKind::MouseUp, x, y));
    }
};

}

// ---- The VCL memo ------------------------------------------------------------------------

TEST_F(Memo, DefaultsAndDialogCodes)
{
    // The memo has no parent and no form, so these are the defaults before any layout.
    TOwned<TMemo> memo(rtl::New<TMemo>(nullptr));
    EXPECT_EQ(memo->GetWidth(), 185);
    EXPECT_EQ(memo->GetHeight(), 89);
    EXPECT_TRUE(memo->GetWordWrap());
    EXPECT_TRUE(memo->Control()->GetWordWrap());
    EXPECT_TRUE(memo->GetWantReturns());
    EXPECT_FALSE(memo->GetWantTabs());
    EXPECT_TRUE(memo->GetTabStop()) << "the hosted memo's, which takes the focus";
    EXPECT_TRUE(memo->Control()->GetCanFocus());
    EXPECT_FALSE(memo->GetHitTest()) << "the container takes no hits; the hosted memo does";
    // The hosted platform memo fills the VCL container and is parented to it, which is why the
    // container itself takes no hits.
    EXPECT_EQ(memo->Control()->GetAlign(), fmx::TAlignLayout::Client);
    EXPECT_EQ(memo->Control()->GetParent(), memo.get());

    struct Case {
        bool wantTabs;
        bool wantReturns;
        LRESULT code;
    };
    // Read from the table: with neither flag the code is 0x89. WantReturns adds 4 (0x89 to 0x8D),
    // WantTabs adds 2 (0x89 to 0x8B), and both together give 0x8F.
    const Case cases[] = {
        { false, true, 0x8D },
        { true, true, 0x8F },
        { false, false, 0x89 },
        { true, false, 0x8B },
    };
    for (const Case& c : cases) {
        // The same memo is reused, and each case sets both flags, so nothing carries over from the
        // case before.
        memo->SetWantTabs(c.wantTabs);
        memo->SetWantReturns(c.wantReturns);
        EXPECT_EQ(memo->Perform(WM_GETDLGCODE, 0, 0), c.code) << c.wantTabs << c.wantReturns;
        // Asked of the hosted memo, the question reaches the memo.
        TMessage message {};
        message.Msg = WM_GETDLGCODE;
        // Dispatched to the hosted control, the message must produce the same code as Perform on
        // the container, so the hosted memo answers with the container's flags.
        memo->Control()->Dispatch(message);
        EXPECT_EQ(message.Result, c.code);
    }
}

TEST_F(Memo, TypedKeysPassTheFilters)
{
    struct Case {
        const char* name;
        TEditCharCase charCase;
        bool numbersOnly;
        const char16_t* typed;
        const char16_t* expect;
    };
    // Upper case also maps é to É, not only ASCII letters. Numbers-only drops letters and the
    // blank, so "a1b2 3" becomes "123".
    const Case cases[] = {
        { "plain", TEditCharCase::ecNormal, false, u"aB1", u"aB1" },
        { "upper case", TEditCharCase::ecUpperCase, false, u"ab\u00e91", u"AB\u00c91" },
        { "lower case", TEditCharCase::ecLowerCase, false, u"AB\u00c9", u"ab\u00e9" },
        { "numbers only", TEditCharCase::ecNormal, true, u"a1b2 3", u"123" },
    };
    // One form serves every case; each case gets a fresh memo on it.
    auto form = ShowTestForm(100, 100, 260, 140);
    for (const Case& c : cases) {
        // A fresh memo per case, so that text and handlers from the previous case cannot leak into
        // this one.
        TMemo* memo = FocusedMemo(*form);
        memo->SetCharCase(c.charCase);
        memo->SetNumbersOnly(c.numbersOnly);
        // The log is attached after SetCharCase and SetNumbersOnly, so any events those setters
        // raise are not counted.
        TMemoLog log;
        log.Attach(*memo);
        // Type delivers real key input through the form, which is what the key filters see.
        Type(*form, c.typed);
        EXPECT_EQ(memo->GetText(), c.expect) << c.name;
        // OnKeyDown for every character key, OnKeyPress never; OnChange per inserted
        // character.
        const std::string expectLog = [&] {
            std::string s;
            for (size_t i = 0; i < std::char_traits<char16_t>::length(c.typed); ++i) {
                s += 'D';
                // Whether a character is a digit matters only in the numbers-only case; in the
                // other cases every key adds a 'C'.
                const bool digit = c.typed[i] >= u'0' && c.typed[i] <= u'9';
                if (!c.numbersOnly || digit)
                    s += 'C';
            }
            return s;
        }();
        EXPECT_EQ(log.Log, expectLog) << c.name;
        // The memo is freed before the next case, so only one memo on the form holds the focus.
        rtl::Free(memo);
    }
}

TEST_F(Memo, NavigationKeysReachOnKeyDownThroughTheKeyMessages)
{
    auto form = ShowTestForm(100, 100, 260, 140);
    // The caret starts in "ab". End, Left and Backspace then move it after b, move it back between
    // a and b, and delete a, which leaves "b".
    TMemo* memo = FocusedMemo(*form, u"ab");
    std::vector<WORD> keys;
    // A local handler collects the actual Key values. It outlives the memo, which is freed at the
    // end of the test.
    struct TKeys : rtl::TObject {
        std::vector<WORD>* Keys;
        void KeyDown(rtl::TObject*, WORD& Key, TShiftState) { Keys->push_back(Key); }
    } handler;
    handler.Keys = &keys;
    memo->SetOnKeyDown(TKeyEvent(&handler, &TKeys::KeyDown));
    Press(*form, kEnd);
    Press(*form, kLeft);
    Press(*form, kBackSpace);
    // One code per pressed key, in the order End, Left, Backspace were pressed. Navigation keys
    // and Backspace therefore reach OnKeyDown with their codes.
    EXPECT_EQ(keys, (std::vector<WORD> { 0x23, 0x25, 0x08 }));
    EXPECT_EQ(memo->GetText(), u"b");
    rtl::Free(memo);
}

TEST_F(Memo, OnClickOncePerMouseUp)
{
    auto form = ShowTestForm(100, 100, 260, 140);
    TMemo* memo = FocusedMemo(*form, u"click me");
    TMemoLog log;
    log.Attach(*memo);
    // The point lies inside the memo, so the down and the up together raise exactly one OnClick.
    Click(*form, 50, 30);
    EXPECT_EQ(log.Log, "K");
    // A second click at another point inside the memo adds exactly one more 'K'; the mouse down
    // alone adds none.
    Click(*form, 60, 40);
    EXPECT_EQ(log.Log, "KK");
    // A click outside the memo raises nothing.
    Click(*form, 240, 130);
    EXPECT_EQ(log.Log, "KK");
    rtl::Free(memo);
}

TEST_F(Memo, AssigningTextRaisesOnlyTheHostedMemosChange)
{
    TOwned<TMemo> memo(rtl::New<TMemo>(nullptr));
    TMemoLog log;
    log.Attach(*memo);
    // The CRLF pair is stored as a single LF, and the whole assignment raises OnChange once.
    memo->SetText(u"first line\r\nsecond");
    EXPECT_EQ(log.Log, "C");
    EXPECT_EQ(memo->GetText(), u"first line\nsecond");
    // The lines are the text split at the breaks: two lines, the second one "second".
    EXPECT_EQ(memo->GetLines()->Count(), 2);
    EXPECT_EQ(memo->GetLines()->Get(1), u"second");
    // The new text equals the stored text after normalisation, so no OnChange is raised.
    memo->SetText(u"first line\nsecond");
    EXPECT_EQ(log.Log, "C") << "the same text changes nothing";

    // WM_SETTEXT carries the text straight to the hosted memo.
    const rtl::String text = u"by message";
    // Perform passes the address of text's buffer, so text must stay alive until the call returns.
    memo->Perform(WM_SETTEXT, 0, text.c_str());
    EXPECT_EQ(memo->GetText(), u"by message");
    EXPECT_EQ(log.Log, "CC");

    // Adding a line joins it with "\n" and raises OnChange, the third 'C'.
    memo->GetLines()->Add(u"more");
    EXPECT_EQ(memo->GetText(), u"by message\nmore");
    // Clear raises the fourth 'C', so each of Add and Clear counts once.
    memo->Clear();
    EXPECT_EQ(memo->GetLines()->Count(), 0);
    EXPECT_EQ(log.Log, "CCCC");
}

TEST_F(Memo, CaretPosAndSelectionForwarding)
{
    TOwned<TMemo> memo(rtl::New<TMemo>(nullptr));
    // Indexes count UTF-16 units, breaks included: "alpha" is 0..4, its break is 5, "beta" is 6..9
    // and its break is 10.
    memo->SetText(u"alpha\nbeta\ngamma");
    memo->SetSelStart(8);
    EXPECT_EQ(memo->CaretPos(), (rtl::TPoint { 2, 1 }));
    // The five units from index 8 are t, a, the break, g and a, giving "ta\nga".
    memo->SetSelLength(5);
    EXPECT_EQ(memo->GetSelText(), u"ta\nga");
    // The selection is replaced: "alpha\nbe" + "-" + "mma".
    memo->SetSelText(u"-");
    EXPECT_EQ(memo->GetText(), u"alpha\nbe-mma");
    memo->SelectAll();
    memo->CopyToClipboard();
    EXPECT_EQ(Clipboard.Text, u"alpha\nbe-mma");
    memo->SetSelStart(0);
    memo->SetSelLength(6);
    // Cutting "alpha\n" (units 0..5) leaves "be-mma" and puts the cut text on the clipboard.
    memo->CutToClipboard();
    EXPECT_EQ(memo->GetText(), u"be-mma");
    EXPECT_EQ(Clipboard.Text, u"alpha\n");
    // Index 6 is the end of "be-mma", so the paste appends there.
    memo->SetSelStart(6);
    memo->PasteFromClipboard();
    EXPECT_EQ(memo->GetText(), u"be-mmaalpha\n");
    EXPECT_EQ(memo->CaretPos(), (rtl::TPoint { 0, 1 }));
    memo->SelectAll();
    memo->ClearSelection();
    EXPECT_EQ(memo->GetText(), u"");
}

// ---- The platform memo -------------------------------------------------------------------

TEST_F(Memo, EditingKeys)
{
    struct Case {
        const char* name;
        const char16_t* text;
        int caret;
        std::vector<testsupport::TKeyStep> keys;
        const char16_t* expectText;
        int expectLine;
        int expectColumn;
        const char16_t* expectSelection;
    };
    const Case cases[] = {
        { "return splits the line", u"abcd", 2, { { kReturn, u"\r", 0 } }, u"ab\ncd", 1, 0, u"" },
        { "backspace joins lines", u"ab\ncd", 3, { { kBackSpace, u"\b", 0 } }, u"abcd", 0, 2, u"" },
        { "delete at line end joins", u"ab\ncd", 2, { { kDelete, u"", 0 } }, u"abcd", 0, 2, u"" },
        { "down keeps the column", u"abcd\nabcd", 2, { { kDown, u"", 0 } }, u"abcd\nabcd", 1, 2, u"" },
        { "down to a shorter line", u"abcd\nx\nefgh", 3, { { kDown, u"", 0 } }, u"abcd\nx\nefgh", 1, 1, u"" },
        { "up from the first line stays", u"abcd\nefgh", 1, { { kUp, u"", 0 } }, u"abcd\nefgh", 0, 1, u"" },
        { "home and end of the line", u"ab\ncdef", 4,
            { { kHome, u"", 0 }, { kRight, u"", 0 }, { kEnd, u"", 0 } }, u"ab\ncdef", 1, 4, u"" },
        { "ctrl+end goes to the text end", u"ab\ncd", 0, { { kEnd, u"", native::modControl } }, u"ab\ncd", 1, 2, u"" },
        { "shift+down selects across the break", u"ab\ncd", 1, { { kDown, u"", native::modShift } }, u"ab\ncd", 1, 1,
            u"b\nc" },
        { "typing replaces the selection", u"ab\ncd", 1,
            { { kRight, u"", native::modShift }, { kRight, u"", native::modShift }, { 'x', u"x", 0 } }, u"axcd", 0, 2,
            u"" },
        { "left over a surrogate pair", u"a\U0001F600", 3, { { kLeft, u"", 0 } }, u"a\U0001F600", 0, 1, u"" },
        { "backspace removes the whole pair", u"a\U0001F600b", 3, { { kBackSpace, u"\b", 0 } }, u"ab", 0, 1,
            u"" },
        { "ctrl+a then delete", u"ab\ncd", 1, { { 'a', u"a", native::modControl }, { kDelete, u"", 0 } }, u"", 0, 0,
            u"" },
    };
    auto form = ShowTestForm(100, 100, 260, 140);
    for (const Case& c : cases) {
        TMemo* memo = FocusedMemo(*form, c.text);
        // SetSelStart places the caret with an empty selection before the keys are pressed.
        memo->SetSelStart(c.caret);
        PressSteps(*form, c.keys);
        EXPECT_EQ(memo->GetText(), c.expectText) << c.name;
        // TPoint is built as (column, line), the reverse of the order in the table.
        EXPECT_EQ(memo->CaretPos(), (rtl::TPoint { c.expectColumn, c.expectLine })) << c.name;
        EXPECT_EQ(memo->GetSelText(), c.expectSelection) << c.name;
        rtl::Free(memo);
    }
}

TEST_F(Memo, MaxLengthReadOnlyAndTheClipboardKeys)
{
    auto form = ShowTestForm(100, 100, 260, 140);
    TMemo* memo = FocusedMemo(*form, u"1234");
    // The limit is 6 on a text of 4, so there is room for two more characters.
    memo->SetMaxLength(6);
    memo->SetSelStart(4);
    // "5" and "6" fit within the limit; "7" and "8" are dropped.
    Type(*form, u"5678");
    EXPECT_EQ(memo->GetText(), u"123456") << "typing stops at the limit";
    // A Return would add a break, which is one more character, so at the limit the text stays
    // unchanged.
    Press(*form, kReturn, u"\r");
    EXPECT_EQ(memo->GetText(), u"123456");

    // Ctrl+A, Ctrl+C copy everything; pasting into a read-only memo changes nothing.
    Press(*form, 'a', u"a", native::modControl);
    Press(*form, 'c', u"c", native::modControl);
    EXPECT_EQ(Clipboard.Text, u"123456");
    memo->SetReadOnly(true);
    // While read-only, cutting, Backspace and typing all leave the text as it is.
    Press(*form, 'x', u"x", native::modControl);
    Press(*form, kBackSpace, u"\b");
    Type(*form, u"z");
    EXPECT_EQ(memo->GetText(), u"123456");
    memo->SetReadOnly(false);
    // A MaxLength of 0 means no limit: the two pastes below produce 12 characters, beyond the
    // earlier 6.
    memo->SetMaxLength(0);
    // The select-all from earlier is still active, so the cut empties the memo and leaves "123456"
    // on the clipboard.
    Press(*form, 'x', u"x", native::modControl);
    EXPECT_EQ(memo->GetText(), u"");
    Press(*form, 'v', u"v", native::modControl);
    Press(*form, 'v', u"v", native::modControl);
    EXPECT_EQ(memo->GetText(), u"123456123456");
    rtl::Free(memo);
}

TEST_F(Memo, WordWrapBreaksAfterBlanks)
{
    // The platform memo is used directly, with no VCL container and no form.
    TOwned<fmx::TMemo> memo(rtl::New<fmx::TMemo>(nullptr));
    // A fixed font makes the row widths independent of the default font.
    memo->SetFont({ u"Liberation Sans", 12, 0 });
    // 100 units wide, narrow enough that the first line must wrap once word wrap is on.
    memo->PlatformSetBounds(0, 0, 100, 80);
    memo->SetText(u"one two three four five\nsix");
    EXPECT_EQ(memo->Rows().size(), 2u) << "no wrap: one row per line";
    memo->SetWordWrap(true);
    // The rows are read after SetWordWrap(true), so they reflect the wrapped layout.
    const auto& rows = memo->Rows();
    // ASSERT, because the checks below index rows and read rows.back().
    ASSERT_GE(rows.size(), 3u);
    const rtl::String text = memo->GetText();
    for (const auto& row : rows) {
        // Each row is an offset and a length into GetText(), so substr shows what the row
        // displays.
        const rtl::String shown = text.substr(size_t(row.Start), size_t(row.Length));
        // Every wrapped row ends after a blank or at a line's end, never inside a word.
        const size_t end = size_t(row.Start + row.Length);
        // A row may end at the end of the text, just before a line break, or just after a blank.
        // The blank stays at the end of the row it follows.
        EXPECT_TRUE(end == text.size() || text[end] == u'\n' || text[end - 1] == u' ')
            << rtl::ToUtf8(shown);
    }
    // The second line "six" is short enough to be a single last row of its own.
    EXPECT_EQ(text.substr(size_t(rows.back().Start)), u"six");

    // A word wider than the memo breaks inside itself.
    memo->SetText(u"Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
    // The word has no blank to break after, so it is split mid-word into at least two rows, and
    // the first row is not empty.
    EXPECT_GE(memo->Rows().size(), 2u);
    EXPECT_GT(memo->Rows()[0].Length, 0);
}

TEST_F(Memo, PaintsRowsSelectionAndCaret)
{
    auto form = ShowTestForm(100, 100, 260, 140);
    TMemo* memo = FocusedMemo(*form, u"Lyrimax memo\nsecond line");
    memo->Control()->SetFont({ u"Liberation Sans", 12, 0 });
    // Index 13 is just past the first line (12 units) and its break, so the selection of 6 units
    // is "second".
    memo->SetSelStart(13);
    memo->SetSelLength(6);
    // The screenshot covers the whole form; the memo sits at (10, 10) in it.
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    // The image is written to the test output directory so it can be looked at; the checks read
    // the bitmap in memory.
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/memo.png"));
    const fmx::TMemo& inner = *memo->Control();
    // RowHeight and TextRect are in the memo's own coordinates, which is why the samples below add
    // 10.
    const float row = inner.RowHeight();
    const rtl::TRectF area = inner.TextRect();
    // Counts pixels in columns x0..x1 over one row height from top whose two lowest colour bytes
    // are both below 0x80, treating those dark pixels as ink.
    auto inkIn = [&](int x0, int x1, float top) {
        int ink = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = int(top); y < int(top + row); ++y) {
                const fmx::TAlphaColor c = shot->GetPixel(10 + x, 10 + y);
                if ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80)
                    ++ink;
            }
        return ink;
    };
    // The first 60 columns of rows 0 and 1 must each hold more than 20 dark pixels.
    EXPECT_GT(inkIn(int(area.Left), int(area.Left) + 60, area.Top), 20) << "the first row's text";
    EXPECT_GT(inkIn(int(area.Left), int(area.Left) + 60, area.Top + row), 20) << "the second row's text";
    // Two rows below the last line of text there must be no ink at all.
    EXPECT_EQ(inkIn(int(area.Left), int(area.Left) + 60, area.Top + 3 * row), 0) << "nothing below the text";
    // The selection ("second") is tinted blue above the second row's first glyph.
    const fmx::TAlphaColor selected = shot->GetPixel(10 + int(area.Left) + 3, 10 + int(area.Top + row) + 1);
    // The lowest colour byte must be larger than the byte at bits 16..23. std::hex prints the
    // whole colour if the check fails.
    EXPECT_GT(selected & 0xFF, (selected >> 16) & 0xFF) << std::hex << selected;
    rtl::Free(memo);
}

TEST_F(Memo, StreamsItsLinesFromAFormResource)
{
    const char* text = R"(object Memo1: TMemo
  Left = 8
  Top = 8
  Width = 200
  Height = 120
  Lines.Strings = (
    'Erste Zeile'
    'Zweite Zeile mit Umlaut '#228)
  ScrollBars = ssVertical
  WantTabs = True
  TabOrder = 0
end
)";
    // The resource's root object is the memo itself, so the returned component is the memo.
    TOwned<rtl::TComponent> root = testsupport::ReadTextForm(text);
    auto* memo = dynamic_cast<TMemo*>(root.get());
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->GetLines()->Count(), 2);
    EXPECT_EQ(memo->GetLines()->Get(1), u"Zweite Zeile mit Umlaut \u00e4");
    EXPECT_EQ(memo->GetScrollBars(), TScrollStyle::ssVertical);
    EXPECT_TRUE(memo->GetWantTabs());
    EXPECT_EQ(memo->GetWidth(), 200);
}

// A blank line is a line: at the start of the lines, as the only line, and assigned from
// a list; the text of the lines ends every line with a break.
TEST_F(Memo, ABlankLineIsKeptAsALine)
{
    // Fill builds the memo's lines; Lines holds the list expected afterwards.
    struct TCase {
        const char* Name;
        std::function<void(TMemo&)> Fill;
        std::vector<rtl::String> Lines;
    };
    const TCase cases[] = {
        { "Add blank, then a verse",
          [](TMemo& m) {
              m.GetLines()->Add(u"");
              m.GetLines()->Add(u"Strophe 1");
          },
          { u"", u"Strophe 1" } },
        { "Add blank only", [](TMemo& m) { m.GetLines()->Add(u""); }, { u"" } },
        { "the only line made blank",
          [](TMemo& m) {
              m.GetLines()->Add(u"Refrain");
              m.GetLines()->Put(0, u"");
          },
          { u"" } },
        { "the only line made blank, then another added",
          [](TMemo& m) {
              // The text "Refrain" becomes a single line, which is then made blank and followed by
              // a second line.
              m.SetText(u"Refrain");
              m.GetLines()->Put(0, u"");
              m.GetLines()->Add(u"Br\u00FCcke");
          },
          { u"", u"Br\u00FCcke" } },
        { "assigned from a list of one blank line",
          [](TMemo& m) {
              // The list is freed when the lambda ends, so Assign must have taken the lines over
              // by then.
              TOwned<rtl::TStringList> list(rtl::New<rtl::TStringList>());
              list->Add(u"");
              m.GetLines()->Assign(list.get());
          },
          { u"" } },
        { "the text of one blank line", [](TMemo& m) { m.GetLines()->SetText(u"\r\n"); }, { u"" } },
        { "a blank line inserted before the first",
          [](TMemo& m) {
              m.GetLines()->Add(u"Strophe 2");
              m.GetLines()->Insert(0, u"");
          },
          { u"", u"Strophe 2" } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh memo per case, so the cases start from an empty list.
        TOwned<TMemo> memo(rtl::New<TMemo>(nullptr));
        c.Fill(*memo);
        std::vector<rtl::String> lines;
        for (int i = 0; i < memo->GetLines()->Count(); ++i)
            lines.push_back(memo->GetLines()->Get(i));
        EXPECT_EQ(lines, c.Lines);
        // For the expected lines { "", "Strophe 1" } the text is "\nStrophe 1\n": every line,
        // blank ones included, ends with a break.
        rtl::String text;
        for (const rtl::String& line : c.Lines)
            text += line + u"\n";
        EXPECT_EQ(memo->GetLines()->GetText(), text);
    }

    // Clearing leaves no blank line behind.
    TOwned<TMemo> memo(rtl::New<TMemo>(nullptr));
    memo->GetLines()->Add(u"");
    memo->GetLines()->Clear();
    EXPECT_EQ(memo->GetLines()->Count(), 0);
    EXPECT_EQ(memo->GetLines()->GetText(), u"");
}

// An index outside the lines raises the library's list error, which handlers catch with
// the other list errors; nothing changes.
TEST_F(Memo, LineIndexesOutsideTheLinesRaiseTheListError)
{
    TOwned<TMemo> memo(rtl::New<TMemo>(nullptr));
    memo->SetText(u"eins\nzwei\ndrei");
    // Attached after SetText, so only events from the failing calls would be logged, and none are
    // expected.
    TMemoLog log;
    log.Attach(*memo);
    // With 3 lines, the valid indexes are 0..2 for Get, Put and Delete. Insert also accepts 3, but
    // not 4.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        { "Get(5)", [&] { memo->GetLines()->Get(5); } },
        { "Get(-1)", [&] { memo->GetLines()->Get(-1); } },
        { "Put(3)", [&] { memo->GetLines()->Put(3, u"vier"); } },
        { "Insert(4)", [&] { memo->GetLines()->Insert(4, u"vier"); } },
        { "Delete(3)", [&] { memo->GetLines()->Delete(3); } },
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached only if the call returns normally. Any other exception type propagates and
            // fails the test.
            ADD_FAILURE() << "no error";
        } catch (const rtl::EListError& e) {
            // Only the first 23 characters are compared, because the full message goes on to name
            // the index.
            EXPECT_EQ(e.Message().substr(0, 23), u"List index out of bound");
        }
    }
    try {
        memo->GetLines()->Get(5);
    } catch (const rtl::EListError& e) {
        // The full message ends with the failing index in parentheses.
        EXPECT_EQ(e.Message(), u"List index out of bounds (5)");
    }
    // None of the failing calls changed the text or raised OnChange.
    EXPECT_EQ(memo->GetText(), u"eins\nzwei\ndrei");
    EXPECT_EQ(log.Log, "");
    // An index of the count appends.
    memo->GetLines()->Insert(3, u"vier");
    EXPECT_EQ(memo->GetText(), u"eins\nzwei\ndrei\nvier");
}

// Adding and reading lines costs what the line costs, not what the whole text does:
// 12,000 lines, each added and then read back, in well under a second of work.
TEST_F(Memo, AddingAndReadingLinesIsProportionalToTheLines)
{
    TOwned<TMemo> memo(rtl::New<TMemo>(nullptr));
    constexpr int kLines = 12000;
    // The budget is checked at the end as 2.0 of the units ThreadCpuSeconds returns, measured
    // across the adds, the reads and the Put.
    const double started = lyrimax::test::ThreadCpuSeconds();
    for (int i = 0; i < kLines; ++i)
        memo->GetLines()->Add(u"Zeile " + rtl::IntToStr(i) + u" der Strophe");
    int64_t units = 0;
    for (int i = 0; i < kLines; ++i)
        units += int64_t(memo->GetLines()->Get(i).size());
    EXPECT_GT(units, 0);
    EXPECT_EQ(memo->GetLines()->Count(), kLines);
    EXPECT_EQ(memo->GetLines()->Get(kLines - 1), u"Zeile 11999 der Strophe");
    memo->GetLines()->Put(5, u"f\u00FCnf");
    EXPECT_EQ(memo->GetLines()->Get(5), u"f\u00FCnf");
    EXPECT_EQ(memo->GetLines()->Get(6), u"Zeile 6 der Strophe");
    EXPECT_LT(lyrimax::test::ThreadCpuSeconds() - started, 2.0);
}
