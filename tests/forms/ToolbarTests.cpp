// The form's native window toolbar: item identifiers and the delegate's answers, the
// converter window's toolbar read back from GTK and drawn, actions driving the items,
// clicks, images, typing into a search item, and freeing in any order.
#include "platform/fmx/Application.h"
#include "platform/native/Cursor.h"
#include "platform/native/Window.h"
#include "platform/rtl/TypInfo.h"
#include "tests/fmx/PlatformTest.h"
#include "vlmac/ActnList.h"
#include "vlmac/Controls.ImageList.h"
#include "vlmac/Controls.h"
#include "vlmac/MacOS/Forms.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"
#include "vlmac/OSXToolbars.h"
#include "vlmac/Windows.h"
// GTK after the library: its TRUE and FALSE macros would break the library's constants.
#include "tests/native/GtkInput.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace vlmac;
using testsupport::Make;
using testsupport::TOwned;

namespace {

// A windowed control with no behaviour of its own, given a native handle so the coordinate check
// can compare ClientToScreen of a child of the form with the drawing area's origin.
class TToolbarTestPanel : public TWinControl {
    RTL_CLASS(TToolbarTestPanel, TWinControl)
public:
    using TWinControl::TWinControl;
};

// What the actions and items ran.
struct TSink : rtl::TObject {
    // Entries in the order the handlers ran: component names from Execute, search text from Find;
    // tests compare the whole list, its size or its last entry.
    std::vector<rtl::String> Ran;
    // Casts Sender to TComponent, so it may only be hooked to actions or toolbar items, which are
    // components.
    void Execute(rtl::TObject* Sender) { Ran.push_back(static_cast<rtl::TComponent*>(Sender)->GetName()); }
    // Throws so a test can check that the exception is shown and that the next click still runs.
    void Fail(rtl::TObject*) { throw rtl::Exception(u"The folder is gone."); }
    // Must be set before Find can run, since Find reads it unchecked.
    TOSXToolbarSearchItem* Search = nullptr;
    // Records the field's text at the moment the search item's OnClick fires, so the test sees the
    // whole typed word.
    void Find(rtl::TObject*) { Ran.push_back(Search->GetText()); }
};

// The converter window's actions: name, caption and colour of the icon (VCL colours,
// 0x00BBGGRR).
struct TActionCase {
    const char16_t* Name;
    const char16_t* Caption;
    // A VCL TColor; the drawing check swaps its red and blue bytes before comparing it with a
    // cairo pixel.
    TColor Icon;
};
// Array order is action order; with spaces after indices 2 and 4, the actions land at toolbar
// positions 0, 1, 2, 4, 5, 7 and 8, with the spaces at 3 and 6 (so acStart is item 5 and acInfo
// item 8).
constexpr TActionCase kActions[] = {
    { u"acAdd", u"Add", 0x3CAA1E },       { u"acRemove", u"Remove", 0x1E1EDC }, { u"acAddFolder", u"Add folder", 0xDC4628 },
    { u"acClear", u"Clear", 0x00A0F0 },   { u"acStart", u"Start", 0x800080 },   { u"acOptions", u"Options", 0x808000 },
    { u"acInfo", u"Info", 0x404040 },
};
// Where the two spaces go among the seven.
constexpr int kSpaceAfter[] = { 2, 4 };

// BuildConverterForm fills Form, Images, Actions and Toolbar; a test that frees one of them itself
// uses FreeAndNil or reset, so TearDown finds null there.
class Toolbars : public testsupport::PlatformTest {
protected:
    // The form, its actions and image list (owned by the form) and a toolbar without
    // owner, filled like the converter's: seven items from the actions and two spaces.
    void BuildConverterForm()
    {
        Form = Make<TForm>(nullptr, fmx::TCreateNew {});
        Form->SetBounds(60, 50, 640, 160);
        auto* list = rtl::New<TActionList>(Form.get());
        // The image list has no owner, so the form never frees it; TearDown does, after the form,
        // and one test frees it early to see the items lose their images.
        Images = TCustomImageList::CreateSize<TImageList>(32, 32);
        for (const TActionCase& c : kActions) {
            auto* action = rtl::New<TAction>(Form.get());
            action->SetName(c.Name);
            action->SetCaption(c.Caption);
            auto icon = std::make_unique<TBitmap>(32, 32);
            icon->Clear(c.Icon);
            // The index Add returns becomes the action's ImageIndex, so action i shows icon i.
            action->SetImageIndex(Images->Add(icon.get(), nullptr));
            // Every action executes into the same sink, so a click records its action's name, such
            // as "acAdd".
            action->SetOnExecute(rtl::TNotifyEvent(&Sink, &TSink::Execute));
            action->SetActionList(list);
            Actions.push_back(action);
        }
        // Created without owner: neither the form nor the action list frees it, only TearDown or
        // the test.
        Toolbar = rtl::New<TOSXToolbar>(nullptr);
        Toolbar->SetImages(Images);
        // Large size gives the 32-pixel images and size mode 1 checked later; SetSmallSize(true)
        // gives 24-pixel images.
        Toolbar->SetSmallSize(false);
        Toolbar->SetDisplayMode(TOSXToolbarDisplayMode::tdmIconAndLabel);
        for (size_t i = 0; i < std::size(kActions); ++i) {
            Toolbar->AddItem()->SetAction(Actions[i]);
            // Adds a "-" space right after the action item whose index is listed in kSpaceAfter.
            for (int after : kSpaceAfter)
                if (int(i) == after)
                    Toolbar->AddItem()->SetName(u"-");
        }
    }
    // Frees toolbar, form and image list in that order, then runs the base TearDown once every
    // control is gone.
    void TearDown() override
    {
        rtl::Free(Toolbar);
        Form.reset();
        rtl::Free(Images);
        PlatformTest::TearDown();
    }

    // Goes through NSToolbar, so callers reach it only after SetForm or GetNSToolbar has built the
    // native toolbar.
    GtkToolbar* gtkToolbar() const { return GTK_TOOLBAR(Toolbar->NSToolbar()->GtkHandle()); }
    // The GTK tool button of an item.
    static GtkToolButton* toolButton(TOSXToolbarItem& item) { return GTK_TOOL_BUTTON(item.GetNSToolbarItem()->GtkHandle()); }
    // Null when the icon widget holds no pixbuf, which is how the tests see an item that shows no
    // image.
    static GdkPixbuf* shownImage(TOSXToolbarItem& item)
    {
        GtkImage* image = GTK_IMAGE(gtk_tool_button_get_icon_widget(toolButton(item)));
        return gtk_image_get_storage_type(image) == GTK_IMAGE_PIXBUF ? gtk_image_get_pixbuf(image) : nullptr;
    }
    // Shows the form and waits until GTK has laid out the toolbar.
    void showAndLayOut()
    {
        Form->Show();
        GtkWidget* bar = GTK_WIDGET(gtkToolbar());
        // A width above 1 rules out GTK's placeholder allocation from before the first layout; the
        // framework's messages are then handled so its own follow-up work is done too.
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return gtk_widget_get_mapped(bar) && gtk_widget_get_allocated_width(bar) > 1; }));
        fmx::Application().ProcessMessages();
    }

    // Shared by every action BuildConverterForm makes, so Ran accumulates over the whole test.
    TSink Sink;
    TOwned<TForm> Form;
    TCustomImageList* Images = nullptr;
    // Indexed like kActions, not like toolbar positions, which also count the spaces.
    std::vector<TAction*> Actions;
    TOSXToolbar* Toolbar = nullptr;
};

// Item names in list order, spaces included, for comparing with the names the build generates.
std::vector<rtl::String> namesOf(TOSXToolbar& toolbar)
{
    std::vector<rtl::String> names;
    for (int i = 0; i < toolbar.GetItemCount(); ++i)
        names.push_back(toolbar.GetItem(i)->GetName());
    return names;
}

}

TEST_F(Toolbars, BuildingNamesTheItemsAndTheDelegateAnswersFromThem)
{
    // Owns both actions, so they are freed with it at the end of the test.
    auto owner = Make<rtl::TComponent>(nullptr);
    auto* add = rtl::New<TAction>(owner.get());
    add->SetName(u"acAdd");
    auto* unnamed = rtl::New<TAction>(owner.get());
    TOwned<TOSXToolbar> toolbar(rtl::New<TOSXToolbar>(nullptr));
    toolbar->AddItem()->SetAction(add);          // "btn" and the action's name
    toolbar->AddItem()->SetName(u"-");           // a space
    toolbar->AddItem()->SetName(u"Find");        // its own name stays
    toolbar->AddItem()->SetAction(unnamed);      // an action without name names nothing
    toolbar->AddItem();                          // by its place in the list
    toolbar->AddItem()->SetName(u"-");
    auto* hidden = toolbar->AddItem();
    hidden->SetName(u"Hidden");
    hidden->SetVisible(false);
    auto* radio = toolbar->AddItem<TOSXToolbarButton>();
    radio->SetName(u"Mode");
    radio->SetRadioItem(true);
    // Eight items sit at 0 to 7, so 8 and -1 are both out of range and yield null.
    EXPECT_EQ(toolbar->GetItem(8), nullptr);
    EXPECT_EQ(toolbar->GetItem(-1), nullptr);

    // Building the native toolbar is what names the items: position 3 and 4 give "btn_unnamed3"
    // and "btn_unnamed4", an action with a name gives "btn" plus that name.
    native::TToolbar* native = toolbar->GetNSToolbar();
    const std::vector<rtl::String> expected { u"btnacAdd", u"-", u"Find", u"btn_unnamed3", u"btn_unnamed4", u"-", u"Hidden", u"Mode" };
    EXPECT_EQ(namesOf(*toolbar), expected);
    const rtl::String first = toolbar->GetName();
    // A toolbar without name is named "toolbar_unnamed_" followed by a counter when it is built.
    ASSERT_EQ(first.rfind(u"toolbar_unnamed_", 0), 0u) << rtl::ToUtf8(first);
    EXPECT_EQ(native->Identifier(), first);
    TOwned<TOSXToolbar> second(rtl::New<TOSXToolbar>(nullptr));
    second->GetNSToolbar();
    // The prefix is 16 characters, so substr(16) is the counter; if the first is
    // "toolbar_unnamed_7", the second must be "toolbar_unnamed_8".
    EXPECT_EQ(second->GetName(), u"toolbar_unnamed_" + rtl::IntToStr(std::stoi(rtl::ToUtf8(first.substr(16))) + 1));
    // Settings made before the build reach the native toolbar.
    TOwned<TOSXToolbar> named(rtl::New<TOSXToolbar>(nullptr));
    named->SetName(u"MainToolbar");
    named->SetSmallSize(true);
    named->SetDisplayMode(TOSXToolbarDisplayMode::tdmLabelOnly);
    named->SetVisible(false);
    // Small size, label-only display and hidden state, all set before the build, must be applied
    // by it.
    native::TToolbar* labels = named->GetNSToolbar();
    EXPECT_EQ(labels->Identifier(), u"MainToolbar");
    EXPECT_EQ(labels->SizeMode(), 2);
    EXPECT_EQ(labels->DisplayMode(), 3);
    EXPECT_EQ(gtk_toolbar_get_style(GTK_TOOLBAR(labels->GtkHandle())), GTK_TOOLBAR_TEXT);
    EXPECT_FALSE(gtk_widget_get_visible(static_cast<GtkWidget*>(labels->GtkHandle())));
    EXPECT_FALSE(named->GetVisible());

    // Every item is inserted, the hidden one too; the spaces are undrawn separators.
    ASSERT_EQ(native->ItemCount(), 8);
    // Positions 1 and 5 are the two "-" items.
    for (int i : { 1, 5 })
        EXPECT_TRUE(GTK_IS_SEPARATOR_TOOL_ITEM(gtk_toolbar_get_nth_item(GTK_TOOLBAR(native->GtkHandle()), i))) << i;
    // The native item at a position is the very object the library item holds.
    EXPECT_EQ(&native->Item(0), toolbar->GetItem(0)->GetNSToolbarItem());

    native::IToolbarDelegate& delegate = *native->Delegate();
    const rtl::String space = NSToolbarSpaceItemIdentifier;
    // The hidden item is inserted into GTK but left out of the identifier lists; spaces are
    // reported with the standard space identifier rather than "-".
    const std::vector<rtl::String> defaults { u"btnacAdd", space, u"Find", u"btn_unnamed3", u"btn_unnamed4", space, u"Mode" };
    EXPECT_EQ(delegate.DefaultItemIdentifiers(), defaults);
    EXPECT_EQ(delegate.AllowedItemIdentifiers(), defaults);
    // Only the radio item is selectable.
    EXPECT_EQ(delegate.SelectableItemIdentifiers(), std::vector<rtl::String> { u"Mode" });
    EXPECT_EQ(delegate.ItemForIdentifier(u"Find", true), toolbar->GetItem(2)->GetNSToolbarItem());
    EXPECT_EQ(delegate.ItemForIdentifier(u"find", true), nullptr);   // case counts
    EXPECT_EQ(delegate.ItemForIdentifier(u"nothing", true), nullptr);

    // Names changed after the build change nothing.
    toolbar->GetItem(2)->SetName(u"Search");
    // The identifier is fixed when the native item is built.
    EXPECT_EQ(native->Item(2).Identifier(), u"Find");
}

TEST_F(Toolbars, TheConvertersToolbarReadsBackFromGtkAndDrawsItsIcons)
{
    BuildConverterForm();
    // Disabled before SetForm, so the build must pick up the disabled state.
    Actions[1]->SetEnabled(false);   // "Remove": nothing chosen yet
    Toolbar->SetForm(Form.get());
    native::TNativeWindow& wnd = Form->fmx::TForm::GetHandle()->Wnd();
    ASSERT_EQ(wnd.Toolbar(), Toolbar->NSToolbar());
    EXPECT_EQ(gtk_toolbar_get_style(gtkToolbar()), GTK_TOOLBAR_BOTH);
    EXPECT_EQ(Toolbar->NSToolbar()->SizeMode(), 1);

    // In order: labels, sensitivity and 32-pixel images; the spaces in their places.
    ASSERT_EQ(gtk_toolbar_get_n_items(gtkToolbar()), 9);
    // Counts action items only, indexing kActions, while i indexes toolbar positions and skips the
    // spaces at 3 and 6.
    int action = 0;
    for (int i = 0; i < 9; ++i) {
        GtkToolItem* gtkItem = gtk_toolbar_get_nth_item(gtkToolbar(), i);
        if (i == 3 || i == 6) {
            EXPECT_TRUE(GTK_IS_SEPARATOR_TOOL_ITEM(gtkItem)) << i;
            continue;
        }
        TOSXToolbarItem& item = *Toolbar->GetItem(i);
        SCOPED_TRACE(rtl::ToUtf8(item.GetName()));
        ASSERT_EQ(GTK_TOOL_ITEM(toolButton(item)), gtkItem);
        EXPECT_EQ(item.GetName(), rtl::String(u"btn") + kActions[action].Name);
        EXPECT_STREQ(gtk_tool_button_get_label(toolButton(item)), rtl::ToUtf8(kActions[action].Caption).c_str());
        // Only the second action, Remove, is insensitive.
        EXPECT_EQ(gtk_widget_get_sensitive(GTK_WIDGET(gtkItem)), action != 1);
        GdkPixbuf* image = shownImage(item);
        ASSERT_TRUE(image);
        EXPECT_EQ(gdk_pixbuf_get_width(image), 32);
        EXPECT_EQ(gdk_pixbuf_get_height(image), 32);
        ++action;
    }

    // Drawn by GTK into an image surface (not read from the X server): each enabled
    // item's icon shows its colour at its centre. An item under the pointer is drawn
    // hovered: the pointer waits at the screen's corner, above and left of the form
    // (the fixture puts it back).
    const rtl::TPoint corner { 0, 0 };
    // Keeps the pointer off every item, since a hovered item is drawn differently and its centre
    // pixel would not match.
    native::WarpPointer(corner);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return native::PointerPosition() == corner; }));
    showAndLayOut();
    GtkWidget* bar = GTK_WIDGET(gtkToolbar());
    const int width = gtk_widget_get_allocated_width(bar);
    const int height = gtk_widget_get_allocated_height(bar);
    // An ARGB32 surface sized to the toolbar's allocation; gtk_widget_draw paints the toolbar at
    // the surface's origin, so toolbar coordinates are pixel coordinates.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    gtk_widget_draw(bar, cr);
    cairo_destroy(cr);
    // Flushed so the pixel data read below holds everything drawn.
    cairo_surface_flush(surface);
    cairo_surface_write_to_png(surface, LYRIMAX_TEST_OUTPUT "/converter_toolbar.png");
    const auto* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixelAt = [&](int x, int y) {
        uint32_t pixel;
        std::memcpy(&pixel, pixels + size_t(y) * stride + size_t(x) * 4, 4);
        // Cairo's ARGB32 pixel is a native-endian word with alpha in the top byte; the mask keeps
        // 0xRRGGBB.
        return pixel & 0xFFFFFF;
    };
    action = 0;
    for (int i = 0; i < 9; ++i) {
        if (i == 3 || i == 6)
            continue;
        TOSXToolbarItem& item = *Toolbar->GetItem(i);
        GtkWidget* icon = gtk_tool_button_get_icon_widget(toolButton(item));
        int x = 0;
        int y = 0;
        // The centre of the icon widget, translated into toolbar (and so surface) coordinates.
        ASSERT_TRUE(gtk_widget_translate_coordinates(icon, bar, gtk_widget_get_allocated_width(icon) / 2,
                                                     gtk_widget_get_allocated_height(icon) / 2, &x, &y));
        const TColor c = kActions[action].Icon;
        // Turns 0x00BBGGRR into 0x00RRGGBB: for 0x3CAA1E, 0x1E moves up, 0xAA stays and 0x3C moves
        // down, giving 0x1EAA3C.
        const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        if (action != 1)
            EXPECT_EQ(pixelAt(x, y), rgb) << rtl::ToUtf8(item.GetName()) << " at " << x << "," << y;
        else
            EXPECT_NE(pixelAt(x, y), rgb) << "a disabled item's icon is drawn greyed";
        ++action;
    }
    cairo_surface_destroy(surface);

    // Form coordinates still start at the drawing area, below the toolbar.
    GtkAllocation barBox;
    gtk_widget_get_allocation(bar, &barBox);
    const rtl::TPoint origin = wnd.AreaOrigin();
    // The area's origin lies exactly at the bottom edge of the toolbar's allocation, measured from
    // the window's top.
    EXPECT_EQ(origin.Y - wnd.GetBounds().Top, barBox.y + barBox.height);
    EXPECT_EQ(Form->GetHeight(), 160) << "the window grew by the toolbar";
    auto* panel = rtl::New<TToolbarTestPanel>(nullptr);
    panel->SetParent(Form.get());
    // Places the panel at 10,20 in form coordinates, so client point 5,7 must map to the area
    // origin plus 15,27.
    panel->fmx::TControl::PlatformSetBounds(10, 20, 50, 30);
    POINT point { 5, 7 };
    ASSERT_TRUE(ClientToScreen(panel->GetHandle(), &point));
    EXPECT_EQ(point.x, origin.X + 15);
    EXPECT_EQ(point.y, origin.Y + 27);
}

TEST_F(Toolbars, ActionsDriveTheItemsAndClicksRunThem)
{
    BuildConverterForm();
    TOSXToolbarItem& add = *Toolbar->GetItem(0);
    TOSXToolbarItem& remove = *Toolbar->GetItem(1);
    TOSXToolbarItem& start = *Toolbar->GetItem(5);
    // The item's own caption wins over its action's later change to "Starten"; the ampersand is
    // not shown in the GTK label.
    start.SetCaption(u"&Los");   // a caption of its own
    Toolbar->SetForm(Form.get());

    // A changed action caption reaches the GTK label of its item.
    Actions[0]->SetCaption(u"Hinzufügen");
    Actions[4]->SetCaption(u"Starten");
    EXPECT_STREQ(gtk_tool_button_get_label(toolButton(add)), "Hinzufügen");
    EXPECT_STREQ(gtk_tool_button_get_label(toolButton(start)), "Los");
    // The palette label keeps the caption the action had when the item was built.
    EXPECT_EQ(add.GetNSToolbarItem()->PaletteLabel, u"Add") << "the palette label never follows";
    Actions[0]->SetHint(u"Adds songs");
    gchar* tip = gtk_widget_get_tooltip_text(GTK_WIDGET(toolButton(add)));
    EXPECT_STREQ(tip, "Adds songs");
    g_free(tip);

    // A disabled item ignores a click; an enabled one runs its action once.
    Actions[1]->SetEnabled(false);
    EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(toolButton(remove))));
    // Neither the native click nor the library item's Click runs a disabled action.
    remove.GetNSToolbarItem()->PerformClick();
    remove.Click();
    EXPECT_TRUE(Sink.Ran.empty());
    add.GetNSToolbarItem()->PerformClick();
    EXPECT_EQ(Sink.Ran, std::vector<rtl::String> { u"acAdd" });

    // An exception in a click is shown and the next click works.
    Actions[6]->SetOnExecute(rtl::TNotifyEvent(&Sink, &TSink::Fail));
    // Position 8 is acInfo, the seventh action, whose handler now throws.
    Toolbar->GetItem(8)->GetNSToolbarItem()->PerformClick();
    // Shown() lists the messages the application displayed.
    EXPECT_EQ(Shown(), std::vector<rtl::String> { u"The folder is gone." });
    add.GetNSToolbarItem()->PerformClick();
    // The second entry is acAdd again, proving the click after the exception ran.
    EXPECT_EQ(Sink.Ran.size(), 2u);

    // An item of its own with OnClick and AutoCheck: checked and clicked.
    auto* toggle = Toolbar->AddItem<TOSXToolbarButton>();
    toggle->SetName(u"Preview");
    toggle->SetAutoCheck(true);
    toggle->SetOnClick(rtl::TNotifyEvent(&Sink, &TSink::Execute));
    toggle->Click();
    EXPECT_TRUE(toggle->GetChecked());
    EXPECT_EQ(Sink.Ran.size(), 3u);
}

TEST_F(Toolbars, ImagesOutOfRangeOrFromARemovedListLeaveNone)
{
    BuildConverterForm();
    TOSXToolbarItem& add = *Toolbar->GetItem(0);
    // Built here so each item has a GTK tool button to inspect.
    Toolbar->GetNSToolbar();
    ASSERT_TRUE(shownImage(add));
    // With seven images, index 99 is out of range and clears the shown image; index 2 brings one
    // back.
    add.SetImageIndex(99);
    EXPECT_FALSE(shownImage(add));
    add.SetImageIndex(2);
    EXPECT_TRUE(shownImage(add));
    Toolbar->SetSmallSize(true);
    // Switching to small size redraws the image at 24 pixels.
    EXPECT_EQ(gdk_pixbuf_get_width(shownImage(add)), 24);

    // Freeing the list must clear the toolbar's Images and every item's image.
    rtl::FreeAndNil(Images);
    EXPECT_EQ(Toolbar->GetImages(), nullptr);
    for (int i = 0; i < Toolbar->GetItemCount(); ++i) {
        // Spaces are skipped: their GTK item is a separator, not a tool button.
        if (Toolbar->GetItem(i)->GetName() != u"-") {
            EXPECT_FALSE(shownImage(*Toolbar->GetItem(i))) << i;
        }
    }
}

TEST_F(Toolbars, TypingIntoASearchItemSendsTheWholeTextOnReturn)
{
    BuildConverterForm();
    auto* search = Toolbar->AddItem<TOSXToolbarSearchItem>();
    search->SetName(u"Search");
    search->SetOnClick(rtl::TNotifyEvent(&Sink, &TSink::Find));
    Sink.Search = search;
    // The extra width keeps the search field on the toolbar rather than in its overflow, so it is
    // mapped.
    Form->SetWidth(900);   // room for the field beside the seven
    Toolbar->SetForm(Form.get());
    showAndLayOut();
    auto* toplevel = static_cast<GtkWidget*>(Form->fmx::TForm::GetHandle()->Wnd().GtkHandle());
    auto* field = static_cast<GtkWidget*>(search->GetNSToolbarItem()->GtkControl());
    gtk_widget_grab_focus(field);
    ASSERT_EQ(Form->fmx::TForm::GetHandle()->Wnd().FocusWidget(), field);
    ASSERT_TRUE(gtk_widget_get_mapped(field));

    // Return in an empty field does not fire OnClick.
    testsupport::PressGtkKey(toplevel, GDK_KEY_Return);
    EXPECT_TRUE(Sink.Ran.empty()) << "an empty field sends nothing";
    // Each key goes through the window's key handling one at a time; typing alone fires nothing
    // until Return.
    for (guint key : { GDK_KEY_G, GDK_KEY_n, GDK_KEY_a, GDK_KEY_d, GDK_KEY_e })
        testsupport::PressGtkKey(toplevel, key);
    EXPECT_EQ(search->GetText(), u"Gnade");
    EXPECT_TRUE(Sink.Ran.empty());
    testsupport::PressGtkKey(toplevel, GDK_KEY_Return);
    EXPECT_EQ(Sink.Ran, std::vector<rtl::String> { u"Gnade" });
    search->SetText(u"Lob");
    EXPECT_EQ(search->GetText(), u"Lob");
}

TEST_F(Toolbars, ItemsToolbarAndFormGoInEitherOrder)
{
    // Each order frees the first item, the toolbar, the form and the detachment in a different
    // sequence, checking that nothing touches an object already gone.
    enum class Order { ItemToolbarForm, ToolbarForm, FormToolbar, DetachedThenToolbar };
    for (Order order : { Order::ItemToolbarForm, Order::ToolbarForm, Order::FormToolbar, Order::DetachedThenToolbar }) {
        SCOPED_TRACE(int(order));
        // Each pass builds fresh objects, since the previous pass freed them.
        BuildConverterForm();
        Toolbar->SetForm(Form.get());
        showAndLayOut();
        native::TNativeWindow& wnd = Form->fmx::TForm::GetHandle()->Wnd();
        switch (order) {
        case Order::ItemToolbarForm: {
            TOSXToolbarItem* doomed = Toolbar->GetItem(0);
            // Freeing an item removes it from the toolbar's list and from GTK, so the former
            // second item, Remove, moves to position 0.
            rtl::Free(doomed);
            EXPECT_EQ(Toolbar->GetItemCount(), 8);
            EXPECT_EQ(gtk_toolbar_get_n_items(gtkToolbar()), 8);
            Toolbar->GetItem(0)->GetNSToolbarItem()->PerformClick();
            EXPECT_EQ(Sink.Ran.back(), u"acRemove");
            rtl::FreeAndNil(Toolbar);
            EXPECT_EQ(wnd.Toolbar(), nullptr);
            Form.reset();
            break;
        }
        case Order::ToolbarForm:
            rtl::FreeAndNil(Toolbar);
            EXPECT_EQ(wnd.Toolbar(), nullptr);
            Form.reset();
            break;
        case Order::FormToolbar:
            // With the form gone first, the toolbar forgets it and its native toolbar has no
            // window, yet a click still runs its action.
            Form.reset();
            EXPECT_EQ(Toolbar->GetForm(), nullptr);
            EXPECT_EQ(Toolbar->NSToolbar()->Window(), nullptr);
            Toolbar->GetItem(0)->GetNSToolbarItem()->PerformClick();
            rtl::FreeAndNil(Toolbar);
            break;
        case Order::DetachedThenToolbar:
            // Detaching leaves the native toolbar on the window until the toolbar itself is freed.
            Toolbar->SetForm(nullptr);
            EXPECT_EQ(wnd.Toolbar(), Toolbar->NSToolbar()) << "forgetting the form leaves the toolbar shown";
            rtl::FreeAndNil(Toolbar);
            EXPECT_EQ(wnd.Toolbar(), nullptr);
            Form.reset();
            break;
        }
        // The form freed the actions; clearing the vector keeps the next BuildConverterForm's
        // push_back at index 0 so Actions[i] matches kActions again.
        rtl::FreeAndNil(Images);
        Actions.clear();
        // Lets pending messages from the freed objects be handled before the next pass builds new
        // ones.
        fmx::Application().ProcessMessages();
    }
}

TEST_F(Toolbars, ARecreatedWindowShowsTheToolbarAgain)
{
    BuildConverterForm();
    Toolbar->SetForm(Form.get());
    showAndLayOut();
    const rtl::TRect bounds = Form->fmx::TForm::GetHandle()->Wnd().GetBounds();
    // The native window is replaced, so wnd is fetched again below rather than reused.
    Form->Recreate();
    showAndLayOut();
    native::TNativeWindow& wnd = Form->fmx::TForm::GetHandle()->Wnd();
    EXPECT_EQ(wnd.Toolbar(), Toolbar->NSToolbar());
    EXPECT_EQ(Toolbar->NSToolbar()->Window(), &wnd);
    // The area's height must settle back to the window height recorded before the recreation.
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return gtk_widget_get_allocated_height(GTK_WIDGET(wnd.AreaWidget())) == bounds.Height(); }))
        << "the drawing area keeps its size below the toolbar";
    Toolbar->GetItem(0)->GetNSToolbarItem()->PerformClick();
    EXPECT_EQ(Sink.Ran.back(), u"acAdd");
}

TEST_F(Toolbars, RadioButtonsCheckOneAtATimeAndGroupsHoldTheirSubItems)
{
    TOwned<TOSXToolbar> toolbar(rtl::New<TOSXToolbar>(nullptr));
    std::vector<TOSXToolbarButton*> buttons;
    for (const char16_t* name : { u"List", u"Grid" }) {
        auto* button = toolbar->AddItem<TOSXToolbarButton>();
        button->SetName(name);
        button->SetCaption(name);
        // Both buttons share group 1 and check themselves on click through AutoCheck.
        button->SetRadioItem(true);
        button->SetGroupIndex(1);
        button->SetAutoCheck(true);
        buttons.push_back(button);
    }
    auto* group = toolbar->AddItem<TOSXToolbarGroup>();
    group->SetName(u"Zoom");
    for (const char16_t* name : { u"In", u"-", u"Out" }) {
        auto* sub = rtl::New<TOSXToolbarItem>(nullptr);   // the group's list owns it
        sub->SetName(name);
        group->GetItems()->Add(sub);
    }
    // The group's list is published: its type information reads it.
    const rtl::TPropInfo* items = group->ClassType()->FindProperty(u"Items");
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Access().GetObject(group), group->GetItems());
    native::TToolbar* native = toolbar->GetNSToolbar();
    // Only the two radio buttons are selectable; the group is not.
    EXPECT_EQ(native->Delegate()->SelectableItemIdentifiers(), (std::vector<rtl::String> { u"List", u"Grid" }));

    // A click checks through AutoCheck and unchecks the other of the group; a checked
    // radio button stays down unless all may be up.
    auto shownDown = [](TOSXToolbarButton* b) {
        return bool(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(b->GetNSToolbarItem()->GtkControl())));
    };
    struct TStep {
        int Click;
        bool AllowAllUp;
        bool ListDown;
        bool GridDown;
    };
    // List checks List; Grid moves the check to Grid; Grid again keeps it down; with AllowAllUp,
    // Grid again leaves both up.
    const TStep steps[] = {
        { 0, false, true, false }, { 1, false, false, true }, { 1, false, false, true }, { 1, true, false, false },
    };
    for (const TStep& step : steps) {
        // AllowAllUp is set only on the button about to be clicked, just before the click.
        buttons[size_t(step.Click)]->SetAllowAllUp(step.AllowAllUp);
        buttons[size_t(step.Click)]->GetNSToolbarItem()->PerformClick();
        EXPECT_EQ(buttons[0]->GetChecked(), step.ListDown);
        EXPECT_EQ(buttons[1]->GetChecked(), step.GridDown);
        EXPECT_EQ(shownDown(buttons[0]), step.ListDown);
        EXPECT_EQ(shownDown(buttons[1]), step.GridDown);
    }
    // The GTK toggle button shows the caption as its label.
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(buttons[0]->GetNSToolbarItem()->GtkControl())), "List");

    // The group: its sub-items side by side, "-" a space, 27 pixels each less 2.
    auto* box = GTK_CONTAINER(group->GetNSToolbarItem()->GtkControl());
    GList* children = gtk_container_get_children(box);
    EXPECT_EQ(g_list_length(children), 3u);
    // The box's first child is the first sub-item's own GTK widget.
    EXPECT_EQ(children->data, group->GetItems()->First()->GetNSToolbarItem()->GtkHandle());
    g_list_free(children);
    int width = 0;
    int height = 0;
    gtk_widget_get_size_request(static_cast<GtkWidget*>(group->GetNSToolbarItem()->GtkHandle()), &width, &height);
    // Three sub-items at 27 pixels each, less 2: 3 × 27 − 2 = 79; the "-" space counts as one.
    EXPECT_EQ(width, 79);
    EXPECT_EQ(height, 30);
    // Freeing a sub-item takes its widget out of the box, leaving two.
    rtl::Free(group->GetItems()->Last());
    children = gtk_container_get_children(box);
    EXPECT_EQ(g_list_length(children), 2u);
    g_list_free(children);
}
