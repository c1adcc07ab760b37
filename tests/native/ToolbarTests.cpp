// The window toolbar on GTK: items from the delegate in the window above the drawing
// area, clicks, keys for the search field, and freeing in any order.
#include "platform/native/Toolbar.h"
#include "platform/native/Input.h"
#include "platform/native/Window.h"
#include "tests/native/GtkInput.h"
#include "tests/native/TestDisplay.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace native;
using testsupport::RunLoopUntil;

namespace {

// Records what the window passes to its client. Each paint bumps Paints, and the text of each
// key-down is appended to Keys, so a test can wait for the first paint and check which keys
// reached the form rather than a toolbar field. Every input is reported as handled.
class TClient : public IWindowClient {
public:
    void WindowPaint(cairo_t*, const rtl::TRect&) override { ++Paints; }
    bool WindowInput(const TInputEvent& event) override
    {
        // Only key-down events are recorded; other kinds are swallowed without a trace.
        if (event.Kind == TInputKind::KeyDown)
            Keys += event.Text;
        return true;
    }
    void WindowResized(int, int) override { }
    void WindowMoved(int, int) override { }
    void WindowCloseRequest() override { }

    int Paints = 0;
    rtl::String Keys;
};

// Hands out the items it holds by identifier.
class TDelegate final : public IToolbarDelegate {
public:
    // An identifier not in Items gives nullptr, and the toolbar must then insert nothing. The
    // first test checks this with "unknown". The bool argument is ignored.
    TToolbarItem* ItemForIdentifier(const rtl::String& identifier, bool) override
    {
        auto at = Items.find(identifier);
        return at == Items.end() ? nullptr : at->second;
    }
    // The identifier lists stay empty because each test inserts its items by identifier itself.
    std::vector<rtl::String> DefaultItemIdentifiers() override { return {}; }
    std::vector<rtl::String> AllowedItemIdentifiers() override { return {}; }
    std::vector<rtl::String> SelectableItemIdentifiers() override { return {}; }
    // Count the toolbar's callbacks, so a test can tell which insertions and removals reached the
    // delegate.
    void WillAddItem(TToolbarItem&) override { ++Added; }
    void DidRemoveItem(TToolbarItem&) override { ++Removed; }

    // Borrowed pointers: the tests own the items and may free them while the delegate still lists
    // them.
    std::map<rtl::String, TToolbarItem*> Items;
    int Added = 0;
    int Removed = 0;
};

class NativeToolbar : public ::testing::Test {
protected:
    // Every test needs an X display. Failing here stops the test with a hint instead of letting
    // GTK fail later.
    void SetUp() override { ASSERT_TRUE(testsupport::OpenTestDisplay()) << "no X display: run under xvfb-run"; }
};

}

TEST_F(NativeToolbar, ItemsComeFromTheDelegateAboveTheDrawingAreaWhichKeepsItsSize)
{
    TClient client;
    TNativeWindow window(client);
    window.SetBounds({ 30, 40, 30 + 240, 40 + 120 });
    TDelegate delegate;
    TToolbarItem add(TToolbarItem::TKind::Plain, u"btnacAdd");
    TToolbarItem start(TToolbarItem::TKind::Plain, u"btnacStart");
    add.SetLabel(u"Add");
    start.SetLabel(u"Start");
    delegate.Items = { { u"btnacAdd", &add }, { u"btnacStart", &start } };
    TToolbar toolbar(u"toolbar_unnamed_1");
    toolbar.SetDelegate(&delegate);
    // Mode 1 is expected to give GTK's icons-and-text style, checked below as GTK_TOOLBAR_BOTH.
    toolbar.SetDisplayMode(1);

    // An identifier nobody carries leaves no place; the space is the toolbar's own.
    for (const char16_t* id : { u"btnacAdd", kToolbarSpaceItemIdentifier, u"unknown", u"btnacStart" })
        toolbar.InsertItemWithIdentifier(id, toolbar.ItemCount());
    // Four identifiers went in, but only three GTK items exist. The unknown one left no gap, and
    // the space became a separator item that draws nothing.
    auto* bar = GTK_TOOLBAR(toolbar.GtkHandle());
    ASSERT_EQ(gtk_toolbar_get_n_items(bar), 3);
    EXPECT_EQ(gtk_toolbar_get_nth_item(bar, 0), add.GtkHandle());
    EXPECT_TRUE(GTK_IS_SEPARATOR_TOOL_ITEM(gtk_toolbar_get_nth_item(bar, 1)));
    EXPECT_FALSE(gtk_separator_tool_item_get_draw(GTK_SEPARATOR_TOOL_ITEM(gtk_toolbar_get_nth_item(bar, 1))));
    EXPECT_EQ(gtk_toolbar_get_nth_item(bar, 2), start.GtkHandle());
    EXPECT_EQ(gtk_toolbar_get_style(bar), GTK_TOOLBAR_BOTH);
    // Only the two delegate items were announced; the space item comes from the toolbar itself.
    EXPECT_EQ(delegate.Added, 2);

    // Before the window exists on the screen the origin counts the toolbar's height.
    window.SetToolbar(&toolbar);
    // Read before Show, while the window exists only as planned bounds. With a bounds top of 40,
    // the origin must already lie below 40 by the toolbar's height.
    const rtl::TPoint planned = window.AreaOrigin();
    EXPECT_GT(planned.Y, 40);
    window.Show();
    auto* area = static_cast<GtkWidget*>(window.AreaWidget());
    // The area must get the full 120 pixels of the bounds height, which shows the toolbar's height
    // is added to the window rather than taken from the drawing area.
    ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > 0 && gtk_widget_get_allocated_height(area) == 120; }));
    GtkAllocation barBox;
    gtk_widget_get_allocation(GTK_WIDGET(bar), &barBox);
    int dx = -1;
    int dy = -1;
    // Translating the area's 0,0 into window coordinates gives the area's top. It must equal the
    // toolbar's bottom, the planned origin minus 40, and what AreaOrigin reports now. For example,
    // a bar at y 0 that is 38 high gives dy 38 and a planned Y of 78.
    gtk_widget_translate_coordinates(area, static_cast<GtkWidget*>(window.GtkHandle()), 0, 0, &dx, &dy);
    EXPECT_EQ(dy, barBox.y + barBox.height);
    EXPECT_EQ(window.AreaOrigin().Y - window.GetBounds().Top, dy);
    EXPECT_EQ(planned.Y - 40, dy);

    // Hiding the toolbar gives its height back; the drawing area stays as it is.
    toolbar.SetVisible(false);
    // The layout changes asynchronously, so the loop polls until the area sits at the window's top
    // and is still 120 high.
    ASSERT_TRUE(RunLoopUntil([&] {
        int y = -1;
        gtk_widget_translate_coordinates(area, static_cast<GtkWidget*>(window.GtkHandle()), 0, 0, nullptr, &y);
        return y == 0 && gtk_widget_get_allocated_height(area) == 120;
    }));
    // Detaching clears the toolbar's link to the window but keeps all three of its items.
    window.SetToolbar(nullptr);
    EXPECT_EQ(toolbar.Window(), nullptr);
    EXPECT_EQ(toolbar.ItemCount(), 3);
}

TEST_F(NativeToolbar, AMenuBarAboveTheToolbarAlsoLeavesTheDrawingAreaItsSize)
{
    TClient client;
    TNativeWindow window(client);
    window.SetBounds({ 30, 40, 30 + 240, 40 + 120 });
    TDelegate delegate;
    TToolbarItem add(TToolbarItem::TKind::Plain, u"btnacAdd");
    add.SetLabel(u"Hinzuf\u00FCgen");
    delegate.Items = { { u"btnacAdd", &add } };
    TToolbar toolbar(u"toolbar_unnamed_1");
    toolbar.SetDelegate(&delegate);
    toolbar.InsertItemWithIdentifier(u"btnacAdd", 0);
    window.SetToolbar(&toolbar);
    // The origin with only the toolbar. It is kept so the test can later check that removing the
    // menu bar returns to exactly this offset.
    const int toolbarOnly = window.AreaOrigin().Y;

    // A bar set before the window is on the screen already counts in the planned origin.
    GtkWidget* bar = gtk_menu_bar_new();
    // The menu bar is a plain GTK widget built here and handed to the window through SetMenuBar.
    gtk_menu_shell_append(GTK_MENU_SHELL(bar), gtk_menu_item_new_with_label("Datei"));
    window.SetMenuBar(bar);
    const rtl::TPoint planned = window.AreaOrigin();
    // The menu bar counts in the planned origin just as the toolbar does, so the origin moves down
    // further.
    EXPECT_GT(planned.Y, toolbarOnly);
    window.Show();
    auto* area = static_cast<GtkWidget*>(window.AreaWidget());
    auto areaTop = [&] {
        int y = -1;
        gtk_widget_translate_coordinates(area, static_cast<GtkWidget*>(window.GtkHandle()), 0, 0, nullptr, &y);
        return y;
    };
    // If the wait times out, the streamed message shows the height the area actually got.
    ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > 0 && gtk_widget_get_allocated_height(area) == 120; }))
        << "the drawing area is " << gtk_widget_get_allocated_height(area) << " high";
    // The area's top in the window must match the planned origin minus the bounds top of 40, so
    // the plan counted both bars correctly.
    EXPECT_EQ(areaTop(), planned.Y - 40);

    // Taking the bar away gives its height back; the drawing area keeps its size.
    window.SetMenuBar(nullptr);
    // After the menu bar goes, the area's top must return to the toolbar-only offset, while the
    // area keeps its 120-pixel height.
    ASSERT_TRUE(RunLoopUntil([&] { return areaTop() == toolbarOnly - 40 && gtk_widget_get_allocated_height(area) == 120; }))
        << "the drawing area is " << gtk_widget_get_allocated_height(area) << " high at " << areaTop();
    window.SetToolbar(nullptr);
}

TEST_F(NativeToolbar, ClicksReachEnabledItemsAndAButtonsStateIsItsOwners)
{
    TToolbar toolbar(u"t");
    TDelegate delegate;
    toolbar.SetDelegate(&delegate);
    TToolbarItem plain(TToolbarItem::TKind::Plain, u"plain");
    TToolbarItem button(TToolbarItem::TKind::Button, u"button");
    delegate.Items = { { u"plain", &plain }, { u"button", &button } };
    toolbar.InsertItemWithIdentifier(u"plain", 0);
    toolbar.InsertItemWithIdentifier(u"button", 1);
    int plainClicks = 0;
    int buttonClicks = 0;
    plain.SetClick([&] { ++plainClicks; });
    button.SetClick([&] { ++buttonClicks; });
    // The button item's GTK control is a toggle button, and its active state is read directly to
    // see what clicks do to it.
    auto* toggle = GTK_TOGGLE_BUTTON(button.GtkControl());

    plain.PerformClick();
    EXPECT_EQ(plainClicks, 1);
    // A disabled item becomes insensitive in GTK. After that, neither PerformClick nor a click
    // sent straight to the inner GTK button reaches the handler, so the count stays at 1.
    plain.SetEnabled(false);
    EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(plain.GtkHandle())));
    plain.PerformClick();
    gtk_button_clicked(GTK_BUTTON(gtk_bin_get_child(GTK_BIN(plain.GtkHandle()))));
    EXPECT_EQ(plainClicks, 1);

    // A click never moves the button by itself, toggle or not.
    for (bool isToggle : { false, true }) {
        // Each PerformClick runs the handler once, which gives 2 after the loop, but leaves the
        // toggle inactive whether the button is momentary or a toggle.
        button.SetToggle(isToggle);
        button.PerformClick();
        EXPECT_FALSE(gtk_toggle_button_get_active(toggle)) << isToggle;
    }
    EXPECT_EQ(buttonClicks, 2);
    // Only SetState moves the button, and it does not call the click handler.
    button.SetState(true);
    EXPECT_TRUE(gtk_toggle_button_get_active(toggle));
    EXPECT_EQ(buttonClicks, 2);   // setting the state is no click
    button.SetToggle(false);
    EXPECT_FALSE(gtk_toggle_button_get_active(toggle));   // a momentary button never stays down
}

TEST_F(NativeToolbar, TheSearchFieldTakesTheKeysWhileItHasTheFocus)
{
    TClient client;
    TNativeWindow window(client);
    window.SetBounds({ 10, 10, 10 + 300, 10 + 80 });
    TToolbar toolbar(u"t");
    TDelegate delegate;
    toolbar.SetDelegate(&delegate);
    TToolbarItem search(TToolbarItem::TKind::Search, u"search");
    delegate.Items = { { u"search", &search } };
    toolbar.InsertItemWithIdentifier(u"search", 0);
    std::vector<rtl::String> sent;
    // The search item's click handler records the field's text. It should fire only when the field
    // is submitted with Return.
    search.SetClick([&] { sent.push_back(search.Text()); });
    window.SetToolbar(&toolbar);
    window.Show();
    ASSERT_TRUE(RunLoopUntil([&] { return client.Paints > 0; }));

    auto* entry = static_cast<GtkWidget*>(search.GtkControl());
    gtk_widget_grab_focus(entry);
    // The window must report the entry as its focus widget, because keys sent to the window are
    // routed by that focus.
    ASSERT_EQ(window.FocusWidget(), entry);
    for (guint key : { GDK_KEY_L, GDK_KEY_o, GDK_KEY_b, GDK_KEY_udiaeresis })
        testsupport::PressGtkKey(static_cast<GtkWidget*>(window.GtkHandle()), key);
    EXPECT_EQ(search.Text(), u"Lobü");
    EXPECT_TRUE(sent.empty()) << "typing alone sends nothing";
    testsupport::PressGtkKey(static_cast<GtkWidget*>(window.GtkHandle()), GDK_KEY_Return);
    EXPECT_EQ(sent, std::vector<rtl::String> { u"Lobü" });
    // The client's Keys stays empty because keys the field took never reach WindowInput.
    EXPECT_EQ(client.Keys, u"") << "the form saw none of the field's keys";

    // A press in the drawing area takes the keys back.
    auto* area = static_cast<GtkWidget*>(window.AreaWidget());
    // A press at 5,5 inside the area moves the focus back there. After that, x reaches the client
    // and the field's text stays unchanged.
    testsupport::PressGtkButton(area, 5, 5);
    EXPECT_EQ(window.FocusWidget(), area);
    testsupport::PressGtkKey(static_cast<GtkWidget*>(window.GtkHandle()), GDK_KEY_x);
    EXPECT_EQ(client.Keys, u"x");
    EXPECT_EQ(search.Text(), u"Lobü");
}

TEST_F(NativeToolbar, ItemsToolbarAndWindowGoInAnyOrder)
{
    // Each run frees one of the item, the toolbar or the window first, and the rest after it.
    // Every object must survive its partners disappearing, and the links must read back as null.
    enum class Order { ItemFirst, ToolbarFirst, WindowFirst };
    for (Order order : { Order::ItemFirst, Order::ToolbarFirst, Order::WindowFirst }) {
        // Failures are labelled with the order's number: 0, 1 or 2.
        SCOPED_TRACE(int(order));
        TClient client;
        auto window = std::make_unique<TNativeWindow>(client);
        TDelegate delegate;
        auto toolbar = std::make_unique<TToolbar>(u"t");
        toolbar->SetDelegate(&delegate);
        auto item = std::make_unique<TToolbarItem>(TToolbarItem::TKind::Plain, u"a");
        auto group = std::make_unique<TToolbarItem>(TToolbarItem::TKind::Group, u"g");
        auto inner = std::make_unique<TToolbarItem>(TToolbarItem::TKind::Button, u"i");
        // The group holds one real sub-item and a null entry, which insertion and freeing must
        // tolerate.
        group->SetSubItems({ inner.get(), nullptr });
        delegate.Items = { { u"a", item.get() }, { u"g", group.get() } };
        toolbar->InsertItemWithIdentifier(u"a", 0);
        toolbar->InsertItemWithIdentifier(u"g", 1);
        window->SetToolbar(toolbar.get());
        window->Show();
        switch (order) {
        case Order::ItemFirst:
            // Freeing the plain item takes it out of the toolbar and brings a single DidRemoveItem
            // call. Freeing the group's inner button leaves the group itself in place, so one item
            // remains.
            item.reset();
            inner.reset();
            EXPECT_EQ(toolbar->ItemCount(), 1);
            EXPECT_EQ(delegate.Removed, 1);
            toolbar.reset();
            window.reset();
            break;
        case Order::ToolbarFirst:
            // Freeing the toolbar clears the links to it from both the window and the item. The
            // orphaned item must still accept a click.
            toolbar.reset();
            EXPECT_EQ(window->Toolbar(), nullptr);
            EXPECT_EQ(item->Toolbar(), nullptr);
            item->PerformClick();
            window.reset();
            break;
        case Order::WindowFirst:
            // Freeing the window first clears the toolbar's window link. The group and then the
            // toolbar are freed after it.
            window.reset();
            EXPECT_EQ(toolbar->Window(), nullptr);
            group.reset();
            toolbar.reset();
            break;
        }
    }
}
