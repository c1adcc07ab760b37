/*
 * Each TThreadStringList method holds FLock for exactly one call on the inner FStringList and
 * returns results by value, so nothing handed out refers into the list once the lock is released.
 * The mutex is recursive, so these calls also work inside a Lock/UnLock bracket held by the same
 * thread.
 */
#include "Units/KWLists.h"

namespace dutil {

// std::lock_guard releases the lock on every way out, the inner list's exceptions included.

void TThreadStringList::Add(rtl::StringView S)
{
    std::lock_guard lock(FLock);
    FStringList.Add(rtl::String(S));
}

void TThreadStringList::Clear()
{
    std::lock_guard lock(FLock);
    FStringList.Clear();
}

rtl::String TThreadStringList::GetItems(int I)
{
    std::lock_guard lock(FLock);
    return FStringList.Get(I);
}

void TThreadStringList::SetItems(int I, rtl::StringView Value)
{
    std::lock_guard lock(FLock);
    FStringList.Put(I, rtl::String(Value));
}

rtl::String TThreadStringList::GetText()
{
    std::lock_guard lock(FLock);
    return FStringList.Text();
}

void TThreadStringList::SetText(rtl::StringView Value)
{
    std::lock_guard lock(FLock);
    FStringList.SetText(Value);
}

int TThreadStringList::GetCount()
{
    std::lock_guard lock(FLock);
    return FStringList.Count();
}

}
