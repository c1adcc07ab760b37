#include "platform/native/Window.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Cursor.h"
#include "platform/native/Input.h"
#include "platform/native/Toolbar.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace native {

namespace {

uint32_t modifiersOf(guint state)
{
    uint32_t result = 0;
    if (state & GDK_SHIFT_MASK)
        result |= modShift;
    if (state & GDK_CONTROL_MASK)
        result |= modControl;
    if (state & GDK_MOD1_MASK)
        result |= modAlt;
    if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK))
        result |= modSuper;
    if (state & GDK_BUTTON1_MASK)
        result |= modButton1;
    if (state & GDK_BUTTON2_MASK)
        result |= modButton2;
    if (state & GDK_BUTTON3_MASK)
        result |= modButton3;
    return result;
}

// UTF-16 of one code point; empty for none and for the control characters that GDK
// gives for some keys (they type nothing, the key code says what they are) except the
// ones editing controls take as typed characters.
rtl::String textOfKey(guint keyval)
{
    gunichar ch = gdk_keyval_to_unicode(keyval);
    if (ch == 0)
        return {};
    if (ch < 0x20 && ch != '\b' && ch != '\t' && ch != '\r' && ch != 0x1B)
        return {};
    if (ch == 0x7F)
        return {};
    rtl::String text;
    if (ch >= 0x10000) {
        ch -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (ch >> 10));
        text += static_cast<char16_t>(0xDC00 + (ch & 0x3FF));
    } else {
        text += static_cast<char16_t>(ch);
    }
    return text;
}

TNativeWindow* lastActive = nullptr;

std::vector<TNativeWindow*>& liveWindows()
{
    static std::vector<TNativeWindow*> windows;
    return windows;
}

int settingOf(const char* name, int fallback)
{
    int value = fallback;
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_get(settings, name, &value, nullptr);
    return value;
}

}

void TSurfaceDeleter::operator()(cairo_surface_t* surface) const
{
    cairo_surface_destroy(surface);
}

// GTK's signal handlers. Each one turns the GTK event into ours and runs inside Guarded.
struct TNativeWindow::Handlers {
    // The fields every pointer event has.
    static TInputEvent pointerEvent(TInputKind kind, TNativeWindow* self, double x, double y, guint state, guint32 time)
    {
        TInputEvent event;
        event.Kind = kind;
        event.Window = self;
        event.X = x;
        event.Y = y;
        event.Modifiers = modifiersOf(state);
        event.Time = time;
        return event;
    }

    static gboolean draw(GtkWidget*, cairo_t* cr, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        Guarded([&] {
            self->FNeedsDisplay = false;
            double x1, y1, x2, y2;
            cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
            rtl::TRect dirty { int32_t(std::floor(x1)), int32_t(std::floor(y1)), int32_t(std::ceil(x2)),
                               int32_t(std::ceil(y2)) };
            self->FClient.WindowPaint(cr, dirty);
        });
        return TRUE;
    }

    static gboolean button(GtkWidget*, GdkEventButton* e, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        // A press in the drawing area takes the keys back from a toolbar's search field.
        // A hosted view keeps them: the form decides, and its focus leaving the view's
        // control takes them back (a press on nothing that can take the focus leaves them).
        auto* area = static_cast<GtkWidget*>(self->FArea);
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(self->FWindow));
        const bool hostedFocused = focus && gtk_widget_is_ancestor(focus, GTK_WIDGET(self->FHostLayer));
        if (e->type == GDK_BUTTON_PRESS && !gtk_widget_has_focus(area) && !hostedFocused)
            gtk_widget_grab_focus(area);
        // GTK reports a double click as press, press, 2BUTTON_PRESS; the second press
        // already carries the click count here, so the extra events add nothing.
        if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE)
            return TRUE;
        Guarded([&] {
            const bool press = e->type == GDK_BUTTON_PRESS;
            TInputEvent event = pointerEvent(press ? TInputKind::MouseDown : TInputKind::MouseUp, self, e->x, e->y,
                                             e->state, e->time);
            event.Button = static_cast<int>(e->button);
            event.ClickCount = press ? self->clickCountOf(e->time, event.Button, e->x, e->y) : self->FLastClickCount;
            DispatchInput(event);
        });
        return TRUE;
    }

    static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        Guarded([&] {
            DispatchInput(pointerEvent(TInputKind::MouseMove, self, e->x, e->y, e->state, e->time));
        });
        return TRUE;
    }

    static gboolean leave(GtkWidget*, GdkEventCrossing* e, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        // A grab moving to a child window is no leaving.
        if (e->mode != GDK_CROSSING_NORMAL || e->detail == GDK_NOTIFY_INFERIOR)
            return FALSE;
        Guarded([&] {
            DispatchInput(pointerEvent(TInputKind::MouseLeave, self, e->x, e->y, e->state, e->time));
        });
        return FALSE;
    }

    static gboolean scroll(GtkWidget*, GdkEventScroll* e, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        Guarded([&] {
            TInputEvent event = pointerEvent(TInputKind::MouseWheel, self, e->x, e->y, e->state, e->time);
            switch (e->direction) {
            case GDK_SCROLL_UP: event.WheelY = -1; break;
            case GDK_SCROLL_DOWN: event.WheelY = 1; break;
            case GDK_SCROLL_LEFT: event.WheelX = -1; break;
            case GDK_SCROLL_RIGHT: event.WheelX = 1; break;
            case GDK_SCROLL_SMOOTH: event.WheelX = e->delta_x; event.WheelY = e->delta_y; break;
            }
            DispatchInput(event);
        });
        return TRUE;
    }

    static void commit(GtkIMContext*, const gchar* text, gpointer data)
    {
        static_cast<TNativeWindow*>(data)->FCommitted += rtl::FromUtf8(text);
    }

    // A dead key or the compose key starts a sequence; while one is open every key
    // press goes to the input method. Not while a GTK child widget has the focus (it
    // has an input method of its own) and never with Ctrl or Super held.
    static bool forInputMethod(TNativeWindow& self, const GdkEventKey* e)
    {
        if (e->type != GDK_KEY_PRESS || !self.FInputMethod)
            return false;
        if (e->state & (GDK_CONTROL_MASK | GDK_SUPER_MASK | GDK_MOD4_MASK))
            return false;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(self.FWindow));
        if (focus && focus != self.FArea)
            return false;
        const bool startsSequence = (e->keyval >= GDK_KEY_dead_grave && e->keyval <= GDK_KEY_dead_greek)
            || e->keyval == GDK_KEY_Multi_key;
        return self.FComposing || startsSequence;
    }

    static gboolean key(GtkWidget*, GdkEventKey* e, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        // A GTK widget of the window other than the drawing area (a toolbar's search
        // field) has the first go at the keys while it has the focus. What it leaves
        // still reaches the form (its shortcuts and focused control); what the form
        // does not use goes on to GTK's own handling of the window (mnemonics,
        // accelerators, focus moves).
        auto* window = GTK_WINDOW(self->FWindow);
        GtkWidget* focus = gtk_window_get_focus(window);
        const bool childFocused = focus && focus != self->FArea;
        // A hosted widget gets the keys after the form: the form's handling (shortcuts,
        // actions) sees each key first and GTK then hands it to the widget.
        const bool hostedFocused = childFocused && gtk_widget_is_ancestor(focus, GTK_WIDGET(self->FHostLayer));
        if (childFocused && !hostedFocused && gtk_window_propagate_key_event(window, e))
            return TRUE;
        if (forInputMethod(*self, e)) {
            self->FCommitted.clear();
            if (gtk_im_context_filter_keypress(GTK_IM_CONTEXT(self->FInputMethod), e)) {
                self->FComposing = self->FCommitted.empty();
                if (self->FComposing)
                    return TRUE;
                Guarded([&] {
                    TInputEvent event;
                    event.Kind = TInputKind::KeyDown;
                    event.Window = self;
                    event.KeyValue = e->keyval;
                    event.HardwareCode = e->hardware_keycode;
                    event.Text = std::exchange(self->FCommitted, {});
                    event.Modifiers = modifiersOf(e->state);
                    event.Time = e->time;
                    DispatchInput(event);
                });
                return TRUE;
            }
            self->FComposing = false;
        }
        bool used = true;
        Guarded([&] {
            TInputEvent event;
            event.Kind = e->type == GDK_KEY_PRESS ? TInputKind::KeyDown : TInputKind::KeyUp;
            event.Window = self;
            event.KeyValue = e->keyval;
            event.HardwareCode = e->hardware_keycode;
            event.Text = textOfKey(e->keyval);
            // With Ctrl, Alt or Super held a character key is a command (a shortcut, a
            // menu's mnemonic), never typed text: GTK's own entries type nothing for
            // Ctrl+A or Alt+D either. AltGr is no Alt: its characters stay. Escape, Tab,
            // Return and BackSpace keep theirs.
            if ((e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_MOD4_MASK)) && !event.Text.empty()
                && event.Text[0] >= 0x20)
                event.Text.clear();
            event.Modifiers = modifiersOf(e->state);
            event.Time = e->time;
            used = DispatchInput(event);
        });
        return used ? TRUE : FALSE;
    }

    // After GTK moved the window's focus: a hosted view that took it tells its owner.
    static void setFocus(GtkWindow*, GtkWidget* widget, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        if (widget)
            Guarded([&] { self->viewFocused(widget); });
    }

    static gboolean focus(GtkWidget*, GdkEventFocus* e, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        Guarded([&] {
            self->FActive = e->in != 0;
            if (e->in)
                lastActive = self;
            TInputEvent event;
            event.Kind = e->in ? TInputKind::FocusIn : TInputKind::FocusOut;
            event.Window = self;
            DispatchInput(event);
        });
        return FALSE;
    }

    static void sizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        Guarded([&] {
            if (allocation->width == self->FBounds.Width() && allocation->height == self->FBounds.Height())
                return;
            self->FBounds.Right = self->FBounds.Left + allocation->width;
            self->FBounds.Bottom = self->FBounds.Top + allocation->height;
            self->FClient.WindowResized(allocation->width, allocation->height);
        });
    }

    static gboolean configure(GtkWidget*, GdkEventConfigure* e, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        Guarded([&] {
            if (e->x == self->FBounds.Left && e->y == self->FBounds.Top)
                return;
            int width = self->FBounds.Width();
            int height = self->FBounds.Height();
            self->FBounds = { e->x, e->y, e->x + width, e->y + height };
            self->FClient.WindowMoved(e->x, e->y);
        });
        return FALSE;
    }

    static void realize(GtkWidget*, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        self->ApplyCursor();
        self->applyFrameToGdk();
    }

    static gboolean deleteEvent(GtkWidget*, GdkEvent*, gpointer data)
    {
        auto* self = static_cast<TNativeWindow*>(data);
        Guarded([&] { self->FClient.WindowCloseRequest(); });
        return TRUE;   // the client decides; GTK must not destroy the window itself
    }
};

TNativeWindow::TNativeWindow(IWindowClient& client) : FClient(client)
{
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* area = gtk_drawing_area_new();
    FWindow = window;
    FArea = area;
    gtk_widget_set_size_request(area, 1, 1);
    gtk_widget_set_can_focus(area, TRUE);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    FBox = box;
    // Hosted widgets sit on a fixed layer over the drawing area; where the layer has no
    // widget, input goes through to the drawing area.
    GtkWidget* overlay = gtk_overlay_new();
    GtkWidget* layer = gtk_fixed_new();
    FOverlay = overlay;
    FHostLayer = layer;
    gtk_container_add(GTK_CONTAINER(overlay), area);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), layer);
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), layer, TRUE);
    g_object_set_data(G_OBJECT(layer), "lyrimax-window", this);
    gtk_box_pack_end(GTK_BOX(box), overlay, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_add_events(area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK
                                    | GDK_LEAVE_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK);
    gtk_window_set_default_size(GTK_WINDOW(window), FBounds.Width(), FBounds.Height());

    g_signal_connect(area, "draw", G_CALLBACK(Handlers::draw), this);
    g_signal_connect(area, "button-press-event", G_CALLBACK(Handlers::button), this);
    g_signal_connect(area, "button-release-event", G_CALLBACK(Handlers::button), this);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(Handlers::motion), this);
    g_signal_connect(area, "scroll-event", G_CALLBACK(Handlers::scroll), this);
    g_signal_connect(area, "leave-notify-event", G_CALLBACK(Handlers::leave), this);
    g_signal_connect(area, "size-allocate", G_CALLBACK(Handlers::sizeAllocate), this);
    // Keys and focus arrive at the top-level window, whichever widget has the focus.
    g_signal_connect(window, "key-press-event", G_CALLBACK(Handlers::key), this);
    g_signal_connect(window, "key-release-event", G_CALLBACK(Handlers::key), this);
    g_signal_connect(window, "focus-in-event", G_CALLBACK(Handlers::focus), this);
    g_signal_connect(window, "focus-out-event", G_CALLBACK(Handlers::focus), this);
    g_signal_connect_after(window, "set-focus", G_CALLBACK(Handlers::setFocus), this);
    g_signal_connect(window, "configure-event", G_CALLBACK(Handlers::configure), this);
    g_signal_connect(window, "delete-event", G_CALLBACK(Handlers::deleteEvent), this);
    // GDK keeps a cursor per GdkWindow: a window made later takes the current one.
    g_signal_connect_after(window, "realize", G_CALLBACK(Handlers::realize), this);
    g_signal_connect_after(area, "realize", G_CALLBACK(Handlers::realize), this);
    FInputMethod = gtk_im_context_simple_new();
    g_signal_connect(FInputMethod, "commit", G_CALLBACK(Handlers::commit), this);
    liveWindows().push_back(this);
}

TNativeWindow::~TNativeWindow()
{
    SetToolbar(nullptr);
    ForgetWindow(this);
    std::erase(liveWindows(), this);
    if (lastActive == this)
        lastActive = nullptr;
    auto* window = static_cast<GtkWidget*>(FWindow);
    // No handler may reach this object once it is gone, even while GTK tears down.
    g_signal_handlers_disconnect_by_data(FArea, this);
    g_signal_handlers_disconnect_by_data(window, this);
    g_signal_handlers_disconnect_by_data(FInputMethod, this);
    g_object_unref(FInputMethod);
    // Hosted views belong to their owners: they leave the layer before it goes.
    GList* hosted = gtk_container_get_children(GTK_CONTAINER(FHostLayer));
    for (GList* item = hosted; item; item = item->next)
        gtk_container_remove(GTK_CONTAINER(FHostLayer), GTK_WIDGET(item->data));
    g_list_free(hosted);
    g_object_set_data(G_OBJECT(FHostLayer), "lyrimax-window", nullptr);
    gtk_widget_destroy(window);
}

void TNativeWindow::SetTitle(rtl::StringView title)
{
    gtk_window_set_title(GTK_WINDOW(FWindow), rtl::ToUtf8(title).c_str());
}

void TNativeWindow::SetBounds(const rtl::TRect& bounds)
{
    FBounds = bounds;
    auto* window = GTK_WINDOW(FWindow);
    int width = std::max(1, bounds.Width());
    int height = std::max(1, bounds.Height()) + chromeHeight();
    gtk_window_move(window, bounds.Left, bounds.Top);
    gtk_window_set_default_size(window, width, height);
    gtk_window_resize(window, width, height);
}

void TNativeWindow::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    TSizeHints hints;
    hints.HasMin = minWidth > 0 || minHeight > 0;
    hints.MinWidth = std::max(0, minWidth);
    hints.MinHeight = std::max(0, minHeight);
    // GTK's hints are integers: an unlimited direction is the largest one.
    hints.HasMax = maxWidth > 0 || maxHeight > 0;
    hints.MaxWidth = maxWidth > 0 ? std::max(maxWidth, hints.MinWidth) : G_MAXINT;
    hints.MaxHeight = maxHeight > 0 ? std::max(maxHeight, hints.MinHeight) : G_MAXINT;
    FSizeHints = hints;
    applySizeHints();
}

void TNativeWindow::applySizeHints()
{
    const TSizeHints& hints = FSizeHints;
    // GTK takes the hints for the whole window: the menu bar and the toolbar come on top
    // of the limits.
    const int extra = chromeHeight();
    GdkGeometry geometry {};
    int mask = 0;
    if (hints.HasMin) {
        geometry.min_width = hints.MinWidth;
        geometry.min_height = hints.MinHeight + extra;
        mask |= GDK_HINT_MIN_SIZE;
    }
    if (hints.HasMax) {
        geometry.max_width = hints.MaxWidth;
        geometry.max_height = hints.MaxHeight == G_MAXINT ? G_MAXINT : hints.MaxHeight + extra;
        mask |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(GTK_WINDOW(FWindow), static_cast<GtkWidget*>(FArea), mask ? &geometry : nullptr,
                                  static_cast<GdkWindowHints>(mask));
}

void TNativeWindow::SetFrame(const TWindowFrame& frame)
{
    FFrame = frame;
    auto* window = GTK_WINDOW(FWindow);
    gtk_window_set_decorated(window, frame.Decorated);
    gtk_window_set_resizable(window, frame.Resizable);
    gtk_window_set_type_hint(window, frame.Utility ? GDK_WINDOW_TYPE_HINT_UTILITY : GDK_WINDOW_TYPE_HINT_NORMAL);
    applyFrameToGdk();
}

void TNativeWindow::applyFrameToGdk()
{
    auto* gdkWindow = static_cast<GdkWindow*>(GdkToplevelHandle());
    if (!gdkWindow)
        return;
    int functions = GDK_FUNC_MOVE | GDK_FUNC_CLOSE;
    if (FFrame.Resizable)
        functions |= GDK_FUNC_RESIZE;
    if (FFrame.Minimize)
        functions |= GDK_FUNC_MINIMIZE;
    if (FFrame.Maximize)
        functions |= GDK_FUNC_MAXIMIZE;
    gdk_window_set_functions(gdkWindow, static_cast<GdkWMFunction>(functions));
}

void TNativeWindow::SetOpacity(double opacity)
{
    gtk_widget_set_opacity(static_cast<GtkWidget*>(FWindow), std::clamp(opacity, 0.0, 1.0));
}

double TNativeWindow::GetOpacity() const
{
    return gtk_widget_get_opacity(static_cast<GtkWidget*>(FWindow));
}

void TNativeWindow::SetTransientFor(TNativeWindow* owner)
{
    gtk_window_set_transient_for(GTK_WINDOW(FWindow), owner ? GTK_WINDOW(owner->FWindow) : nullptr);
}

void TNativeWindow::SetModal(bool modal)
{
    gtk_window_set_modal(GTK_WINDOW(FWindow), modal);
}

void* TNativeWindow::FocusWidget() const
{
    return gtk_window_get_focus(GTK_WINDOW(FWindow));
}

void TNativeWindow::SetMenuBar(void* widget)
{
    if (widget == FMenuBar)
        return;
    auto* box = GTK_CONTAINER(FBox);
    if (FMenuBar)
        gtk_container_remove(box, static_cast<GtkWidget*>(FMenuBar));
    FMenuBar = widget;
    if (widget) {
        gtk_box_pack_start(GTK_BOX(FBox), static_cast<GtkWidget*>(widget), FALSE, FALSE, 0);
        gtk_box_reorder_child(GTK_BOX(FBox), static_cast<GtkWidget*>(widget), 0);
        // Shown now, so that its height counts before the window is on the screen.
        gtk_widget_show_all(static_cast<GtkWidget*>(widget));
    }
    chromeChanged();
}

rtl::TPoint TNativeWindow::AreaOrigin() const
{
    int dx = 0;
    int dy = 0;
    auto* area = static_cast<GtkWidget*>(FArea);
    auto* window = static_cast<GtkWidget*>(FWindow);
    if (gtk_widget_get_realized(area))
        gtk_widget_translate_coordinates(area, window, 0, 0, &dx, &dy);
    else
        dy = chromeHeight();
    return { FBounds.Left + dx, FBounds.Top + dy };
}

void TNativeWindow::SetToolbar(TToolbar* toolbar)
{
    if (toolbar == FToolbar)
        return;
    auto* box = GTK_BOX(FBox);
    if (FToolbar) {
        gtk_container_remove(GTK_CONTAINER(box), static_cast<GtkWidget*>(FToolbar->GtkHandle()));
        FToolbar->FWindow = nullptr;
    }
    FToolbar = toolbar;
    if (toolbar) {
        if (toolbar->FWindow)
            toolbar->FWindow->SetToolbar(nullptr);
        toolbar->FWindow = this;
        auto* widget = static_cast<GtkWidget*>(toolbar->GtkHandle());
        gtk_box_pack_start(box, widget, FALSE, FALSE, 0);
        gtk_box_reorder_child(box, widget, FMenuBar ? 1 : 0);
    }
    chromeChanged();
}

int TNativeWindow::chromeHeight() const
{
    int height = 0;
    auto add = [&height](void* widget) {
        int minimum = 0;
        int natural = 0;
        gtk_widget_get_preferred_height(static_cast<GtkWidget*>(widget), &minimum, &natural);
        height += natural;
    };
    if (FMenuBar)
        add(FMenuBar);
    if (FToolbar && FToolbar->Visible())
        add(FToolbar->GtkHandle());
    return height;
}

void TNativeWindow::chromeChanged()
{
    applySizeHints();
    SetBounds(FBounds);
}

bool TNativeWindow::GrabPointer()
{
    auto* gdkWindow = static_cast<GdkWindow*>(GdkAreaHandle());
    if (!gdkWindow || !gdk_window_is_visible(gdkWindow))
        return false;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdkWindow));
    return gdk_seat_grab(seat, gdkWindow, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr, nullptr, nullptr)
           == GDK_GRAB_SUCCESS;
}

void TNativeWindow::UngrabPointer()
{
    if (auto* gdkWindow = static_cast<GdkWindow*>(GdkAreaHandle()))
        gdk_seat_ungrab(gdk_display_get_default_seat(gdk_window_get_display(gdkWindow)));
}

void TNativeWindow::Show()
{
    gtk_widget_show_all(static_cast<GtkWidget*>(FWindow));
    // A window manager may place a new window where it likes; ask for ours again.
    gtk_window_move(GTK_WINDOW(FWindow), FBounds.Left, FBounds.Top);
}

void TNativeWindow::Hide()
{
    gtk_widget_hide(static_cast<GtkWidget*>(FWindow));
    FActive = false;
}

bool TNativeWindow::IsVisible() const
{
    return gtk_widget_get_visible(static_cast<GtkWidget*>(FWindow));
}

void TNativeWindow::Invalidate()
{
    FNeedsDisplay = true;
    gtk_widget_queue_draw(static_cast<GtkWidget*>(FArea));
}

void TNativeWindow::InvalidateRect(const rtl::TRect& rect)
{
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return;
    FNeedsDisplay = true;
    gtk_widget_queue_draw_area(static_cast<GtkWidget*>(FArea), rect.Left, rect.Top, rect.Width(), rect.Height());
}

void TNativeWindow::DisplayIfNeeded()
{
    auto* area = static_cast<GtkWidget*>(FArea);
    if (!FNeedsDisplay || !gtk_widget_get_mapped(area))
        return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    // Paints the invalid region through the draw handler at once, as an expose would.
    gdk_window_process_updates(gtk_widget_get_window(area), TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(gtk_widget_get_display(area));
}

void* TNativeWindow::GdkToplevelHandle() const
{
    return gtk_widget_get_window(static_cast<GtkWidget*>(FWindow));
}

void* TNativeWindow::GdkAreaHandle() const
{
    return gtk_widget_get_window(static_cast<GtkWidget*>(FArea));
}

const std::vector<TNativeWindow*>& TNativeWindow::AllWindows()
{
    return liveWindows();
}

TNativeWindow* TNativeWindow::LastActive()
{
    return lastActive && lastActive->IsVisible() ? lastActive : nullptr;
}

void TNativeWindow::ApplyCursor()
{
    const TNativeCursor* cursor = ApplicationCursor();
    auto* gdkCursor = cursor ? static_cast<GdkCursor*>(cursor->GdkHandle()) : nullptr;
    for (void* handle : { GdkToplevelHandle(), GdkAreaHandle() })
        if (handle)
            gdk_window_set_cursor(static_cast<GdkWindow*>(handle), gdkCursor);
}

void TNativeWindow::Activate()
{
    gtk_window_present(GTK_WINDOW(FWindow));
    gtk_widget_grab_focus(static_cast<GtkWidget*>(FArea));
}

TSurfacePtr TNativeWindow::Capture() const
{
    auto* area = static_cast<GtkWidget*>(FArea);
    if (!gtk_widget_get_mapped(area))
        return nullptr;
    GdkWindow* gdkWindow = gtk_widget_get_window(area);
    GtkAllocation allocation;
    gtk_widget_get_allocation(area, &allocation);
    // The drawing area has a GDK window of its own, whose origin is the area's; the
    // allocation's place is in the parent's window (below the toolbar).
    const int x = gtk_widget_get_has_window(area) ? 0 : allocation.x;
    const int y = gtk_widget_get_has_window(area) ? 0 : allocation.y;
    gdk_display_sync(gtk_widget_get_display(area));
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdkWindow, x, y, allocation.width, allocation.height);
    if (!pixbuf)
        return nullptr;
    TSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, allocation.width, allocation.height));
    cairo_t* cr = cairo_create(surface.get());
    gdk_cairo_set_source_pixbuf(cr, pixbuf, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    g_object_unref(pixbuf);
    cairo_surface_flush(surface.get());
    return surface;
}

int TNativeWindow::clickCountOf(uint32_t time, int button, double x, double y)
{
    // Injected presses carry no time; each of them is a click of its own.
    const int doubleClickTime = settingOf("gtk-double-click-time", 400);
    const int doubleClickDistance = settingOf("gtk-double-click-distance", 5);
    bool continues = time != 0 && FLastClickCount == 1 && button == FLastPressButton
                     && time - FLastPressTime <= static_cast<uint32_t>(doubleClickTime)
                     && std::abs(x - FLastPressX) <= doubleClickDistance
                     && std::abs(y - FLastPressY) <= doubleClickDistance;
    FLastClickCount = continues ? 2 : 1;
    FLastPressTime = time;
    FLastPressButton = button;
    FLastPressX = x;
    FLastPressY = y;
    return FLastClickCount;
}

// ---- Hosted views -------------------------------------------------------------------------

namespace {

uint64_t frameChanges = 0;

}

void* RetainView(void* widget)
{
    return widget ? g_object_ref_sink(G_OBJECT(widget)) : nullptr;
}

void ReleaseView(void* widget)
{
    if (widget)
        g_object_unref(G_OBJECT(widget));
}

void* ViewSuperview(void* widget)
{
    return widget ? gtk_widget_get_parent(GTK_WIDGET(widget)) : nullptr;
}

void AddViewToWindow(void* widget, TNativeWindow& window, const rtl::TRect& frame)
{
    auto* view = GTK_WIDGET(widget);
    auto* layer = GTK_FIXED(window.HostLayer());
    if (gtk_widget_get_parent(view) == GTK_WIDGET(layer)) {
        SetViewFrame(widget, frame);
        return;
    }
    RemoveViewFromSuperview(widget);
    gtk_fixed_put(layer, view, frame.Left, frame.Top);
    gtk_widget_set_size_request(view, std::max(0, frame.Width()), std::max(0, frame.Height()));
    ++frameChanges;
    if (!g_object_get_data(G_OBJECT(view), "lyrimax-hidden"))
        gtk_widget_show_all(view);
    gtk_widget_show(GTK_WIDGET(layer));
}

void RemoveViewFromSuperview(void* widget)
{
    auto* view = GTK_WIDGET(widget);
    if (GtkWidget* parent = gtk_widget_get_parent(view))
        gtk_container_remove(GTK_CONTAINER(parent), view);
}

rtl::TRect ViewFrame(void* widget)
{
    auto* view = GTK_WIDGET(widget);
    int x = 0;
    int y = 0;
    if (GtkWidget* parent = gtk_widget_get_parent(view); parent && GTK_IS_FIXED(parent))
        gtk_container_child_get(GTK_CONTAINER(parent), view, "x", &x, "y", &y, nullptr);
    int width = 0;
    int height = 0;
    gtk_widget_get_size_request(view, &width, &height);
    return { x, y, x + std::max(0, width), y + std::max(0, height) };
}

void SetViewFrame(void* widget, const rtl::TRect& frame)
{
    auto* view = GTK_WIDGET(widget);
    ++frameChanges;
    if (GtkWidget* parent = gtk_widget_get_parent(view); parent && GTK_IS_FIXED(parent))
        gtk_fixed_move(GTK_FIXED(parent), view, frame.Left, frame.Top);
    gtk_widget_set_size_request(view, std::max(0, frame.Width()), std::max(0, frame.Height()));
}

uint64_t ViewFrameChanges()
{
    return frameChanges;
}

void SetViewHidden(void* widget, bool hidden)
{
    auto* view = GTK_WIDGET(widget);
    // Remembered on the widget: a view put on a layer later stays hidden.
    g_object_set_data(G_OBJECT(view), "lyrimax-hidden", hidden ? view : nullptr);
    // Showing the whole window later must not show it either.
    gtk_widget_set_no_show_all(view, hidden);
    if (hidden)
        gtk_widget_hide(view);
    else
        gtk_widget_show_all(view);
}

bool ViewHidden(void* widget)
{
    return !gtk_widget_get_visible(GTK_WIDGET(widget));
}

void MakeViewFocused(void* widget)
{
    gtk_widget_grab_focus(GTK_WIDGET(widget));
}

void ResignViewFocus(void* widget)
{
    auto* view = GTK_WIDGET(widget);
    TNativeWindow* window = WindowOfView(widget);
    GtkWidget* toplevel = gtk_widget_get_toplevel(view);
    GtkWidget* focus = GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
    if (window && focus && (focus == view || gtk_widget_is_ancestor(focus, view)))
        gtk_widget_grab_focus(static_cast<GtkWidget*>(window->AreaWidget()));
}

namespace {

struct TViewFocus {
    TViewFocusHandler Handler;
    void* Data;
};

constexpr const char* viewFocusKey = "lyrimax-focus-handler";

}

void SetViewFocusHandler(void* widget, TViewFocusHandler handler, void* data)
{
    g_object_set_data_full(G_OBJECT(widget), viewFocusKey, handler ? new TViewFocus { handler, data } : nullptr,
        [](gpointer p) { delete static_cast<TViewFocus*>(p); });
}

void TNativeWindow::viewFocused(void* widget)
{
    // The hosted view is the layer's child that holds the widget.
    auto* layer = static_cast<GtkWidget*>(FHostLayer);
    auto* view = static_cast<GtkWidget*>(widget);
    while (view && gtk_widget_get_parent(view) != layer)
        view = gtk_widget_get_parent(view);
    if (!view)
        return;
    if (auto* focus = static_cast<TViewFocus*>(g_object_get_data(G_OBJECT(view), viewFocusKey)))
        focus->Handler(focus->Data);
}

TNativeWindow* WindowOfView(void* widget)
{
    GtkWidget* parent = widget ? gtk_widget_get_parent(GTK_WIDGET(widget)) : nullptr;
    return parent ? static_cast<TNativeWindow*>(g_object_get_data(G_OBJECT(parent), "lyrimax-window")) : nullptr;
}

}
