// The menu items' native side: the native menu of an item with sub-items, its entries
// built from MENUITEMINFO records, and the delegate that clicks an item when its entry
// is chosen.
#include "vlmac/Menus.h"

#include "platform/fmx/Application.h"
#include "vlmac/ImgList.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

#include <memory>

namespace vlmac {

namespace {

// Flag tables, indexed by the Boolean or enumeration value.
constexpr UINT kChecks[] = { MFS_UNCHECKED, MFS_CHECKED };
// Each table is indexed by the item's Boolean or enumeration field: index 0 is false, so a
// disabled item gets both MFS_DISABLED and MFS_GRAYED. kBreaks follows TMenuBreak's order mbNone,
// mbBreak, mbBarBreak, and mbNone still contributes MFT_STRING.
constexpr UINT kEnables[] = { MFS_DISABLED | MFS_GRAYED, MFS_ENABLED };
constexpr UINT kDefaults[] = { 0, MFS_DEFAULT };
constexpr UINT kBreaks[] = { MFT_STRING, MFT_MENUBREAK, MFT_MENUBARBREAK };
constexpr UINT kRadios[] = { 0, MFT_RADIOCHECK };
constexpr UINT kSeparators[] = { 0, MFT_SEPARATOR };
constexpr UINT kRightToLefts[] = { 0, MFT_RIGHTORDER | MFT_RIGHTJUSTIFY };
constexpr UINT kOwnerDraws[] = { 0, MFT_OWNERDRAW };

}

void TMenuDelegate::DispatchItem(native::TMenuItem&)
{
    // Nothing of an exception may reach the native menu.
    try {
        // The delegate is handed to each native entry in AppendTo, so choosing that entry reaches
        // the item through this call. Click then applies the enabled check, auto-check and action
        // rules.
        FOwner->Click();
    } catch (...) {
        fmx::Application().HandleException(nullptr);
    }
}

HMENU TMenuItem::GetHandle()
{
    if (!FHandle) {
        // An item owned by a popup menu gets a popup handle, and any other item gets a menu-bar
        // handle. The root item of a TPopupMenu is created with the menu as its owner.
        FHandle = dynamic_cast<TPopupMenu*>(Owner()) ? CreatePopupMenu() : CreateMenu();
        if (!FHandle)
            throw EMenuError(SOutOfResources);
        // The native menu is filled once, when it is created. Later changes reach it through
        // RebuildHandle, which empties it and fills it again.
        PopulateMenu();
    }
    return FHandle;
}

void TMenuItem::PopulateMenu()
{
    TMenu* menu = GetParentMenu();
    // Before a main menu is filled, hotkeys and separators are recomputed on its captions.
    // RethinkCaptions writes the fields directly, so this sends no change notice.
    if (dynamic_cast<TMainMenu*>(menu)) {
        const bool designing = ComponentState() & rtl::csDesigning;
        RethinkCaptions(designing);
    }
    const bool rightToLeft = menu && menu->IsRightToLeft();
    // MergedItems puts a merged menu's groups in place of this item's own items of the same group
    // index.
    for (TMenuItem* item : MergedItems())
        item->AppendTo(FHandle, rightToLeft);
}

void TMenuItem::AppendTo(HMENU Menu, bool ARightToLeft)
{
    if (!FVisible)
        return;
    rtl::String text = FCaption;
    if (Count() == 0 && FShortCut != 0) {
        // A menu-bar title shows no shortcut.
        const bool menuBarTitle = FParent && !FParent->FParent && dynamic_cast<TMainMenu*>(FParent->FMenu);
        // A shortcut is shown only on a leaf item, after a tab, so the native menu can align it to
        // the right.
        if (!menuBarTitle)
            text += u"\t" + ShortCutToText(FShortCut);
    }
    TMenu* menu = GetParentMenu();
    TCustomImageList* images = GetImageList();
    // Entries are owner-drawn when the menu asks for it or when any image source exists: an
    // inherited image list or a non-empty bitmap of this item.
    const bool ownerDraw = (menu && menu->GetOwnerDraw()) || images || HasBitmap();

    tagMENUITEMINFOW info {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_CHECKMARKS | MIIM_TYPE | MIIM_DATA;
    std::unique_ptr<TBitmap> picture;
    // An image-list picture takes precedence over the item's own bitmap. MIIM_BITMAP is set only
    // when the list fills the bitmap of the list's size.
    if (images && FImageIndex != -1) {
        picture = std::make_unique<TBitmap>(images->GetWidth(), images->GetHeight());
        if (images->GetBitmap(FImageIndex, picture.get())) {
            info.fMask |= MIIM_BITMAP;
            info.hbmpItem = picture->Handle();
        }
    } else if (HasBitmap()) {
        info.fMask |= MIIM_BITMAP;
        info.hbmpItem = FBitmap->Handle();
    }
    info.fType = kBreaks[size_t(FBreak)] | kRadios[FRadioItem] | kSeparators[IsLine()] | kRightToLefts[ARightToLeft]
        | kOwnerDraws[ownerDraw];
    info.fState = kChecks[FChecked] | kEnables[FEnabled] | kDefaults[FDefault];
    info.wID = FCommand;
    // For an item with sub-items, GetHandle creates its native menu and fills it recursively, and
    // that handle becomes the entry's submenu.
    info.hSubMenu = Count() > 0 ? GetHandle() : 0;
    info.dwTypeData = text.data();
    info.cch = UINT(text.size());
    // Position UINT(-1) by position appends the entry at the end, so entries keep the order of
    // MergedItems.
    InsertMenuItemW(Menu, UINT(-1), TRUE, FDelegate.get(), &info);
}

void TMenuItem::RebuildHandle()
{
    // A dying item skips the rebuild. While streaming, the rebuild is deferred to Loaded through
    // FStreamedRebuild.
    if (ComponentState() & rtl::csDestroying)
        return;
    if (ComponentState() & rtl::csReading) {
        FStreamedRebuild = true;
        return;
    }
    // An item that is merged into another is shown as part of that other item's menu, so that menu
    // is the one rebuilt.
    if (FMergedWith) {
        FMergedWith->RebuildHandle();
        return;
    }
    const HMENU handle = GetHandle();
    // Entries are removed from the last position down, so the positions still to remove stay
    // valid.
    for (int i = GetMenuItemCount(handle); i-- > 0;)
        RemoveMenu(handle, UINT(i), MF_BYPOSITION);
    if (!FParent && dynamic_cast<TMainMenu*>(FMenu)) {
        // The root of a main menu gives its handle up instead of refilling it. The next GetHandle
        // makes a new one and populates it.
        DestroyMenu(std::exchange(FHandle, 0));
    } else {
        PopulateMenu();
    }
    MenuChanged(false);
}

}
