/*
 * Keeps each collection's item list and each item's link to it in step: FCollection names the
 * collection, and FJoined says whether the item is really in its FItems. Items join through
 * InsertItem, called from AfterConstruction or SetCollection, and leave through RemoveItem, called
 * from SetCollection, including the call in BeforeDestruction. The destructors only handle items
 * or collections deleted without BeforeDestruction. Changes reach the virtual Update only while
 * FUpdateCount is zero, so BeginUpdate and EndUpdate turn a batch into one Update(nullptr).
 */
#include "platform/rtl/Collection.h"

#include "platform/rtl/Filer.h"
#include "platform/rtl/TypInfo.h"

#include <algorithm>

namespace rtl {

// ---- Items ----------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* collection) : FCollection(collection)
{
}

TCollectionItem::~TCollectionItem()
{
    // Reached with the item still listed only when it was deleted instead of freed.
    if (FCollection && FJoined) {
        // Exceptions from RemoveItem, such as one thrown by a Notify override, are swallowed
        // because a destructor must not throw.
        try {
            FCollection->RemoveItem(this);
        } catch (...) {
        }
    }
}

void TCollectionItem::AfterConstruction()
{
    Inherited::AfterConstruction();
    // The FJoined test keeps an item that has already joined from being listed twice.
    if (FCollection && !FJoined)
        FCollection->InsertItem(this);
}

void TCollectionItem::BeforeDestruction()
{
    Inherited::BeforeDestruction();
    // Leaving here, while the item is whole, means the destructor later finds FJoined false and
    // does nothing.
    SetCollection(nullptr);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    // Returns early when the item is already listed in the target, or when it is asked to leave
    // while listed nowhere. An item that was constructed for this collection but has not joined
    // yet falls through and joins.
    if (FCollection == collection && (FJoined || !collection))
        return;
    if (FCollection && FJoined)
        FCollection->RemoveItem(this);
    // Cleared even for an item that never joined; InsertItem sets it again for the new collection.
    FCollection = nullptr;
    if (collection)
        collection->InsertItem(this);
}

int TCollectionItem::Index() const
{
    if (!FCollection || !FJoined)
        return -1;
    const auto& items = FCollection->FItems;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    int current = Index();
    if (current < 0 || index < 0 || current == index)
        return;
    auto& items = FCollection->FItems;
    // Indexes past the end move the item to the last slot. With items [A,B,C], B.SetIndex(7) uses
    // index 2: the erase gives [A,C] and the insert gives [A,C,B].
    index = std::min(index, static_cast<int>(items.size()) - 1);
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    // A move changes other items' indexes, so it is reported as a change of the whole list.
    Changed(true);
}

TPersistent* TCollectionItem::GetOwner() const
{
    return FJoined ? FCollection : nullptr;
}

String TCollectionItem::GetNamePath() const
{
    if (!FCollection || !FJoined)
        return ClassName();
    return Format(u"%s[%d]", { FCollection->GetNamePath(), Index() });
}

void TCollectionItem::Changed(bool allItems)
{
    // Silent during updates; the final EndUpdate's Update(nullptr) covers this change.
    if (FCollection && FJoined && FCollection->FUpdateCount == 0)
        FCollection->Update(allItems ? nullptr : this);
}

// ---- Collections ------------------------------------------------------------------------

TCollection::TCollection(TClass itemClass) : FItemClass(itemClass)
{
}

TCollection::~TCollection()
{
    // Items of a collection that was deleted instead of freed.
    FUpdateCount = 1;
    // Each item is unlinked before Free, so its own teardown finds it unjoined and leaves FItems
    // alone. The update count set above keeps Changed from firing.
    while (!FItems.empty()) {
        TCollectionItem* item = FItems.back();
        FItems.pop_back();
        item->FCollection = nullptr;
        item->FJoined = false;
        try {
            Free(item);
        } catch (...) {
        }
    }
}

void TCollection::BeforeDestruction()
{
    Inherited::BeforeDestruction();
    // The count stays at 1 after Clear's own Begin/EndUpdate pair, so no Update fires while the
    // collection is destroyed.
    FUpdateCount = 1;
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format(u"List index out of bounds (%d)", { index }));
    return FItems[static_cast<size_t>(index)];
}

TCollectionItem* TCollection::Add()
{
    TItemFactory factory = FItemClass->ItemFactory();
    if (!factory)
        throw EClassNotFound(Format(SClassNotCreatable, { FItemClass->Name() }));
    return factory(this);
}

TCollectionItem* TCollection::Insert(int index)
{
    TCollectionItem* item = Add();
    // The item is built at the end and then moved. A negative index or one past the end leaves it
    // last.
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index)
{
    TCollectionItem* item = Items(index);
    // cnDeleting comes before Free; the item's removal while it is freed then sends cnExtracting.
    Notify(item, TCollectionNotification::cnDeleting);
    Free(item);
}

void TCollection::Clear()
{
    if (FItems.empty())
        return;
    BeginUpdate();
    try {
        while (!FItems.empty())
            Free(FItems.back());
    } catch (...) {
        // Keeps the update count balanced when freeing throws.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : FItems)
        if (item->FID == id)
            return item;
    return nullptr;
}

void TCollection::EndUpdate()
{
    // The count never drops below zero, and an unmatched EndUpdate still calls Changed.
    if (FUpdateCount > 0)
        --FUpdateCount;
    Changed();
}

void TCollection::Changed()
{
    if (FUpdateCount == 0)
        Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item)
{
    // Typed collections cast their items; an item of another class would break them.
    if (!item->InheritsFrom(FItemClass))
        throw EInvalidCast(u"Invalid class typecast");
    FItems.push_back(item);
    item->FCollection = this;
    item->FJoined = true;
    // FNextID only grows, so IDs are never reused. With items 0, 1 and 2, deleting 1 and adding
    // one more gives ID 3.
    item->FID = FNextID++;
    Notify(item, TCollectionNotification::cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item)
{
    // Sent while the item is still listed. An item missing from the list is tolerated.
    Notify(item, TCollectionNotification::cnExtracting);
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it != FItems.end())
        FItems.erase(it);
    item->FCollection = nullptr;
    item->FJoined = false;
    Changed();
}

void TCollection::Assign(TPersistent* source)
{
    auto* other = dynamic_cast<TCollection*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    // Without this check, Clear would free the very items about to be copied.
    if (other == this)
        return;
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->FItems)
            Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

String TCollection::GetNamePath() const
{
    TPersistent* owner = GetOwner();
    if (!owner)
        return ClassName();
    String ownerPath = owner->GetNamePath();
    if (ownerPath.empty())
        return ClassName();
    // Finds the owner's class property that returns this collection. An owner path "Form1" and a
    // property "Items" give "Form1.Items".
    for (const TPropInfo* prop : owner->ClassType()->Properties())
        if (prop->Kind() == TTypeKind::tkClass && prop->Access().GetObject(owner) == this)
            return ownerPath + u"." + prop->Name();
    return ClassName();
}

}
