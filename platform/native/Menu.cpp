#include "platform/native/Menu.h"

#include "platform/native/Callbacks.h"
#include "platform/native/Input.h"
#include "platform/native/Window.h"
#include "platform/rtl/SysUtils.h"

#include <gtk/gtk.h>

#include <unordered_set>

namespace native {

namespace {

std::unordered_set<const TMenu*>& liveMenus()
{
    static std::unordered_set<const TMenu*> menus;
    return menus;
}

// A reference to the menu for the scope: what runs inside may drop every other one (an
// item's action may replace the window's bar), and the menu stays until the scope ends.
class TMenuHold {
public:
    explicit TMenuHold(TMenu& menu) : FMenu(menu) { FMenu.Retain(); }
    ~TMenuHold() { FMenu.Release(); }
    TMenuHold(const TMenuHold&) = delete;
    TMenuHold& operator=(const TMenuHold&) = delete;

private:
    TMenu& FMenu;
};

TPopupResponder& popupResponder()
{
    static TPopupResponder responder;
    return responder;
}

// Key-equivalent characters of keys that type no character, and their keys.
struct TSpecialKey {
    char16_t Char;
    guint KeyValue;
};
constexpr TSpecialKey kSpecialKeys[] = {
    { 8, GDK_KEY_BackSpace },
    { 9, GDK_KEY_Tab },
    { 13, GDK_KEY_Return },
    { 27, GDK_KEY_Escape },
    { 127, GDK_KEY_Delete },
    { kUpArrowFunctionKey, GDK_KEY_Up },
    { kDownArrowFunctionKey, GDK_KEY_Down },
    { kLeftArrowFunctionKey, GDK_KEY_Left },
    { kRightArrowFunctionKey, GDK_KEY_Right },
    { kHomeFunctionKey, GDK_KEY_Home },
    { kEndFunctionKey, GDK_KEY_End },
    { kPageUpFunctionKey, GDK_KEY_Page_Up },
    { kPageDownFunctionKey, GDK_KEY_Page_Down },
    { 0x238B, GDK_KEY_Escape },     // the Escape symbol
    { 0x2327, GDK_KEY_Num_Lock },   // the Num Lock symbol
    { 0x2420, GDK_KEY_space },      // the symbol for a space
};

// Our mask by the keys' roles: Command is Ctrl, Control is Super, Alternate is Alt.
struct TMaskBit {
    uint32_t Mask;
    guint GdkModifier;
    uint32_t Modifier;   // TModifier
};
constexpr TMaskBit kMaskBits[] = {
    { kKeyMaskShift, GDK_SHIFT_MASK, modShift },
    { kKeyMaskCommand, GDK_CONTROL_MASK, modControl },
    { kKeyMaskControl, GDK_SUPER_MASK, modSuper },
    { kKeyMaskAlternate, GDK_MOD1_MASK, modAlt },
};

// The label GTK shows: "_" marks the mnemonic, a literal "_" is doubled.
std::string gtkLabelOf(const TMenuItem& item)
{
    rtl::String label;
    for (size_t i = 0; i < item.Title.size(); ++i) {
        if (int(i) == item.MnemonicIndex)
            label += u'_';
        if (item.Title[i] == u'_')
            label += u'_';
        label += item.Title[i];
    }
    return rtl::ToUtf8(label);
}

// The first widget of the type in the box a GTK item holds when it shows a picture.
GtkWidget* inItemBox(GtkWidget* item, GType type)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    if (!GTK_IS_BOX(child))
        return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(child));
    for (GList* node = children; node && !found; node = node->next) {
        if (G_TYPE_CHECK_INSTANCE_TYPE(node->data, type))
            found = GTK_WIDGET(node->data);
    }
    g_list_free(children);
    return found;
}

// The label of a GTK item: its child, or the label beside its picture.
GtkWidget* labelOf(GtkWidget* item)
{
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item));
    return GTK_IS_LABEL(child) ? child : inItemBox(item, GTK_TYPE_LABEL);
}

// Puts the picture before the item's label. GTK 3 menu items have no picture of their own
// (the image item is deprecated), so the label moves into a box beside it.
void addImage(GtkWidget* item, GdkPixbuf* pixbuf)
{
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
    g_object_ref(label);
    gtk_container_remove(GTK_CONTAINER(item), label);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_box_pack_start(GTK_BOX(box), gtk_image_new_from_pixbuf(pixbuf), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    g_object_unref(label);
    gtk_container_add(GTK_CONTAINER(item), box);
    gtk_widget_show_all(box);
}

// Shows the item's label in the font by Pango attributes: the text stays plain, so "&"
// and "<" in a font's name show as written.
void setLabelFont(GtkWidget* item, const rtl::String& family, double points)
{
    GtkWidget* label = labelOf(item);
    if (!label)
        return;
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_family_new(rtl::ToUtf8(family).c_str()));
    if (points > 0)
        pango_attr_list_insert(attributes, pango_attr_size_new(int(points * PANGO_SCALE)));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
}

// What a GTK item stands for. The model item may go while the menu is shown (a timer
// runs in the loop), so it is looked up again before use.
struct TItemBinding {
    TMenu* Menu;
    TMenuItem* Item;
    TMenuItem* Live() const
    {
        return TMenu::FromHandle(reinterpret_cast<uintptr_t>(Menu)) && Menu->HasItem(Item) ? Item : nullptr;
    }
};

void freeBinding(gpointer data, GClosure*)
{
    delete static_cast<TItemBinding*>(data);
}

void onActivate(GtkMenuItem*, gpointer data)
{
    Guarded([&] {
        TMenuItem* item = static_cast<TItemBinding*>(data)->Live();
        if (item && item->Target)
            item->Target->DispatchItem(*item);
    });
}

void onSelect(GtkMenuItem*, gpointer data)
{
    if (TMenuItem* item = static_cast<TItemBinding*>(data)->Live())
        item->Highlighted = true;
}

void onDeselect(GtkMenuItem*, gpointer data)
{
    if (TMenuItem* item = static_cast<TItemBinding*>(data)->Live())
        item->Highlighted = false;
}

void clearHighlights(TMenu& menu)
{
    for (int i = 0; i < menu.Count(); ++i) {
        menu.Item(i).Highlighted = false;
        if (TMenu* submenu = menu.Item(i).Submenu())
            clearHighlights(*submenu);
    }
}

GtkWidget* realise(TMenu& menu, std::vector<GtkWidget*>* items);

// The model's entries appended to a GTK menu or menu bar, their submenus included;
// `items` gets the GTK items of its own entries in order.
void fill(GtkWidget* shell, TMenu& menu, std::vector<GtkWidget*>* items)
{
    for (int i = 0; i < menu.Count(); ++i) {
        TMenuItem& item = menu.Item(i);
        GtkWidget* widget;
        if (item.Separator) {
            widget = gtk_separator_menu_item_new();
        } else {
            const std::string label = gtkLabelOf(item);
            // GTK items have no state of their own: a check item shows on and mixed.
            if (item.State != TMenuItemState::Off) {
                widget = gtk_check_menu_item_new_with_mnemonic(label.c_str());
                gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), item.State == TMenuItemState::On);
                gtk_check_menu_item_set_inconsistent(GTK_CHECK_MENU_ITEM(widget), item.State == TMenuItemState::Mixed);
            } else {
                widget = gtk_menu_item_new_with_mnemonic(label.c_str());
            }
            gtk_widget_set_sensitive(widget, item.Enabled);
            guint keyValue = 0, modifiers = 0;
            if (item.KeyEquivalent && AcceleratorOf(item.KeyEquivalent, item.KeyEquivalentMask, keyValue, modifiers)) {
                GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
                if (GTK_IS_ACCEL_LABEL(child))
                    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(child), keyValue, GdkModifierType(modifiers));
            }
            if (!item.FontFamily.empty())
                setLabelFont(widget, item.FontFamily, item.FontSize);
            if (item.Image())
                addImage(widget, item.Image());
            if (item.Submenu())
                gtk_menu_item_set_submenu(GTK_MENU_ITEM(widget), realise(*item.Submenu(), nullptr));
            auto connect = [&](const char* signal, GCallback handler) {
                g_signal_connect_data(widget, signal, handler, new TItemBinding { &menu, &item }, freeBinding,
                                      GConnectFlags(0));
            };
            if (!item.Submenu())
                connect("activate", G_CALLBACK(onActivate));
            connect("select", G_CALLBACK(onSelect));
            connect("deselect", G_CALLBACK(onDeselect));
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(shell), widget);
        gtk_widget_show(widget);
        if (items)
            items->push_back(widget);
    }
}

// A GtkMenu for the model, its submenus included.
GtkWidget* realise(TMenu& menu, std::vector<GtkWidget*>* items)
{
    GtkWidget* gtkMenu = gtk_menu_new();
    fill(gtkMenu, menu, items);
    return gtkMenu;
}

// ---- Menu bars

constexpr const char* kBarMenuKey = "lyrimax-bar-menu";

void releaseMenu(gpointer data)
{
    static_cast<TMenu*>(data)->Release();
}

// Before a press opens the bar, each title takes its item's state and a submenu made
// anew from its item: the items may have changed since the bar was made. Not while a
// submenu is open (the press then goes to the open bar).
gboolean onBarPress(GtkWidget* bar, GdkEventButton*, gpointer)
{
    auto* menu = static_cast<TMenu*>(g_object_get_data(G_OBJECT(bar), kBarMenuKey));
    if (!menu || gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(bar)))
        return FALSE;
    GList* titles = gtk_container_get_children(GTK_CONTAINER(bar));
    int index = 0;
    for (GList* node = titles; node; node = node->next, ++index) {
        auto* title = GTK_WIDGET(node->data);
        if (index >= menu->Count() || menu->Item(index).Separator)
            continue;
        TMenuItem& item = menu->Item(index);
        gtk_widget_set_sensitive(title, item.Enabled);
        if (item.Submenu())
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(title), realise(*item.Submenu(), nullptr));
    }
    g_list_free(titles);
    return FALSE;
}

}

void SetWindowMenu(TNativeWindow& window, TMenu* menu)
{
    if (!menu) {
        window.SetMenuBar(nullptr);
        return;
    }
    GtkWidget* bar = gtk_menu_bar_new();
    fill(bar, *menu, nullptr);
    menu->Retain();
    g_object_set_data_full(G_OBJECT(bar), kBarMenuKey, menu, releaseMenu);
    g_signal_connect(bar, "button-press-event", G_CALLBACK(onBarPress), nullptr);
    window.SetMenuBar(bar);
}

TMenu* WindowMenu(const TNativeWindow& window)
{
    auto* bar = static_cast<GtkWidget*>(window.GetMenuBar());
    return bar ? static_cast<TMenu*>(g_object_get_data(G_OBJECT(bar), kBarMenuKey)) : nullptr;
}

bool PerformKeyEquivalent(TNativeWindow& window, uint32_t keyValue, uint32_t modifiers)
{
    TMenu* menu = WindowMenu(window);
    TMenuItem* item = menu ? menu->ItemForKey(keyValue, modifiers) : nullptr;
    if (!item || !item->Target)
        return false;
    // The item's action may replace the window's bar: the menu stays until it returns.
    TMenuHold hold(*menu);
    item->Target->DispatchItem(*item);
    return true;
}

namespace {

// One shown pop-up and its loop.
class TPopupSession final : public TMenuPopup {
public:
    TPopupSession(TMenu& menu, GtkWidget* gtkMenu, std::vector<GtkWidget*> items)
        : FMenu(menu), FGtkMenu(gtkMenu), FItems(std::move(items)), FLoop(g_main_loop_new(nullptr, FALSE))
    {
    }
    ~TPopupSession() override { g_main_loop_unref(FLoop); }

    TMenu& Menu() const override { return FMenu; }
    void Choose(int index) override
    {
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(FGtkMenu), FItems.at(size_t(index)), TRUE);
    }
    void Select(int index) override { gtk_menu_shell_select_item(GTK_MENU_SHELL(FGtkMenu), FItems.at(size_t(index))); }
    void Cancel() override { gtk_menu_shell_cancel(GTK_MENU_SHELL(FGtkMenu)); }
    rtl::String Label(int index) const override
    {
        GtkWidget* label = labelOf(FItems.at(size_t(index)));
        return label ? rtl::FromUtf8(gtk_label_get_label(GTK_LABEL(label))) : rtl::String();
    }
    void Accelerator(int index, uint32_t& keyValue, uint32_t& gdkModifiers) const override
    {
        guint key = 0;
        GdkModifierType mods = GdkModifierType(0);
        GtkWidget* label = labelOf(FItems.at(size_t(index)));
        if (GTK_IS_ACCEL_LABEL(label))
            gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &mods);
        keyValue = key;
        gdkModifiers = mods;
    }
    bool ImageSize(int index, int& width, int& height) const override
    {
        GtkWidget* image = inItemBox(FItems.at(size_t(index)), GTK_TYPE_IMAGE);
        GdkPixbuf* pixbuf = image ? gtk_image_get_pixbuf(GTK_IMAGE(image)) : nullptr;
        width = pixbuf ? gdk_pixbuf_get_width(pixbuf) : 0;
        height = pixbuf ? gdk_pixbuf_get_height(pixbuf) : 0;
        return pixbuf != nullptr;
    }
    bool IsChecked(int index) const override
    {
        GtkWidget* item = FItems.at(size_t(index));
        return GTK_IS_CHECK_MENU_ITEM(item) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
    }
    rtl::String LabelFontFamily(int index) const override
    {
        GtkWidget* label = labelOf(FItems.at(size_t(index)));
        PangoAttrList* attributes = label ? gtk_label_get_attributes(GTK_LABEL(label)) : nullptr;
        if (!attributes)
            return {};
        PangoAttrIterator* it = pango_attr_list_get_iterator(attributes);
        auto* family = reinterpret_cast<PangoAttrString*>(pango_attr_iterator_get(it, PANGO_ATTR_FAMILY));
        rtl::String name = family ? rtl::FromUtf8(family->value) : rtl::String();
        pango_attr_iterator_destroy(it);
        return name;
    }
    bool SaveSnapshot(const char* path) const override
    {
        // The pop-up maps and draws a few turns of the loop after it is asked to show.
        bool drawn = false;
        const gulong handler = g_signal_connect_after(FGtkMenu, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer data) {
            *static_cast<bool*>(data) = true;
            return FALSE;
        }), &drawn);
        gtk_widget_queue_draw(FGtkMenu);
        const gint64 deadline = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
        while (!drawn && g_get_monotonic_time() < deadline)
            g_main_context_iteration(nullptr, FALSE);
        g_signal_handler_disconnect(FGtkMenu, handler);
        GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(FGtkMenu));
        if (!drawn || !window)
            return false;
        gdk_display_sync(gdk_window_get_display(window));
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                     gdk_window_get_height(window));
        const bool saved = shot && gdk_pixbuf_save(shot, path, "png", nullptr, nullptr);
        if (shot)
            g_object_unref(shot);
        return saved;
    }

    void Run()
    {
        // GTK deactivates the menu before it activates the chosen item: the loop ends in
        // an idle queued at the deactivation, after the item's target has run.
        g_signal_connect(FGtkMenu, "deactivate", G_CALLBACK(onDeactivate), this);
        if (popupResponder())
            g_idle_add(runResponder, this);
        else
            FResponded = true;
        g_main_loop_run(FLoop);
        // An idle still queued must not find the session gone.
        while (!FResponded || FEndQueued)
            g_main_context_iteration(nullptr, FALSE);
    }

private:
    static void onDeactivate(GtkMenuShell*, gpointer data)
    {
        auto* self = static_cast<TPopupSession*>(data);
        if (self->FEndQueued || self->FEnded)
            return;
        self->FEndQueued = true;
        g_idle_add(endLoop, self);
    }
    static gboolean endLoop(gpointer data)
    {
        auto* self = static_cast<TPopupSession*>(data);
        self->FEndQueued = false;
        self->FEnded = true;
        g_main_loop_quit(self->FLoop);
        return G_SOURCE_REMOVE;
    }
    static gboolean runResponder(gpointer data)
    {
        auto* self = static_cast<TPopupSession*>(data);
        self->FResponded = true;
        if (!self->FEnded)
            Guarded([&] { popupResponder()(*self); });
        return G_SOURCE_REMOVE;
    }

    TMenu& FMenu;
    GtkWidget* FGtkMenu;
    std::vector<GtkWidget*> FItems;
    GMainLoop* FLoop;
    bool FEndQueued = false;
    bool FEnded = false;
    bool FResponded = false;
};

}

bool AcceleratorOf(char16_t keyChar, uint32_t keyMask, uint32_t& keyValue, uint32_t& gdkModifiers)
{
    keyValue = 0;
    for (const TSpecialKey& key : kSpecialKeys) {
        if (key.Char == keyChar)
            keyValue = key.KeyValue;
    }
    if (keyChar >= kF1FunctionKey && keyChar < kF1FunctionKey + 24)
        keyValue = GDK_KEY_F1 + (keyChar - kF1FunctionKey);
    if (keyMask & kKeyMaskNumericPad) {
        static constexpr struct {
            char16_t Char;
            guint KeyValue;
        } pad[] = { { u'*', GDK_KEY_KP_Multiply }, { u'+', GDK_KEY_KP_Add }, { u',', GDK_KEY_KP_Separator },
            { u'-', GDK_KEY_KP_Subtract }, { u'.', GDK_KEY_KP_Decimal }, { u'/', GDK_KEY_KP_Divide } };
        if (keyChar >= u'0' && keyChar <= u'9')
            keyValue = GDK_KEY_KP_0 + (keyChar - u'0');
        for (const auto& key : pad) {
            if (key.Char == keyChar)
                keyValue = key.KeyValue;
        }
        if (!keyValue)
            return false;
    }
    if (!keyValue && keyChar >= 0x20 && (keyChar < 0xD800 || keyChar > 0xDFFF))
        keyValue = gdk_unicode_to_keyval(g_unichar_tolower(keyChar));
    gdkModifiers = 0;
    for (const TMaskBit& bit : kMaskBits) {
        if (keyMask & bit.Mask)
            gdkModifiers |= bit.GdkModifier;
    }
    return keyValue != 0;
}

TMenuItem::~TMenuItem()
{
    SetSubmenu(nullptr);
    SetImage(nullptr);
}

void TMenuItem::SetImage(GdkPixbuf* image)
{
    if (image)
        g_object_ref(image);
    if (FImage)
        g_object_unref(FImage);
    FImage = image;
}

void TMenuItem::AdoptImage(GdkPixbuf* image)
{
    SetImage(image);
    if (image)
        g_object_unref(image);
}

void TMenuItem::SetSubmenu(TMenu* menu)
{
    if (menu)
        menu->Retain();
    if (FSubmenu)
        FSubmenu->Release();
    FSubmenu = menu;
}

TMenu* TMenu::Create(rtl::StringView title)
{
    auto* menu = new TMenu;
    menu->FTitle = rtl::String(title);
    liveMenus().insert(menu);
    return menu;
}

TMenu* TMenu::FromHandle(uintptr_t handle)
{
    auto* menu = reinterpret_cast<const TMenu*>(handle);
    return liveMenus().count(menu) ? const_cast<TMenu*>(menu) : nullptr;
}

TMenu::~TMenu()
{
    liveMenus().erase(this);
}

void TMenu::Release()
{
    if (--FReferences == 0)
        delete this;
}

bool TMenu::ReleaseCreated()
{
    if (FCreatedReleased)
        return false;
    FCreatedReleased = true;
    Release();
    return true;
}

void TMenu::Remove(int index)
{
    if (index < 0 || index >= Count())
        throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { index }));
    FItems.erase(FItems.begin() + index);
}

bool TMenu::HasItem(const TMenuItem* item) const
{
    for (const auto& own : FItems) {
        if (own.get() == item)
            return true;
    }
    return false;
}

TMenuItem* TMenu::FindByTag(intptr_t tag) const
{
    for (const auto& item : FItems) {
        if (item->Tag == tag)
            return item.get();
    }
    return nullptr;
}

bool TMenu::Reaches(const TMenu* menu) const
{
    if (menu == this)
        return true;
    for (const auto& item : FItems) {
        if (item->Submenu() && item->Submenu()->Reaches(menu))
            return true;
    }
    return false;
}

TMenuItem* TMenu::ItemForKey(uint32_t keyValue, uint32_t modifiers) const
{
    const guint pressed = gdk_keyval_to_lower(keyValue);
    const uint32_t held = modifiers & (modShift | modControl | modAlt | modSuper);
    for (const auto& item : FItems) {
        if (item->Separator || !item->Enabled)
            continue;
        if (item->Submenu()) {
            if (TMenuItem* found = item->Submenu()->ItemForKey(keyValue, modifiers))
                return found;
            continue;
        }
        uint32_t itemKey = 0, itemModifiers = 0;
        if (!item->KeyEquivalent || !AcceleratorOf(item->KeyEquivalent, item->KeyEquivalentMask, itemKey, itemModifiers))
            continue;
        uint32_t itemHeld = 0;
        for (const TMaskBit& bit : kMaskBits) {
            if (item->KeyEquivalentMask & bit.Mask)
                itemHeld |= bit.Modifier;
        }
        if (gdk_keyval_to_lower(itemKey) == pressed && itemHeld == held)
            return item.get();
    }
    return nullptr;
}

void TMenu::PopUp(TNativeWindow& window, int screenX, int screenY)
{
    auto* area = static_cast<GdkWindow*>(window.GdkAreaHandle());
    if (!area || !window.IsVisible())
        return;
    TMenuHold hold(*this);

    std::vector<GtkWidget*> items;
    GtkWidget* gtkMenu = realise(*this, &items);
    g_object_ref_sink(gtkMenu);
    gint originX = 0, originY = 0;
    gdk_window_get_origin(area, &originX, &originY);
    GdkRectangle at { screenX - originX, screenY - originY, 1, 1 };
    gtk_menu_set_screen(GTK_MENU(gtkMenu), gdk_window_get_screen(area));
    if (MinimumWidth > 0)
        gtk_widget_set_size_request(gtkMenu, MinimumWidth, -1);
    // GTK takes its grab for the event that opened the menu. Called outside of one (from
    // a timer, a test), the menu gets a left-button press at its corner to stand for it.
    GdkEvent* trigger = gtk_get_current_event();
    if (!trigger) {
        trigger = gdk_event_new(GDK_BUTTON_PRESS);
        trigger->button.window = GDK_WINDOW(g_object_ref(area));
        trigger->button.send_event = TRUE;
        trigger->button.time = GDK_CURRENT_TIME;
        trigger->button.x = at.x;
        trigger->button.y = at.y;
        trigger->button.x_root = screenX;
        trigger->button.y_root = screenY;
        trigger->button.button = 1;
        gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(area))));
    }
    gtk_menu_popup_at_rect(GTK_MENU(gtkMenu), area, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST, trigger);
    gdk_event_free(trigger);
    // GTK shows nothing when it cannot take its grab: then there is nothing to wait for.
    if (gtk_widget_get_visible(gtkMenu)) {
        TPopupSession session(*this, gtkMenu, std::move(items));
        FShown = gtkMenu;
        session.Run();
        FShown = nullptr;
    }
    clearHighlights(*this);
    gtk_widget_destroy(gtkMenu);
    g_object_unref(gtkMenu);
}

void TMenu::CancelTracking()
{
    if (FShown)
        gtk_menu_shell_cancel(GTK_MENU_SHELL(FShown));
}

TPopupResponder SetPopupResponder(TPopupResponder responder)
{
    TPopupResponder previous = std::move(popupResponder());
    popupResponder() = std::move(responder);
    return previous;
}

}
