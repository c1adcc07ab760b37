// VLMac.WinInternal: the handle tables behind every window, timer and drawing-object
// handle, pointer handles, the atom table, timers, threads, completion ports and the
// display list of the Windows-style layer.
//
// Sections (each topic has its own .cpp behind this header):
//   [handles]     handle tables, live-object registries, pointer handles   WinInternal.HandleTables.cpp
//                 the GDI table's typed getters                          WinInternal.GdiTable.cpp
//   [singletons]  the layer's lazily created singletons and their release  WinInternal.cpp
//   [atoms]       the atom table                                         WinInternal.Atoms.cpp
//   [timers]      the timer list                                         WinInternal.Timers.cpp
// Thread start-up and completion ports have their own header, WinInternal.Threads.h
// (nothing else needs the thread headers they bring); so has the display list,
// WinInternal.Monitors.h.
#pragma once

#include "platform/rtl/Classes.h"
#include "vlmac/WinInternal.WinTypes.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace fmx {
class TTimer;
}

namespace vlmac {

class THWNDImpl;
class TBitmapImpl2;
class TBrushImpl;
class TFontImpl;
class TCanvasQuartzEx;
class TBitmap;
class TDCImpl;
class TWinRegion;

// ---- [handles] ------------------------------------------------------------------------

// Object types of the two tables (the `nType` of a cell). The handle carries the low
// seven bits of the type in bits 16-22.
constexpr WORD otDC = 1;            // GDI: canvas device context (TCanvasQuartzEx / TCanvasImpl)
constexpr WORD otDC2 = 0x402;       // GDI: own device context (TDCImpl)
constexpr WORD otRegion = 4;        // GDI: region
constexpr WORD otBitmap = 5;        // GDI: VCL-style bitmap (TBitmap / TBitmapImpl)
constexpr WORD otBitmap2 = 6;       // GDI: bitmap object TBitmapImpl2
constexpr WORD otFont = 10;         // GDI: TFontImpl
constexpr WORD otBrush = 16;        // GDI: TBrushImpl
constexpr WORD otPen = 48;          // GDI: pen (a TBrushImpl with its pen fields used)
constexpr WORD otWindow = 0x101;    // USER: THWNDImpl
constexpr WORD otTimerID = 0x102;   // USER: timer id, no object

// One slot of a handle table. The table owns pUser, and pKernel when OwnsKernel is set;
// an object that entered itself (a bitmap's canvas, a paint canvas, a bitmap behind its
// own handle) belongs to someone else and is only let go.
struct THandleCell {
    rtl::TObject* pKernel = nullptr;         // the object behind the handle
    bool OwnsKernel = false;                 // the table frees pKernel with the handle
    WORD nProcess = 0;                       // always 0
    WORD nCount = 0;                         // always 0
    WORD nUpper = 0;                         // low byte: type & 0x7F | 0x80 for stock; high byte: reuse count
    WORD nType = 0;                          // full object type; 0 = slot free
    std::unique_ptr<rtl::TObject> pUser;     // optional owner object of the handle
};
using TGdiTableCell = THandleCell;
using TUserObjectCell = THandleCell;
using PGdiTableCell = THandleCell*;
using PUserObjectCell = THandleCell*;

// An object that enters itself in a handle table and remembers its handle. The table
// tells it when the handle goes while the object lives on (released, or deleted by
// someone who does not own it), so that it forgets that handle.
class ISelfEnteredObject {
public:
    virtual void HandleReleased(DWORD handle) = 0;

protected:
    ~ISelfEnteredObject() = default;
};

// The shared body of TGdiTable and TUserObjects: 16384 slots handed out round-robin,
// one re-entrant lock. A handle value is slot | nUpper << 16; it is valid while its upper
// 16 bits equal the slot's nUpper, so a stale handle is caught after its slot is reused
// (until the 8-bit reuse count wraps after 256 reuses). The methods take the low 32 bits.
class THandleTable : public rtl::TObject {
    RTL_CLASS(THandleTable)
public:
    static constexpr int SlotCount = 0x4000;

    THandleTable();
    // Objects still entered are not freed: some of them entered themselves and belong
    // to someone else (a canvas, a bitmap), which frees them on its own.
    ~THandleTable() override;

    // Enters the object, which the table then owns; 0 with last error 14 when every slot
    // is taken (the object is freed then).
    DWORD CreateHandle(WORD nType, std::unique_ptr<rtl::TObject> pKernel,
                       std::unique_ptr<rtl::TObject> pUser, bool pStock);
    // Enters an object that stays its owner's (it enters itself); 0 with last error 14
    // when the table is full.
    DWORD EnterObject(WORD nType, rtl::TObject& object, bool pStock = false);
    // From now on the table owns the object of a valid handle and frees it with the
    // handle: the call that created a self-entered object and gives it away marks it so.
    // False for an invalid handle.
    bool AdoptObject(DWORD handle);
    bool IsHandleValid(DWORD handle);
    // Raises the slot's reuse count and frees the objects the table owns; an object it
    // does not own is only let go (and told so). A stock handle gives True and stays.
    // Invalid handle: last error 6, False.
    bool DeleteHandle(DWORD handle);
    // As DeleteHandle, stock objects included (program end).
    bool DeleteHandleIncludingStockObjects(DWORD handle);
    // As DeleteHandle, but the objects are handed back unfreed (they stay the caller's).
    bool ReleaseHandle(DWORD handle);
    // Whether the table owns the object of a valid handle.
    bool OwnsObject(DWORD handle);
    // nType of a valid handle, else 0.
    int32_t GetType(DWORD handle);
    // pKernel of a valid handle, else nil.
    rtl::TObject* GetObject(DWORD handle);
    // The cell of a valid handle, else nil.
    THandleCell* GetItem(DWORD handle);
    // Valid and the stock bit (23) is set.
    bool IsStockObject(DWORD handle);
    // Number of slots in use.
    int HandleCount();

protected:
    // The object of a handle that must have the given type: asserts the type (a wrong
    // type is the caller's broken assumption), then answers pKernel or nil.
    rtl::TObject* GetTypedObject(DWORD handle, WORD nType);

private:
    friend void FinalizeWinInternal();
    enum class Removal { KeepStock, IncludingStock, Release };
    // The cell of a valid handle; the caller holds FLock.
    THandleCell* lookup(DWORD handle);
    DWORD enter(WORD nType, rtl::TObject* pKernel, bool owned, std::unique_ptr<rtl::TObject> pUser, bool pStock);
    bool removeHandle(DWORD handle, Removal how);

    std::vector<THandleCell> FItems;
    int32_t FLastID = 0;
    std::recursive_mutex FLock;
};

// Device contexts, bitmaps, fonts, brushes, pens and regions.
class TGdiTable : public THandleTable {
    RTL_CLASS(TGdiTable)
public:
    // Type 1 or 1026.
    bool IsDC(DWORD handle);
    // The typed getters assert the type, then answer the object (nil for a stale handle)
    // as the class the type stands for (WinInternal.GdiTable.cpp).
    TFontImpl* GetFont(DWORD handle);
    TBrushImpl* GetBrush(DWORD handle);
    // A pen: a TBrushImpl whose pen fields are used.
    TBrushImpl* GetPen(DWORD handle);
    TBitmapImpl2* GetBitmap2(DWORD handle);
    // A canvas device context (type 1): the canvas.
    TCanvasQuartzEx* GetDC(DWORD handle);
    // A VCL-style bitmap (type 5): the bitmap itself.
    TBitmap* GetBitmap(DWORD handle);
    // An own device context (type 1026).
    TDCImpl* GetDC2(DWORD handle);
    // A region (type 4).
    TWinRegion* GetRegion(DWORD handle);
};

// Windows and timer ids.
class TUserObjects : public THandleTable {
    RTL_CLASS(TUserObjects)
public:
    using THandleTable::GetObject;
    // The object when GetType equals RequiredType, else nil.
    rtl::TObject* GetObject(DWORD handle, WORD RequiredType);
    // Type 257.
    bool IsHWND(DWORD handle);
    // GetHWND asserts the window type (nil for 0, without asserting); GetHWNDObject is the
    // window's owning object. Both are defined with THWNDImpl, which they need whole.
    THWNDImpl* GetHWND(DWORD handle);
    rtl::TObject* GetHWNDObject(DWORD handle);
};

// The addresses of the live objects of one kind. A pointer handle (a menu, a cursor, a
// deferred-position list, a global block, an internal handle) arrives from callers as a
// bare number; it is looked up here before it is dereferenced, so a stale or made-up
// value is refused instead of crashing.
class TLiveObjects {
public:
    void Add(const void* object);
    void Remove(const void* object);
    bool Contains(const void* object) const;
    bool Contains(uintptr_t value) const { return Contains(reinterpret_cast<const void*>(value)); }

private:
    mutable std::mutex FLock;
    std::unordered_set<const void*> FItems;
};

// Base of the reference-counted objects behind pointer handles (cursors, image lists).
class THandleObject : public rtl::TObject {
    RTL_CLASS(THandleObject)
public:
    int32_t FRefCount = 0;
};

// A bitmap block behind a pointer handle; nothing creates one today.
class THBitmapInternalHandle : public THandleObject {
    RTL_CLASS(THBitmapInternalHandle)
public:
    ~THBitmapInternalHandle() override { delete[] FBitmapData; }
    BYTE* FBitmapData = nullptr;   // owned
    void* FContext = nullptr;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
};

// A control behind a pointer handle; nothing creates one today.
class TWinControlHandle : public THandleObject {
    RTL_CLASS(TWinControlHandle)
public:
    rtl::TObject* FControl = nullptr;
};

// A pointer handle: its address is the handle value; it holds one reference on FItem.
class TWinInternalHandle : public rtl::TObject {
    RTL_CLASS(TWinInternalHandle)
public:
    explicit TWinInternalHandle(THandleObject* item);
    // Drops the reference; frees FItem when it was the last one.
    ~TWinInternalHandle() override;
    THandleObject* FItem;
};

// A new internal handle on the object (its reference count goes up by one).
HANDLE CreateWinInternalHandle(THandleObject* item);
// FItem when the value is a live internal handle, else the value itself.
rtl::TObject* WinInternalHandleToObject(HANDLE value);
// Whether the value is a live internal handle: a caller that is going to use the object
// asks first, as the value itself may be stale or made up.
bool IsWinInternalHandle(HANDLE value);
// Frees a live internal handle (True). Any other value is an assertion failure.
bool DestroyWinInternalHandle(HANDLE value);

// Where GetTempFileNameW starts counting (0..0xFFFE); pseudo-random unless replaced. Nil
// puts the pseudo-random start back. Answers the start used until now.
using TTempFileNameStart = unsigned (*)();
TTempFileNameStart SetTempFileNameStart(TTempFileNameStart start);

// An id allocator (ids 256..10000) that nothing in the program creates.
class TUserObjects_To_be_deleted : public rtl::TObject {
    RTL_CLASS(TUserObjects_To_be_deleted)
public:
    // An unused id, or 0 with last error 14 after 10256 attempts.
    int32_t CreateID();
    void DestroyID(int32_t id);

private:
    std::vector<int32_t> FItems;
    int32_t FLastID = 0x100;
};

// ---- [singletons] ---------------------------------------------------------------------

// Created on first use, once, from any thread; freed by FinalizeWinInternal. On the main
// thread a later call makes them again (the next start); another thread's call after
// finalisation is an assertion failure: such callers hold a TWinInternalInUse first.
TUserObjects& UserObjects();
TGdiTable& GdiTable();
class TAtomTable;
TAtomTable& AtomTable();

// The desktop window: created on first call (a THWNDImpl without owner or class,
// entered as a stock window). Defined with THWNDImpl.
HWND DesktopWindow();

// Program end: deletes the desktop window (the USER table's stock window) including its
// object, then frees the window-class list, the USER table, the GDI table and the atom
// table. Objects still entered in the tables are not freed.
void FinalizeWinInternal();

// Keeps the tables from being finalised while a call from another thread uses them:
// FinalizeWinInternal waits until every holder has gone. Open() is false once they have
// been finalised (until the main thread makes them again): the call is refused then.
class TWinInternalInUse {
public:
    TWinInternalInUse();
    ~TWinInternalInUse();
    TWinInternalInUse(const TWinInternalInUse&) = delete;
    TWinInternalInUse& operator=(const TWinInternalInUse&) = delete;
    bool Open() const { return FOpen; }

private:
    bool FOpen;
};

// ---- [atoms] --------------------------------------------------------------------------

class TRegisteredAtom : public rtl::TObject {
    RTL_CLASS(TRegisteredAtom)
public:
    rtl::String Name;
    int32_t Value = 0;
    bool Pinned = false;
};

// Numbers registered names (clipboard formats, window classes). Names compare exactly;
// a lookup answers the first match in registration order. Main thread only.
class TAtomTable : public rtl::TObject {
    RTL_CLASS(TAtomTable)
public:
    explicit TAtomTable(int32_t StartIdx) : FNextIdx(StartIdx) { }
    // The value of the name; a new name takes the next value (always pinned). Raises
    // Exception "ATOM table is full" for a new name once 0xFFFF has been given out.
    int32_t Register(rtl::StringView Name, bool Pinned);
    // Adds the name with the given value unless the name is known (first one wins).
    void RegisterSystemAtom(rtl::StringView Name, int32_t Idx);
    int32_t GetValue(rtl::StringView Name) const;            // -1 when unknown
    TRegisteredAtom* Find(rtl::StringView Name) const;       // nil when unknown
    rtl::String GetName(int32_t Idx) const;                  // "" when unknown
    // True for a value below 0x10000: an atom passed where a name pointer is expected.
    static bool IsAtom(const void* Ptr) { return reinterpret_cast<uintptr_t>(Ptr) < 0x10000; }
    // Removes the last unpinned atom of that name; every atom is pinned, so always False.
    bool UnRegister(rtl::StringView Name);

private:
    void add(rtl::StringView Name, int32_t Value);
    void reindex();

    std::vector<std::unique_ptr<TRegisteredAtom>> FItems;
    int32_t FNextIdx;
    // The first atom of each name and of each value: the answers of a search in
    // registration order, without searching 16384 names for each registration.
    std::unordered_map<rtl::String, TRegisteredAtom*> FByName;
    std::unordered_map<int32_t, TRegisteredAtom*> FByValue;
};

// ---- [timers] -------------------------------------------------------------------------

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// One timer; its platform timer makes it fire through the event loop.
class TWinTimerItem : public rtl::TObject {
    RTL_CLASS(TWinTimerItem)
public:
    // Frees the platform timer. A timer without window gives its timer-id entry back
    // to the USER table.
    ~TWinTimerItem() override;
    // Each period: WM_TIMER (the id, the callback) to the window, or for a timer
    // without window the callback (0, WM_TIMER, id, GetTickCount). Defined with the
    // message functions (Windows.Windows.cpp).
    void WinTimerFired(rtl::TObject* Sender);
    HWND FHWND = 0;
    int32_t FID = 0;
    TIMERPROC FCallBack = nullptr;
    UINT FElapse = 0;
    fmx::TTimer* FTimer = nullptr;   // owned
};

// The timers of the layer, in creation order. Main thread only.
class TWinTimerList : public rtl::TObject {
    RTL_CLASS(TWinTimerList)
public:
    // The timer id; 0 with last error 87 for a window timer with id 0. A timer without
    // window gets a timer-id handle of the USER table as its id unless ID already is one.
    UINT_PTR CreateTimer(HWND Hwnd, UINT_PTR ID, UINT Elapse, TIMERPROC TimerProc);
    void DestroyTimer(HWND Hwnd, UINT_PTR ID);
    void DestroyTimers(HWND Hwnd);
    int Count() const { return static_cast<int>(FItems.size()); }
    TWinTimerItem& Items(int index) { return *FItems.at(static_cast<size_t>(index)); }

private:
    std::vector<std::unique_ptr<TWinTimerItem>> FItems;
};

}
