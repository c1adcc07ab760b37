// Input put into GTK's own event path, as the X server delivers it: keys, pointer
// presses, releases and motion, each with its modifier state, for tests whose subject is
// what a user does in a window (a click, Shift+click, a drag, Shift+Down) or a GTK widget
// (a toolbar's search field).
#pragma once

#include <gtk/gtk.h>

namespace testsupport {

// The top-level GTK window of the type (or a type derived from it) that is on the screen
// now, the one opened last where there are several: the dialog or chooser a test's input
// goes to. Null when none is shown.
inline GtkWidget* ShownGtkWindow(GType type)
{
    GtkWidget* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        if (G_TYPE_CHECK_INSTANCE_TYPE(item->data, type) && gtk_widget_get_mapped(GTK_WIDGET(item->data)))
            shown = GTK_WIDGET(item->data);
    g_list_free(windows);
    return shown;
}

// One key event in the top-level GTK window, with the modifier state and the key's
// hardware code (GTK's key bindings, accelerators and mnemonics look keys up by it).
inline void SendGtkKey(GtkWidget* toplevel, GdkEventType type, guint keyval, guint state = 0)
{
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    guint16 hardwareCode = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()), keyval, &keys, &count)
        && count > 0)
        hardwareCode = guint16(keys[0].keycode);
    g_free(keys);
    GdkEvent* key = gdk_event_new(type);
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(toplevel)));
    key->key.keyval = keyval;
    key->key.hardware_keycode = hardwareCode;
    key->key.state = state;
    key->key.time = GDK_CURRENT_TIME;
    gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(key);
    gdk_event_free(key);
}

// Presses and releases the key (Return activating an entry, Shift+Down with
// GDK_SHIFT_MASK, ...). The state is that of the modifier keys held meanwhile.
inline void PressGtkKey(GtkWidget* toplevel, guint keyval, guint state = 0)
{
    SendGtkKey(toplevel, GDK_KEY_PRESS, keyval, state);
    SendGtkKey(toplevel, GDK_KEY_RELEASE, keyval, state);
}

// Types the text (UTF-8), one key press and release per character.
inline void TypeGtkText(GtkWidget* toplevel, const char* utf8)
{
    for (const char* p = utf8; *p; p = g_utf8_next_char(p))
        PressGtkKey(toplevel, gdk_unicode_to_keyval(g_utf8_get_char(p)));
}

namespace detail {

inline GdkDevice* gtkPointer()
{
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
}

// The event's window and its position there and on the screen.
inline void placeGtkPointerEvent(GdkEvent* event, GtkWidget* widget, double x, double y, gdouble* eventX,
                                 gdouble* eventY, gdouble* rootX, gdouble* rootY)
{
    GdkWindow* window = gtk_widget_get_window(widget);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    *eventX = x;
    *eventY = y;
    int originX = 0, originY = 0;
    gdk_window_get_origin(window, &originX, &originY);
    *rootX = originX + x;
    *rootY = originY + y;
    gdk_event_set_device(event, gtkPointer());
    gdk_event_set_source_device(event, gtkPointer());
}

inline guint buttonMask(guint button)
{
    return button >= 1 && button <= 5 ? guint(GDK_BUTTON1_MASK) << (button - 1) : 0u;
}

}

// A pointer button event at (x, y) of the widget's GDK window: GDK_BUTTON_PRESS,
// GDK_2BUTTON_PRESS or GDK_BUTTON_RELEASE. The state is that of the modifier keys and
// the other buttons held; as X reports it, a release also carries its own button's bit.
// A time of 0 (GDK_CURRENT_TIME) makes every press a click of its own.
inline void SendGtkButton(GtkWidget* widget, GdkEventType type, double x, double y, guint state = 0,
                          guint button = 1, guint32 time = GDK_CURRENT_TIME)
{
    GdkEvent* event = gdk_event_new(type);
    detail::placeGtkPointerEvent(event, widget, x, y, &event->button.x, &event->button.y, &event->button.x_root,
                                 &event->button.y_root);
    event->button.button = button;
    event->button.state = type == GDK_BUTTON_RELEASE ? state | detail::buttonMask(button) : state;
    event->button.time = time;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A left-button press at (x, y) of the widget's GDK window.
inline void PressGtkButton(GtkWidget* widget, double x, double y, guint state = 0)
{
    SendGtkButton(widget, GDK_BUTTON_PRESS, x, y, state);
}

// A left-button release at (x, y) of the widget's GDK window.
inline void ReleaseGtkButton(GtkWidget* widget, double x, double y, guint state = 0)
{
    SendGtkButton(widget, GDK_BUTTON_RELEASE, x, y, state);
}

// The pointer moved to (x, y) of the widget's GDK window (outside it too, as during a
// drag the pressing window keeps the pointer); the state holds the buttons pressed
// (GDK_BUTTON1_MASK while dragging) and the modifier keys.
inline void MoveGtkPointer(GtkWidget* widget, double x, double y, guint state = 0)
{
    GdkEvent* event = gdk_event_new(GDK_MOTION_NOTIFY);
    detail::placeGtkPointerEvent(event, widget, x, y, &event->motion.x, &event->motion.y, &event->motion.x_root,
                                 &event->motion.y_root);
    event->motion.state = state;
    event->motion.is_hint = FALSE;
    event->motion.time = GDK_CURRENT_TIME;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A left click at (x, y): press and release with the modifier keys in state
// (GDK_SHIFT_MASK for Shift+click, GDK_CONTROL_MASK for Ctrl+click).
inline void ClickGtk(GtkWidget* widget, double x, double y, guint state = 0)
{
    PressGtkButton(widget, x, y, state);
    ReleaseGtkButton(widget, x, y, state);
}

// A left click on a row of a tree view (a list of entries), in the middle of its height.
inline void ClickGtkTreeRow(GtkTreeView* view, int row)
{
    GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
    GdkRectangle cell {};
    gtk_tree_view_get_background_area(view, path, nullptr, &cell);
    gtk_tree_path_free(path);
    int x = 0, y = 0;
    gtk_tree_view_convert_bin_window_to_widget_coords(view, cell.x + 10, cell.y + cell.height / 2, &x, &y);
    ClickGtk(GTK_WIDGET(view), x, y);
}

// The title bar's close button: the window manager's close request (a delete event) to
// the top-level window.
inline void CloseGtkWindow(GtkWidget* toplevel)
{
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(toplevel)));
    gtk_main_do_event(close);
    gdk_event_free(close);
}

// A left-button drag from (x0, y0) to (x1, y1): the press, a motion at each of the
// steps along the line with the button held, the release at the end.
inline void DragGtk(GtkWidget* widget, double x0, double y0, double x1, double y1, int steps = 4, guint state = 0)
{
    PressGtkButton(widget, x0, y0, state);
    for (int i = 1; i <= steps; ++i)
        MoveGtkPointer(widget, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, state | GDK_BUTTON1_MASK);
    ReleaseGtkButton(widget, x1, y1, state);
}

}
