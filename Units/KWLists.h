// KWLists: list classes of the maker's utility units. They stand on the run-time library
// alone, below the Windows-style layer, whose toolbar keeps its items in an owned list.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/Lists.h"

#include <mutex>

namespace dutil {

// A list of components of class T that owns and frees them, drops one that is freed
// elsewhere, and knows the object it belongs to (the owner given on creation, which may
// be null).
template <class T, class TOwner>
class TOwnedComponentList : public rtl::TComponentList {
public:
    explicit TOwnedComponentList(TOwner* AOwner) : rtl::TComponentList(true), FOwner(AOwner) { }

    TOwner* Owner() const { return FOwner; }
    int Add(T* Item) { return TComponentList::Add(Item); }
    void Insert(int Index, T* Item) { TComponentList::Insert(Index, Item); }
    T* First() const { return static_cast<T*>(TList::First()); }
    T* Last() const { return static_cast<T*>(TList::Last()); }
    // Indexes out of range raise EListError.
    T* Items(int Index) const { return static_cast<T*>(Get(Index)); }
    // Frees the item it replaces.
    void SetItems(int Index, T* Item) { Put(Index, Item); }

private:
    TOwner* FOwner;
};

// A string list that several threads may use at once: every operation runs under one
// re-entrant lock, and strings are handed out as copies.
class TThreadStringList : public rtl::TObject {
    RTL_CLASS(TThreadStringList)
public:
    void Add(rtl::StringView S);
    void Clear();
    // Hold the lock across several operations (a Count / GetItems loop); nests.
    void Lock() { FLock.lock(); }
    void UnLock() { FLock.unlock(); }
    // A copy of string I; an index out of range raises the list's EListError.
    rtl::String GetItems(int I);
    void SetItems(int I, rtl::StringView Value);
    // All strings, each followed by the line break.
    rtl::String GetText();
    // Replaces every string by the lines of the value.
    void SetText(rtl::StringView Value);
    int GetCount();

private:
    std::recursive_mutex FLock;
    rtl::TStringList FStringList;
};

}
