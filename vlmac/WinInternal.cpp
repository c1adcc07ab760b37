#include "vlmac/WinInternal.h"
#include "vlmac/WinInternal.Windows.h"

namespace vlmac {

namespace {

// The singletons are made on first use; the module has no start-up code. Their
// accessors take no lock (the layer's callers are on the main thread).
std::unique_ptr<TUserObjects> userObjects;
std::unique_ptr<TGdiTable> gdiTable;
std::unique_ptr<TAtomTable> atomTable;

template <class T, class... Args>
T& singleton(std::unique_ptr<T>& cell, Args... args)
{
    if (!cell)
        cell = std::make_unique<T>(args...);
    return *cell;
}

// Frees the object of a singleton cell, clearing the cell before the object goes.
template <class T>
void freeSingleton(std::unique_ptr<T>& cell)
{
    std::unique_ptr<T> object = std::move(cell);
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
    freeSingleton(userObjects);
    freeSingleton(gdiTable);
    freeSingleton(atomTable);
}

}
