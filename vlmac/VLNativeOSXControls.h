// VLMac.VLNativeOSXControls: a list of texts shown as a native pop-up menu (the GTK menu
// of the native layer), reporting the chosen index; its font variant shows each font's
// name in that font. The list pickers on them give a control that drives a platform
// picker (the combo box) a native menu.
#pragma once

#include "platform/fmx/Pickers.h"
#include "platform/native/Menu.h"
#include "platform/rtl/Component.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <memory>

namespace vlmac {

class TWinControl;
class TVLNativeComboPopup;

// The action target of every item of a combo pop-up's menu: a chosen item tells its
// popup the item's index.
class IVLNativePopupMenuDelegate : public native::IMenuTarget {
protected:
    ~IVLNativePopupMenuDelegate() = default;
};

class TVLNativeComboPopupMenuDelegate final : public rtl::TObject, public IVLNativePopupMenuDelegate {
    RTL_CLASS(TVLNativeComboPopupMenuDelegate)
public:
    explicit TVLNativeComboPopupMenuDelegate(TVLNativeComboPopup& owner) : FOwner(owner) { }
    // The owner's item index := the item's tag, and it knows an item was chosen. An
    // exception goes to the application's exception handling.
    void DispatchItem(native::TMenuItem& item) override;

private:
    TVLNativeComboPopup& FOwner;
};

class TVLNativeComboPopup : public rtl::TComponent {
    RTL_CLASS(TVLNativeComboPopup, rtl::TComponent)
public:
    explicit TVLNativeComboPopup(rtl::TComponent* AOwner);
    ~TVLNativeComboPopup() override;

    // Adds an item of the text, carrying the index, whose choice goes to the delegate.
    virtual void AddItem(const rtl::String& Text, int Index);
    // Makes the menu when there is none ("Fonts", as every pop-up here is titled), then
    // puts an item in it for each text.
    void BuildMenu();
    // Shows the menu at a screen point (with a current item: checked, at the pop-up
    // control) and returns when it has closed: true when an item was chosen.
    bool PopUp(int X, int Y);
    // Shows the menu at the control's top-left corner, at least as wide as the control.
    bool PopUp(TWinControl* Control);

    rtl::TStringList& Items() { return FItems; }
    int GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value) { FItemIndex = Value; }
    int GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(int Value) { FMinWidth = Value; }
    bool IsOpen() const { return FOpen; }
    // The built menu, or nullptr.
    native::TMenu* Menu() const { return FNSMenu; }

protected:
    // Drops the built menu; the next pop-up builds it again.
    void ReleaseMenu();
    // A new item for the text, tagged with the index and targeted at the delegate.
    std::unique_ptr<native::TMenuItem> NewItem(const rtl::String& Text, int Index);

private:
    friend class TVLNativeComboPopupMenuDelegate;
    bool popUpAtControl(int X, int Y, HWND Wnd, native::TMenuItem* Item);

    native::TMenu* FNSMenu = nullptr;   // one reference held
    rtl::TStringList FItems;
    std::unique_ptr<TVLNativeComboPopupMenuDelegate> FDelegate;
    bool FChanged = false;
    bool FOpen = false;
    int FItemIndex = -1;
    int FMinWidth = 0;
    TWinControl* FPopupControl = nullptr;
};

// Each item shows the font of its name at 12 points, except the none value and names no
// installed font answers, which show in the menu's own font.
class TVLNativeFontPopupMenu : public TVLNativeComboPopup {
    RTL_CLASS(TVLNativeFontPopupMenu, TVLNativeComboPopup)
public:
    using TVLNativeComboPopup::TVLNativeComboPopup;
    void AddItem(const rtl::String& Text, int Index) override;
    const rtl::String& GetNoneDisplayValue() const { return FNoneDisplayValue; }
    // A different value drops the built menu.
    void SetNoneDisplayValue(const rtl::String& Value);

private:
    rtl::String FNoneDisplayValue;
};

// A platform list picker shown as a native menu at its parent control.
class TNativeListPicker : public fmx::TCustomListPicker {
    RTL_CLASS(TNativeListPicker)
public:
    explicit TNativeListPicker(fmx::IFMXPickerService* Service) : TCustomListPicker(Service) { }
    ~TNativeListPicker() override;
    // Pops the values up at the parent (a windowed control) and returns when the menu has
    // closed: OnShow, then OnValueChanged for a chosen item, then OnHide.
    void Show() override;
    // Closes the shown menu.
    void Hide() override;
    bool IsShown() const override { return FPicker && FPicker->IsOpen(); }
    void SetItemIndex(int Value) override;

protected:
    virtual TVLNativeComboPopup* NewPopup() { return rtl::New<TVLNativeComboPopup>(nullptr); }

private:
    TVLNativeComboPopup* FPicker = nullptr;   // alive while shown
};

class TFontListPicker : public TNativeListPicker {
    RTL_CLASS(TFontListPicker)
public:
    using TNativeListPicker::TNativeListPicker;

protected:
    TVLNativeComboPopup* NewPopup() override { return rtl::New<TVLNativeFontPopupMenu>(nullptr); }
};

}
