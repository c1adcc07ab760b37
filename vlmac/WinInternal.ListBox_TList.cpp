// The list window's items, its LB_* messages, selection and the messages to its parent.
#include "vlmac/WinInternal.ListBox_TList.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>
#include <cstring>

namespace vlmac {

namespace {

[[noreturn]] void indexError(int Index)
{
    // Throws EListError with the bad index in its message; callers rely on it never returning.
    throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { Index }));
}

// LB_FINDSTRING's match: the caption begins with the text, ASCII letters compared
// without regard to case.
bool startsWithAsciiNoCase(rtl::StringView caption, rtl::StringView text)
{
    // A text longer than the caption cannot match; an empty text matches every caption. Only A to
    // Z are folded, other characters compare as they are.
    if (text.size() > caption.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t a = caption[i], b = text[i];
        if (a >= u'A' && a <= u'Z')
            a = char16_t(a + 32);
        if (b >= u'A' && b <= u'Z')
            b = char16_t(b + 32);
        if (a != b)
            return false;
    }
    return true;
}

}

// ---- [items] ---------------------------------------------------------------------------

void TWinListBoxItem::SetCaption(const rtl::String& Value)
{
    // Setting the same caption does nothing. FCaptionKey is kept in step with the caption for
    // sorting and searching; in variable-height lists the parent measures the item again.
    // Changed(false) repaints only this row.
    if (Value == FCaption)
        return;
    FCaption = Value;
    FCaptionKey = rtl::CompareTextKey(FCaption);
    if (FOwner && FOwner->FOwner && FOwner->FOwner->FOwnerDrawVariable)
        SetHeight(FOwner->FOwner->MeasureItem(GetIndex()));
    Changed(false);
}

void TWinListBoxItem::SetSelected(bool Value)
{
    if (Value == FSelected)
        return;
    FSelected = Value;
    Changed(false);
}

void TWinListBoxItem::SetHeight(int Value)
{
    if (Value == FHeight)
        return;
    // The owner's flag makes RecalcTops rebuild the tops; Changed(true) asks for a full refresh
    // because the scroll range moves.
    FHeight = Value;
    if (FOwner)
        FOwner->FHeightChanged = true;
    Changed(true);
}

int TWinListBoxItem::GetIndex() const
{
    // An item not in a list gives -1. Deletes made during an update leave FIndex stale on the
    // items after the lowest deleted slot, so those settle the list first.
    if (!FOwner)
        return -1;
    if (FIndex > FOwner->FRemovedFrom)
        FOwner->settle();
    return FIndex;
}

void TWinListBoxItem::Changed(bool Full)
{
    // Nothing happens while the owner is updating; EndUpdate refreshes everything then.
    if (FOwner && !FOwner->Updating())
        FOwner->ItemChanged(Full ? nullptr : this);
}

TWinListBoxItems::~TWinListBoxItems()
{
    // Slots of deletes still waiting for settle are null and are skipped.
    for (TWinListBoxItem* item : FList)
        if (item)
            rtl::Free(item);
}

TWinListBoxItem* TWinListBoxItems::Items(int Index) const
{
    // Throws EListError for any index outside 0..Count() - 1.
    if (Index < 0 || Index >= Count())
        indexError(Index);
    return (*this)[Index];
}

void TWinListBoxItems::EndUpdate()
{
    // The outermost EndUpdate compacts deferred deletes before the count drops, then runs a
    // scroll-range update a change asked for during the update, then refreshes.
    if (FUpdateCount == 1)
        settle();
    --FUpdateCount;
    if (FUpdateCount == 0 && FRecalcNeeded) {
        FRecalcNeeded = false;
        if (FOwner)
            FOwner->UpdateScrollRange();
    }
    Changed();
}

void TWinListBoxItems::Changed()
{
    if (!Updating())
        ItemChanged(nullptr);
}

void TWinListBoxItems::ItemChanged(TWinListBoxItem* Item)
{
    if (Updating() || !FOwner)
        return;
    // A single item repaints only its row, by its stored index; a null item recomputes the scroll
    // range and repaints the whole list.
    if (Item) {
        FOwner->InvalidateItem(Item->FIndex);
        return;
    }
    FOwner->UpdateScrollRange();
    FOwner->Invalidate();
}

void TWinListBoxItems::settle() const
{
    // Nothing was deleted during an update.
    if (FRemoved == 0)
        return;
    const size_t from = size_t(FRemovedFrom);
    // Removes the null slots from the lowest deleted one onwards and renumbers what follows.
    // Example: six items, deletes at 4 then 2 during an update: FRemovedFrom ends at 2, the nulls
    // at 2 and 4 go, and the old items 3 and 5 become 2 and 3. INT_MAX afterwards makes GetIndex's
    // test fail until the next deferred delete.
    FList.erase(std::remove(FList.begin() + ptrdiff_t(from), FList.end(), nullptr), FList.end());
    for (size_t i = from; i < FList.size(); ++i)
        FList[i]->FIndex = int(i);
    FRemovedFrom = INT_MAX;
    FRemoved = 0;
}

void TWinListBoxItems::renumber(int From)
{
    // Stored indexes from From to the end are rewritten; a negative From starts at 0.
    for (size_t i = size_t(std::max(From, 0)); i < FList.size(); ++i)
        FList[i]->FIndex = int(i);
}

void TWinListBoxItems::listChanged()
{
    // The scroll range is recomputed at once outside an update; inside one the flag waits for
    // EndUpdate.
    FRecalcNeeded = true;
    if (!Updating() && FOwner) {
        FRecalcNeeded = false;
        FOwner->UpdateScrollRange();
        FOwner->Invalidate();
    }
}

void TWinListBoxItems::notifyInserted(int Index)
{
    // Example: with item 3 current, inserting at 1 makes index 4 current, the same item. The caret
    // moves only when the list held items before, so the first item of an empty list does not push
    // it along.
    if (TWinListBox* w = FOwner) {
        // The current item, the caret and the anchor stay on their items.
        if (w->FItemIndex >= Index)
            ++w->FItemIndex;
        if (w->FCaretIndex >= Index && Count() > 1)
            ++w->FCaretIndex;
        if (w->FAnchorIndex >= Index)
            ++w->FAnchorIndex;
    }
    FHeightChanged = true;
    listChanged();
}

void TWinListBoxItems::notifyRemoved(int Index, int Removed)
{
    if (TWinListBox* w = FOwner) {
        // Example: current 5, two items removed at 2 (2 and 3): the current index becomes 3. A
        // caret inside the removed run moves to the item before it, or 0; an anchor inside it is
        // dropped.
        const int last = Index + Removed - 1;
        if (w->FItemIndex >= Index && w->FItemIndex <= last) {
            // The current item went: none is current. A single-selection list selects
            // nothing then; in a multi-selection list the other selected items stay, so
            // that deleting the selected items one by one takes every one of them.
            w->FItemIndex = -1;
            if (!w->IsMultiSel())
                w->SelectOnly(-1);
        } else if (w->FItemIndex > last) {
            w->FItemIndex -= Removed;
        }
        if (w->FCaretIndex >= Index && w->FCaretIndex <= last)
            w->FCaretIndex = std::max(Index - 1, 0);
        else if (w->FCaretIndex > last)
            w->FCaretIndex -= Removed;
        if (w->FAnchorIndex >= Index && w->FAnchorIndex <= last)
            w->FAnchorIndex = -1;
        else if (w->FAnchorIndex > last)
            w->FAnchorIndex -= Removed;
    }
    FHeightChanged = true;
    listChanged();
}

int TWinListBoxItems::Add(TWinListBoxItem* Item)
{
    // Settling first makes Count() the real number of items, so the new index is right.
    settle();
    Item->FIndex = Count();
    FList.push_back(Item);
    notifyInserted(Item->FIndex);
    return Item->FIndex;
}

int TWinListBoxItems::AddString(const rtl::String& S)
{
    auto* item = rtl::New<TWinListBoxItem>(this);
    item->SetCaption(S);
    return Add(item);
}

void TWinListBoxItems::Insert(int Index, TWinListBoxItem* Item)
{
    // The item is freed before throwing, so the list takes ownership even of an item it rejects.
    if (Index < 0 || Index > Count()) {
        rtl::Free(Item);
        indexError(Index);
    }
    settle();
    FList.insert(FList.begin() + Index, Item);
    renumber(Index);
    notifyInserted(Index);
}

void TWinListBoxItems::Delete(int Index)
{
    TWinListBoxItem* item = Items(Index);
    // Inside an update the slot is nulled and compacted later by settle; outside it is erased and
    // the later items renumbered. Indexes held by the window are adjusted at once either way.
    if (Updating()) {
        // Items() settled the slots at and after Index, so this one is the lowest.
        FList[size_t(Index)] = nullptr;
        FRemovedFrom = Index;
        ++FRemoved;
    } else {
        FList.erase(FList.begin() + Index);
        renumber(Index);
    }
    // The item is detached from the list before it is freed.
    item->FOwner = nullptr;
    rtl::Free(item);
    notifyRemoved(Index, 1);
}

void TWinListBoxItems::DeleteFrom(int Index)
{
    settle();
    // An index at or past the end removes nothing.
    if (Index >= Count())
        return;
    const int removed = Count() - Index;
    for (size_t i = size_t(Index); i < FList.size(); ++i) {
        FList[i]->FOwner = nullptr;
        rtl::Free(FList[i]);
    }
    FList.resize(size_t(Index));
    notifyRemoved(Index, removed);
}

void TWinListBoxItems::Exchange(int Index1, int Index2)
{
    // Swaps slots and stored indexes together; there is no refresh of its own.
    settle();
    TWinListBoxItem* a = Items(Index1);
    TWinListBoxItem* b = Items(Index2);
    std::swap(a->FIndex, b->FIndex);
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
}

int TWinListBoxItems::compareItems(int I, int P) const
{
    // Orders by the cached keys with std::string compare, not by the captions.
    return FList[size_t(I)]->FCaptionKey.compare(FList[size_t(P)]->FCaptionKey);
}

// Hoare-style quicksort on indexes. Exchange moves the items, so when the pivot's slot takes part
// in a swap P follows the pivot to its new slot. The left part recurses and the right part loops.
void TWinListBoxItems::quickSort(int L, int R)
{
    int I;
    do {
        I = L;
        int J = R;
        int P = (L + R) / 2;
        do {
            while (compareItems(I, P) < 0)
                ++I;
            while (compareItems(J, P) > 0)
                --J;
            if (I <= J) {
                Exchange(I, J);
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J)
            quickSort(L, J);
        L = I;
    } while (I < R);
}

void TWinListBoxItems::Sort()
{
    settle();
    // Fewer than two items need no sort.
    if (Count() >= 2)
        quickSort(0, Count() - 1);
}

// ---- [messages] ------------------------------------------------------------------------

void TWinListBox::Publish(rtl::TClassBuilder& builder)
{
    builder.Event(u"OnItemClicked", &TWinListBox::GetOnItemClicked, &TWinListBox::SetOnItemClicked);
    // A new list window is a tab stop.
    PublishCommon(builder, u"TabStop").Default(1);
    PublishCommon(builder, u"TabOrder");
}

TWinListBox::TWinListBox(rtl::TComponent* AOwner) : TCustomControl(AOwner)
{
    // The window owns FItems and deletes it in the destructor. tSpace 0 makes a row exactly the
    // caption height.
    FAnchorIndex = -1;
    FItems = new TWinListBoxItems(this);
    tSpace = 0;
    FControlStyle = csCaptureMouse | csDoubleClicks | csDisplayDragImage;
    SetDoubleBuffered(true);
    FItemIndex = -1;
    SetTabStop(true);
    FHasStrings = true;
}

TWinListBox::~TWinListBox()
{
    // FItems is already null while the items are deleted, which UpdateScrollRange checks for.
    delete std::exchange(FItems, nullptr);
}

int TWinListBox::GetCaptionHeight()
{
    // The height of text in the list font, as its font layout reports it.
    return GetFontLayoutManager().GetFontLayout(*FFont)->TextHeight();
}

void TWinListBox::SetStyle(DWORD Bits)
{
    // Each LBS_ bit maps to one flag. SetSorted runs before FHasStrings takes the new bits, so a
    // sort it starts here checks the previous FHasStrings.
    FNotify = Bits & LBS_NOTIFY;
    SetSorted(Bits & LBS_SORT);
    FMultipleSel = Bits & LBS_MULTIPLESEL;
    FOwnerDrawFixed = Bits & LBS_OWNERDRAWFIXED;
    FOwnerDrawVariable = Bits & LBS_OWNERDRAWVARIABLE;
    FHasStrings = Bits & LBS_HASSTRINGS;
    FUseTabStops = Bits & LBS_USETABSTOPS;
    FExtendedSel = Bits & LBS_EXTENDEDSEL;
    FNoData = Bits & LBS_NODATA;
}

void TWinListBox::SetSorted(bool Value)
{
    if (Value == FSorted)
        return;
    // Turning sorting on sorts the current items; turning it off keeps their order.
    FSorted = Value;
    if (FSorted)
        Sort();
}

void TWinListBox::Sort()
{
    // Lists without strings have no keys to sort by.
    if (!FHasStrings)
        return;
    // The update bracket gives one refresh for all the swaps, and EndUpdate runs on an exception
    // too.
    FItems->BeginUpdate();
    try {
        FItems->Sort();
    } catch (...) {
        FItems->EndUpdate();
        throw;
    }
    FItems->EndUpdate();
}

bool TWinListBox::Find(rtl::StringView S, int& Index)
{
    // A list without strings and without a parent window finds nothing and reports position 0.
    if (!FHasStrings && !parentWindow()) {
        Index = 0;
        return false;
    }
    if (FSorted && !FHasStrings)
        NotImplemented(u"Find");
    const std::string key = rtl::CompareTextKey(S);
    // Sorted lists binary-search for the first key not below the text: Index gets that position,
    // which is also where the text belongs, and the result says whether it is equal. Example: keys
    // a, b, b, d: b gives 1 and true, c gives 3 and false.
    if (FSorted) {
        bool found = false;
        int lo = 0, hi = FItems->Count() - 1;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            const int c = (*FItems)[mid]->FCaptionKey.compare(key);
            if (c < 0) {
                lo = mid + 1;
            } else {
                hi = mid - 1;
                if (c == 0)
                    found = true;
            }
        }
        Index = lo;
        return found;
    }
    // Unsorted lists give the first equal key, or -1.
    for (int i = 0; i < FItems->Count(); ++i) {
        if ((*FItems)[i]->FCaptionKey == key) {
            Index = i;
            return true;
        }
    }
    Index = -1;
    return false;
}

int TWinListBox::AddString(const rtl::String& S)
{
    int pos = -1;
    // In sorted lists Find's index is the insertion point; -1 or a point past the end appends.
    if (FSorted)
        Find(S, pos);
    auto* item = rtl::New<TWinListBoxItem>(FItems);
    // The caption is set directly, not by SetCaption, and the item is measured only once it has
    // its place.
    item->FCaption = S;
    item->FCaptionKey = rtl::CompareTextKey(S);
    int result;
    if (pos < 0 || pos >= FItems->Count()) {
        result = FItems->Add(item);
    } else {
        FItems->Insert(pos, item);
        result = pos;
    }
    if (FOwnerDrawVariable)
        item->SetHeight(MeasureItem(result));
    return result;
}

int TWinListBox::SelCount() const
{
    int n = 0;
    for (int i = 0; i < FItems->Count(); ++i)
        n += (*FItems)[i]->FSelected ? 1 : 0;
    return n;
}

void TWinListBox::ClearSelection()
{
    // SelectOnly(-1) clears every item and the current index.
    SelectOnly(-1);
    Invalidate();
}

void TWinListBox::SetTabStops(const TWinListBoxTabStops& Stops)
{
    if (Stops == FTabStops)
        return;
    FTabStops = Stops;
    Invalidate();
}

void TWinListBox::SelectOnly(int Index)
{
    // Every item ends selected exactly when it is Index, so -1 clears them all; FItemIndex takes
    // Index unchecked.
    for (int i = 0; i < FItems->Count(); ++i)
        (*FItems)[i]->SetSelected(i == Index);
    FItemIndex = Index;
}

void TWinListBox::SelectItem(int Index)
{
    if (inRange(Index))
        (*FItems)[Index]->SetSelected(true);
}

void TWinListBox::SelectBetween(int A, int B)
{
    // Inclusive in either order; items outside the range are deselected.
    const int lo = std::min(A, B), hi = std::max(A, B);
    for (int i = 0; i < FItems->Count(); ++i)
        (*FItems)[i]->SetSelected(i >= lo && i <= hi);
}

void TWinListBox::SelectRange(int Index)
{
    if (!inRange(Index))
        return;
    // With no anchor the row becomes the anchor and is added to the selection without clearing
    // others.
    if (FAnchorIndex == -1) {
        FAnchorIndex = Index;
        SelectItem(Index);
    } else {
        SelectBetween(FAnchorIndex, Index);
    }
}

void TWinListBox::ToggleItemSelected(int Index)
{
    if (inRange(Index))
        (*FItems)[Index]->SetSelected(!(*FItems)[Index]->FSelected);
}

bool TWinListBox::IsItemSelected(int Index) const
{
    return inRange(Index) && (*FItems)[Index]->FSelected;
}

int TWinListBox::GetCaretIndex() const
{
    // Negative stored values read as 0 and values past the end as the last index; in an empty list
    // a stored value of 0 or more reads as -1.
    int caret = FCaretIndex;
    if (caret < 0)
        caret = 0;
    else if (caret > FItems->Count() - 1)
        caret = FItems->Count() - 1;
    return caret;
}

void TWinListBox::SetCaretIndex(int Index)
{
    // -1 means the first row; an index past the end, or the current caret, changes nothing. The
    // old and new rows repaint and the new one scrolls into view.
    if (Index == -1)
        Index = 0;
    if (Index == FCaretIndex || Index > FItems->Count() - 1)
        return;
    const int old = FCaretIndex;
    FCaretIndex = Index;
    if (old != -1)
        InvalidateItem(old);
    InvalidateItem(FCaretIndex);
    ScrollIntoView(FCaretIndex);
}

void TWinListBox::SetCurSel(int Index)
{
    // Ignores the current index and any index outside -1..Count() - 1. The caret follows the new
    // current item; -1 only clears the selection.
    if (Index == FItemIndex || Index < -1 || Index > FItems->Count() - 1)
        return;
    const int old = FItemIndex;
    FItemIndex = Index;
    if (Index != -1)
        SetCaretIndex(Index);
    SelectOnly(FItemIndex);
    if (old != -1)
        InvalidateItem(old);
    if (Index != -1)
        InvalidateItem(Index);
}

HWND TWinListBox::parentWindow()
{
    // While the list is being destroyed no message goes to the parent.
    if (ComponentState() & rtl::csDestroying)
        return 0;
    auto* parent = dynamic_cast<TWinControl*>(GetParent());
    return parent && parent->HandleAllocated() ? parent->GetHandle() : 0;
}

void TWinListBox::NotifyParent(WORD Code)
{
    // Selection, double-click and cancel codes need LBS_NOTIFY; focus codes always go out.
    // WM_COMMAND carries the code in the high word of wParam, the low word of the control id in
    // its low word, and the list's handle in lParam: code c with id 100 gives c * 65536 + 100.
    if ((Code == LBN_SELCHANGE || Code == LBN_DBLCLK || Code == LBN_SELCANCEL) && !FNotify)
        return;
    if (HWND parent = parentWindow())
        SendMessage(parent, WM_COMMAND, WPARAM(Code) << 16 | WPARAM(WORD(FCtlID)), LPARAM(GetHandle()));
}

int TWinListBox::MeasureItem(int Index)
{
    // The parent fills itemHeight; the result is 0 without a parent or when the parent leaves the
    // zeroed record alone. Item data is sent only for indexes in the list, so an empty list can
    // still be asked about item 0.
    const HWND parent = parentWindow();
    if (!parent)
        return 0;
    MEASUREITEMSTRUCT record {};
    record.CtlType = ODT_LISTBOX;
    record.CtlID = UINT(FCtlID);
    record.itemID = UINT(Index);
    if (inRange(Index))
        record.itemData = (*FItems)[Index]->FItemData;
    SendMessage(parent, WM_MEASUREITEM, WPARAM(FCtlID), LPARAM(&record));
    return int(record.itemHeight);
}

void TWinListBox::deleteItemMessage(int Index)
{
    // Sent before the item is removed, so the parent still gets its data; Index must be in range.
    const HWND parent = parentWindow();
    if (!parent)
        return;
    DELETEITEMSTRUCT record {};
    record.CtlType = ODT_LISTBOX;
    record.CtlID = UINT(FCtlID);
    record.itemID = UINT(Index);
    record.hwndItem = GetHandle();
    record.itemData = (*FItems)[Index]->FItemData;
    SendMessage(parent, WM_DELETEITEM, WPARAM(FCtlID), LPARAM(&record));
}

void TWinListBox::findString(TMessage& Message, bool Exact)
{
    const int count = FItems->Count();
    const int given = int(Message.WParam);
    // WParam is the start index; values below -1 throw.
    if (given < -1)
        throw rtl::EListError(rtl::Format(u"List index out of bounds (%d)", { given }));
    Message.Result = LB_ERR;
    if (count == 0)
        return;
    // The search starts at the given index itself and wraps. Example: five items from 3 try 3, 4,
    // 0, 1, 2.
    const int start = given == -1 ? 0 : given;
    if (listWithStrings()) {
        // LParam points at null-terminated UTF-16 text.
        const rtl::StringView text(reinterpret_cast<const char16_t*>(Message.LParam));
        // An exact search from -1 uses Find, a binary search in sorted lists.
        if (Exact && given == -1) {
            int index = -1;
            if (Find(text, index) && index >= 0 && index < count)
                Message.Result = index;
            return;
        }
        const std::string key = Exact ? rtl::CompareTextKey(text) : std::string();
        for (int k = 0; k < count; ++k) {
            const int i = (start + k) % count;
            const TWinListBoxItem* item = (*FItems)[i];
            if (Exact ? item->FCaptionKey == key : startsWithAsciiNoCase(item->FCaption, text)) {
                Message.Result = i;
                return;
            }
        }
        return;
    }
    // Lists without strings compare the item data with LParam.
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        if ((*FItems)[i]->FItemData == ULONG_PTR(Message.LParam)) {
            Message.Result = i;
            return;
        }
    }
}

void TWinListBox::handleLB(TMessage& Message)
{
    const int index = int(Message.WParam);
    TWinListBoxItems& items = *FItems;
    switch (Message.Msg) {
    case LB_ADDSTRING:
        // String lists insert in sorted order through AddString; others store LParam as item data
        // and append.
        if (listWithStrings()) {
            Message.Result = AddString(rtl::String(reinterpret_cast<const char16_t*>(Message.LParam)));
        } else {
            auto* item = rtl::New<TWinListBoxItem>(FItems);
            item->FItemData = ULONG_PTR(Message.LParam);
            Message.Result = items.Add(item);
        }
        break;
    case LB_INSERTSTRING: {
        // -1 and Count() append; the index is not adjusted for sorting. Indexes below -1 make
        // Insert free the item and throw.
        if (index > items.Count())
            indexError(index);
        auto* item = rtl::New<TWinListBoxItem>(FItems);
        if (listWithStrings()) {
            item->FCaption = reinterpret_cast<const char16_t*>(Message.LParam);
            item->FCaptionKey = rtl::CompareTextKey(item->FCaption);
        } else {
            item->FItemData = ULONG_PTR(Message.LParam);
        }
        if (index == -1 || index == items.Count()) {
            Message.Result = items.Add(item);
        } else {
            items.Insert(index, item);
            Message.Result = index;
        }
        if (FOwnerDrawVariable)
            item->SetHeight(MeasureItem(int(Message.Result)));
        break;
    }
    case LB_DELETESTRING:
        if (!inRange(index)) {
            Message.Result = LB_ERR;
            break;
        }
        // Owner-draw lists without strings hear of each deleted item first, with its data still in
        // place.
        if (OwnerDraw() && !FHasStrings)
            deleteItemMessage(index);
        items.Delete(index);
        break;
    case LB_RESETCONTENT:
        if (OwnerDraw() && !FHasStrings)
            for (int i = 0; i < items.Count(); ++i)
                deleteItemMessage(i);
        items.Clear();
        break;
    case LB_SETSEL: {
        const int target = int(Message.LParam);
        // LParam -1 applies WParam to every item under one update; a nonzero WParam selects.
        if (target == -1) {
            items.BeginUpdate();
            for (int i = 0; i < items.Count(); ++i)
                items[i]->SetSelected(Message.WParam != 0);
            items.EndUpdate();
        } else if (inRange(target)) {
            items[target]->SetSelected(Message.WParam != 0);
        } else {
            Message.Result = LB_ERR;
            break;
        }
        Message.Result = 0;
        break;
    }
    case LB_SETCURSEL:
        // Multiple-selection lists reject it. -1 clears the current item and still reports LB_ERR.
        if (IsMultiSel() || index < -1 || index > items.Count() - 1) {
            Message.Result = LB_ERR;
            break;
        }
        SetCurSel(index);
        Message.Result = index == -1 ? LB_ERR : 0;
        break;
    case LB_GETSEL:
        Message.Result = inRange(index) ? (items[index]->FSelected ? 1 : 0) : LB_ERR;
        break;
    case LB_GETCURSEL:
        Message.Result = FItemIndex;
        break;
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
        if (!listWithStrings())
            NotImplemented(u"LBGetText");
        if (!inRange(index)) {
            Message.Result = LB_ERR;
            break;
        }
        if (Message.Msg == LB_GETTEXT) {
            const rtl::String& caption = items[index]->FCaption;
            auto* buffer = reinterpret_cast<char16_t*>(Message.LParam);
            // Copies the caption and its terminator into the caller's buffer, which must hold the
            // LB_GETTEXTLEN result plus one characters; the result is the length without
            // terminator.
            std::memcpy(buffer, caption.c_str(), (caption.size() + 1) * sizeof(char16_t));
        }
        Message.Result = LRESULT(items[index]->FCaption.size());
        break;
    case LB_GETCOUNT:
        Message.Result = items.Count();
        break;
    case LB_GETTOPINDEX:
        // The row under the point (1,1) of the client area: the first visible row, or -1 in an
        // empty list.
        Message.Result = ItemAtPos(1, 1);
        break;
    case LB_FINDSTRING:
        findString(Message, false);
        break;
    case LB_FINDSTRINGEXACT:
        findString(Message, true);
        break;
    case LB_GETSELCOUNT:
        Message.Result = IsMultiSel() ? SelCount() : LB_ERR;
        break;
    case LB_SETTABSTOPS: {
        // WParam counts the stops at LParam; zero or a null pointer sets none, and painting then
        // falls back to one stop of 2.
        const auto* stops = reinterpret_cast<const int32_t*>(Message.LParam);
        TWinListBoxTabStops copy;
        for (int i = 0; stops && i < index; ++i)
            copy.push_back(stops[i]);
        SetTabStops(copy);
        break;
    }
    case LB_SETTOPINDEX:
        if (!inRange(index)) {
            Message.Result = LB_ERR;
            break;
        }
        ScrollIdxToTop(index);
        Message.Result = 0;
        break;
    case LB_GETITEMRECT:
        if (!inRange(index)) {
            Message.Result = LB_ERR;
            break;
        }
        {
            const rtl::TRect r = ItemRect(index);
            *reinterpret_cast<RECT*>(Message.LParam) = { r.Left, r.Top, r.Right, r.Bottom };
        }
        Message.Result = 0;
        break;
    case LB_GETITEMDATA:
        Message.Result = inRange(index) ? LRESULT(items[index]->FItemData) : LB_ERR;
        break;
    case LB_SETITEMDATA:
        if (!inRange(index)) {
            Message.Result = LB_ERR;
            break;
        }
        items[index]->FItemData = ULONG_PTR(Message.LParam);
        Message.Result = 0;
        break;
    case LB_SELITEMRANGE: {
        // Low word first index, high word last; both must lie within the list.
        const int first = int(Message.LParam & 0xFFFF);
        const int last = int((Message.LParam >> 16) & 0xFFFF);
        if (first <= items.Count() - 1 && last <= items.Count() - 1) {
            SelectBetween(first, last);
            Message.Result = 0;
        } else {
            Message.Result = LB_ERR;
        }
        break;
    }
    case LB_SETANCHORINDEX:
        if (!inRange(index)) {
            Message.Result = LB_ERR;
            break;
        }
        FAnchorIndex = index;
        Message.Result = 0;
        break;
    case LB_GETANCHORINDEX:
        Message.Result = FAnchorIndex;
        break;
    case LB_SETCARETINDEX:
        if (!inRange(index)) {
            Message.Result = LB_ERR;
            break;
        }
        SetCaretIndex(index);
        Message.Result = 0;
        break;
    case LB_GETCARETINDEX:
        Message.Result = GetCaretIndex();
        break;
    case LB_SETITEMHEIGHT:
        // Variable lists set one item's height and rebuild the range; other lists store the height
        // that the next UpdateScrollRange uses for every row.
        if (FOwnerDrawVariable) {
            if (!inRange(index)) {
                Message.Result = LB_ERR;
                break;
            }
            items[index]->SetHeight(int(Message.LParam));
            UpdateScrollRange();
        } else {
            FItemHeightManual = int(Message.LParam);
        }
        Message.Result = 0;
        break;
    case LB_GETITEMHEIGHT:
        // Other lists report the manual height, 0 if none was set.
        if (FOwnerDrawVariable)
            Message.Result = inRange(index) ? items[index]->FHeight : LB_ERR;
        else
            Message.Result = FItemHeightManual;
        break;
    case LB_SETCOUNT:
        // Only no-data lists without strings can be resized. Shrinking drops the items from the
        // index on; growing adds empty items under one update.
        if (!FNoData || FHasStrings) {
            Message.Result = LB_ERR;
            break;
        }
        if (index < items.Count()) {
            items.DeleteFrom(std::max(index, 0));
        } else {
            items.BeginUpdate();
            try {
                while (items.Count() < index)
                    items.Add(rtl::New<TWinListBoxItem>(FItems));
            } catch (...) {
                items.EndUpdate();
                throw;
            }
            items.EndUpdate();
        }
        Message.Result = 0;
        break;
    default:
        // Other LB_ messages go to the base class.
        TCustomControl::Dispatch(Message);
        break;
    }
}

}
