// Input put into GTK's own event path, as the X server delivers it: for tests whose
// subject is a GTK widget (a toolbar's search field) rather than our input funnel.
#pragma once

#include <gtk/gtk.h>

namespace testsupport {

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

// Presses and releases the key (Return activating an entry, ...).
inline void PressGtkKey(GtkWidget* toplevel, guint keyval)
{
    SendGtkKey(toplevel, GDK_KEY_PRESS, keyval);
    SendGtkKey(toplevel, GDK_KEY_RELEASE, keyval);
}

// A left-button press at (x, y) of the widget's GDK window.
inline void PressGtkButton(GtkWidget* widget, double x, double y)
{
    GdkEvent* press = gdk_event_new(GDK_BUTTON_PRESS);
    press->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
    press->button.button = 1;
    press->button.x = x;
    press->button.y = y;
    gdk_event_set_device(press, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(press);
    gdk_event_free(press);
}

}
