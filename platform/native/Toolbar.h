// A window's toolbar: a row of items above the window's drawing area (a GtkToolbar). The
// toolbar asks its delegate for the item of each identifier inserted; the items belong
// to whoever made them (the library's toolbar items). An item that goes leaves the
// toolbar, a toolbar that goes leaves its window and its items, a window that goes lets
// its toolbar go: either may be freed first. Main thread only.
#pragma once

#include "platform/native/Forward.h"
#include "platform/rtl/String.h"

#include <functional>
#include <memory>
#include <vector>

namespace native {

class TToolbar;

// The identifier of an undrawn space of fixed width.
inline constexpr const char16_t* kToolbarSpaceItemIdentifier = u"NSToolbarSpaceItemIdentifier";

class TToolbarItem {
public:
    // Plain: an icon with its label below; Button: a 25 x 25 button without relief
    // showing its title (a toggle with SetToggle); Group: sub-items side by side;
    // Search: a search field (125 x 22); Space: an undrawn space of fixed width.
    enum class TKind { Plain, Button, Group, Search, Space };

    TToolbarItem(TKind kind, rtl::StringView identifier);
    // Leaves the toolbar that shows it: its click can no longer reach its owner.
    ~TToolbarItem();
    TToolbarItem(const TToolbarItem&) = delete;
    TToolbarItem& operator=(const TToolbarItem&) = delete;

    TKind Kind() const { return FKind; }
    const rtl::String& Identifier() const { return FIdentifier; }
    // The toolbar that shows the item, or nullptr.
    TToolbar* Toolbar() const { return FToolbar; }

    // The label under the icon (Button: the button's title).
    void SetLabel(rtl::StringView label);
    const rtl::String& Label() const { return FLabel; }
    // Kept only: there is no customising palette.
    rtl::String PaletteLabel;
    void SetToolTip(rtl::StringView text);
    const rtl::String& ToolTip() const { return FToolTip; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return FEnabled; }
    // The picture (a reference is held; nullptr: none). A plain item shows it at the
    // toolbar's image size; a button keeps it without showing it (its title shows).
    void SetImage(GdkPixbuf* image);
    GdkPixbuf* Image() const { return FImage; }
    // What a click (Search: Return in the field) calls; a disabled item is never
    // clicked. Runs inside Guarded: an exception goes to the application's handling.
    void SetClick(std::function<void()> click) { FClick = std::move(click); }

    // Buttons: a toggle shows its state pressed; the state changes only through
    // SetState, never by a click itself.
    void SetToggle(bool toggle);
    void SetState(bool on);
    bool State() const { return FState; }
    void SetHidden(bool hidden);
    // Groups: the sub-items in order (not owned; nullptr: a space).
    void SetSubItems(const std::vector<TToolbarItem*>& items);
    // Search fields: the text, whole.
    void SetText(rtl::StringView text);
    rtl::String Text() const;

    // The GtkToolItem, and the widget that takes clicks or text (GtkToolButton,
    // GtkToggleButton/GtkButton, GtkSearchEntry; the tool item for the others).
    void* GtkHandle() const { return FToolItem; }
    void* GtkControl() const { return FControl; }

    // Clicks the item's GTK button (Search: activates the field) as a user's click
    // does; nothing while disabled.
    void PerformClick();

private:
    friend class TToolbar;
    struct Handlers;
    void applyImage();
    void applyState();

    TKind FKind;
    rtl::String FIdentifier;
    rtl::String FLabel;
    rtl::String FToolTip;
    bool FEnabled = true;
    bool FToggle = false;
    bool FState = false;
    bool FSettingState = false;
    GdkPixbuf* FImage = nullptr;
    std::function<void()> FClick;
    TToolbar* FToolbar = nullptr;
    void* FToolItem = nullptr;   // GtkToolItem, a reference held
    void* FControl = nullptr;
    void* FImageWidget = nullptr;
    std::vector<TToolbarItem*> FSubItems;
};

// What the toolbar asks of the object that fills it.
class IToolbarDelegate {
public:
    // The item for the identifier; nullptr leaves the place empty.
    virtual TToolbarItem* ItemForIdentifier(const rtl::String& identifier, bool willBeInserted) = 0;
    virtual std::vector<rtl::String> DefaultItemIdentifiers() = 0;
    virtual std::vector<rtl::String> AllowedItemIdentifiers() = 0;
    virtual std::vector<rtl::String> SelectableItemIdentifiers() = 0;
    virtual void WillAddItem(TToolbarItem& item) = 0;
    virtual void DidRemoveItem(TToolbarItem& item) = 0;

protected:
    ~IToolbarDelegate() = default;
};

class TToolbar {
public:
    explicit TToolbar(rtl::StringView identifier);
    // Leaves the window that shows it; its items forget it.
    ~TToolbar();
    TToolbar(const TToolbar&) = delete;
    TToolbar& operator=(const TToolbar&) = delete;

    const rtl::String& Identifier() const { return FIdentifier; }
    void SetDelegate(IToolbarDelegate* delegate) { FDelegate = delegate; }
    IToolbarDelegate* Delegate() const { return FDelegate; }

    // 0 and 1: icon above label; 2: icons only; 3: labels only.
    void SetDisplayMode(int mode);
    int DisplayMode() const { return FDisplayMode; }
    // 1: regular (32-pixel images); 2: small (24-pixel images).
    void SetSizeMode(int mode);
    int SizeMode() const { return FSizeMode; }
    int ImageSize() const { return FSizeMode == 2 ? 24 : 32; }
    // A window showing the toolbar keeps its drawing area's size when this changes.
    void SetVisible(bool visible);
    bool Visible() const { return FVisible; }
    // Kept only: GTK offers no customising palette.
    bool AllowsUserCustomization = false;

    // Inserts the delegate's item for the identifier at the index (clamped to the
    // item count); the space identifier gives a space of the toolbar's own.
    void InsertItemWithIdentifier(rtl::StringView identifier, int index);
    void RemoveItemAtIndex(int index);
    int ItemCount() const { return int(FItems.size()); }
    TToolbarItem& Item(int index) const { return *FItems.at(size_t(index)); }
    // The item's place in the toolbar, -1 when it is not in it.
    int IndexOf(const TToolbarItem& item) const;

    void SetSelectedItemIdentifier(rtl::StringView identifier);
    const rtl::String& SelectedItemIdentifier() const { return FSelected; }

    // The window that shows the toolbar (TNativeWindow::SetToolbar), or nullptr.
    TNativeWindow* Window() const { return FWindow; }
    // The GtkToolbar.
    void* GtkHandle() const { return FWidget; }

private:
    friend class TToolbarItem;
    friend class TNativeWindow;
    void removeItem(TToolbarItem& item, bool tellDelegate);
    // Tells the window showing the toolbar that its height may have changed.
    void heightChanged();

    rtl::String FIdentifier;
    IToolbarDelegate* FDelegate = nullptr;
    int FDisplayMode = 0;
    int FSizeMode = 1;
    bool FVisible = true;
    rtl::String FSelected;
    std::vector<TToolbarItem*> FItems;
    // The spaces the toolbar made for the space identifier.
    std::vector<std::unique_ptr<TToolbarItem>> FSpaces;
    TNativeWindow* FWindow = nullptr;
    void* FWidget = nullptr;   // GtkToolbar, a reference held
};

}
