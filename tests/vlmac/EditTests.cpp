// The single-line edit and the VCL edit: keys and mouse as real input through the
// platform form, the text and selection model, change notifications, clipboard
// commands, measuring, layout and painting.
#include "platform/fmx/Bitmap.h"
#include "platform/fmx/Objects.h"
#include "platform/fmx/PlatformServices.h"
#include "platform/native/Menu.h"
#include "platform/rtl/Observers.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TextForm.h"
#include "platform/rtl/Writer.h"
#include "platform/rtl/Words.h"
#include "vlmac/FMXEdit.h"
#include "vlmac/Menus.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "tests/rtl/RecordingObservers.h"
#include "tests/vlmac/TextEditTest.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace vlmac;
using namespace testsupport::keys;
using testsupport::TOwned;

namespace {

// What the edit's events said, in order: T OnChangeTracking, C OnChange, Y OnTyping.
struct TEventLog : rtl::TObject {
    // Each handler appends one letter, so a test compares the whole string to check both how many
    // events fired and in what order; clearing Log starts a new sequence.
    std::string Log;
    void Tracking(rtl::TObject*) { Log += 'T'; }
    void Change(rtl::TObject*) { Log += 'C'; }
    void Typing(rtl::TObject*) { Log += 'Y'; }
    // With typing false OnTyping stays unset, so the log holds only T and C; the VCL edit tests
    // and the tracking counts use that form.
    void Attach(TFMXCustomEdit& edit, bool typing = true)
    {
        edit.SetOnChangeTracking(rtl::TNotifyEvent(this, &TEventLog::Tracking));
        edit.SetOnChange(rtl::TNotifyEvent(this, &TEventLog::Change));
        if (typing)
            edit.SetOnTyping(rtl::TNotifyEvent(this, &TEventLog::Typing));
    }
};

// Every test edit is made through FocusedEdit below, on a form from ShowTestForm, and is freed by
// the test itself with rtl::Free because it is created without an owner.
class Edit : public testsupport::TextEditTest {
protected:
    // An edit of T on a shown form, focused, without selecting all on entry.
    template <class T = fmxedit::TEdit>
    T* FocusedEdit(testsupport::TTestForm& form, const rtl::String& text = u"", int caret = 0)
    {
        // No owner is given, so nothing frees the edit with the form; each caller frees it before
        // the next case reuses the form.
        T* edit = rtl::New<T>(nullptr);
        edit->SetParent(&form);
        // The edit's left and top of 10 are why the mouse and pixel checks below add 10 to edit
        // coordinates to get form coordinates; the height of 22 is what the line-layout test
        // measures against.
        edit->SetBounds(10, 10, 200, 22);
        // With AutoSelect off, taking focus does not select the whole text, so the caret and
        // selection the caller sets afterwards are what the keys start from.
        edit->SetAutoSelect(false);
        edit->SetFocus();
        EXPECT_TRUE(edit->IsFocused());
        // Text and caret are set after focusing, so a focus entry cannot change them; the caret
        // goes last because setting the text moves it.
        edit->SetText(text);
        edit->SetCaretPosition(caret);
        return edit;
    }
};

}

// ---- Keys --------------------------------------------------------------------------------

TEST_F(Edit, TheKeyTable)
{
    // rawSelStart and rawSelLength are the selection as the edit stores it: anchored at the caret,
    // with a signed length pointing back to the anchor. selStart and selLength are the normalised
    // form. For example, Shift+Right from 2 leaves the caret at 3 with raw (3, -1), which reads as
    // start 2, length 1.
    struct Case {
        const char* name;
        const char16_t* text;
        int caret;
        std::vector<testsupport::TKeyStep> keys;
        const char16_t* expectText;
        int expectCaret;
        int rawSelStart;
        int rawSelLength;
        int selStart;
        int selLength;
        int typings;
    };
    // Positions count UTF-16 units, so in this four-unit string 1 is before the pair and 3 after
    // it; the cases check that Left, Right, Backspace and Delete step over both halves at once.
    const rtl::String pair = u"a\U0001F600b";   // a, two halves, b
    // Ctrl+Backspace at 5 in "ab cd" removes back to the word start at 3. Ctrl+Delete at 2 removes
    // only up to the next word start at 3, which is the space. A lone high half is held back and
    // dropped when a letter follows, and a lone low half inserts nothing; neither counts as
    // typing.
    const Case cases[] = {
        { "Left over a pair", pair.c_str(), 3, { { kLeft, u"", 0 } }, pair.c_str(), 1, 1, 0, 1, 0, 0 },
        { "Right over a pair", pair.c_str(), 1, { { kRight, u"", 0 } }, pair.c_str(), 3, 3, 0, 3, 0, 0 },
        { "Shift+Right from 2", u"abcdef", 2, { { kRight, u"", native::modShift } }, u"abcdef", 3, 3, -1, 2, 1, 0 },
        { "Shift+Left from 5", u"abcdef", 5, { { kLeft, u"", native::modShift } }, u"abcdef", 4, 4, 1, 4, 1, 0 },
        { "Shift+Right three times", u"abcdef", 2,
            { { kRight, u"", native::modShift }, { kRight, u"", native::modShift }, { kRight, u"", native::modShift } },
            u"abcdef", 5, 5, -3, 2, 3, 0 },
        { "then Shift+Left", u"abcdef", 2,
            { { kRight, u"", native::modShift }, { kRight, u"", native::modShift }, { kRight, u"", native::modShift },
                { kLeft, u"", native::modShift } },
            u"abcdef", 4, 4, -2, 2, 2, 0 },
        { "then Left collapses", u"abcdef", 2,
            { { kRight, u"", native::modShift }, { kRight, u"", native::modShift }, { kRight, u"", native::modShift },
                { kLeft, u"", native::modShift }, { kLeft, u"", 0 } },
            u"abcdef", 3, 4, 0, 3, 0, 0 },   // the anchor end stays where it was
        { "Ctrl+Backspace at the end", u"ab cd", 5, { { kBackSpace, u"", native::modControl } }, u"ab ", 3, 3, 0, 3, 0,
            1 },
        { "Ctrl+Delete between the words", u"ab cd", 2, { { kDelete, u"", native::modControl } }, u"abcd", 2, 2, 0, 2,
            0, 1 },
        { "Home", u"abc", 2, { { kHome, u"", 0 } }, u"abc", 0, 0, 0, 0, 0, 0 },
        { "End", u"abc", 1, { { kEnd, u"", 0 } }, u"abc", 3, 3, 0, 3, 0, 0 },
        { "Backspace after a pair", pair.c_str(), 3, { { kBackSpace, u"", 0 } }, u"ab", 1, 1, 0, 1, 0, 1 },
        { "Delete before a pair", pair.c_str(), 1, { { kDelete, u"", 0 } }, u"ab", 1, 1, 0, 1, 0, 1 },
        { "a pair typed as two halves", u"ab", 1, { { 0x100'0000 + 0x1F600, u"\U0001F600", 0 } }, pair.c_str(), 3, 3, 0,
            3, 0, 1 },
        { "a lone high half then a letter", u"", 0, { { 0, u"\xD83D", 0 }, { 'x', u"x", 0 } }, u"x", 1, 1, 0, 1, 0, 1 },
        { "a lone low half", u"ab", 1, { { 0, u"\xDE00", 0 } }, u"ab", 1, 1, 0, 1, 0, 0 },
        { "typing replaces the selection", u"abcdef", 2,
            { { kRight, u"", native::modShift }, { kRight, u"", native::modShift }, { 'x', u"x", 0 } }, u"abxef", 3, 3,
            0, 3, 0, 1 },
    };
    // One form serves every case; each case builds and frees its own edit, so no caret, selection
    // or handler carries over.
    auto form = ShowTestForm(100, 100, 300, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* edit = FocusedEdit(*form, c.text, c.caret);
        // The log is attached after FocusedEdit has set the text, so the setup's own change is
        // never counted.
        TEventLog log;
        log.Attach(*edit);
        PressSteps(*form, c.keys);
        EXPECT_EQ(edit->GetText(), rtl::String(c.expectText));
        EXPECT_EQ(edit->GetCaretPosition(), c.expectCaret);
        EXPECT_EQ(edit->RawSelStart(), c.rawSelStart);
        EXPECT_EQ(edit->RawSelLength(), c.rawSelLength);
        EXPECT_EQ(edit->GetSelStart(), c.selStart);
        EXPECT_EQ(edit->GetSelLength(), c.selLength);
        // Only the Y letters are counted: OnTyping should fire once for each key that changed the
        // text and never for moves or selection changes.
        EXPECT_EQ(std::count(log.Log.begin(), log.Log.end(), 'Y'), c.typings) << log.Log;
        rtl::Free(edit);
    }
}

// German keyboards type accented letters with dead keys: the window's input method
// composes them from the GDK key events.
TEST_F(Edit, ADeadKeyThenALetterTypeTheComposedCharacter)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit(*form);
    fmx::TCommonCustomForm& platformForm = *form;
    // The key events go to the form's native GTK widget, so they pass through its input method the
    // same way real keyboard input does.
    auto* window = static_cast<GtkWidget*>(platformForm.GetHandle()->Wnd().GtkHandle());
    // The widget must already have a GdkWindow, because each event is addressed to that window.
    ASSERT_TRUE(gtk_widget_get_window(window));
    auto send = [&](guint keyval, GdkEventType type) {
        GdkEvent* event = gdk_event_new(type);
        // The window gets an extra reference because gdk_event_free releases the event's window
        // along with the event.
        event->key.window = static_cast<GdkWindow*>(g_object_ref(gtk_widget_get_window(window)));
        event->key.send_event = TRUE;
        event->key.keyval = keyval;
        // gtk_widget_event delivers the event at once without the main loop, so the text can be
        // checked right after the loop.
        gtk_widget_event(window, event);
        gdk_event_free(event);
    };
    // Dead acute then e should compose é, dead circumflex then e should compose ê, and the plain x
    // is typed as it stands.
    for (guint keyval : { guint(GDK_KEY_dead_acute), guint(GDK_KEY_e), guint(GDK_KEY_dead_circumflex), guint(GDK_KEY_e),
             guint(GDK_KEY_x) }) {
        send(keyval, GDK_KEY_PRESS);
        send(keyval, GDK_KEY_RELEASE);
    }
    EXPECT_EQ(edit->GetText(), u"\u00e9\u00eax");
    rtl::Free(edit);
}

// As in GTK's own entries, a letter held with Ctrl or Alt is a command (a shortcut, a
// menu's mnemonic) and types nothing; AltGr (the third level, Mod5) types its character.
TEST_F(Edit, CtrlOrAltWithALetterTypesNothingAndAltGrTypesItsCharacter)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit(*form);
    fmx::TCommonCustomForm& platformForm = *form;
    auto* window = static_cast<GtkWidget*>(platformForm.GetHandle()->Wnd().GtkHandle());
    ASSERT_TRUE(gtk_widget_get_window(window));
    struct TCase {
        guint KeyValue;
        guint State;
    };
    const TCase cases[] = {
        { GDK_KEY_q, GDK_CONTROL_MASK },
        { GDK_KEY_d, GDK_MOD1_MASK },
        { GDK_KEY_D, GDK_MOD1_MASK | GDK_SHIFT_MASK },
        { GDK_KEY_at, GDK_MOD5_MASK },
        { GDK_KEY_x, 0 },
    };
    for (const TCase& c : cases) {
        for (GdkEventType type : { GDK_KEY_PRESS, GDK_KEY_RELEASE }) {
            GdkEvent* event = gdk_event_new(type);
            event->key.window = static_cast<GdkWindow*>(g_object_ref(gtk_widget_get_window(window)));
            event->key.send_event = TRUE;
            event->key.keyval = c.KeyValue;
            // The modifier state is the only thing that differs between cases; the expected "@x"
            // shows that only the Mod5 case and the unmodified x type anything.
            event->key.state = c.State;
            gtk_widget_event(window, event);
            gdk_event_free(event);
        }
    }
    EXPECT_EQ(edit->GetText(), u"@x");
    rtl::Free(edit);
}

TEST_F(Edit, MaxLengthRefusesAWholeInsertionAndItsSetterKeepsTheText)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    // The caret starts at the end of five characters, so with a limit of 5 the first x would make
    // six and is refused outright.
    auto* edit = FocusedEdit(*form, u"abcde", 5);
    edit->SetMaxLength(5);
    Type(*form, u"x");
    EXPECT_EQ(edit->GetText(), u"abcde");
    // Selecting "bc" and typing x turns five characters into four, which is within the limit and
    // therefore accepted.
    edit->SetSelStart(1);
    edit->SetSelLength(2);
    Type(*form, u"x");
    EXPECT_EQ(edit->GetText(), u"axde");
    // Lowering the limit below the current length truncates nothing; the limit only applies to
    // later insertions.
    edit->SetMaxLength(2);
    EXPECT_EQ(edit->GetText(), u"axde");
    rtl::Free(edit);
}

TEST_F(Edit, PasteInsertsTheFirstLine)
{
    struct Case {
        const char* name;
        bool has;
        const char16_t* clipboard;
        const char16_t* expect;
        int caret;
    };
    // "ab|cd|ef": the two middle characters selected.
    const Case cases[] = {
        { "two lines with LF", true, u"one\ntwo", u"abonecd", 5 },
        // A Windows-style line end: the carriage return before the line feed goes too.
        { "two lines with CR LF", true, u"one\r\ntwo", u"abonecd", 5 },
        { "a CR elsewhere stays", true, u"o\rne\ntwo", u"abo\rnecd", 6 },
        { "a leading LF replaces the selection", true, u"\nrest", u"abcd", 2 },
        { "an empty clipboard", false, u"", u"abXYcd", 2 },
    };
    auto form = ShowTestForm(100, 100, 300, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has decides whether the clipboard reports any text at all; when it is false, Ctrl+V
        // leaves the text as it was.
        Clipboard.Has = c.has;
        Clipboard.Text = c.clipboard;
        auto* edit = FocusedEdit(*form, u"abXYcd", 2);
        // Caret 2 with length 2 selects "XY". The caret ends at 2 plus the pasted length, so 5 for
        // "one" and 6 for the four units of "o\rne".
        edit->SetSelLength(2);
        Press(*form, 'v', u"", native::modControl);
        EXPECT_EQ(edit->GetText(), rtl::String(c.expect));
        EXPECT_EQ(edit->GetCaretPosition(), c.caret);
        rtl::Free(edit);
    }
}

TEST_F(Edit, CopyAndCutPutTheSelectionOnTheClipboardButNotFromAPasswordEdit)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    // From position 1 a length of 3 selects "ecr". Cut then puts the same text on the clipboard
    // and leaves "s" followed by "et".
    auto* edit = FocusedEdit(*form, u"secret", 1);
    edit->SetSelLength(3);
    Press(*form, 'c', u"", native::modControl);
    EXPECT_EQ(Clipboard.Text, u"ecr");
    Press(*form, 'x', u"", native::modControl);
    EXPECT_EQ(Clipboard.Text, u"ecr");
    EXPECT_EQ(edit->GetText(), u"set");
    // A marker value, so that a copy or cut from the password edit would show up as a change.
    Clipboard.Text = u"none";
    edit->SetPassword(true);
    // Selecting everything makes sure that, apart from the password setting, there is something to
    // copy or cut.
    edit->SelectAll();
    Press(*form, 'c', u"", native::modControl);
    Press(*form, 'x', u"", native::modControl);
    EXPECT_EQ(Clipboard.Text, u"none");
    rtl::Free(edit);
}

TEST_F(Edit, TheContextMenuEnableTable)
{
    using S = TFMXCustomEdit::TContextMenuState;
    struct Case {
        const char* name;
        bool password;
        bool readOnly;
        bool selectAll;
        bool clipboard;
        S expect;   // Cut, Copy, Paste, Delete, Select All
    };
    const Case cases[] = {
        { "a selection", false, false, false, true, { true, true, true, true, true } },
        { "password", true, false, false, true, { false, false, true, true, true } },
        { "all selected", false, false, true, true, { true, true, true, true, false } },
        { "read-only", false, true, false, true, { false, true, false, false, true } },
        { "empty clipboard", false, false, false, false, { true, true, false, true, true } },
    };
    auto form = ShowTestForm(100, 100, 300, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipboard.Has = c.clipboard;
        Clipboard.Text = u"clip";
        auto* edit = FocusedEdit(*form, u"abcdef", 1);
        // A two-character selection gives Cut, Copy and Delete something to act on; the
        // all-selected case then disables only Select All.
        edit->SetSelLength(2);
        if (c.selectAll)
            edit->SelectAll();
        // Password and read-only are set after the selection, so only their own effect on the
        // enable state is measured.
        edit->SetPassword(c.password);
        edit->SetReadOnly(c.readOnly);
        // Read from the menu the edit builds, without showing it.
        TPopupMenu* menu = edit->NewContextMenu();
        EXPECT_EQ(menu->Owner(), edit);
        EXPECT_EQ(menu->GetPopupComponent(), edit);
        std::vector<rtl::String> captions;
        std::vector<bool> enabled;
        for (int i = 0; i < menu->GetItems()->Count(); ++i) {
            captions.push_back(menu->GetItems()->Items(i)->GetCaption());
            enabled.push_back(menu->GetItems()->Items(i)->GetEnabled());
        }
        EXPECT_EQ(captions, (std::vector<rtl::String> { u"Cut", u"Copy", u"Paste", u"Delete", u"-", u"Select All" }));
        // The separator at index 4 is always reported enabled. A read-only edit keeps only Copy
        // and Select All; a password edit loses Cut and Copy.
        EXPECT_EQ(enabled, (std::vector<bool> { c.expect.Cut, c.expect.Copy, c.expect.Paste, c.expect.Delete, true,
                               c.expect.SelectAll }));
        rtl::Free(menu);
        rtl::Free(edit);
    }
}

// Shows a native pop-up menu, which takes the pointer: the suite runs alone on its display.
class EditOnScreen : public Edit { };

TEST_F(EditOnScreen, TheContextMenuShowsAtThePointAndAChosenCommandRuns)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    // The form receives a focus-in as if it came from the window system before the edit is
    // focused.
    native::DispatchInput(Input(*form, native::TInputKind::FocusIn));
    auto* edit = FocusedEdit(*form, u"Lieder", 2);
    std::vector<rtl::String> titles;
    // The responder runs while the menu is shown: it records the titles, saves a snapshot and
    // picks the last item, so the test never waits for a user.
    native::SetPopupResponder([&titles](native::TMenuPopup& popup) {
        for (int i = 0; i < popup.Menu().Count(); ++i)
            titles.push_back(popup.Menu().Item(i).Title);
        EXPECT_TRUE(popup.SaveSnapshot(LYRIMAX_TEST_OUTPUT "/edit_context_menu.png"));
        popup.Choose(popup.Menu().Count() - 1);   // "Select All"
    });
    const rtl::TPoint at = edit->ClientToScreen(rtl::TPoint { 20, 10 });
    // The screen point is packed into the low and high words of LPARAM. Perform returns only after
    // the responder has run, which is why the titles can be read next.
    edit->Perform(WM_CONTEXTMENU, WPARAM(edit->GetHandle()), LPARAM(MakeLParam(WORD(at.X), WORD(at.Y))));
    // Clearing the responder keeps any later pop-up from reaching this lambda and the titles
    // vector it captures, which goes out of scope with the test.
    native::SetPopupResponder({});
    ASSERT_FALSE(titles.empty()) << "a menu was shown";
    EXPECT_EQ(titles.front(), u"Cut");
    EXPECT_EQ(titles.back(), u"Select All");
    // Six is the length of "Lieder", which shows that the chosen Select All command really ran.
    EXPECT_EQ(edit->GetSelLength(), 6);
    // No TPopupMenu is left among the edit's components after the command has run.
    for (int i = 0; i < edit->ComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<TPopupMenu*>(edit->Components(i)), nullptr) << "the menu is freed after";
    rtl::Free(edit);
}

// ---- Notifications -----------------------------------------------------------------------

TEST_F(Edit, TheOrderOfChangeEvents)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    // The second edit exists only so focus has somewhere to go; the edit under test is focused
    // last and so holds focus.
    auto* other = FocusedEdit(*form);
    auto* edit = FocusedEdit(*form, u"abc", 0);
    TEventLog log;
    log.Attach(*edit);

    // Setting an equal text raises nothing, while a different text raises T then C at once and
    // collapses the selection.
    edit->SetText(u"abc");
    EXPECT_EQ(log.Log, "") << "the same text";
    edit->SetText(u"xyz");
    EXPECT_EQ(log.Log, "TC") << "another text";
    EXPECT_EQ(edit->GetSelLength(), 0);
    EXPECT_EQ(edit->RawSelStart(), 0);

    log.Log.clear();
    // Typing raises T and Y but holds C back until Return or until focus leaves, as the next steps
    // show.
    Type(*form, u"q");
    EXPECT_EQ(log.Log, "TY") << "typing leaves OnChange pending";
    EXPECT_TRUE(edit->NeedChange());
    Press(*form, kReturn, u"\r");
    EXPECT_EQ(log.Log, "TYC") << "Return";

    log.Log.clear();
    Type(*form, u"r");
    other->SetFocus();
    EXPECT_EQ(log.Log, "TYC") << "focus exit after typing";

    // A change made while the edit had no focus is dropped by the focus entry.
    log.Log.clear();
    // The paste happens while the other edit has focus; it raises T and marks a change as pending.
    Clipboard.SetClipboard(u"p");
    edit->PasteFromClipboard();
    EXPECT_TRUE(edit->NeedChange());
    // Entering the edit discards the pending change, so leaving it again adds no C and the log
    // stays "T".
    edit->SetFocus();
    other->SetFocus();
    EXPECT_EQ(log.Log, "T");
    rtl::Free(edit);
    rtl::Free(other);
}

TEST_F(Edit, TheVclEditRaisesOnChangeOnTyping)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    // The VCL edit raises C immediately after each typed character, so two letters give "TCTC" and
    // Return finds nothing left to report.
    auto* edit = FocusedEdit<TEdit>(*form);
    TEventLog log;
    log.Attach(*edit, false);
    Type(*form, u"ab");
    EXPECT_EQ(log.Log, "TCTC");
    Press(*form, kReturn, u"\r");
    EXPECT_EQ(log.Log, "TCTC");
    rtl::Free(edit);
}

TEST_F(Edit, TheCaretAfterSetText)
{
    struct Case {
        const char16_t* text;
        int caret;
    };
    // The caret was at 2, so after SetText it is the smaller of 2 and the new length: 2 for "xyz",
    // 1 for "q", 0 for "".
    const Case cases[] = { { u"xyz", 2 }, { u"q", 1 }, { u"", 0 } };
    auto form = ShowTestForm(100, 100, 300, 100);
    for (const Case& c : cases) {
        auto* edit = FocusedEdit(*form, u"abc", 2);
        edit->SetText(c.text);
        EXPECT_EQ(edit->GetCaretPosition(), c.caret) << rtl::ToUtf8(c.text);
        EXPECT_EQ(edit->GetSelStart(), c.caret);
        rtl::Free(edit);
    }
    auto* edit = FocusedEdit(*form, u"0123456789", 0);
    // Caret positions are clamped into 0..length: -3 gives 0 and 1000 gives 10.
    edit->SetCaretPosition(-3);
    EXPECT_EQ(edit->GetCaretPosition(), 0);
    edit->SetCaretPosition(1000);
    EXPECT_EQ(edit->GetCaretPosition(), 10);
    rtl::Free(edit);
}

TEST_F(Edit, FocusEntrySelectsAllUnlessReadOnly)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* other = FocusedEdit(*form);
    auto* edit = FocusedEdit(*form, u"abc", 1);
    // With AutoSelect back on, moving focus away and back selects all three characters.
    edit->SetAutoSelect(true);
    other->SetFocus();
    edit->SetFocus();
    EXPECT_EQ(edit->GetSelLength(), 3);
    other->SetFocus();
    edit->SetReadOnly(true);
    // The selection is cleared while the edit is read-only; a later focus entry leaves it empty,
    // and typing changes nothing.
    edit->ResetSelection();
    edit->SetFocus();
    EXPECT_EQ(edit->GetSelLength(), 0);
    Type(*form, u"z");
    EXPECT_EQ(edit->GetText(), u"abc");
    rtl::Free(edit);
    rtl::Free(other);
}

// ---- Mouse -------------------------------------------------------------------------------

TEST_F(Edit, ClicksPlaceTheCaretShiftExtendsDoubleClickSelectsAWordAndDraggingSelects)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit(*form, u"hello world", 0);
    // The edit's top of 10 plus half its height of 22 puts every click on the middle of the line.
    const float y = 10 + 11;
    // One pixel right of the left edge of character index, shifted by the edit's left of 10 into
    // form coordinates.
    auto at = [&](int index) { return 10 + edit->GetCharX(index) + 1; };

    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, at(3), y));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, at(3), y));
    EXPECT_EQ(edit->GetCaretPosition(), 3);
    EXPECT_EQ(edit->GetSelLength(), 0);

    // Shift extends the selection from the caret at 3 to the click at 8: start 3, length 5.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, at(8), y, 1, native::modShift));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, at(8), y, 1, native::modShift));
    EXPECT_EQ(edit->GetSelStart(), 3);
    EXPECT_EQ(edit->GetSelLength(), 5);

    // The double click is a plain down and up followed by a down with ClickCount 2; at(8) lies
    // inside "world", which spans 6 to 11.
    auto second = Mouse(*form, native::TInputKind::MouseDown, at(8), y);
    second.ClickCount = 2;
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, at(8), y));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, at(8), y));
    native::DispatchInput(second);
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, at(8), y));
    EXPECT_EQ(edit->GetSelText(), u"world");

    // Dragging from 1 to 4 selects three characters; past the right edge reaches the end.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseDown, at(1), y));
    // The move carries the button-1 modifier, so it counts as a drag; from 1 to 4 it selects
    // "ell".
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, at(4), y, 1, native::modButton1));
    EXPECT_EQ(edit->GetSelText(), u"ell");
    // X 290 lies past the edit's right edge at 210, so the drag selection runs to the end of the
    // text.
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseMove, 290, y, 1, native::modButton1));
    native::DispatchInput(Mouse(*form, native::TInputKind::MouseUp, 290, y));
    EXPECT_EQ(edit->GetSelText(), u"ello world");
    rtl::Free(edit);
}

// ---- Presentation ------------------------------------------------------------------------

TEST_F(Edit, TheTextLineOfA22PixelEdit)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit(*form);
    auto* content = edit->ContentElement();
    ASSERT_TRUE(content);
    // Zero margins and an empty StyledSettings mean only the chosen font and the 22-pixel height
    // decide the line layout.
    content->SetMargins({ 0, 0, 0, 0 });
    edit->SetStyledSettings(0);
    edit->SetTextFont({ u"Liberation Sans", 12, 0 });
    edit->SetHeight(22);
    edit->RealignContent();
    EXPECT_EQ(edit->TextHeight(), 14);
    EXPECT_EQ(edit->LineHeight(), 15);
    // 3.5 is (22 - 15) / 2, so the 15-pixel line sits centred in the 22-pixel edit.
    EXPECT_FLOAT_EQ(edit->LineTop(), 3.5f);
    rtl::Free(edit);
}

TEST_F(Edit, WithoutAContentElementTextAndCaretStillChange)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit(*form);
    // An unknown lookup name together with unregistering the default edit style leaves the edit
    // with no style and so no content element.
    edit->SetStyleLookup(u"nosuchstyle");
    fmx::TStyleManager::UnregisterStyle(u"Editstyle");
    edit->NeedStyleLookup();
    edit->ApplyStyleLookup();
    EXPECT_EQ(edit->ContentElement(), nullptr);
    Type(*form, u"abc");
    Press(*form, kLeft);
    EXPECT_EQ(edit->GetText(), u"abc");
    EXPECT_EQ(edit->GetCaretPosition(), 2);
    // Without a content element the character position is 0, yet text and caret still change and
    // the form still paints.
    EXPECT_EQ(edit->GetCharX(2), 0);
    EXPECT_TRUE(form->MakeScreenshot());
    rtl::Free(edit);
}

TEST_F(Edit, ALongTextScrollsToKeepTheCaretVisible)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit(*form);
    // Sixty letters cycling through a to z are far wider than 80 pixels, so End has to scroll.
    edit->SetWidth(80);
    rtl::String text;
    for (int i = 0; i < 60; ++i)
        text += char16_t(u'a' + i % 26);
    edit->SetText(text);
    Press(*form, kEnd);
    // FirstVisibleChar counts from 1, as Home bringing it back to 1 shows; after End it lies
    // further right.
    EXPECT_GT(edit->FirstVisibleChar(), 1);
    const rtl::TRectF content = edit->ContentRect();
    const float caretX = edit->GetCharX(edit->GetCaretPosition());
    EXPECT_GE(caretX, content.Left);
    EXPECT_LE(caretX, content.Right);
    Press(*form, kHome);
    EXPECT_EQ(edit->FirstVisibleChar(), 1);
    rtl::Free(edit);
}

TEST_F(Edit, PasswordWidthHitsAndRightAlignedBullets)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit(*form, u"abcd", 0);
    edit->SetPassword(true);
    EXPECT_EQ(edit->PasswordCharWidth(), 6);
    // Every bullet is 6 pixels wide whatever the character, so three bullets measure 18.
    EXPECT_EQ(edit->TextWidth(0, 3), 18);
    const float left = edit->ContentRect().Left;
    EXPECT_EQ(edit->GetPositionAtX(left + 1), 0);
    // 13 pixels in lands within the third bullet's span of 12 to 18, which gives position 2; far
    // past the end it clamps to 4.
    EXPECT_EQ(edit->GetPositionAtX(left + 13), 2);
    EXPECT_EQ(edit->GetPositionAtX(left + 500), 4);

    // Right-aligned bullets end at the content's right edge (less its padding).
    edit->SetTextAlign(fmx::TTextAlign::Trailing);
    // With trailing alignment the text end is the content's right edge less its right padding.
    const float right = edit->ContentRect().Right - edit->ContentElement()->GetPadding().Right;
    EXPECT_FLOAT_EQ(edit->GetCharX(4), right);
    auto shot = form->MakeScreenshot();
    const int y = int(10 + edit->LineTop() + edit->LineHeight() / 2);
    // Three pixels left of the text end is inside the last 6-pixel bullet; both pixel rows use the
    // middle of the line.
    const int lastBullet = int(10 + right - 3);
    EXPECT_NE(shot->GetPixel(lastBullet, y), 0xFFFFFFFFu) << "a bullet near the right edge";
    EXPECT_EQ(shot->GetPixel(int(10 + left + 4), y), 0xFFFFFFFFu) << "nothing at the left";
    rtl::Free(edit);
}

TEST_F(Edit, PaintedTextSelectionAndCaret)
{
    auto form = ShowTestForm(100, 100, 300, 60);
    auto* edit = FocusedEdit(*form, u"Lyrimax edit", 0);
    edit->SetSelStart(8);
    edit->SetSelLength(4);
    // Placing the caret at 12 keeps the selection 8 to 12, which the assertion confirms.
    edit->SetCaretPosition(12);
    ASSERT_EQ(edit->GetSelText(), u"edit");
    auto shot = form->MakeScreenshot();
    ASSERT_TRUE(shot);
    shot->SaveToFile(rtl::FromUtf8(LYRIMAX_TEST_OUTPUT "/edit_selection.png"));

    const rtl::TRectF content = edit->ContentRect();
    // Counts dark pixels over the content's rows between two x positions: a pixel counts when both
    // its low byte and its second byte are below 0x80. The 10 is the edit's offset on the form.
    auto inkIn = [&](float x0, float x1) {
        int ink = 0;
        for (int x = int(x0); x < int(x1); ++x)
            for (int y = int(content.Top); y < int(content.Bottom); ++y) {
                const fmx::TAlphaColor c = shot->GetPixel(10 + x, 10 + y);
                if ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80)
                    ++ink;
            }
        return ink;
    };
    // Characters 0 to 7 span "Lyrimax", which has to leave more than 20 dark pixels; the last 20
    // pixels of the content must have none.
    EXPECT_GT(inkIn(edit->GetCharX(0), edit->GetCharX(7)), 20) << "text ink in the content";
    EXPECT_EQ(inkIn(content.Right - 20, content.Right), 0) << "no ink past the text";
    // Between the glyphs of the selected word the selection colour shows over white.
    const int midY = int(10 + edit->LineTop() + 1);
    const fmx::TAlphaColor selected = shot->GetPixel(int(10 + edit->GetCharX(8) + 1), midY);
    // The third byte falls below 0xE0, so the pixel is not white, while the low byte stays above
    // 0xC0, so it is not dark ink.
    EXPECT_LT(selected & 0xFF0000, 0xE00000u) << std::hex << selected;
    EXPECT_GT(selected & 0xFF, 0xC0u) << std::hex << selected;
    // The caret: one dark column at the end of the text.
    const int caretX = int(10 + std::min(edit->GetCharX(12), content.Right - 1));
    const int caretY = int(10 + edit->LineTop() + 2);
    int darkest = 255;
    // The three columns around the caret allow for rounding; the darkest third byte among them
    // must be below 0x60.
    for (int x = caretX - 1; x <= caretX + 1; ++x)
        darkest = std::min(darkest, int(shot->GetPixel(x, caretY) >> 16 & 0xFF));
    EXPECT_LT(darkest, 0x60) << "the caret column";
    EXPECT_EQ(shot->GetPixel(caretX + 4, caretY), 0xFFFFFFFFu) << "white right of the caret";
    rtl::Free(edit);
}

// ---- Settings, start-up, VCL edit --------------------------------------------------------

TEST_F(Edit, SettingsDefaultsAndTheirError)
{
    TEditTextSettings settings(nullptr);
    EXPECT_FALSE(settings.GetWordWrap());
    EXPECT_EQ(settings.GetHorzAlign(), fmx::TTextAlign::Leading);
    EXPECT_EQ(settings.GetVertAlign(), fmx::TTextAlign::Center);
    rtl::TStringList notAnEdit;
    // Settings info for an object that is not an edit raises EArgumentException, whose message is
    // checked word for word.
    try {
        TEditSettingsInfo info(&notAnEdit, &TEditTextSettings::Create);
        FAIL() << "no exception";
    } catch (const rtl::EArgumentException& e) {
        EXPECT_EQ(e.Message(), u"You can use only the inheritors of class \"TFMXCustomEdit\"");
    }
    // Each of these enum names has ordinal 1 in its type.
    EXPECT_EQ(rtl::GetEnumValue(TypeInfoSelectionMode(), u"smTextSelection"), 1);
    EXPECT_EQ(rtl::GetEnumValue(TypeInfoSelectionPointType(), u"sptRight"), 1);
    EXPECT_EQ(rtl::GetEnumValue(TypeInfoNumValueType(), u"vtFloat"), 1);
}

TEST_F(Edit, StyledSettingsAreWrittenOnlyWhenTheyDifferFromTheDefault)
{
    auto plain = testsupport::Make<fmxedit::TEdit>(nullptr);
    auto vcl = testsupport::Make<TEdit>(nullptr);
    // The plain edit reports its StyledSettings as not stored, while the VCL edit starts with an
    // empty set that is stored.
    EXPECT_FALSE(plain->StyledSettingsStored());
    EXPECT_EQ(vcl->GetStyledSettings(), 0);
    EXPECT_TRUE(vcl->StyledSettingsStored());
}

TEST_F(Edit, TheVclEditsDefaultsCaseAndDigits)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    auto* edit = FocusedEdit<TEdit>(*form);
    // The bounds are set to the VCL defaults that the freshly made edit reports below.
    edit->SetBounds(10, 10, 121, 21);
    auto fresh = testsupport::Make<TEdit>(nullptr);
    EXPECT_EQ(fresh->GetWidth(), 121);
    EXPECT_EQ(fresh->GetHeight(), 21);
    EXPECT_TRUE(fresh->GetTabStop());
    EXPECT_EQ(fresh->GetPasswordChar(), 0);

    struct Case {
        TEditCharCase charCase;
        bool numbersOnly;
        const char16_t* typed;
        const char16_t* expect;
    };
    // Upper case maps ä to Ä and ß to a single S; numbers-only drops the letters and keeps "12".
    const Case cases[] = {
        { TEditCharCase::ecUpperCase, false, u"ab\u00e4\u00df", u"AB\u00c4S" },
        { TEditCharCase::ecLowerCase, false, u"AB\u00c4", u"ab\u00e4" },
        { TEditCharCase::ecNormal, true, u"a1b2", u"12" },
    };
    for (const Case& c : cases) {
        // Only the text is reset between cases, so numbers-only is still on when Backspace is
        // pressed afterwards.
        edit->SetText(u"");
        edit->SetCharCase(c.charCase);
        edit->SetNumbersOnly(c.numbersOnly);
        Type(*form, c.typed);
        EXPECT_EQ(edit->GetText(), rtl::String(c.expect));
    }
    Press(*form, kBackSpace, u"\b");
    EXPECT_EQ(edit->GetText(), u"1") << "backspace passes the digit filter";
    rtl::Free(edit);
}

TEST_F(Edit, AssigningSelTextReplacesAndKeepsTheSelection)
{
    auto edit = testsupport::Make<TEdit>(nullptr);
    edit->SetText(u"hello world");
    edit->SetSelStart(6);
    edit->SetSelLength(5);
    TEventLog log;
    log.Attach(*edit, false);
    // The six new characters replace "world", but the selection stays at 6 with length 5; only T
    // fires and C is left pending.
    edit->SetSelText(u"there!");
    EXPECT_EQ(edit->GetText(), u"hello there!");
    EXPECT_EQ(edit->GetSelStart(), 6);
    EXPECT_EQ(edit->GetSelLength(), 5);
    EXPECT_EQ(log.Log, "T");
    EXPECT_TRUE(edit->NeedChange());
}

// Each way of changing the text tells OnChangeTracking once, also with a selection that
// starts past the end of the text (it selects the characters that exist there: none).
TEST_F(Edit, EveryTextChangeIsTrackedOnceAndASelectionPastTheTextSelectsNothing)
{
    struct Case {
        const char* Name;
        int SelStart;
        int SelLength;
        // Caret -1 means the caret is not checked; the two SelText cases use it.
        std::function<void(testsupport::TTestForm&, TEdit&)> Change;
        const char16_t* Text;
        int Caret;
        size_t Tracked;
    };
    // A selection past the end inserts at the end, as with "abcx" and caret 4, while Delete and
    // Backspace there remove nothing and raise no T.
    const Case cases[] = {
        { "typing over a selection", 1, 1, [this](auto& form, auto&) { Type(form, u"x"); }, u"axc", 2, 1 },
        { "typing past the text", 10, 2, [this](auto& form, auto&) { Type(form, u"x"); }, u"abcx", 4, 1 },
        { "pasting", 0, 2, [this](auto& form, auto&) { Press(form, 'v', u"", native::modControl); }, u"pqc", 2, 1 },
        { "pasting past the text", 7, 1, [this](auto& form, auto&) { Press(form, 'v', u"", native::modControl); },
          u"abcpq", 5, 1 },
        { "assigning SelText", 1, 2, [](auto&, TEdit& edit) { edit.SetSelText(u"yz"); }, u"ayz", -1, 1 },
        { "assigning SelText past the text", 5, 3, [](auto&, TEdit& edit) { edit.SetSelText(u"yz"); }, u"abcyz", -1,
          1 },
        { "Delete past the text", 10, 2, [this](auto& form, auto&) { Press(form, kDelete); }, u"abc", 3, 0 },
        { "Backspace past the text", 10, 2, [this](auto& form, auto&) { Press(form, kBackSpace); }, u"abc", 3, 0 },
    };
    auto form = ShowTestForm(100, 100, 300, 100);
    Clipboard.Has = true;
    Clipboard.Text = u"pq";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* edit = FocusedEdit<TEdit>(*form, u"abc", 0);
        edit->SetSelStart(c.SelStart);
        edit->SetSelLength(c.SelLength);
        // The expected selected text clamps the start to the length 3, so a start of 10 reads
        // substr(3, 2), which is empty.
        EXPECT_EQ(edit->GetSelText(), rtl::String(u"abc").substr(std::min(c.SelStart, 3), size_t(c.SelLength)));
        TEventLog log;
        log.Attach(*edit, false);
        c.Change(*form, *edit);
        EXPECT_EQ(edit->GetText(), rtl::String(c.Text));
        if (c.Caret >= 0) {
            EXPECT_EQ(edit->GetCaretPosition(), c.Caret);
        }
        EXPECT_EQ(size_t(std::count(log.Log.begin(), log.Log.end(), 'T')), c.Tracked) << log.Log;
        rtl::Free(edit);
    }
}

TEST(Words, RunsOfLettersAndDigits)
{
    struct Case {
        const char16_t* text;
        int index;
        bool found;
        int first;
        int last;
    };
    const Case cases[] = {
        { u"ab cd", 0, true, 0, 1 },
        { u"ab cd", 2, false, 0, 0 },
        { u"ab cd", 4, true, 3, 4 },
        { u"x\U0001D400y z", 2, true, 0, 3 },   // a mathematical letter outside the basic plane
        { u"S\u00e4tze.", 5, false, 0, 0 },
        { u"", 0, false, 0, 0 },
    };
    for (const Case& c : cases) {
        int first = 0;
        int last = 0;
        // first and last are inclusive bounds of the run of letters and digits at index; a space
        // or '.' there, or an empty text, gives false.
        EXPECT_EQ(rtl::FindWordBound(c.text, c.index, first, last), c.found) << rtl::ToUtf8(c.text);
        if (c.found) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
    }
    EXPECT_EQ(rtl::PrevWordBegin(u"ab cd", 5), 3);
    EXPECT_EQ(rtl::PrevWordBegin(u"ab cd", 3), 0);
    EXPECT_EQ(rtl::NextWordBegin(u"ab cd", 0), 3);
    // From the start of the last word, the next word begin is the text end at 5; from past the end
    // it is -1.
    EXPECT_EQ(rtl::NextWordBegin(u"ab cd", 3), 5);
    EXPECT_EQ(rtl::NextWordBegin(u"ab", 9), -1);
}

// ---- Data binding ------------------------------------------------------------------------

TEST_F(Edit, LinksAreAskedBeforeChangesAndToldOfCommits)
{
    using testsupport::TObserverLog;
    using F = testsupport::TTestForm;
    using E = TFMXCustomEdit;
    using Steps = std::function<void(F& form, E& edit)>;
    struct Case {
        const char* name;
        bool allowEdit;
        const char16_t* invalid;
        Steps steps;
        const char16_t* expectText;
        TObserverLog expected;
    };
    // The link and the value observer write into one log, so each expected list fixes the order of
    // calls across both of them.
    const TObserverLog modified { "link.Edit", "link.Modified", "value.ValueModified" };
    const TObserverLog refused { "link.Edit", "link.Reset" };
    const Case cases[] = {
        { "a typed letter", true, u"", [&](F& f, E&) { Type(f, u"s"); }, u"Psalms", modified },
        { "a typed letter the link refuses", false, u"", [&](F& f, E&) { Type(f, u"s"); }, u"Psalm", refused },
        { "a character the field does not take", true, u"7", [&](F& f, E&) { Type(f, u"7"); }, u"Psalm", {} },
        // The key asks first, then its character #8 asks twice (once whether it may
        // delete, once whether it may change the text).
        { "Backspace", true, u"", [&](F& f, E&) { Press(f, kBackSpace); }, u"Psal",
          { "link.Edit", "link.Modified", "value.ValueModified", "link.Edit", "link.Edit", "link.Modified",
              "value.ValueModified" } },
        { "Backspace refused", false, u"", [&](F& f, E&) { Press(f, kBackSpace); }, u"Psalm",
          { "link.Edit", "link.Reset", "link.Edit", "link.Reset" } },
        { "Ctrl+V", true, u"", [&](F& f, E&) { Press(f, 'v', u"", native::modControl); }, u"Psalm 23", modified },
        { "Ctrl+V refused", false, u"", [&](F& f, E&) { Press(f, 'v', u"", native::modControl); }, u"Psalm",
          refused },
        { "Cut refused", false, u"", [&](F&, E& e) { e.SelectAll(); e.CutToClipboard(); }, u"Psalm", refused },
        // The character #13 that follows is a key press like any other for the value.
        { "Return commits", true, u"", [&](F& f, E&) { Press(f, kReturn); }, u"Psalm",
          { "link.Update", "value.ValueUpdate", "value.ValueModified" } },
        { "Ctrl+Z drops the edit", true, u"", [&](F& f, E&) { Press(f, 'z', u"", native::modControl); }, u"Psalm",
          { "link.Reset", "value.ValueUpdate" } },
        { "leaving commits", true, u"", [&](F& f, E&) { FocusedEdit(f); }, u"Psalm",
          { "link.Update", "value.ValueUpdate" } },
    };
    auto form = ShowTestForm(100, 100, 300, 100);
    Clipboard.Has = true;
    // The leading space makes Ctrl+V at the end of "Psalm" give "Psalm 23".
    Clipboard.Text = u" 23";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* edit = FocusedEdit(*form, u"Psalm", 5);
        TObserverLog log;
        auto link = std::make_shared<testsupport::TTestEditLink>(log);
        auto value = std::make_shared<testsupport::TTestValueObserver>(log);
        link->AllowEdit = c.allowEdit;
        link->Invalid = c.invalid;
        // Both observers are registered before the steps run and under separate IDs, one as the
        // edit link and one as the control value.
        edit->Observers().AddObserver(rtl::TObserverMapping::EditLinkID, link);
        edit->Observers().AddObserver(rtl::TObserverMapping::ControlValueID, value);
        c.steps(*form, *edit);
        EXPECT_EQ(edit->GetText(), rtl::String(c.expectText));
        EXPECT_EQ(log, c.expected);
        rtl::Free(edit);
    }
}

TEST_F(Edit, AReadOnlyLinkMakesTheEditReadOnlyWhileItIsOn)
{
    auto form = ShowTestForm(100, 100, 300, 100);
    // The log is shared across the cases and never checked; this test looks only at the read-only
    // state and the text.
    testsupport::TObserverLog log;
    struct Case {
        const char* name;
        bool ownReadOnly;
        bool linkReadOnly;
        bool whileOn;
    };
    const Case cases[] = {
        { "a read-only link", false, true, true },
        { "a writable link", false, false, false },
        { "a read-only edit keeps its own", true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* edit = FocusedEdit(*form, u"Psalm", 5);
        edit->SetReadOnly(c.ownReadOnly);
        auto link = std::make_shared<testsupport::TTestEditLink>(log);
        link->ReadOnly = c.linkReadOnly;
        edit->Observers().AddObserver(rtl::TObserverMapping::EditLinkID, link);
        // Switching the link on makes the edit read-only if either the link or the edit itself is
        // read-only; switching it off restores the edit's own setting.
        link->SetActive(true);
        EXPECT_EQ(edit->GetReadOnly(), c.whileOn);
        Type(*form, u"s");
        EXPECT_EQ(edit->GetText(), rtl::String(c.whileOn ? u"Psalm" : u"Psalms"));
        link->SetActive(false);
        EXPECT_EQ(edit->GetReadOnly(), c.ownReadOnly);
        // Freed while the link is on: switching it off later reaches no edit.
        link->SetActive(true);
        // Freeing the edit while the link is on must detach it, so the later switch-off finds no
        // toggle to run.
        rtl::Free(edit);
        link->SetActive(false);
        EXPECT_FALSE(link->HasToggle());
    }
}
