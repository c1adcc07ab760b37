/*
 * Hands out numeric handles for objects kept in a fixed array of cells. A handle's low 14 bits are
 * its slot, and its high 16 bits repeat the cell's upper word: a generation byte, the stock bit
 * and the low 7 bits of the type. Every lookup compares that word, so after removal bumps the
 * generation the old handle no longer matches. One lock guards the cells, but removal frees
 * objects only after dropping it. Alongside are pointer handles, checked against a set of live
 * addresses before use, and a small id allocator.
 */
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <algorithm>
#include <utility>

namespace vlmac {

namespace {

// A slot index is the handle's low 14 bits.
constexpr DWORD slotMask = 0x3FFF;
// stockBit shifted into the high word is stockHandleBit; the two must stay in step.
constexpr WORD stockBit = 0x80;      // in nUpper; bit 23 of the handle
constexpr DWORD stockHandleBit = 0x800000;

}

// ---- THandleTable ---------------------------------------------------------------------

THandleTable::THandleTable()
    : FItems(SlotCount)
{
}

THandleTable::~THandleTable() = default;

// The caller holds FLock. Handle 0x01820005, for example, means slot 5 and upper word 0x0182:
// generation 1, stock, type 2. It matches only if that cell is in use with the same word.
THandleCell* THandleTable::lookup(DWORD handle)
{
    THandleCell& cell = FItems[handle & slotMask];
    if (cell.nType == 0 || cell.nUpper != static_cast<WORD>(handle >> 16))
        return nullptr;
    return &cell;
}

DWORD THandleTable::enter(WORD nType, rtl::TObject* pKernel, bool owned, std::unique_ptr<rtl::TObject> pUser,
                          bool pStock)
{
    std::lock_guard lock(FLock);
    // Round-robin from the slot after the last one given out, so a freed slot is reused
    // only when the search comes round to it again.
    for (int attempt = 0; attempt < SlotCount; ++attempt) {
        // The search starts at FLastID and wraps to 0, so after SlotCount tries without a free
        // cell every slot has been seen.
        int32_t pos = FLastID;
        if (++FLastID > SlotCount - 1)
            FLastID = 0;
        THandleCell& cell = FItems[static_cast<size_t>(pos)];
        if (cell.nType != 0)
            continue;
        cell.pKernel = pKernel;
        cell.OwnsKernel = owned;
        cell.nProcess = 0;
        cell.nCount = 0;
        // Keeps the cell's generation byte and replaces the stock bit and the type bits.
        cell.nUpper = static_cast<WORD>((cell.nUpper & 0xFF00) | (pStock ? stockBit : 0) | (nType & 0x7F));
        cell.nType = nType;
        cell.pUser = std::move(pUser);
        return (static_cast<DWORD>(pos) & slotMask) | (static_cast<DWORD>(cell.nUpper) << 16);
    }
    // Every slot in use: failWith reports ERROR_OUTOFMEMORY and 0 comes back.
    failWith(ERROR_OUTOFMEMORY);
    return 0;
}

DWORD THandleTable::CreateHandle(WORD nType, std::unique_ptr<rtl::TObject> pKernel,
                                 std::unique_ptr<rtl::TObject> pUser, bool pStock)
{
    rtl::TObject* object = pKernel.get();
    DWORD handle = enter(nType, object, true, std::move(pUser), pStock);
    // The table takes ownership only once a handle exists; otherwise pKernel still deletes the
    // object on return.
    if (handle != 0)
        (void)pKernel.release();
    return handle;
}

// The table does not own the object; AdoptObject can hand ownership over later.
DWORD THandleTable::EnterObject(WORD nType, rtl::TObject& object, bool pStock)
{
    return enter(nType, &object, false, nullptr, pStock);
}

bool THandleTable::AdoptObject(DWORD handle)
{
    std::lock_guard lock(FLock);
    THandleCell* cell = lookup(handle);
    if (!cell)
        return false;
    cell->OwnsKernel = true;
    return true;
}

bool THandleTable::OwnsObject(DWORD handle)
{
    std::lock_guard lock(FLock);
    THandleCell* cell = lookup(handle);
    return cell && cell->OwnsKernel;
}

bool THandleTable::IsHandleValid(DWORD handle)
{
    std::lock_guard lock(FLock);
    return lookup(handle) != nullptr;
}

bool THandleTable::removeHandle(DWORD handle, Removal how)
{
    rtl::TObject* kernel = nullptr;
    bool freeKernel = false;
    std::unique_ptr<rtl::TObject> user;
    {
        std::lock_guard lock(FLock);
        THandleCell* cell = lookup(handle);
        if (!cell)
            return failWith(ERROR_INVALID_HANDLE);
        // A stock handle stays in place and still counts as success, unless stock objects are to
        // be deleted too.
        if (how != Removal::IncludingStock && (handle & stockHandleBit))
            return true;
        kernel = std::exchange(cell->pKernel, nullptr);
        // Release empties the cell but leaves the kernel object to whoever holds it.
        freeKernel = std::exchange(cell->OwnsKernel, false) && how != Removal::Release;
        user = std::move(cell->pUser);
        // Bumps the generation byte and clears the stock and type bits: 0x0182 becomes 0x0200, so
        // old handles to this slot stop matching.
        cell->nUpper = static_cast<WORD>(((cell->nUpper >> 8) + 1) % 256 << 8);
        cell->nCount = 0;
        cell->nType = 0;
    }
    // The objects are freed with the table unlocked: their destructors take other locks
    // (a canvas frees its font, which takes the font manager's), and those locks are held
    // elsewhere while the table's is taken, so freeing under it could deadlock. They may
    // also come back to the table.
    if (how == Removal::Release)
        (void)user.release();
    // For a release, user is already empty here, so nothing is freed.
    user.reset();
    if (freeKernel) {
        delete kernel;
    } else if (auto* self = dynamic_cast<ISelfEnteredObject*>(kernel)) {
        // It lives on with its owner: it must not hand out this handle any more.
        self->HandleReleased(handle);
    }
    return true;
}

bool THandleTable::DeleteHandle(DWORD handle)
{
    return removeHandle(handle, Removal::KeepStock);
}

bool THandleTable::DeleteHandleIncludingStockObjects(DWORD handle)
{
    return removeHandle(handle, Removal::IncludingStock);
}

bool THandleTable::ReleaseHandle(DWORD handle)
{
    return removeHandle(handle, Removal::Release);
}

int32_t THandleTable::GetType(DWORD handle)
{
    std::lock_guard lock(FLock);
    THandleCell* cell = lookup(handle);
    return cell ? cell->nType : 0;
}

rtl::TObject* THandleTable::GetObject(DWORD handle)
{
    std::lock_guard lock(FLock);
    THandleCell* cell = lookup(handle);
    return cell ? cell->pKernel : nullptr;
}

THandleCell* THandleTable::GetItem(DWORD handle)
{
    std::lock_guard lock(FLock);
    return lookup(handle);
}

// Checking the handle's bit is enough, since a valid handle's upper word equals the cell's.
bool THandleTable::IsStockObject(DWORD handle)
{
    return IsHandleValid(handle) && (handle & stockHandleBit) != 0;
}

int THandleTable::HandleCount()
{
    std::lock_guard lock(FLock);
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                          [](const THandleCell& cell) { return cell.nType != 0; }));
}

// GetType and this lookup take the lock separately, so the type is tested again under it; a
// mismatch there gives nullptr.
rtl::TObject* THandleTable::GetTypedObject(DWORD handle, WORD nType)
{
    // The type check comes before the lock, as the callers' assumption it is.
    rtl::Assert(GetType(handle) == nType);
    std::lock_guard lock(FLock);
    THandleCell* cell = lookup(handle);
    return cell && cell->nType == nType ? cell->pKernel : nullptr;
}

bool TGdiTable::IsDC(DWORD handle)
{
    int32_t type = GetType(handle);
    // Both of the two DC types count.
    return type == otDC || type == otDC2;
}

rtl::TObject* TUserObjects::GetObject(DWORD handle, WORD RequiredType)
{
    return GetType(handle) == RequiredType ? GetObject(handle) : nullptr;
}

bool TUserObjects::IsHWND(DWORD handle)
{
    return GetType(handle) == otWindow;
}

// ---- TLiveObjects ---------------------------------------------------------------------

void TLiveObjects::Add(const void* object)
{
    std::lock_guard lock(FLock);
    FItems.insert(object);
}

void TLiveObjects::Remove(const void* object)
{
    std::lock_guard lock(FLock);
    FItems.erase(object);
}

bool TLiveObjects::Contains(const void* object) const
{
    std::lock_guard lock(FLock);
    return FItems.count(object) != 0;
}

// ---- Pointer handles ------------------------------------------------------------------

namespace {

TLiveObjects& liveInternalHandles()
{
    // Built on first use, so handles made during static initialisation still find it.
    static TLiveObjects handles;
    return handles;
}

TWinInternalHandle* asInternalHandle(HANDLE value)
{
    // Only addresses registered by a live TWinInternalHandle are treated as one; any other value
    // gives nullptr.
    return liveInternalHandles().Contains(value) ? reinterpret_cast<TWinInternalHandle*>(value) : nullptr;
}

}

// Several handles can share one item; FRefCount counts them, and the last one deleted frees it.
TWinInternalHandle::TWinInternalHandle(THandleObject* item)
    : FItem(item)
{
    if (FItem)
        ++FItem->FRefCount;
    liveInternalHandles().Add(this);
}

TWinInternalHandle::~TWinInternalHandle()
{
    liveInternalHandles().Remove(this);
    if (FItem && --FItem->FRefCount <= 0)
        delete FItem;
    FItem = nullptr;
}

HANDLE CreateWinInternalHandle(THandleObject* item)
{
    return reinterpret_cast<HANDLE>(new TWinInternalHandle(item));
}

rtl::TObject* WinInternalHandleToObject(HANDLE value)
{
    if (TWinInternalHandle* handle = asInternalHandle(value))
        return handle->FItem;
    // A value that is not a live pointer handle is taken as the object's own address.
    return reinterpret_cast<rtl::TObject*>(value);
}

bool IsWinInternalHandle(HANDLE value)
{
    return asInternalHandle(value) != nullptr;
}

bool DestroyWinInternalHandle(HANDLE value)
{
    TWinInternalHandle* handle = asInternalHandle(value);
    rtl::Assert(handle != nullptr);
    // An unknown value is asserted on and returns false without touching memory.
    if (!handle)
        return false;
    delete handle;
    return true;
}

// ---- TUserObjects_To_be_deleted -------------------------------------------------------

int32_t TUserObjects_To_be_deleted::CreateID()
{
    // After the first wrap, ids run from 0x100 up to 0x2710 and start over; each candidate is
    // taken only if FItems does not hold it yet.
    for (int attempt = 0; attempt < 0x2810; ++attempt) {
        int32_t candidate = FLastID;
        if (++FLastID >= 0x2711)
            FLastID = 0x100;
        if (std::find(FItems.begin(), FItems.end(), candidate) == FItems.end()) {
            FItems.push_back(candidate);
            return candidate;
        }
    }
    failWith(ERROR_OUTOFMEMORY);
    return 0;
}

void TUserObjects_To_be_deleted::DestroyID(int32_t id)
{
    // An id not in FItems is ignored.
    auto it = std::find(FItems.begin(), FItems.end(), id);
    if (it != FItems.end())
        FItems.erase(it);
}

}
