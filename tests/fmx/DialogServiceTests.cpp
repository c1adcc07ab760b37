// The platform's dialog service and its open and save dialogs, answered through the
// test responder.
#include "platform/fmx/Consts.h"
#include "platform/fmx/Dialogs.h"
#include "platform/rtl/Classes.h"
#include "tests/TempFolder.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/DialogUserSteps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace fmx;
using native::TDialogAnswer;
using native::TDialogDescription;
using testsupport::TScopedDialogScript;

namespace {

using TLabels = std::vector<std::pair<std::string, int>>;

// Flattens the buttons into (UTF-8 label, response) pairs in the order the dialog lists them, so a
// whole button row compares in one EXPECT_EQ.
TLabels labelsOf(const TDialogDescription& d)
{
    TLabels result;
    for (const auto& button : d.Buttons)
        result.emplace_back(rtl::ToUtf8(button.Label), button.Response);
    return result;
}

// Copies the string list into a vector so it can be compared with EXPECT_EQ.
std::vector<rtl::String> filesOf(const rtl::TStringList& list)
{
    std::vector<rtl::String> result;
    for (int i = 0; i < list.Count(); ++i)
        result.push_back(list[i]);
    return result;
}

class DialogService : public testsupport::PlatformTest {
protected:
    // A fixed application title makes dialogs without their own title predictable; TearDown puts
    // the saved title back.
    void SetUp() override
    {
        PlatformTest::SetUp();
        FTitle = Application().GetTitle();
        Application().SetTitle(u"Lyrimax test");
    }
    void TearDown() override
    {
        Application().SetTitle(FTitle);
        PlatformTest::TearDown();
    }
    // Every test reaches the dialog service through the platform service registry under
    // kDialogServiceName.
    static IFMXDialogService& Service()
    {
        return PlatformServices().Require<IFMXDialogService>(kDialogServiceName);
    }

private:
    rtl::String FTitle;
};

}

TEST_F(DialogService, MessageDialogsShowTitleKindAndButtonsInButtonOrder)
{
    using enum TMsgDlgBtn;
    using K = native::TMessageKind;
    struct Case {
        TMsgDlgType Type;
        TMsgDlgButtons Buttons;
        const char16_t* Title;
        K Kind;
        TLabels Labels;
        int Default;
        int Answer;
    };
    // The order of the button set does not matter ({mbNo, mbYes} and {mbYes, mbNo} both list Yes
    // then No). The default response is that of the mbOK button passed in, or 0 when the set has
    // no OK. mtCustom takes the application title.
    const Case cases[] = {
        { TMsgDlgType::mtConfirmation, { mbNo, mbYes }, u"Confirm", K::Question, { { "_Yes", 6 }, { "_No", 7 } }, 0, 6 },
        { TMsgDlgType::mtConfirmation, { mbYes, mbNo }, u"Confirm", K::Question, { { "_Yes", 6 }, { "_No", 7 } }, 0, 7 },
        { TMsgDlgType::mtError, { mbCancel, mbOK }, u"Error", K::Error, { { "OK", 1 }, { "Cancel", 2 } }, 1, 1 },
        { TMsgDlgType::mtWarning, { mbIgnore, mbRetry, mbAbort }, u"Warning", K::Warning,
          { { "_Abort", 3 }, { "_Retry", 4 }, { "_Ignore", 5 } }, 0, 4 },
        { TMsgDlgType::mtInformation, { mbYesToAll, mbNoToAll, mbAll, mbNo, mbYes }, u"Information", K::Info,
          { { "_Yes", 6 }, { "_No", 7 }, { "_All", 12 }, { "N_o to All", 13 }, { "Yes to _All", 14 } }, 0, 13 },
        { TMsgDlgType::mtCustom, { mbClose, mbHelp, mbOK }, u"Lyrimax test", K::Other,
          { { "OK", 1 }, { "_Help", 0 }, { "_Close", 8 } }, 1, 8 },
    };
    // Each Expect or ExpectResponse supplies the answer for one dialog request; the answer given
    // comes back as MessageDialog's result.
    TScopedDialogScript script;
    for (const Case& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.Title));
        script.Expect([&](const TDialogDescription& d) {
            EXPECT_EQ(d.Title, c.Title);
            EXPECT_EQ(d.MessageKind, c.Kind);
            EXPECT_EQ(d.Text, u"Go on?");
            EXPECT_EQ(labelsOf(d), c.Labels);
            EXPECT_EQ(d.DefaultResponse, c.Default);
            return TDialogAnswer { c.Answer };
        });
        EXPECT_EQ(Service().MessageDialog(u"Go on?", c.Type, c.Buttons, mbOK, -1, -1, 0, u""), c.Answer);
    }
    // Closing the window answers mrCancel, whatever the buttons.
    script.ExpectResponse(native::kResponseDeleteEvent);
    EXPECT_EQ(Service().MessageDialog(u"Go on?", TMsgDlgType::mtConfirmation, { mbYes, mbNo }, mbOK, -1, -1, 0, u""),
              mrCancel);
}

TEST_F(DialogService, TranslatedCaptionsReachTheDialog)
{
    SMsgDlgConfirm.Bind(u"Bestätigung");
    // The '&' marking an access key in a caption reaches the dialog as '_', so "&Ja" becomes
    // "_Ja".
    SMsgDlgYes.Bind(u"&Ja");
    SMsgDlgNo.Bind(u"&Nein");
    TScopedDialogScript script;
    script.Expect([](const TDialogDescription& d) {
        EXPECT_EQ(d.Title, u"Bestätigung");
        EXPECT_EQ(labelsOf(d), (TLabels { { "_Ja", 6 }, { "_Nein", 7 } }));
        return TDialogAnswer { 7 };
    });
    int answer = Service().MessageDialog(u"?", TMsgDlgType::mtConfirmation, { TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo },
                                         TMsgDlgBtn::mbOK, -1, -1, 0, u"");
    // The bound captions are reset right after the call so later tests see the default ones.
    SMsgDlgConfirm.Reset();
    SMsgDlgYes.Reset();
    SMsgDlgNo.Reset();
    // The response 7 given to the No button comes back as mrNo.
    EXPECT_EQ(answer, mrNo);
}

TEST_F(DialogService, ShowMessageAndTheExceptionBoxHaveOneOK)
{
    TScopedDialogScript script;
    script.Expect([](const TDialogDescription& d) {
        EXPECT_EQ(d.Title, u"Lyrimax test");
        EXPECT_EQ(d.MessageKind, native::TMessageKind::Info);
        EXPECT_EQ(d.Text, u"Import finished.");
        EXPECT_EQ(labelsOf(d), (TLabels { { "OK", 1 } }));
        return TDialogAnswer { 1 };
    });
    Service().ShowMessage(u"Import finished.");

    // The application's exception box, with its own look: an error with the title.
    script.Expect([](const TDialogDescription& d) {
        EXPECT_EQ(d.Title, u"Lyrimax test");
        EXPECT_EQ(d.MessageKind, native::TMessageKind::Error);
        EXPECT_EQ(d.Text, u"Disk full.");
        // The exception box labels its button "_OK", unlike the plain "OK" of ShowMessage.
        EXPECT_EQ(labelsOf(d), (TLabels { { "_OK", 1 } }));
        return TDialogAnswer { 1 };
    });
    // SetExceptionDisplay returns the display in place, which is restored after the call; with
    // nullptr installed, ShowException produces the error dialog expected above.
    TShowExceptionProc recorder = TApplication::SetExceptionDisplay(nullptr);
    // The exception text "Disk full" reaches the dialog with a full stop added.
    Application().ShowException(rtl::Exception(u"Disk full"));
    TApplication::SetExceptionDisplay(recorder);
    EXPECT_EQ(script.Requests().size(), 2u);
}

// ---- Open and save dialogs --------------------------------------------------------------

namespace {

// A display name and its ';'-separated patterns, split by '|'; the patterns are given in a
// different order from the one the name lists.
constexpr const char16_t* kConverterFilter = u"Song files (*.rtf; *.ppl; *.xml, *.foil, *)|*.xml;*.foil;*.rtf;*.ppl;*";

}

TEST_F(DialogService, FiltersAreOfferedWithoutRegardToCaseAndTheChosenOneIsKept)
{
    lyrimax::test::TempFolder folder;
    rtl::String song = folder.Write("SONG.XML", "<song/>");
    folder.Write("notes.txt", "x");
    auto dialog = testsupport::Make<TOpenDialog>(nullptr);
    // The middle pair has no patterns and is left out; the index still counts it.
    dialog->SetFilter(rtl::String(kConverterFilter) + u"|No patterns||XML files|*.xml");
    // Index 3 counts pairs from 1 and picks "XML files"; with the empty pair left out it is
    // offered as filter 1, counting from 0.
    dialog->SetFilterIndex(3);
    dialog->SetInitialDir(folder.Text());

    TScopedDialogScript script;
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.Action, native::TChooserAction::Open);
        EXPECT_FALSE(d.MultiSelect);
        EXPECT_EQ(d.CurrentFolder, folder.Text());
        EXPECT_TRUE(native::SaveDialogSnapshot(LYRIMAX_TEST_OUTPUT "/open_dialog.png"));
        if (d.Filters.size() == 2) {
            EXPECT_EQ(d.Filters[0].Name, u"Song files (*.rtf; *.ppl; *.xml, *.foil, *)");
            // Each letter becomes a bracket of both cases, so "*.xml" also matches SONG.XML.
            EXPECT_EQ(d.Filters[0].Patterns,
                      (std::vector<rtl::String> { u"*.[xX][mM][lL]", u"*.[fF][oO][iI][lL]", u"*.[rR][tT][fF]",
                                                  u"*.[pP][pP][lL]", u"*" }));
            EXPECT_EQ(d.Filters[1].Name, u"XML files");
        } else {
            ADD_FAILURE() << d.Filters.size() << " filters";
        }
        EXPECT_EQ(d.FilterIndex, 1);
        // Chosen in the widget under the "*.xml" filter: the upper-case name is offered.
        TDialogAnswer answer { native::kResponseAccept, { song } };
        // Choosing in the widget makes the file pass the active "*.xml" filter, which the
        // upper-case name can only do through the bracketed patterns.
        answer.SelectInWidget = true;
        return answer;
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetFileName(), song);
    EXPECT_EQ(filesOf(dialog->Files()), std::vector<rtl::String> { song });
    EXPECT_EQ(dialog->GetFilterIndex(), 3);

    // Out of range: the first filter; a chosen filter comes back as its pair's index.
    dialog->SetFilterIndex(9);
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.FilterIndex, 0);
        TDialogAnswer answer { native::kResponseAccept, { song } };
        // Offered filter 1 maps back to pair 3, skipping the empty pair again.
        answer.FilterIndex = 1;
        return answer;
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetFilterIndex(), 3);
}

TEST_F(DialogService, MultipleSelectionReturnsAllFilesAndCancelChangesNothing)
{
    auto dialog = testsupport::Make<TOpenDialog>(nullptr);
    dialog->SetOptions(OpenOption(ofHideReadOnly) | OpenOption(ofAllowMultiSelect) | OpenOption(ofFileMustExist)
                       | OpenOption(ofEnableSizing));
    const std::vector<rtl::String> chosen { u"/songs/b.xml", u"/songs/a.ppl", u"/songs/Ä c.foil" };

    TScopedDialogScript script;
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_TRUE(d.MultiSelect);
        // Untitled, it takes the application's title.
        EXPECT_EQ(d.Title, u"Lyrimax test");
        return TDialogAnswer { native::kResponseAccept, chosen };
    });
    ASSERT_TRUE(dialog->Execute());
    // With several files chosen, the file name is the first one, and Files keeps the order given.
    EXPECT_EQ(dialog->GetFileName(), chosen.front());
    EXPECT_EQ(filesOf(dialog->Files()), chosen);

    // A cancelled Execute returns false and leaves the earlier file name and files in place.
    script.ExpectResponse(native::kResponseCancel);
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->GetFileName(), chosen.front());
    EXPECT_EQ(filesOf(dialog->Files()), chosen);
}

TEST_F(DialogService, AFileNameThatIsNotUtf8ComesBackByteForByte)
{
    lyrimax::test::TempFolder folder;
    // The name's bytes are not valid UTF-8; converting to rtl::String and back through
    // ToSystemPath must give the same bytes.
    const std::string bytes = folder.Path().string() + "/Caf\xE9 \xFF.xml";
    std::ofstream(bytes) << "<song/>";
    const rtl::String name = rtl::FromSystemPath(bytes);
    auto dialog = testsupport::Make<TOpenDialog>(nullptr);
    dialog->SetInitialDir(folder.Text());

    TScopedDialogScript script;
    script.Expect([&](const TDialogDescription&) {
        TDialogAnswer answer { native::kResponseAccept, { name } };
        answer.SelectInWidget = true;
        return answer;
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(rtl::ToSystemPath(dialog->GetFileName()), bytes);
}

TEST_F(DialogService, SaveDialogProposesTheNameAndAddsTheDefaultExtension)
{
    lyrimax::test::TempFolder folder;
    auto dialog = testsupport::Make<TSaveDialog>(nullptr);
    dialog->SetInitialDir(folder.Text());
    dialog->SetFileName(u"Amazing Grace");
    dialog->SetDefaultExt(u"sng");
    dialog->SetTitle(u"Save the song");
    dialog->SetOptions(OpenOption(ofOverwritePrompt));

    TScopedDialogScript script;
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.Action, native::TChooserAction::Save);
        EXPECT_EQ(d.Title, u"Save the song");
        EXPECT_EQ(d.CurrentFolder, folder.Text());
        EXPECT_EQ(d.CurrentName, u"Amazing Grace");
        EXPECT_TRUE(d.OverwriteConfirmation);
        // The chooser returns the name without an extension; Execute appends the default
        // extension, giving "Amazing Grace.sng".
        TDialogAnswer answer { native::kResponseAccept, { folder.Text("Amazing Grace") } };
        answer.SelectInWidget = true;
        return answer;
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetFileName(), folder.Text("Amazing Grace.sng"));

    // A name with an extension keeps it.
    script.ExpectChoice({ u"/out/Psalm 23.txt" });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetFileName(), u"/out/Psalm 23.txt");
}

// The user types a name without extension into the save chooser and presses Save: the
// question is asked for the name the program receives (with the default extension), over
// the chooser. Cancel keeps the chooser open; Replace takes the name.
// The choosers that a user types into run alone on a display of their own: beside other
// tests' windows on a shared display their typed names were at times lost (the steps then
// waited until the watchdog closed the chooser), while alone they came through every time.
class DialogServiceOnScreen : public DialogService { };

TEST_F(DialogServiceOnScreen, TheSaveDialogAsksAboutTheNameWithTheDefaultExtension)
{
    lyrimax::test::TempFolder folder;
    // An existing Lied.sng makes the overwrite question appear once ".sng" is added to the typed
    // "Lied".
    std::ofstream(folder.Path() / "Lied.sng") << "#Title=Lied\n---\n";
    auto dialog = testsupport::Make<TSaveDialog>(nullptr);
    dialog->SetInitialDir(folder.Text());
    dialog->SetDefaultExt(u"sng");
    dialog->SetOptions(OpenOption(ofOverwritePrompt));

    // chooser finds the file chooser on screen; chooserOnTop holds only while no other dialog,
    // such as the overwrite question, is shown over it.
    auto chooser = [] { return testsupport::ShownGtkWindow(GTK_TYPE_FILE_CHOOSER_DIALOG); };
    // The chooser is the window on top: no question over it.
    auto chooserOnTop = [&] { return chooser() && testsupport::ShownGtkWindow(GTK_TYPE_DIALOG) == chooser(); };
    std::optional<testsupport::TDialogUserSteps> user;
    std::vector<rtl::String> questions;
    TScopedDialogScript script;
    // The first request is the chooser itself, and its handler starts the simulated user; the
    // empty answer returned is all the script gives for it.
    script.Expect([&](const TDialogDescription&) {
        // The chooser is ready: the user's keys and clicks follow.
        user.emplace(testsupport::TDialogUserSteps::TWaiting {}, std::vector<std::function<bool()>> {
            [&] {
                // A click into the name field, the name, and Save.
                GtkWidget* name = testsupport::ShownGtkEntry(chooser());
                if (!name)
                    return false;
                // Clicks 10 pixels in and halfway down the name field so it takes the focus before
                // the text is typed.
                testsupport::ClickGtk(name, 10, gtk_widget_get_allocated_height(name) / 2.0);
                testsupport::TypeGtkText(chooser(), "Lied");
                return true;
            },
            // Save, once the chooser has shown the folder for a moment; again when nothing
            // has come of a click after two seconds, as a user clicks again.
            [&, ticks = 0]() mutable {
                if (!questions.empty())
                    return true;
                // Clicks Save at tick 3, then every 14 ticks after that (17, 31, ...), and only
                // while the chooser is on top, so a click that came to nothing is repeated.
                if (chooserOnTop() && ticks++ % 14 == 3)
                    testsupport::ClickGtkButton(
                        gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser()), native::kResponseAccept));
                return false;
            },
            [&] {
                // Waits for exactly one question, answered Cancel, and for the chooser to be back
                // on top, then clicks Save once more.
                if (questions.size() != 1 || !chooserOnTop())
                    return false;
                testsupport::ClickGtkButton(gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser()), native::kResponseAccept));
                return true;
            },
        });
        return TDialogAnswer {};
    });
    auto question = [&](int response) {
        // response is captured by value because the returned handler runs after question has
        // returned.
        return [&, response](const TDialogDescription& d) {
            EXPECT_EQ(d.Kind, native::TDialogKind::Message);
            questions.push_back(d.Text);
            if (questions.size() == 1)
                EXPECT_TRUE(native::SaveDialogSnapshot(LYRIMAX_TEST_OUTPUT "/save_overwrite_question.png"));
            return TDialogAnswer { response };
        };
    };
    // The first question is answered Cancel, leaving the chooser open; the second is answered
    // Replace, which takes the name.
    script.Expect(question(native::kResponseCancel));
    script.Expect(question(native::kResponseAccept));
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetFileName(), folder.Text("Lied.sng"));
    const rtl::String asked = u"A file named \u201CLied.sng\u201D already exists. Do you want to replace it?";
    // Both questions name the file with the default extension added.
    EXPECT_EQ(questions, (std::vector<rtl::String> { asked, asked }));
}

// A path typed into the open chooser that names nothing: with ofFileMustExist the dialog
// says so and stays open (the user then gives up with Cancel); without it the name is
// taken as typed.
TEST_F(DialogServiceOnScreen, AnOpenDialogWhoseFileMustExistRefusesATypedNameThatNamesNothing)
{
    // Runs once with ofFileMustExist and once without, each in a fresh folder, dialog and script.
    for (const bool mustExist : { true, false }) {
        SCOPED_TRACE(mustExist ? "ofFileMustExist" : "no option");
        lyrimax::test::TempFolder folder;
        std::ofstream(folder.Path() / "Psalm 23.xml") << "<song/>\n";
        // The typed path names a file that the folder does not contain.
        const std::filesystem::path typed = folder.Path() / "Gro\u00DFer Gott.xml";
        auto dialog = testsupport::Make<TOpenDialog>(nullptr);
        dialog->SetInitialDir(folder.Text());
        dialog->SetOptions(mustExist ? OpenOption(ofFileMustExist) : 0);

        auto chooser = [] { return testsupport::ShownGtkWindow(GTK_TYPE_FILE_CHOOSER_DIALOG); };
        auto chooserOnTop = [&] { return chooser() && testsupport::ShownGtkWindow(GTK_TYPE_DIALOG) == chooser(); };
        std::optional<testsupport::TDialogUserSteps> user;
        rtl::String refusal;
        TScopedDialogScript script;
        script.Expect([&](const TDialogDescription&) {
            user.emplace(testsupport::TDialogUserSteps::TWaiting {}, std::vector<std::function<bool()>> {
                [&] {
                    // Ctrl+L opens the chooser's location field.
                    testsupport::PressGtkKey(chooser(), GDK_KEY_l, GDK_CONTROL_MASK);
                    return true;
                },
                // The location field takes the keys once it has come and has the focus;
                // Return goes once the whole name stands in it, as a user looks before
                // pressing it.
                [&] {
                    if (!GTK_IS_ENTRY(gtk_window_get_focus(GTK_WINDOW(chooser()))))
                        return false;
                    testsupport::TypeGtkText(chooser(), typed.string().c_str());
                    return true;
                },
                [&] {
                    GtkWidget* field = gtk_window_get_focus(GTK_WINDOW(chooser()));
                    // Waits until the field holds the whole typed path before pressing Return.
                    if (!GTK_IS_ENTRY(field) || typed.string() != gtk_entry_get_text(GTK_ENTRY(field)))
                        return false;
                    testsupport::PressGtkKey(chooser(), GDK_KEY_Return);
                    return true;
                },
                [&] {
                    // After the refusal has been answered and the chooser is on top again, the
                    // user gives up with Cancel.
                    if (refusal.empty() || !chooserOnTop())
                        return false;
                    testsupport::ClickGtkButton(
                        gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser()), native::kResponseCancel));
                    return true;
                },
            });
            return TDialogAnswer {};
        });
        // Only with ofFileMustExist does the dialog ask a refusal question, answered here with OK.
        if (mustExist)
            script.Expect([&](const TDialogDescription& d) {
                refusal = d.Text;
                EXPECT_TRUE(native::SaveDialogSnapshot(LYRIMAX_TEST_OUTPUT "/open_missing_file.png"));
                return TDialogAnswer { GTK_RESPONSE_OK };
            });
        const bool taken = dialog->Execute();
        // Execute returns true only when the typed name may be taken without existing.
        EXPECT_EQ(taken, !mustExist);
        if (taken) {
            EXPECT_EQ(dialog->GetFileName(), rtl::FromSystemPath(typed.string()));
        } else {
            // The refusal quotes the full typed path.
            EXPECT_EQ(refusal, u"\u201C" + rtl::FromSystemPath(typed.string())
                                   + u"\u201D was not found. Check the file name and try again.");
        }
    }
}
