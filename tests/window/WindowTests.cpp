// The converter's main window as the program makes it: the form resource built from our
// sources, start-up in German, collecting songs, converting them with the overwrite
// question, the action states, Browse, the OpenSong command and the program itself.
#include "KWComponents/KWAutoCompleteEdit.h"
#include "KWComponents/KWUnits.h"
#include "Units/DUtil.h"
#include "app/LyrimaxOSX.h"
#include "app/Main_LyrimaxOSX.h"
#include "platform/fmx/Bitmap.h"
#include "platform/i18n/SiLang.h"
#include "platform/native/CompletionPopup.h"
#include "platform/native/Input.h"
#include "platform/native/Toolbar.h"
#include "platform/native/Window.h"
#include "platform/rtl/Files.h"
#include "vlmac/ActnList.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/Dialogs.h"
#include "vlmac/ExtCtrls.h"
#include "vlmac/Fonts.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/OSXToolbars.h"
#include "vlmac/StdCtrls.h"
#include "vlmac/Units.h"
#include "vlmac/VCLListBox.h"
#include "vlmac/WinInternal.ListBox_TList.h"
#include "tests/TempFolder.h"
#include "tests/fmx/PlatformTest.h"
#include "tests/native/GtkInput.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <csignal>
#include <map>
#include <numeric>
#include <tuple>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// GIO drops its MIME cache's old tables when it reloads them, which the file chooser's
// content type guesses make it do in a run this long. The suppression of that cache
// (by its function name) needs whole stacks: GLib is built without frame pointers.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

using namespace dutil;
using namespace lyrimax;
using namespace vlmac;
using lyrimax::test::TempFolder;
using testsupport::TScopedDialogScript;

namespace {

class WindowUnits : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("GTK_THEME", "Adwaita", 1);
        StartUnits();
    }
    void TearDown() override { kwcomponents::FinalizeUnits(); }
};
[[maybe_unused]] ::testing::Environment* const units = ::testing::AddGlobalTestEnvironment(new WindowUnits);

// The box of the dark pixels of a picture inside an area (Right and Bottom exclusive);
// empty when there are none.
rtl::TRect inkBox(const fmx::TBitmap& picture, const rtl::TRect& area)
{
    rtl::TRect box { area.Right, area.Bottom, area.Left, area.Top };
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) {
            const uint32_t p = picture.GetPixel(x, y);
            if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
        }
    }
    return box;
}

std::string fixture(const std::string& relative)
{
    return std::string(LYRIMAX_TEST_DATA) + "/" + relative;
}

std::string readBytes(const std::filesystem::path& path)
{
    return rtl::ReadFileBytes(rtl::FromSystemPath(path.string()));
}

class ConverterWindow : public testsupport::PlatformTest {
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        InitializeApplication();
    }
    void TearDown() override
    {
        if (FForm)
            rtl::Free(std::exchange(FForm, nullptr));
        PlatformTest::TearDown();
    }

    // The main window as the program creates it, shown.
    TImportMainForm& Open()
    {
        FForm = CreateMainForm();
        FForm->Show();
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return FForm->GetHandle() != 0; }));
        return *FForm;
    }

    // Runs a command as a user does, by a click on its toolbar item through GTK (an
    // exception leaving it goes to the application's exception handling).
    void Execute(TAction* action)
    {
        TOSXToolbar& toolbar = *FForm->FToolbar;
        for (int i = 0; i < toolbar.GetItemCount(); ++i)
            if (toolbar.GetItem(i)->GetAction() == action) {
                toolbar.NSToolbar()->Item(i).PerformClick();
                return;
            }
        ADD_FAILURE() << "no toolbar item runs " << rtl::ToUtf8(action->GetName());
    }

    static std::vector<rtl::String> Rows(TImportMainForm& form)
    {
        std::vector<rtl::String> rows;
        for (int i = 0; i < form.lbSongs->GetItems()->Count(); ++i)
            rows.push_back(form.lbSongs->GetItems()->Get(i));
        return rows;
    }
    static std::pair<bool, bool> RemoveAndStart(TImportMainForm& form)
    {
        return { form.acRemove->GetEnabled(), form.acStart->GetEnabled() };
    }
    // A click on a row of the song list, through the window's input.
    static void ClickRow(TImportMainForm& form, int row, uint32_t modifiers = 0)
    {
        TWinListBox* window = form.lbSongs->WinListBox();
        const rtl::TRect r = window->ItemRect(row);
        const fmx::TPointF p = window->LocalToAbsolute({ 10.0f, float(r.Top + r.Height() / 2) });
        native::DispatchInput(Mouse(form, native::TInputKind::MouseDown, p.X, p.Y, 1, modifiers));
        native::DispatchInput(Mouse(form, native::TInputKind::MouseUp, p.X, p.Y, 1, modifiers));
    }
    static void PressDelete(TImportMainForm& form, uint32_t modifiers = 0)
    {
        constexpr uint32_t keyDelete = 0xFFFF;
        native::DispatchInput(Key(form, native::TInputKind::KeyDown, keyDelete, u"", modifiers));
        native::DispatchInput(Key(form, native::TInputKind::KeyUp, keyDelete, u"", modifiers));
    }

    TImportMainForm* FForm = nullptr;
};

// ---- The form resource --------------------------------------------------------------------

TEST_F(ConverterWindow, TheResourceLoadsIntoTheExpectedTree)
{
    TImportMainForm& form = Open();
    EXPECT_EQ(form.GetName(), u"ImportMainForm");
    EXPECT_EQ(form.GetClientWidth(), 797);
    EXPECT_EQ(form.GetClientHeight(), 639);
    EXPECT_EQ(form.GetFont()->GetName(), u"Tahoma");
    EXPECT_EQ(form.GetFont()->GetHeight(), -11);

    struct TPlace {
        const char* Name;
        fmx::TControl* Control;
        rtl::TComponent* Parent;
        rtl::String ClassName;
        rtl::TRect Bounds;
        fmx::TAlignLayout Align;
        fmx::TAnchors Anchors;
    };
    using fmx::TAlignLayout;
    const fmx::TAnchors leftTop = fmx::akLeft | fmx::akTop;
    const TPlace places[] = {
        { "Panel1", form.Panel1, &form, u"TPanel", { 0, 598, 797, 639 }, TAlignLayout::Bottom, leftTop },
        { "Label2", form.Label2, form.Panel1, u"TLabel", { 8, 8, 8 + form.Label2->GetWidth(), 8 + form.Label2->GetHeight() },
          TAlignLayout::None, leftTop },
        { "edOutputFolder", form.edOutputFolder, form.Panel1, u"TACEdit", { 88, 8, 673, 29 }, TAlignLayout::None,
          fmx::TAnchors(leftTop | fmx::akRight) },
        { "btnBrowse", form.btnBrowse, form.Panel1, u"TButton", { 679, 6, 786, 31 }, TAlignLayout::None, leftTop },
        { "Panel2", form.Panel2, &form, u"TPanel", { 0, 0, 797, 598 }, TAlignLayout::Client, leftTop },
        { "Label1", form.Label1, form.Panel2, u"TLabel", { 8, 12, 8 + form.Label1->GetWidth(), 12 + form.Label1->GetHeight() },
          TAlignLayout::None, leftTop },
        { "lbSongs", form.lbSongs, form.Panel2, u"TListBox", { 0, 31, 797, 598 }, TAlignLayout::Bottom, leftTop },
    };
    for (const TPlace& p : places) {
        SCOPED_TRACE(p.Name);
        ASSERT_NE(p.Control, nullptr);
        auto* control = dynamic_cast<TVclControl*>(p.Control);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ClassName(), p.ClassName);
        EXPECT_EQ(control->Owner(), &form);
        EXPECT_EQ(control->GetParent(), p.Parent);
        EXPECT_EQ(control->GetLeft(), p.Bounds.Left);
        EXPECT_EQ(control->GetTop(), p.Bounds.Top);
        EXPECT_EQ(control->GetWidth(), p.Bounds.Width());
        EXPECT_EQ(control->GetHeight(), p.Bounds.Height());
        EXPECT_EQ(control->GetAlign(), p.Align);
        EXPECT_EQ(control->GetAnchors(), p.Anchors);
    }
    EXPECT_EQ(form.edOutputFolder->GetACSource(), kwcomponents::TACSource::acsShell);
    EXPECT_TRUE(form.lbSongs->GetMultiSelect());
    EXPECT_EQ(form.Panel1->GetBevelOuter(), TBevelCut::bvNone);
    EXPECT_EQ(form.Panel1->GetTabOrder(), 0);
    EXPECT_EQ(form.Panel2->GetTabOrder(), 1);
    EXPECT_EQ(form.btnBrowse->GetTabOrder(), 1);

    // Events bound to the handlers.
    EXPECT_TRUE(form.GetOnCreate());
    EXPECT_TRUE(form.btnBrowse->GetOnClick());
    EXPECT_TRUE(form.lbSongs->GetOnClick());
    EXPECT_TRUE(form.lbSongs->GetOnKeyDown());
    EXPECT_TRUE(form.siLang1->OnChangeLanguage);
    EXPECT_EQ(form.siLang1->GetDispatcher(), form.siLangDispatcher1);
    EXPECT_EQ(form.siLangDispatcher1->GetLanguages()->Count(), 2);
    EXPECT_EQ(form.siLang1->GetLanguages()->Get(1), u"Deutsch");

    // The open dialog as loaded: multiple selection of existing files.
    const fmx::TOpenOptions options = form.TntOpenDialog1->GetOptions();
    for (fmx::TOpenOption option : { fmx::ofHideReadOnly, fmx::ofAllowMultiSelect, fmx::ofFileMustExist, fmx::ofEnableSizing })
        EXPECT_TRUE(options & fmx::OpenOption(option)) << int(option);

    // The actions with their images, in the list that uses Images24.
    EXPECT_EQ(form.ActionList1->GetImages(), form.Images24);
    struct TActionCase {
        TAction* Action;
        const char16_t* English;
        int Image;
    };
    const TActionCase actions[] = {
        { form.acAdd, u"Add", 0 },
        { form.acAddFolder, u"Add Folder", 2 },
        { form.acRemove, u"Remove", 1 },
        { form.acStart, u"Start", 3 },
        { form.acImportOpenSong, u"Import OpenSong Folder Structure", 2 },
    };
    for (const TActionCase& a : actions) {
        ASSERT_NE(a.Action, nullptr);
        EXPECT_EQ(a.Action->GetActionList(), form.ActionList1);
        EXPECT_EQ(a.Action->GetImageIndex(), a.Image) << rtl::ToUtf8(a.English);
        EXPECT_TRUE(a.Action->GetOnExecute()) << rtl::ToUtf8(a.English);
    }

    // Four 32 x 32 icons, each as the artwork tool drew it where it is opaque.
    ASSERT_EQ(form.Images24->Count(), 4);
    EXPECT_EQ(form.Images24->GetWidth(), 32);
    EXPECT_EQ(form.Images24->GetHeight(), 32);
    const char* icons[] = { "add.png", "remove.png", "add-folder.png", "start.png" };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(icons[i]);
        cairo_surface_t* png = cairo_image_surface_create_from_png((std::string(LYRIMAX_WINDOW_ICONS) + "/" + icons[i]).c_str());
        ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
        const unsigned char* data = cairo_image_surface_get_data(png);
        const int stride = cairo_image_surface_get_stride(png);
        TBitmap image;
        ASSERT_TRUE(form.Images24->GetBitmap(i, &image));
        int compared = 0;
        for (int y = 2; y < 32; y += 5) {
            for (int x = 2; x < 32; x += 5) {
                const uint32_t expected = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                if ((expected >> 24) != 0xFF)
                    continue;
                ++compared;
                EXPECT_EQ(image.FMXBitmap().GetPixel(x, y), expected) << x << "," << y;
            }
        }
        EXPECT_GT(compared, 0);
        cairo_surface_destroy(png);
    }
}

TEST_F(ConverterWindow, TheTranslationTableIsStoredAsBuiltAndAnswersTexts)
{
    TImportMainForm& form = Open();
    const i18n::TTranslationTable& table = form.siLang1->Table();
    EXPECT_EQ(table.ToStored(), rtl::ReadFileBytes(rtl::FromUtf8(LYRIMAX_WINDOW_TABLE)));
    const char16_t* sections[] = { u"stCaptions_Unicode", u"stHints_Unicode", u"stDisplayLabels_Unicode",
        u"stFonts_Unicode", u"stMultiLines_Unicode", u"stDlgsCaptions_Unicode", u"stStrings_Unicode",
        u"stOtherStrings_Unicode", u"stLocales_Unicode", u"stCollections_Unicode", u"stCharSets_Unicode" };
    ASSERT_EQ(table.Sections.size(), std::size(sections));
    for (size_t i = 0; i < std::size(sections); ++i)
        EXPECT_EQ(table.Sections[i].Name, sections[i]);

    struct TTextCase {
        const char16_t* Id;
        const char16_t* Expected;
    };
    const TTextCase texts[] = {
        { u"IDS_ImportFinished", u"Import beendet." },
        { u"IDS_UnknownXMLFormat", u"Unbekanntes XML Format" },
        { u"IDS_NoSuchText", u"IDS_NoSuchText" },
    };
    for (const TTextCase& t : texts)
        EXPECT_EQ(form.GetTextOrDefault(t.Id), t.Expected);
    // An empty German text keeps the English one: the caption and the font.
    EXPECT_EQ(form.GetCaption(), u"Veslora Lyrimax 1.35");
    EXPECT_EQ(form.GetFont()->GetName(), u"Tahoma");
}

// ---- Start-up ----------------------------------------------------------------------------

TEST_F(ConverterWindow, StartsInGermanWithTheDefaultOutputFolder)
{
    const std::filesystem::path documents = std::filesystem::path(std::getenv("HOME")) / "Documents";
    std::filesystem::remove_all(documents);
    TImportMainForm& form = Open();
    EXPECT_EQ(form.GetCaption(), u"Veslora Lyrimax 1.35");
    EXPECT_EQ(form.Label2->GetText(), u"Zielordner:");
    EXPECT_EQ(form.Label1->GetText(), u"Songs, die importiert werden sollen:");
    EXPECT_EQ(form.btnBrowse->GetText(), u"Durchsuchen...");
    struct TCaption {
        TAction* Action;
        const char16_t* German;
    };
    for (const TCaption& c : { TCaption { form.acAdd, u"Hinzuf\u00fcgen" }, TCaption { form.acAddFolder, u"Ordner hinzuf\u00fcgen" },
             TCaption { form.acRemove, u"Entfernen" }, TCaption { form.acStart, u"Start!" },
             TCaption { form.acImportOpenSong, u"OpenSong Ordnerstruktur importieren" } })
        EXPECT_EQ(c.Action->GetCaption(), c.German);
    EXPECT_EQ(form.TntOpenDialog1->GetFilter(), u"Bekannte Dateien (*.rtf; *.ppl; *.xml, *.foil, *)|*.xml;*.foil;*.rtf;*.ppl;*");

    EXPECT_EQ(form.edOutputFolder->GetText(), rtl::FromSystemPath(documents.string()) + u"/Veslora/Songs/Import");
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_FALSE(std::filesystem::exists(documents / "Veslora"));
    EXPECT_EQ(RemoveAndStart(form), std::make_pair(false, false));
    EXPECT_TRUE(form.acAdd->GetEnabled());
    EXPECT_TRUE(form.acAddFolder->GetEnabled());
    EXPECT_TRUE(form.acImportOpenSong->GetEnabled());
    EXPECT_EQ(form.lbSongs->GetItems()->Count(), 0);

    // The window painted into a bitmap, kept for a look.
    std::unique_ptr<fmx::TBitmap> shot = form.MakeScreenshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 797);
    EXPECT_EQ(shot->Height(), 639);
    cairo_surface_write_to_png(shot->Surface(), (std::string(LYRIMAX_TEST_OUTPUT) + "/converter-window.png").c_str());
    // The list is empty and white.
    EXPECT_EQ(shot->GetPixel(400, 300), 0xFFFFFFFFu);

    // The German captions where the resource places them: each ink box starts at its
    // control and is as wide as the caption measures (the English ones would not fit).
    auto measured = [&](const rtl::String& text) {
        const rtl::String saved = form.Label1->GetText();
        form.Label1->SetText(text);
        const int width = form.Label1->GetWidth();
        form.Label1->SetText(saved);
        return width;
    };
    struct TInk {
        const char* Name;
        rtl::TRect Area;          // where to look, in the window
        const char16_t* German;
        const char16_t* English;
    };
    const TInk inks[] = {
        { "Label1", { 0, 8, 500, 30 }, u"Songs, die importiert werden sollen:", u"Songs to import:" },
        { "Label2", { 0, 598 + 4, 86, 598 + 26 }, u"Zielordner:", u"Output Folder:" },
        { "btnBrowse", { 679 + 4, 598 + 8, 786 - 4, 598 + 29 }, u"Durchsuchen...", u"Browse..." },
    };
    for (const TInk& ink : inks) {
        SCOPED_TRACE(ink.Name);
        const rtl::TRect box = inkBox(*shot, ink.Area);
        ASSERT_LT(box.Left, box.Right);
        const int german = measured(ink.German);
        const int english = measured(ink.English);
        EXPECT_NEAR(box.Width(), german, 4) << "the English caption measures " << english;
        EXPECT_GT(std::abs(box.Width() - english), 4);
    }
    EXPECT_NEAR(inkBox(*shot, inks[0].Area).Left, 8, 2);
    EXPECT_NEAR(inkBox(*shot, inks[1].Area).Left, 8, 2);
}

// ---- The toolbar -------------------------------------------------------------------------------

TEST_F(ConverterWindow, TheToolbarShowsTheCommandsInGermanAboveTheDrawingArea)
{
    TImportMainForm& form = Open();
    ASSERT_NE(form.FToolbar, nullptr);
    EXPECT_EQ(form.FToolbar->Owner(), &form);
    native::TToolbar* toolbar = form.FToolbar->NSToolbar();
    ASSERT_NE(toolbar, nullptr);
    native::TNativeWindow& wnd = form.fmx::TForm::GetHandle()->Wnd();
    ASSERT_EQ(wnd.Toolbar(), toolbar);
    GtkToolbar* gtk = GTK_TOOLBAR(toolbar->GtkHandle());
    GtkWidget* bar = GTK_WIDGET(gtk);
    GtkWidget* area = GTK_WIDGET(wnd.AreaWidget());
    ASSERT_TRUE(testsupport::RunLoopUntil([&] {
        return gtk_widget_get_mapped(bar) && gtk_widget_get_allocated_width(bar) > 1 && gtk_widget_get_mapped(area);
    }));
    EXPECT_EQ(gtk_toolbar_get_style(gtk), GTK_TOOLBAR_BOTH);

    // Seven items in order with the German labels, the two spaces, the icons; Remove and
    // Start insensitive on the empty list.
    struct TItem {
        const char* Label;   // nullptr: a space
        bool Sensitive;
    };
    const TItem items[] = {
        { "Hinzuf\u00fcgen", true }, { "Ordner hinzuf\u00fcgen", true }, { "Entfernen", false }, { nullptr, false },
        { "Start!", false }, { nullptr, false }, { "OpenSong Ordnerstruktur importieren", true },
    };
    ASSERT_EQ(gtk_toolbar_get_n_items(gtk), int(std::size(items)));
    for (int i = 0; i < int(std::size(items)); ++i) {
        SCOPED_TRACE(i);
        GtkToolItem* item = gtk_toolbar_get_nth_item(gtk, i);
        if (!items[i].Label) {
            EXPECT_TRUE(GTK_IS_SEPARATOR_TOOL_ITEM(item));
            continue;
        }
        ASSERT_TRUE(GTK_IS_TOOL_BUTTON(item));
        EXPECT_STREQ(gtk_tool_button_get_label(GTK_TOOL_BUTTON(item)), items[i].Label);
        EXPECT_EQ(bool(gtk_widget_get_sensitive(GTK_WIDGET(item))), items[i].Sensitive);
        GtkWidget* icon = gtk_tool_button_get_icon_widget(GTK_TOOL_BUTTON(item));
        ASSERT_TRUE(icon && GTK_IS_IMAGE(icon));
        ASSERT_EQ(gtk_image_get_storage_type(GTK_IMAGE(icon)), GTK_IMAGE_PIXBUF);
        EXPECT_EQ(gdk_pixbuf_get_width(gtk_image_get_pixbuf(GTK_IMAGE(icon))), 32);
    }

    // The drawing area keeps the form's client size below the toolbar.
    EXPECT_EQ(gtk_widget_get_allocated_width(area), 797);
    EXPECT_EQ(gtk_widget_get_allocated_height(area), 639);
    int x = -1;
    int y = -1;
    ASSERT_TRUE(gtk_widget_translate_coordinates(bar, area, 0, gtk_widget_get_allocated_height(bar), &x, &y));
    EXPECT_LE(y, 0) << "the toolbar ends above the drawing area";

    // Drawn through GTK into an image surface, kept for a look.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gtk_widget_get_allocated_width(bar),
                                                          gtk_widget_get_allocated_height(bar));
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(bar, cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, (std::string(LYRIMAX_TEST_OUTPUT) + "/converter_toolbar.png").c_str());
    cairo_surface_destroy(surface);
}

TEST_F(ConverterWindow, AFileWhereTheDocumentsFolderBelongsIsShownAndTheWindowStillOpens)
{
    const std::filesystem::path documents = std::filesystem::path(std::getenv("HOME")) / "Documents";
    std::filesystem::remove_all(documents);
    std::ofstream(documents) << "in the way";
    TImportMainForm& form = Open();
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Shown()[0], u"The folder \"" + rtl::FromSystemPath(documents.string())
                              + u"\" could not be made. Could not retrieve folder for ID 9.");
    EXPECT_TRUE(form.GetVisible());
    // The output folder stays empty; the commands are in their states all the same.
    EXPECT_EQ(form.edOutputFolder->GetText(), u"");
    EXPECT_EQ(RemoveAndStart(form), std::make_pair(false, false));
    std::filesystem::remove(documents);
    std::filesystem::create_directories(documents);
}

// The window made very small and large again, as a user drags its edge (the window
// system resizes it): every control comes back to its designed place, and at 1,000 px
// the output folder field still ends where Browse begins, as designed.
TEST_F(ConverterWindow, AfterAnyRoundTripOfSizesTheControlsAreWhereTheyWereDesigned)
{
    TImportMainForm& form = Open();
    form.edOutputFolder->SetText(u"/home/kantor/Dokumente/Veslora/Songs/Import");
    auto* toplevel = GTK_WINDOW(form.fmx::TForm::GetHandle()->Wnd().GtkHandle());
    // The window's outer size: the toolbar sits above the form's drawing area.
    int outerWidth = 0, outerHeight = 0;
    gtk_window_get_size(toplevel, &outerWidth, &outerHeight);
    const int width = form.GetWidth(), height = form.GetHeight();
    auto resize = [&](int newWidth, int newHeight) {
        gtk_window_resize(toplevel, newWidth, newHeight + (outerHeight - height));
        return testsupport::RunLoopUntil([&] { return form.GetWidth() == newWidth && form.GetHeight() == newHeight; });
    };
    auto places = [&] {
        std::vector<rtl::TRect> result;
        for (vlmac::TVclControl* control : std::initializer_list<vlmac::TVclControl*> { form.Panel1, form.Label2,
                 form.edOutputFolder, form.btnBrowse, form.Panel2, form.Label1, form.lbSongs })
            result.push_back({ control->GetLeft(), control->GetTop(), control->GetLeft() + control->GetWidth(),
                               control->GetTop() + control->GetHeight() });
        return result;
    };
    const std::vector<rtl::TRect> designed = places();
    for (const auto& [smallWidth, smallHeight] : { std::pair { 120, 90 }, std::pair { 300, 200 }, std::pair { 60, 40 } }) {
        SCOPED_TRACE(std::to_string(smallWidth) + " x " + std::to_string(smallHeight));
        ASSERT_TRUE(resize(smallWidth, smallHeight)) << form.GetWidth() << " x " << form.GetHeight();
        ASSERT_TRUE(resize(width, height)) << form.GetWidth() << " x " << form.GetHeight();
        EXPECT_EQ(places(), designed);
    }
    form.MakeScreenshot()->SaveToFile(LYRIMAX_TEST_OUTPUT u"/window-after-small.png");
    ASSERT_TRUE(resize(1000, height));
    EXPECT_EQ(form.edOutputFolder->GetLeft() + form.edOutputFolder->GetWidth(), 1000 - 124);
    EXPECT_EQ(form.btnBrowse->GetLeft(), designed[3].Left);
    form.MakeScreenshot()->SaveToFile(LYRIMAX_TEST_OUTPUT u"/window-wide.png");
}

// ---- Collecting and converting ---------------------------------------------------------------

TEST_F(ConverterWindow, AddThenStartAsksOnceAndConverts)
{
    TempFolder output;
    TImportMainForm& form = Open();
    form.edOutputFolder->SetText(output.Text());
    const rtl::String sources[] = { rtl::FromUtf8(fixture("powerpraise/Herr, ich komme zu dir.ppl")),
        rtl::FromUtf8(fixture("dreambeam/Amazing Grace.xml")) };
    {
        TScopedDialogScript script;
        script.Expect([&](const native::TDialogDescription& d) {
            EXPECT_EQ(d.Kind, native::TDialogKind::Chooser);
            EXPECT_TRUE(d.MultiSelect);
            EXPECT_EQ(d.Action, native::TChooserAction::Open);
            EXPECT_FALSE(d.Filters.empty());
            if (!d.Filters.empty()) {
                EXPECT_EQ(d.Filters[0].Name, u"Song files (*.rtf; *.ppl; *.xml, *.foil)");
            }
            return native::TDialogAnswer { native::kResponseAccept, { sources[0], sources[1] } };
        });
        Execute(form.acAdd);
    }
    EXPECT_EQ(Rows(form), std::vector<rtl::String>(std::begin(sources), std::end(sources)));
    EXPECT_EQ(RemoveAndStart(form), std::make_pair(false, true));

    // Cancel adds nothing.
    {
        TScopedDialogScript script;
        script.ExpectResponse(native::kResponseCancel);
        Execute(form.acAdd);
        script.ExpectResponse(native::kResponseCancel);
        Execute(form.acAddFolder);
    }
    EXPECT_EQ(Rows(form).size(), 2u);

    // One of the outputs is there already: one question; No writes nothing.
    output.Write("Amazing Grace.sng", "old");
    auto question = [](int answer) {
        return [answer](const native::TDialogDescription& d) {
            EXPECT_EQ(d.MessageKind, native::TMessageKind::Question);
            EXPECT_EQ(d.Title, u"Best\u00e4tigung");
            EXPECT_EQ(d.Text, u"Vorhandene Songs im Zielordner werden \u00fcberschrieben. Fortfahren?");
            EXPECT_EQ(d.Buttons.size(), 2u);
            if (d.Buttons.size() == 2) {
                EXPECT_EQ(d.Buttons[0].Label, u"_Ja");
                EXPECT_EQ(d.Buttons[1].Label, u"_Nein");
            }
            return native::TDialogAnswer { d.Buttons.size() == 2 ? d.Buttons[answer].Response : native::kResponseCancel };
        };
    };
    {
        TScopedDialogScript script;
        script.Expect(question(1));
        Execute(form.acStart);
    }
    EXPECT_EQ(output.Names(), std::vector<std::string> { "Amazing Grace.sng" });
    EXPECT_EQ(readBytes(output.Path() / "Amazing Grace.sng"), "old");

    // Yes converts both and tells so.
    {
        TScopedDialogScript script;
        script.Expect(question(0));
        script.Expect([](const native::TDialogDescription& d) {
            EXPECT_EQ(d.Text, u"Import beendet.");
            return native::TDialogAnswer { d.Buttons.empty() ? native::kResponseCancel : d.Buttons[0].Response };
        });
        Execute(form.acStart);
    }
    EXPECT_EQ(readBytes(output.Path() / "Amazing Grace.sng"), readBytes(fixture("dreambeam/Amazing Grace.sng")));
    EXPECT_EQ(readBytes(output.Path() / "Herr, ich komme zu dir.sng"),
              readBytes(fixture("powerpraise/Herr, ich komme zu dir.sng")));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ConverterWindow, ReaderErrorsAreShownAndLeaveTheWindowUsable)
{
    TempFolder sources;
    TempFolder output;
    TImportMainForm& form = Open();
    form.edOutputFolder->SetText(output.Text());
    struct TCase {
        const char* Name;
        std::string File;
        std::string Bytes;
        const char16_t* Shown;   // a part of the message shown
    };
    const TCase cases[] = {
        { "unknown XML", "other.xml", "<?xml version=\"1.0\"?>\n<library>\n  <book/>\n</library>\n",
          u"Unbekanntes XML Format" },
        { "broken XML", "broken.xml", "<?xml version=\"1.0\"?>\n<song>\n  <title>Open", u"broken.xml" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Shown().clear();
        form.lbSongs->GetItems()->Clear();
        std::filesystem::remove_all(output.Path());
        std::filesystem::create_directories(output.Path());
        const rtl::String ppl = rtl::FromUtf8(fixture("powerpraise/Herr, ich komme zu dir.ppl"));
        form.lbSongs->GetItems()->Add(ppl);
        form.lbSongs->GetItems()->Add(sources.Write(c.File, c.Bytes));
        form.UpdateActionStates();
        {
            TScopedDialogScript script;
            Execute(form.acStart);
        }
        ASSERT_EQ(Shown().size(), 1u);
        EXPECT_NE(Shown()[0].find(c.Shown), rtl::String::npos) << rtl::ToUtf8(Shown()[0]);
        // The earlier pass's output stays; the list is unchanged.
        EXPECT_EQ(output.Names(), std::vector<std::string> { "Herr, ich komme zu dir.sng" });
        EXPECT_EQ(Rows(form).size(), 2u);
    }
    // Still usable: Remove after a click.
    ClickRow(form, 0);
    EXPECT_EQ(RemoveAndStart(form), std::make_pair(true, true));
}

// ---- Action states ---------------------------------------------------------------------------

TEST_F(ConverterWindow, ActionStatesFollowTheCommandsButNotTheDeleteKey)
{
    TempFolder tree;
    // Files at depths 0 to 4, upper-case extensions, hidden entries, names without extension.
    const char* files[] = { "a.xml", "b.PPL", "c.txt", "noext", ".hidden.xml", "d1/e.foil", "d1/d2/f.rtf",
        "d1/d2/d3/g.Xml", "d1/d2/d3/d4/deep.xml", ".dot/h.xml", "d1/.inner/i.ppl" };
    for (const char* f : files) {
        std::filesystem::create_directories((tree.Path() / f).parent_path());
        tree.Write(f, "x");
    }
    const std::set<rtl::String> expectedScan = { tree.Text("a.xml"), tree.Text("b.PPL"), tree.Text("d1/e.foil"),
        tree.Text("d1/d2/f.rtf"), tree.Text("d1/d2/d3/g.Xml") };

    TempFolder output;
    TImportMainForm& form = Open();
    form.edOutputFolder->SetText(output.Text());
    const rtl::String songs[] = { rtl::FromUtf8(fixture("dreambeam/Amazing Grace.xml")),
        rtl::FromUtf8(fixture("dreambeam/79. Psalm.xml")) };
    form.lbSongs->SetFocus();

    struct TStep {
        const char* Name;
        std::function<void()> Do;
        size_t Rows;
        bool Remove;
        bool Start;
    };
    const TStep steps[] = {
        { "start", [] {}, 0, false, false },
        { "add two",
          [&] {
              TScopedDialogScript script;
              script.ExpectChoice({ songs[0], songs[1] });
              Execute(form.acAdd);
          },
          2, false, true },
        { "click a row", [&] { ClickRow(form, 0); }, 2, true, true },
        { "Delete", [&] { PressDelete(form); }, 1, true, true },
        { "Shift+Delete after selecting the other", [&] {
              form.lbSongs->SetSelected(0, true);
              PressDelete(form, native::modShift);
          }, 0, true, true },
        { "Start on the emptied list",
          [&] {
              TScopedDialogScript script;
              script.Expect([](const native::TDialogDescription& d) {
                  EXPECT_EQ(d.Text, u"Import beendet.");
                  return native::TDialogAnswer { d.Buttons.empty() ? native::kResponseCancel : d.Buttons[0].Response };
              });
              Execute(form.acStart);
              EXPECT_TRUE(output.Names().empty());
          },
          0, true, true },
        { "click in the empty list", [&] { ClickRow(form, 0); }, 0, false, false },
        { "add folder",
          [&] {
              TScopedDialogScript script;
              script.Expect([&](const native::TDialogDescription& d) {
                  EXPECT_EQ(d.Title, u"Ordner ausw\u00e4hlen");
                  EXPECT_EQ(d.Action, native::TChooserAction::SelectFolder);
                  return native::TDialogAnswer { native::kResponseAccept, { tree.Text() } };
              });
              Execute(form.acAddFolder);
          },
          5, false, true },
        { "click a row, remove", [&] {
              ClickRow(form, 0);
              Execute(form.acRemove);
          }, 4, false, true },
    };
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Do();
        EXPECT_EQ(Rows(form).size(), step.Rows);
        EXPECT_EQ(RemoveAndStart(form), std::make_pair(step.Remove, step.Start));
    }
    EXPECT_TRUE(Shown().empty());

    // The added folder's files, as a set: the scan keeps the file system's order.
    form.lbSongs->GetItems()->Clear();
    {
        TScopedDialogScript script;
        script.ExpectChoice({ tree.Text() });
        Execute(form.acAddFolder);
    }
    const std::vector<rtl::String> rows = Rows(form);
    EXPECT_EQ(std::set<rtl::String>(rows.begin(), rows.end()), expectedScan);
    EXPECT_EQ(rows.size(), expectedScan.size());

    // A folder that went away after it was chosen: the error shows, nothing is added.
    std::filesystem::create_directories(tree.Path() / "gone");
    {
        TScopedDialogScript script;
        script.Expect([&](const native::TDialogDescription&) {
            std::filesystem::remove(tree.Path() / "gone");
            return native::TDialogAnswer { native::kResponseAccept, { tree.Text("gone") } };
        });
        Execute(form.acAddFolder);
    }
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown()[0].find(u"gone"), rtl::String::npos) << rtl::ToUtf8(Shown()[0]);
    EXPECT_EQ(Rows(form), rows);
}

// The ways a user selects rows with the mouse and keys, each followed by Remove and by
// the Delete key: every selected row goes, whatever order the rows were selected in.
TEST_F(ConverterWindow, RemoveAndDeleteTakeEverySelectedSongHoweverTheRowsWereSelected)
{
    TImportMainForm& form = Open();
    native::TNativeWindow& wnd = form.fmx::TForm::GetHandle()->Wnd();
    auto* toplevel = GTK_WIDGET(wnd.GtkHandle());
    auto* area = GTK_WIDGET(wnd.AreaWidget());
    TWinListBox* list = form.lbSongs->WinListBox();
    // The middle of a row's left part in the drawing area.
    auto rowPoint = [&](int row) {
        const rtl::TRect r = list->ItemRect(row);
        return list->LocalToAbsolute({ 10.0f, float(r.Top + r.Height() / 2) });
    };
    auto click = [&](int row, guint state = 0) {
        const fmx::TPointF p = rowPoint(row);
        testsupport::ClickGtk(area, p.X, p.Y, state);
    };
    auto keys = [&](guint key, int times, guint state) {
        for (int i = 0; i < times; ++i)
            testsupport::PressGtkKey(toplevel, key, state);
    };

    struct TCase {
        const char* Name;
        std::function<void()> Select;
        std::vector<int> Selected;
    };
    const TCase cases[] = {
        { "click 5, Shift+click 2", [&] { click(5); click(2, GDK_SHIFT_MASK); }, { 2, 3, 4, 5 } },
        { "click 2, Shift+click 5", [&] { click(2); click(5, GDK_SHIFT_MASK); }, { 2, 3, 4, 5 } },
        { "click 5, Ctrl+click 2", [&] { click(5); click(2, GDK_CONTROL_MASK); }, { 2, 5 } },
        { "click 2, Ctrl+click 5", [&] { click(2); click(5, GDK_CONTROL_MASK); }, { 2, 5 } },
        { "click 5, Shift+Up three times", [&] { click(5); keys(GDK_KEY_Up, 3, GDK_SHIFT_MASK); }, { 2, 3, 4, 5 } },
        { "click 2, Shift+Down three times", [&] { click(2); keys(GDK_KEY_Down, 3, GDK_SHIFT_MASK); },
          { 2, 3, 4, 5 } },
        { "drag from 5 to 2",
          [&] {
              const fmx::TPointF from = rowPoint(5), to = rowPoint(2);
              testsupport::DragGtk(area, from.X, from.Y, to.X, to.Y, 6);
          },
          { 2, 3, 4, 5 } },
        { "click 5, Shift+Home", [&] { click(5); keys(GDK_KEY_Home, 1, GDK_SHIFT_MASK); }, { 0, 1, 2, 3, 4, 5 } },
        // Ctrl moves the caret past rows without selecting them; Ctrl+Space toggles a row.
        { "click 2, Ctrl+Down twice, Ctrl+Space",
          [&] {
              click(2);
              keys(GDK_KEY_Down, 2, GDK_CONTROL_MASK);
              keys(GDK_KEY_space, 1, GDK_CONTROL_MASK);
          },
          { 2, 4 } },
        { "click 6, Ctrl+Up three times, Ctrl+Space, Ctrl+Down, Ctrl+Space",
          [&] {
              click(6);
              keys(GDK_KEY_Up, 3, GDK_CONTROL_MASK);
              keys(GDK_KEY_space, 1, GDK_CONTROL_MASK);
              keys(GDK_KEY_Down, 1, GDK_CONTROL_MASK);
              keys(GDK_KEY_space, 1, GDK_CONTROL_MASK);
          },
          { 3, 4, 6 } },
        { "click 1, Ctrl+Down, Ctrl+Space twice", [&] {
              click(1);
              keys(GDK_KEY_Down, 1, GDK_CONTROL_MASK);
              keys(GDK_KEY_space, 2, GDK_CONTROL_MASK);
          },
          { 1 } },
    };
    constexpr int songs = 15;
    auto name = [](int i) { return u"/home/lea/Lieder/Lied " + rtl::IntToStr(i) + u".xml"; };
    for (const bool byKey : { false, true }) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (byKey ? ", Delete" : ", Remove"));
            form.lbSongs->GetItems()->Clear();
            for (int i = 0; i < songs; ++i)
                form.lbSongs->GetItems()->Add(name(i));
            form.UpdateActionStates();

            c.Select();
            std::vector<int> selected;
            for (int i = 0; i < songs; ++i)
                if (form.lbSongs->GetSelected(i))
                    selected.push_back(i);
            ASSERT_EQ(selected, c.Selected) << "the selection the input made";
            EXPECT_EQ(RemoveAndStart(form), std::make_pair(true, true));

            if (byKey)
                testsupport::PressGtkKey(toplevel, GDK_KEY_Delete);
            else
                Execute(form.acRemove);

            std::vector<rtl::String> expected;
            for (int i = 0; i < songs; ++i)
                if (std::find(c.Selected.begin(), c.Selected.end(), i) == c.Selected.end())
                    expected.push_back(name(i));
            EXPECT_EQ(Rows(form), expected);
            EXPECT_EQ(form.lbSongs->GetSelCount(), 0);
            // Remove brings the action states up to date; the Delete key leaves them.
            EXPECT_EQ(RemoveAndStart(form), std::make_pair(byKey, true));
        }
    }
    EXPECT_TRUE(Shown().empty());
}

// The song list's scroll bar as the window draws it: none while the rows fit, the rows then
// as wide as the list; with more rows its trough and thumb, the thumb at the top and, after
// End, at the bottom.
TEST_F(ConverterWindow, TheSongListDrawsItsScrollBarOnlyWhenTheRowsDoNotFit)
{
    TImportMainForm& form = Open();
    native::TNativeWindow& wnd = form.fmx::TForm::GetHandle()->Wnd();
    auto* toplevel = GTK_WIDGET(wnd.GtkHandle());
    auto* area = GTK_WIDGET(wnd.AreaWidget());
    TWinListBox* list = form.lbSongs->WinListBox();
    const fmx::TPointF listOrigin = list->LocalToAbsolute({ 0, 0 });
    auto addSongs = [&](int count) {
        form.lbSongs->GetItems()->Clear();
        for (int i = 0; i < count; ++i)
            form.lbSongs->GetItems()->Add(u"/home/lea/Lieder/Lied " + rtl::IntToStr(i) + u".xml");
    };
    auto clickRow = [&](int row) {
        const rtl::TRect r = list->ItemRect(row);
        const fmx::TPointF p = list->LocalToAbsolute({ 10.0f, float(r.Top + r.Height() / 2) });
        testsupport::ClickGtk(area, p.X, p.Y);
    };
    auto save = [](fmx::TBitmap& picture, const char* name) {
        picture.SaveToFile(rtl::FromUtf8(std::string(LYRIMAX_TEST_OUTPUT "/") + name));
    };
    constexpr uint32_t selectedRow = 0xFF426ED7u;

    // Five songs fit: no bar, the selected row reaches the list's right edge.
    addSongs(5);
    clickRow(0);
    EXPECT_FALSE(list->VertScrollBar() && list->VertScrollBar()->GetVisible());
    {
        auto shot = form.MakeScreenshot();
        save(*shot, "songlist-fits.png");
        const rtl::TRect row = list->ItemRect(0);
        EXPECT_EQ(row.Right, list->GetWidth());
        EXPECT_EQ(shot->GetPixel(int(listOrigin.X) + row.Right - 2, int(listOrigin.Y) + row.Top + 2), selectedRow);
    }

    // Two hundred songs: the bar shows its trough and a thumb of another colour.
    addSongs(200);
    clickRow(0);
    auto* bar = dynamic_cast<TScrollBar*>(list->VertScrollBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->GetVisible());
    ASSERT_NE(bar->Track(), nullptr);
    const fmx::TPointF barOrigin = bar->LocalToAbsolute({ 0, 0 });
    const int middle = int(barOrigin.X + bar->GetWidth() / 2);
    // The colour along the bar's middle column, from the top of the bar down.
    auto column = [&](fmx::TBitmap& shot) {
        std::vector<uint32_t> colours;
        for (int y = 0; y < int(bar->GetHeight()); ++y)
            colours.push_back(shot.GetPixel(middle, int(barOrigin.Y) + y));
        return colours;
    };
    // Where the thumb is: the rows of the column whose colour is not the trough's (the
    // colour most rows have), as first and last row.
    auto thumbRows = [](const std::vector<uint32_t>& colours) {
        std::map<uint32_t, int> counts;
        for (uint32_t c : colours)
            ++counts[c];
        const uint32_t trough = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
            return a.second < b.second;
        })->first;
        int first = -1, last = -1;
        for (int y = 0; y < int(colours.size()); ++y)
            if (colours[size_t(y)] != trough) {
                if (first < 0)
                    first = y;
                last = y;
            }
        return std::make_tuple(trough, first, last);
    };
    {
        auto shot = form.MakeScreenshot();
        save(*shot, "songlist-scrollbar-top.png");
        const auto [trough, first, last] = thumbRows(column(*shot));
        EXPECT_NE(trough, 0xFFFFFFFFu) << "the trough is drawn, not left white";
        EXPECT_GE(first, 0) << "a thumb is drawn";
        EXPECT_LT(first, int(bar->GetHeight()) / 10) << "the thumb at the top";
        EXPECT_LT(last, int(bar->GetHeight()) / 2);
    }
    testsupport::PressGtkKey(toplevel, GDK_KEY_End);
    EXPECT_EQ(form.lbSongs->GetItemIndex(), 199);
    {
        auto shot = form.MakeScreenshot();
        save(*shot, "songlist-scrollbar-bottom.png");
        const auto [trough, first, last] = thumbRows(column(*shot));
        EXPECT_NE(trough, 0xFFFFFFFFu);
        EXPECT_GT(first, int(bar->GetHeight()) / 2) << "the thumb at the bottom";
        EXPECT_GT(last, int(bar->GetHeight()) * 9 / 10);
    }
}

namespace {

long long processMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A windowed control's own scroll bar that counts the ranges its control gives it: each
// is one layout of the control's content (a list sets its range after every row it lays
// out anew).
class TRangeCountingScrollBar : public TScrollBar {
public:
    using TScrollBar::TScrollBar;
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg == SBM_SETSCROLLINFO && (reinterpret_cast<TScrollInfoMessage*>(Message.LParam)->fMask & SIF_RANGE))
            ++RangesSet;
        TScrollBar::Dispatch(Message);
    }
    int RangesSet = 0;
};

TWinControl* makeRangeCountingScrollBar(TWinControl* Owner, bool Vertical)
{
    auto* bar = rtl::New<TRangeCountingScrollBar>(Owner);
    bar->SetTabStop(false);
    if (Vertical)
        bar->SetKind(TScrollBarKind::sbVertical);
    bar->SetParent(Owner);
    bar->SetAlign(Vertical ? TAlignLayout::Right : TAlignLayout::Bottom);
    return bar;
}

}

TEST_F(ConverterWindow, AddFolderOverManyFilesFillsTheListAtOnce)
{
    TempFolder tree;
    constexpr int files = 10000;
    for (int i = 0; i < files; ++i)
        tree.Write("song" + std::to_string(i) + ".xml", "");
    // The list's scroll bar counts how often the list lays its rows out anew.
    struct TBarClass {
        TScrollBarFactory previous = SetScrollBarClass(makeRangeCountingScrollBar);
        ~TBarClass() { SetScrollBarClass(previous); }
    } barClass;
    TImportMainForm& form = Open();
    TScopedDialogScript script;
    script.ExpectChoice({ tree.Text() });
    // The limit is on the processor time this process spends, not on the clock: on a
    // machine busy with other work the clock says little about the list's own cost.
    const long long started = processMilliseconds();
    Execute(form.acAddFolder);
    const long long took = processMilliseconds() - started;
    EXPECT_EQ(form.lbSongs->GetItems()->Count(), files);
    auto* bar = dynamic_cast<TRangeCountingScrollBar*>(form.lbSongs->WinListBox()->VertScrollBar());
    ASSERT_NE(bar, nullptr) << "ten thousand rows do not fit without a bar";
    std::printf("Add Folder over %d files: %lld ms of processor time, %d layouts of the list\n", files, took,
        bar->RangesSet);
    // A few times once the rows are in (the bar's arrival resizes the list), not once per row.
    EXPECT_LT(bar->RangesSet, 10);
    EXPECT_LT(took, 20000);
}

// ---- Browse and the OpenSong command ---------------------------------------------------------

TEST_F(ConverterWindow, BrowseOffersANewFolderAndKeepsTheTextOnCancel)
{
    TempFolder target;
    std::filesystem::create_directories(target.Path() / "chosen");
    TImportMainForm& form = Open();
    form.edOutputFolder->SetText(target.Text());
    {
        TScopedDialogScript script;
        script.Expect([&](const native::TDialogDescription& d) {
            EXPECT_TRUE(d.CreateFolders);
            EXPECT_EQ(d.CurrentFolder, target.Text());
            return native::TDialogAnswer { native::kResponseCancel };
        });
        form.btnBrowse->Click();
    }
    EXPECT_EQ(form.edOutputFolder->GetText(), target.Text());
    {
        TScopedDialogScript script;
        script.ExpectChoice({ target.Text("chosen") });
        form.btnBrowse->Click();
    }
    EXPECT_EQ(form.edOutputFolder->GetText(), target.Text("chosen"));
}

TEST_F(ConverterWindow, TheOpenSongCommandMirrorsATreeWithoutAQuestion)
{
    TempFolder songs;
    TempFolder output;
    std::filesystem::create_directories(songs.Path() / "Hymns");
    std::filesystem::copy_file(fixture("opensong/Ein feste Burg"), songs.Path() / "Hymns" / "Ein feste Burg");
    output.Write("Hymns", "");
    std::filesystem::remove(output.Path() / "Hymns");
    TImportMainForm& form = Open();
    form.edOutputFolder->SetText(output.Text());
    form.lbSongs->GetItems()->Add(u"listed");
    {
        TScopedDialogScript script;
        script.ExpectChoice({ songs.Text() });
        script.Expect([](const native::TDialogDescription& d) {
            EXPECT_EQ(d.Text, u"Import beendet.");
            return native::TDialogAnswer { d.Buttons.empty() ? native::kResponseCancel : d.Buttons[0].Response };
        });
        Execute(form.acImportOpenSong);
    }
    EXPECT_EQ(readBytes(output.Path() / "Hymns" / "Ein feste Burg.sng"), readBytes(fixture("opensong/Ein feste Burg.sng")));
    // The states were refreshed: Start follows the listed item.
    EXPECT_EQ(RemoveAndStart(form), std::make_pair(false, true));
    EXPECT_TRUE(Shown().empty());
}

// ---- The choosers as a user meets them -------------------------------------------------------

namespace {

// While one lives, every GLib critical or warning (GTK's own included) fails the running
// test; messages still reach stderr as GLib writes them. GLib takes one writer per
// process: it is installed with the first watch and stays, idle between watches.
class TGLibWarningsFail {
public:
    TGLibWarningsFail()
    {
        static const bool installed = [] {
            g_log_set_writer_func(write, nullptr, nullptr);
            return true;
        }();
        (void)installed;
        armed = true;
    }
    ~TGLibWarningsFail() { armed = false; }
    TGLibWarningsFail(const TGLibWarningsFail&) = delete;
    TGLibWarningsFail& operator=(const TGLibWarningsFail&) = delete;

private:
    static GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
    {
        if (armed && (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))) {
            std::string message;
            for (gsize i = 0; i < count; ++i)
                if (std::string_view(fields[i].key) == "MESSAGE" && fields[i].length < 0)
                    message = static_cast<const char*>(fields[i].value);
            ADD_FAILURE() << "GLib logged: " << message;
        }
        return g_log_writer_default(level, fields, count, data);
    }
    static inline bool armed = false;
};

// The file chooser on screen.
GtkWidget* shownChooser()
{
    return testsupport::ShownGtkWindow(GTK_TYPE_FILE_CHOOSER_DIALOG);
}

// While one lives, a dialog that GTK opens over a file chooser on its own (an error it
// runs in a loop of its own, which the test responder never sees) fails the test with its
// text and is closed, looked for every 100 ms from whatever loop runs; a hang becomes a
// failure.
class TNestedDialogsAnswered {
public:
    TNestedDialogsAnswered() : FSource(g_timeout_add(100, look, nullptr)) { }
    ~TNestedDialogsAnswered() { g_source_remove(FSource); }
    TNestedDialogsAnswered(const TNestedDialogsAnswered&) = delete;
    TNestedDialogsAnswered& operator=(const TNestedDialogsAnswered&) = delete;

private:
    static gboolean look(gpointer)
    {
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item; item = item->next) {
            auto* window = GTK_WINDOW(item->data);
            GtkWindow* parent = gtk_window_get_transient_for(window);
            if (!GTK_IS_DIALOG(window) || !gtk_widget_get_mapped(GTK_WIDGET(window)) || !parent
                || !GTK_IS_FILE_CHOOSER_DIALOG(parent))
                continue;
            std::string text = gtk_window_get_title(window) ? gtk_window_get_title(window) : "";
            if (GTK_IS_MESSAGE_DIALOG(window)) {
                gchar* primary = nullptr;
                gchar* secondary = nullptr;
                g_object_get(window, "text", &primary, "secondary-text", &secondary, nullptr);
                text += std::string(" | ") + (primary ? primary : "") + " | " + (secondary ? secondary : "");
                g_free(primary);
                g_free(secondary);
            }
            ADD_FAILURE() << "GTK opened a dialog over the chooser: " << text;
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }
    guint FSource;
};

// Enters a path into the chooser on screen as a user does, with real keys from the
// chooser's own loop, a step every few milliseconds: Ctrl+L for the location field,
// Ctrl+A and Ctrl+V to put the path there from the clipboard in one insertion, then,
// once the field holds the path and nothing else, Return. Typed key by key, each key
// would set off the field's completion, which on a busy machine can land between two
// keys and change the path.
class TChooserTypist {
public:
    explicit TChooserTypist(const rtl::String& path) : FPath(rtl::ToUtf8(path)) { }
    ~TChooserTypist()
    {
        if (FSource)
            g_source_remove(FSource);
        // The clipboard holds nothing of this test's afterwards.
        if (FClipboardSet)
            gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    }
    TChooserTypist(const TChooserTypist&) = delete;
    TChooserTypist& operator=(const TChooserTypist&) = delete;

    // The answer that leaves the chooser open for the keys.
    native::TDialogAnswer Start()
    {
        gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), FPath.c_str(), -1);
        FClipboardSet = true;
        FSource = g_timeout_add(kStepMs, step, this);
        return {};
    }

private:
    static constexpr guint kStepMs = 25;
    enum TStep { kLocation, kSelectAll, kPaste, kReturn, kDone };

    // What the location field holds: the path alone, the path with a completion GTK
    // appended (selected, as GTK leaves it), or neither (the paste still on its way).
    enum TEntered { kNotYet, kPath, kPathAndCompletion };
    TEntered entered(GtkWidget* chooser) const
    {
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(chooser));
        if (!focus || !GTK_IS_ENTRY(focus))
            return kNotYet;
        const std::string text = gtk_entry_get_text(GTK_ENTRY(focus));
        if (text == FPath)
            return kPath;
        int from = 0, to = 0;
        if (text.compare(0, FPath.size(), FPath) == 0
            && gtk_editable_get_selection_bounds(GTK_EDITABLE(focus), &from, &to)
            && from == int(g_utf8_strlen(FPath.c_str(), -1)) && to == int(g_utf8_strlen(text.c_str(), -1)))
            return kPathAndCompletion;
        return kNotYet;
    }

    static gboolean step(gpointer data)
    {
        auto* self = static_cast<TChooserTypist*>(data);
        GtkWidget* chooser = shownChooser();
        if (!chooser)
            return G_SOURCE_CONTINUE;
        switch (self->FStep) {
        case kLocation: testsupport::PressGtkKey(chooser, GDK_KEY_l, GDK_CONTROL_MASK); break;
        case kSelectAll: testsupport::PressGtkKey(chooser, GDK_KEY_a, GDK_CONTROL_MASK); break;
        case kPaste: testsupport::PressGtkKey(chooser, GDK_KEY_v, GDK_CONTROL_MASK); break;
        case kReturn:
            // The paste arrives through the clipboard's own round trip; a completion
            // appended to it is deleted, as a user who wants the path alone does.
            switch (self->entered(chooser)) {
            case kNotYet: return G_SOURCE_CONTINUE;
            case kPathAndCompletion: testsupport::PressGtkKey(chooser, GDK_KEY_Delete); return G_SOURCE_CONTINUE;
            case kPath: break;
            }
            testsupport::PressGtkKey(chooser, GDK_KEY_Return);
            break;
        case kDone: self->FSource = 0; return G_SOURCE_REMOVE;
        }
        self->FStep = TStep(self->FStep + 1);
        return G_SOURCE_CONTINUE;
    }
    std::string FPath;
    TStep FStep = kLocation;
    bool FClipboardSet = false;
    guint FSource = 0;
};

// While one lives, blocks allocated on this thread are no leaks. GTK's location field
// completes a typed path from a list of the folder's entries, and the names of folders in
// it ("name/") are never freed when the list goes; that happens on the chooser's loop,
// here on the test's thread. Without the leak checker (a build without sanitizers) it
// does nothing.
extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();
class TGtkCompletionLeaksIgnored {
public:
    explicit TGtkCompletionLeaksIgnored(bool ignore) : FIgnore(ignore && __lsan_disable && __lsan_enable)
    {
        if (FIgnore)
            __lsan_disable();
    }
    ~TGtkCompletionLeaksIgnored()
    {
        if (FIgnore)
            __lsan_enable();
    }
    TGtkCompletionLeaksIgnored(const TGtkCompletionLeaksIgnored&) = delete;
    TGtkCompletionLeaksIgnored& operator=(const TGtkCompletionLeaksIgnored&) = delete;

private:
    bool FIgnore;
};

class ConverterChoosers : public ConverterWindow {
protected:
    // Every chooser of the window opens in a folder: home first, then the folder chosen
    // last. With typed, the answer is typed into the location field and Return chooses it;
    // without, the test responder hands the answer back.
    void RunChooserSteps(TImportMainForm& form, bool typed);
    void SetUp() override
    {
        ConverterWindow::SetUp();
        FLastChosen = native::LastChosenFolder();
        native::SetLastChosenFolder(u"");
        // What the choosers answer stays out of the recent files of the home folder.
        g_object_get(gtk_settings_get_default(), "gtk-recent-files-enabled", &FRecentFiles, nullptr);
        g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FALSE, nullptr);
    }
    void TearDown() override
    {
        g_object_set(gtk_settings_get_default(), "gtk-recent-files-enabled", FRecentFiles, nullptr);
        native::SetLastChosenFolder(FLastChosen);
        ConverterWindow::TearDown();
    }
    rtl::String FLastChosen;
    gboolean FRecentFiles = TRUE;
};

}

TEST_F(ConverterChoosers, EveryChooserOpensInAFolder)
{
    RunChooserSteps(Open(), false);
}

TEST_F(ConverterChoosers, EveryChooserOpensInAFolderAndTakesATypedPath)
{
    RunChooserSteps(Open(), true);
}

void ConverterChoosers::RunChooserSteps(TImportMainForm& form, bool typed)
{
    TGLibWarningsFail quiet;
    TempFolder songs;
    TempFolder target;
    songs.Write("a.xml", "<song/>");
    std::filesystem::create_directories(songs.Path() / "Advent");
    songs.Write("Advent/b.ppl", "x");
    std::filesystem::create_directories(target.Path() / "chosen");
    const rtl::String home = rtl::FromSystemPath(g_get_home_dir());

    struct Step {
        const char* what;
        std::function<void()> open;
        rtl::String startsIn;
        rtl::String typed; // empty: Cancel
    };
    const Step steps[] = {
        { "Add Folder at first", [&] { Execute(form.acAddFolder); }, home, songs.Text() },
        { "Add Folder again", [&] { Execute(form.acAddFolder); }, songs.Text(), u"" },
        { "Add", [&] { Execute(form.acAdd); }, songs.Text(), songs.Text("a.xml") },
        { "the OpenSong command", [&] { Execute(form.acImportOpenSong); }, songs.Text(), u"" },
        { "Browse from a folder still to be made",
          [&] {
              form.edOutputFolder->SetText(target.Text("Lieder/Import"));
              form.btnBrowse->Click();
          },
          target.Text(), target.Text("chosen") },
        { "Browse from the chosen folder", [&] { form.btnBrowse->Click(); }, target.Text("chosen"), u"" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        TChooserTypist typist(step.typed);
        // The pasted path makes the location field load and complete from the folder's
        // entries (the temporary folder's hundreds, under the sanitizers, on a loaded
        // machine): entering it gets a minute before the chooser is closed.
        TScopedDialogScript script(typed ? 60000 : native::kMinimumWatchdogMs);
        script.Expect([&](const native::TDialogDescription& d) {
            EXPECT_EQ(d.CurrentFolder, step.startsIn);
            if (step.typed.empty())
                return native::TDialogAnswer { native::kResponseCancel };
            if (!typed)
                return native::TDialogAnswer { native::kResponseAccept, { step.typed } };
            return typist.Start();
        });
        TGtkCompletionLeaksIgnored completion(typed && !step.typed.empty());
        TNestedDialogsAnswered nested;
        step.open();
    }
    std::vector<rtl::String> rows = Rows(form);
    if (rows.size() == 3)
        std::sort(rows.begin(), rows.begin() + 2);
    EXPECT_EQ(rows, (std::vector<rtl::String> { songs.Text("Advent/b.ppl"), songs.Text("a.xml"), songs.Text("a.xml") }));
    EXPECT_EQ(form.edOutputFolder->GetText(), target.Text("chosen"));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ConverterChoosers, MessageBoxesAndChoosersBelongToTheWindow)
{
    // Each box opened by a command, also right after another dialog closed (the window
    // has not had the keyboard back yet), is transient for the window and centred on it;
    // boxes without a title of their own and the Add dialog take the window's caption.
    TempFolder sources;
    TempFolder output;
    const rtl::String good = rtl::FromUtf8(fixture("powerpraise/Herr, ich komme zu dir.ppl"));
    const rtl::String broken = sources.Write("kaputt.xml", "<?xml version=\"1.0\"?>\n<nope/>\n");
    output.Write("Herr, ich komme zu dir.sng", "old");
    // Exceptions are shown in their message box, as in the program.
    struct TBoxedExceptions {
        fmx::TShowExceptionProc Recorded = fmx::TApplication::SetExceptionDisplay(nullptr);
        ~TBoxedExceptions() { fmx::TApplication::SetExceptionDisplay(Recorded); }
    } boxed;
    TImportMainForm& form = Open();
    form.edOutputFolder->SetText(output.Text());
    native::TNativeWindow& window = form.fmx::TForm::GetHandle()->Wnd();
    const rtl::String caption = u"Veslora Lyrimax 1.35";
    EXPECT_EQ(fmx::Application().GetTitle(), caption);

    // What every dialog shows, and the answer: the first button, or the paths chosen.
    auto belongs = [&](const char* what, const rtl::String& title, std::vector<rtl::String> chosen = {}) {
        return [&, what, title, chosen](const native::TDialogDescription& d) {
            SCOPED_TRACE(what);
            EXPECT_EQ(d.Parent, &window);
            EXPECT_EQ(d.Title, title);
            // Centred on the window with its toolbar, as far as the screen lets it be.
            GdkRectangle frame {};
            gdk_window_get_frame_extents(static_cast<GdkWindow*>(window.GdkToplevelHandle()), &frame);
            GdkScreen* screen = gdk_screen_get_default();
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            const int screenWidth = gdk_screen_get_width(screen);
            const int screenHeight = gdk_screen_get_height(screen);
            G_GNUC_END_IGNORE_DEPRECATIONS
            const int width = d.Bounds.Width();
            const int height = d.Bounds.Height();
            EXPECT_NEAR(d.Bounds.Left, std::clamp(frame.x + (frame.width - width) / 2, 0, screenWidth - width), 4);
            EXPECT_NEAR(d.Bounds.Top, std::clamp(frame.y + (frame.height - height) / 2, 0, screenHeight - height), 4);
            if (d.Kind == native::TDialogKind::Chooser)
                return native::TDialogAnswer { native::kResponseAccept, chosen };
            return native::TDialogAnswer { d.Buttons.empty() ? native::kResponseCancel : d.Buttons[0].Response };
        };
    };
    struct Step {
        const char* what;
        TAction* command;
        std::vector<std::function<native::TDialogAnswer(const native::TDialogDescription&)>> dialogs;
    };
    const rtl::String question = u"Best\u00e4tigung";
    const Step steps[] = {
        { "Add", form.acAdd, { belongs("the Add dialog", caption, { good }) } },
        { "Start", form.acStart,
          { belongs("the question", question), belongs("Import beendet. after Ja", caption) } },
        { "Add a broken song", form.acAdd, { belongs("the Add dialog again", caption, { broken }) } },
        { "Start over the broken song", form.acStart,
          { belongs("the question again", question), belongs("a reader error after Ja", caption) } },
        { "the OpenSong command", form.acImportOpenSong,
          { belongs("its chooser", u"Ordner ausw\u00e4hlen", { sources.Text() }),
            belongs("Import beendet. after a chooser", caption) } },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        TScopedDialogScript script;
        for (const auto& dialog : step.dialogs)
            script.Expect(dialog);
        Execute(step.command);
    }

    // An error straight from a toolbar click: the output folder is a file.
    form.edOutputFolder->SetText(sources.Text("kaputt.xml"));
    {
        TScopedDialogScript script;
        script.Expect(belongs("an error after a toolbar click", caption));
        Execute(form.acStart);
    }
}

// ---- Characters the interface font lacks ---------------------------------------------------

namespace {

// How dark each pixel of a picture is (0 white to 255 black), row by row, in the columns
// [left, left + width) between top and bottom.
std::vector<int> darkness(const fmx::TBitmap& picture, int left, int width, int top, int bottom)
{
    std::vector<int> values;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint32_t p = picture.GetPixel(x, y);
            values.push_back(255 - int(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3);
        }
    return values;
}

// The three ideographs of "日本語" in a picture, each in the columns it was measured
// with: each cell as wide as an em of the face that has them, with its own ink. The
// missing-glyph boxes the interface font has instead are narrower and all alike.
void expectIdeographs(const fmx::TBitmap& picture, const std::array<int, 4>& cells, int top, int bottom, double em)
{
    std::array<std::vector<int>, 3> ink;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(cells[i + 1] - cells[i], em, 1);
        ink[i] = darkness(picture, cells[i], int(em), top, bottom);
        EXPECT_GT(std::accumulate(ink[i].begin(), ink[i].end(), 0), 20 * 255);
    }
    for (auto [a, b] : { std::pair { 0, 1 }, std::pair { 0, 2 }, std::pair { 1, 2 } }) {
        int differs = 0;
        for (size_t k = 0; k < ink[size_t(a)].size(); ++k)
            differs += std::abs(ink[size_t(a)][k] - ink[size_t(b)][k]) > 128;
        EXPECT_GT(differs, 10) << "cells " << a << " and " << b << " look alike";
    }
}

}

TEST_F(ConverterWindow, AJapaneseFolderNameShowsItsCharactersInTheFieldAndTheList)
{
    TempFolder root;
    const std::string folder = "Lieder \u65E5\u672C\u8A9E";
    std::filesystem::create_directory(root.Path() / folder);
    std::filesystem::copy_file(fixture("dreambeam/Amazing Grace.xml"), root.Path() / folder / "Amazing Grace.xml");
    const std::string path = root.Path().string() + "/" + folder;
    TImportMainForm& form = Open();
    native::TNativeWindow& wnd = form.fmx::TForm::GetHandle()->Wnd();
    auto* toplevel = GTK_WIDGET(wnd.GtkHandle());
    auto* area = GTK_WIDGET(wnd.AreaWidget());

    // The folder typed into the output field.
    kwcomponents::TACEdit* edit = form.edOutputFolder;
    const fmx::TPointF field = edit->LocalToAbsolute({ 0, 0 });
    testsupport::ClickGtk(area, field.X + 20, field.Y + edit->GetHeight() / 2);
    ASSERT_TRUE(edit->IsFocused());
    testsupport::PressGtkKey(toplevel, GDK_KEY_a, GDK_CONTROL_MASK);
    testsupport::TypeGtkText(toplevel, path.c_str());
    EXPECT_EQ(rtl::ToUtf8(edit->GetText()), path);
    if (edit->DroppedDown())
        testsupport::PressGtkKey(toplevel, GDK_KEY_Escape);
    // Where the field measured the ideographs: the caret's places before each of them.
    std::array<int, 4> fieldCells {};
    for (int i = 3; i >= 0; --i) {
        fieldCells[size_t(i)] = int(std::lround(edit->GetCaret()->Flasher().ShapeRect().Left));
        if (i > 0)
            testsupport::PressGtkKey(toplevel, GDK_KEY_Left);
    }
    // The caret leaves the field with Tab, so it is not drawn into the cells.
    testsupport::PressGtkKey(toplevel, GDK_KEY_Tab);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return form.btnBrowse->Focused(); }));

    // The folder's song added to the list.
    {
        TScopedDialogScript script;
        script.ExpectChoice({ root.Text(folder) });
        Execute(form.acAddFolder);
    }
    const rtl::String song = root.Text(folder + "/Amazing Grace.xml");
    ASSERT_EQ(Rows(form), std::vector<rtl::String> { song });
    // Where the list measured them: after the text before them, from the row's text start.
    TWinListBox* list = form.lbSongs->WinListBox();
    const rtl::TRect row = list->ItemRect(0);
    const fmx::TPointF rowOrigin = list->LocalToAbsolute({ float(row.Left + 2), float(row.Top) });
    TVLFontLayout& rowFont = *GetFontLayoutManager().GetFontLayout(*list->GetFont());
    const size_t first = song.find(u'\u65E5');
    std::array<int, 4> listCells {};
    for (size_t i = 0; i < 4; ++i)
        listCells[i] = int(rowOrigin.X) + rowFont.TextWidth(rtl::StringView(song).substr(0, first + i));

    std::unique_ptr<fmx::TBitmap> shot = form.MakeScreenshot();
    shot->SaveToFile(LYRIMAX_TEST_OUTPUT u"/japanese-folder.png");
    {
        SCOPED_TRACE("the output field");
        expectIdeographs(*shot, fieldCells, int(field.Y), int(field.Y + edit->GetHeight()),
            edit->ResultingTextSettings().GetFont().Size);
    }
    {
        SCOPED_TRACE("the song list");
        expectIdeographs(*shot, listCells, int(rowOrigin.Y), int(rowOrigin.Y) + row.Height(), rowFont.FontSize());
    }
}

// Reads the window back from the X server: the suite runs alone on its display.
class ConverterWindowOnScreen : public ConverterWindow {
protected:
    // The number of pixels of the region (form coordinates) in which the window as the X
    // server shows it differs from a fresh render of the form, the columns of `skip` left
    // out (a blinking caret), colours a few steps apart counting as alike. Turns the loop until they agree or 5 s have passed, so a
    // paint still on its way counts as drawn and a lost one as a difference. Both pictures
    // go to the build folder as <name>-screen.png and <name>-render.png.
    static int ScreenDiffers(TImportMainForm& form, const rtl::TRect& region, const std::string& name,
                             const std::function<fmx::TRectF()>& skip = nullptr)
    {
        native::TNativeWindow& window = form.fmx::TForm::GetHandle()->Wnd();
        // The X server smooths curved edges a step or two differently from a render into
        // memory; a stale letter or face differs by far more.
        auto alike = [](uint32_t a, uint32_t b) {
            for (int shift : { 0, 8, 16 })
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 16)
                    return false;
            return true;
        };
        native::TSurfacePtr screen;
        std::unique_ptr<fmx::TBitmap> render;
        int count = -1;
        testsupport::RunLoopUntil(
            [&] {
                if (window.NeedsDisplay())
                    return false;
                screen = window.Capture();
                render = form.MakeScreenshot();
                if (!screen || render->Width() == 0)
                    return false;
                const fmx::TRectF masked = skip ? skip() : fmx::TRectF {};
                const unsigned char* data = cairo_image_surface_get_data(screen.get());
                const int stride = cairo_image_surface_get_stride(screen.get());
                count = 0;
                for (int y = region.Top; y < region.Bottom; ++y)
                    for (int x = region.Left; x < region.Right; ++x) {
                        if (masked.Width() > 0 && x >= int(masked.Left) - 2 && x <= int(masked.Right) + 2)
                            continue;
                        const uint32_t shown = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                        count += !alike(shown, render->GetPixel(x, y));
                    }
                return count == 0;
            },
            5000);
        if (screen)
            cairo_surface_write_to_png(screen.get(), (std::string(LYRIMAX_TEST_OUTPUT "/") + name + "-screen.png").c_str());
        if (render)
            render->SaveToFile(rtl::FromUtf8(std::string(LYRIMAX_TEST_OUTPUT "/") + name + "-render.png"));
        return count;
    }

    // The control's rectangle in the form.
    template <class TCtrl>
    static rtl::TRect PlaceOf(TCtrl& control)
    {
        const fmx::TPointF origin = control.LocalToAbsolute({ 0, 0 });
        return { int(origin.X), int(origin.Y), int(origin.X + control.GetWidth()), int(origin.Y + control.GetHeight()) };
    }
};

TEST_F(ConverterWindowOnScreen, TabToBrowseShowsItsFocusRing)
{
    TImportMainForm& form = Open();
    native::TNativeWindow& window = form.fmx::TForm::GetHandle()->Wnd();
    form.edOutputFolder->SetFocus();
    // The whole window is on the screen before the first reading.
    const rtl::TRect all { 0, 0, form.GetWidth(), form.GetHeight() };
    auto caret = [&] { return form.edOutputFolder->GetCaret()->Flasher().ShapeRect(); };
    EXPECT_EQ(ScreenDiffers(form, all, "browse-unfocused", caret), 0);
    // Pixels right of the output folder field, where Browse is, in the accent colour's
    // blend: blue well above red.
    auto bluish = [&] {
        native::TSurfacePtr shot = window.Capture();
        if (!shot)
            return -1;
        cairo_surface_flush(shot.get());
        const int width = cairo_image_surface_get_width(shot.get());
        const int height = cairo_image_surface_get_height(shot.get());
        const int stride = cairo_image_surface_get_stride(shot.get());
        const unsigned char* data = cairo_image_surface_get_data(shot.get());
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 676; x < width; ++x) {
                const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                n += int(p & 0xFF) > int((p >> 16) & 0xFF) + 40;
            }
        return n;
    };
    const int before = bluish();
    ASSERT_GE(before, 0);
    testsupport::PressGtkKey(static_cast<GtkWidget*>(window.GtkHandle()), GDK_KEY_Tab);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return form.btnBrowse->Focused(); }));
    EXPECT_EQ(ScreenDiffers(form, all, "browse-focused"), 0);
    EXPECT_GT(bluish(), before + 40);
}

// The output folder field as the X server shows it after each kind of editing equals a fresh
// render of the window (the caret's columns left out: it blinks), so no change of the text
// is left unpainted; Start then writes into the folder the field shows.
TEST_F(ConverterWindowOnScreen, TheOutputFolderFieldAlwaysShowsItsText)
{
    TempFolder root;
    std::filesystem::create_directory(root.Path() / "zz-target-a");
    std::filesystem::create_directory(root.Path() / "zz-target-b");
    const std::string base = root.Path().string() + "/";
    TImportMainForm& form = Open();
    native::TNativeWindow& wnd = form.fmx::TForm::GetHandle()->Wnd();
    auto* toplevel = GTK_WIDGET(wnd.GtkHandle());
    auto* area = GTK_WIDGET(wnd.AreaWidget());
    kwcomponents::TACEdit* edit = form.edOutputFolder;
    const rtl::TRect field = PlaceOf(*edit);
    auto caret = [&] { return edit->GetCaret()->Flasher().ShapeRect(); };
    // Screen and render agree before any editing.
    EXPECT_EQ(ScreenDiffers(form, field, "output-field-0", caret), 0);
    testsupport::ClickGtk(area, field.Left + 20, field.Top + field.Height() / 2);
    ASSERT_TRUE(edit->IsFocused());

    auto type = [&](const std::string& text) { testsupport::TypeGtkText(toplevel, text.c_str()); };
    auto press = [&](guint key, guint state = 0) { testsupport::PressGtkKey(toplevel, key, state); };
    auto dropDownOfTwo = [&] {
        return testsupport::RunLoopUntil([&] { return edit->DroppedDown() && edit->DropDown()->Count() == 2; });
    };

    struct TStep {
        const char* Name;
        std::function<void()> Do;
        std::string Text;
    };
    const TStep steps[] = {
        { "typing over the selection",
          [&] {
              press(GDK_KEY_a, GDK_CONTROL_MASK);
              type(base + "zz");
          },
          base + "zz" },
        { "appending", [&] { type("-target-x"); }, base + "zz-target-x" },
        { "Backspace", [&] { press(GDK_KEY_BackSpace); }, base + "zz-target-" },
        { "Delete",
          [&] {
              press(GDK_KEY_Left);
              press(GDK_KEY_Left);
              press(GDK_KEY_Delete);
          },
          base + "zz-targe-" },
        { "a pick with Down and Return",
          [&] {
              press(GDK_KEY_a, GDK_CONTROL_MASK);
              type(base + "zz-target-");
              ASSERT_TRUE(dropDownOfTwo());
              press(GDK_KEY_Down);
              press(GDK_KEY_Return);
          },
          base + "zz-target-a/" },
        { "a pick with a click",
          [&] {
              press(GDK_KEY_a, GDK_CONTROL_MASK);
              type(base + "zz-target-");
              ASSERT_TRUE(dropDownOfTwo());
              testsupport::ClickGtkTreeRow(GTK_TREE_VIEW(edit->DropDown()->GtkView()), 1);
          },
          base + "zz-target-b/" },
    };
    int index = 0;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Do();
        EXPECT_EQ(rtl::ToUtf8(edit->GetText()), step.Text);
        EXPECT_EQ(ScreenDiffers(form, field, "output-field-" + std::to_string(++index), caret), 0);
    }

    // Start converts into the folder the field shows.
    form.lbSongs->GetItems()->Add(rtl::FromUtf8(fixture("dreambeam/Amazing Grace.xml")));
    form.UpdateActionStates();
    {
        TScopedDialogScript script;
        script.Expect([](const native::TDialogDescription& d) {
            EXPECT_EQ(d.Text, u"Import beendet.");
            return native::TDialogAnswer { d.Buttons.empty() ? native::kResponseCancel : d.Buttons[0].Response };
        });
        Execute(form.acStart);
    }
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(root.Names("zz-target-b"), std::vector<std::string> { "Amazing Grace.sng" });
    EXPECT_TRUE(root.Names("zz-target-a").empty());
}

// A held button's face and the song list's scroll bar as the X server shows them equal a
// fresh render: their styles' own repaints reach the window.
TEST_F(ConverterWindowOnScreen, TheButtonFaceAndTheScrollBarShowTheirState)
{
    TImportMainForm& form = Open();
    native::TNativeWindow& wnd = form.fmx::TForm::GetHandle()->Wnd();
    auto* toplevel = GTK_WIDGET(wnd.GtkHandle());
    auto* area = GTK_WIDGET(wnd.AreaWidget());
    const rtl::TRect browse = PlaceOf(*form.btnBrowse);
    const int x = browse.Left + browse.Width() / 2;
    const int y = browse.Top + browse.Height() / 2;
    EXPECT_EQ(ScreenDiffers(form, browse, "browse-up"), 0);
    // Pressed while the button is held over it; up again when the held pointer leaves it,
    // and released there, which clicks nothing.
    testsupport::PressGtkButton(area, x, y);
    EXPECT_EQ(ScreenDiffers(form, browse, "browse-held"), 0);
    testsupport::MoveGtkPointer(area, x, browse.Top - 40, GDK_BUTTON1_MASK);
    EXPECT_EQ(ScreenDiffers(form, browse, "browse-held-outside"), 0);
    testsupport::ReleaseGtkButton(area, x, browse.Top - 40);
    EXPECT_TRUE(Shown().empty());

    // The list's bar follows End and Home.
    for (int i = 0; i < 200; ++i)
        form.lbSongs->GetItems()->Add(u"/home/lea/Lieder/Lied " + rtl::IntToStr(i) + u".xml");
    TWinListBox* list = form.lbSongs->WinListBox();
    const rtl::TRect first = list->ItemRect(0);
    const fmx::TPointF row = list->LocalToAbsolute({ 10.0f, float(first.Top + first.Height() / 2) });
    testsupport::ClickGtk(area, row.X, row.Y);
    auto* bar = dynamic_cast<TScrollBar*>(list->VertScrollBar());
    ASSERT_NE(bar, nullptr);
    const rtl::TRect track = PlaceOf(*bar);
    EXPECT_EQ(ScreenDiffers(form, track, "scrollbar-top"), 0);
    testsupport::PressGtkKey(toplevel, GDK_KEY_End);
    EXPECT_EQ(ScreenDiffers(form, track, "scrollbar-end"), 0);
    testsupport::PressGtkKey(toplevel, GDK_KEY_Home);
    EXPECT_EQ(ScreenDiffers(form, track, "scrollbar-home"), 0);

    // Painting the styles asks for no further paint: the window rests once drawn.
    struct TDraws {
        GtkWidget* Area;
        int Count = 0;
        static gboolean seen(GSignalInvocationHint*, guint, const GValue* values, gpointer data)
        {
            auto* self = static_cast<TDraws*>(data);
            self->Count += g_value_get_object(&values[0]) == self->Area;
            return TRUE;
        }
    } draws { area };
    const guint signal = g_signal_lookup("draw", GTK_TYPE_WIDGET);
    const gulong hook = g_signal_add_emission_hook(signal, 0, &TDraws::seen, &draws, nullptr);
    wnd.Invalidate();
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return draws.Count > 0; }));
    const int drawn = draws.Count;
    testsupport::RunLoopFor(500);
    g_signal_remove_emission_hook(signal, hook);
    EXPECT_EQ(draws.Count, drawn);
}

// ---- The program -----------------------------------------------------------------------------

TEST_F(ConverterWindow, ClosingTheWindowEndsTheLoop)
{
    TImportMainForm& form = Open();
    ASSERT_EQ(fmx::Application().GetMainForm(), &form);
    struct TCloser {
        TImportMainForm* Form;
        void Idle(rtl::TObject*, bool& done)
        {
            done = true;
            Form->Close();
        }
    } closer { &form };
    fmx::Application().SetOnIdle(fmx::TIdleEvent(&closer, &TCloser::Idle));
    RunApplication();
    EXPECT_TRUE(fmx::Application().Terminated());
}

// Starts the program with its stderr in a pipe; without a display when `display` is False.
struct TProgram {
    pid_t Pid = -1;
    int Stderr = -1;
};

TProgram startProgram(bool display)
{
    TProgram program;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return program;
    std::fflush(stdout);
    std::fflush(stderr);
    program.Pid = ::fork();
    if (program.Pid == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        if (!display)
            ::unsetenv("DISPLAY");
        ::execl(LYRIMAX_PROGRAM, LYRIMAX_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    program.Stderr = pipeFds[0];
    return program;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(fd);
    return text;
}

std::string commandOutput(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

TEST(ConverterProgram, SaysWhenThereIsNoDisplayAndOpensItsWindowWithOne)
{
    TProgram headless = startProgram(false);
    ASSERT_GT(headless.Pid, 0);
    const std::string message = readAll(headless.Stderr);
    EXPECT_EQ(waitFor(headless.Pid), 1);
    EXPECT_NE(message.find("display"), std::string::npos) << message;

    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    TProgram shown = startProgram(true);
    ASSERT_GT(shown.Pid, 0);
    const std::string pid = std::to_string(shown.Pid);
    // xdotool waits (--sync) until the process has a window; the outer timeout ends a hang.
    // The process's windows until one carries the title (GTK's leader window comes first).
    std::string titles;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (titles.find("Veslora Lyrimax 1.35") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        titles.clear();
        const std::string ids = commandOutput("timeout 60 xdotool search --sync --pid " + pid + " 2>/dev/null");
        std::istringstream lines(ids);
        for (std::string id; std::getline(lines, id);)
            titles += commandOutput("xdotool getwindowname " + id + " 2>/dev/null");
    }
    EXPECT_NE(titles.find("Veslora Lyrimax 1.35"), std::string::npos) << titles;
    ::kill(shown.Pid, SIGTERM);
    waitFor(shown.Pid);
    ::close(shown.Stderr);
}

}
