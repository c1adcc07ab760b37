// The window system's dialogs, answered through the test responder.
#include "platform/native/Dialogs.h"
#include "platform/native/Window.h"
#include "tests/TempFolder.h"
#include "tests/native/GtkInput.h"
#include "tests/native/DialogUserSteps.h"
#include "tests/native/TestDisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

using namespace native;
using testsupport::TScopedDialogScript;

namespace {

class NativeDialogs : public ::testing::Test {
protected:
    // Every test here shows real GTK dialogs, so the fixture stops at once when no X display
    // opens.
    void SetUp() override { ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run"; }
};

// Flattens the buttons to UTF-8 label and response pairs, so a failed comparison prints readable
// text.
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
    // The text holds a printf directive, markup tags and an ampersand; the description must carry
    // it unchanged.
    const rtl::String text = u"100%s done, <b>not bold</b> & <i>no markup</i>";
    TMessageDialogParams params;
    params.Kind = TMessageKind::Warning;
    params.Title = u"Careful";
    params.Text = text;
    // The labels follow the ampersand-mnemonic style. A leading & becomes GTK's underscore
    // mnemonic, a literal underscore is doubled so it is not taken as one, and && becomes a single
    // shown ampersand, as the assertion below checks.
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
        // The snapshot is taken inside the responder, while the dialog is still on the screen.
        EXPECT_TRUE(SaveDialogSnapshot(LYRIMAX_TEST_OUTPUT "/message_dialog.png"));
        // Response 1 is the snake_case button, and RunMessageDialog returns it unchanged.
        return TDialogAnswer { 1 };
    });
    EXPECT_EQ(RunMessageDialog(params), 1);

    // The window's close button (and Escape) answer the close response.
    script.ExpectResponse(kResponseDeleteEvent);
    // The delete-event answer is turned into the CloseResponse of the params, which is 2.
    EXPECT_EQ(RunMessageDialog(params), 2);
    // Both runs went through the responder, so two descriptions are recorded.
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
    // Response 0 (Help) does not end the dialog; the responder is asked only once for this dialog.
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
        if (GtkWidget* dialog = testsupport::ShownGtkWindow(GTK_TYPE_MESSAGE_DIALOG))
            gtk_dialog_response(GTK_DIALOG(dialog), 1);
        return G_SOURCE_CONTINUE;
    }, &helpPressed);
    // The dialog ends with OK's response, which comes from the timer and not from the responder.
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
    // The expectation is marked unanswered, so the watchdog closing it counts as a timeout without
    // failing the test.
    script.ExpectUnanswered();
    auto start = std::chrono::steady_clock::now();
    // The watchdog closes the dialog, which gives the close response 2.
    EXPECT_EQ(RunMessageDialog(params), 2);
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(script.TimeOuts(), 1);
    // duration_cast truncates to whole seconds, so the lower bound allows one second less than the
    // watchdog time; the upper bound allows 30 seconds of slack.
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
        // The answer's path is handed back as the result; the chooser widget itself is not
        // changed.
        return TDialogAnswer { kResponseAccept, { u"/somewhere/else" } };
    });
    TChooserResult result = RunFileChooser(params);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Paths, std::vector<rtl::String> { u"/somewhere/else" });

    script.ExpectResponse(kResponseCancel);
    // A cancel response leaves the result not accepted.
    EXPECT_FALSE(RunFileChooser(params).Accepted);
}

namespace {

// The dialog of ours that is on the screen now, or nullptr.
GtkWidget* shownDialog()
{
    // Asks for any GtkDialog, so it finds message dialogs and file choosers alike.
    return testsupport::ShownGtkWindow(GTK_TYPE_DIALOG);
}

}

// Ctrl+L and a path typed into a folder chooser, then Return or not, then Select by its
// mnemonic or a click: the chooser makes a folder that does not exist, and takes it,
// only when it may make folders; otherwise it stays open, and nothing is made. A typed
// folder that exists is taken either way.
TEST_F(NativeDialogs, AFolderChooserMakesATypedNewFolderOnlyWhenItMayMakeFolders)
{
    struct TCase {
        const char* Name;
        bool CreateFolders;
        const char* Typed;
        bool Return;
        bool Taken;
    };
    // Each row gives whether folders may be made, the name typed under the temporary folder,
    // whether Return follows the typing, and whether the chooser must accept.
    const TCase cases[] = {
        { "a new folder, Return, Select: may not make folders", false, "Neue Lieder", true, false },
        { "a new folder, Select: may not make folders", false, "Neue Lieder", false, false },
        { "a new folder, Return, Select: may make folders", true, "Neue Lieder", true, true },
        { "an existing folder, Select: may not make folders", false, "Gro\u00DFe Lieder.alt", false, true },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        lyrimax::test::TempFolder folder;
        // Lieder is the start folder; the second folder, with a non-ASCII name, is the existing
        // one typed in the last case.
        std::filesystem::create_directory(folder.Path() / "Lieder");
        std::filesystem::create_directory(folder.Path() / "Gro\u00DFe Lieder.alt");
        const std::filesystem::path typed = folder.Path() / c.Typed;
        // This is recorded before the chooser runs, so the check after it shows whether the
        // chooser made the folder.
        const bool existed = std::filesystem::exists(typed);
        TChooserParams params;
        params.Action = TChooserAction::SelectFolder;
        params.Folder = folder.Text("Lieder");
        params.CreateFolders = c.CreateFolders;

        TScopedDialogScript script;
        // The responder answers nothing, so only the user steps below drive this chooser.
        script.ExpectResponse(kResponseNone);
        bool openAfterSelect = false;
        // The wait steps do nothing; they leave time between the user's actions.
        auto wait = [] { };
        testsupport::TDialogUserSteps steps({
            [] { testsupport::PressGtkKey(shownDialog(), GDK_KEY_l, GDK_CONTROL_MASK); },
            [&] {
                // The full path is typed into the location entry that Ctrl+L opened.
                testsupport::TypeGtkText(shownDialog(), typed.string().c_str());
                if (c.Return)
                    testsupport::PressGtkKey(shownDialog(), GDK_KEY_Return);
            },
            wait,
            wait,
            // Select, by a click and by its mnemonic.
            [] { testsupport::ClickGtkButton(gtk_dialog_get_widget_for_response(GTK_DIALOG(shownDialog()), kResponseAccept)); },
            wait,
            [] { testsupport::PressGtkKey(shownDialog(), GDK_KEY_s, GDK_MOD1_MASK); },
            wait,
            [&] {
                // Still open: the user gives up.
                openAfterSelect = true;
                // This step is reached only while the chooser is still open after both ways of
                // pressing Select; it cancels, so the run returns not accepted.
                gtk_dialog_response(GTK_DIALOG(shownDialog()), kResponseCancel);
            },
        });
        TChooserResult result = RunFileChooser(params);
        // The typed folder must exist afterwards exactly when it existed before or the chooser was
        // allowed to make folders.
        EXPECT_EQ(std::filesystem::exists(typed), existed || c.CreateFolders);
        EXPECT_EQ(result.Accepted, c.Taken);
        EXPECT_EQ(openAfterSelect, !c.Taken);
        if (c.Taken) {
            // The accepted path must be the typed one, converted from the system path encoding.
            EXPECT_EQ(result.Paths, std::vector<rtl::String> { rtl::FromSystemPath(typed.string()) });
        }
    }
}

namespace {

// A window painted in one colour.
class TPaintedClient : public IWindowClient {
public:
    void WindowPaint(cairo_t* cr, const rtl::TRect&) override
    {
        ++Paints;
        // A green of 0.5 becomes a channel byte near 0x7F or 0x80 on the screen, which is why the
        // check below accepts 0x7E to 0x81.
        cairo_set_source_rgb(cr, 0, 0.5, 0);
        cairo_paint(cr);
    }
    bool WindowInput(const TInputEvent&) override { return false; }
    void WindowResized(int, int) override { }
    void WindowMoved(int, int) override { }
    void WindowCloseRequest() override { }
    int Paints = 0;
};

// Reads the screen back from the X server: the suite runs alone on its display, where no
// other test's window can cover the place it reads.
class NativeDialogsOnScreen : public NativeDialogs { };

}

// Once a dialog's call returns, the screen where the dialog was shows the window beneath
// again, although nothing has turned the loop since the answer.
TEST_F(NativeDialogsOnScreen, ADialogIsOffTheScreenWhenItsCallReturns)
{
    TPaintedClient client;
    TNativeWindow window(client);
    window.SetBounds({ 20, 20, 1260, 1000 });
    window.Show();
    // Dialogs are shown only once the parent has been painted and is visible, so the later screen
    // read has the green window beneath.
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return client.Paints > 0 && window.IsVisible(); }));
    testsupport::RunLoopFor(100);

    struct TCase {
        const char* Name;
        int Answer;
        std::function<void()> Run;
    };
    const TCase cases[] = {
        { "a message dialog", 6,
          [&] {
              TMessageDialogParams params;
              params.Kind = TMessageKind::Question;
              params.Text = u"\"Amazing Grace.sng\" exists. Overwrite it?";
              params.Buttons = { { u"&Yes", 6 }, { u"&No", 7 } };
              params.Parent = &window;
              EXPECT_EQ(RunMessageDialog(params), 6);
          } },
        { "a folder chooser", kResponseAccept,
          [&] {
              TChooserParams params;
              params.Action = TChooserAction::SelectFolder;
              params.Parent = &window;
              EXPECT_TRUE(RunFileChooser(params).Accepted);
          } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        GdkRectangle shown {};
        TScopedDialogScript script;
        // The responder runs while the dialog is shown and records its frame on the screen. If no
        // dialog is found, it answers cancel, so the run still returns and the assertion on the
        // width reports the failure.
        script.Expect([&](const TDialogDescription&) {
            GtkWidget* dialog = shownDialog();
            if (dialog)
                gdk_window_get_frame_extents(gtk_widget_get_window(dialog), &shown);
            // The /tmp path only matters for the folder chooser; a message dialog ignores the
            // paths.
            return TDialogAnswer { shown.width > 0 ? c.Answer : kResponseCancel, { u"/tmp" } };
        });
        c.Run();
        ASSERT_GT(shown.width, 0);
        // Where the dialog was, within the window: the window's colour, read from the
        // screen at once.
        const GdkRectangle area { shown.x + 4, shown.y + 4, shown.width - 8, shown.height - 8 };
        GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), area.x, area.y, area.width,
                                                       area.height);
        ASSERT_TRUE(pixels);
        const int stride = gdk_pixbuf_get_rowstride(pixels);
        const int channels = gdk_pixbuf_get_n_channels(pixels);
        const guchar* data = gdk_pixbuf_get_pixels(pixels);
        int other = 0;
        // Every seventh pixel in each direction is sampled.
        for (int y = 0; y < area.height; y += 7)
            for (int x = 0; x < area.width; x += 7) {
                const guchar* p = data + y * stride + x * channels;
                // A pixel counts as the window's only when red and blue are 0 and green is 0x7E to
                // 0x81.
                if (!(p[0] == 0 && p[1] >= 0x7E && p[1] <= 0x81 && p[2] == 0))
                    ++other;
            }
        if (other)
            gdk_pixbuf_save(pixels, LYRIMAX_TEST_OUTPUT "/dialog_left_behind.png", "png", nullptr, nullptr);
        g_object_unref(pixels);
        EXPECT_EQ(other, 0) << "pixels that are not the window's";
    }
}
