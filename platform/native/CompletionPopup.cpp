/*
 * Shows suggestions in a popup window under a text field and keeps it in step with the window that
 * owns it. The constructor builds a popup window that never accepts focus, holding a single-column
 * list store behind a tree view. Show fills the store, sizes and places the window, and connects
 * to the owner window's move, unmap and focus-out signals. Those signals, and clicks on rows,
 * reach the object through Handlers, each running inside Guarded. closeBySelf hides the popup and
 * reports it through OnClosed, and disconnectOwner removes the owner's handlers again. FCurrent
 * and the tree selection change together, through SetCurrent, Show and Hide.
 */
#include "platform/native/CompletionPopup.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Window.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace native {

namespace {

constexpr int kVisibleRows = 10;

}

struct TCompletionPopup::Handlers {
    // Returning TRUE in every case keeps the tree view's own click handling out, so the selection
    // changes only through SetCurrent. Double clicks and other buttons are swallowed.
    static gboolean press(GtkWidget* view, GdkEventButton* event, gpointer data)
    {
        auto* self = static_cast<TCompletionPopup*>(data);
        if (event->type != GDK_BUTTON_PRESS || event->button != 1)
            return TRUE;
        GtkTreePath* path = nullptr;
        // Fails for a click below the last row, which picks nothing.
        if (!gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(view), int(event->x), int(event->y), &path, nullptr,
                nullptr, nullptr))
            return TRUE;
        // The list is flat, so the path's first index is the row number.
        const int index = gtk_tree_path_get_indices(path)[0];
        gtk_tree_path_free(path);
        Guarded([&] {
            self->SetCurrent(index);
            if (self->OnPicked)
                self->OnPicked(index);
        });
        return TRUE;
    }
    static gboolean configure(GtkWidget*, GdkEventConfigure* event, gpointer data)
    {
        auto* self = static_cast<TCompletionPopup*>(data);
        // Compared with the position recorded by Show: a change in size alone at the same place
        // leaves the popup open.
        if (event->x != self->FOwnerPosition.X || event->y != self->FOwnerPosition.Y)
            Guarded([&] { self->closeBySelf(); });
        // FALSE lets the owner window go on handling its own configure, unmap and focus events.
        return FALSE;
    }
    static void ownerGone(GtkWidget*, gpointer data)
    {
        Guarded([&] { static_cast<TCompletionPopup*>(data)->closeBySelf(); });
    }
    static gboolean focusOut(GtkWidget*, GdkEvent*, gpointer data)
    {
        Guarded([&] { static_cast<TCompletionPopup*>(data)->closeBySelf(); });
        return FALSE;
    }
};

TCompletionPopup::TCompletionPopup()
{
    GtkWidget* window = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_window_set_type_hint(GTK_WINDOW(window), GDK_WINDOW_TYPE_HINT_COMBO);
    // Not accepting focus, and not taking it when mapped, keeps typing in the owner's text field.
    gtk_window_set_accept_focus(GTK_WINDOW(window), FALSE);
    gtk_window_set_focus_on_map(GTK_WINDOW(window), FALSE);
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
    gtk_tree_view_set_enable_search(GTK_TREE_VIEW(view), FALSE);
    gtk_tree_view_set_hover_selection(GTK_TREE_VIEW(view), FALSE);
    gtk_widget_set_can_focus(view, FALSE);
    GtkCellRenderer* cell = gtk_cell_renderer_text_new();
    // Ellipsizing at the start keeps the end of a long entry visible.
    g_object_set(cell, "ellipsize", PANGO_ELLIPSIZE_START, nullptr);
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes("", cell, "text", 0, nullptr);
    gtk_tree_view_column_set_expand(column, TRUE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
    // `this` is the signal data, so the object must not move while its handlers are connected.
    g_signal_connect(view, "button-press-event", G_CALLBACK(Handlers::press), this);
    GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
    gtk_container_add(GTK_CONTAINER(scroller), view);
    gtk_container_add(GTK_CONTAINER(window), scroller);
    // Only the contents are shown; the window itself stays hidden until Show.
    gtk_widget_show_all(scroller);
    FWindow = window;
    FView = view;
    FStore = store;
}

TCompletionPopup::~TCompletionPopup()
{
    // Disconnecting first means no owner signal can reach the object after it is destroyed.
    disconnectOwner();
    gtk_widget_destroy(static_cast<GtkWidget*>(FWindow));
    // Drops the reference from gtk_list_store_new, which the constructor kept.
    g_object_unref(FStore);
}

void TCompletionPopup::Show(TNativeWindow& owner, const rtl::TRect& anchor, const std::vector<rtl::String>& entries)
{
    auto* store = static_cast<GtkListStore*>(FStore);
    auto* window = static_cast<GtkWindow*>(FWindow);
    gtk_list_store_clear(store);
    for (const rtl::String& entry : entries) {
        GtkTreeIter iter;
        gtk_list_store_append(store, &iter);
        gtk_list_store_set(store, &iter, 0, rtl::ToUtf8(entry).c_str(), -1);
    }
    FEntries = entries;
    FCurrent = -1;
    gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(static_cast<GtkTreeView*>(FView)));

    auto* ownerWindow = static_cast<GtkWindow*>(owner.GtkHandle());
    // Handlers are connected only for a new owner, so showing again over the same window does not
    // connect them twice. Hide clears FOwner, so the next Show connects them afresh.
    if (FOwner != ownerWindow) {
        disconnectOwner();
        FOwner = ownerWindow;
        g_signal_connect(ownerWindow, "configure-event", G_CALLBACK(Handlers::configure), this);
        g_signal_connect(ownerWindow, "unmap", G_CALLBACK(Handlers::ownerGone), this);
        g_signal_connect(ownerWindow, "focus-out-event", G_CALLBACK(Handlers::focusOut), this);
    }
    gint ox = 0, oy = 0;
    gtk_window_get_position(ownerWindow, &ox, &oy);
    FOwnerPosition = { ox, oy };
    gtk_window_set_transient_for(window, ownerWindow);

    // Row height from the view's own measure of one row.
    int rowHeight = 20;
    if (!entries.empty()) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(static_cast<GtkTreeView*>(FView), 0);
        gint h = 0;
        gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &h);
        if (h > 0)
            rowHeight = h + 2;
    }
    // Between 1 and 10 rows: 25 entries show 10 rows and scroll, and no entries still leave one
    // row of height. With 3 entries and a measured height of 18, rowHeight is 20 and the window is
    // 3 * 20 + 4 = 64 pixels tall.
    const int rows = std::clamp(int(entries.size()), 1, kVisibleRows);
    gtk_widget_set_size_request(static_cast<GtkWidget*>(FWindow), std::max(anchor.Width(), 60), rows * rowHeight + 4);
    // Alongside the size request, resize sets the window's current size, so a window left larger
    // by an earlier Show shrinks to fit as well.
    gtk_window_resize(window, std::max(anchor.Width(), 60), rows * rowHeight + 4);
    // The left edge of the field and its bottom edge put the list directly under the field.
    gtk_window_move(window, anchor.Left, anchor.Bottom);
    gtk_widget_show(static_cast<GtkWidget*>(FWindow));
}

void TCompletionPopup::Hide()
{
    gtk_widget_hide(static_cast<GtkWidget*>(FWindow));
    disconnectOwner();
    FCurrent = -1;
}

bool TCompletionPopup::IsVisible() const
{
    return gtk_widget_get_visible(static_cast<GtkWidget*>(FWindow));
}

void TCompletionPopup::SetCurrent(int index)
{
    auto* view = static_cast<GtkTreeView*>(FView);
    GtkTreeSelection* selection = gtk_tree_view_get_selection(view);
    // An index of -1, or any index out of range, clears both FCurrent and the selection.
    if (index < 0 || index >= Count()) {
        FCurrent = -1;
        gtk_tree_selection_unselect_all(selection);
        return;
    }
    FCurrent = index;
    GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
    gtk_tree_selection_select_path(selection, path);
    // Scrolling happens only once the view is realized; before that only the selection is set.
    if (gtk_widget_get_realized(GTK_WIDGET(view)))
        gtk_tree_view_scroll_to_cell(view, path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
}

rtl::TRect TCompletionPopup::Bounds() const
{
    auto* window = static_cast<GtkWindow*>(FWindow);
    gint x = 0, y = 0, w = 0, h = 0;
    gtk_window_get_position(window, &x, &y);
    gtk_window_get_size(window, &w, &h);
    // Position and size become corners: x 100, y 200, w 150, h 64 give (100, 200, 250, 264).
    return { x, y, x + w, y + h };
}

void TCompletionPopup::disconnectOwner()
{
    if (FOwner) {
        // Removes every handler on the owner that carries this object as its data, which is the
        // three connected by Show.
        g_signal_handlers_disconnect_by_data(FOwner, this);
        FOwner = nullptr;
    }
}

void TCompletionPopup::closeBySelf()
{
    // Several owner signals can arrive for one close, such as unmap and then focus-out. Only the
    // first finds the popup visible, so OnClosed is called once.
    if (!IsVisible())
        return;
    Hide();
    if (OnClosed)
        OnClosed();
}

}
