/*
 * Tests the handle table, which maps DWORD handle values to objects it owns or that entered
 * themselves, along with the internal-handle references, the live-object set, the ID allocator and
 * the global tables. As the cases show, a handle packs the slot into its low 14 bits, the type
 * bits (type & 0x7F, plus 0x80 for a stock object) into bits 16-23 and a reuse count into bits
 * 24-31. Each test creates handles, removes them in one of three ways, then checks validity, the
 * error codes and how often a TProbe was destroyed. Expected values rely on a fresh table handing
 * out slots from 0 upward.
 */
#include "vlmac/WinInternal.h"
#include "vlmac/Windows.h"

#include <gtest/gtest.h>

using namespace vlmac;

namespace {

// Counts its own destruction, so tests see whether the table freed it.
class TProbe : public rtl::TObject {
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the probe.
    explicit TProbe(int& destroyed) : FDestroyed(destroyed) { }
    ~TProbe() override { ++FDestroyed; }

private:
    // A reference rather than a copy, so the test's local int sees each destruction.
    int& FDestroyed;
};

// Exposes the typed lookup that the getters of the drawing units stand on.
class TTestTable : public THandleTable {
public:
    using THandleTable::GetTypedObject;
};

// Returns the probe as a base pointer so it fits the object parameters of CreateHandle, which take
// ownership.
std::unique_ptr<rtl::TObject> probe(int& destroyed)
{
    return std::make_unique<TProbe>(destroyed);
}

// Fills an empty table with SlotCount object-less timer-id handles, so every slot from 0 to
// SlotCount-1 is taken.
void fill(THandleTable& table)
{
    for (int i = 0; i < THandleTable::SlotCount; ++i)
        ASSERT_NE(table.CreateHandle(otTimerID, nullptr, nullptr, false), 0u);
}

}

TEST(HandleTable, HandleValuesCarrySlotTypeStockBitAndReuseCount)
{
    struct Case {
        WORD type;
        bool stock;
        // For example, a stock otPen in slot 3 puts 0x30 | 0x80 = 0xB0 into bits 16-23, which
        // gives 0x00B00003.
        DWORD expected;   // the n-th handle of a fresh table (slot n)
    };
    // The rows run in order against one table, so each row's slot equals its index.
    static const Case cases[] = {
        { otDC, false, 0x00010000 },       // slot 0, type bits 1
        { otDC2, false, 0x00020001 },      // 0x402 & 0x7F = 2
        { otWindow, false, 0x00010002 },   // 0x101 & 0x7F = 1
        { otPen, true, 0x00B00003 },       // 0x30 | stock 0x80
        { otBrush, true, 0x00900004 },
        { otFont, false, 0x000A0005 },
    };
    TGdiTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Null objects are allowed, and the handle still counts toward HandleCount.
        DWORD h = table.CreateHandle(c.type, nullptr, nullptr, c.stock);
        EXPECT_EQ(h, c.expected);
        EXPECT_EQ(table.GetType(h), c.type);
        EXPECT_EQ(table.IsStockObject(h), c.stock);
        // IsDC holds for both DC type codes, even though their type bits differ (1 and 2).
        EXPECT_EQ(table.IsDC(h), c.type == otDC || c.type == otDC2);
    }
    EXPECT_EQ(table.HandleCount(), 6);
    // Zero is never valid, because slot 0's first handle already carries nonzero type bits
    // (0x00010000).
    EXPECT_FALSE(table.IsHandleValid(0));
}

TEST(HandleTable, DeleteFreesTheObjectsAndInvalidatesTheHandle)
{
    int destroyed = 0;
    TGdiTable table;
    // The table takes both objects, and the two probes share one counter.
    DWORD h = table.CreateHandle(otFont, probe(destroyed), probe(destroyed), false);
    EXPECT_NE(table.GetObject(h), nullptr);
    EXPECT_TRUE(table.DeleteHandle(h));
    // Deleting destroys both the object and the item, hence 2.
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(table.IsHandleValid(h));
    // Lookups on the stale handle give 0 or null rather than raising.
    EXPECT_EQ(table.GetType(h), 0);
    EXPECT_EQ(table.GetObject(h), nullptr);
    EXPECT_EQ(table.GetItem(h), nullptr);

    // Seeding the sentinel proves that the failing DeleteHandle is what set the error.
    SetLastError(0xDEADBEEF);
    EXPECT_FALSE(table.DeleteHandle(h));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(HandleTable, InvalidHandlesFailEveryRemovalWithError6)
{
    TGdiTable table;
    DWORD live = table.CreateHandle(otBrush, nullptr, nullptr, false);
    // Each value differs from live in one field: live is slot 0 with reuse count 0, so live + 1
    // names free slot 1, the XOR flips bit 20 of the type bits, and the OR sets the reuse count to
    // 1.
    const DWORD invalid[] = {
        0,                      // never a handle
        live + 1,               // a free slot
        live ^ 0x00100000,      // right slot, wrong type bits
        live | 0x01000000,      // right slot, wrong reuse count
    };
    using Removal = bool (THandleTable::*)(DWORD);
    // All three removal paths must reject the same values in the same way.
    const Removal removals[] = { &THandleTable::DeleteHandle, &THandleTable::DeleteHandleIncludingStockObjects,
                                 &THandleTable::ReleaseHandle };
    for (DWORD h : invalid) {
        for (Removal remove : removals) {
            SCOPED_TRACE(h);
            SetLastError(0xDEADBEEF);
            EXPECT_FALSE((table.*remove)(h));
            EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        }
    }
    // None of the failed removals touched the live handle.
    EXPECT_TRUE(table.IsHandleValid(live));
}

TEST(HandleTable, StockHandlesSurviveDeleteUntilProgramEnd)
{
    int destroyed = 0;
    TGdiTable table;
    DWORD pen = table.CreateHandle(otPen, probe(destroyed), nullptr, true);
    // On a stock handle DeleteHandle reports success but keeps both the handle and its object.
    EXPECT_TRUE(table.DeleteHandle(pen));
    EXPECT_TRUE(table.IsHandleValid(pen));
    EXPECT_EQ(destroyed, 0);
    // ReleaseHandle leaves a stock handle alone as well.
    EXPECT_TRUE(table.ReleaseHandle(pen));
    EXPECT_TRUE(table.IsHandleValid(pen));
    // Only this removal ends a stock handle, and it frees the stock object.
    EXPECT_TRUE(table.DeleteHandleIncludingStockObjects(pen));
    EXPECT_FALSE(table.IsHandleValid(pen));
    EXPECT_EQ(destroyed, 1);
}

TEST(HandleTable, ReleaseHandsTheObjectBackForANewHandle)
{
    int destroyed = 0;
    TGdiTable table;
    // The raw pointer is kept so the object can be handed back to the table later.
    auto object = std::make_unique<TProbe>(destroyed);
    TProbe* raw = object.get();
    DWORD first = table.CreateHandle(otBitmap, std::move(object), nullptr, false);
    // Releasing gives up the table's ownership without destroying the object, and the handle stops
    // being valid.
    EXPECT_TRUE(table.ReleaseHandle(first));
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(table.IsHandleValid(first));

    // The object is wrapped again so the table owns it once more; the single destruction at the
    // end shows the release really let it go.
    DWORD second = table.CreateHandle(otBitmap, std::unique_ptr<rtl::TObject>(raw), nullptr, false);
    // The new value differs, so the stale first value cannot reach the object.
    EXPECT_NE(second, first);
    EXPECT_EQ(table.GetObject(second), raw);
    EXPECT_TRUE(table.DeleteHandle(second));
    EXPECT_EQ(destroyed, 1);
}

// A self-entered object that remembers its handle, as a canvas or a bitmap does.
class TSelfEntered : public TProbe, public ISelfEnteredObject {
public:
    using TProbe::TProbe;
    // Called by the table when it drops the handle without freeing the object; the value is
    // compared so that only the current handle is forgotten.
    void HandleReleased(DWORD handle) override
    {
        if (handle == FHandle)
            FHandle = 0;
    }
    // Public so the test can store the handle that EnterObject returns.
    DWORD FHandle = 0;
};

TEST(HandleTable, TheTableFreesOnlyWhatItOwns)
{
    // Each way a handle can go, for an object the table owns and for one that entered
    // itself: (removal, owned) -> freed?
    using Removal = bool (THandleTable::*)(DWORD);
    // adopted means AdoptObject is called before the removal; freed is whether the probe must then
    // have been destroyed.
    struct Case {
        Removal removal;
        bool adopted;
        bool freed;
    };
    // DeleteHandle and DeleteHandleIncludingStockObjects free only adopted objects, and
    // ReleaseHandle never frees.
    static const Case cases[] = {
        { &THandleTable::DeleteHandle, false, false },   // a bitmap's canvas: only let go
        { &THandleTable::DeleteHandle, true, true },     // a GetDC canvas: freed
        { &THandleTable::ReleaseHandle, false, false },
        { &THandleTable::ReleaseHandle, true, false },   // released: handed back
        { &THandleTable::DeleteHandleIncludingStockObjects, false, false },
        { &THandleTable::DeleteHandleIncludingStockObjects, true, true },
    };
    TGdiTable table;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        int destroyed = 0;
        // Made with new because the table owns a self-entered object only once it is adopted.
        auto* self = new TSelfEntered(destroyed);
        // EnterObject registers the object by reference without taking ownership.
        self->FHandle = table.EnterObject(otDC, *self);
        DWORD h = self->FHandle;
        EXPECT_FALSE(table.OwnsObject(h));
        EXPECT_EQ(table.GetObject(h), self);
        if (c.adopted) {
            EXPECT_TRUE(table.AdoptObject(h));
        }
        EXPECT_EQ(table.OwnsObject(h), c.adopted);
        EXPECT_TRUE((table.*c.removal)(h));
        EXPECT_FALSE(table.IsHandleValid(h));
        EXPECT_EQ(destroyed, c.freed ? 1 : 0);
        // An object that was not freed is deleted here, after HandleReleased has cleared its
        // stored handle.
        if (!c.freed) {
            EXPECT_EQ(self->FHandle, 0u);   // told, so it forgets the handle
            delete self;
        }
    }
    // 0x10000 is the value of a first otDC handle in slot 0, and every handle made above has been
    // removed, so there is nothing to adopt.
    EXPECT_FALSE(table.AdoptObject(0x10000));
}

TEST(HandleTable, FullTableFailsWithError14AndAFreedSlotIsTheNextOne)
{
    TUserObjects table;
    fill(table);
    EXPECT_EQ(table.HandleCount(), THandleTable::SlotCount);

    SetLastError(0xDEADBEEF);
    // A full table returns 0 and sets ERROR_OUTOFMEMORY.
    EXPECT_EQ(table.CreateHandle(otTimerID, nullptr, nullptr, false), 0u);
    EXPECT_EQ(GetLastError(), ERROR_OUTOFMEMORY);

    DWORD freed = 0x1234 | static_cast<DWORD>(otTimerID & 0x7F) << 16;
    ASSERT_TRUE(table.DeleteHandle(freed));
    DWORD next = table.CreateHandle(otTimerID, nullptr, nullptr, false);
    // The one free slot is the one handed out.
    EXPECT_EQ(next & 0x3FFF, 0x1234u);
    EXPECT_EQ(next >> 24, 1u);   // reuse count raised by the delete
    // The old value is now stale, since its reuse count no longer matches.
    EXPECT_FALSE(table.IsHandleValid(freed));
}

TEST(HandleTable, ReuseCountWrapsAfter256Reuses)
{
    TUserObjects table;
    fill(table);
    const DWORD original = 0x00020000;   // slot 0, timer-id type bits
    ASSERT_TRUE(table.IsHandleValid(original));
    DWORD h = original;
    // Slot 0 is the only free slot in each round, so every delete and create pair reuses it and
    // raises its count by one, modulo 256.
    for (int reuse = 1; reuse <= 256; ++reuse) {
        ASSERT_TRUE(table.DeleteHandle(h));
        h = table.CreateHandle(otTimerID, nullptr, nullptr, false);
        ASSERT_EQ(h >> 24, static_cast<DWORD>(reuse % 256));
        if (reuse < 256) {
            ASSERT_FALSE(table.IsHandleValid(original));
        }
    }
    // Only the eight bits of the count tell a stale handle from a live one.
    EXPECT_EQ(h, original);
    // After 256 reuses the count is back to 0, so the original value names the live handle again.
    EXPECT_TRUE(table.IsHandleValid(original));
}

TEST(HandleTable, TypedLookupAssertsTheType)
{
    int destroyed = 0;
    TTestTable table;
    DWORD font = table.CreateHandle(otFont, probe(destroyed), nullptr, false);
    EXPECT_NE(table.GetTypedObject(font, otFont), nullptr);
    try {
        // A wrong type raises EAssertionFailed instead of returning null.
        table.GetTypedObject(font, otBrush);
        FAIL();
    } catch (const rtl::EAssertionFailed& e) {
        EXPECT_EQ(e.Message(), u"Assertion failure");
    }
    EXPECT_THROW(table.GetTypedObject(0, otFont), rtl::EAssertionFailed);
    // Deleting the handle frees the probe; the result is not checked.
    table.DeleteHandle(font);
}

TEST(HandleTable, TheTwoTablesAreSeparate)
{
    TUserObjects users;
    TGdiTable gdi;
    // Both handles are the first in fresh tables (slot 0, type bits 1), so their values are equal.
    DWORD window = users.CreateHandle(otWindow, nullptr, nullptr, false);
    DWORD dc = gdi.CreateHandle(otDC, nullptr, nullptr, false);
    EXPECT_EQ(window, dc);
    EXPECT_TRUE(users.IsHWND(window));
    EXPECT_TRUE(users.DeleteHandle(window));
    // Removing the window from the USER table leaves the GDI table's handle in place.
    EXPECT_TRUE(gdi.IsHandleValid(dc));
    EXPECT_EQ(users.GetObject(dc, otWindow), nullptr);
}

TEST(InternalHandle, ResolvesOnlyLiveHandlesAndFreesItsItemWithTheLastReference)
{
    int destroyed = 0;
    class TCounted : public THandleObject {
    public:
        explicit TCounted(int& d) : FDestroyed(d) { }
        ~TCounted() override { ++FDestroyed; }
        int& FDestroyed;
    };
    auto* item = new TCounted(destroyed);
    // Two handles to one item, each adding a reference.
    HANDLE a = CreateWinInternalHandle(item);
    HANDLE b = CreateWinInternalHandle(item);
    EXPECT_EQ(item->FRefCount, 2);
    EXPECT_EQ(WinInternalHandleToObject(a), item);

    // The first destroy drops the count to 1, so the item stays.
    EXPECT_TRUE(DestroyWinInternalHandle(a));
    EXPECT_EQ(destroyed, 0);
    // A freed handle is no longer one: the value is handed back as it is, never read.
    EXPECT_EQ(WinInternalHandleToObject(a), reinterpret_cast<rtl::TObject*>(a));
    // Destroying a stale value or a made-up one raises an assertion.
    EXPECT_THROW(DestroyWinInternalHandle(a), rtl::EAssertionFailed);
    EXPECT_THROW(DestroyWinInternalHandle(0x1234), rtl::EAssertionFailed);

    // The last reference going frees the item.
    EXPECT_TRUE(DestroyWinInternalHandle(b));
    EXPECT_EQ(destroyed, 1);
}

TEST(LiveObjects, KnowsOnlyWhatWasAddedAndNotRemoved)
{
    TLiveObjects live;
    int a = 0, b = 0;
    live.Add(&a);
    EXPECT_TRUE(live.Contains(&a));
    // The integer overload agrees with the pointer overload.
    EXPECT_TRUE(live.Contains(reinterpret_cast<uintptr_t>(&a)));
    EXPECT_FALSE(live.Contains(&b));
    EXPECT_FALSE(live.Contains(uintptr_t { 0 }));
    live.Remove(&a);
    EXPECT_FALSE(live.Contains(&a));
}

TEST(IdAllocator, HandsOutFrom256AndSkipsTakenIds)
{
    TUserObjects_To_be_deleted ids;
    // IDs start at 256.
    EXPECT_EQ(ids.CreateID(), 256);
    EXPECT_EQ(ids.CreateID(), 257);
    ids.DestroyID(256);
    // A destroyed ID is not handed out next; counting carries on upward.
    EXPECT_EQ(ids.CreateID(), 258);
}

TEST(Singletons, MadeOnceAndFreedAtTheEndWithTheDesktopWindow)
{
    TGdiTable* first = &GdiTable();
    // Each call returns the same table.
    EXPECT_EQ(&GdiTable(), first);
    int32_t atom = AtomTable().Register(u"Singletons.Test", true);
    EXPECT_EQ(AtomTable().GetValue(u"Singletons.Test"), atom);
    // The desktop window is the USER table's one stock window; its object goes at the end.
    int destroyed = 0;
    // A stock window with a probe object, and a non-stock window without one.
    UserObjects().CreateHandle(otWindow, probe(destroyed), nullptr, true);
    UserObjects().CreateHandle(otWindow, nullptr, nullptr, false);
    // Finalizing frees the stock window's object, forgets registered atoms (GetValue then gives
    // -1) and empties the USER table, which can still be queried afterwards.
    FinalizeWinInternal();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(AtomTable().GetValue(u"Singletons.Test"), -1);
    EXPECT_EQ(UserObjects().HandleCount(), 0);
}
