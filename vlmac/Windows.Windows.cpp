/*
 * Keeps the window side of the layer. It holds a list of window classes looked up by name or atom,
 * the per-window record THWNDImpl stored in the USER handle table, and the mapping between library
 * objects and window handles. Handles come from CreateWindowExW, or on demand from ObjectToHWND;
 * for a plain component, ObjectToHWND keeps the handle in a storage component that deletes it in
 * BeforeDestruction. DestroyWindow sends the destroy messages before deleting the handle. The
 * capture window and the timer list are single module-wide values that DestroyWindow consults.
 */
#include "vlmac/Windows.h"

#include "platform/fmx/Forms.h"
#include "vlmac/ControlServices.h"
#include "vlmac/Messages.h"
#include "vlmac/WinInternal.h"
#include "vlmac/WinInternal.Windows.h"

#include <cstring>

namespace vlmac {

// ---- Window classes -------------------------------------------------------------------

void TWindowClassList::Add(std::unique_ptr<TWindowClass> windowClass)
{
    // The list takes ownership. An atom added twice is not refused, and Find returns the first
    // class added with it.
    FItems.push_back(std::move(windowClass));
}

TWindowClass* TWindowClassList::Find(LPCWSTR ClassNameOrAtom) const
{
    int32_t atom;
    // An atom passed as a pointer value carries its number in the low 16 bits.
    if (TAtomTable::IsAtom(ClassNameOrAtom)) {
        atom = static_cast<WORD>(reinterpret_cast<uintptr_t>(ClassNameOrAtom));
    } else {
        atom = AtomTable().GetValue(ClassNameOrAtom);
        // A name that is no atom names no class (-1 would pass for atom 0xFFFF below).
        if (atom < 0)
            return nullptr;
    }
    for (const auto& item : FItems)
        if (item->atomName == static_cast<WORD>(atom))
            return item.get();
    return nullptr;
}

namespace {

// Made on first use by WindowClassList and freed by FinalizeWindowClassList. A call after
// finalisation makes a new, empty list.
std::unique_ptr<TWindowClassList> windowClassList;

}

TWindowClassList& WindowClassList()
{
    if (!windowClassList)
        windowClassList = std::make_unique<TWindowClassList>();
    return *windowClassList;
}

void FinalizeWindowClassList()
{
    // Moving the list into a local frees it at return, and the global already reads null before
    // any class is destroyed.
    std::unique_ptr<TWindowClassList> list = std::move(windowClassList);
}

// ---- THWNDImpl ------------------------------------------------------------------------

THWNDImpl::THWNDImpl(rtl::TObject* AObject, const TWindowClass* AWindowClass) : FObjectPtr(AObject)
{
    // A window without a class, such as the desktop or a component's handle, gets no procedure and
    // no extra bytes.
    if (!AWindowClass)
        return;
    if (AWindowClass->cbWndExtra > 0) {
        FWndExtraSize = AWindowClass->cbWndExtra;
        FWndExtra = std::make_unique<BYTE[]>(static_cast<size_t>(FWndExtraSize));   // zero-filled
    }
    FWndProc = AWindowClass->wndproc;
}

THWNDImpl::~THWNDImpl()
{
    FObjectPtr = nullptr;
}

// Accepts an index only when a whole 8-byte value fits at it: with 16 extra bytes that is 0 to 8,
// and with fewer than 8 bytes no index at all. A refusal sets ERROR_INVALID_INDEX and yields
// false.
bool THWNDImpl::indexValid(int32_t Index) const
{
    // In 64-bit arithmetic: Index near INT32_MAX must not wrap past the check.
    if (Index < 0 || int64_t(Index) > int64_t(FWndExtraSize) - 8)
        return failWith(ERROR_INVALID_INDEX);
    return true;
}

void THWNDImpl::SetWindowExtra(int32_t Index, int64_t Data)
{
    // memcpy allows unaligned indices such as 3. A refused index writes nothing.
    if (indexValid(Index))
        std::memcpy(FWndExtra.get() + Index, &Data, sizeof Data);
}

int64_t THWNDImpl::GetWindowExtra(int32_t Index) const
{
    int64_t data = 0;
    if (indexValid(Index))
        std::memcpy(&data, FWndExtra.get() + Index, sizeof data);
    // A refused index reads as 0, with the last error set.
    return data;
}

// ---- The USER table's window getters ----------------------------------------------------

THWNDImpl* TUserObjects::GetHWND(DWORD handle)
{
    // Handle 0 means no window and gives null without a table lookup.
    if (handle == 0)
        return nullptr;
    return static_cast<THWNDImpl*>(GetTypedObject(handle, otWindow));
}

rtl::TObject* TUserObjects::GetHWNDObject(DWORD handle)
{
    THWNDImpl* window = GetHWND(handle);
    // The desktop window has no owner, so the result can be null even for a valid handle.
    return window ? window->FObjectPtr : nullptr;
}

HWND DesktopWindow()
{
    // Made again after the program-end release (FinalizeWinInternal) freed it.
    static DWORD desktop = 0;
    if (!UserObjects().IsHandleValid(desktop))
        desktop = UserObjects().CreateHandle(otWindow, std::make_unique<THWNDImpl>(nullptr, nullptr), nullptr, true);
    return desktop;
}

// ---- The handle of a plain component --------------------------------------------------

void TComponentWinPropertyStorage::BeforeDestruction()
{
    // The component's handle is deleted before the inherited teardown, and FHandle is reset so
    // that a repeated call deletes nothing.
    if (FHandle) {
        UserObjects().DeleteHandle(static_cast<DWORD>(FHandle));
        FHandle = 0;
    }
    Inherited::BeforeDestruction();
}

TComponentWinPropertyStorage* TComponentWinPropertyStorage::GetProperties(rtl::TComponent* AComponent)
{
    // Searches the owned components from the last one. When none is a storage, a new one is made
    // with AComponent for later calls to find.
    for (int i = AComponent->ComponentCount() - 1; i >= 0; --i)
        if (auto* storage = dynamic_cast<TComponentWinPropertyStorage*>(AComponent->Components(i)))
            return storage;
    return rtl::New<TComponentWinPropertyStorage>(AComponent);
}

// ---- Objects and handles --------------------------------------------------------------

namespace {

HWND enterWindow(rtl::TObject* owner, const TWindowClass* windowClass)
{
    return UserObjects().CreateHandle(otWindow, std::make_unique<THWNDImpl>(owner, windowClass), nullptr, false);
}

HWND libraryFormHandle(fmx::TCommonCustomForm& form)
{
    auto* library = dynamic_cast<IVclForm*>(&form);
    // A form that is not a library form fails the assertion, which reports its class name.
    rtl::Assert(library != nullptr, u"No Handle found for: " + form.ClassName());
    return library->GetHandle();
}

}

HWND ObjectToHWND(rtl::TObject* object)
{
    if (!object)
        return 0;
    // The checks run from the most specific case. Windowed controls and library forms keep their
    // own handles, and a platform window handle stands for its form. Only after those does a plain
    // component get a handle kept in its storage.
    if (auto* control = dynamic_cast<IWinControl*>(object))
        return control->GetHandle();
    if (auto* platformHandle = dynamic_cast<fmx::TWindowHandle*>(object))
        return libraryFormHandle(platformHandle->Form());
    if (auto* form = dynamic_cast<IVclForm*>(object))
        return form->GetHandle();
    if (auto* component = dynamic_cast<rtl::TComponent*>(object)) {
        TComponentWinPropertyStorage* storage = TComponentWinPropertyStorage::GetProperties(component);
        // The handle is made once per component and reused, and the storage deletes it in
        // BeforeDestruction.
        if (!storage->FHandle)
            storage->FHandle = enterWindow(component, nullptr);
        return storage->FHandle;
    }
    rtl::AssertionFailed(u"No Handle found for: " + object->ClassName());
}

rtl::TObject* HWNDToObject(HWND hWnd)
{
    return UserObjects().GetHWNDObject(static_cast<DWORD>(hWnd));
}

// ---- Creating and destroying ----------------------------------------------------------

HWND CreateWindowExW(rtl::TObject* AObject, DWORD, LPCWSTR lpClassName, LPCWSTR, DWORD, int, int, int nWidth,
                     int nHeight, HWND, HMENU, HINSTANCE, void*)
{
    // An unregistered class name gives a window with no procedure and no extra bytes, rather than
    // a failure.
    const TWindowClass* windowClass = lpClassName ? WindowClassList().Find(lpClassName) : nullptr;
    HWND handle = enterWindow(AObject, windowClass);
    // Packed as WM_SIZE expects, with the height in the high 16 bits and the width in the low 16
    // bits. For example, 300 x 200 gives 0x00C8012C.
    const auto size = static_cast<int32_t>((static_cast<uint32_t>(nHeight) << 16) | (static_cast<uint32_t>(nWidth) & 0xFFFF));
    SendMessage(handle, WM_SIZE, 0, size);
    return handle;
}

BOOL DestroyWindow(HWND hWnd)
{
    // A handle that is no longer a window (destroyed already, or never one) gets no
    // messages: only the invalid-handle error, and the call still succeeds.
    if (hWnd != 0 && !UserObjects().IsHWND(static_cast<DWORD>(hWnd))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return TRUE;
    }
    // Win32 cancels modes first; the capture itself is left for the caller to release.
    if (hWnd == GetCapture())
        SendMessage(hWnd, WM_CANCELMODE, 0, 0);
    // Only a non-zero window has timers to stop, and only when a timer list is installed.
    if (hWnd != 0 && WinTimerList())
        WinTimerList()->DestroyTimers(hWnd);
    // WM_NCDESTROY follows WM_DESTROY, and the handle is deleted only after both, so the handlers
    // can still reach the window.
    SendMessage(hWnd, WM_DESTROY, 0, 0);
    SendMessage(hWnd, WM_NCDESTROY, 0, 0);
    UserObjects().DeleteHandle(static_cast<DWORD>(hWnd));
    return TRUE;
}

HWND GetDesktopWindow()
{
    return DesktopWindow();
}

// ---- Window longs ---------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex)
{
    THWNDImpl* window = UserObjects().GetHWND(static_cast<DWORD>(hWnd));
    rtl::Assert(window != nullptr);
    rtl::TObject* owner = window->FObjectPtr;
    if (nIndex == GWLP_WNDPROC)
        return reinterpret_cast<LONG_PTR>(window->FWndProc);
    // Non-negative indices read the extra bytes as 8-byte values. A refused index gives 0 with
    // ERROR_INVALID_INDEX.
    if (nIndex >= 0)
        return window->GetWindowExtra(nIndex);
    // Forms report a sizable frame and their visibility. Controls report a child window with their
    // visibility and enabled state; for example, a hidden, disabled control gives WS_CHILD |
    // WS_DISABLED.
    if (auto* form = dynamic_cast<fmx::TCommonCustomForm*>(owner)) {
        if (nIndex == GWL_EXSTYLE)
            return 0;
        if (nIndex == GWL_STYLE)
            return WS_THICKFRAME | (form->GetVisible() ? WS_VISIBLE : 0);
    }
    if (auto* control = dynamic_cast<fmx::TControl*>(owner); control && nIndex == GWL_STYLE)
        return WS_CHILD | (control->GetVisible() ? WS_VISIBLE : 0) | (control->GetEnabled() ? 0 : WS_DISABLED);
    NotImplemented(u"GetWindowLongPtr");
}

LONG_PTR GetWindowLong(HWND hWnd, int nIndex)
{
    // The full LONG_PTR is passed through without narrowing to 32 bits.
    return GetWindowLongPtr(hWnd, nIndex);
}

// ---- Capture --------------------------------------------------------------------------

namespace {

// A single module-wide value, not one per thread; SetCapture(0) has the same effect as
// ReleaseCapture.
HWND captureWindow = 0;

}

HWND SetCapture(HWND hWnd)
{
    HWND previous = captureWindow;
    captureWindow = hWnd;
    return previous;
}

BOOL ReleaseCapture()
{
    captureWindow = 0;
    return TRUE;
}

HWND GetCapture()
{
    return captureWindow;
}

// ---- [timers] -------------------------------------------------------------------------

void TWinTimerItem::WinTimerFired(rtl::TObject*)
{
    // The handler may destroy this very timer: nothing here touches the item afterwards.
    if (FHWND != 0)
        SendMessage(FHWND, WM_TIMER, static_cast<WPARAM>(static_cast<intptr_t>(FID)),
                    reinterpret_cast<LPARAM>(FCallBack));
    else if (FCallBack)
        FCallBack(0, WM_TIMER, static_cast<UINT_PTR>(static_cast<intptr_t>(FID)), GetTickCount());
}

namespace {

std::unique_ptr<TWinTimerList>& timerList()
{
    // A function-local static, so the list exists whenever it is first reached, whatever the order
    // of static initialisation.
    static std::unique_ptr<TWinTimerList> list;
    return list;
}

}

TWinTimerList* WinTimerList()
{
    return timerList().get();
}

void SetWinTimerList(std::unique_ptr<TWinTimerList> list)
{
    // The assignment destroys the previously installed list as it replaces it.
    timerList() = std::move(list);
}

}
