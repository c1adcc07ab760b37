/*
 * Wraps GTK tool items and a GtkToolbar for a window's toolbar. Each TToolbarItem builds a
 * GtkToolItem for its kind and keeps in FControl the widget that takes clicks or text; GTK's click
 * or activate signal comes back through Handlers::clicked, which calls FClick. A TToolbar keeps
 * FItems in the GtkToolbar's order and owns only the spaces it made. Each shown item points back
 * at its toolbar through FToolbar, which removeItem clears. Mode, visibility and insertion changes
 * reach the showing window through heightChanged.
 */
#include "platform/native/Toolbar.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Window.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace native {

namespace {

// The width of a space item.
constexpr int kSpaceWidth = 32;
// A button item's button, and a search field's size.
constexpr int kButtonSide = 25;
constexpr int kSearchWidth = 125;
constexpr int kSearchHeight = 22;
// A group's width per sub-item, less the last gap, and its height.
constexpr int kGroupStep = 27;
constexpr int kGroupHeight = 30;

GtkToolbarStyle styleOf(int displayMode)
{
    switch (displayMode) {
    case 2: return GTK_TOOLBAR_ICONS;
    case 3: return GTK_TOOLBAR_TEXT;
    default: return GTK_TOOLBAR_BOTH;   // 0 (the default) and 1: icon above label
    }
}

// An empty string gives nullptr, so GTK is passed no text instead of an empty one.
const char* utf8OrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

}

struct TToolbarItem::Handlers {
    // Connected to "clicked" for plain and button items and to "activate" for search fields, with
    // the item as data; the widget argument is unused.
    static void clicked(GtkWidget*, gpointer data)
    {
        auto* self = static_cast<TToolbarItem*>(data);
        // FSettingState is true while applyState sets the button's state, so the click that this
        // causes is dropped; a disabled item never reaches FClick.
        if (self->FSettingState || !self->FEnabled)
            return;
        // Example: GTK makes a non-toggle button active on a user's click; applyState sets it back
        // to false, its own click is ignored, and FClick runs once.
        Guarded([&] {
            // The GTK button flips itself on a click; the state is the owner's to set.
            if (self->FKind == TKind::Button)
                self->applyState();
            if (self->FClick)
                self->FClick();
        });
    }
};

// Each kind sets FToolItem and FControl (Plain also FImageWidget); the switch covers all five
// kinds, so item is set when it is sunk below.
TToolbarItem::TToolbarItem(TKind kind, rtl::StringView identifier) : FKind(kind), FIdentifier(identifier)
{
    GtkToolItem* item = nullptr;
    switch (kind) {
    case TKind::Plain: {
        item = gtk_tool_button_new(nullptr, nullptr);
        // Each item as wide as its own label, not as the widest one.
        gtk_tool_item_set_homogeneous(item, FALSE);
        GtkWidget* image = gtk_image_new();
        gtk_tool_button_set_icon_widget(GTK_TOOL_BUTTON(item), image);
        FImageWidget = image;
        FControl = item;
        g_signal_connect(item, "clicked", G_CALLBACK(Handlers::clicked), this);
        break;
    }
    case TKind::Button: {
        item = gtk_tool_item_new();
        GtkWidget* button = gtk_toggle_button_new();
        gtk_button_set_relief(GTK_BUTTON(button), GTK_RELIEF_NONE);
        gtk_widget_set_size_request(button, kButtonSide, kButtonSide);
        gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
        gtk_container_add(GTK_CONTAINER(item), button);
        FControl = button;
        g_signal_connect(button, "clicked", G_CALLBACK(Handlers::clicked), this);
        break;
    }
    case TKind::Group: {
        item = gtk_tool_item_new();
        // A 2-pixel gap: with 25-pixel buttons this gives the 27-pixel step that SetSubItems sizes
        // the group by.
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 2);
        gtk_container_add(GTK_CONTAINER(item), box);
        FControl = box;
        break;
    }
    case TKind::Search: {
        item = gtk_tool_item_new();
        GtkWidget* entry = gtk_search_entry_new();
        // The field keeps its width, within the 30 to 300 pixels a search field may take.
        gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
        gtk_widget_set_size_request(entry, kSearchWidth, kSearchHeight);
        gtk_widget_set_valign(entry, GTK_ALIGN_CENTER);
        gtk_container_add(GTK_CONTAINER(item), entry);
        FControl = entry;
        // Return sends the whole text; typing alone sends nothing.
        g_signal_connect(entry, "activate", G_CALLBACK(Handlers::clicked), this);
        break;
    }
    case TKind::Space: {
        item = gtk_separator_tool_item_new();
        gtk_separator_tool_item_set_draw(GTK_SEPARATOR_TOOL_ITEM(item), FALSE);
        gtk_widget_set_size_request(GTK_WIDGET(item), kSpaceWidth, -1);
        FControl = item;
        break;
    }
    }
    // Takes the floating reference, so the tool item outlives its removal from a toolbar or group
    // and is released only by the destructor.
    g_object_ref_sink(item);
    FToolItem = item;
    gtk_widget_show_all(GTK_WIDGET(item));
}

TToolbarItem::~TToolbarItem()
{
    // Leaves the toolbar first, telling the delegate, while the item is still whole.
    if (FToolbar)
        FToolbar->removeItem(*this, true);
    // No GTK signal may reach this object once it is gone.
    g_signal_handlers_disconnect_by_data(FControl, this);
    if (FKind == TKind::Group)
        SetSubItems({});
    gtk_widget_destroy(GTK_WIDGET(FToolItem));
    g_object_unref(FToolItem);
    if (FImage)
        g_object_unref(FImage);
}

// Only Plain and Button show the label; a button given empty text gets no label at all.
void TToolbarItem::SetLabel(rtl::StringView label)
{
    FLabel = rtl::String(label);
    const std::string text = rtl::ToUtf8(label);
    switch (FKind) {
    case TKind::Plain: gtk_tool_button_set_label(GTK_TOOL_BUTTON(FToolItem), text.c_str()); break;
    case TKind::Button: gtk_button_set_label(GTK_BUTTON(FControl), utf8OrNull(text)); break;
    default: break;
    }
}

void TToolbarItem::SetToolTip(rtl::StringView text)
{
    FToolTip = rtl::String(text);
    const std::string utf8 = rtl::ToUtf8(text);
    gtk_widget_set_tooltip_text(GTK_WIDGET(FToolItem), utf8OrNull(utf8));
    if (FControl != FToolItem)
        gtk_widget_set_tooltip_text(GTK_WIDGET(FControl), utf8OrNull(utf8));
}

void TToolbarItem::SetEnabled(bool enabled)
{
    FEnabled = enabled;
    gtk_widget_set_sensitive(GTK_WIDGET(FToolItem), enabled);
}

void TToolbarItem::SetImage(GdkPixbuf* image)
{
    // The new picture is referenced before the old one is released, so setting the same picture
    // again keeps it alive.
    if (image)
        g_object_ref(image);
    if (FImage)
        g_object_unref(FImage);
    FImage = image;
    applyImage();
}

void TToolbarItem::applyImage()
{
    if (FKind != TKind::Plain)
        return;
    // A plain item that is not in a toolbar uses the regular 32 pixels.
    const int side = FToolbar ? FToolbar->ImageSize() : 32;
    if (!FImage) {
        gtk_image_clear(GTK_IMAGE(FImageWidget));
        return;
    }
    if (gdk_pixbuf_get_width(FImage) == side && gdk_pixbuf_get_height(FImage) == side) {
        gtk_image_set_from_pixbuf(GTK_IMAGE(FImageWidget), FImage);
        return;
    }
    // Any other size is scaled to a square without keeping the ratio, e.g. 48 x 32 at small size
    // becomes 24 x 24; the image widget holds its own reference, so the copy is released.
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(FImage, side, side, GDK_INTERP_BILINEAR);
    gtk_image_set_from_pixbuf(GTK_IMAGE(FImageWidget), scaled);
    if (scaled)
        g_object_unref(scaled);
}

void TToolbarItem::SetToggle(bool toggle)
{
    FToggle = toggle;
    applyState();
}

void TToolbarItem::SetState(bool on)
{
    FState = on;
    applyState();
}

void TToolbarItem::applyState()
{
    if (FKind != TKind::Button)
        return;
    // Setting a toggle button's state clicks it: that click is ours, not the user's.
    FSettingState = true;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(FControl), FToggle && FState);
    FSettingState = false;
}

void TToolbarItem::SetHidden(bool hidden)
{
    // For Button, Group and Search this hides the inner widget, not the tool item.
    gtk_widget_set_visible(GTK_WIDGET(FControl), !hidden);
}

void TToolbarItem::SetSubItems(const std::vector<TToolbarItem*>& items)
{
    if (FKind != TKind::Group)
        return;
    GtkContainer* box = GTK_CONTAINER(FControl);
    GList* children = gtk_container_get_children(box);
    for (GList* child = children; child; child = child->next)
        gtk_container_remove(box, GTK_WIDGET(child->data));
    g_list_free(children);
    FSubItems = items;
    for (TToolbarItem* item : FSubItems) {
        GtkWidget* widget = nullptr;
        if (item) {
            // A sub-item shows in the group only, never in the toolbar itself as well.
            if (item->FToolbar)
                item->FToolbar->removeItem(*item, true);
            widget = GTK_WIDGET(item->FToolItem);
            if (GtkWidget* parent = gtk_widget_get_parent(widget))
                gtk_container_remove(GTK_CONTAINER(parent), widget);
        } else {
            // A nullptr entry becomes an empty 32-pixel label, held by the box alone.
            widget = gtk_label_new(nullptr);
            gtk_widget_set_size_request(widget, kSpaceWidth, -1);
        }
        gtk_box_pack_start(GTK_BOX(box), widget, FALSE, FALSE, 0);
        gtk_widget_show(widget);
    }
    const int count = int(FSubItems.size());
    // Three sub-items: 27 * 3 - 2 = 79 pixels wide; none: natural width. The height is always 30.
    gtk_widget_set_size_request(GTK_WIDGET(FToolItem), count ? kGroupStep * count - 2 : -1, kGroupHeight);
}

void TToolbarItem::SetText(rtl::StringView text)
{
    if (FKind == TKind::Search)
        gtk_entry_set_text(GTK_ENTRY(FControl), rtl::ToUtf8(text).c_str());
}

rtl::String TToolbarItem::Text() const
{
    if (FKind != TKind::Search)
        return {};
    return rtl::FromUtf8(gtk_entry_get_text(GTK_ENTRY(FControl)));
}

void TToolbarItem::PerformClick()
{
    // Goes through the same GTK signal as a user's click, so Handlers::clicked resets a button's
    // state and calls FClick; groups and spaces do nothing.
    if (!FEnabled)
        return;
    switch (FKind) {
    case TKind::Plain:
        // The tool button's own button: its click is the tool button's "clicked".
        gtk_button_clicked(GTK_BUTTON(gtk_bin_get_child(GTK_BIN(FToolItem))));
        break;
    case TKind::Button: gtk_button_clicked(GTK_BUTTON(FControl)); break;
    case TKind::Search: g_signal_emit_by_name(FControl, "activate"); break;
    default: break;
    }
}

// ---- TToolbar ---------------------------------------------------------------------------

TToolbar::TToolbar(rtl::StringView identifier) : FIdentifier(identifier)
{
    // Sunk, so the toolbar survives SetToolbar taking it out of a window's box.
    GtkWidget* toolbar = gtk_toolbar_new();
    g_object_ref_sink(toolbar);
    FWidget = toolbar;
    gtk_toolbar_set_style(GTK_TOOLBAR(toolbar), styleOf(FDisplayMode));
    gtk_toolbar_set_show_arrow(GTK_TOOLBAR(toolbar), TRUE);
    // Shown by its own setting: showing the window leaves it as it is.
    gtk_widget_set_no_show_all(toolbar, TRUE);
    gtk_widget_show(toolbar);
}

TToolbar::~TToolbar()
{
    // Leaves the window first, which removes the widget from the box and refits the window's
    // chrome.
    if (FWindow)
        FWindow->SetToolbar(nullptr);
    FSpaces.clear();   // each space leaves the toolbar as it goes
    while (!FItems.empty())
        removeItem(*FItems.back(), false);
    gtk_widget_destroy(GTK_WIDGET(FWidget));
    g_object_unref(FWidget);
}

void TToolbar::SetDisplayMode(int mode)
{
    FDisplayMode = mode;
    gtk_toolbar_set_style(GTK_TOOLBAR(FWidget), styleOf(mode));
    heightChanged();
}

void TToolbar::SetSizeMode(int mode)
{
    FSizeMode = mode;
    for (TToolbarItem* item : FItems)
        item->applyImage();
    heightChanged();
}

void TToolbar::SetVisible(bool visible)
{
    FVisible = visible;
    gtk_widget_set_visible(GTK_WIDGET(FWidget), visible);
    heightChanged();
}

void TToolbar::heightChanged()
{
    if (FWindow)
        FWindow->chromeChanged();
}

void TToolbar::InsertItemWithIdentifier(rtl::StringView identifier, int index)
{
    TToolbarItem* item = nullptr;
    // Spaces are made and owned here; every other identifier goes to the delegate, and a nullptr
    // answer inserts nothing.
    if (identifier == kToolbarSpaceItemIdentifier) {
        FSpaces.push_back(std::make_unique<TToolbarItem>(TToolbarItem::TKind::Space, identifier));
        item = FSpaces.back().get();
    } else if (FDelegate) {
        item = FDelegate->ItemForIdentifier(rtl::String(identifier), true);
    }
    if (!item)
        return;
    // An item already shown, even in this toolbar, is taken out first (its delegate told), so the
    // index then counts without it.
    if (item->FToolbar)
        item->FToolbar->removeItem(*item, true);
    auto* widget = GTK_WIDGET(item->FToolItem);
    if (GtkWidget* parent = gtk_widget_get_parent(widget))
        gtk_container_remove(GTK_CONTAINER(parent), widget);   // out of a group
    // Spaces are never announced to the delegate, on insertion or on removal.
    if (FDelegate && item->Kind() != TToolbarItem::TKind::Space)
        FDelegate->WillAddItem(*item);
    // Example: with 3 items, -1 becomes 0 and 9 becomes 3, an append; FItems and the GtkToolbar
    // use the same index.
    index = std::clamp(index, 0, ItemCount());
    FItems.insert(FItems.begin() + index, item);
    item->FToolbar = this;
    gtk_toolbar_insert(GTK_TOOLBAR(FWidget), GTK_TOOL_ITEM(item->FToolItem), index);
    item->applyImage();
    heightChanged();
}

void TToolbar::RemoveItemAtIndex(int index)
{
    if (index < 0 || index >= ItemCount())
        return;
    TToolbarItem* item = FItems[size_t(index)];
    // A space the toolbar made is destroyed, and its destructor removes it; any other item is only
    // removed, with the delegate told, and lives on.
    auto space = std::find_if(FSpaces.begin(), FSpaces.end(), [&](const auto& s) { return s.get() == item; });
    if (space != FSpaces.end())
        FSpaces.erase(space);   // the space leaves the toolbar as it goes
    else
        removeItem(*item, true);
}

int TToolbar::IndexOf(const TToolbarItem& item) const
{
    auto at = std::find(FItems.begin(), FItems.end(), &item);
    return at == FItems.end() ? -1 : int(at - FItems.begin());
}

void TToolbar::removeItem(TToolbarItem& item, bool tellDelegate)
{
    auto at = std::find(FItems.begin(), FItems.end(), &item);
    if (at == FItems.end())
        return;
    FItems.erase(at);
    item.FToolbar = nullptr;
    auto* widget = GTK_WIDGET(item.FToolItem);
    // The widget is taken out only if the GtkToolbar is still its parent.
    if (gtk_widget_get_parent(widget) == FWidget)
        gtk_container_remove(GTK_CONTAINER(FWidget), widget);
    if (tellDelegate && FDelegate && item.Kind() != TToolbarItem::TKind::Space)
        FDelegate->DidRemoveItem(item);
}

void TToolbar::SetSelectedItemIdentifier(rtl::StringView identifier)
{
    FSelected = rtl::String(identifier);
}

}
