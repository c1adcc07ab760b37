/*
 * Builds a native pop-up menu from a string list, shows it and waits for it to close. BuildMenu
 * gives each item its list index as tag and the delegate as target. DispatchItem writes the chosen
 * tag into FItemIndex and sets FChanged, which PopUp returns. The font variant shows each
 * installed font's name in that font. TNativeListPicker makes a popup for each Show, copies its
 * values and index in, runs the menu at the parent control and reports the result through its
 * events.
 */
#include "vlmac/VLNativeOSXControls.h"

#include "platform/fmx/Application.h"
#include "platform/fmx/Forms.h"
#include "platform/rtl/SysUtils.h"
#include "platform/text/Font.h"
#include "platform/text/FontLibrary.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Controls.h"
#include "vlmac/Windows.h"

#include <cmath>

namespace vlmac {

namespace {

constexpr double kFontItemPoints = 12.0;

// The family an installed font answers the name with; empty when none does (fontconfig
// always answers something, so the answer must carry the name).
rtl::String installedFamily(const rtl::String& name)
{
    try {
        const std::unique_ptr<text::Font> font = text::Font::Open(name, kFontItemPoints);
        if (font && (rtl::CompareText(font->FamilyName(), name) == 0 || text::StandInsFor(name).Required))
            return font->FamilyName();
    } catch (const rtl::Exception&) {
    }
    // Also reached when Open throws, so a name that cannot be opened gives an empty family and its
    // item keeps the menu's font.
    return {};
}

}

// ---- TVLNativeComboPopupMenuDelegate -----------------------------------------------------

void TVLNativeComboPopupMenuDelegate::DispatchItem(native::TMenuItem& item)
{
    try {
        // NewItem set the tag to the list index, so choosing the item built from index 3 makes
        // FItemIndex 3.
        FOwner.FItemIndex = int(item.Tag);
        FOwner.FChanged = true;
    } catch (...) {
        fmx::Application().HandleException(nullptr);
    }
}

// ---- TVLNativeComboPopup -----------------------------------------------------------------

TVLNativeComboPopup::TVLNativeComboPopup(rtl::TComponent* AOwner)
    : TComponent(AOwner), FDelegate(std::make_unique<TVLNativeComboPopupMenuDelegate>(*this))
{
}

TVLNativeComboPopup::~TVLNativeComboPopup()
{
    // Items of a menu still shown elsewhere must not reach a gone delegate.
    if (FNSMenu)
        for (int i = 0; i < FNSMenu->Count(); ++i)
            FNSMenu->Item(i).Target = nullptr;
    ReleaseMenu();
}

void TVLNativeComboPopup::ReleaseMenu()
{
    if (FNSMenu) {
        FNSMenu->Release();
        FNSMenu = nullptr;
    }
}

std::unique_ptr<native::TMenuItem> TVLNativeComboPopup::NewItem(const rtl::String& Text, int Index)
{
    auto item = std::make_unique<native::TMenuItem>();
    item->Title = Text;
    item->Tag = Index;
    item->Target = FDelegate.get();
    return item;
}

void TVLNativeComboPopup::AddItem(const rtl::String& Text, int Index)
{
    FNSMenu->Add(NewItem(Text, Index));
}

void TVLNativeComboPopup::BuildMenu()
{
    if (!FNSMenu)
        FNSMenu = native::TMenu::Create(u"Fonts");
    // Removing from the end empties the menu, so a rebuild never duplicates items.
    while (FNSMenu->Count() > 0)
        FNSMenu->Remove(FNSMenu->Count() - 1);
    for (int i = 0; i < FItems.Count(); ++i)
        AddItem(FItems.Get(i), i);
}

bool TVLNativeComboPopup::PopUp(int X, int Y)
{
    FChanged = false;
    // The menu is built only when none exists; later changes to Items show only after ReleaseMenu.
    if (!FNSMenu)
        BuildMenu();
    if (FMinWidth != 0)
        FNSMenu->MinimumWidth = FMinWidth;
    if (FItemIndex == -1) {
        FOpen = true;
        TrackPopupMenu(reinterpret_cast<HMENU>(FNSMenu), 0, X, Y, 0, 0, nullptr);
        FOpen = false;
    } else {
        // Only the item whose tag equals the current index is checked; an index with no item
        // leaves item null and nothing checked.
        native::TMenuItem* item = FNSMenu->FindByTag(FItemIndex);
        if (item)
            item->State = native::TMenuItemState::On;
        FOpen = true;
        // The result of popUpAtControl is not used; a menu that could not be shown just leaves
        // FChanged false.
        popUpAtControl(X, Y, FPopupControl ? FPopupControl->GetHandle() : 0, item);
        FOpen = false;
    }
    return FChanged;
}

// GTK menus cannot put their current item over the control as a pop-up button's menu
// does: the menu opens at the control's top-left corner, its current item checked.
bool TVLNativeComboPopup::popUpAtControl(int X, int Y, HWND Wnd, native::TMenuItem*)
{
    fmx::TCommonCustomForm* form = nullptr;
    if (!Wnd) {
        form = fmx::Screen().GetActiveForm();
    } else {
        rtl::TObject* owner = HWNDToObject(Wnd);
        // The window may belong to a form or to a control inside one, in which case the control's
        // parent form is used.
        form = dynamic_cast<fmx::TCommonCustomForm*>(owner);
        if (!form)
            if (auto* control = dynamic_cast<fmx::TControl*>(owner))
                form = ControlServices().GetParentForm(control, true);
    }
    if (!form || !form->HandleAllocated() || !form->GetHandle()->Wnd().IsVisible())
        return false;
    FNSMenu->PopUp(form->GetHandle()->Wnd(), X, Y);
    return true;
}

bool TVLNativeComboPopup::PopUp(TWinControl* Control)
{
    const rtl::TPoint origin = Control->ClientToScreen({ 0, 0 });
    FPopupControl = Control;
    FMinWidth = Control->GetWidth();
    bool chosen = false;
    // Both fields are reset on the normal path and on the exception path, so a later PopUp(X, Y)
    // gets neither the old control nor its width.
    try {
        chosen = PopUp(origin.X, origin.Y);
    } catch (...) {
        FMinWidth = 0;
        FPopupControl = nullptr;
        throw;
    }
    FMinWidth = 0;
    FPopupControl = nullptr;
    return chosen;
}

// ---- TVLNativeFontPopupMenu --------------------------------------------------------------

void TVLNativeFontPopupMenu::AddItem(const rtl::String& Text, int Index)
{
    auto item = NewItem(Text, Index);
    if (Text != FNoneDisplayValue) {
        const rtl::String family = installedFamily(Text);
        if (!family.empty()) {
            item->FontFamily = family;
            item->FontSize = kFontItemPoints;
        }
    }
    Menu()->Add(std::move(item));
}

void TVLNativeFontPopupMenu::SetNoneDisplayValue(const rtl::String& Value)
{
    if (FNoneDisplayValue == Value)
        return;
    FNoneDisplayValue = Value;
    // Releasing forces a rebuild, so the next pop-up applies the new none value to the items.
    ReleaseMenu();
}

// ---- TNativeListPicker -------------------------------------------------------------------

TNativeListPicker::~TNativeListPicker()
{
    if (FPicker && FPicker->Menu())
        FPicker->Menu()->CancelTracking();
}

void TNativeListPicker::Show()
{
    TCustomListPicker::Show();
    if (FPicker)
        return;
    std::unique_ptr<TVLNativeComboPopup, void (*)(TVLNativeComboPopup*)> popup(NewPopup(),
        [](TVLNativeComboPopup* p) { rtl::Free(p); });
    FPicker = popup.get();
    // Declared after popup, so it is destroyed first: FPicker is null before the popup is freed,
    // on return and on exception alike.
    struct TClear {
        TVLNativeComboPopup*& Picker;
        ~TClear() { Picker = nullptr; }
    } clear { FPicker };
    FPicker->Items().AddStrings(Values());
    FPicker->SetItemIndex(GetItemIndex());
    // Without a windowed parent nothing pops up and no event fires.
    if (auto* parent = dynamic_cast<TWinControl*>(GetParent())) {
        if (GetOnShow())
            GetOnShow()(this);
        const bool chosen = FPicker->PopUp(parent);
        // The index is read back from the popup, where the delegate stored the chosen tag.
        if (chosen && GetOnValueChanged())
            GetOnValueChanged()(this, FPicker->GetItemIndex());
        if (GetOnHide())
            GetOnHide()(this);
    }
}

void TNativeListPicker::Hide()
{
    if (FPicker && FPicker->Menu())
        FPicker->Menu()->CancelTracking();
}

void TNativeListPicker::SetItemIndex(int Value)
{
    TCustomListPicker::SetItemIndex(Value);
    if (FPicker)
        FPicker->SetItemIndex(Value);
}

}
