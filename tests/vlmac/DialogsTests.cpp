// The library's message dialogs, common and file dialogs and folder chooser, answered
// through the test responder.
#include "platform/fmx/Consts.h"
#include "platform/fmx/PlatformServices.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Streams.h"
#include "tests/vlmac/ReadTextForm.h"
#include "tests/TempFolder.h"
#include "tests/vlmac/ControlsUnitTest.h"
#include "vlmac/Dialogs.h"
#include "vlmac/FileCtrl.h"
#include "vlmac/Units.h"

#include <gtest/gtest.h>

using namespace vlmac;
using native::TDialogAnswer;
using native::TDialogDescription;
using testsupport::TScopedDialogScript;

namespace {

class Dialogs : public testsupport::ControlsUnitTest { };

// Translation hook for fmx::SetTranslate: it turns only "Overwrite?" into German and returns any
// other text as given, so a German text reaching the platform shows that MessageDlg translated
// first.
rtl::String germanOverwrite(rtl::StringView text)
{
    return text == u"Overwrite?" ? rtl::String(u"Überschreiben?") : rtl::String(text);
}

}

TEST(StripFirstAmpersand, RemovesOnlyTheFirstAmpersand)
{
    // Only the first ampersand goes: "Salt && Pepper" keeps one "&", "a&b&c" keeps its second one,
    // and a lone "&" leaves an empty string.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        { u"&Yes", u"Yes" }, { u"N&o to All", u"No to All" }, { u"Salt && Pepper", u"Salt & Pepper" },
        { u"a&b&c", u"ab&c" }, { u"OK", u"OK" }, { u"", u"" }, { u"&", u"" },
    };
    // The input is written out as UTF-8 so a failing row shows which case it was.
    for (auto [in, out] : cases)
        EXPECT_EQ(StripFirstAmpersand(in), out) << rtl::ToUtf8(in);
}

TEST_F(Dialogs, MessageDlgGoesToThePlatformWithTheTranslatedText)
{
    // The previous translator is kept and put back after the loop, so later tests do not get
    // German text.
    fmx::TTranslateProc previous = fmx::SetTranslate(germanOverwrite);
    // Each Expect queues one handler that checks the next dialog request and returns its answer;
    // Requests keeps every description handed to the platform.
    TScopedDialogScript script;
    // Two rounds with different answers show that MessageDlg returns the script's answer, not a
    // fixed button.
    for (int answer : { fmx::mrYes, fmx::mrNo }) {
        script.Expect([answer](const TDialogDescription& d) {
            EXPECT_EQ(d.Title, u"Confirm");
            EXPECT_EQ(d.Text, u"Überschreiben?");
            EXPECT_EQ(d.MessageKind, native::TMessageKind::Question);
            // One native button for each entry of { mbYes, mbNo }.
            EXPECT_EQ(d.Buttons.size(), 2u);
            return TDialogAnswer { answer };
        });
        EXPECT_EQ(MessageDlg(u"Overwrite?", mtConfirmation, { mbYes, mbNo }, 0), answer);
    }
    fmx::SetTranslate(previous);

    // ShowMessage is always the platform's one-button dialog.
    script.ExpectResponse(fmx::mrOk);
    ShowMessage(u"Import finished.");
    // Three requests: the two MessageDlg rounds plus ShowMessage, since the script keeps requests
    // from earlier Expect calls.
    ASSERT_EQ(script.Requests().size(), 3u);
    EXPECT_EQ(script.Requests().back().Buttons.size(), 1u);
    EXPECT_EQ(script.Requests().back().Text, u"Import finished.");
}

TEST_F(Dialogs, CommonDialogExecuteIsAbstract)
{
    auto dialog = testsupport::Make<TCommonDialog>(nullptr);
    EXPECT_TRUE(dialog->GetCtl3D());
    // TCommonDialog has no Execute of its own, so both overloads throw EAbstractError.
    EXPECT_THROW(dialog->Execute(), rtl::EAbstractError);
    EXPECT_THROW(dialog->Execute(HWND(0)), rtl::EAbstractError);
}

TEST_F(Dialogs, AFileNameWithAFolderOpensThereWithTheBareName)
{
    lyrimax::test::TempFolder folder;
    const rtl::String docs = folder.Text();
    auto save = testsupport::Make<TSaveDialog>(nullptr);
    // InitialDir "/tmp" loses to the folder carried in FileName.
    save->SetInitialDir(u"/tmp");
    save->SetFileName(docs + u"/Lied.sng");

    TScopedDialogScript script;
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.CurrentFolder, docs);
        EXPECT_EQ(d.CurrentName, u"Lied.sng");
        return TDialogAnswer { native::kResponseCancel };
    });
    EXPECT_FALSE(save->Execute());
    // Even after a cancel, the folder part of FileName has moved into InitialDir with a trailing
    // slash, and FileName is left with the bare name.
    EXPECT_EQ(save->GetInitialDir(), docs + u"/");
    EXPECT_EQ(save->GetFileName(), u"Lied.sng");

    // Without a folder in it, FileName and InitialDir stay.
    auto open = testsupport::Make<TOpenDialog>(nullptr);
    open->SetInitialDir(docs);
    open->SetFileName(u"Lied.sng");
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.CurrentFolder, docs);
        return TDialogAnswer { native::kResponseCancel };
    });
    EXPECT_FALSE(open->Execute());
    EXPECT_EQ(open->GetInitialDir(), docs);
    EXPECT_EQ(open->GetFileName(), u"Lied.sng");
}

TEST_F(Dialogs, FormResourcesNamingTOpenDialogGetTheLibrarysClass)
{
    // Form text names classes as strings, so FindClass must map these names to this library's
    // dialog classes.
    EXPECT_EQ(rtl::FindClass(u"TOpenDialog"), TOpenDialog::StaticClassType());
    EXPECT_EQ(rtl::FindClass(u"TSaveDialog"), TSaveDialog::StaticClassType());
    // A text form resource; both Filter and the Options set must come through reading unchanged.
    const std::string text =
        "object TntOpenDialog1: TOpenDialog\n"
        "  Filter = 'Song files (*.rtf; *.ppl; *.xml, *.foil, *)|*.xml;*.foil;*.rtf;*.ppl;*'\n"
        "  Options = [ofHideReadOnly, ofAllowMultiSelect, ofFileMustExist, ofEnableSizing]\n"
        "end\n";
    testsupport::TOwned<rtl::TComponent> read = testsupport::ReadTextForm(text);
    // The read component must really be a TOpenDialog, not some other class with that name.
    auto* dialog = dynamic_cast<TOpenDialog*>(read.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetName(), u"TntOpenDialog1");
    EXPECT_EQ(dialog->GetFilter(), u"Song files (*.rtf; *.ppl; *.xml, *.foil, *)|*.xml;*.foil;*.rtf;*.ppl;*");
    using fmx::OpenOption;
    // Options is a set of OpenOption bits, and exactly these four must be set.
    EXPECT_EQ(dialog->GetOptions(), OpenOption(fmx::ofHideReadOnly) | OpenOption(fmx::ofAllowMultiSelect)
                                        | OpenOption(fmx::ofFileMustExist) | OpenOption(fmx::ofEnableSizing));
}

TEST_F(Dialogs, SelectDirectoryOffersOneFolderAndAnswersItsPath)
{
    lyrimax::test::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "Songs");
    const rtl::String start = folder.Text();
    // Result is what SelectDirectory returns, After is Directory after the call, and CreateFolders
    // is whether the chooser may make folders.
    struct Case {
        const char16_t* Caption;
        TSelectDirExtOpts Options;
        rtl::String Directory;
        TDialogAnswer Answer;
        bool Result;
        rtl::String After;
        bool CreateFolders;
    };
    // An accepted path loses its trailing slash, but "/" stays "/"; sdNewFolder turns on
    // CreateFolders; a cancel leaves Directory as it was passed.
    const Case cases[] = {
        { u"", { sdNewUI }, start, { native::kResponseAccept, { u"/srv/songs/" } }, true, u"/srv/songs", false },
        { u"Select Folder", { sdNewFolder, sdNewUI }, start, { native::kResponseAccept, { u"/" } }, true, u"/", true },
        { u"Ordner auswählen", { sdNewFolder }, u"", { native::kResponseCancel }, false, u"", true },
        { u"", {}, start, { native::kResponseCancel }, false, start, false },
        // A folder that does not exist is no error: the chooser starts where it likes.
        { u"", { sdNewUI }, start + u"/missing", { native::kResponseAccept, { u"/srv" } }, true, u"/srv", false },
    };
    TScopedDialogScript script;
    for (const Case& c : cases) {
        SCOPED_TRACE(rtl::ToUtf8(c.Caption) + " " + rtl::ToUtf8(c.Directory));
        // The handler holds the current row by reference and runs during that row's
        // SelectDirectory call.
        script.Expect([&](const TDialogDescription& d) {
            EXPECT_EQ(d.Action, native::TChooserAction::SelectFolder);
            EXPECT_EQ(d.Title, c.Caption);
            EXPECT_FALSE(d.MultiSelect);
            EXPECT_EQ(d.CreateFolders, c.CreateFolders);
            // CurrentFolder is checked only for rows that start in the real folder; with an empty
            // or missing folder the chooser picks where to start.
            if (c.Directory == start) {
                EXPECT_EQ(d.CurrentFolder, start);
            }
            return c.Answer;
        });
        rtl::String directory = c.Directory;
        EXPECT_EQ(SelectDirectory(c.Caption, u"", directory, c.Options), c.Result);
        EXPECT_EQ(directory, c.After);
    }

    // Chosen in the widget: the folder comes back as GTK gives it.
    const rtl::String songs = folder.Text("Songs");
    script.Expect([&](const TDialogDescription&) {
        TDialogAnswer answer { native::kResponseAccept, { songs } };
        // SelectInWidget stands for a folder clicked in the widget, and its path must come back
        // exactly as answered.
        answer.SelectInWidget = true;
        return answer;
    });
    rtl::String directory = start;
    EXPECT_TRUE(SelectDirectory(u"", u"", directory, { sdNewUI }));
    EXPECT_EQ(directory, songs);
}

TEST_F(Dialogs, RequestModalRestartSetsTheFlagOnlyWhileAModalFormRuns)
{
    auto& windows = fmx::PlatformServices().Require<fmx::IFMXWindowService>(fmx::kWindowServiceName);
    // With no modal form running, the request is dropped and the flag stays false.
    RequestModalRestart();
    EXPECT_FALSE(windows.RestartModal);

    auto form = testsupport::Make<fmx::TForm>(nullptr);
    form->SetBounds(40, 40, 200, 120);
    // Runs as the application's idle handler inside ShowModal's loop. On its first call it makes
    // the request, records the flag and ends the form with mrOk. Seen stops later idle calls from
    // doing it again.
    struct TInside {
        fmx::TForm* Form;
        fmx::IFMXWindowService* Windows;
        bool Seen = false;
        bool FlagSet = false;
        void Idle(rtl::TObject*, bool& done)
        {
            done = true;
            if (Seen)
                return;
            Seen = true;
            RequestModalRestart();
            FlagSet = Windows->RestartModal;
            Form->SetModalResult(fmx::mrOk);
        }
    } inside { form.get(), &windows };
    // The handler points at a stack object, so it is installed only for ShowModal and cleared
    // right after it.
    fmx::Application().SetOnIdle(fmx::TIdleEvent(&inside, &TInside::Idle));
    EXPECT_EQ(form->ShowModal(), fmx::mrOk);
    fmx::Application().SetOnIdle({});
    EXPECT_TRUE(inside.FlagSet);
    // The modal loop took the request and went on; nothing is left pending.
    EXPECT_FALSE(windows.RestartModal);
    // No modal form is left on the service's stack once ShowModal has returned.
    EXPECT_TRUE(windows.ModalStack.empty());
}
