/*
 * Keeps the menu model: a tree of TMenuItem objects under the root item of each TMenu, each item
 * holding a command id from a module-wide pool. Changes travel upward through OnChange, from
 * MenuChanged to the parent's SubItemChanged and on to TMenu::MenuChanged, and native menus with
 * handles are rebuilt on the way. Main menus merge another menu's root by group index, and popup
 * menus register in a module list and show through TrackPopupMenu. Before a menu is filled, hotkey
 * assignment and separator reduction rewrite captions and visibility. InitializeMenus must run
 * before any item is constructed, and FinalizeMenus frees the shared state.
 */
#include "vlmac/Menus.h"

#include "platform/fmx/Application.h"
#include "platform/rtl/ClassRegistry.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Filer.h"
#include "platform/rtl/Reader.h"
#include "platform/rtl/TypInfo.h"
#include "vlmac/ImgList.h"
#include "vlmac/MacOS/Graphics.Bitmap.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <functional>
#include "platform/native/Menu.h"
#include "vlmac/Hotkeys.h"
#include "vlmac/Windows.h"

// ---- Menu items and menus --------------------------------------------------------------

namespace vlmac {

namespace {

// Bit n is set while command id n is in use.
std::bitset<65536>* commandPool = nullptr;
// Holds every TPopupMenu between its AfterConstruction and BeforeDestruction. It is null before
// InitializeMenus and after FinalizeMenus, and menus made in that time are simply not listed.
std::vector<TPopupMenu*>* popupList = nullptr;

// Items being walked through a shortcut; an entry is cleared when its item is freed,
// so the walk notices instead of touching a freed item.
class TMenuItemStack {
public:
    size_t Push(TMenuItem* item)
    {
        FItems.push_back(item);
        // The returned index stays valid because entries are popped in reverse order of pushing.
        return FItems.size() - 1;
    }
    void Pop() { FItems.pop_back(); }
    TMenuItem* At(size_t index) const { return FItems[index]; }
    // The entry is set to null rather than erased, so the indices that TStackEntry objects hold
    // still name the same slots.
    void ClearItem(const TMenuItem* item) { std::replace(FItems.begin(), FItems.end(), const_cast<TMenuItem*>(item), static_cast<TMenuItem*>(nullptr)); }

private:
    std::vector<TMenuItem*> FItems;
};
TMenuItemStack* itemStack = nullptr;

// Pops the entry on leaving the scope, also when an exception passes.
struct TStackEntry {
    size_t Index;
    explicit TStackEntry(TMenuItem* item) : Index(itemStack->Push(item)) { }
    ~TStackEntry() { itemStack->Pop(); }
    // Returns null once the item has been freed while it was on the stack.
    TMenuItem* Item() const { return itemStack->At(Index); }
};

// Only upper-case candidates are listed, so caption characters are compared after passing through
// upperUnit.
constexpr char16_t kHotkeyCandidates[] = u"1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Exchanges the Ctrl and Command bits: a form resource's Ctrl is this platform's
// Command. A value with both keeps Command only.
TShortCut swapCtrlCommand(TShortCut value)
{
    // Applying the exchange twice gives back any value that has exactly one of the two bits; the
    // getter and setter depend on this.
    const bool ctrl = value & scCtrl;
    const bool command = value & scCommand;
    value &= TShortCut(~(scCtrl | scCommand));
    if (ctrl)
        value |= scCommand;
    else if (command)
        value |= scCtrl;
    return value;
}

char16_t upperUnit(char16_t c)
{
    const rtl::String upper = rtl::AnsiUpperCase(rtl::String(1, c));
    // When upper-casing gives anything other than exactly one code unit, the character is kept as
    // it is.
    return upper.size() == 1 ? upper[0] : c;
}

// An ideographic or full-width character, which takes its hotkey in parentheses.
bool isWideCharacter(char16_t c)
{
    // Works on single code units: surrogate halves fall in none of the ranges, so characters
    // beyond the basic plane count as narrow.
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6);
}

}

// Hands out the lowest free id, scanning from 0. The destructor of TMenuItem returns the id to the
// pool, and the call throws only when all 65536 ids are taken.
WORD UniqueCommand()
{
    rtl::Assert(commandPool != nullptr, u"The menus unit is not started");
    for (size_t i = 0; i < commandPool->size(); ++i) {
        if (!commandPool->test(i)) {
            commandPool->set(i);
            return WORD(i);
        }
    }
    throw EMenuError(SOutOfResources);
}

const std::vector<TPopupMenu*>& PopupList()
{
    static const std::vector<TPopupMenu*> none;
    // Before start-up or after shut-down, callers get an empty list instead of a null reference.
    return popupList ? *popupList : none;
}

void InitializeMenus()
{
    RegisterMenuClasses();
    commandPool = new std::bitset<65536>();
    popupList = new std::vector<TPopupMenu*>();
    // Every item constructor calls UniqueCommand, and every TPopupMenu registers itself, so this
    // state must exist before the first menu is created.
    itemStack = new TMenuItemStack();
}

void FinalizeMenus()
{
    // Freed in reverse order of creation. The destructors of items and popups check for null, so
    // objects that outlive this call skip the pool and the list.
    delete std::exchange(itemStack, nullptr);
    delete std::exchange(popupList, nullptr);
    delete std::exchange(commandPool, nullptr);
}

void RegisterMenuClasses()
{
    // Registration lets the streaming system create these classes by name when it reads a form.
    rtl::RegisterClasses({ TMenuItem::StaticClassType(), TMainMenu::StaticClassType(), TPopupMenu::StaticClassType() });
}

// ---- TMenuActionLink -------------------------------------------------------------------

namespace {

TCustomAction* customAction(rtl::TBasicAction* action)
{
    // Returns null when the action is not a TCustomAction.
    return dynamic_cast<TCustomAction*>(action);
}

}

void TMenuActionLink::AssignClient(rtl::TObject* AClient)
{
    // A null client is accepted. Any other object that is not a menu item throws.
    FClient = dynamic_cast<TMenuItem*>(AClient);
    if (AClient && !FClient)
        throw rtl::EInvalidCast(u"Invalid class typecast");
}

bool TMenuActionLink::IsAutoCheckLinked()
{
    TCustomAction* action = customAction(FAction);
    // Unlike the other tests, this one does not ask the base link. It holds only while the action
    // is a TCustomAction and both AutoCheck flags are equal.
    return action && FClient->GetAutoCheck() == action->GetAutoCheck();
}

bool TMenuActionLink::IsCaptionLinked()
{
    // Each Is…Linked test holds only while the base link allows the property and the item's
    // current value still equals the action's. Once the item is changed on its own, the action
    // stops overwriting it.
    return TActionLink::IsCaptionLinked() && AnsiSameCaption(FClient->GetCaption(), customAction(FAction)->GetCaption());
}

bool TMenuActionLink::IsCheckedLinked()
{
    return TActionLink::IsCheckedLinked() && FClient->GetChecked() == customAction(FAction)->GetChecked();
}

bool TMenuActionLink::IsEnabledLinked()
{
    return TActionLink::IsEnabledLinked() && FClient->GetEnabled() == customAction(FAction)->GetEnabled();
}

bool TMenuActionLink::IsHelpContextLinked()
{
    return TActionLink::IsHelpContextLinked() && FClient->GetHelpContext() == customAction(FAction)->GetHelpContext();
}

bool TMenuActionLink::IsHintLinked()
{
    return TActionLink::IsHintLinked() && FClient->GetHint() == customAction(FAction)->GetHint();
}

bool TMenuActionLink::IsGroupIndexLinked()
{
    // Only radio items take their group index from an action.
    return FClient->GetRadioItem() && TActionLink::IsGroupIndexLinked()
        && FClient->GetGroupIndex() == customAction(FAction)->GetGroupIndex();
}

bool TMenuActionLink::IsImageIndexLinked()
{
    return TActionLink::IsImageIndexLinked() && FClient->GetImageIndex() == customAction(FAction)->GetImageIndex();
}

bool TMenuActionLink::IsShortCutLinked()
{
    return TActionLink::IsShortCutLinked() && FClient->GetShortCut() == customAction(FAction)->GetShortCut();
}

bool TMenuActionLink::IsVisibleLinked()
{
    return TActionLink::IsVisibleLinked() && FClient->GetVisible() == customAction(FAction)->GetVisible();
}

bool TMenuActionLink::IsOnExecuteLinked()
{
    // OnClick counts as linked only while it is the very handler the action executes.
    return TActionLink::IsOnExecuteLinked() && FClient->GetOnClick() == FAction->GetOnExecute();
}

void TMenuActionLink::SetAutoCheck(bool Value)
{
    // Each setter forwards the action's new value only while the property is still linked.
    if (IsAutoCheckLinked())
        FClient->SetAutoCheck(Value);
}

void TMenuActionLink::SetCaption(const rtl::String& Value)
{
    if (IsCaptionLinked())
        FClient->SetCaption(Value);
}

void TMenuActionLink::SetChecked(bool Value)
{
    if (IsCheckedLinked())
        FClient->SetChecked(Value);
}

void TMenuActionLink::SetEnabled(bool Value)
{
    if (IsEnabledLinked())
        FClient->SetEnabled(Value);
}

void TMenuActionLink::SetHelpContext(int Value)
{
    if (IsHelpContextLinked())
        FClient->SetHelpContext(Value);
}

void TMenuActionLink::SetHint(const rtl::String& Value)
{
    if (IsHintLinked())
        FClient->SetHint(Value);
}

void TMenuActionLink::SetImageIndex(int Value)
{
    if (IsImageIndexLinked())
        FClient->SetImageIndex(Value);
}

void TMenuActionLink::SetShortCut(TShortCut Value)
{
    if (IsShortCutLinked())
        FClient->SetShortCut(Value);
}

void TMenuActionLink::SetVisible(bool Value)
{
    if (IsVisibleLinked())
        FClient->SetVisible(Value);
}

void TMenuActionLink::SetOnExecute(const rtl::TNotifyEvent& Value)
{
    if (IsOnExecuteLinked())
        FClient->SetOnClick(Value);
}

// ---- TMenuItem: life cycle -------------------------------------------------------------

TMenuItem::TMenuItem(rtl::TComponent* AOwner) : TComponent(AOwner)
{
    // Each item takes its command id here, so an item built before InitializeMenus fails the
    // assertion in UniqueCommand.
    FCommand = UniqueCommand();
    FImageChangeLink = new TChangeLink();
    FImageChangeLink->OnChange = rtl::TNotifyEvent(this, &TMenuItem::ImageListChange);
    FDelegate = std::make_unique<TMenuDelegate>(this);
}

TMenuItem::~TMenuItem()
{
    delete std::exchange(FActionLink, nullptr);
    delete std::exchange(FImageChangeLink, nullptr);
    delete std::exchange(FBitmap, nullptr);
    // The id goes back to the pool for reuse, unless the module has already been finalized.
    if (commandPool)
        commandPool->reset(FCommand);
}

void TMenuItem::BeforeDestruction()
{
    // csDestroying is set first. The RebuildHandle calls that follow then return early, and
    // MergeWith refuses this item as a merge target.
    IncludeState(rtl::csDestroying);
    // A shortcut walk that has this item on its stack sees a null entry instead of a freed item.
    if (itemStack)
        itemStack->ClearItem(this);
    if (FParent) {
        // Remove runs Delete on the parent, which rebuilds the parent's native menu and reports
        // the change.
        FParent->Remove(this);
        FParent = nullptr;
    }
    // Each child's own BeforeDestruction removes it from FItems through its parent pointer, so the
    // loop ends once every child is freed.
    while (!FItems.empty())
        rtl::Free(FItems.back());
    // The merged item forgets this one whether or not a native menu was ever made (a
    // main menu's root gives its handle up at every rebuild).
    if (FMerged)
        MergeWith(nullptr);
    if (FHandle)
        DestroyMenu(std::exchange(FHandle, 0));
    // The item this one is merged into loses the merged entries (rebuilt without them).
    if (FMergedWith)
        FMergedWith->MergeWith(nullptr);
    delete std::exchange(FActionLink, nullptr);
    TComponent::BeforeDestruction();
    // The native entries that named the delegate are gone with the handles above.
    FDelegate.reset();
}

// ---- TMenuItem: structure --------------------------------------------------------------

TMenuItem* TMenuItem::Items(int Index) const
{
    // Out-of-range indices throw EMenuError instead of reading past the list.
    if (Index < 0 || Index >= Count())
        throw EMenuError(SMenuIndexError);
    return FItems[size_t(Index)];
}

int TMenuItem::IndexOf(const TMenuItem* Item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), Item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Keeps group indices non-decreasing, which MergedItems relies on. Earlier items with a larger
// group throw, and later items with a smaller one are raised. Example: groups [0,2,5] and a value
// of 3 at position 1 give [0,3,5].
void TMenuItem::VerifyGroupIndex(int Position, uint8_t Value)
{
    for (int i = 0; i < Count(); ++i) {
        TMenuItem* item = FItems[size_t(i)];
        if (i < Position) {
            if (item->FGroupIndex > Value)
                throw EMenuError(SGroupIndexTooLow);
        } else if (item->FGroupIndex < Value) {
            item->FGroupIndex = Value;
        }
    }
}

void TMenuItem::Insert(int Index, TMenuItem* Item)
{
    if (Item->FParent)
        throw EMenuError(SMenuReinserted);
    if (Index < 0 || Index > Count())
        throw EMenuError(SMenuIndexError);
    // The new item takes at least the group index of the item before it, so inserting never breaks
    // the order to its left.
    if (Index > 0 && Item->FGroupIndex < FItems[size_t(Index - 1)]->FGroupIndex)
        Item->FGroupIndex = FItems[size_t(Index - 1)]->FGroupIndex;
    VerifyGroupIndex(Index, Item->FGroupIndex);
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    // Changes in the child now reach this item's SubItemChanged.
    Item->OnChange = TMenuChangeEvent(this, &TMenuItem::SubItemChanged);
    if (FHandle)
        RebuildHandle();
    // Rebuild is requested when the first child arrives, because the entry for this item now needs
    // a submenu.
    MenuChanged(Count() == 1);
}

void TMenuItem::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        throw EMenuError(SMenuIndexError);
    TMenuItem* item = FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
    item->FParent = nullptr;
    // The detached item is not freed. Its owner still holds it, and it may be inserted elsewhere.
    item->OnChange = nullptr;
    if (FHandle)
        RebuildHandle();
    // Rebuild is requested when the last child leaves, because the entry loses its submenu.
    MenuChanged(Count() == 0);
}

void TMenuItem::Add(std::initializer_list<TMenuItem*> AItems)
{
    for (TMenuItem* item : AItems)
        Add(item);
}

void TMenuItem::Remove(TMenuItem* Item)
{
    const int index = IndexOf(Item);
    if (index < 0)
        throw EMenuError(SMenuNotFound);
    Delete(index);
}

void TMenuItem::Clear()
{
    // Each child removes itself from FItems while it is freed, as in BeforeDestruction.
    while (!FItems.empty())
        rtl::Free(FItems.back());
}

TMenuItem* TMenuItem::Find(rtl::StringView ACaption) const
{
    for (TMenuItem* item : FItems) {
        if (AnsiSameCaption(item->FCaption, ACaption))
            return item;
    }
    return nullptr;
}

int TMenuItem::GetMenuIndex() const
{
    return FParent ? FParent->IndexOf(this) : -1;
}

void TMenuItem::SetMenuIndex(int Value)
{
    if (!FParent)
        return;
    TMenuItem* parent = FParent;
    // Out-of-range values are clamped: with four siblings, -5 becomes 0 and 99 becomes 3.
    Value = std::clamp(Value, 0, parent->Count() - 1);
    if (Value == GetMenuIndex())
        return;
    parent->Remove(this);
    // The removal leaves Value at most equal to Count, which Insert accepts. Insert also checks
    // the group order at the new place again.
    parent->Insert(Value, this);
}

namespace {

TMenuItem* newLine(rtl::TComponent* owner)
{
    TMenuItem* line = rtl::New<TMenuItem>(owner);
    // A separator is an item whose caption is "-". The hotkey pass skips that caption.
    line->SetCaption(u"-");
    return line;
}

}

int TMenuItem::InsertNewLineBefore(TMenuItem* AItem)
{
    const int index = IndexOf(AItem);
    if (index < 0)
        throw EMenuError(SMenuNotFound);
    // An existing line just before the item is made visible instead of adding a second one. The
    // result is the index of the line.
    if (index == 0 || !FItems[size_t(index - 1)]->IsLine()) {
        Insert(index, newLine(Owner()));
        return index;
    }
    FItems[size_t(index - 1)]->SetVisible(true);
    return index - 1;
}

int TMenuItem::InsertNewLineAfter(TMenuItem* AItem)
{
    const int index = IndexOf(AItem);
    if (index < 0)
        throw EMenuError(SMenuNotFound);
    if (index == Count() - 1 || !FItems[size_t(index + 1)]->IsLine())
        Insert(index + 1, newLine(Owner()));
    else
        FItems[size_t(index + 1)]->SetVisible(true);
    // Returns the index just after the line. For an item at 3, the line is at 4 and the result is
    // 5.
    return index + 2;
}

int TMenuItem::NewTopLine()
{
    if (Count() > 0)
        return InsertNewLineBefore(FItems.front());
    // With no items, the new line is the only entry, at index 0.
    Add(newLine(Owner()));
    return 0;
}

int TMenuItem::NewBottomLine()
{
    if (Count() > 0)
        return InsertNewLineAfter(FItems.back());
    Add(newLine(Owner()));
    return 0;
}

TMenu* TMenuItem::GetParentMenu() const
{
    const TMenuItem* item = this;
    // Climbs to the root. Only the root of a TMenu has FMenu set, so an item outside any menu gets
    // null.
    while (item->FParent)
        item = item->FParent;
    return item->FMenu;
}

// A merge of two lists, each sorted by group index. For each group, in rising order, the merged
// menu's items replace this item's own items of that group. Example: own groups [0,1,1,3] and
// merged groups [1,2] give own 0, merged 1, merged 2, own 3.
std::vector<TMenuItem*> TMenuItem::MergedItems() const
{
    if (!FMerged)
        return FItems;
    const std::vector<TMenuItem*>& own = FItems;
    const std::vector<TMenuItem*>& merged = FMerged->FItems;
    std::vector<TMenuItem*> result;
    size_t i = 0;
    size_t j = 0;
    while (i < own.size() || j < merged.size()) {
        // 255 is the largest group index, so an exhausted own list never wins the minimum against
        // a merged item.
        uint8_t group = 255;
        if (i < own.size())
            group = own[i]->FGroupIndex;
        if (j < merged.size())
            group = std::min(group, merged[j]->FGroupIndex);
        if (j < merged.size() && merged[j]->FGroupIndex == group) {
            // The merged menu's items replace the own items of their group.
            while (i < own.size() && own[i]->FGroupIndex == group)
                ++i;
            while (j < merged.size() && merged[j]->FGroupIndex == group)
                result.push_back(merged[j++]);
        } else {
            while (i < own.size() && own[i]->FGroupIndex == group)
                result.push_back(own[i++]);
        }
    }
    return result;
}

void TMenuItem::MergeWith(TMenuItem* Menu)
{
    if (Menu == FMerged)
        return;
    // A menu that is being destroyed is refused, so no merge points at an item that is about to be
    // freed.
    if (Menu && (Menu->ComponentState() & rtl::csDestroying))
        return;
    if (FMerged) {
        FMerged->RemoveFreeNotification(this);
        // The previous merged item stops pointing back and stops notifying this item about its
        // destruction.
        FMerged->FMergedWith = nullptr;
    }
    FMerged = Menu;
    if (Menu) {
        Menu->FMergedWith = this;
        // The free notification reaches Notification on removal, which undoes the merge.
        Menu->FreeNotification(this);
    }
    RebuildHandle();
}

// ---- TMenuItem: hotkeys and separators -------------------------------------------------

bool TMenuItem::IsAutoHotkeys() const
{
    const TMenuItem* item = this;
    // maParent defers to the parent. A root left at maParent counts as manual, but TMenu sets its
    // root to maAutomatic.
    while (item->FAutoHotkeys == TMenuItemAutoFlag::maParent && item->FParent)
        item = item->FParent;
    return item->FAutoHotkeys == TMenuItemAutoFlag::maAutomatic;
}

bool TMenuItem::IsAutoLineReduction() const
{
    const TMenuItem* item = this;
    while (item->FAutoLineReduction == TMenuItemAutoFlag::maParent && item->FParent)
        item = item->FParent;
    return item->FAutoLineReduction == TMenuItemAutoFlag::maAutomatic;
}

namespace {

// One round's caption for an item: the first character that is still a candidate gets
// the marker. False when none is.
bool serveHotkey(const rtl::String& caption, rtl::String& candidates, rtl::String& result)
{
    for (size_t i = 0; i < caption.size(); ++i) {
        const char16_t c = caption[i];
        // A surrogate pair is skipped as a whole and never receives the marker.
        if (rtl::IsHighSurrogate(c)) {
            ++i;
            continue;
        }
        const size_t at = candidates.find(upperUnit(c));
        if (at == rtl::String::npos)
            continue;
        const char16_t upper = candidates[at];
        // The candidate is used up even when the marker goes into parentheses.
        candidates.erase(at, 1);
        const bool wide = rtl::SysLocaleFarEast()
            && std::any_of(caption.begin(), caption.end(), [](char16_t u) { return isWideCharacter(u); });
        if (!wide) {
            result = caption.substr(0, i) + u"&" + caption.substr(i);
        } else {
            const rtl::String marker = rtl::String(u"(&") + upper + u")";
            // For a wide caption that ends in "...", the marker goes before the dots. If 'F' is
            // served, the caption becomes its text without the dots, then "(&F)...".
            const bool dots = caption.size() >= 3 && caption.compare(caption.size() - 3, 3, u"...") == 0;
            result = dots ? caption.substr(0, caption.size() - 3) + marker + u"..." : caption + marker;
        }
        return true;
    }
    return false;
}

bool internalRethinkHotkeys(TMenuItem& parent, std::vector<TMenuItem*>& items, bool designing, bool force,
                            const std::function<void(TMenuItem*, const rtl::String&)>& setCaption)
{
    // Only runs when forced, or when the parent resolves to automatic hotkeys outside the
    // designer.
    if (!force && (!parent.IsAutoHotkeys() || designing))
        return false;
    rtl::String candidates = kHotkeyCandidates;
    const rtl::StringView allCandidates = kHotkeyCandidates;
    struct TNeed {
        TMenuItem* Item;
        rtl::String Caption;
    };
    std::vector<TNeed> base;
    // First pass: a visible caption keeps a marker whose key is still free and removes that key
    // from the candidates. A marker on a key that an earlier item already took is stripped and
    // queued for a new one. Captions without a marker are queued stripped.
    for (TMenuItem* item : items) {
        const rtl::String& caption = item->GetCaption();
        if (!item->GetVisible() || caption.empty() || caption == u"-")
            continue;
        const rtl::String hotkey = GetHotkey(caption);
        if (hotkey.empty()) {
            base.push_back({ item, StripHotkey(caption) });
            continue;
        }
        const char16_t key = upperUnit(hotkey[0]);
        const size_t at = candidates.find(key);
        if (at != rtl::String::npos) {
            candidates.erase(at, 1);
        } else if (allCandidates.find(key) != rtl::StringView::npos) {
            // Taken by an earlier item: this one loses its marker and needs a new one.
            const rtl::String stripped = StripHotkey(caption);
            setCaption(item, stripped);
            base.push_back({ item, stripped });
        }
    }
    if (base.empty())
        return false;

    std::vector<TNeed> kept;
    std::vector<bool> keptServed;
    size_t keptCount = 0;
    // At most one round per queued item. Each round serves the queue from last to first, with
    // fresh copies of the free candidates, and the round that serves the most items is kept.
    for (size_t round = 0; round < base.size(); ++round) {
        rtl::String roundCandidates = candidates;
        std::vector<rtl::String> captions(base.size());
        std::vector<bool> served(base.size(), false);
        size_t count = 0;
        // Example with captions "B", "AB" and "A": going backwards, "A" takes A, "AB" takes B, and
        // "B" finds nothing. Two items are served, the served ones move ahead, and in the next
        // round "B" picks first.
        for (size_t i = base.size(); i-- > 0;) {
            if (serveHotkey(base[i].Caption, roundCandidates, captions[i])) {
                served[i] = true;
                ++count;
            }
        }
        if (count > keptCount) {
            keptCount = count;
            kept = base;
            for (size_t i = 0; i < base.size(); ++i) {
                if (served[i])
                    kept[i].Caption = captions[i];
            }
            keptServed = served;
        }
        if (count == base.size())
            break;
        // Served items move to the front and unserved ones to the back, so the backward walk lets
        // the unserved items choose first next round.
        std::vector<TNeed> next;
        for (size_t i = 0; i < base.size(); ++i) {
            if (served[i])
                next.push_back(base[i]);
        }
        for (size_t i = 0; i < base.size(); ++i) {
            if (!served[i])
                next.push_back(base[i]);
        }
        base = std::move(next);
    }
    // Only the items served in the best round get new captions. The others keep their stripped or
    // unmarked captions.
    for (size_t i = 0; i < kept.size(); ++i) {
        if (keptServed[i])
            setCaption(kept[i].Item, kept[i].Caption);
    }
    return keptCount > 0;
}

// Three passes. Leading lines are hidden up to the first visible item, and in each run of lines in
// the middle only the last is kept, shown again if it was hidden. Trailing lines are hidden.
// Example: [-, A, -, -, B hidden, C, -] shows A, the second line and C.
bool internalRethinkLines(TMenuItem& parent, std::vector<TMenuItem*>& items, bool designing, bool force,
                          const std::function<void(TMenuItem*, bool)>& setVisible)
{
    if (!force && (!parent.IsAutoLineReduction() || designing))
        return false;
    bool changed = false;
    auto hide = [&](TMenuItem* item) {
        if (item->GetVisible()) {
            setVisible(item, false);
            changed = true;
        }
    };
    size_t i = 0;
    for (; i < items.size(); ++i) {
        if (items[i]->IsLine())
            hide(items[i]);
        else if (items[i]->GetVisible())
            break;
    }
    TMenuItem* lastLine = nullptr;
    for (; i < items.size(); ++i) {
        TMenuItem* item = items[i];
        if (item->IsLine()) {
            if (lastLine)
                hide(lastLine);
            lastLine = item;
        } else if (item->GetVisible()) {
            // A hidden item between two lines does not count, so lines on both sides of it form
            // one run.
            if (lastLine && !lastLine->GetVisible()) {
                setVisible(lastLine, true);
                changed = true;
            }
            lastLine = nullptr;
        }
    }
    for (size_t j = items.size(); j-- > 0;) {
        if (items[j]->IsLine())
            hide(items[j]);
        else if (items[j]->GetVisible())
            break;
    }
    return changed;
}

}

void TMenuItem::RethinkCaptions(bool Designing)
{
    // The fields are written directly, without MenuChanged. PopulateMenu calls this while it fills
    // a native menu.
    internalRethinkHotkeys(*this, FItems, Designing, false,
                           [](TMenuItem* item, const rtl::String& caption) { item->FCaption = caption; });
    internalRethinkLines(*this, FItems, Designing, false, [](TMenuItem* item, bool visible) { item->FVisible = visible; });
}

bool TMenuItem::RethinkHotkeys()
{
    const bool designing = ComponentState() & rtl::csDesigning;
    const bool result = internalRethinkHotkeys(*this, FItems, designing, false,
                                               [](TMenuItem* item, const rtl::String& caption) { item->FCaption = caption; });
    // The public variants report a change with rebuild, so native menus show the new captions or
    // lines.
    if (result)
        MenuChanged(true);
    return result;
}

bool TMenuItem::RethinkLines()
{
    const bool designing = ComponentState() & rtl::csDesigning;
    const bool result = internalRethinkLines(*this, FItems, designing, false,
                                             [](TMenuItem* item, bool visible) { item->FVisible = visible; });
    if (result)
        MenuChanged(true);
    return result;
}

// ---- TMenuItem: changes and clicks -----------------------------------------------------

void TMenuItem::DrawItem(TCustomCanvas* ACanvas, const rtl::TRect& ARect, bool Selected)
{
    if (FOnDrawItem)
        FOnDrawItem(this, ACanvas, ARect, Selected);
}

void TMenuItem::MenuChanged(bool Rebuild)
{
    // The root of a TMenu reports a null source. TMainMenu::MenuChanged then sends CM_MENUCHANGED
    // to its window.
    TMenuItem* source = (!FParent && FMenu) ? nullptr : this;
    if (OnChange)
        OnChange(this, source, Rebuild);
}

void TMenuItem::SubItemChanged(rtl::TObject*, TMenuItem* Source, bool Rebuild)
{
    // Only an item with a native menu or a merge is rebuilt. The ancestors are told without
    // rebuild, because their entries stay.
    if (Rebuild && (FHandle || FMerged))
        RebuildHandle();
    if (FParent)
        FParent->SubItemChanged(this, Source, false);
    else if (auto* mainMenu = dynamic_cast<TMainMenu*>(FMenu))
        mainMenu->MenuChanged(nullptr, nullptr, false);
}

void TMenuItem::InitiateAction()
{
    if (FActionLink)
        FActionLink->Update();
}

void TMenuItem::Click()
{
    if (!FEnabled)
        return;
    // AutoCheck toggles the check itself, unless a linked action handles the auto-check.
    if (FAutoCheck && (!FActionLink || !FActionLink->IsAutoCheckLinked()))
        SetChecked(!FChecked);
    rtl::TBasicAction* action = GetAction();
    // An OnClick that differs from the action's OnExecute wins. Otherwise the action executes
    // outside the designer, and the plain OnClick runs last.
    if (FOnClick && action && !(FOnClick == action->GetOnExecute()))
        FOnClick(this);
    else if (!(ComponentState() & rtl::csDesigning) && FActionLink)
        FActionLink->Execute(this);
    else if (FOnClick)
        FOnClick(this);
}

// ---- TMenuItem: properties -------------------------------------------------------------

void TMenuItem::SetCaption(const rtl::String& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    // Each property setter ignores an equal value and reports a change with rebuild, so the native
    // entry is built again.
    MenuChanged(true);
}

void TMenuItem::TurnSiblingsOff()
{
    if (!FParent)
        return;
    // Walks a copy of the siblings, so a handler reached through MenuChanged may change the list
    // without disturbing the walk.
    for (TMenuItem* item : std::vector(FParent->FItems)) {
        if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex)
            item->SetChecked(false);
    }
}

void TMenuItem::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    // GetHandle creates and fills the parent's native menu if it has none yet. The checkmark is
    // then set by command id.
    if (FParent && !(ComponentState() & rtl::csReading))
        CheckMenuItem(FParent->GetHandle(), FCommand, Value ? MF_CHECKED : MF_UNCHECKED);
    // Checking a radio item unchecks the other radio items of its group under the same parent.
    if (Value && FRadioItem)
        TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    // An item with sub-items, or one in a merged parent, needs its menu rebuilt. Any other item
    // only has its native entry toggled, without rebuild.
    if (Count() > 0 || (FParent && FParent->FMerged)) {
        MenuChanged(true);
        return;
    }
    if (FParent && !(ComponentState() & rtl::csReading))
        EnableMenuItem(FParent->GetHandle(), FCommand, Value ? MF_ENABLED : (MF_DISABLED | MF_GRAYED));
    MenuChanged(false);
}

void TMenuItem::SetDefault(bool Value)
{
    if (Value == FDefault)
        return;
    if (Value && FParent) {
        // At most one default per parent. The other flags are cleared directly and send no notice
        // of their own.
        for (TMenuItem* item : FParent->FItems)
            item->FDefault = false;
    }
    FDefault = Value;
    MenuChanged(true);
}

void TMenuItem::SetAutoHotkeys(TMenuItemAutoFlag Value)
{
    if (Value == FAutoHotkeys)
        return;
    FAutoHotkeys = Value;
    MenuChanged(true);
}

void TMenuItem::SetAutoLineReduction(TMenuItemAutoFlag Value)
{
    if (Value == FAutoLineReduction)
        return;
    FAutoLineReduction = Value;
    MenuChanged(true);
}

void TMenuItem::SetRadioItem(bool Value)
{
    if (Value == FRadioItem)
        return;
    FRadioItem = Value;
    if (FChecked && FRadioItem)
        TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    MenuChanged(true);
}

void TMenuItem::SetGroupIndex(uint8_t Value)
{
    if (Value == FGroupIndex)
        return;
    // The group order is checked at the item's position before the change, so an invalid value
    // throws and leaves the field unchanged.
    if (FParent)
        FParent->VerifyGroupIndex(FParent->IndexOf(this), Value);
    FGroupIndex = Value;
    if (FChecked && FRadioItem)
        TurnSiblingsOff();
    MenuChanged(true);
}

void TMenuItem::SetImageIndex(int Value)
{
    if (Value == FImageIndex)
        return;
    FImageIndex = Value;
    MenuChanged(true);
}

void TMenuItem::SetBreak(TMenuBreak Value)
{
    if (Value == FBreak)
        return;
    FBreak = Value;
    MenuChanged(true);
}

TBitmap* TMenuItem::GetBitmap()
{
    // Created on first request, so GetBitmap never returns null. HasBitmap creates nothing.
    if (!FBitmap)
        FBitmap = new TBitmap();
    return FBitmap;
}

void TMenuItem::SetBitmap(TBitmap* Value)
{
    GetBitmap()->Assign(Value);
    MenuChanged(true);
}

bool TMenuItem::HasBitmap() const
{
    return FBitmap && !FBitmap->GetEmpty();
}

TShortCut TMenuItem::GetShortCut() const
{
    // FShortCut holds the exchanged form, and FindItem compares against that stored form. The
    // getter returns the caller's form: a shortcut set with scCtrl reads back with scCtrl.
    return swapCtrlCommand(FShortCut);
}

void TMenuItem::SetShortCut(TShortCut Value)
{
    Value = swapCtrlCommand(Value);
    if (Value == FShortCut)
        return;
    FShortCut = Value;
    MenuChanged(true);
}

void TMenuItem::SetAutoCheck(bool Value)
{
    if (Value == FAutoCheck)
        return;
    FAutoCheck = Value;
    MenuChanged(true);
}

void TMenuItem::SetSubMenuImages(TCustomImageList* Value)
{
    // The change link moves from the old list to the new one, so only the current list triggers
    // UpdateItems.
    if (FSubMenuImages)
        FSubMenuImages->UnRegisterChanges(FImageChangeLink);
    FSubMenuImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageChangeLink);
        Value->FreeNotification(this);
    }
    UpdateItems();
}

void TMenuItem::ImageListChange(rtl::TObject* Sender)
{
    if (Sender == FSubMenuImages)
        UpdateItems();
}

void TMenuItem::UpdateItems()
{
    // The entries show the images: refill the native menu.
    if (FHandle)
        RebuildHandle();
}

TCustomImageList* TMenuItem::GetImageList() const
{
    // Starts at the parent, because an item's own SubMenuImages serve its children and not itself.
    // The nearest ancestor's list wins, then the menu's Images.
    for (const TMenuItem* item = FParent; item; item = item->FParent) {
        if (item->FSubMenuImages)
            return item->FSubMenuImages;
    }
    TMenu* menu = GetParentMenu();
    return menu ? menu->GetImages() : nullptr;
}

rtl::TBasicAction* TMenuItem::GetAction() const
{
    return FActionLink ? FActionLink->GetAction() : nullptr;
}

void TMenuItem::SetAction(rtl::TBasicAction* Value)
{
    // rtl::SetClientAction receives the factory for the link and a callback that copies the
    // action's properties onto the item.
    rtl::SetClientAction(*this, FActionLink, Value, rtl::TNotifyEvent(this, &TMenuItem::DoActionChange),
        [this] { return new TMenuActionLink(this); },
        [&](bool checkDefaults) { ActionChange(Value, checkDefaults); });
}

void TMenuItem::DoActionChange(rtl::TObject* Sender)
{
    if (Sender == GetAction())
        ActionChange(Sender, false);
}

void TMenuItem::ActionChange(rtl::TObject* Sender, bool CheckDefaults)
{
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    if (!action)
        return;
    // With CheckDefaults, as from Loaded, only properties still at their defaults take the
    // action's values. For example, a non-empty caption or an already cleared Enabled is kept.
    if (!CheckDefaults || !FAutoCheck)
        SetAutoCheck(action->GetAutoCheck());
    if (!CheckDefaults || FCaption.empty())
        SetCaption(action->GetCaption());
    if (!CheckDefaults || !FChecked)
        SetChecked(action->GetChecked());
    if (!CheckDefaults || FEnabled)
        SetEnabled(action->GetEnabled());
    if (!CheckDefaults || FHelpContext == 0)
        SetHelpContext(action->GetHelpContext());
    if (!CheckDefaults || FHint.empty())
        SetHint(action->GetHint());
    if (FRadioItem && (!CheckDefaults || FGroupIndex == 0))
        SetGroupIndex(uint8_t(action->GetGroupIndex()));
    if (!CheckDefaults || FImageIndex == -1)
        SetImageIndex(action->GetImageIndex());
    if (!CheckDefaults || FShortCut == 0)
        SetShortCut(action->GetShortCut());
    if (!CheckDefaults || FVisible)
        SetVisible(action->GetVisible());
    if (!CheckDefaults || !FOnClick)
        SetOnClick(action->GetOnExecute());
}

// ---- TMenuItem: streaming --------------------------------------------------------------

bool TMenuItem::IsLinked(bool (TMenuActionLink::*test)()) const
{
    return FActionLink && (FActionLink->*test)();
}

void TMenuItem::Publish(rtl::TClassBuilder& builder)
{
    using T = TMenuItem;
    static const rtl::TTypeInfo autoFlag = rtl::TTypeInfo::Enumeration(u"TMenuItemAutoFlag", { u"maAutomatic", u"maManual", u"maParent" });
    static const rtl::TTypeInfo menuBreak = rtl::TTypeInfo::Enumeration(u"TMenuBreak", { u"mbNone", u"mbBreak", u"mbBarBreak" });
    // A property whose Stored test is false, because it is linked to an action, is not written.
    // The action supplies it again after loading.
    builder.Factory(rtl::ComponentFactory<TMenuItem>);
    builder.Object(u"Action", &T::GetAction, &T::SetAction);
    builder.Boolean(u"AutoCheck", &T::GetAutoCheck, &T::SetAutoCheck).Default(0);
    builder.Enumeration(u"AutoHotkeys", autoFlag, &T::GetAutoHotkeys, &T::SetAutoHotkeys).Default(int(TMenuItemAutoFlag::maParent));
    builder.Enumeration(u"AutoLineReduction", autoFlag, &T::GetAutoLineReduction, &T::SetAutoLineReduction)
        .Default(int(TMenuItemAutoFlag::maParent));
    builder.Object(u"Bitmap", &T::GetBitmap, &T::SetBitmap)
        .Stored([](const rtl::TObject* o) { return static_cast<const T*>(o)->HasBitmap(); });
    builder.Enumeration(u"Break", menuBreak, &T::GetBreak, &T::SetBreak).Default(int(TMenuBreak::mbNone));
    builder.Text(u"Caption", &T::GetCaption, &T::SetCaption)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsCaptionLinked); });
    builder.Boolean(u"Checked", &T::GetChecked, &T::SetChecked).Default(0)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsCheckedLinked); });
    builder.Object(u"SubMenuImages", &T::GetSubMenuImages, &T::SetSubMenuImages);
    builder.Boolean(u"Default", &T::GetDefault, &T::SetDefault).Default(0);
    builder.Boolean(u"Enabled", &T::GetEnabled, &T::SetEnabled).Default(1)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsEnabledLinked); });
    builder.Integer(u"GroupIndex", &T::GetGroupIndex, &T::SetGroupIndex).Default(0);
    builder.Integer(u"HelpContext", &T::GetHelpContext, &T::SetHelpContext).Default(0)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsHelpContextLinked); });
    builder.Text(u"Hint", &T::GetHint, &T::SetHint)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsHintLinked); });
    builder.Integer(u"ImageIndex", &T::GetImageIndex, &T::SetImageIndex).Default(-1)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsImageIndexLinked); });
    builder.Boolean(u"RadioItem", &T::GetRadioItem, &T::SetRadioItem).Default(0);
    // Written and read through GetShortCut and SetShortCut, so the stream holds the caller's form
    // and reading exchanges it back.
    builder.Integer(u"ShortCut", &T::GetShortCut, &T::SetShortCut).Default(0)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsShortCutLinked); });
    builder.Boolean(u"Visible", &T::GetVisible, &T::SetVisible).Default(1)
        .Stored([](const rtl::TObject* o) { return !static_cast<const T*>(o)->IsLinked(&TMenuActionLink::IsVisibleLinked); });
    builder.Event(u"OnClick", &T::GetOnClick, &T::SetOnClick);
    builder.Event(u"OnDrawItem", &T::GetOnDrawItem, &T::SetOnDrawItem);
    builder.Event(u"OnAdvancedDrawItem", &T::GetOnAdvancedDrawItem, &T::SetOnAdvancedDrawItem);
}

void TMenuItem::DefineProperties(rtl::TFiler& Filer)
{
    TComponent::DefineProperties(Filer);
    // A form resource's shortcut text means Ctrl as its own Ctrl: read as such, it takes
    // the setter's exchange once, so "Ctrl+S" answers to this platform's Ctrl+S.
    Filer.DefineProperty(
        u"ShortCutText", [this](rtl::TReader& reader) { SetShortCut(swapCtrlCommand(TextToShortCut(reader.ReadString()))); },
        nullptr, false);
}

void TMenuItem::Loaded()
{
    TComponent::Loaded();
    // An action linked during streaming fills only the properties the stream left at their
    // defaults.
    if (rtl::TBasicAction* action = GetAction())
        ActionChange(action, true);
    // Performs the rebuild that RebuildHandle put off while reading.
    if (FStreamedRebuild) {
        FStreamedRebuild = false;
        RebuildHandle();
    }
}

void TMenuItem::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != rtl::TOperation::opRemove)
        return;
    // Each component that is going away is let go of, so no pointer to it remains.
    if (FActionLink && AComponent == GetAction())
        SetAction(nullptr);
    if (AComponent == FSubMenuImages)
        SetSubMenuImages(nullptr);
    if (AComponent == FMerged)
        MergeWith(nullptr);
}

void TMenuItem::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent*)
{
    // Walks a copy, so a callback that moves or frees children does not disturb the walk.
    for (TMenuItem* item : std::vector(FItems))
        Proc(item);
}

rtl::TComponent* TMenuItem::GetParentComponent() const
{
    // Top-level items report the menu as their parent, so streams nest them under the menu
    // component rather than its root item.
    if (FParent && FParent->FMenu)
        return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(rtl::TComponent* Value)
{
    if (FParent)
        FParent->Remove(this);
    // Adding to the menu's root or to an item goes through Add, which reaches Insert and its group
    // checks.
    if (auto* menu = dynamic_cast<TMenu*>(Value))
        menu->GetItems()->Add(this);
    else if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
}

void TMenuItem::SetChildOrder(rtl::TComponent* Child, int Order)
{
    if (auto* item = dynamic_cast<TMenuItem*>(Child))
        item->SetMenuIndex(Order);
}

// ---- TMenu -----------------------------------------------------------------------------

namespace {

const rtl::TTypeInfo& typeInfoBiDiMode()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TBiDiMode",
        { u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly" });
    return type;
}

const rtl::TTypeInfo& typeInfoAutoFlag()
{
    static const rtl::TTypeInfo type = rtl::TTypeInfo::Enumeration(u"TMenuItemAutoFlag", { u"maAutomatic", u"maManual", u"maParent" });
    return type;
}

template <class T>
void publishMenu(rtl::TClassBuilder& builder)
{
    // Menus publish maAutomatic defaults, matching the flags that AfterConstruction gives the
    // root.
    builder.Enumeration(u"AutoHotkeys", typeInfoAutoFlag(), &T::GetAutoHotkeys, &T::SetAutoHotkeys)
        .Default(int(TMenuItemAutoFlag::maAutomatic));
    builder.Enumeration(u"AutoLineReduction", typeInfoAutoFlag(), &T::GetAutoLineReduction, &T::SetAutoLineReduction)
        .Default(int(TMenuItemAutoFlag::maAutomatic));
    builder.Enumeration(u"BiDiMode", typeInfoBiDiMode(), &T::GetBiDiMode, &T::SetBiDiMode);
    builder.Object(u"Images", &T::GetImages, &T::SetImages);
    builder.Boolean(u"OwnerDraw", &T::GetOwnerDraw, &T::SetOwnerDraw).Default(0);
    builder.Boolean(u"ParentBiDiMode", &T::GetParentBiDiMode, &T::SetParentBiDiMode).Default(1);
    builder.Event(u"OnChange", &T::GetOnChange, &T::SetOnChange);
}

}

void TMenu::Publish(rtl::TClassBuilder&) { }

TMenu::TMenu(rtl::TComponent* AOwner) : TComponent(AOwner)
{
    FImageChangeLink = new TChangeLink();
    FImageChangeLink->OnChange = rtl::TNotifyEvent(this, &TMenu::ImageListChange);
}

void TMenu::AfterConstruction()
{
    TComponent::AfterConstruction();
    // The root is owned by the menu. Its FMenu marks it as a root for GetParentMenu and
    // MenuChanged, and its changes go to this menu's MenuChanged.
    FItems = rtl::New<TMenuItem>(this);
    FItems->FMenu = this;
    FItems->OnChange = TMenuChangeEvent(this, &TMenu::MenuChanged);
    FItems->FAutoHotkeys = TMenuItemAutoFlag::maAutomatic;
    FItems->FAutoLineReduction = TMenuItemAutoFlag::maAutomatic;
}

TMenu::~TMenu()
{
    delete std::exchange(FImageChangeLink, nullptr);
}

void TMenu::BeforeDestruction()
{
    IncludeState(rtl::csDestroying);
    // The image list is dropped while the items still exist, so its change link is unregistered
    // before they are freed.
    SetImages(nullptr);
    TComponent::BeforeDestruction();   // frees the root item and with it the items
    FItems = nullptr;
}

HMENU TMenu::GetHandle()
{
    return FItems->GetHandle();
}

void TMenu::DoChange(TMenuItem* Source, bool Rebuild)
{
    if (FOnChange)
        FOnChange(this, Source, Rebuild);
}

void TMenu::MenuChanged(rtl::TObject*, TMenuItem* Source, bool Rebuild)
{
    // No notices while loading or destroying. Loaded sends one once streaming ends.
    if (ComponentState() & (rtl::csLoading | rtl::csDestroying))
        return;
    DoChange(Source, Rebuild);
}

void TMenu::Loaded()
{
    TComponent::Loaded();
    MenuChanged(this, nullptr, false);
}

bool TMenu::DispatchCommand(WORD ACommand)
{
    TMenuItem* item = FindItem(ACommand, TFindItemKind::fkCommand);
    if (!item)
        return false;
    item->Click();
    return true;
}

TMenuItem* TMenu::FindItem(uintptr_t Value, TFindItemKind Kind)
{
    // Depth-first in merged order, each item before its children. The first match wins, and the
    // std::function lets the lambda call itself.
    std::function<TMenuItem*(TMenuItem&)> search = [&](TMenuItem& parent) -> TMenuItem* {
        for (TMenuItem* item : parent.MergedItems()) {
            bool found = false;
            switch (Kind) {
            case TFindItemKind::fkCommand: found = item->FCommand == Value; break;
            // Items without a handle are skipped, so a Value of 0 cannot match every such item.
            case TFindItemKind::fkHandle: found = item->FHandle != 0 && uintptr_t(item->FHandle) == Value; break;
            case TFindItemKind::fkShortCut: found = item->FShortCut == Value; break;
            }
            if (found)
                return item;
            if (TMenuItem* below = search(*item))
                return below;
        }
        return nullptr;
    };
    return search(*FItems);
}

int TMenu::GetHelpContext(uintptr_t Value, bool ByCommand)
{
    // The root of a popup menu is not among the items FindItem visits, so its handle is checked
    // first.
    if (!ByCommand && dynamic_cast<TPopupMenu*>(this) && FItems->FHandle && uintptr_t(FItems->FHandle) == Value)
        return FItems->FHelpContext;
    TMenuItem* item = FindItem(Value, ByCommand ? TFindItemKind::fkCommand : TFindItemKind::fkHandle);
    // Falls back to the nearest ancestor with a non-zero help context, up to the root, and to 0
    // when there is none.
    while (item && item->FHelpContext == 0)
        item = item->FParent;
    return item ? item->FHelpContext : 0;
}

bool TMenu::IsShortCut(TWMKey& Message)
{
    const TShortCut shortCut = ShortCutFromMessage(Message);
    // A key without a code names no shortcut (every item without one would match).
    if ((shortCut & 0xFF) == 0)
        return false;
    // The root's entry turns null if the whole menu is freed during the walk. The function then
    // stops and reports the key as handled.
    const TStackEntry root(FItems);
    const bool designing = ComponentState() & rtl::csDesigning;
    TMenuItem* found = nullptr;
    bool moved = false;
    // Updating actions may move the shortcut or free the item that had it. In either case the
    // search starts again.
    do {
        moved = false;
        found = nullptr;
        try {
            found = FindItem(shortCut, TFindItemKind::fkShortCut);
            if (!found)
                break;
            // Every item of the path stays on the stack while actions update: an update
            // may free any of them, and the walk then sees an empty entry.
            std::vector<TMenuItem*> path;
            // The path runs from the top-level item down to the found one, leaving out the root.
            for (TMenuItem* item = found; item && item != FItems; item = item->FParent)
                path.push_back(item);
            std::reverse(path.begin(), path.end());
            std::vector<std::unique_ptr<TStackEntry>> entries;
            for (TMenuItem* item : path)
                entries.push_back(std::make_unique<TStackEntry>(item));
            const TStackEntry& owner = *entries.back();
            // At each level a disabled item ends the walk. Outside the designer, the sub-items'
            // actions update first, which may change the items further down.
            for (const auto& entry : entries) {
                TMenuItem* item = entry->Item();
                if (!item || !item->FEnabled)
                    break;
                if (!designing) {
                    std::vector<std::unique_ptr<TStackEntry>> subs;
                    for (TMenuItem* sub : item->FItems)
                        subs.push_back(std::make_unique<TStackEntry>(sub));
                    for (const auto& sub : subs) {
                        if (!root.Item())
                            break;
                        if (TMenuItem* alive = sub->Item())
                            alive->InitiateAction();
                    }
                    while (!subs.empty())
                        subs.pop_back();   // the last pushed goes first
                }
                if (!root.Item())
                    break;
                if (!owner.Item() || owner.Item()->FShortCut != shortCut) {
                    moved = true;
                    break;
                }
            }
            while (!entries.empty())
                entries.pop_back();
        } catch (...) {
            // The exception is reported to the application. The loop then ends unless an earlier
            // pass had already found that the shortcut moved.
            fmx::Application().HandleException(this);
        }
    } while (root.Item() && moved);
    // The result says only whether a shortcut matched or the menu went away; nothing is clicked
    // here.
    return !root.Item() || found != nullptr;
}

bool TMenu::UpdateImage()
{
    // A text snapshot of the top-level entries: each entry's text, then '$' when disabled, '#'
    // when grayed, then ';'. Example: "File" enabled and "Edit" disabled and grayed give
    // "File;Edit$#;". It is capped at 507 units.
    rtl::String image;
    const HMENU handle = GetHandle();
    const int count = GetMenuItemCount(handle);
    char16_t title[256];
    for (int i = 0; i < count && image.size() < 507; ++i) {
        const int length = GetMenuStringW(handle, UINT(i), title, 256, MF_BYPOSITION);
        image.append(title, size_t(std::max(length, 0)));
        const UINT state = GetMenuState(handle, UINT(i), MF_BYPOSITION);
        if (state & MF_DISABLED)
            image += u'$';
        if (state & MF_GRAYED)
            image += u'#';
        image += u';';
    }
    if (image.size() > 507)
        image.resize(507);
    // An empty previous snapshot always counts as changed, so the first call reports a change.
    if (image == FMenuImage && !FMenuImage.empty())
        return false;
    FMenuImage = image;
    return true;
}

void TMenu::SetWindowHandle(HWND Value)
{
    FWindowHandle = Value;
    UpdateImage();
    if (rtl::SysLocaleMiddleEast() && Value)
        SetBiDiMode(FBiDiMode);
}

bool TMenu::IsRightToLeft() const
{
    return rtl::SysLocaleMiddleEast() && FBiDiMode != TBiDiMode::bdLeftToRight;
}

void TMenu::ParentBiDiModeChanged(rtl::TObject* AControl)
{
    if (!FParentBiDiMode)
        return;
    // SetBiDiMode clears FParentBiDiMode, so the flag is set again to keep following the parent
    // control.
    if (auto* control = dynamic_cast<TVclControl*>(AControl)) {
        SetBiDiMode(control->GetBiDiMode());
        FParentBiDiMode = true;
    }
}

void TMenu::SetBiDiMode(TBiDiMode Value)
{
    if (Value == FBiDiMode)
        return;
    FBiDiMode = Value;
    // Setting a mode directly stops following the parent.
    FParentBiDiMode = false;
    // The entries carry right-to-left flags, so a native menu that exists is refilled.
    if (FItems && FItems->HandleAllocated())
        FItems->RebuildHandle();
}

void TMenu::SetParentBiDiMode(bool Value)
{
    FParentBiDiMode = Value;
}

void TMenu::SetOwnerDraw(bool Value)
{
    if (Value == FOwnerDraw)
        return;
    FOwnerDraw = Value;
    UpdateItems();
}

void TMenu::SetImages(TCustomImageList* Value)
{
    if (FImages)
        FImages->UnRegisterChanges(FImageChangeLink);
    FImages = Value;
    if (Value) {
        Value->RegisterChanges(FImageChangeLink);
        Value->FreeNotification(this);
    }
    UpdateItems();
}

void TMenu::ImageListChange(rtl::TObject* Sender)
{
    if (Sender == FImages)
        UpdateItems();
}

void TMenu::UpdateItems()
{
    // Only a native menu that already exists is refilled. The next GetHandle builds the rest.
    if (FItems && FItems->HandleAllocated() && !(ComponentState() & rtl::csDestroying))
        FItems->RebuildHandle();
}

void TMenu::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == rtl::TOperation::opRemove && AComponent == FImages)
        SetImages(nullptr);
}

void TMenu::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root)
{
    if (FItems)
        FItems->GetChildren(Proc, Root);
}

void TMenu::SetChildOrder(rtl::TComponent* Child, int Order)
{
    if (FItems)
        FItems->SetChildOrder(Child, Order);
}

// ---- TMainMenu -------------------------------------------------------------------------

void TMainMenu::Publish(rtl::TClassBuilder& builder)
{
    builder.Factory(rtl::ComponentFactory<TMainMenu>);
    publishMenu<TMainMenu>(builder);
    builder.Boolean(u"AutoMerge", &TMainMenu::GetAutoMerge, &TMainMenu::SetAutoMerge).Default(0);
}

HMENU TMainMenu::GetHandle()
{
    // When FOle2Menu is set, that handle replaces the menu's own.
    return FOle2Menu ? FOle2Menu : TMenu::GetHandle();
}

void TMainMenu::MenuChanged(rtl::TObject* Sender, TMenuItem* Source, bool Rebuild)
{
    // With a window, the snapshot is refreshed. A root-level change, which has a null source,
    // tells the window, and the bar is redrawn only when the snapshot changed.
    if (FWindowHandle && !(ComponentState() & (rtl::csLoading | rtl::csDestroying))) {
        const bool changed = UpdateImage();
        if (!Source)
            SendMessage(FWindowHandle, CM_MENUCHANGED, 0, 0);
        if (changed)
            DrawMenuBar(FWindowHandle);
    }
    TMenu::MenuChanged(Sender, Source, Rebuild);
}

void TMainMenu::Merge(TMainMenu* Menu)
{
    // Merging goes through the root items. Merge(nullptr) undoes any merge.
    FItems->MergeWith(Menu ? Menu->FItems : nullptr);
}

void TMainMenu::Unmerge(TMainMenu* Menu)
{
    // Undoes the merge only when this menu is currently merged with the given menu.
    if (Menu && FItems->FMerged == Menu->FItems)
        FItems->MergeWith(nullptr);
}

void TMainMenu::SetAutoMerge(bool Value)
{
    if (Value == FAutoMerge)
        return;
    FAutoMerge = Value;
    if (FWindowHandle)
        SendMessage(FWindowHandle, CM_MENUCHANGED, 0, 0);
}

// ---- TPopupMenu ------------------------------------------------------------------------

void TPopupMenu::Publish(rtl::TClassBuilder& builder)
{
    using T = TPopupMenu;
    static const rtl::TTypeInfo alignment = rtl::TTypeInfo::Enumeration(u"TPopupAlignment", { u"paLeft", u"paRight", u"paCenter" });
    static const rtl::TTypeInfo trackButton = rtl::TTypeInfo::Enumeration(u"TTrackButton", { u"tbRightButton", u"tbLeftButton" });
    static const rtl::TTypeInfo animationElement = rtl::TTypeInfo::Enumeration(u"TMenuAnimations",
        { u"maLeftToRight", u"maRightToLeft", u"maTopToBottom", u"maBottomToTop", u"maNone" });
    static const rtl::TTypeInfo animation = rtl::TTypeInfo::SetOf(u"TMenuAnimation", animationElement);
    builder.Factory(rtl::ComponentFactory<TPopupMenu>);
    builder.Enumeration(u"Alignment", alignment, &T::GetAlignment, &T::SetAlignment).Default(0);
    builder.Boolean(u"AutoPopup", &T::GetAutoPopup, &T::SetAutoPopup).Default(1);
    builder.Integer(u"HelpContext", &T::GetPopupHelpContext, &T::SetHelpContext).Default(0);
    builder.Set(u"MenuAnimation", animation, &T::GetMenuAnimation, &T::SetMenuAnimation).Default(0);
    builder.Enumeration(u"TrackButton", trackButton, &T::GetTrackButton, &T::SetTrackButton).Default(0);
    builder.Event(u"OnPopup", &T::GetOnPopup, &T::SetOnPopup);
    publishMenu<TPopupMenu>(builder);
}

TPopupMenu::TPopupMenu(rtl::TComponent* AOwner) : TMenu(AOwner) { }

void TPopupMenu::AfterConstruction()
{
    TMenu::AfterConstruction();
    // Clicking the root item runs RootClick.
    FItems->SetOnClick(rtl::TNotifyEvent(this, &TPopupMenu::RootClick));
    if (popupList)
        popupList->push_back(this);
}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::BeforeDestruction()
{
    if (popupList)
        std::erase(*popupList, this);
    TMenu::BeforeDestruction();
}

void TPopupMenu::DoPopup(rtl::TObject* Sender)
{
    if (FOnPopup)
        FOnPopup(Sender);
}

void TPopupMenu::Popup(int X, int Y)
{
    FPopupPoint = { X, Y };
    // OnPopup runs first, so its changes are in place before hotkeys and lines are recomputed and
    // the native menu is rebuilt for display.
    DoPopup(this);
    FItems->RethinkHotkeys();
    FItems->RethinkLines();
    FItems->RebuildHandle();
    if (rtl::SysLocaleMiddleEast())
        SetBiDiMode(FBiDiMode);
    constexpr UINT kAlignments[] = { 0 /* TPM_LEFTALIGN */, 8 /* TPM_RIGHTALIGN */, 4 /* TPM_CENTERALIGN */ };
    constexpr UINT kButtons[] = { 2 /* TPM_RIGHTBUTTON */, 0 /* TPM_LEFTBUTTON */ };
    // The tables follow the published orders paLeft, paRight, paCenter and tbRightButton,
    // tbLeftButton. The animation set's bits are shifted up by ten.
    const UINT flags = kAlignments[size_t(FAlignment)] | kButtons[size_t(FTrackButton)] | (UINT(FMenuAnimation) << 10);
    // No owner window is passed.
    TrackPopupMenu(FItems->GetHandle(), flags, X, Y, 0, 0, nullptr);
}

void TPopupMenu::PopupFromCursorPos()
{
    // Opens at the mouse cursor's screen position.
    const rtl::TPoint at = Mouse().GetCursorPos();
    Popup(at.X, at.Y);
}

void TPopupMenu::CloseMenu()
{
    EndMenu();
}

}
