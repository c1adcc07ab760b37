// The window system's dialogs, answered through the test responder.
#include "platform/native/Dialogs.h"
#include "tests/TempFolder.h"
#include "tests/native/TestDisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <string>

using namespace native;
using testsupport::TScopedDialogScript;

namespace {

class NativeDialogs : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run"; }
};

std::vector<std::pair<std::string, int>> labelsOf(const TDialogDescription& d)
{
    std::vector<std::pair<std::string, int>> result;
    for (const auto& button : d.Buttons)
        result.emplace_back(rtl::ToUtf8(button.Label), button.Response);
    return result;
}

}

TEST_F(NativeDialogs, TextShowsLiterallyAndCaptionsBecomeGtkMnemonics)
{
    const rtl::String text = u"100%s done, <b>not bold</b> & <i>no markup</i>";
    TMessageDialogParams params;
    params.Kind = TMessageKind::Warning;
    params.Title = u"Careful";
    params.Text = text;
    params.Buttons = { { u"&Yes", 6 }, { u"snake_case", 1 }, { u"Salt && Pepper", 2 } };
    params.DefaultResponse = 6;
    params.CloseResponse = 2;

    TScopedDialogScript script;
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.Kind, TDialogKind::Message);
        EXPECT_EQ(d.Title, u"Careful");
        EXPECT_EQ(d.Text, text);
        EXPECT_EQ(d.MessageKind, TMessageKind::Warning);
        using L = std::vector<std::pair<std::string, int>>;
        EXPECT_EQ(labelsOf(d), (L { { "_Yes", 6 }, { "snake__case", 1 }, { "Salt & Pepper", 2 } }));
        EXPECT_EQ(d.DefaultResponse, 6);
        EXPECT_TRUE(SaveDialogSnapshot(LYRIMAX_TEST_OUTPUT "/message_dialog.png"));
        return TDialogAnswer { 1 };
    });
    EXPECT_EQ(RunMessageDialog(params), 1);

    // The window's close button (and Escape) answer the close response.
    script.ExpectResponse(kResponseDeleteEvent);
    EXPECT_EQ(RunMessageDialog(params), 2);
    EXPECT_EQ(script.Requests().size(), 2u);
}

TEST_F(NativeDialogs, AButtonThatAnswersNothingLeavesTheDialogOpen)
{
    TMessageDialogParams params;
    params.Kind = TMessageKind::Other;
    params.Buttons = { { u"&Help", 0 }, { u"OK", 1 } };
    params.CloseResponse = 2;

    TScopedDialogScript script;
    // Help, then OK on the same dialog: the responder sees it once; the second answer
    // comes from a step of our own inside the still-running dialog.
    bool helpPressed = false;
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.MessageKind, TMessageKind::Other);
        EXPECT_EQ(d.DefaultResponse, 0);
        helpPressed = true;
        return TDialogAnswer { 0 };
    });
    // Once Help was pressed, OK (the dialog is still there to take it).
    guint presser = g_timeout_add(50, [](gpointer data) -> gboolean {
        if (!*static_cast<bool*>(data))
            return G_SOURCE_CONTINUE;
        GList* windows = gtk_window_list_toplevels();
        for (GList* l = windows; l; l = l->next)
            if (GTK_IS_MESSAGE_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data)))
                gtk_dialog_response(GTK_DIALOG(l->data), 1);
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }, &helpPressed);
    EXPECT_EQ(RunMessageDialog(params), 1);
    EXPECT_TRUE(helpPressed);
    g_source_remove(presser);
}

TEST_F(NativeDialogs, AnUnansweredDialogIsClosedByTheWatchdogAndReported)
{
    TMessageDialogParams params;
    params.Text = u"Nobody answers this";
    params.Buttons = { { u"OK", 1 } };
    params.CloseResponse = 2;

    TScopedDialogScript script;
    script.ExpectUnanswered();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunMessageDialog(params), 2);
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(script.TimeOuts(), 1);
    EXPECT_GE(seconds, kMinimumWatchdogMs / 1000 - 1);
    EXPECT_LT(seconds, kMinimumWatchdogMs / 1000 + 30);
}

TEST_F(NativeDialogs, ChooserShowsItsSettingsAndAnswersWithInjectedPaths)
{
    lyrimax::test::TempFolder folder;
    folder.Write("a.txt", "a");
    TChooserParams params;
    params.Action = TChooserAction::SelectFolder;
    params.Title = u"Pick one";
    params.Folder = folder.Text();
    params.CreateFolders = true;

    TScopedDialogScript script;
    script.Expect([&](const TDialogDescription& d) {
        EXPECT_EQ(d.Kind, TDialogKind::Chooser);
        EXPECT_EQ(d.Action, TChooserAction::SelectFolder);
        EXPECT_EQ(d.Title, u"Pick one");
        EXPECT_TRUE(d.CreateFolders);
        EXPECT_FALSE(d.MultiSelect);
        EXPECT_EQ(d.CurrentFolder, folder.Text());
        using L = std::vector<std::pair<std::string, int>>;
        EXPECT_EQ(labelsOf(d), (L { { "_Cancel", kResponseCancel }, { "_Select", kResponseAccept } }));
        EXPECT_TRUE(SaveDialogSnapshot(LYRIMAX_TEST_OUTPUT "/folder_chooser.png"));
        return TDialogAnswer { kResponseAccept, { u"/somewhere/else" } };
    });
    TChooserResult result = RunFileChooser(params);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Paths, std::vector<rtl::String> { u"/somewhere/else" });

    script.ExpectResponse(kResponseCancel);
    EXPECT_FALSE(RunFileChooser(params).Accepted);
}
