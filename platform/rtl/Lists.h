// Lists of pointers, objects and components: TList, the locked TThreadList, TObjectList
// (which may own its objects) and TComponentList (which forgets a component when it is
// freed).
#pragma once

#include "platform/rtl/Component.h"

#include <mutex>
#include <vector>

namespace rtl {

enum class TListNotification { lnAdded, lnExtracted, lnDeleted };

// An ordered list of untyped pointers. Indexes out of range raise EListError
// "List index out of bounds (%d)".
class TList : public TObject {
    RTL_CLASS(TList)
public:
    TList() = default;
    ~TList() override;
    TList(const TList&) = delete;
    TList& operator=(const TList&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    void* Get(int index) const;
    void Put(int index, void* item);
    void* operator[](int index) const { return Get(index); }

    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    // Removes the first occurrence; its former index, or -1 when absent.
    int Remove(void* item);
    // Removes the first occurrence without the deleted notification; the item or null.
    void* Extract(void* item);
    int IndexOf(const void* item) const;
    void Move(int curIndex, int newIndex);
    void Exchange(int index1, int index2);
    void* First() const { return Get(0); }
    void* Last() const { return Get(Count() - 1); }
    // Removes every null entry.
    void Pack();
    virtual void Clear();

protected:
    // Told of every item added, extracted or deleted (not of a null item).
    virtual void Notify(void* item, TListNotification action) { }

private:
    void CheckIndex(int index, int limit) const;
    std::vector<void*> FItems;
};

// A TList behind a recursive lock. LockList gives the list and keeps the lock until
// UnlockList; the same thread may lock again.
class TThreadList : public TObject {
    RTL_CLASS(TThreadList)
public:
    TThreadList() = default;
    ~TThreadList() override = default;

    TList* LockList();
    void UnlockList();
    // Adds under the lock; a duplicate is ignored (dupIgnore, the default), added
    // (dupAccept) or refused with EListError "Duplicates not allowed" (dupError).
    void Add(void* item);
    void Remove(void* item);
    void Clear();
    TDuplicates Duplicates = TDuplicates::dupIgnore;

    // Holds the lock for a scope.
    class Locked {
    public:
        explicit Locked(TThreadList& list) : FOwner(list), FList(list.LockList()) { }
        ~Locked() { FOwner.UnlockList(); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;
        TList* operator->() const { return FList; }
        TList& operator*() const { return *FList; }

    private:
        TThreadList& FOwner;
        TList* FList;
    };

private:
    std::recursive_mutex FLock;
    TList FList;
};

// A list of objects that frees what it deletes while it owns its objects.
class TObjectList : public TList {
    RTL_CLASS(TObjectList)
public:
    explicit TObjectList(bool ownsObjects = true) : FOwnsObjects(ownsObjects) { }
    ~TObjectList() override;

    TObject* Items(int index) const { return static_cast<TObject*>(Get(index)); }
    void SetItem(int index, TObject* object) { Put(index, object); }
    int Add(TObject* object) { return TList::Add(object); }
    void Insert(int index, TObject* object) { TList::Insert(index, object); }
    int Remove(TObject* object) { return TList::Remove(object); }
    TObject* Extract(TObject* object) { return static_cast<TObject*>(TList::Extract(object)); }
    int IndexOf(const TObject* object) const { return TList::IndexOf(object); }
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool owns) { FOwnsObjects = owns; }

protected:
    void Notify(void* item, TListNotification action) override;

private:
    bool FOwnsObjects;
};

// A list of components that drops a component when it is freed, through free
// notification. Non-owning unless asked.
class TComponentList : public TObjectList {
    RTL_CLASS(TComponentList)
public:
    explicit TComponentList(bool ownsObjects = false) : TObjectList(ownsObjects) { }
    ~TComponentList() override;

    TComponent* Items(int index) const { return static_cast<TComponent*>(Get(index)); }
    int Add(TComponent* component) { return TList::Add(component); }
    void Insert(int index, TComponent* component) { TList::Insert(index, component); }
    int Remove(TComponent* component) { return TList::Remove(component); }
    TComponent* Extract(TComponent* component) { return static_cast<TComponent*>(TList::Extract(component)); }
    int IndexOf(const TComponent* component) const { return TList::IndexOf(component); }

protected:
    void Notify(void* item, TListNotification action) override;

private:
    class Nexus;
    friend class Nexus;
    void HandleFreed(TComponent* component);
    Nexus* FNexus = nullptr;
};

}
