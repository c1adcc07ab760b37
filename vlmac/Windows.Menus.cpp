// The menu functions on the native layer's menus.
#include "vlmac/Windows.h"

#include "platform/fmx/Forms.h"
#include "platform/native/Menu.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/MacOS/Graphics.Layers.h"
#include "vlmac/ShortCuts.h"
#include "vlmac/WinInternal.h"

namespace vlmac {

// The results here are the layer's TRUE; a GLib header included above would turn them
// into GLib's 1.
static_assert(TRUE == -1, "TRUE must be the layer's -1");

namespace {

native::TMenu* menuOf(HMENU hMenu)
{
    return native::TMenu::FromHandle(hMenu);
}

// The item shows the bitmap of the handle. A value that is no bitmap of ours (Win32's
// system menu pictures, a freed handle) leaves the item without a picture.
void setImageOf(native::TMenuItem& item, HBITMAP hbmp)
{
    // The handle is narrowed to a DWORD for the GDI table; only entries typed as bitmaps are
    // converted into the item's image.
    const DWORD handle = DWORD(hbmp);
    if (GdiTable().GetType(handle) != otBitmap)
        return;
    item.AdoptImage(BitmapToNSImage(*GdiTable().GetBitmap(handle)));
}

HMENU handleOf(native::TMenu* menu)
{
    // The handle is the menu pointer itself; menuOf maps it back through FromHandle, and callers
    // treat nullptr as an invalid handle.
    return reinterpret_cast<HMENU>(menu);
}

// The item at a position; MF_BYCOMMAND is not supported, other flags find none.
native::TMenuItem* itemByPosition(native::TMenu& menu, UINT position, UINT flags)
{
    if (flags == MF_BYCOMMAND)
        NotImplemented(u"MF_BYCOMMAND not implemented");
    // Flags are compared whole, so exactly MF_BYPOSITION is needed, and a position at or past the
    // count finds nothing; for example, position 3 in a three-item menu gives nullptr.
    if (flags != MF_BYPOSITION || position >= UINT(menu.Count()))
        return nullptr;
    return &menu.Item(int(position));
}

native::TMenuItem* itemByCommand(native::TMenu& menu, UINT id, UINT flags)
{
    rtl::Assert((flags & MF_BYPOSITION) == 0, u"MF_BYCOMMAND is required");
    // Items are found by the tag that InsertMenuItemW sets from wID, so ids match only items
    // inserted through it.
    return menu.FindByTag(intptr_t(id));
}

// The caption's text and where its mnemonic falls in it: the character after the last
// single "&", when StripHotkey keeps it.
void setTitleWithMnemonic(native::TMenuItem& item, rtl::StringView caption)
{
    item.Title = StripHotkey(caption);
    item.MnemonicIndex = -1;
    const rtl::String hotkey = GetHotkey(caption);
    if (hotkey.empty())
        return;
    size_t marker = rtl::String::npos;
    // A doubled "&" is a literal ampersand and is skipped as a pair by the extra increment; marker
    // ends on the last single "&" that is followed by a character.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            marker = i;
        ++i;
    }
    if (marker == rtl::String::npos)
        return;
    // The mnemonic's index in the title is the stripped length of the caption before the marker;
    // it is kept only when the title's character there equals the hotkey's first character.
    const size_t index = StripHotkey(caption.substr(0, marker)).size();
    if (index < item.Title.size() && item.Title[index] == hotkey[0])
        item.MnemonicIndex = int(index);
}

}

HMENU CreateMenu()
{
    native::TMenu* menu = native::TMenu::Create(u"(no title)");
    menu->AutoEnablesItems = false;
    return handleOf(menu);
}

HMENU CreatePopupMenu()
{
    native::TMenu* menu = native::TMenu::Create(u"Contextual Menu");
    menu->AutoEnablesItems = false;
    return handleOf(menu);
}

BOOL DestroyMenu(HMENU hMenu)
{
    // The creator's reference goes back once; a submenu an item still holds stays live
    // for the item, but its handle is no longer the caller's to destroy.
    native::TMenu* menu = menuOf(hMenu);
    // Fails when the handle is unknown or when ReleaseCreated reports no creator's reference left
    // to give back.
    if (!menu || !menu->ReleaseCreated())
        return failWith(ERROR_INVALID_MENU_HANDLE);
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu) {
        failWith(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return menu->Count();
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu)
        return failWith(ERROR_INVALID_MENU_HANDLE);
    const native::TMenuItem* item = itemByPosition(*menu, uIDItem, flags);
    if (!item)
        return 0;
    const rtl::String& title = item->Title;
    // A zero buffer size asks only for the title's length.
    if (cchMax == 0)
        return int(title.size());
    if (cchMax < 0 || !lpString)
        return 0;
    // A Win32-sized buffer: the characters and their zero fit in cchMax.
    const size_t count = std::min(size_t(cchMax - 1), title.size());
    // For example, cchMax 5 with a nine-character title copies four characters plus the zero and
    // returns 4.
    std::copy_n(title.data(), count, lpString);
    lpString[count] = 0;
    return int(count);
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu) {
        failWith(ERROR_INVALID_MENU_HANDLE);
        return 0xFFFFFFFF;
    }
    const native::TMenuItem* item = itemByPosition(*menu, uId, uFlags);
    // 0xFFFFFFFF marks both an invalid menu and an item not found; only the first also sets an
    // error code.
    if (!item)
        return 0xFFFFFFFF;
    UINT state = 0;
    if (item->State == native::TMenuItemState::On)
        state |= MF_CHECKED;
    if (!item->Enabled)
        state |= MF_DISABLED;
    if (item->Highlighted)
        state |= MF_HILITE;
    if (item->Separator)
        state |= MF_SEPARATOR;
    // The submenu's item count goes into the bits above the low byte; for example, three items
    // give MF_POPUP | 0x300.
    if (item->Submenu())
        state |= MF_POPUP | (UINT(item->Submenu()->Count()) << 8);
    return state;
}

BOOL InsertMenuItemW(HMENU hMenu, UINT, BOOL fByPosition, native::IMenuTarget* target, const tagMENUITEMINFOW* lpmii)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu)
        return failWith(ERROR_INVALID_MENU_HANDLE);
    // The position parameter is unnamed and unused; fByPosition only decides between inserting and
    // raising not-implemented.
    if (!fByPosition)
        NotImplemented(u"MF_BYCOMMAND not implemented");
    rtl::Assert(lpmii && lpmii->cbSize == sizeof(tagMENUITEMINFOW) && (lpmii->fMask | MIIM_BITMAP) == 0xBF);
    native::TMenu* submenu = nullptr;
    if ((lpmii->fMask & MIIM_SUBMENU) && lpmii->hSubMenu) {
        submenu = menuOf(lpmii->hSubMenu);
        if (!submenu)
            return failWith(ERROR_INVALID_MENU_HANDLE);
        // Showing a menu that holds itself would never end.
        rtl::Assert(!submenu->Reaches(menu), u"A submenu must not hold its own menu");
    }

    const rtl::String text = lpmii->dwTypeData ? rtl::String(lpmii->dwTypeData) : rtl::String();
    // The caption is the text before the first tab, and the shortcut text runs to the next tab or
    // the end. For example, "Open\tCtrl+O" gives caption "Open" and shortcut "Ctrl+O".
    const size_t tab = text.find(u'\t');
    const rtl::String caption = text.substr(0, tab);
    rtl::String shortCutText;
    if (tab != rtl::String::npos)
        shortCutText = text.substr(tab + 1, text.find(u'\t', tab + 1) - (tab + 1));

    auto item = std::make_unique<native::TMenuItem>();
    // Separator and break types make a bare separator; id, state, image, submenu and shortcut are
    // all ignored for it.
    if (lpmii->fType & (MFT_SEPARATOR | MFT_MENUBARBREAK | MFT_MENUBREAK)) {
        item->Separator = true;
        menu->Add(std::move(item));
        return TRUE;
    }
    if (!caption.empty())
        setTitleWithMnemonic(*item, caption);
    item->Target = target;
    // The tag carries wID, which is what itemByCommand searches for.
    item->Tag = intptr_t(lpmii->wID);
    if ((lpmii->fMask & MIIM_BITMAP) && lpmii->hbmpItem)
        setImageOf(*item, lpmii->hbmpItem);
    if (lpmii->fState & MFS_CHECKED)
        item->State = native::TMenuItemState::On;
    if (lpmii->fState & MFS_DISABLED)
        item->Enabled = false;
    if (submenu) {
        item->SetSubmenu(submenu);
        // The submenu takes the caption, without its hotkey marker, as its own title.
        submenu->SetTitle(StripHotkey(caption));
    }
    if (!shortCutText.empty()) {
        char16_t keyChar = 0;
        uint32_t modifiers = 0;
        // The shortcut text goes through the shortcut value to become a key character and a
        // modifier mask.
        ShortCutToKeyEquivalent(TextToShortCut(shortCutText), keyChar, modifiers);
        item->KeyEquivalent = keyChar;
        item->KeyEquivalentMask = modifiers;
    }
    menu->Add(std::move(item));
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu)
        return failWith(ERROR_INVALID_MENU_HANDLE);
    if (uFlags == MF_BYCOMMAND)
        NotImplemented(u"MF_BYCOMMAND not implemented");
    if (uFlags == MF_BYPOSITION)
        menu->Remove(int(std::min<UINT>(uPosition, 0x7FFFFFFF)));
    return TRUE;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu) {
        failWith(ERROR_INVALID_MENU_HANDLE);
        return 0xFFFFFFFF;
    }
    native::TMenuItem* item = itemByCommand(*menu, uIDCheckItem, uCheck);
    if (!item)
        return 0xFFFFFFFF;
    if (item->State == native::TMenuItemState::Mixed)
        NotImplemented(u"NSMixedState not implmented");
    const DWORD previous = item->State == native::TMenuItemState::On ? MF_CHECKED : MF_UNCHECKED;
    // The MF_CHECKED bit alone picks the new state; uCheck is also passed as itemByCommand's
    // flags, so it must not carry MF_BYPOSITION.
    item->State = (uCheck & MF_CHECKED) ? native::TMenuItemState::On : native::TMenuItemState::Off;
    return previous;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu)
        return failWith(ERROR_INVALID_MENU_HANDLE);
    native::TMenuItem* item = itemByCommand(*menu, uIDEnableItem, uEnable);
    if (!item)
        return FALSE;
    // Only the MF_DISABLED bit disables; any other value enables the item.
    item->Enabled = (uEnable & MF_DISABLED) == 0;
    return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT, int x, int y, int, HWND hWnd, const RECT*)
{
    native::TMenu* menu = menuOf(hMenu);
    if (!menu)
        return failWith(ERROR_INVALID_MENU_HANDLE);
    fmx::TCommonCustomForm* form = nullptr;
    // With no window the menu goes over the active form; a control's handle uses its top form.
    if (!hWnd) {
        form = fmx::Screen().GetActiveForm();
    } else {
        rtl::TObject* owner = HWNDToObject(hWnd);
        form = dynamic_cast<fmx::TCommonCustomForm*>(owner);
        if (!form) {
            if (auto* control = dynamic_cast<fmx::TControl*>(owner))
                form = ControlServices().GetParentForm(control, true);
        }
    }
    // A form without a shown window has nothing to show the menu over.
    if (!form || !form->HandleAllocated() || !form->GetHandle()->Wnd().IsVisible())
        return FALSE;
    // The coordinates are passed on unchanged; the flags, the reserved value and the rectangle are
    // unused.
    menu->PopUp(form->GetHandle()->Wnd(), x, y);
    return TRUE;
}

BOOL DrawMenuBar(HWND)
{
    // Returns FALSE without setting an error code; EndMenu below does the same.
    return FALSE;
}

BOOL EndMenu()
{
    return FALSE;
}

}
