// The auto-complete edit's own completion: matches from its list and from folders read in
// the background, and the drop-down under the edit with its keys.
#include "KWComponents/ACCompletion.h"
#include "KWComponents/KWAutoCompleteEdit.h"
#include "KWComponents/KWUnits.h"
#include "platform/fmx/Forms.h"
#include "platform/native/CompletionPopup.h"
#include "platform/native/Input.h"
#include "tests/TempFolder.h"
#include "tests/KWComponents/KWUnitsTest.h"
#include "tests/native/GtkInput.h"
#include "tests/native/TestDisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

using namespace kwcomponents;

namespace {

// A folder tree shaped like a user's song folders.
struct TSongTree {
    lyrimax::test::TempFolder Root;
    TSongTree()
    {
        for (const char* folder : { "Lieder", "noten", "\xC3\x96lberg", ".versteckt" })
            std::filesystem::create_directory(Root.Path() / folder);
        Root.Write("liedtexte.txt", "Gro\xC3\x9F" "er Gott\n");
        Root.Write("Lob und Dank.sng", "#Title=Lob und Dank\n");
        Root.Write(".hidden.txt", "");
    }
};

// Runs the main loop until the condition holds; the deadline only ends a hang.
template <class Condition>
bool PumpUntil(Condition condition)
{
    return testsupport::RunLoopUntil(condition, 20000);
}

struct TAnswers {
    std::vector<rtl::String> Texts;
    std::vector<std::vector<rtl::String>> Matches;
};

void Listen(TACCompletion& completion, TAnswers& answers)
{
    completion.OnMatches = [&answers](const rtl::String& text, const std::vector<rtl::String>& matches) {
        answers.Texts.push_back(text);
        answers.Matches.push_back(matches);
    };
}

}

// Each case names the parts after the root, so one table holds for whatever temporary folder the
// tree gets. Expected lists are sorted without regard to case, and folders end in "/". For
// example, typing root + "li" gives "Lieder/" before "liedtexte.txt".
TEST(Completion, FolderEntriesMatchTheTypedRestAsFullPaths)
{
    TSongTree tree;
    const rtl::String root = tree.Root.Text() + u"/";
    struct Case {
        const char* name;
        TACSource source;
        rtl::String text;
        std::vector<rtl::String> expect;   // names after the root
    };
    const Case cases[] = {
        { "case does not matter", TACSource::acsShell, root + u"li", { u"Lieder/", u"liedtexte.txt" } },
        { "the whole folder, no dot-names", TACSource::acsShell, root,
            { u"Lieder/", u"liedtexte.txt", u"Lob und Dank.sng", u"noten/", u"\u00D6lberg/" } },
        { "dot-names when typed", TACSource::acsShell, root + u".", { u".hidden.txt", u".versteckt/" } },
        { "folders only", TACSource::acsShellFolders, root, { u"Lieder/", u"noten/", u"\u00D6lberg/" } },
        { "accented, without regard to case", TACSource::acsShell, root + u"\u00F6l", { u"\u00D6lberg/" } },
        { "nothing begins so", TACSource::acsShell, root + u"x", {} },
        { "a relative text", TACSource::acsShell, u"Lieder/", {} },
        { "a file is no folder", TACSource::acsShell, root + u"liedtexte.txt/x", {} },
        { "a folder that cannot be read", TACSource::acsShell, u"/nonexistent-lyrimax-folder/a", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh completion and answer list per case, so an answer that arrives late can't be
        // counted against the next case.
        TACCompletion completion;
        TAnswers answers;
        Listen(completion, answers);
        completion.SetSource(c.source, nullptr);
        completion.Request(c.text);
        // Folder sources answer from the main loop, not inside Request. Cases that find nothing
        // must still send one answer, with an empty list, or this wait fails.
        ASSERT_TRUE(PumpUntil([&] { return !answers.Texts.empty(); }));
        // The answer carries the text it was asked for, which is how a listener can tell which
        // request a list belongs to.
        EXPECT_EQ(answers.Texts.front(), c.text);
        std::vector<rtl::String> expect;
        for (const rtl::String& name : c.expect)
            expect.push_back(root + name);
        EXPECT_EQ(answers.Matches.front(), expect);
    }
}

TEST(Completion, ListEntriesAndANewerRequestReplacingAnOlderOne)
{
    rtl::TStringList list;
    for (const char16_t* s : { u"Gemeinde", u"gemeinsam", u"Lob" })
        list.Add(s);
    TACCompletion completion;
    TAnswers answers;
    Listen(completion, answers);
    completion.SetSource(TACSource::acsList, &list);
    completion.Request(u"gem");
    completion.Request(u"");
    // No pumping happens before this check, so the list source must answer inside each Request
    // call. That means two answers here, one per request.
    ASSERT_EQ(answers.Matches.size(), 2u);
    // Matching ignores case and keeps the list's order; "Lob" is left out because it does not
    // begin with "gem".
    EXPECT_EQ(answers.Matches[0], (std::vector<rtl::String> { u"Gemeinde", u"gemeinsam" }));
    // An empty text is answered with no entries, not with the whole list.
    EXPECT_TRUE(answers.Matches[1].empty());

    // Only the last of two folder requests is answered.
    TSongTree tree;
    const rtl::String root = tree.Root.Text() + u"/";
    // Clears the list answers so the folder check below sees only its own.
    answers = {};
    completion.SetSource(TACSource::acsShell, nullptr);
    completion.Request(root + u"l");
    completion.Request(root + u"n");
    // Waiting on Pending rather than on an answer also catches a late answer to the first request.
    // Exactly one answer for root + "n" shows that the "l" request was dropped.
    ASSERT_TRUE(PumpUntil([&] { return !completion.Pending(); }));
    ASSERT_EQ(answers.Texts, std::vector<rtl::String> { root + u"n" });
    EXPECT_EQ(answers.Matches.front(), std::vector<rtl::String> { root + u"noten/" });
}

namespace {

// A form holding the auto-complete edit, which reads folders, and a plain edit that exists only to
// take focus away from it.
class CompletionDropDown : public testsupport::KWUnitsTest {
protected:
    void SetUp() override
    {
        KWUnitsTest::SetUp();
        FForm = ShowTestForm(100, 100, 400, 200);
        FEdit = rtl::New<TACEdit>(nullptr);
        FEdit->SetParent(FForm.get());
        // The height of 22 is the edit's bottom edge, which the first drop-down test converts to
        // screen coordinates.
        FEdit->SetBounds(10, 10, 300, 22);
        FEdit->SetACSource(TACSource::acsShell);
        FOther = rtl::New<vlmac::TEdit>(nullptr);
        FOther->SetParent(FForm.get());
        FOther->SetBounds(10, 60, 300, 22);
        FEdit->SetFocus();
    }
    void TearDown() override
    {
        FForm.reset();
        KWUnitsTest::TearDown();
    }
    // Sends a key down and up through the native input path, so the edit reacts as to a real
    // keystroke. The text is the character the key produces, empty for keys such as Down.
    void Press(uint32_t keyValue, rtl::String text = u"")
    {
        native::DispatchInput(Key(*FForm, native::TInputKind::KeyDown, keyValue, text));
        native::DispatchInput(Key(*FForm, native::TInputKind::KeyUp, keyValue, text));
    }
    // Puts the text before the last character in the edit and types that one.
    void Type(const rtl::String& text)
    {
        // For example, FRoot + "l" puts FRoot in the edit with the caret at its end, then presses
        // "l". The text must not be empty, because substr and back need a last character.
        FEdit->SetText(text.substr(0, text.size() - 1));
        FEdit->SetCaretPosition(int(text.size()) - 1);
        Press(text.back(), text.substr(text.size() - 1));
    }
    // Matches come from a background folder read, so the drop-down only opens after the main loop
    // has run.
    bool DroppedDown() { return PumpUntil([&] { return FEdit->DroppedDown(); }); }

    // FTree must be declared before FRoot, because members are initialised in declaration order
    // and FRoot is built from FTree's folder.
    TSongTree FTree;
    rtl::String FRoot = FTree.Root.Text() + u"/";
    // TearDown releases the form before the units are finalised.
    testsupport::TOwned<testsupport::TTestForm> FForm;
    TACEdit* FEdit = nullptr;
    vlmac::TEdit* FOther = nullptr;
};

}

TEST_F(CompletionDropDown, TypingShowsTheMatchesUnderTheEditAndDownReturnTakesOne)
{
    Type(FRoot + u"l");
    ASSERT_TRUE(DroppedDown());
    native::TCompletionPopup& dropDown = *FEdit->DropDown();
    // Three entries begin with "l" without regard to case: "Lieder/", "liedtexte.txt" and "Lob und
    // Dank.sng".
    EXPECT_EQ(dropDown.Count(), 3);
    // At -1 no entry is current, which is why the edit still holds the typed text.
    EXPECT_EQ(dropDown.Current(), -1);
    EXPECT_EQ(FEdit->GetText(), FRoot + u"l") << "suggesting changes nothing";
    const fmx::TPointF bottom = FEdit->LocalToScreen({ 0, 22 });
    // The list's top edge must lie within one pixel of the edit's bottom-left corner on screen.
    EXPECT_NEAR(dropDown.Bounds().Top, bottom.Y, 1);

    Press(0xff54);   // Down
    EXPECT_EQ(dropDown.Current(), 0);
    EXPECT_EQ(FEdit->GetText(), FRoot + u"Lieder/");
    Press(0xff54);
    EXPECT_EQ(FEdit->GetText(), FRoot + u"liedtexte.txt");
    Press(0xff0d, u"\r");   // Return
    EXPECT_FALSE(FEdit->DroppedDown());
    EXPECT_EQ(FEdit->GetText(), FRoot + u"liedtexte.txt");
    // After Return the caret sits after the last character of the taken entry.
    EXPECT_EQ(FEdit->GetSelStart(), int(FEdit->GetText().size()));
}

namespace {

// Derives from rtl::TObject so that a TNotifyEvent can be bound to its Tracking method.
struct TTrackingCount : rtl::TObject {
    int Count = 0;
    void Tracking(rtl::TObject*) { ++Count; }
};

}

TEST_F(CompletionDropDown, AnEntryTakenByTheKeysOrAClickIsOneTrackedChange)
{
    TTrackingCount tracked;
    FEdit->SetOnChangeTracking(rtl::TNotifyEvent(&tracked, &TTrackingCount::Tracking));
    Type(FRoot + u"l");
    ASSERT_TRUE(DroppedDown());
    // Reset after typing, so that only the changes made by choosing an entry are counted.
    tracked.Count = 0;
    Press(0xff54);   // Down: the edit shows the entry
    EXPECT_EQ(FEdit->GetText(), FRoot + u"Lieder/");
    EXPECT_EQ(tracked.Count, 1);
    Press(0xff0d, u"\r");   // Return takes it: the text stays
    EXPECT_FALSE(FEdit->DroppedDown());
    EXPECT_EQ(FEdit->GetText(), FRoot + u"Lieder/");
    // Return keeps the text Down already showed and adds no second tracked change.
    EXPECT_EQ(tracked.Count, 1);

    Type(FRoot + u"l");
    ASSERT_TRUE(DroppedDown());
    tracked.Count = 0;
    // Row 1 is the second match, "liedtexte.txt".
    testsupport::ClickGtkTreeRow(GTK_TREE_VIEW(FEdit->DropDown()->GtkView()), 1);
    EXPECT_FALSE(FEdit->DroppedDown());
    EXPECT_EQ(FEdit->GetText(), FRoot + u"liedtexte.txt");
    EXPECT_EQ(tracked.Count, 1);
}

TEST_F(CompletionDropDown, EscapeFocusLossNoMatchAndSwitchingOffCloseIt)
{
    Type(FRoot + u"l");
    ASSERT_TRUE(DroppedDown());
    // Down makes an entry current and shows it in the edit, so Escape has text to restore.
    Press(0xff54);
    Press(0xff1b, u"\x1b");   // Escape
    EXPECT_FALSE(FEdit->DroppedDown());
    EXPECT_EQ(FEdit->GetText(), FRoot + u"l") << "the typed text again";

    Type(FRoot + u"n");
    ASSERT_TRUE(DroppedDown());
    // Moving focus to the other edit is enough to close the drop-down.
    FOther->SetFocus();
    EXPECT_FALSE(FEdit->DroppedDown());

    FEdit->SetFocus();
    Type(FRoot + u"n");
    ASSERT_TRUE(DroppedDown());
    Press('q', u"q");
    // The drop-down closes only when the answer for "nq" comes back empty, so the test waits for
    // the request to finish first.
    ASSERT_TRUE(PumpUntil([&] { return !FEdit->Completion()->Pending(); }));
    EXPECT_FALSE(FEdit->DroppedDown());
    EXPECT_EQ(FEdit->GetText(), FRoot + u"nq");

    // Switched off, it closes and looks for nothing.
    Type(FRoot + u"n");
    ASSERT_TRUE(DroppedDown());
    // Switching off closes the drop-down at once.
    FEdit->SetACEnabled(false);
    EXPECT_FALSE(FEdit->DroppedDown());
    Type(FRoot + u"l");
    // Typing while switched off starts no request.
    EXPECT_FALSE(FEdit->Completion()->Pending());
}

TEST_F(CompletionDropDown, AutoAppendSelectsTheRestOfTheFirstMatch)
{
    FEdit->SetACOptions(acAutoAppend);
    Type(FRoot + u"no");
    // The appended text arrives with the background answer, so the test pumps until it shows.
    ASSERT_TRUE(PumpUntil([&] { return FEdit->GetText() == FRoot + u"noten/"; }));
    // The selection begins where the typed "no" ends. Its length of 4 is the "ten/" that "noten/"
    // adds.
    EXPECT_EQ(FEdit->GetSelStart(), int((FRoot + u"no").size()));
    EXPECT_EQ(FEdit->GetSelLength(), 4);
    EXPECT_FALSE(FEdit->DroppedDown()) << "no drop-down without acAutoSuggest";
}

namespace {

// Reads the screen back from the X server: the suite runs alone on its display.
class CompletionDropDownOnScreen : public CompletionDropDown {
protected:
    // The screen's pixels in the rectangle, saved as a picture in the build folder.
    static GdkPixbuf* Grab(const rtl::TRect& r, const char* name)
    {
        // May return null, for example when the rectangle lies off the screen. Each grab is also
        // saved as a PNG for inspection.
        GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.Left, r.Top, r.Width(), r.Height());
        if (pixels)
            gdk_pixbuf_save(pixels, (std::string(LYRIMAX_TEST_OUTPUT "/") + name).c_str(), "png", nullptr, nullptr);
        return pixels;
    }
    // Whether a pixel of the row band (y from top to bottom) is dark ink or a strong blue.
    static bool Has(GdkPixbuf* pixels, int top, int bottom, bool blue)
    {
        // Rows can be padded, so a pixel is found at y times the row stride plus x times the
        // channel count, not from the width.
        const int channels = gdk_pixbuf_get_n_channels(pixels);
        const int stride = gdk_pixbuf_get_rowstride(pixels);
        const guchar* data = gdk_pixbuf_get_pixels(pixels);
        // The band is clamped to the picture's rows, so a bottom beyond the grab is harmless.
        for (int y = std::max(top, 0); y < std::min(bottom, gdk_pixbuf_get_height(pixels)); ++y)
            for (int x = 0; x < gdk_pixbuf_get_width(pixels); ++x) {
                const guchar* p = data + y * stride + x * channels;
                // Channels 0 to 2 are red, green and blue. "Blue" needs blue above 150 with red
                // below 120; "dark" needs all three below 90.
                if (blue ? (p[2] > 150 && p[0] < 120) : (p[0] < 90 && p[1] < 90 && p[2] < 90))
                    return true;
            }
        return false;
    }
};

}

TEST_F(CompletionDropDownOnScreen, TheDropDownListsTheMatchesAndShowsTheCurrentOne)
{
    Type(FRoot + u"l");
    ASSERT_TRUE(DroppedDown());
    native::TCompletionPopup& dropDown = *FEdit->DropDown();
    // Taken once, so every later grab reads the same screen rectangle even while the list is
    // repainted.
    const rtl::TRect bounds = dropDown.Bounds();
    // Shown once the window system has drawn the entries' text where the list was put.
    const auto shows = [&](const char* name, int bottom, bool blue) {
        return PumpUntil([&] {
            GdkPixbuf* pixels = Grab(bounds, name);
            const bool found = pixels && Has(pixels, 0, bottom, blue);
            if (pixels)
                g_object_unref(pixels);
            return found;
        });
    };
    EXPECT_TRUE(shows("completion-dropdown.png", bounds.Height(), false)) << "the entries' text";
    Press(0xff54);
    // After Down the first entry is current, so its highlight must appear in the upper half of the
    // list.
    EXPECT_TRUE(shows("completion-dropdown-current.png", bounds.Height() / 2, true)) << "the current entry";
}
