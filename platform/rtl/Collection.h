// Collections: a persistent list of items of one class, streamed as a list of property
// sets. The collection owns its items; an item joins its collection when it is whole
// (AfterConstruction) and leaves it in BeforeDestruction.
#pragma once

#include "platform/rtl/Classes.h"

#include <vector>

namespace rtl {

class TCollection;

enum class TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
    RTL_CLASS(TCollectionItem, TPersistent)
public:
    // Items are made with New<T>(collection), or by the collection's Add.
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    void AfterConstruction() override;
    void BeforeDestruction() override;

    TCollection* Collection() const { return FCollection; }
    // Moves the item to the end of another collection (null: out of any).
    void SetCollection(TCollection* collection);
    // Unique within the collection, never reused.
    int ID() const { return FID; }
    int Index() const;
    virtual void SetIndex(int index);
    virtual String GetDisplayName() const { return ClassName(); }

    TPersistent* GetOwner() const override;
    // The collection's path and "[index]", as in "Form1.Items[2]".
    String GetNamePath() const override;

protected:
    // Tells the collection that this item (or, with allItems, the whole list) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection;
    bool FJoined = false;
    int FID = 0;
};

class TCollection : public TPersistent {
    RTL_CLASS(TCollection, TPersistent)
public:
    // The items are created through `itemClass`'s item factory.
    explicit TCollection(TClass itemClass);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    // Frees the items while the collection is whole.
    void BeforeDestruction() override;

    TClass ItemClass() const { return FItemClass; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TCollectionItem* Items(int index) const;
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    TCollectionItem* FindItemID(int id) const;

    // Update notifications wait until the outermost EndUpdate.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // Replaces the items with copies of the source's (each item's Assign).
    void Assign(TPersistent* source) override;
    // The owner's path and the name of the owner's property that holds this collection.
    String GetNamePath() const override;

protected:
    // One item (or all, with null) changed.
    virtual void Update(TCollectionItem* item) { }
    virtual void Notify(TCollectionItem* item, TCollectionNotification action) { }
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);

    TClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    int FNextID = 0;
};

// A collection that names an owner, for streaming paths and error messages.
class TOwnedCollection : public TCollection {
    RTL_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* owner, TClass itemClass) : TCollection(itemClass), FOwner(owner) { }
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

// The streaming factory of an item class: TClassBuilder::Factory(CollectionItemFactory<T>).
template <class T>
TCollectionItem* CollectionItemFactory(TCollection* collection)
{
    return New<T>(collection);
}

}
