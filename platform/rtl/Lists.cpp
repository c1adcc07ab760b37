#include "platform/rtl/Lists.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace rtl {

// ---- TList ------------------------------------------------------------------------------

TList::~TList()
{
    // The notifications of Clear belong to the derived lists, which clear in their own
    // destructors; here only the storage goes.
}

void TList::CheckIndex(int index, int limit) const
{
    if (index < 0 || index > limit)
        throw EListError(Format(u"List index out of bounds (%d)", { index }));
}

void* TList::Get(int index) const
{
    CheckIndex(index, Count() - 1);
    return FItems[size_t(index)];
}

void TList::Put(int index, void* item)
{
    CheckIndex(index, Count() - 1);
    void* old = FItems[size_t(index)];
    if (old == item)
        return;
    FItems[size_t(index)] = item;
    if (old)
        Notify(old, TListNotification::lnDeleted);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

int TList::Add(void* item)
{
    FItems.push_back(item);
    if (item)
        Notify(item, TListNotification::lnAdded);
    return Count() - 1;
}

void TList::Insert(int index, void* item)
{
    CheckIndex(index, Count());
    FItems.insert(FItems.begin() + index, item);
    if (item)
        Notify(item, TListNotification::lnAdded);
}

void TList::Delete(int index)
{
    CheckIndex(index, Count() - 1);
    void* item = FItems[size_t(index)];
    FItems.erase(FItems.begin() + index);
    if (item)
        Notify(item, TListNotification::lnDeleted);
}

int TList::Remove(void* item)
{
    int index = IndexOf(item);
    if (index >= 0)
        Delete(index);
    return index;
}

void* TList::Extract(void* item)
{
    int index = IndexOf(item);
    if (index < 0)
        return nullptr;
    FItems.erase(FItems.begin() + index);
    if (item)
        Notify(item, TListNotification::lnExtracted);
    return item;
}

int TList::IndexOf(const void* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TList::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    CheckIndex(newIndex, Count() - 1);
    CheckIndex(curIndex, Count() - 1);
    void* item = FItems[size_t(curIndex)];
    FItems.erase(FItems.begin() + curIndex);
    FItems.insert(FItems.begin() + newIndex, item);
}

void TList::Exchange(int index1, int index2)
{
    CheckIndex(index1, Count() - 1);
    CheckIndex(index2, Count() - 1);
    std::swap(FItems[size_t(index1)], FItems[size_t(index2)]);
}

void TList::Pack()
{
    std::erase(FItems, nullptr);
}

void TList::Clear()
{
    // From the end, so a notification that looks at the list sees the rest intact.
    while (!FItems.empty())
        Delete(Count() - 1);
}

// ---- TThreadList ------------------------------------------------------------------------

TList* TThreadList::LockList()
{
    FLock.lock();
    return &FList;
}

void TThreadList::UnlockList()
{
    FLock.unlock();
}

void TThreadList::Add(void* item)
{
    Locked list(*this);
    if (Duplicates != TDuplicates::dupAccept && list->IndexOf(item) >= 0) {
        if (Duplicates == TDuplicates::dupError)
            throw EListError(u"Duplicates not allowed");
        return;
    }
    list->Add(item);
}

void TThreadList::Remove(void* item)
{
    Locked list(*this);
    list->Remove(item);
}

void TThreadList::Clear()
{
    Locked list(*this);
    list->Clear();
}

// ---- TObjectList ------------------------------------------------------------------------

TObjectList::~TObjectList()
{
    Clear();
}

void TObjectList::Notify(void* item, TListNotification action)
{
    if (FOwnsObjects && action == TListNotification::lnDeleted)
        Free(static_cast<TObject*>(item));
}

// ---- TComponentList ---------------------------------------------------------------------

// The component that asks for free notification on the list's behalf.
class TComponentList::Nexus : public TComponent {
public:
    explicit Nexus(TComponentList& list) : TComponent(nullptr), FList(list) { }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        if (operation == TOperation::opRemove && component != this)
            FList.HandleFreed(component);
        TComponent::Notification(component, operation);
    }

private:
    TComponentList& FList;
};

TComponentList::~TComponentList()
{
    // Cleared here, while this class's Notify still runs, so the nexus lets go of every
    // component before it goes.
    Clear();
    FreeAndNil(FNexus);
}

void TComponentList::HandleFreed(TComponent* component)
{
    // The component is on its way out: drop every entry without freeing it again.
    while (TList::Extract(component)) { }
}

void TComponentList::Notify(void* item, TListNotification action)
{
    auto* component = static_cast<TComponent*>(item);
    if (action == TListNotification::lnAdded) {
        if (!FNexus)
            FNexus = New<Nexus>(*this);
        FNexus->FreeNotification(component);
    } else if (FNexus && IndexOf(component) < 0) {
        // The last entry of this component went: the nexus stops watching it.
        FNexus->RemoveFreeNotification(component);
    }
    TObjectList::Notify(item, action);
}

}
