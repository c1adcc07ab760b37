#include "vlmac/WinInternal.h"
#include "vlmac/WinInternal.Windows.h"

#include "platform/fmx/Threads.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace vlmac {

namespace {

// The singletons are made on first use, once, whichever thread comes first; the module
// has no start-up code.
std::atomic<TUserObjects*> userObjects { nullptr };
std::atomic<TGdiTable*> gdiTable { nullptr };
std::atomic<TAtomTable*> atomTable { nullptr };

// Guards making and freeing the singletons; callers from other threads hold it shared
// (TWinInternalInUse) while they use them.
std::shared_mutex& lifetimeLock()
{
    static std::shared_mutex lock;
    return lock;
}

// Set by FinalizeWinInternal; cleared when the main thread makes a table again.
std::atomic<bool> finalised { false };

template <class T, class... Args>
T& singleton(std::atomic<T*>& cell, Args... args)
{
    if (T* made = cell.load(std::memory_order_acquire))
        return *made;
    const bool mainThread = fmx::IsMainThread();
    // Another thread holding a TWinInternalInUse already holds the lock shared, which
    // keeps FinalizeWinInternal out: making under a lock of its own is enough then.
    static std::mutex making;
    std::lock_guard lock(making);
    if (T* made = cell.load(std::memory_order_acquire))
        return *made;
    rtl::Assert(mainThread || !finalised, u"The handle tables have been finalised");
    if (mainThread)
        finalised = false;
    T* made = new T(args...);
    cell.store(made, std::memory_order_release);
    return *made;
}

// Frees the object of a singleton cell, clearing the cell before the object goes.
template <class T>
void freeSingleton(std::atomic<T*>& cell)
{
    std::unique_ptr<T> object(cell.exchange(nullptr));
}

}

TUserObjects& UserObjects()
{
    return singleton(userObjects);
}

TGdiTable& GdiTable()
{
    return singleton(gdiTable);
}

TAtomTable& AtomTable()
{
    return singleton(atomTable, 0xC000);
}

TWinInternalInUse::TWinInternalInUse()
{
    lifetimeLock().lock_shared();
    FOpen = !finalised;
}

TWinInternalInUse::~TWinInternalInUse()
{
    lifetimeLock().unlock_shared();
}

void FinalizeWinInternal()
{
    // The desktop is the USER table's one stock window; its object goes with it.
    TUserObjects& users = UserObjects();
    for (DWORD slot = 0; slot < static_cast<DWORD>(THandleTable::SlotCount); ++slot) {
        const THandleCell& cell = users.FItems[slot];
        if (cell.nType == otWindow && (cell.nUpper & 0x80))
            users.DeleteHandleIncludingStockObjects(slot | static_cast<DWORD>(cell.nUpper) << 16);
    }
    FinalizeWindowClassList();
    // Other threads' calls in progress end first; later ones are refused.
    std::unique_lock lock(lifetimeLock());
    finalised = true;
    freeSingleton(userObjects);
    freeSingleton(gdiTable);
    freeSingleton(atomTable);
}

}
