// A user at a GTK dialog: steps that run one after another from the loop while a dialog
// is on the screen, as a user's keys and clicks come, and a click on a dialog's button.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "tests/native/GtkInput.h"

namespace testsupport {

// A left click in the middle of a button, into the input window that takes its clicks.
inline void ClickGtkButton(GtkWidget* button)
{
    GdkWindow* input = nullptr;
    GList* children = gdk_window_get_children(gtk_widget_get_window(button));
    for (GList* l = children; l; l = l->next) {
        gpointer owner = nullptr;
        gdk_window_get_user_data(GDK_WINDOW(l->data), &owner);
        if (owner == button)
            input = GDK_WINDOW(l->data);
    }
    g_list_free(children);
    ASSERT_TRUE(input);
    const double x = gdk_window_get_width(input) / 2.0, y = gdk_window_get_height(input) / 2.0;
    for (GdkEventType type : { GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE }) {
        GdkEvent* event = gdk_event_new(type);
        event->button.window = GDK_WINDOW(g_object_ref(input));
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
        event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
        event->button.time = GDK_CURRENT_TIME;
        GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
        gdk_event_set_device(event, pointer);
        gdk_event_set_source_device(event, pointer);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}

// The first text field shown inside the widget (a save chooser's name field), or null.
inline GtkWidget* ShownGtkEntry(GtkWidget* widget)
{
    if (GTK_IS_ENTRY(widget) && gtk_widget_get_mapped(widget))
        return widget;
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* l = children; l && !found; l = l->next)
            found = ShownGtkEntry(GTK_WIDGET(l->data));
        g_list_free(children);
    }
    return found;
}

// Steps run one after another from the loop while a dialog is open, one every 150 ms.
// A step that waits for something returns False until it has done its part. Steps that
// have not all run after 30 s fail the test and close the dialog on top, so a step that
// waits for what never comes ends the dialog's run instead of hanging it.
class TDialogUserSteps {
public:
    explicit TDialogUserSteps(std::vector<std::function<void()>> steps)
    {
        for (auto& step : steps)
            FSteps.push_back([step = std::move(step)] {
                step();
                return true;
            });
        FSource = g_timeout_add(150, next, this);
    }
    struct TWaiting { };
    TDialogUserSteps(TWaiting, std::vector<std::function<bool()>> steps) : FSteps(std::move(steps))
    {
        FSource = g_timeout_add(150, next, this);
    }
    ~TDialogUserSteps()
    {
        if (FSource)
            g_source_remove(FSource);
    }
    TDialogUserSteps(const TDialogUserSteps&) = delete;
    TDialogUserSteps& operator=(const TDialogUserSteps&) = delete;
    bool Done() const { return FIndex == FSteps.size(); }

private:
    static gboolean next(gpointer data)
    {
        auto* self = static_cast<TDialogUserSteps*>(data);
        if (g_get_monotonic_time() - self->FStarted > kDeadline) {
            ADD_FAILURE() << "the user's steps at the dialog did not finish within 30 s (step " << self->FIndex + 1
                          << " of " << self->FSteps.size() << ")";
            if (GtkWidget* dialog = ShownGtkWindow(GTK_TYPE_DIALOG))
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
            self->FSource = 0;
            return G_SOURCE_REMOVE;
        }
        if (self->FIndex < self->FSteps.size() && ShownGtkWindow(GTK_TYPE_DIALOG) && self->FSteps[self->FIndex]())
            ++self->FIndex;
        if (self->FIndex < self->FSteps.size())
            return G_SOURCE_CONTINUE;
        self->FSource = 0;
        return G_SOURCE_REMOVE;
    }

    static constexpr gint64 kDeadline = 30 * G_USEC_PER_SEC;

    std::vector<std::function<bool()>> FSteps;
    gint64 FStarted = g_get_monotonic_time();
    size_t FIndex = 0;
    guint FSource = 0;
};

}
