// Menus: a model of menus and items, kept apart from its GTK realisation, which is made
// when a menu is shown. The same model serves pop-up menus and, later, a form's menu bar.
// Main thread only.
#pragma once

#include "platform/native/Forward.h"
#include "platform/rtl/String.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace native {

class TMenu;
class TMenuItem;

// What a chosen item calls. Not owned by the item.
class IMenuTarget {
public:
    virtual void DispatchItem(TMenuItem& item) = 0;

protected:
    ~IMenuTarget() = default;
};

enum class TMenuItemState : uint8_t { Off, On, Mixed };

// The modifier mask of a key equivalent. Keys by this system's roles: Command is the Ctrl
// key, Control the Super key, Alternate the Alt key.
constexpr uint32_t kKeyMaskShift = 0x20000;
constexpr uint32_t kKeyMaskControl = 0x40000;
constexpr uint32_t kKeyMaskAlternate = 0x80000;
constexpr uint32_t kKeyMaskCommand = 0x100000;
// The key is the number pad's: a digit or operator typed there, not on the main keys.
constexpr uint32_t kKeyMaskNumericPad = 0x200000;

// The characters of a key equivalent that stand for keys which type none.
constexpr char16_t kUpArrowFunctionKey = 0xF700;
constexpr char16_t kDownArrowFunctionKey = 0xF701;
constexpr char16_t kLeftArrowFunctionKey = 0xF702;
constexpr char16_t kRightArrowFunctionKey = 0xF703;
constexpr char16_t kF1FunctionKey = 0xF704;   // F1 .. F24 follow in order
constexpr char16_t kHomeFunctionKey = 0xF729;
constexpr char16_t kEndFunctionKey = 0xF72B;
constexpr char16_t kPageUpFunctionKey = 0xF72C;
constexpr char16_t kPageDownFunctionKey = 0xF72D;

// The GDK key value and modifiers of a key equivalent; False for a character no key
// types.
bool AcceleratorOf(char16_t keyChar, uint32_t keyMask, uint32_t& keyValue, uint32_t& gdkModifiers);

class TMenuItem {
public:
    TMenuItem() = default;
    ~TMenuItem();
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    // The title and the index of its mnemonic character (-1: none).
    rtl::String Title;
    int MnemonicIndex = -1;
    intptr_t Tag = 0;
    TMenuItemState State = TMenuItemState::Off;
    bool Enabled = true;
    // True only while a shown pop-up has the item selected.
    bool Highlighted = false;
    bool Separator = false;
    // A character (0: none) and a kKeyMask* mask.
    char16_t KeyEquivalent = 0;
    uint32_t KeyEquivalentMask = 0;
    IMenuTarget* Target = nullptr;
    // The font the title is shown in (a family name, and points); empty: the menu's own.
    // The title is never read as markup.
    rtl::String FontFamily;
    double FontSize = 0;

    TMenu* Submenu() const { return FSubmenu; }
    // Holds a reference on the new submenu and gives back the one on the old.
    void SetSubmenu(TMenu* menu);

    // The picture shown before the title, or nullptr.
    GdkPixbuf* Image() const { return FImage; }
    // Holds a reference on the new image and gives back the one on the old.
    void SetImage(GdkPixbuf* image);
    // As SetImage, taking over the caller's reference on the new image.
    void AdoptImage(GdkPixbuf* image);

private:
    TMenu* FSubmenu = nullptr;
    GdkPixbuf* FImage = nullptr;
};

class TMenu {
public:
    // A new menu with one reference, the caller's.
    static TMenu* Create(rtl::StringView title);
    // The live menu at that address; nullptr for any other value.
    static TMenu* FromHandle(uintptr_t handle);

    void Retain() { ++FReferences; }
    // The last reference frees the menu and its items.
    void Release();
    // Gives back the reference Create handed out; false, and nothing released, when it
    // has gone back already (a submenu an item still holds).
    bool ReleaseCreated();

    const rtl::String& Title() const { return FTitle; }
    void SetTitle(rtl::StringView title) { FTitle = rtl::String(title); }
    bool AutoEnablesItems = false;
    // The narrowest the shown menu may be, in pixels (0: as wide as its items).
    int MinimumWidth = 0;

    int Count() const { return int(FItems.size()); }
    TMenuItem& Item(int index) const { return *FItems.at(size_t(index)); }
    void Add(std::unique_ptr<TMenuItem> item) { FItems.push_back(std::move(item)); }
    // EListError for an index past the end.
    void Remove(int index);
    bool HasItem(const TMenuItem* item) const;
    // The first item with the tag, nullptr when none.
    TMenuItem* FindByTag(intptr_t tag) const;
    // The menu is this one or a submenu below it: giving it to one of our items as its
    // submenu would make a cycle.
    bool Reaches(const TMenu* menu) const;

    // The enabled item, here or in an enabled item's submenu, whose key equivalent a key
    // (GDK key value and TModifier bits) presses; nullptr when none.
    TMenuItem* ItemForKey(uint32_t keyValue, uint32_t modifiers) const;

    // Shows the menu with its top-left corner at the screen point, over the window, and
    // returns when it has closed: a chosen item's target has run by then. Timers and idle
    // work go on while it is shown. Nothing is shown when GTK cannot show the menu (an
    // unmapped window, a grab it cannot take).
    void PopUp(TNativeWindow& window, int screenX, int screenY);
    // Closes the menu while PopUp shows it, as a dismissal does; nothing otherwise.
    void CancelTracking();
    // PopUp is showing the menu.
    bool IsTracking() const { return FShown != nullptr; }

private:
    TMenu() = default;
    ~TMenu();

    rtl::String FTitle;
    std::vector<std::unique_ptr<TMenuItem>> FItems;
    int FReferences = 1;
    bool FCreatedReleased = false;
    GtkWidget* FShown = nullptr;   // the GTK menu while PopUp shows it
};

// A window's menu bar: the menu's items as titles in the window's menu-bar slot, each
// opening its submenu. The submenus are made anew from the menu each time the bar is
// pressed, so they show the items as they are then. The bar holds a reference on the
// menu; nullptr removes the bar.
void SetWindowMenu(TNativeWindow& window, TMenu* menu);
// The menu the window's bar shows, or nullptr.
TMenu* WindowMenu(const TNativeWindow& window);
// A key-down offered to the window's menu bar: the enabled item whose key equivalent
// the key (GDK key value and TModifier bits) presses is chosen, its target runs, and the
// answer is true; false when the window shows no menu or no item has the key.
bool PerformKeyEquivalent(TNativeWindow& window, uint32_t keyValue, uint32_t modifiers);

// A shown pop-up, as a test responder sees it: the GTK menu made for the model.
class TMenuPopup {
public:
    virtual ~TMenuPopup() = default;
    virtual TMenu& Menu() const = 0;
    // Chooses the item at the index as a click does.
    virtual void Choose(int index) = 0;
    // Selects the item at the index (its Highlighted holds while it is selected).
    virtual void Select(int index) = 0;
    // Closes the menu without choosing.
    virtual void Cancel() = 0;
    // The GTK label text (with its "_" mnemonic marks) and accelerator of an item.
    virtual rtl::String Label(int index) const = 0;
    virtual void Accelerator(int index, uint32_t& keyValue, uint32_t& gdkModifiers) const = 0;
    // The size of the picture the GTK item shows before its label; false when it shows none.
    virtual bool ImageSize(int index, int& width, int& height) const = 0;
    // The GTK item shows a check mark (it is a check item, on).
    virtual bool IsChecked(int index) const = 0;
    // The font family the item's label sets by attribute; empty when it sets none.
    virtual rtl::String LabelFontFamily(int index) const = 0;
    // Saves what the shown menu looks like as a PNG file, once GTK has drawn it; false
    // when the menu has no window on the screen.
    virtual bool SaveSnapshot(const char* path) const = 0;
};

// Called once from inside the pop-up's loop, after the menu is shown; it answers the
// menu in place of a user. An empty function (the default) leaves the menu to the user.
using TPopupResponder = std::function<void(TMenuPopup& popup)>;
// Installs the responder; returns the previous one.
TPopupResponder SetPopupResponder(TPopupResponder responder);

}
